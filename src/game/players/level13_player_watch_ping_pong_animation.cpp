/*
 * Serves by switching on gravity for a list of balls instead of using the base class's shot
 * starter. ShootAnim reaches HandUpAnimation after a wait, the tap reaches it at once, and both
 * ends of the stage fire a trigger before the inherited pose.
 */
#include "src/game/players/level13_player_watch_ping_pong_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

static const engine::TypeRegistration<Level13PlayerWatchPingPongAnimation>
    level13PlayerWatchPingPongAnimationType{
        "Level13PlayerWatchPingPongAnimation", [](auto& t) {
          t.template Base<PlayerAnimation>();
          t.Field("balls", &Level13PlayerWatchPingPongAnimation::balls);
          t.Operation("HandUpAnimation", &Level13PlayerWatchPingPongAnimation::HandUpAnimation);
          t.Operation("TapToStartGolfAnimation",
                      &Level13PlayerWatchPingPongAnimation::TapToStartGolfAnimation);
        }};

void Level13PlayerWatchPingPongAnimation::ShootAnim() {
  // An automatic start has already waited waitTime once before ShootAnim, so with waitTime 2 the
  // hand goes up about 4 seconds after the first frame.
  Invoke("HandUpAnimation", waitTime);
}

void Level13PlayerWatchPingPongAnimation::HandUpAnimation() {
  Anim().SetTrigger(PingPongShot);
  for (const auto& ball : balls) {
    // An empty entry or a ball without a body is skipped, and the remaining balls still drop.
    if (engine::RigidBody* body = ball ? ball->rigidBody() : nullptr)
      body->useGravity = true;
  }
}

void Level13PlayerWatchPingPongAnimation::TapToStartGolfAnimation() {
  HandUpAnimation();
}

void Level13PlayerWatchPingPongAnimation::PlayWinAnim() {
  Anim().SetTrigger(IsEndLayerMask);
  PlayerAnimation::PlayWinAnim();
}

void Level13PlayerWatchPingPongAnimation::PlayLoseAnim() {
  Anim().SetTrigger(IsEndLayerMask);
  PlayerAnimation::PlayLoseAnim();
}

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
