/*
 * Moves the splash effect to a ball that enters the trigger and activates it; a missing effect is
 * reported once at creation.
 */
#include "src/cup/water_splash.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/cup/ball_base.h"

void WaterSplash::OnCreated() {
  if (!effectTransform)
    GetLog().Error(Object().Path() + ": WaterSplash.effectTransform is not set");
}

void WaterSplash::OnTriggerEntered(engine::Collider& other) {
  engine::Transform* effect = effectTransform.Get();
  if (!effect || !other.Object().GetComponent<BallBase>())
    return;
  const engine::Vector3 ball = other.Object().GetTransform().Position();
  // Only x and z come from the ball: a ball at (2, 5, 3) puts an effect of height 1 at (2, 1, 3).
  effect->SetPosition({ball.x, effect->Position().y, ball.z});
  effect->Object().SetActive(true);
}

static const engine::TypeRegistration<WaterSplash> waterSplash{
    "WaterSplash", [](auto& t) { t.Field("effectTransform", &WaterSplash::effectTransform); }};
