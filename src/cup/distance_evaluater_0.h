#pragma once
// Grades a distance error: level i covers the errors from priseLevelThresholds[i + 1] (included)
// up to priseLevelThresholds[i] (excluded), the last level every error below the last threshold.
// Level 0 is the worst grade.
#include <vector>

#include "engine/core/component.h"

class DistanceEvaluater_0 : public engine::Component {
 public:
  std::vector<float> priseLevelThresholds;  // world units, descending

  int priseLevelMaxIndex() const { return static_cast<int>(priseLevelThresholds.size()) - 1; }
  int GetPriseLevel(float level) const;
};
