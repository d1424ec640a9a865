#pragma once
// The kick itself, shared by both kick controller types (they differ only in who may set their
// fields).
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/physics/physics_world.h"
#include "src/game/utils.h"
#include "src/ui/sound_manager.h"

namespace kick {

// The message of a kick without its launch or target object.
inline constexpr const char* kMissingObjects =
    "射出するオブジェクトまたは標的のオブジェクトが未設定です。";

// The scene-file fields, the same on both kick controller types.
template <class K>
void DescribeFields(engine::TypeBuilder<K>& t) {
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
  t.Field("kickSound", &K::kickSound);
  t.Operation("KickBall", &K::KickBall);
}

template <class K>
float CurveGravityRatio(const K& k, float angle) {
  // Each later threshold that matches overrides the earlier ones.
  float factor = 1;
  if (angle >= k.lowCurveGravityRatioSettingValue)
    factor = k.lowCurveGravityRatio;
  if (angle >= k.normalCurveGravityRatioSettingValue)
    factor = k.normalCurveGravityRatio;
  if (angle >= k.highCurveGravityRatioSettingValue)
    factor = k.highCurveGravityRatio;
  return factor;
}

template <class K>
engine::Vector3 Velocity(K& k, const engine::Vector3& pointA, const engine::Vector3& pointB,
                         float angle) {
  const float g = k.GetEngine().template GetSystem<engine::PhysicsWorld>().Gravity().y;
  return Utils::GetShootSpeed(pointA, pointB, angle, g);
}

template <class K>
void KickBall(K& k, const char* owner) {
  engine::RigidBody& rig = Required(k.ballRig, owner, "ballRig");
  rig.SetVelocity({0, 0, 0});
  rig.isKinematic = false;
  if (!k.throwingObject || !k.targetObject)
    throw std::runtime_error(kMissingObjects);
  const engine::Vector3 pointA =
      Required(k.startBallObject, owner, "startBallObject").GetTransform().Position();
  const engine::Vector3 pointB = k.targetObject->GetTransform().Position();
  engine::Random& random = k.GetEngine().GetRandom();
  // One draw of the angle serves the launch and the curve; it comes before the strength's.
  const float angle =
      k.isRandomKickingAngle ? random.Range(k.minKickingAngle, k.maxKickingAngle) : k.kickingAngle;
  const engine::Vector3 v = Velocity(k, pointA, pointB, angle);
  rig.AddForce(v * rig.Mass(), engine::ForceMode::Impulse);
  const float factor = CurveGravityRatio(k, angle);
  const float strength =
      k.isRandomCurveGravity ? random.Range(k.minCurveGravity, k.maxCurveGravity) : k.xCurveGravity;
  // (factor × strength, 0, 0) turned by xCurveAngle about the vertical: +x turns towards -z.
  const float phi = k.xCurveAngle * engine::kDegToRad;
  const float c = factor * strength;
  Required(k.ball, owner, "ball").StartCurve({c * std::cos(phi), 0, -c * std::sin(phi)});
  // The sound of the foot, bat, club or paddle meeting the ball, once the launch is done.
  if (k.kickSound >= 0 && SoundManager::i)
    SoundManager::i->PlayOneShot(k.kickSound);
}

}  // namespace kick
