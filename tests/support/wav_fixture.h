#pragma once
// A short silent PCM WAV, for tests that need a sound clip to exist.
#include <cstdint>
#include <string>

namespace testing_support {

inline std::string SilentWav(int samples = 441, int rate = 44100) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
      s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
  std::string w = "RIFF" + le(36 + dataBytes, 4) + "WAVE";
  w += "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) +
       le(16, 2);
  w += "data" + le(dataBytes, 4) + std::string(dataBytes, '\0');
  return w;
}

}  // namespace testing_support
