#pragma once
// What a kick is made of, shared by both kick controller types: KickController holds it with
// every field public, KickControllers keeps it to itself, set only from scene data. Scene files
// give its fields flat, among the controller's own.
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/hit_effect.h"
#include "engine/ui/selectable.h"
#include "src/game/kick/ball.h"

// The message of a kick without its launch or target object.
inline constexpr const char* kKickMissingObjects =
    "射出するオブジェクトまたは標的のオブジェクトが未設定です。";

struct KickSettings {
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
  engine::UiEvent onKick;  // operations called at each kick, after the launch (a hit-stop)
  // The burst shown where the foot, bat, club or paddle meets the ball; absent, none.
  engine::Ref<engine::HitEffect> kickEffect;
  int kickVibration = -1;  // VibrateSettingSO entry felt at each kick; -1 none

  // Stops the ball, launches it onto the target along a ballistic arc at the kicking angle and
  // sets it curving. `owner` names the controller in the messages of missing references; a
  // missing launch or target object throws kKickMissingObjects, after the ball was stopped.
  void Kick(engine::Engine& engine, const char* owner) const;
  // The launch velocity from `pointA` that lands on `pointB` at `angle` degrees of elevation,
  // under the world's gravity.
  engine::Vector3 Velocity(engine::Engine& engine, const engine::Vector3& pointA,
                           const engine::Vector3& pointB, float angle) const;
  // The factor of the curve's strength for a launch at `angle` degrees.
  float CurveGravityRatio(float angle) const;
};
