/*
 * Follows the ball along the row: count picks the current cup, OnPrepare opens and closes the tap
 * window there, and OnTapped writes the computed throw into that cup's ShotData. The cup reads the
 * record when it throws, and its collide callback then runs CountUp, which moves the game on to
 * the next cup. isTappable joins the parts: OnPrepare sets it, while a tap or a fast rise of the
 * ball clears it.
 */
#include "src/cup/collidable_cup_manager_0.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/reactive/step_countdown.h"
#include "src/cup/close_circle.h"
#include "src/cup/collidable_cup_0.h"
#include "src/cup/collidable_cup_generator_0.h"
#include "src/game/kick/utils.h"

void CollidableCupManager_0::OnCreated() {
  const std::string where = Object().Path() + ": CollidableCupManager_0";
  collidableCupGenerator_0 = Object().GetComponent<CollidableCupGenerator_0>();
  if (collidableCupGenerator_0) {
    for (engine::SceneObject* object : collidableCupGenerator_0->GenerateObjects()) {
      cupTransforms.push_back(&object->GetTransform());
      // Pushed even when empty, so that an index means the same object in both lists.
      cupObjects.push_back(object->GetComponent<CollidableCup_0>());
    }
  } else {
    GetLog().Error(where + ": no CollidableCupGenerator_0 on its object; the row is empty");
  }
  if (collidableCupGenerator_0 && cupObjects.empty())
    GetLog().Error(where + ": the generator made no row");
  else if (!cupObjects.empty() && cupObjects.back())
    GetLog().Error(where + ": the row ends in a cup, not a goal");
  for (const engine::Ref<CollidableCup_0>& ref : cupObjects) {
    CollidableCup_0* cup = ref.Get();
    if (!cup)
      continue;
    cup->AddOnPrepareListener(
        engine::Callback<const PrepareData&>::Of(this, &CollidableCupManager_0::OnPrepare));
    cup->AddOnShotListener(
        engine::Callback<bool, float>::Of(this, &CollidableCupManager_0::OnShot));
  }
  CollidableObjectManagerBase::OnCreated();
}

int CollidableCupManager_0::CurrentIndex() const {
  // Clamped to the last entry: a row of 3 cups and a goal stays at index 3 however high count
  // goes. An empty row gives -1, so callers must rule that out before indexing.
  return std::min(count, static_cast<int>(cupObjects.size()) - 1);
}

int CollidableCupManager_0::NextIndex() const {
  return std::min(count + 1, static_cast<int>(cupObjects.size()) - 1);
}

CollidableCup_0* CollidableCupManager_0::CurrentCup() const {
  return cupObjects.empty() ? nullptr : cupObjects[static_cast<size_t>(CurrentIndex())].Get();
}

void CollidableCupManager_0::OnPrepare(const PrepareData& prepareData) {
  CollidableCup_0* cup = CurrentCup();
  // The report does not say which cup sent it, so the current cup is used; once that one is tapped
  // or marked as landed on, its timing is over.
  if (!cup || cup->WasCollided() || cup->shotData().isShotDataSet || !prepareData.ballRigidBody)
    return;
  engine::RigidBody& body = *prepareData.ballRigidBody;
  const float vy = body.Velocity().y;
  CloseCircle* circle = closeCircle.Get();
  const engine::Transform* current = cupTransforms[static_cast<size_t>(CurrentIndex())].Get();
  if (vy < ballVelYThreshold && !isTappable && circle && current) {
    const engine::Transform& cupTransform = *current;
    const float duration = GetDuration(prepareData.ballPos, cupTransform.Position(), body);
    circle->InitLineRenderer(cupTransform.Position(), duration, false, cupTransform.Rotation());
    circle->ChangeState(AnimationState::Animation);
    isTappable = true;
    positionBuf = prepareData.ballPos;
  } else if (circle) {
    // Positive while the ball falls, negative while it rises: going from y 1.0 to 1.15 between
    // reports gives -0.15, below the default -0.1, and starts the end of the window.
    deltaDistance = positionBuf.y - prepareData.ballPos.y;
    positionBuf = prepareData.ballPos;
    if (deltaDistance < deltaDistanceThreshold) {
      // The window outlives the rise by tappableDelayFrame steps; a tap within them clears
      // isTappable, which calls the countdown off.
      engine::StepCountdown(
          *this, tappableDelayFrame, [this] { return isTappable; },
          [this] {
            if (CloseCircle* c = closeCircle.Get())
              c->ChangeState(AnimationState::Idle);
            isTappable = false;
          });
    }
  }
  // Kept from the first report because a tap brings no ball with it.
  if (!ballTransform)
    ballTransform = &body.GetTransform();
}

