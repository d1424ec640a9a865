#pragma once
// The root of an interface: it covers the screen and scales its reference resolution to it.
// Canvases draw over the 3D scene by ascending sortingOrder; within one, in hierarchy order.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vector2 referenceResolution{1242, 2208};  // design pixels
  float matchWidthOrHeight = 0;             // 0 scales by width, 1 by height, between: blend

  float ScaleFactor() const;
};

// Multiplies the alpha of everything below it; can make its part of the interface ignore the
// pointer.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
