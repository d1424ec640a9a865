/*
 * Looks up a graphic's rectangle and works out its alpha afresh on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
  return Object().GetComponent<RectTransform>();
}

float Graphic::EffectiveAlpha() const {
  float alpha = color.a;
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (CanvasGroup* group : t->Object().GetComponents<CanvasGroup>()) {
      // Disabled groups are skipped; alpha 0.8 under groups of 0.5 and 0.5 gives 0.2.
      if (group->Enabled())
        alpha *= group->alpha;
    }
  }
  return alpha;
}

}  // namespace engine
