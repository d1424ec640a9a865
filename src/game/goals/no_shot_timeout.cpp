/*
 * Ends the stage as failed when the delayed TimeUp call finds the shot still untaken; otherwise
 * the call does nothing.
 */
#include "src/game/goals/no_shot_timeout.h"

#include "engine/core/type_table.h"
#include "src/core/variables.h"
#include "src/game/goals/stage_end.h"
#include "src/game/registry/service_locator.h"

static const engine::TypeRegistration<NoShotTimeout> noShotTimeout{
    "NoShotTimeout", [](auto& t) {
      t.Field("button", &NoShotTimeout::button);
      t.Field("seconds", &NoShotTimeout::seconds);
      t.Operation("TimeUp", &NoShotTimeout::TimeUp);
    }};

void NoShotTimeout::TimeUp() {
  engine::Selectable* tap = button.Get();
  if (!tap || !tap->interactable || Variables::screenState != ScreenState::Game)
    return;
  // Locked in the same call that fails the stage, because ShotGrader counts a button it saw locked
  // in an earlier frame as a shot.
  tap->interactable = false;
  // The runner's stages register no player animation: their runner just stays at the start.
  const ServiceLocator* registry = ServiceLocator::i.Get();
  // With no registry at all the lose animation is still asked for.
  if (!registry || registry->playerController)
    StageEnd::PlayerAnimation("NoShotTimeout").PlayLoseAnim();
  Variables::screenState.Set(GetEngine(), ScreenState::Failed);
}
