/*
 * Runs the same shared kick templates on a component whose references are private, so they are
 * filled through the registered fields and not by a setter.
 */
#include "src/game/kick_controllers.h"

static const engine::TypeRegistration<KickControllers> kickControllersType{
    "KickControllers", [](auto& t) { kick::DescribeFields(t); }};

void KickControllers::KickBall() {
  // The template reaches the private fields through the friend declarations.
  kick::KickBall(*this, "KickControllers");
}

engine::Vector3 KickControllers::CalculateVelocity(const engine::Vector3& pointA,
                                                   const engine::Vector3& pointB, float angle) {
  return kick::Velocity(*this, pointA, pointB, angle);
}

float KickControllers::CalculateCurveGravityRatio(float angle) {
  return kick::CurveGravityRatio(*this, angle);
}
