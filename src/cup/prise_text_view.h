#pragma once
// Shows the grade label of each throw: it pops in and fades out, one label at a time. Each grade
// is also reported to the stage's grades (ShotGrades); a stage that fails after a throw graded
// above MISS has that turned to MISS (LATE when the last cup was never tapped).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "src/core/shot_grades.h"
#include "src/ui/grade_label_pop.h"

class ShotEffectMaker_0;
class DistanceEvaluater_0;

class PriseTextView : public engine::Component {
 public:
  static inline engine::Ref<PriseTextView> i;  // the last one made; empty once it is gone

  engine::Ref<ShotEffectMaker_0> shotEffectMaker;
  std::vector<engine::Ref<engine::Label>> priseLabels;  // one per grade, the worst first
  engine::Ref<DistanceEvaluater_0> distanceEvaluater;

  void OnCreated() override;
  void OnDestroyed() override;
  void ShowPrise(float level);
  void TapEffect(bool isFail, float distance);

 private:
  // Level 0 is MISS, the best PERFECT, the one below it GREAT, any other GOOD.
  ShotGrade GradeOfLevel(int index) const;
  void StageEnding(bool cleared);

  GradeLabelPop pop;
  float lastDistance = -1;  // the last throw's error; below 0 for a throw without a tap
};
