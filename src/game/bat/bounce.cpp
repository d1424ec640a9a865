/*
 * Redirects a ball that enters the trigger. The entry records the ball, may switch this object
 * off, and then picks one of two kicks by the selected power and isFailed. Both kicks ready their
 * ball first and hand it to their controller before firing.
 */
#include "src/game/bat/bounce.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/game/kick/utils.h"
#include "src/game/registry/service_locator.h"

using MyAssets::Scripts::GameScene::Ball::Ball;

static const engine::TypeRegistration<Bounce> bounceType{
    "Bounce", [](auto& t) {
      t.Field("isFailed", &Bounce::isFailed);
      t.Field("kickController", &Bounce::kickController);
      t.Field("kickControllerFailed", &Bounce::kickControllerFailed);
      t.Field("failedBall", &Bounce::failedBall);
      t.Field("ball", &Bounce::ball);
      t.Field("isSetFalse", &Bounce::isSetFalse);
      t.Operation("StartKick", &Bounce::StartKick);
      t.Operation("StartFailedKick", &Bounce::StartFailedKick);
    }};

void Bounce::StartKick() {
  Ball& b = Required(ball, "Bounce", "ball");
  b.StartShoot();
  KickController& kick = Required(kickController, "Bounce", "kickController");
  kick.setBall(b);
  kick.KickBall();
}

void Bounce::StartFailedKick() {
  Ball& b = Required(failedBall, "Bounce", "failedBall");
  b.StartShoot();
  KickController& kick = Required(kickControllerFailed, "Bounce", "kickControllerFailed");
  kick.setBall(b);
  kick.KickBall();
}

void Bounce::OnTriggerEntered(engine::Collider& other) {
  if (!other.CompareTag("SoccerBall"))
    return;
  // Stored before the choice below, because StartKick shoots whatever this field holds, while
  // StartFailedKick uses failedBall.
  ball = other.Object().GetComponent<Ball>();
  // It hears nothing more once inactive; this call still runs to the end.
  if (isSetFalse)
    Object().SetActive(false);
  ServiceLocator& registry = Required(ServiceLocator::i, "ServiceLocator", "i");
  auto& power = Required(registry.powerController, "ServiceLocator", "powerController");
  if (power.GetPowerType() == PowerType::Type::LITTLESTRONG) {
    // Cleared on the component itself, and nothing here sets it again, so later entries get the
    // normal kick under other powers too.
    isFailed = false;
  } else if (isFailed && ball == failedBall) {
    StartFailedKick();
    Ball& failed = *ball;
    // Bounces, goals and fail zones react only to the "SoccerBall" tag, so from here on this ball
    // sets off none of them.
    failed.Object().tag = "Finish";
    failed.EmittingOff();
    return;
  }
  StartKick();
}
