#include "src/game/goals/lose.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/core/variables.h"
#include "src/game/goals/stage_end.h"
#include "src/game/kick/ball.h"

namespace MyAssets::Scripts::GameScene::Lose {

static const engine::TypeRegistration<Lose> loseType{"Lose", [](auto&) {}};

void Lose::OnTriggerEntered(engine::Collider& other) {
  if (!other.CompareTag("SoccerBall"))
    return;
  // An object tagged as a ball but carrying no Ball still ends the stage; it only has no trail.
  if (auto* ball = other.Object().GetComponent<MyAssets::Scripts::GameScene::Ball::Ball>())
    ball->OffTrailRenderer();
  LoseFlow();
}

void Lose::LoseFlow() {
  StageEnd::PlayerAnimation("Lose").PlayLoseAnim();
  if (Variables::screenState == ScreenState::Game)
    Variables::screenState.Set(GetEngine(), ScreenState::Failed);
}

}  // namespace MyAssets::Scripts::GameScene::Lose
