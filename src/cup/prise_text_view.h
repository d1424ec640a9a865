#pragma once
// Shows the grade label of each throw: it pops in and fades out.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"

class ShotEffectMaker_0;
class DistanceEvaluater_0;

class PriseTextView : public engine::Component {
 public:
  static inline PriseTextView* i = nullptr;  // the most recently created one

  engine::Ref<ShotEffectMaker_0> shotEffectMaker;
  std::vector<engine::Ref<engine::Label>> priseLabels;  // one per grade, the worst first
  engine::Ref<DistanceEvaluater_0> distanceEvaluater;

  void OnCreated() override;
  void OnDestroyed() override;
  void ShowPrise(float level);
  void TapEffect(bool isFail, float distance);
};
