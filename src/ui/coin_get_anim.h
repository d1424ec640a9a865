#pragma once
// A coin that pops up at its resting place, flies onto the counter, vanishes and reports that it
// has arrived. The coin and its target sit under parents whose anchored positions agree (the same
// parent, or parents covering the same rectangle, with the same anchors).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}

class CoinGetAnim : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> targetRT;  // where the coin flies to: the counter's icon
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vector3 startPos{0, 0, 0};  // the resting place, anchored, z = 0

  // Hides the coin and remembers its resting place; called once, by the engine when it creates
  // the coin, before any Anim.
  void OnStart();
  void OnCreated() override { OnStart(); }
  // One flight of 1 s; `OnComplete` (may be empty) runs when the coin has arrived.
  void Anim(std::function<void()> OnComplete);
};
