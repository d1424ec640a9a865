/*
 * Registers the standing player under its inherited idle loop, which supplies its behaviour apart
 * from the fixed variant.
 */
#include "src/game/players/player_standing_animation.h"

#include "engine/core/type_table.h"

static const engine::TypeRegistration<PlayerStandingAnimation> playerStandingAnimationType{
    "PlayerStandingAnimation", [](auto& t) {
      t.template Base<MyAssets::Scripts::GameScene::Audience::StandingIdleAnimation>();
    }};
