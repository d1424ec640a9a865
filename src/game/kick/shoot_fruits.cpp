/*
 * Adds a second timed step to the shot: one request starts the kick's wait and also schedules the
 * fruit's move to the hand.
 */
#include "src/game/kick/shoot_fruits.h"

#include "engine/core/type_table.h"
#include "src/game/kick/utils.h"

namespace MyAssets::Scripts::GameScene::Kick {

static const engine::TypeRegistration<ShootFruits> shootFruitsType{
    "ShootFruits", [](auto& t) {
      t.template Base<ShootBall>();
      t.Field("catchFruitsWaitTime", &ShootFruits::catchFruitsWaitTime);
      t.Field("fruits", &ShootFruits::fruits);
      t.Field("handTransform", &ShootFruits::handTransform);
      t.Operation("CatchFruits", &ShootFruits::CatchFruits);
    }};

void ShootFruits::StartKickWait() {
  ShootBall::StartKickWait();
  // Counted from the same request as waitTime, so it should be the shorter of the two: with 0.3
  // here and a waitTime of 0.8, the fruit is in the hand for half a second before the kick.
  Invoke("CatchFruits", catchFruitsWaitTime);
}

void ShootFruits::CatchFruits() {
  engine::SceneObject& fruit = Required(fruits, "ShootFruits", "fruits");
  fruit.GetTransform().SetParent(&Required(handTransform, "ShootFruits", "handTransform"), true);
}

}  // namespace MyAssets::Scripts::GameScene::Kick
