#pragma once
// An animated hand on the interface that teaches a stage's gesture: a tap (pressing and releasing
// on one spot, over and over) or a drag (pressing, sliding along a path, lifting and fading, a
// set number of times). Hidden until asked, and hidden again by Kill().
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class TutrialHandController : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;  // the hand picture; its scale and colour are animated
  // The hand's holder, placed and moved along the path. Its anchored position is its local
  // position on the interface (a path's z is carried but does not show).
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Sequence sequence;  // the animation now running, if any

  // The endless tap at `startPos`.
  void TapAnim(const engine::Vector3& startPos);
  // Press, slide along `path` (at least one point) for `duration` seconds with `ease` over the
  // whole path, lift and fade; `loops` times, then `OnCompleteLoopes`.
  void DragAnim(const std::vector<engine::Vector3>& path, engine::Ease ease, float duration,
                int loops, std::function<void()> OnCompleteLoopes);
  // Hides the hand and stops its animation, without its completion callback.
  void Kill();

  void OnCreated() override;

 private:
  void Init(const engine::Vector3& startPos);
};
