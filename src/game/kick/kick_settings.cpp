/*
 * Turns the settings of a kick into one launch and one curve. Kick resets the ball's body, reads
 * both end points, settles the angle, applies the velocity for it as an impulse and hands a
 * horizontal acceleration to the ball. The angle links the two halves, since it shapes the arc and
 * also picks the factor of the bend. Sound, event, effect and vibration come last, so a missing
 * reference that throws earlier leaves them all out.
 */
#include "src/game/kick/kick_settings.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/type_table.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_event_codec.h"
#include "src/feedback/sound_manager.h"
#include "src/feedback/vibrate_manager.h"
#include "src/game/kick/utils.h"

static const engine::TypeRegistration<KickSettings> kickSettingsType{
    "KickSettings", [](auto& t) {
      t.Field("throwingObject", &KickSettings::throwingObject);
      t.Field("startBallObject", &KickSettings::startBallObject);
      t.Field("targetObject", &KickSettings::targetObject);
      t.Field("kickingAngle", &KickSettings::kickingAngle);
      t.Field("minKickingAngle", &KickSettings::minKickingAngle);
      t.Field("maxKickingAngle", &KickSettings::maxKickingAngle);
      t.Field("ballRig", &KickSettings::ballRig);
      t.Field("xCurveAngle", &KickSettings::xCurveAngle);
      t.Field("xCurveGravity", &KickSettings::xCurveGravity);
      t.Field("maxCurveGravity", &KickSettings::maxCurveGravity);
      t.Field("minCurveGravity", &KickSettings::minCurveGravity);
      t.Field("ball", &KickSettings::ball);
      t.Field("isRandomCurveGravity", &KickSettings::isRandomCurveGravity);
      t.Field("isRandomKickingAngle", &KickSettings::isRandomKickingAngle);
      t.Field("normalCurveGravityRatio", &KickSettings::normalCurveGravityRatio);
      t.Field("lowCurveGravityRatio", &KickSettings::lowCurveGravityRatio);
      t.Field("highCurveGravityRatio", &KickSettings::highCurveGravityRatio);
      t.Field("lowCurveGravityRatioSettingValue", &KickSettings::lowCurveGravityRatioSettingValue);
      t.Field("normalCurveGravityRatioSettingValue",
              &KickSettings::normalCurveGravityRatioSettingValue);
      t.Field("highCurveGravityRatioSettingValue",
              &KickSettings::highCurveGravityRatioSettingValue);
      t.Field("kickSound", &KickSettings::kickSound);
      t.Field("onKick", &KickSettings::onKick);
      t.Field("kickEffect", &KickSettings::kickEffect);
      t.Field("kickVibration", &KickSettings::kickVibration);
    }};

float KickSettings::CurveGravityRatio(float angle) const {
  // Each later threshold that matches overrides the earlier ones.
  float factor = 1;
  // With thresholds of 0, 25 and 35, an angle of 30 gets the normal ratio, 40 the high one, and -5
  // passes none and keeps 1. The thresholds need to rise in this order: with the high one below
  // the normal one, the normal ratio would never be returned.
  if (angle >= lowCurveGravityRatioSettingValue)
    factor = lowCurveGravityRatio;
  if (angle >= normalCurveGravityRatioSettingValue)
    factor = normalCurveGravityRatio;
  if (angle >= highCurveGravityRatioSettingValue)
    factor = highCurveGravityRatio;
  return factor;
}

engine::Vector3 KickSettings::Velocity(engine::Engine& engine, const engine::Vector3& pointA,
                                       const engine::Vector3& pointB, float angle) const {
  const float g = engine.GetSystem<engine::PhysicsWorld>().Gravity().y;
  return Utils::GetShootSpeed(pointA, pointB, angle, g);
}

void KickSettings::Kick(engine::Engine& engine, const char* owner) const {
  engine::RigidBody& rig = Required(ballRig, owner, "ballRig");
  // Clears leftover speed, so that the impulse below sets the launch velocity instead of adding to
  // an old one.
  rig.SetVelocity({0, 0, 0});
  // A kinematic body does not respond to forces, so this has to come before AddForce.
  rig.isKinematic = false;
  if (!throwingObject || !targetObject)
    throw std::runtime_error(kKickMissingObjects);
  const engine::Vector3 pointA =
      Required(startBallObject, owner, "startBallObject").GetTransform().Position();
  const engine::Vector3 pointB = targetObject->GetTransform().Position();
  engine::Random& random = engine.GetRandom();
  // One draw of the angle serves the launch and the curve; it comes before the strength's.
  const float angle =
      isRandomKickingAngle ? random.Range(minKickingAngle, maxKickingAngle) : kickingAngle;
  const engine::Vector3 v = Velocity(engine, pointA, pointB, angle);
  // An impulse changes velocity by its size divided by the mass, so the mass cancels out: a speed
  // of 10 with a mass of 0.4 gives an impulse of 4 and again a speed of 10. For a target out of
  // reach v is zero and the ball gets no push.
  rig.AddForce(v * rig.Mass(), engine::ForceMode::Impulse);
  const float factor = CurveGravityRatio(angle);
  const float strength =
      isRandomCurveGravity ? random.Range(minCurveGravity, maxCurveGravity) : xCurveGravity;
  // (factor × strength, 0, 0) turned by xCurveAngle about the vertical: +x turns towards -z.
  const float phi = xCurveAngle * engine::kDegToRad;
  // With a factor of 0.5, a strength of 8 and xCurveAngle at 90, c is 4 and the bend is about (0,
  // 0, -4). A negative strength bends the opposite way.
  const float c = factor * strength;
  // The ball reference is first tested here, after the impulse, so a missing one throws with the
  // body already launched.
  Required(ball, owner, "ball").StartCurve({c * std::cos(phi), 0, -c * std::sin(phi)});
  // The sound of the foot, bat, club or paddle meeting the ball, once the launch is done.
  if (kickSound >= 0 && SoundManager::i)
    SoundManager::i->PlayOneShot(kickSound);
  onKick.Invoke();
  if (engine::HitEffect* effect = kickEffect.Get())
    effect->BurstAt(pointA);
  if (kickVibration >= 0)
    VibrateManager::Play(engine, kickVibration);
}
