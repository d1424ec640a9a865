#include "src/cup/prise_text_view.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "src/cup/distance_evaluater_0.h"
#include "src/cup/shot_effect_maker_0.h"

void PriseTextView::OnCreated() {
  i = this;
  for (const auto& label : priseLabels) {
    if (label)
      label->Object().SetActive(false);
  }
  if (ShotEffectMaker_0* maker = shotEffectMaker.Get())
    maker->_onShot.Add(engine::Callback<bool, float>::Of(this, &PriseTextView::TapEffect));
  ShotGrades::i().onStageEnding.Add(engine::Callback<bool>::Of(this, &PriseTextView::StageEnding));
}

void PriseTextView::OnDestroyed() {
  ShotGrades::i().onStageEnding.Remove(
      engine::Callback<bool>::Of(this, &PriseTextView::StageEnding));
}

ShotGrade PriseTextView::GradeOfLevel(int index) const {
  const int best = static_cast<int>(priseLabels.size()) - 1;
  if (index <= 0)
    return ShotGrade::MISS;
  if (index >= best)
    return ShotGrade::PERFECT;
  return index == best - 1 ? ShotGrade::GREAT : ShotGrade::GOOD;
}

void PriseTextView::ShowPrise(float level) {
  lastDistance = level;
  const DistanceEvaluater_0* evaluater = distanceEvaluater.Get();
  if (level < 0 || !evaluater)
    return;
  const int index = evaluater->GetPriseLevel(level);
  if (index < 0 || index >= static_cast<int>(priseLabels.size()) || !priseLabels[index]) {
    GetLog().Error(Object().Path() + ": PriseTextView.priseLabels has no label for level " +
                   std::to_string(index));
    return;
  }
  // The label is shown whole, or until the next throw's replaces it: an earlier pop of the same
  // label cannot hide it part way.
  pop.Show(GetEngine(), *priseLabels[static_cast<size_t>(index)]);
  ShotGrades::i().Report(GetEngine(), GradeOfLevel(index));
}

// The fail flag plays no part: a failed throw is graded by its distance like any other.
void PriseTextView::TapEffect(bool /*isFail*/, float distance) {
  ShowPrise(distance);
}

void PriseTextView::StageEnding(bool cleared) {
  ShotGrades& grades = ShotGrades::i();
  const auto last = grades.Last();
  if (cleared || !last || !IsPassing(*last))
    return;
  // The throw graded at its tap then missed the next cup, or the next cup was never tapped and
  // dropped the ball: the stage does not end on a good grade.
  grades.Report(GetEngine(), lastDistance < 0 ? ShotGrade::LATE : ShotGrade::MISS);
  if (!priseLabels.empty() && priseLabels.front())
    pop.Show(GetEngine(), *priseLabels.front());
  grades.failText = lastDistance < 0 ? "Too late! Try again." : "Missed the cup! Try again.";
}

static const engine::TypeRegistration<PriseTextView> priseTextView{
    "PriseTextView", [](auto& t) {
      t.Field("shotEffectMaker", &PriseTextView::shotEffectMaker);
      t.Field("priseLabels", &PriseTextView::priseLabels);
      t.Field("distanceEvaluater", &PriseTextView::distanceEvaluater);
    }};
