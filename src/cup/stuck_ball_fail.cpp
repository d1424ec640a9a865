/*
 * Keeps an anchor position and a count of seconds: each physics step in play either moves the
 * anchor and clears the count or adds its own length, and a full count sets the game state to
 * Fail.
 */
#include "src/cup/stuck_ball_fail.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "src/core/variables.h"

void StuckBallFail::OnCreated() {
  anchor = GetTransform().Position();
}

void StuckBallFail::HeldInPlay() {
  anchor = GetTransform().Position();
  stayed = 0;
}

void StuckBallFail::OnPhysicsStep() {
  if (Variables::gameState != GameState::Game)
    return;
  const engine::Vector3 at = GetTransform().Position();
  // Measured from the anchor, not from the previous step, so slow drift adds up: at 0.25 units a
  // step in one direction, the third step (0.75) passes a radius of 0.6.
  if (glm::distance(at, anchor) > radius) {
    anchor = at;
    stayed = 0;
    return;
  }
  stayed += GetEngine().GetClock().PhysicsStep();
  if (stayed >= seconds)
    Variables::gameState.Set(GetEngine(), GameState::Fail);
}

static const engine::TypeRegistration<StuckBallFail> stuckBallFail{
    "StuckBallFail", [](auto& t) {
      t.Field("radius", &StuckBallFail::radius);
      t.Field("seconds", &StuckBallFail::seconds);
    }};
