/*
 * Wraps a private KickSettings in a component: the member's fields are described as the
 * component's own, and each method forwards to it, adding the engine or an owner name where
 * needed.
 */
#include "src/game/kick/kick_controllers.h"

const engine::TypeRegistration<KickControllers> KickControllers::type{
    "KickControllers", [](auto& t) {
      t.MemberFields(&KickControllers::kick);
      t.Operation("KickBall", &KickControllers::KickBall);
    }};

void KickControllers::KickBall() {
  kick.Kick(GetEngine(), "KickControllers");
}

// Only computes the velocity; the ball is not moved.
engine::Vector3 KickControllers::CalculateVelocity(const engine::Vector3& pointA,
                                                   const engine::Vector3& pointB, float angle) {
  return kick.Velocity(GetEngine(), pointA, pointB, angle);
}

float KickControllers::CalculateCurveGravityRatio(float angle) {
  return kick.CurveGravityRatio(angle);
}
