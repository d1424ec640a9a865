#include "src/game/players/player_base_ball_animation.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

static const engine::TypeRegistration<PlayerBaseBallAnimation> playerBaseBallAnimationType{
    "PlayerBaseBallAnimation", [](auto& t) {
      t.template Base<MyAssets::Scripts::GameScene::Audience::AudienceAnimation>();
      t.Field("hitOnTheVergeTime", &PlayerBaseBallAnimation::hitOnTheVergeTime);
      t.Field("nowSwing", &PlayerBaseBallAnimation::nowSwing);
      t.Operation("PlayHitPrepare", &PlayerBaseBallAnimation::PlayHitPrepare);
      t.Operation("HitOnTheVerge", &PlayerBaseBallAnimation::HitOnTheVerge);
    }};

void PlayerBaseBallAnimation::OnFirstFrame() {
  AudienceAnimation::OnFirstFrame();
  Anim().SetBool(IsStanding, true);
}

void PlayerBaseBallAnimation::OnFrame() {
  const engine::InputSystem* input = GetEngine().FindSystem<engine::InputSystem>();
  // A tap that goes down and up within one frame still counts as a touch in that frame. A touch
  // on the interface (a switch, retry, the coin counter) is not the batter's.
  const bool touched = input && (input->PointerHeld() || input->PointerDown()) &&
                       !engine::PressTakenByInterface(GetEngine());
  if (touched && nowSwing)
    Anim().SetFloat(MovingSpeed, 1);
}

void PlayerBaseBallAnimation::PlayHitPrepare() {
  Anim().SetBool(Shot, true);
  Anim().SetBool(IsStanding, false);
  Invoke("HitOnTheVerge", hitOnTheVergeTime);
}

void PlayerBaseBallAnimation::HitOnTheVerge() {
  nowSwing = true;
  Anim().SetFloat(MovingSpeed, 0);
}

void PlayerBaseBallAnimation::WinAnimation() {
  AudienceAnimation::WinAnimation();
  Anim().SetBool(Shot, false);
}

void PlayerBaseBallAnimation::LoseAnimation() {
  AudienceAnimation::LoseAnimation();
  Anim().SetBool(Shot, false);
}
