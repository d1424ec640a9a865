#pragma once
// Classifies the primary touch's strokes in eight directions, once a frame: a running swipe
// direction while the finger moves, the flick direction of the whole stroke when it lifts, and a
// tap for a stroke inside the minimum range. The results stay readable for a few input-free
// frames, then clear. Other components poll the getters.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"

class FlickController : public engine::Component {
 public:
  enum class FlickDirection : std::int32_t {
    NONE = 0,
    TAP = 1,
    UP = 2,
    RIGHT = 3,
    DOWN = 4,
    LEFT = 5,
    UP_LEFT = 6,
    UP_RIGHT = 7,
    DOWN_LEFT = 8,
    DOWN_RIGHT = 9,
  };
  enum class SwipeDirection : std::int32_t {
    NONE = 0,
    TAP = 1,
    UP = 2,
    RIGHT = 3,
    DOWN = 4,
    LEFT = 5,
    UP_LEFT = 6,
    UP_RIGHT = 7,
    DOWN_LEFT = 8,
    DOWN_RIGHT = 9,
  };

  // Screen pixels, origin bottom left, y up.
  engine::Vector2 FlickMinRange{30, 30};  // largest travel of a finished stroke that is a tap
  engine::Vector2 SwipeMinRange{50, 50};  // the same for a stroke in progress
  int NoneCountMax = 2;                   // input-free frames after which the results clear
  int NoneCountNow = 0;
  engine::Vector2 SwipeRange{0, 0};  // absolute travel found by the last swipe calculation
  engine::Vector2 InputSTART{0, 0};
  engine::Vector2 InputMOVE{0, 0};
  engine::Vector2 InputEND{0, 0};
  FlickDirection NowFlick = FlickDirection::NONE;
  SwipeDirection NowSwipe = SwipeDirection::NONE;

  FlickDirection GetNowFlick() const { return NowFlick; }
  SwipeDirection GetNowSwipe() const { return NowSwipe; }
  float GetSwipeRange() const;
  engine::Vector2 GetSwipeRangeVec() const;

  void OnFrame() override;

  // The sector of a stroke angle in degrees (0 to the right, 90 up): each sector's lower bound
  // is inclusive; an angle that is not a number has none.
  static std::optional<FlickDirection> DirectionOfAngle(float degrees);

 private:
  void GetInputVector();
  void SwipeCLC();
  void FlickCLC();
  void ResetParameter();
};

namespace flick_names {
template <class D>
std::span<const engine::EnumName<D>> Names() {
  static constexpr engine::EnumName<D> names[] = {{"NONE", D::NONE},
                                                  {"TAP", D::TAP},
                                                  {"UP", D::UP},
                                                  {"RIGHT", D::RIGHT},
                                                  {"DOWN", D::DOWN},
                                                  {"LEFT", D::LEFT},
                                                  {"UP_LEFT", D::UP_LEFT},
                                                  {"UP_RIGHT", D::UP_RIGHT},
                                                  {"DOWN_LEFT", D::DOWN_LEFT},
                                                  {"DOWN_RIGHT", D::DOWN_RIGHT}};
  return names;
}
}  // namespace flick_names

inline std::span<const engine::EnumName<FlickController::FlickDirection>> EnumNames(
    FlickController::FlickDirection) {
  return flick_names::Names<FlickController::FlickDirection>();
}
inline std::span<const engine::EnumName<FlickController::SwipeDirection>> EnumNames(
    FlickController::SwipeDirection) {
  return flick_names::Names<FlickController::SwipeDirection>();
}
