/*
 * Makes the kick component available to scene data and passes its kick, velocity and curve
 * requests to the shared templates in kick, handing over the controller itself as the source of
 * settings. setBall decides which ball a later KickBall acts on.
 */
#include "src/game/kick_controller.h"

#include "engine/core/type_table.h"
#include "src/game/kick.h"

static const engine::TypeRegistration<KickController> kickControllerType{
    "KickController", [](auto& t) {
      kick::DescribeFields(t);
      t.Operation("ChangeLayer", &KickController::ChangeLayer);
    }};

// Replaces the four ball references together, so launch point, body and ball stay those of one
// ball; the target is untouched.
void KickController::setBall(MyAssets::Scripts::GameScene::Ball::Ball& setBall) {
  throwingObject = &setBall.Object();
  startBallObject = &setBall.Object();
  ballRig = setBall.rigidBody();
  ball = &setBall;
}

void KickController::KickBall() {
  kick::KickBall(*this, "KickController");
}

engine::Vector3 KickController::CalculateVelocity(const engine::Vector3& pointA,
                                                  const engine::Vector3& pointB, float angle) {
  return kick::Velocity(*this, pointA, pointB, angle);
}

float KickController::CalculateCurveGravityRatio(float angle) {
  return kick::CurveGravityRatio(*this, angle);
}

void KickController::ChangeLayer() {
  // Without a ball, nothing happens.
  if (auto* b = ball.Get())
    b->Object().layer = GetEngine().LayerFromName("Default");
}
