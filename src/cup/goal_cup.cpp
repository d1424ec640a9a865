/*
 * Sets the game state to Clear when an object carrying a BallBase enters the trigger, whatever the
 * state was before.
 */
#include "src/cup/goal_cup.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "src/core/variables.h"
#include "src/cup/ball_base.h"

void GoalCup::OnTriggerEntered(engine::Collider& other) {
  if (other.Object().GetComponent<BallBase>())
    Variables::gameState.Set(GetEngine(), GameState::Clear);
}

static const engine::TypeRegistration<GoalCup> goalCup{"GoalCup", [](auto&) {}};
