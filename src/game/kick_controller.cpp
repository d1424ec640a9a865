#include "src/game/kick_controller.h"

#include "engine/core/type_table.h"
#include "src/game/kick.h"

namespace {
void DescribeKickController(auto& t) {
  using K = KickController;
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
  t.Operation("ChangeLayer", &K::ChangeLayer);
}
}  // namespace

static const engine::TypeRegistration<KickController> kickControllerType{
    "KickController", [](auto& t) { DescribeKickController(t); }};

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
  if (auto* b = ball.Get())
    b->Object().layer = GetEngine().LayerFromName("Default");
}
