/*
 * Stands between the cup manager's shot reports and further listeners: OnShot plays the effects,
 * then passes the same report on through _onShot. A failed shot starts a colour flash on the ball,
 * while any other shows the hit effect and goes to TrailEffect. That method keeps a running count
 * of top-grade throws in maxCount, which decides when the trail lights.
 */
#include "src/cup/shot_effect_maker_0.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "src/cup/ball_0.h"
#include "src/cup/collidable_cup_manager_0.h"
#include "src/cup/distance_evaluater_0.h"

void ShotEffectMaker_0::OnCreated() {
  if (!ball)
    GetLog().Error(Object().Path() + ": ShotEffectMaker_0.ball is not set");
  if (!distanceEvaluater_0)
    GetLog().Error(Object().Path() + ": ShotEffectMaker_0.distanceEvaluater_0 is not set");
  // Stays null without a ball, in which case OnShot shows the effect wherever it already stands.
  ballTransform = ball ? &ball->GetTransform() : nullptr;
  if (CollidableCupManager_0* manager = collidableCupManager_0.Get())
    manager->_onShot.Add(engine::Callback<bool, float>::Of(this, &ShotEffectMaker_0::OnShot));
}

void ShotEffectMaker_0::OnDestroyed() {
  // The callback is built from the same object and method as in OnCreated, so that it matches the
  // one added there.
  if (CollidableCupManager_0* manager = collidableCupManager_0.Get())
    manager->_onShot.Remove(engine::Callback<bool, float>::Of(this, &ShotEffectMaker_0::OnShot));
}

void ShotEffectMaker_0::OnShot(bool isFail, float distance) {
  Ball_0* b = ball.Get();
  if (isFail) {
    engine::MeshRenderer* renderer = b ? b->Object().GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer) {
      engine::Material* material = &renderer->GetMaterial();
      // Read before the flash starts, so the second half of each loop returns to the colour the
      // ball had at this moment.
      const engine::Color own = material->color;
      engine::Engine& e = GetEngine();
      auto get = [material] { return material->color; };
      auto set = [material](engine::Color c) { material->color = c; };
      // One tween to the fail colour and one back make a loop, 0.3 s with the default
      // colorDuration. It repeats without end and is linked to the ball.
      engine::MakeSequence(e)
          .Append(
              engine::TweenTo<engine::Color>(e, *material, get, set, shotFailColor, colorDuration))
          .Append(engine::TweenTo<engine::Color>(e, *material, get, set, own, colorDuration))
          .SetLoops(engine::kInfiniteLoops)
          .SetLink(*b);
      // A renderer was found through b, so b cannot be null here.
      if (engine::TrailRenderer* trail = b->trailRenderer())
        trail->SetEnabled(false);
    }
  } else {
    if (engine::Transform* effect = effectTransform.Get()) {
      if (ballTransform)
        effect->SetPosition(ballTransform->Position());
      effect->Object().SetActive(true);
    }
    TrailEffect(distance);
  }
  // Failed shots are passed on as well, after the effects have been started.
  _onShot.Call(isFail, distance);
}

void ShotEffectMaker_0::TrailEffect(float distance) {
  Ball_0* b = ball.Get();
  const DistanceEvaluater_0* evaluater = distanceEvaluater_0.Get();
  // A negative distance leaves both the count and the trail as they are, so a throw without a tap
  // from a waiting cup neither extends nor breaks a run.
  if (distance < 0 || !b || !evaluater)
    return;
  engine::TrailRenderer* trail = b->trailRenderer();
  const int level = evaluater->GetPriseLevel(distance);
  const int length = static_cast<int>(evaluater->priseLevelThresholds.size());
  // With four thresholds the best level is 3; the default offset of -1 lowers the bar to 2, so
  // levels 2 and 3 count and 0 or 1 ends the run.
  if (level < length - 1 + maxLevelOffset) {
    if (trail) {
      trail->SetEnabled(false);
      trail->time = 0;
    }
    maxCount = 0;
  } else {
    ++maxCount;
  }
  // With the default fireCount of 2, the second top-grade throw in a row lights the trail, and
  // further ones keep it lit.
  if (maxCount >= fireCount && trail) {
    trail->SetEnabled(true);
    trail->time = time;
  }
}

static const engine::TypeRegistration<ShotEffectMaker_0> shotEffectMaker0{
    "ShotEffectMaker_0", [](auto& t) {
      t.Field("ball", &ShotEffectMaker_0::ball);
      t.Field("collidableCupManager_0", &ShotEffectMaker_0::collidableCupManager_0);
      t.Field("shotFailColor", &ShotEffectMaker_0::shotFailColor);
      t.Field("colorDuration", &ShotEffectMaker_0::colorDuration);
      t.Field("effectTransform", &ShotEffectMaker_0::effectTransform);
      t.Field("distanceEvaluater_0", &ShotEffectMaker_0::distanceEvaluater_0);
      t.Field("maxLevelOffset", &ShotEffectMaker_0::maxLevelOffset);
      t.Field("fireCount", &ShotEffectMaker_0::fireCount);
      t.Field("time", &ShotEffectMaker_0::time);
    }};
