#pragma once
// A kick controller: one call of KickBall stops its ball, launches it onto the target along a
// ballistic arc at the kicking angle and sets it curving.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "src/game/ball.h"

class KickController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> throwingObject;   // only tested for presence
  engine::Ref<engine::SceneObject> startBallObject;  // its world position is the launch point
  engine::Ref<engine::SceneObject> targetObject;     // its world position is the landing point
  float kickingAngle = 0;                            // degrees of elevation, when not random
  float minKickingAngle = 0;                         // degrees
  float maxKickingAngle = 0;                         // degrees
  engine::Ref<engine::RigidBody> ballRig;
  float xCurveAngle = 0;    // degrees about the vertical: the direction of the bend
  float xCurveGravity = 0;  // strength of the bend, world units/s², when not random
  float maxCurveGravity = 0;
  float minCurveGravity = 0;
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> ball;
  bool isRandomCurveGravity = false;
  bool isRandomKickingAngle = false;
  float normalCurveGravityRatio = 0;
  float lowCurveGravityRatio = 0;
  float highCurveGravityRatio = 0;
  float lowCurveGravityRatioSettingValue = 0;      // degrees
  float normalCurveGravityRatioSettingValue = 25;  // degrees
  float highCurveGravityRatioSettingValue = 35;    // degrees
  int kickSound = -1;                              // sound index played at each kick; -1 plays none

  void setBall(MyAssets::Scripts::GameScene::Ball::Ball& setBall);
  void KickBall();
  engine::Vector3 CalculateVelocity(const engine::Vector3& pointA, const engine::Vector3& pointB,
                                    float angle);
  float CalculateCurveGravityRatio(float angle);
  void ChangeLayer();
};
