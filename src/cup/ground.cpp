/*
 * Turns the touch of an object carrying a BallBase into Fail, but only from the Game state, so a
 * later landing cannot overwrite Clear.
 */
#include "src/cup/ground.h"

#include "engine/core/type_table.h"
#include "engine/physics/contact.h"
#include "src/core/variables.h"
#include "src/cup/ball_base.h"

void Ground::OnContactBegan(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject->GetComponent<BallBase>() &&
      Variables::gameState == GameState::Game)
    Variables::gameState.Set(GetEngine(), GameState::Fail);
}

static const engine::TypeRegistration<Ground> ground{"Ground", [](auto&) {}};
