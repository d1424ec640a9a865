/*
 * Turns a landing on the cup into a delayed throw. OnContactBegan filters the contact, then starts
 * the pulse and a countdown; whether that ends on a tap or runs out, the result is reported
 * through _onShot before Shot is called. The ShotData record links cup and manager: a tap fills it
 * while the cup polls it. wasCollided stops repeated landings and wasShot repeated throws.
 */
#include "src/cup/collidable_cup_0.h"

#include <glm/geometric.hpp>

#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/reactive/step_countdown.h"
#include "engine/tween/tweens.h"
#include "src/core/settings_assets.h"
#include "src/cup/stuck_ball_fail.h"

void CollidableCup_0::Prepare(const PrepareData& prepareData) {
  _onPrepare.Call(prepareData);
}

ShotData& CollidableCup_0::shotData() {
  if (!_shotData || !_shotData->HasShot())
    _shotData = &defaultShotData;
  return *_shotData;
}

void CollidableCup_0::OnContactBegan(const engine::Contact& contact) {
  if (wasCollided || contact.points.empty() || !contact.otherObject)
    return;
  // The contact's normal as seen from the cup's surface, pointing out towards what touched it:
  // only a touch from within about 36.9 degrees of the cup's up axis is a landing.
  const engine::Vector3 normal = -glm::normalize(contact.points.front().normal);
  // Written as a negated comparison so that a NaN, which normalising a zero-length normal gives,
  // is turned away too.
  if (!(glm::dot(normal, GetTransform().Up()) > Values::VERTICALVALUE))
    return;
  engine::SceneObject& toucher =
      contact.otherBody ? contact.otherBody->Object() : *contact.otherObject;
  IShotter* shotter = toucher.GetComponent<IShotter>();
  if (!shotter)
    return;
  // A cup that waits for input stays open to further landings, since the ball may come down on it
  // again before a tap.
  if (!shotData().doesWaitForInput)
    wasCollided = true;
  if (!d_doesShot)
    return;
  Pulse();
  // The throw comes steps later, so the ball is held by a Ref and looked up again then.
  engine::Ref<engine::Component> ball(dynamic_cast<engine::Component*>(shotter));
  auto throwBall = [this, ball] {
    if (auto* s = dynamic_cast<IShotter*>(ball.Get()))
      Shot(*s);
  };
  engine::StepCountdown(
      *this, shotData().delayFrame,
      [this, throwBall] {
        if (!shotData().isShotDataSet)
          return true;
        _onShot.Call(false, shotData().distance);
        throwBall();
        return false;
      },
      [this, throwBall] {
        ShotData& record = shotData();
        const bool tapped = record.isShotDataSet;
        if (!tapped)
          record.distance = record.doesWaitForInput ? -1.0f : Values::CUPINFINITY;
        // A tap at 0.3 reports (false, 0.3), no tap (true, CUPINFINITY), and no tap on a waiting
        // cup (false, -1), which PriseTextView::ShowPrise leaves ungraded.
        _onShot.Call(!record.doesWaitForInput && !tapped, record.distance);
        throwBall();
      });
}

void CollidableCup_0::Shot(IShotter& shotter) {
  if (wasShot)
    return;
  ShotData& record = shotData();
  if (!record.doesWaitForInput || record.isShotDataSet)
    wasShot = true;
  // Runs before the launch, so the manager's CountUp has made the next cup current when the ball
  // leaves.
  _onCollide.Call();
  shotter.Shot(record);
  // A waiting cup's throw without a tap keeps the ball in play: it will land and be thrown
  // again, however little it moved.
  if (!wasShot) {
    if (auto* ball = dynamic_cast<engine::Component*>(&shotter)) {
      if (auto* stuck = ball->Object().GetComponent<StuckBallFail>())
        stuck->HeldInPlay();
    }
  }
}

void CollidableCup_0::Pulse() {
  const engine::Vector3 grow{1.1f, 1.1f, 1.1f};
  engine::Transform& t = GetTransform();
  // The two relative steps cancel out: a scale of 1 grows to 2.1 and returns to 1.
  engine::MakeSequence(GetEngine())
      .Append(engine::ScaleTo(t, grow, tweenDuration).SetRelative().SetEase(easingType))
      .Append(engine::ScaleTo(t, -grow, tweenDuration).SetRelative().SetEase(easingType))
      .SetLink(*this);
}

void CollidableCup_0::OnDestroyed() {
  _onShot.Clear();
  CollidableObjectBase::OnDestroyed();
}

static const engine::TypeRegistration<CollidableCup_0> collidableCup0{
    "CollidableCup_0", [](auto& t) {
      t.Field("d_doesShot", &CollidableCup_0::d_doesShot);
      t.Field("defaultShotData", &CollidableCup_0::defaultShotData);
      t.Field("easingType", &CollidableCup_0::easingType);
      t.Field("tweenDuration", &CollidableCup_0::tweenDuration);
    }};
