#pragma once
// The interface layout of a scene object: anchors in its parent's rectangle, a pivot, an offset
// and a size, in the canvas's reference pixels. Rectangles come out in screen pixels (origin bottom
// left, y up), scaled by the canvas.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // screen pixels, bottom left corner
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};  // fraction of the parent rectangle
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};       // fraction of this rectangle
  Vector2 anchoredPosition{0, 0};  // reference pixels from the anchors to the pivot
  Vector2 sizeDelta{100, 100};     // reference pixels added to the anchors' span
  Vector3 localScale{1, 1, 1};     // scales the drawing about the pivot (punch effects)

  // This rectangle on screen, through the parents up to the canvas.
  ScreenRect Rect() const;
  // The canvas this element belongs to (nearest in the parents), or null.
  Canvas* GetCanvas() const;
  float ScaleFactor() const;  // screen pixels per reference pixel
};

}  // namespace engine
