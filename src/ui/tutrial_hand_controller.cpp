/*
 * Animates the hand as a tween sequence, one shape for a tap and another for a drag. Both entry
 * points call Kill, then Init to place, reset and show the hand, and then store the new sequence
 * for the next Kill to find. Movement goes to the holder's anchored position, while pressing and
 * fading go to the image's scale and alpha, so the two never write the same value.
 */
#include "src/ui/tutrial_hand_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/tween/value_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

static const engine::TypeRegistration<TutrialHandController> tutrialHandController{
    "TutrialHandController", [](auto& t) {
      t.Field("handImage", &TutrialHandController::handImage);
      t.Field("rectTransform", &TutrialHandController::rectTransform);
      t.Operation("Kill", &TutrialHandController::Kill);
    }};

namespace {

// The hand shrinks to 0.8 of its size while pressed. Press and release take half a second each, so
// one tap cycle lasts 1 second.
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.5f;

// The callbacks hold `rect` by reference, so it must outlive the tween.
engine::Tween ScaleImage(engine::Engine& engine, engine::RectTransform& rect, float to,
                         float seconds) {
  return engine::TweenTo<engine::Vector3>(
      engine, rect, [&rect] { return rect.localScale; },
      [&rect](engine::Vector3 s) { rect.localScale = s; }, engine::Vector3{to, to, to}, seconds);
}

// The point at `share` (0..1) of the way along `path`, at an even speed over its whole length.
engine::Vector3 AlongPath(const std::vector<engine::Vector3>& path, float share) {
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i)
    total += glm::length(path[i] - path[i - 1]);
  // A single point, or points that all coincide, leave no length to share out. The path must not
  // be empty, since front() is read here.
  if (path.size() < 2 || total <= 0)
    return path.front();
  // Distance still to walk. For (0,0), (30,0), (30,10) the total is 40; share 0.875 gives 35, the
  // first piece uses up 30, and the remaining 5 of 10 lands on (30,5).
  float left = std::clamp(share, 0.0f, 1.0f) * total;
  for (size_t i = 1; i < path.size(); ++i) {
    const float piece = glm::length(path[i] - path[i - 1]);
    // Repeated points make a piece of length 0, which is passed over to avoid dividing by it.
    if (left <= piece && piece > 0)
      return path[i - 1] + (path[i] - path[i - 1]) * (left / piece);
    left -= piece;
  }
  // Rounding can leave a tiny remainder after the last piece; the end point is then the answer.
  return path.back();
}

}  // namespace

void TutrialHandController::OnCreated() {
  Object().SetActive(false);
}

void TutrialHandController::Init(const engine::Vector3& startPos) {
  if (rectTransform)
    rectTransform->anchoredPosition = {startPos.x, startPos.y};
  if (handImage) {
    // An earlier drag may have left the picture transparent or part-way through its scaling, so
    // both are put back before it shows.
    handImage->color = {1, 1, 1, 1};
    if (auto* rect = handImage->Rect())
      rect->localScale = {1, 1, 1};
  }
  Object().SetActive(true);
}

void TutrialHandController::Kill() {
  Object().SetActive(false);
  if (sequence.IsActive())
    sequence.Kill();
}

void TutrialHandController::TapAnim(const engine::Vector3& startPos) {
  Kill();
  Init(startPos);
  engine::RectTransform* rect = handImage ? handImage->Rect() : nullptr;
  if (!rect)
    return;
  engine::Engine& engine = GetEngine();
  sequence = engine::MakeSequence(engine)
                 .Append(ScaleImage(engine, *rect, kPressedScale, kPressSeconds))
                 .Append(ScaleImage(engine, *rect, 1, kPressSeconds))
                 .SetLoops(engine::kInfiniteLoops)
                 .SetLink(*this);
}

void TutrialHandController::DragAnim(const std::vector<engine::Vector3>& path, engine::Ease ease,
                                     float duration, int loops,
                                     std::function<void()> OnCompleteLoopes) {
  Kill();
  // Checked after Kill, so a hand already on show is hidden even when the new path is refused, and
  // before Init, which needs a first point. `OnCompleteLoopes` is not called in this case.
  if (path.empty()) {
    GetEngine().GetLog().Warning(Object().Path() +
                                 ": TutrialHandController.DragAnim: the path has no points");
    return;
  }
  Init(path.front());
  engine::RectTransform* rect = handImage ? handImage->Rect() : nullptr;
  engine::RectTransform* holder = rectTransform.Get();
  if (!rect || !holder)
    return;
  engine::Engine& engine = GetEngine();
  engine::Image* image = handImage.Get();
  // The tween runs a plain share from 0 to 1 and the ease bends that share, so it applies to the
  // path as a whole and not to each piece. The path is captured by value because the caller's
  // vector may be gone while the tween still runs.
  const auto slide = engine::TweenTo<float>(
                         engine, *holder, [] { return 0.0f; },
                         [holder, path](float share) {
                           const engine::Vector3 at = AlongPath(path, share);
                           holder->anchoredPosition = {at.x, at.y};
                         },
                         1.0f, duration)
                         .SetEase(ease);
  const auto fade = engine::TweenTo<float>(
      engine, *image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; },
      0.0f, kPressSeconds);
  // The fade is joined to the release, so the hand lifts and vanishes together. With a duration of
  // 1, one loop takes 0.5 + 1 + 0.5 = 2 seconds.
  sequence = engine::MakeSequence(engine)
                 .Append(ScaleImage(engine, *rect, kPressedScale, kPressSeconds))
                 .Append(slide)
                 .Append(ScaleImage(engine, *rect, 1, kPressSeconds))
                 .Join(fade)
                 .SetLoops(loops)
                 .SetLink(*this);
  if (OnCompleteLoopes)
    sequence.OnComplete(std::move(OnCompleteLoopes));
}
