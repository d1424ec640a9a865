#include "engine/platform/vibration.h"

#include <algorithm>

namespace engine {

void VibrationSystem::Play(const std::vector<int>& patternMs) {
  if (patternMs.empty())
    return;
  std::vector<int> pattern(patternMs.size());
  std::transform(patternMs.begin(), patternMs.end(), pattern.begin(),
                 [](int ms) { return std::max(ms, 0); });
  ++pulses;
  // `ms` alone was the whole event once; readers that know only it still find the first pulse.
  engine.GetTrace().Write("vibrate", {{"ms", pattern.front()}, {"pattern", pattern}});
  if (device)
    device(pattern);
}

PatternStep PatternStepAt(const std::vector<int>& patternMs, int elapsedMs) {
  int start = 0;
  for (size_t k = 0; k < patternMs.size(); ++k) {
    const int end = start + std::max(patternMs[k], 0);
    if (elapsedMs < end)
      return {k % 2 == 0, end - elapsedMs};
    start = end;
  }
  return {};
}

}  // namespace engine
