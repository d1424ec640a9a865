#pragma once
// The runner: it waits, runs along x, jumps once at the jump point with the impulse of the
// selected power, and ends at the finish area (clear) or at an obstacle (failed).
#include <cstdint>
#include <span>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "src/game/runner/i_move_controller.h"

class Level14MoveController : public engine::Component,
                              public MyAssets::Scripts::GameScene::Level14::IMoveController {
 public:
  enum class State : std::int32_t { Wait = 0, Run = 1, Jump = 2, Clear = 3, Failed = 4 };

  float jumpPower = 0;                       // the impulse ChangePower chose
  engine::Ref<engine::RigidBody> rigidBody;  // own object's, taken on the first frame
  engine::Ref<engine::Animator> animator;    // own object's, taken on the first frame
  bool isJump = false;                       // the jump point has been reached
  float moveSpeed = 0;                       // x distance per physics step while running
  float moveJumpSpeed = 0;                   // x distance per physics step while jumping
  bool isFirst = true;                       // the jump is still to come
  float strongJumpPower = 0;
  float littleStrongJumpPower = 0;
  float normalJumpPower = 0;
  float littleWeekJumpPower = 0;
  float weekJumpPower = 0;
  float waitTime = 0;                             // seconds from the jump's start to the impulse
  engine::Ref<engine::SceneObject> lookAtTarget;  // faced at the clear, or left behind
  bool isLookAtCamera = false;
  engine::Vector3 rotatePlayerVector3{0, 0, 0};  // local Euler angles turned to at the clear
  float rotateTime = 0;
  bool isStartMove = false;
  State nowState = State::Wait;
  int jumpSound = -1;  // sound index played at the take-off; -1 plays none

  static inline const int IsRunning = engine::Animator::StringToHash("isRunning");
  static inline const int Shot = engine::Animator::StringToHash("Shot");
  static inline const int IsWin = engine::Animator::StringToHash("isWin");

  void StartRun() override { nowState = State::Run; }
  void ClearGame() override;
  void IsActionTrue() override { isJump = true; }
  // jumpPower from the selected power; DESIGNER (or any other value) is refused with an
  // out-of-range error and changes nothing.
  void ChangePower() override;
  void ActionFlow() override;
  void ActionEnd() override;
  void ChangeState(State state) { nowState = state; }

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  engine::Animator& Anim() const;
};

inline std::span<const engine::EnumName<Level14MoveController::State>> EnumNames(
    Level14MoveController::State) {
  using S = Level14MoveController::State;
  static constexpr engine::EnumName<S> names[] = {{"Wait", S::Wait},
                                                  {"Run", S::Run},
                                                  {"Jump", S::Jump},
                                                  {"Clear", S::Clear},
                                                  {"Failed", S::Failed}};
  return names;
}
