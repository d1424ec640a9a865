/*
 * Answers a tagged object entering the trigger by readying the configured ball and then kicking
 * it.
 */
#include "src/game/bat/batting.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/game/kick/utils.h"

namespace MyAssets::Scripts::GameScene::Batting {

static const engine::TypeRegistration<Batting> battingType{
    "Batting", [](auto& t) {
      t.Field("kickController", &Batting::kickController);
      t.Field("ball", &Batting::ball);
      t.Operation("StartKick", &Batting::StartKick);
    }};

void Batting::StartKick() {
  Required(ball, "Batting", "ball").StartShoot();
  Required(kickController, "Batting", "kickController").KickBall();
}

void Batting::OnTriggerEntered(engine::Collider& other) {
  // The collider only sets off the kick: the ball shot is the configured one, whichever tagged
  // object came in.
  if (other.CompareTag("SoccerBall"))
    StartKick();
}

}  // namespace MyAssets::Scripts::GameScene::Batting