void CollidableCupManager_0::OnTapped() {
  if (!isTappable || cupObjects.empty())
    return;
  CollidableCup_0* cup = CurrentCup();
  if (!cup || cup->shotData().isShotDataSet || cup->WasShot() || !ballTransform)
    return;
  const engine::Transform* cupTransform = cupTransforms[static_cast<size_t>(CurrentIndex())].Get();
  const engine::Transform* nextTransform = cupTransforms[static_cast<size_t>(NextIndex())].Get();
  if (!cupTransform || !nextTransform)
    return;
  const engine::Vector3 ballPos = ballTransform->Position();
  const float distance = glm::distance(ballPos, cupTransform->Position());
  const engine::Vector3 aim = GetWeightedPosition(nextTransform->Position(), distance);
  // Computed for a launch from where the ball is now; the cup applies it when it throws.
  cup->shotData().shotVector = Utils::GetShootSpeed(GetEngine(), ballPos, aim, shotAngle);
  // Added once per record, as isShotDataSet turns a second tap away, so one tapped throw raises
  // count by one.
  cup->AddOnCollideListener(engine::Callback<>::Of(this, &CollidableCupManager_0::CountUp));
  ShotData& record = cup->shotData();
  record.isShotDataSet = true;
  // A cup tapped before the ball lands then throws without the usual wait.
  record.delayFrame = 0;
  record.distance = distance;
  isTappable = false;
  onTapped.Call(distance);
}

void CollidableCupManager_0::OnShot(bool isFail, float distance) {
  _onShot.Call(isFail, distance);
}

engine::Vector3 CollidableCupManager_0::GetWeightedPosition(const engine::Vector3& to,
                                                            float distance) const {
  // A step, not a ramp: with the default threshold an error of 0.1 shifts nothing, while 0.3
  // shifts the aim by the full 0.3 times diffWeight.
  const float d = distance < correctThreshold ? 0.0f : distance;
  return to + diffWeight * d;
}

float CollidableCupManager_0::GetDuration(const engine::Vector3& ballPos, const engine::Vector3& to,
                                          const engine::RigidBody& ballRigidBody) const {
  const float h = std::fabs(ballPos.y - to.y);
  const float vy = ballRigidBody.Velocity().y;
  const float g = GetEngine().GetSystem<engine::PhysicsWorld>().Gravity().y;
  // Solves h + vy*t + g*t*t/2 = 0, with g negative for a downward pull. For h = 1, vy = -1 and g =
  // -10, d is 21, s about 4.58 and the roots about -0.56 and 0.36; the larger one is the time
  // still to come.
  const float d = vy * vy - 2 * g * h;
  if (d < 0 || std::isnan(d))
    return 0.8f;
  const float s = std::sqrt(d);
  return std::max((s - vy) / g, (-vy - s) / g);
}

static const engine::TypeRegistration<CollidableCupManager_0> collidableCupManager0{
    "CollidableCupManager_0", [](auto& t) {
      t.template Base<CollidableObjectManagerBase>();
      t.Field("tappableDelayFrame", &CollidableCupManager_0::tappableDelayFrame);
      t.Field("ballVelYThreshold", &CollidableCupManager_0::ballVelYThreshold);
      t.Field("deltaDistanceThreshold", &CollidableCupManager_0::deltaDistanceThreshold);
      t.Field("correctThreshold", &CollidableCupManager_0::correctThreshold);
      t.Field("shotAngle", &CollidableCupManager_0::shotAngle);
      t.Field("closeCircle", &CollidableCupManager_0::closeCircle);
      t.Field("diffWeight", &CollidableCupManager_0::diffWeight);
    }};
