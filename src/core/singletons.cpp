#include "src/core/singletons.h"

#include <vector>

namespace {
// Built on first use: values register during static initialisation, in any order of files.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void ResetSingletons() {
  for (const auto& reset : Resets())
    reset();
}

void OnResetSingletons(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}
