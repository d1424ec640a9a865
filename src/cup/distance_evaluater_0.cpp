/*
 * Maps an error to its grade level by searching neighbouring thresholds, and logs each value it is
 * given.
 */
#include "src/cup/distance_evaluater_0.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/type_table.h"

int DistanceEvaluater_0::GetPriseLevel(float level) const {
  std::ostringstream text;
  text << level;
  GetLog().Info(text.str());
  const std::vector<float>& t = priseLevelThresholds;
  const int n = static_cast<int>(t.size());
  // With {1, 0.5, 0.2} an error of 0.3 gives 1 and 0.1 gives 2; 1 or more falls through to 0, as
  // does an empty list.
  for (int i = 0; i + 1 < n; ++i) {
    if (t[static_cast<size_t>(i)] > level && level >= t[static_cast<size_t>(i) + 1])
      return i;
  }
  if (n > 0 && level < t.back())
    return n - 1;
  return 0;
}

static const engine::TypeRegistration<DistanceEvaluater_0> distanceEvaluater0{
    "DistanceEvaluater_0",
    [](auto& t) { t.Field("priseLevelThresholds", &DistanceEvaluater_0::priseLevelThresholds); }};
