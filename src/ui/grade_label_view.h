#pragma once
// Shows the label of every grade the stage's shots are given (ShotGrades), one at a time.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "src/core/shot_grades.h"
#include "src/ui/grade_label_pop.h"

class GradeLabelView : public engine::Component {
 public:
  // One label per grade, in the grades' order: PERFECT!, GREAT!, GOOD, MISS, TOO EARLY, TOO
  // LATE. A grade without its label shows nothing.
  std::vector<engine::Ref<engine::Label>> labels;

  void OnCreated() override;
  void OnDestroyed() override;
  void Show(ShotGrade grade);

 private:
  GradeLabelPop pop;
};
