/*
 * Listens to the shot effect maker's reports, turns each distance into a grade and animates that
 * grade's label. The labels start hidden, and a shown one is hidden again when its sequence
 * completes. The scene must supply one label for each grade the evaluator can return.
 */
#include "src/cup/prise_text_view.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/tween/tweens.h"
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
}

void PriseTextView::OnDestroyed() {
  // An older view being destroyed must not clear the pointer to a newer one.
  if (i == this)
    i = nullptr;
}

void PriseTextView::ShowPrise(float level) {
  const DistanceEvaluater_0* evaluater = distanceEvaluater.Get();
  // A distance of -1 stands for a cup that waited without a tap, so there is nothing to grade.
  if (level < 0 || !evaluater)
    return;
  const int index = evaluater->GetPriseLevel(level);
  // Labels and thresholds are separate lists that can differ in length. Even without thresholds
  // the grade is 0, so an empty label list is caught here too.
  if (index < 0 || index >= static_cast<int>(priseLabels.size()) || !priseLabels[index]) {
    GetLog().Error(Object().Path() + ": PriseTextView.priseLabels has no label for level " +
                   std::to_string(index));
    return;
  }
  engine::Label* label = priseLabels[static_cast<size_t>(index)].Get();
  label->Object().SetActive(true);
  // An earlier showing leaves the label at full scale and fully transparent, so both are reset
  // before it plays again.
  label->SetScale({0, 0, 0});
  label->color = {1, 1, 1, 1};
  engine::Engine& e = GetEngine();
  // The label grows for 0.5 s and fades for 0.2 s, 0.7 s in all. The lambdas hold a bare label
  // pointer, so the sequence is linked to the label.
  engine::MakeSequence(e)
      .Append(engine::TweenTo<engine::Vector3>(
                  e, *label, [label] { return label->Scale(); },
                  [label](engine::Vector3 s) { label->SetScale(s); }, engine::Vector3(1), 0.5f)
                  .SetEase(engine::Ease::OutBounce))
      .Append(engine::TweenTo<engine::Color>(
          e, *label, [label] { return label->color; },
          [label](engine::Color c) { label->color = c; }, engine::Color{0, 0, 0, 0}, 0.2f))
      .OnComplete([label] { label->Object().SetActive(false); })
      .SetLink(*label);
}

// The fail flag plays no part: a failed throw is graded by its distance like any other.
void PriseTextView::TapEffect(bool /*isFail*/, float distance) {
  ShowPrise(distance);
}

static const engine::TypeRegistration<PriseTextView> priseTextView{
    "PriseTextView", [](auto& t) {
      t.Field("shotEffectMaker", &PriseTextView::shotEffectMaker);
      t.Field("priseLabels", &PriseTextView::priseLabels);
      t.Field("distanceEvaluater", &PriseTextView::distanceEvaluater);
    }};
