/*
 * Computes a screen rectangle by recursing up through the parents, then placing anchors, size and
 * pivot in the parent's result. Nothing is cached, and localScale is left out, so pointer hits
 * ignore it.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

namespace engine {

Canvas* RectTransform::GetCanvas() const {
  return Object().GetComponentInParent<Canvas>();
}

float RectTransform::ScaleFactor() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

ScreenRect RectTransform::Rect() const {
  Engine& engine = GetEngine();
  // A canvas covers the whole screen.
  if (Object().GetComponent<Canvas>()) {
    return {0, 0, static_cast<float>(engine.ScreenWidth()),
            static_cast<float>(engine.ScreenHeight())};
  }
  ScreenRect parentRect{0, 0, static_cast<float>(engine.ScreenWidth()),
                        static_cast<float>(engine.ScreenHeight())};
  if (Transform* p = GetTransform().Parent()) {
    // A parent without a RectTransform leaves the whole screen as the parent rectangle.
    if (auto* parent = p->Object().GetComponent<RectTransform>())
      parentRect = parent->Rect();
  }
  const float scale = ScaleFactor();
  const Vector2 parentMin{parentRect.x, parentRect.y};
  const Vector2 parentSize{parentRect.width, parentRect.height};
  const Vector2 min = parentMin + anchorMin * parentSize;
  const Vector2 max = parentMin + anchorMax * parentSize;
  // With a parent 1000 wide at x 0, both anchors and pivot 0.5, sizeDelta 100, offset 20 and scale
  // 0.5: width 50, pivot at 510, left edge 485.
  const Vector2 size = (max - min) + sizeDelta * scale;
  const Vector2 pivotPoint = min + (max - min) * pivot + anchoredPosition * scale;
  const Vector2 corner = pivotPoint - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

}  // namespace engine
