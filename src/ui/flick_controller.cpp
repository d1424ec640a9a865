/*
 * Turns each frame's pointer events into two stored results. A press sets the start point, a
 * release classifies start to end as a flick, and a held pointer that moved classifies start to
 * current position as a swipe. Frames with no press, release or hold count towards clearing both
 * results. Flicks and swipes share `InputSTART` and one table of angle sectors, but each has its
 * own minimum range.
 */
#include "src/ui/flick_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"

static const engine::TypeRegistration<FlickController> flickControllerType{
    "FlickController", [](auto& t) {
      t.Field("FlickMinRange", &FlickController::FlickMinRange);
      t.Field("SwipeMinRange", &FlickController::SwipeMinRange);
      t.Field("NoneCountMax", &FlickController::NoneCountMax);
    }};

namespace {

// The direction of a stroke from `from` to `to`: a tap inside `minRange` (both axes), else the
// sector of its angle.
template <class D>
std::optional<D> Classify(const engine::Vector2& from, const engine::Vector2& to,
                          const engine::Vector2& minRange) {
  // With a range of 30 by 30, a travel of (30, 30) is still a tap; (31, 0) exceeds one axis, has
  // angle 0 and gives RIGHT.
  const float dx = std::fabs(to.x - from.x);
  const float dy = std::fabs(to.y - from.y);
  if (dx <= minRange.x && dy <= minRange.y)
    return D::TAP;
  const float angle = std::atan2(to.y - from.y, to.x - from.x) * engine::kRadToDeg;
  // The cast relies on both direction enums giving the same number to the same name, so renumber
  // them together.
  if (const auto sector = FlickController::DirectionOfAngle(angle))
    return static_cast<D>(*sector);
  return std::nullopt;
}

}  // namespace

std::optional<FlickController::FlickDirection> FlickController::DirectionOfAngle(float angle) {
  using D = FlickDirection;
  // Tested in this order; NaN fails every comparison.
  if (angle >= -22.5f && angle < 22.5f)
    return D::RIGHT;
  if (angle >= 22.5f && angle < 67.5f)
    return D::UP_RIGHT;
  if (angle >= 67.5f && angle < 112.5f)
    return D::UP;
  if (angle >= 112.5f && angle < 157.5f)
    return D::UP_LEFT;
  // LEFT lies across the seam where `atan2` jumps from 180 to -180, so its two halves are joined
  // with "or": 170 and -170 both land here, while exactly -157.5 falls to DOWN_LEFT.
  if (angle >= 157.5f || angle < -157.5f)
    return D::LEFT;
  if (angle >= -157.5f && angle < -112.5f)
    return D::DOWN_LEFT;
  if (angle >= -112.5f && angle < -67.5f)
    return D::DOWN;
  if (angle >= -67.5f && angle < -22.5f)
    return D::DOWN_RIGHT;
  return std::nullopt;
}

// The larger axis travel, not the length of the stroke: (30, 40) gives 40, not 50.
float FlickController::GetSwipeRange() const {
  return std::max(SwipeRange.x, SwipeRange.y);
}

// Signed, unlike `SwipeRange`, and zero again as soon as `NowSwipe` clears.
engine::Vector2 FlickController::GetSwipeRangeVec() const {
  return NowSwipe != SwipeDirection::NONE ? InputMOVE - InputSTART : engine::Vector2(0, 0);
}

void FlickController::OnFrame() {
  GetInputVector();
}

void FlickController::GetInputVector() {
  const engine::InputSystem& input = GetEngine().GetSystem<engine::InputSystem>();
  // The touch's phases of this frame, from its events: began, ended, else moved or stationary.
  // A stroke that begins and ends within one frame is still a stroke: it begins, then ends.
  bool touched = false;
  bool moved = false;
  for (const engine::InputEvent& e : input.FrameEvents()) {
    switch (e.kind) {
      case engine::InputEvent::Kind::Down:
        InputSTART = e.position;
        touched = true;
        break;
      case engine::InputEvent::Kind::Up:
        InputEND = e.position;
        FlickCLC();
        touched = true;
        break;
      case engine::InputEvent::Kind::Move:
        moved = true;
        break;
      default:
        break;
    }
  }
  // A frame with a press or release runs no swipe calculation, even if the pointer also moved in
  // it.
  if (touched)
    return;
  if (input.PointerHeld()) {
    if (moved) {
      InputMOVE = input.PointerPosition();
      SwipeCLC();
    }
    // A finger held still also ends here, so holding does not count towards clearing the results.
    return;
  }
  // An input-free frame.
  if (NowFlick == FlickDirection::NONE && NowSwipe == SwipeDirection::NONE)
    return;
  ResetParameter();
}

void FlickController::SwipeCLC() {
  SwipeRange = {std::fabs(InputMOVE.x - InputSTART.x), std::fabs(InputMOVE.y - InputSTART.y)};
  // When the angle has no sector, the previous direction stays.
  if (const auto d = Classify<SwipeDirection>(InputSTART, InputMOVE, SwipeMinRange))
    NowSwipe = *d;
}

void FlickController::FlickCLC() {
  if (const auto d = Classify<FlickDirection>(InputSTART, InputEND, FlickMinRange))
    NowFlick = *d;
}

void FlickController::ResetParameter() {
  ++NoneCountNow;
  // Counting from 0 with a limit of 2, the first input-free frame keeps the results readable and
  // the second clears them.
  if (NoneCountNow >= NoneCountMax) {
    NowFlick = FlickDirection::NONE;
    NowSwipe = SwipeDirection::NONE;
    SwipeRange = {0, 0};
    NoneCountNow = 0;
  }
}
