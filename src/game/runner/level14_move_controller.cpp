/*
 * Drives the runner as a state machine: OnPhysicsStep() moves the figure according to nowState,
 * while the other methods and the obstacle handler change that state. The jump is a timed chain:
 * IsActionTrue() raises a flag, OnFrame() enters Jump, ActionFlow() gives the impulse and
 * ActionEnd() returns to Run. ChangePower() has to come before the impulse for its choice to
 * count. ClearGame() ends the run and moves the screen state on.
 */
#include "src/game/runner/level14_move_controller.h"

#include <stdexcept>
#include <string>

#include "engine/core/type_table.h"
#include "engine/tween/transform_tweens.h"
#include "src/core/variables.h"
#include "src/feedback/sound_manager.h"
#include "src/feedback/vibrate_manager.h"
#include "src/game/kick/utils.h"
#include "src/game/registry/service_locator.h"

static const engine::TypeRegistration<Level14MoveController> level14MoveControllerType{
    "Level14MoveController", [](auto& t) {
      using C = Level14MoveController;
      t.Field("jumpPower", &C::jumpPower);
      t.Field("isJump", &C::isJump);
      t.Field("moveSpeed", &C::moveSpeed);
      t.Field("moveJumpSpeed", &C::moveJumpSpeed);
      t.Field("isFirst", &C::isFirst);
      t.Field("strongJumpPower", &C::strongJumpPower);
      t.Field("littleStrongJumpPower", &C::littleStrongJumpPower);
      t.Field("normalJumpPower", &C::normalJumpPower);
      t.Field("littleWeekJumpPower", &C::littleWeekJumpPower);
      t.Field("weekJumpPower", &C::weekJumpPower);
      t.Field("waitTime", &C::waitTime);
      t.Field("lookAtTarget", &C::lookAtTarget);
      t.Field("isLookAtCamera", &C::isLookAtCamera);
      t.Field("rotatePlayerVector3", &C::rotatePlayerVector3);
      t.Field("rotateTime", &C::rotateTime);
      t.Field("isStartMove", &C::isStartMove);
      t.Field("nowState", &C::nowState);
      t.Field("jumpSound", &C::jumpSound);
      t.Operation("StartRun", &C::StartRun);
      t.Operation("ClearGame", &C::ClearGame);
      t.Operation("IsActionTrue", &C::IsActionTrue);
      t.Operation("ChangePower", &C::ChangePower);
      t.Operation("ActionFlow", &C::ActionFlow);
      t.Operation("ActionEnd", &C::ActionEnd);
    }};

engine::Animator& Level14MoveController::Anim() const {
  return Required(animator, "Level14MoveController", "animator");
}

void Level14MoveController::OnFirstFrame() {
  // Overrides whatever value the scene stored, so a runner starts with its jump unused.
  isFirst = true;
  rigidBody = Object().GetComponent<engine::RigidBody>();
  animator = Object().GetComponent<engine::Animator>();
  if (isStartMove)
    nowState = State::Run;
}

void Level14MoveController::OnPhysicsStep() {
  engine::Transform& t = GetTransform();
  switch (nowState) {
    case State::Wait:
      Anim().SetBool(IsRunning, false);
      break;
    case State::Run: {
      Anim().SetBool(IsRunning, true);
      engine::Vector3 p = t.Position();
      // A distance per step, not per second: 0.1 at 50 steps a second gives 5 units a second.
      p.x += moveSpeed;
      t.SetPosition(p);
      break;
    }
    case State::Jump: {
      Anim().SetBool(Shot, true);
      engine::Vector3 p = t.Position();
      // Only x is advanced; y is written back as read, so the height is left to the impulse and
      // gravity.
      p.x += moveJumpSpeed;
      t.SetPosition(p);
      break;
    }
    case State::Clear:
    case State::Failed:
      break;
    // nowState is also a registered field, so a number outside the enum could reach this switch.
    default:
      throw std::out_of_range(
          "Level14MoveController.nowState: " + std::to_string(static_cast<int>(nowState)) +
          " is not one of the runner's states");
  }
}

void Level14MoveController::OnFrame() {
  // isJump stays set once the jump point is reached, so isFirst is what keeps a new jump from
  // starting on each frame.
  if (!isJump || !isFirst)
    return;
  isFirst = false;
  Anim().SetBool(IsRunning, false);
  Anim().SetBool(Shot, true);
  nowState = State::Jump;
  Invoke("ActionFlow", waitTime);
}

void Level14MoveController::ActionFlow() {
  // jumpPower is read now, not when the jump began, so a power chosen during waitTime still takes
  // effect.
  Required(rigidBody, "Level14MoveController", "rigidBody")
      .AddForce({0, jumpPower, 0}, engine::ForceMode::Impulse);
  VibrateManager::Play(GetEngine(), 0);  // the take-off is the runner's shot
  if (jumpSound >= 0 && SoundManager::i)
    SoundManager::i->PlayOneShot(jumpSound);
  // Unless the run ends first, the Jump state lasts waitTime plus 1.2 s: with a waitTime of 0.3
  // that is 1.5 s.
  Invoke("ActionEnd", 1.2f);
}

void Level14MoveController::ActionEnd() {
  // The run may have ended in mid-air; going back to Run would set a cleared or failed runner
  // moving again.
  if (nowState == State::Clear || nowState == State::Failed)
    return;
  Anim().SetBool(IsRunning, true);
  Anim().SetBool(Shot, false);
  nowState = State::Run;
}

void Level14MoveController::ChangePower() {
  ServiceLocator& registry = Required(ServiceLocator::i, "ServiceLocator", "i");
  const PowerType::Type power =
      Required(registry.powerController, "ServiceLocator", "powerController").GetPowerType();
  switch (power) {
    case PowerType::Type::STRONG:
      jumpPower = strongJumpPower;
      break;
    case PowerType::Type::LITTLESTRONG:
      jumpPower = littleStrongJumpPower;
      break;
    case PowerType::Type::NORMAL:
      jumpPower = normalJumpPower;
      break;
    case PowerType::Type::LITTLEWEEK:
      jumpPower = littleWeekJumpPower;
      break;
    case PowerType::Type::WEEK:
      jumpPower = weekJumpPower;
      break;
    default:
      throw std::out_of_range("Level14MoveController.ChangePower: the power " +
                              engine::NameOf(power) + " has no jump");
  }
}

void Level14MoveController::ClearGame() {
  Anim().SetBool(IsRunning, false);
  // In this state the physics step neither moves the figure nor touches the animator.
  nowState = State::Clear;
  Anim().SetBool(IsWin, true);
  engine::SceneObject& target = Required(lookAtTarget, "Level14MoveController", "lookAtTarget");
  // Facing the target happens at once; the other branch turns the figure over rotateTime.
  if (isLookAtCamera) {
    GetTransform().LookAt(target.GetTransform().Position());
  } else {
    // Left in the world, so it no longer turns with the figure.
    target.GetTransform().SetParent(nullptr, true);
    engine::RotateLocalTo(GetTransform(), rotatePlayerVector3, rotateTime);
  }
  // A stage that has already failed keeps its screen state.
  if (Variables::screenState == ScreenState::Game)
    Variables::screenState.Set(GetEngine(), ScreenState::Clear);
}
