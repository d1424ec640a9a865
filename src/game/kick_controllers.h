#pragma once
// The kick of KickController with every reference fixed in scene data; started only from scene
// data (an interface or animation event bound to KickBall).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/physics/rigid_body.h"
#include "src/game/ball.h"
#include "src/game/kick.h"

class KickControllers : public engine::Component {
 public:
  void KickBall();
  engine::Vector3 CalculateVelocity(const engine::Vector3& pointA, const engine::Vector3& pointB,
                                    float angle);
  float CalculateCurveGravityRatio(float angle);

 private:
  template <class K>
  friend void kick::KickBall(K& k, const char* owner);
  template <class K>
  friend float kick::CurveGravityRatio(const K& k, float angle);
  template <class K>
  friend void kick::DescribeFields(engine::TypeBuilder<K>& t);

  engine::Ref<engine::SceneObject> throwingObject;
  engine::Ref<engine::SceneObject> startBallObject;
  engine::Ref<engine::SceneObject> targetObject;
  float kickingAngle = 0;
  float minKickingAngle = 0;
  float maxKickingAngle = 0;
  engine::Ref<engine::RigidBody> ballRig;
  float xCurveAngle = 0;
  float xCurveGravity = 0;
  float maxCurveGravity = 0;
  float minCurveGravity = 0;
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> ball;
  bool isRandomCurveGravity = false;
  bool isRandomKickingAngle = false;
  float normalCurveGravityRatio = 0;
  float lowCurveGravityRatio = 0;
  float highCurveGravityRatio = 0;
  float lowCurveGravityRatioSettingValue = 0;
  float normalCurveGravityRatioSettingValue = 25;
  float highCurveGravityRatioSettingValue = 35;
  int kickSound = -1;  // sound index played at each kick; -1 plays none
};
