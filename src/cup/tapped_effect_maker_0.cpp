/*
 * Answers each tap reported by the manager by colouring the close circle from a gradient and then
 * starting its fade. Without a circle a tap has no effect here.
 */
#include "src/cup/tapped_effect_maker_0.h"

#include <algorithm>

#include "engine/core/type_table.h"
#include "src/cup/close_circle.h"
#include "src/cup/collidable_object_manager_base.h"

void TappedEffectMaker_0::OnCreated() {
  if (CollidableObjectManagerBase* manager = collidableObjectManager.Get())
    manager->onTapped.Add(engine::Callback<float>::Of(this, &TappedEffectMaker_0::TapEffect));
}

void TappedEffectMaker_0::TapEffect(float distance) {
  CloseCircle* circle = closeCircle.Get();
  if (!circle)
    return;
  // With a maxDistance of 0.1, an error of 0.05 reads the gradient at 0.5, while 0.3 is clamped to
  // its far end at 1.
  const engine::Color color =
      tappedGradient.Evaluate(std::clamp(distance / maxDistance, 0.0f, 1.0f));
  circle->ChangeColor(color);
  // Disable is handed over as a callback, so FadeOut decides when it runs.
  circle->FadeOut(fadeDuration, [circle] { circle->Disable(); });
}

static const engine::TypeRegistration<TappedEffectMaker_0> tappedEffectMaker0{
    "TappedEffectMaker_0", [](auto& t) {
      t.Field("collidableObjectManager", &TappedEffectMaker_0::collidableObjectManager);
      t.Field("closeCircle", &TappedEffectMaker_0::closeCircle);
      t.Field("tappedGradient", &TappedEffectMaker_0::tappedGradient);
      t.Field("maxDistance", &TappedEffectMaker_0::maxDistance);
      t.Field("fadeDuration", &TappedEffectMaker_0::fadeDuration);
    }};
