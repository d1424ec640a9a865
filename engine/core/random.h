#pragma once
// Seeded random numbers. The same seed gives the same sequence on every machine: the generator
// and the mapping to ranges are our own, not the standard library's distributions.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // A float in [min, max], both ends included.
  float Range(float min, float max);
  // An integer in [min, max), the upper end excluded; min when the range is empty.
  int Range(int min, int max);
  // A float in [0, 1].
  float Value();

 private:
  std::uint64_t Next();
  std::uint64_t state[4];
};

}  // namespace engine
