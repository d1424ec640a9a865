#include "src/game/kick_controllers.h"

static const engine::TypeRegistration<KickControllers> kickControllersType{
    "KickControllers", [](auto& t) { KickControllers::Describe(t); }};

void KickControllers::Describe(engine::TypeBuilder<KickControllers>& t) {
  using K = KickControllers;
  t.Field("throwingObject", &K::throwingObject);
  t.Field("startBallObject", &K::startBallObject);
  t.Field("targetObject", &K::targetObject);
  t.Field("kickingAngle", &K::kickingAngle);
  t.Field("minKickingAngle", &K::minKickingAngle);
  t.Field("maxKickingAngle", &K::maxKickingAngle);
  t.Field("ballRig", &K::ballRig);
  t.Field("xCurveAngle", &K::xCurveAngle);
  t.Field("xCurveGravity", &K::xCurveGravity);
  t.Field("maxCurveGravity", &K::maxCurveGravity);
  t.Field("minCurveGravity", &K::minCurveGravity);
  t.Field("ball", &K::ball);
  t.Field("isRandomCurveGravity", &K::isRandomCurveGravity);
  t.Field("isRandomKickingAngle", &K::isRandomKickingAngle);
  t.Field("normalCurveGravityRatio", &K::normalCurveGravityRatio);
  t.Field("lowCurveGravityRatio", &K::lowCurveGravityRatio);
  t.Field("highCurveGravityRatio", &K::highCurveGravityRatio);
  t.Field("lowCurveGravityRatioSettingValue", &K::lowCurveGravityRatioSettingValue);
  t.Field("normalCurveGravityRatioSettingValue", &K::normalCurveGravityRatioSettingValue);
  t.Field("highCurveGravityRatioSettingValue", &K::highCurveGravityRatioSettingValue);
  t.Operation("KickBall", &K::KickBall);
}

void KickControllers::KickBall() {
  kick::KickBall(*this, "KickControllers");
}

engine::Vector3 KickControllers::CalculateVelocity(const engine::Vector3& pointA,
                                                   const engine::Vector3& pointB, float angle) {
  return kick::Velocity(*this, pointA, pointB, angle);
}

float KickControllers::CalculateCurveGravityRatio(float angle) {
  return kick::CurveGravityRatio(*this, angle);
}
