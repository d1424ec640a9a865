/*
 * Spreads one seed over four state words and steps them once per draw; an empty integer range
 * returns before drawing, so it leaves the sequence where it was.
 */
#include "engine/core/random.h"

#include <algorithm>

namespace engine {

static std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void Random::Seed(std::uint64_t seed) {
  for (auto& s : state)
    s = SplitMix(seed);
}

// k must stay within 1 to 63, since k = 0 would shift right by all 64 bits, which is undefined.
static std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

std::uint64_t Random::Next() {  // xoshiro256**
  const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
  const std::uint64_t t = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 45);
  return result;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  // min + (max - min) * 1 can round past max; keep the result inside the range it promises.
  const float r = min + (max - min) * Value();
  return min <= max ? std::clamp(r, min, max) : std::clamp(r, max, min);
}

int Random::Range(int min, int max) {
  if (max <= min)
    return min;
  // Widened before subtracting because the span of two ints can overflow int. With min 3 and max 7
  // the span is 4, and a draw of 10 gives 3 + 2 = 5.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

}  // namespace engine
