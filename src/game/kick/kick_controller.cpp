/*
 * Offers the shared kick as a component that game code can point at another ball. The kick and
 * both calculations are passed on to KickSettings, with the engine and an owner name added where
 * needed.
 */
#include "src/game/kick/kick_controller.h"

#include "engine/core/type_table.h"

static const engine::TypeRegistration<KickController> kickControllerType{
    "KickController", [](auto& t) {
      t.template Base<KickSettings>();
      t.Operation("KickBall", &KickController::KickBall);
      t.Operation("ChangeLayer", &KickController::ChangeLayer);
    }};

// The target object stays as it was and must be set separately. The body comes from the lookup in
// the ball's OnCreated, so that has to have run first.
void KickController::setBall(MyAssets::Scripts::GameScene::Ball::Ball& setBall) {
  throwingObject = &setBall.Object();
  startBallObject = &setBall.Object();
  ballRig = setBall.rigidBody();
  ball = &setBall;
}

void KickController::KickBall() {
  Kick(GetEngine(), "KickController");
}

engine::Vector3 KickController::CalculateVelocity(const engine::Vector3& pointA,
                                                  const engine::Vector3& pointB, float angle) {
  return Velocity(GetEngine(), pointA, pointB, angle);
}

float KickController::CalculateCurveGravityRatio(float angle) {
  return CurveGravityRatio(angle);
}

void KickController::ChangeLayer() {
  if (auto* b = ball.Get())
    b->Object().layer = GetEngine().LayerFromName("Default");
}
