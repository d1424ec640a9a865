/*
 * Steps player, pitcher, watcher and spectator animations frame by frame and checks which state
 * plays, which flags are set and when. A test builds a figure, adds the component under test,
 * hands it an animator and, where a shot matters, a recording starter whose `calls` list holds the
 * shot times. Time moves through Frames(), 60 to the second, so an exact delay is proved by
 * looking one frame before it and again on the frame that reaches it. CrowdScene adds a crowd in a
 * fixed order that its tests index by.
 */
#include "src/game/players/player_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "animation_scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "src/game/audience/audience_sit_animation.h"
#include "src/game/audience/audience_standing_animation.h"
#include "src/game/players/base_ball_shooter_animation.h"
#include "src/game/players/level13_player_watch_ping_pong_animation.h"
#include "src/game/players/player_base_ball_animation.h"
#include "src/game/players/player_golf_animation.h"
#include "src/game/players/player_soccer_animation.h"

namespace animation_testing {
namespace {

using namespace MyAssets::Scripts::GameScene;
using Player::Animation::BaseBallShooterAnimation;
using Player::Animation::Level13PlayerWatchPingPongAnimation;
using Player::Animation::PlayerGolfAnimation;
using Player::Animation::PlayerSoccerAnimation;

TEST_F(AnimationScene, AutomaticShotComesWaitTimeAfterTheFirstFrameAndStartsTheKick) {
  engine::SceneObject& figure = Figure("Figure");
  auto& player = figure.AddComponent<PlayerSoccerAnimation>();
  player.animator = &AnimatorOf(figure);
  RecordingShootBall& starter = Starter();
  player.shootBall = &starter;
  player.waitTime = 1;
  Frames(1);
  const double firstFrame = Now();
  Frames(59);
  EXPECT_TRUE(starter.calls.empty());
  EXPECT_EQ(Playing(AnimatorOf(figure)), "Idle");
  Frames(1);
  ASSERT_EQ(starter.calls.size(), 1u);
  EXPECT_NEAR(starter.calls[0] - firstFrame, 1.0, 1e-6);
  EXPECT_TRUE(AnimatorOf(figure).GetBool("isKicking"));
  EXPECT_EQ(Playing(AnimatorOf(figure)), "Kick");
  // Half a second into the kick the pose must differ, which shows that the clip drives the bones
  // and not just the state name.
  Frames(30);
  // The kicking leg has left its rest pose.
  EXPECT_GT(std::abs(AnimatorOf(figure).FindBone("UpperLeg.R")->LocalEulerAngles().x), 10.0f);
}

TEST_F(AnimationScene, GolferWithoutStartAnimWaitsForTheTap) {
  engine::SceneObject& figure = Figure("Figure", "Golf");
  auto& player = figure.AddComponent<PlayerGolfAnimation>();
  player.animator = &AnimatorOf(figure);
  RecordingShootBall& starter = Starter();
  player.shootBall = &starter;
  player.isStartAnim = false;
  // Three seconds without a shot: with isStartAnim off, time alone does not start the swing.
  Frames(180);
  EXPECT_TRUE(starter.calls.empty());
  player.TapToStartGolfAnimation();
  Frames(1);
  EXPECT_EQ(starter.calls.size(), 1u);
  EXPECT_EQ(Playing(AnimatorOf(figure)), "Swing");
}

// A player with a crowd of seated and standing spectators.
class CrowdScene : public AnimationScene {
 protected:
  // Adds `each` pairs, so the crowd holds 2 * each spectators, seated ones at even indices and
  // standing ones at odd. The tests rely on that order. `figure` and `player` are null until this
  // has run, so a test calls it first.
  void MakeCrowd(int each) {
    figure = &Figure("Figure");
    player = &figure->AddComponent<PlayerSoccerAnimation>();
    player->animator = &AnimatorOf(*figure);
    player->shootBall = &Starter();
    // Keeps the player from starting by itself, so what the crowd reacts to is the win or loss the
    // test asks for.
    player->isStartAnim = false;
    // A yaw of 37 degrees makes both endings visible: a win must replace it with a half turn, a
    // loss must leave it alone.
    figure->GetTransform().SetEulerAngles({0, 37, 0});
    for (int i = 0; i < each; ++i) {
      for (const char* name : {"SeatedSpectator", "StandingSpectator"}) {
        engine::SceneObject& fan = Figure(name);
        crowd.push_back(&fan);
        player->audienceAnimations.emplace_back(fan.GetComponent<Audience::AudienceAnimation>());
      }
    }
    Frames(90);  // past the idle loop's first turn
  }

  // Seconds from now until each spectator's `flag` is set, stepping `frames` frames.
  std::vector<double> ReactionDelays(const char* flag, int frames) {
    const double start = Now();
    // -1 marks a spectator whose flag has not been seen set, which callers rule out by asserting a
    // delay of at least 0.
    std::vector<double> delays(crowd.size(), -1);
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      for (size_t i = 0; i < crowd.size(); ++i) {
        // Keeps the first sighting. Flags are read after a whole frame, so a delay can come out up
        // to one frame long: a reaction due at 0.11 s is seen at 7/60, about 0.117 s.
        if (delays[i] < 0 && AnimatorOf(*crowd[i]).GetBool(flag))
          delays[i] = Now() - start;
      }
    }
    return delays;
  }

  engine::SceneObject* figure = nullptr;
  PlayerSoccerAnimation* player = nullptr;
  std::vector<engine::SceneObject*> crowd;
};

TEST_F(CrowdScene, WinTurnsThePlayerAndEverySpectatorCheersWithinAThirdOfASecond) {
  MakeCrowd(6);
  player->PlayWinAnim();
  const engine::Quaternion turned = figure->GetTransform().Rotation();
  // A half turn about y, whatever the starting yaw. The absolute value is needed because q and -q
  // are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(turned, engine::Quaternion(0, 0, 1, 0))), 1.0f, 1e-5f);
  EXPECT_NEAR(figure->GetTransform().Forward().z, -1.0f, 1e-5f);
  EXPECT_TRUE(AnimatorOf(*figure).GetBool("isWin"));
  EXPECT_FALSE(AnimatorOf(*figure).GetBool("isKicking"));

  // 30 frames are 0.5 s, longer than the 0.3 s limit, so a slightly late reaction is measured
  // instead of showing up as -1.
  const std::vector<double> delays = ReactionDelays("isWinAudience", 30);
  std::set<long long> distinct;
  for (size_t i = 0; i < crowd.size(); ++i) {
    engine::Animator& a = AnimatorOf(*crowd[i]);
    ASSERT_GE(delays[i], 0) << i;
    // Due within [0, 0.3] s; seen in the frame that reaches it.
    EXPECT_LE(delays[i], 0.3 + kFrame + 1e-6) << i;
    // Back to a whole frame number, 0.1 s giving 6, so rounding noise cannot make equal delays
    // look distinct.
    distinct.insert(std::llround(delays[i] * 60));
    const int variant = a.GetInteger("winAnim");
    EXPECT_GE(variant, 0);
    EXPECT_LE(variant, 4);
    EXPECT_EQ(Playing(a), "Win_" + std::to_string(variant));
    // The reaction also has to clear the idle flag that belongs to the kind of spectator: isSit at
    // even indices, isStanding at odd ones.
    EXPECT_FALSE(a.GetBool(i % 2 == 0 ? "isSit" : "isStanding")) << i;
  }
  EXPECT_GT(distinct.size(), 2u);  // not in unison
  EXPECT_EQ(Playing(AnimatorOf(*figure)), "Win");
}

TEST_F(CrowdScene, LossLeavesThePlayerFacingAsItWasAndTheCrowdPicksALoseVariant) {
  MakeCrowd(4);
  const engine::Quaternion before = figure->GetTransform().Rotation();
  player->PlayLoseAnim();
  // Compared without a tolerance, because a loss must not write the rotation at all.
  EXPECT_EQ(figure->GetTransform().Rotation(), before);
  const std::vector<double> delays = ReactionDelays("isLoseAudience", 30);
  for (size_t i = 0; i < crowd.size(); ++i) {
    engine::Animator& a = AnimatorOf(*crowd[i]);
    ASSERT_GE(delays[i], 0) << i;
    EXPECT_LE(delays[i], 0.3 + kFrame + 1e-6) << i;
    const int variant = a.GetInteger("loseAnim");
    EXPECT_GE(variant, 0);
    EXPECT_LE(variant, 3);
    EXPECT_EQ(Playing(a), "Lose_" + std::to_string(variant));
  }
  EXPECT_EQ(Playing(AnimatorOf(*figure)), "Lose");
}

TEST_F(CrowdScene, StandingSpectatorChangesItsIdleUntilTheWinAndNeverAfter) {
  MakeCrowd(3);
  std::vector<engine::Animator*> standing;
  // Standing spectators sit at odd indices: 1, 3 and 5 for three pairs.
  for (size_t i = 1; i < crowd.size(); i += 2)
    standing.push_back(&AnimatorOf(*crowd[i]));
  // Before the end: standing, a variant 0 to 4 that changes over time for some of them.
  std::vector<int> first;
  for (auto* a : standing) {
    EXPECT_TRUE(a->GetBool("isStanding"));
    first.push_back(a->GetInteger("standingAnim"));
  }
  // Sixteen seconds give the idles time to change. A spectator that changed and came back to its
  // first variant counts as unchanged, so the test asks for one change, not three.
  Frames(60 * 16);
  int changed = 0;
  for (size_t i = 0; i < standing.size(); ++i)
    changed += standing[i]->GetInteger("standingAnim") != first[i];
  EXPECT_GT(changed, 0);

  player->PlayWinAnim();
  // Half a second outlasts the longest reaction delay of 0.3 s, so the held values are read once
  // the idles should have stopped changing.
  Frames(30);
  std::vector<int> held;
  for (auto* a : standing)
    held.push_back(a->GetInteger("standingAnim"));
  Frames(60 * 20);
  for (size_t i = 0; i < standing.size(); ++i) {
    EXPECT_FALSE(standing[i]->GetBool("isStanding"));
    EXPECT_EQ(standing[i]->GetInteger("standingAnim"), held[i]);
    EXPECT_TRUE(crowd[2 * i + 1]->GetComponent<Audience::AudienceStandingAnimation>()->isGameSet);
  }
}

TEST_F(AnimationScene, BatterIsHeldAtTheVergeUntilTheFirstTouch) {
  engine::SceneObject& pitcherFigure = Figure("Figure", "Pitcher");
  engine::SceneObject& batterFigure = Figure("Figure", "Batter");
  auto& batter = batterFigure.AddComponent<PlayerBaseBallAnimation>();
  batter.hitOnTheVergeTime = 0.6f;
  auto& pitcher = pitcherFigure.AddComponent<BaseBallShooterAnimation>();
  pitcher.animator = &AnimatorOf(pitcherFigure);
  pitcher.shootBall = &Starter();
  pitcher.playerBaseBallAnimation = &batter;
  pitcher.waitTime = 0.5f;
  engine::Animator& bat = AnimatorOf(batterFigure);
  auto& input = engine->GetSystem<engine::InputSystem>();

  // A touch before the verge changes nothing.
  Frames(10);
  // Pressed and lifted within the first 14 frames, about 0.23 s, well before the pitch at 0.5 s.
  input.Push({engine::InputEvent::Kind::Down, 0, {600, 900}, ""});
  Frames(3);
  input.Push({engine::InputEvent::Kind::Up, 0, {600, 900}, ""});
  Frames(1);
  EXPECT_EQ(Playing(bat), "Stance");
  EXPECT_FLOAT_EQ(bat.GetFloat("MovingSpeed"), 1.0f);

  Frames(30);  // the pitch (0.5 s): the batter starts the swing
  EXPECT_TRUE(bat.GetBool("Shot"));
  EXPECT_EQ(Playing(pitcher.animator.Get()[0]), "Pitch");
  EXPECT_EQ(Playing(bat), "Swing");
  Frames(40);  // past the verge
  EXPECT_TRUE(batter.nowSwing);
  EXPECT_FLOAT_EQ(bat.GetFloat("MovingSpeed"), 0.0f);
  // The speed parameter alone would not prove a freeze, so the clip's own progress is compared
  // too, two seconds later.
  const float held = bat.GetCurrentStateInfo().normalizedTime;
  Frames(120);
  EXPECT_FLOAT_EQ(bat.GetCurrentStateInfo().normalizedTime, held);
  EXPECT_FLOAT_EQ(bat.GetFloat("MovingSpeed"), 0.0f);

  input.Push({engine::InputEvent::Kind::Down, 0, {600, 900}, ""});
  Frames(1);
  EXPECT_FLOAT_EQ(bat.GetFloat("MovingSpeed"), 1.0f);
  input.Push({engine::InputEvent::Kind::Up, 0, {600, 900}, ""});
  Frames(30);
  // Lifting the finger does not hold it again.
  EXPECT_FLOAT_EQ(bat.GetFloat("MovingSpeed"), 1.0f);
  // normalizedTime is a fraction of the clip, so the swing must have moved on by over 0.3 of its
  // length since the touch.
  EXPECT_GT(bat.GetCurrentStateInfo().normalizedTime, held + 0.3f);
}

TEST_F(AnimationScene, WatchingPlayerDropsEveryBallWhenTheHandGoesUpWithoutAShotStarter) {
  engine::SceneObject& figure = Figure("Figure", "Watcher");
  auto& watcher = figure.AddComponent<Level13PlayerWatchPingPongAnimation>();
  watcher.animator = &AnimatorOf(figure);
  // Keeps the hand down during the 30 frames in which the balls must stay up. shootBall is left
  // unset, so the drop cannot depend on a starter.
  watcher.isStartAnim = false;
  std::vector<engine::RigidBody*> bodies;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& ballObject = engine->CreateObject("Ball" + std::to_string(i));
    ballObject.GetTransform().localPosition = {static_cast<float>(i), 2, 0};
    auto& body = ballObject.AddComponent<engine::RigidBody>();
    body.useGravity = false;
    bodies.push_back(&body);
    watcher.balls.emplace_back(&ballObject.AddComponent<Ball::Ball>());
  }
  Frames(30);
  for (auto* body : bodies)
    EXPECT_FALSE(body->useGravity);
  watcher.TapToStartGolfAnimation();
  // No frame runs between the tap and this check: the call itself releases the balls, while the
  // hand on layer 1 is checked a frame later.
  for (auto* body : bodies)
    EXPECT_TRUE(body->useGravity);
  Frames(1);
  EXPECT_EQ(Playing(AnimatorOf(figure), 1), "HandUp");
}

TEST_F(AnimationScene, WatchingPlayerRaisesTheHandTwiceTheWaitAfterTheFirstFrame) {
  engine::SceneObject& figure = Figure("Figure", "Watcher");
  auto& watcher = figure.AddComponent<Level13PlayerWatchPingPongAnimation>();
  watcher.animator = &AnimatorOf(figure);
  watcher.waitTime = 0.5f;
  Frames(1);
  // Now 59/60 s after the first frame, one frame short of 2 * 0.5 = 1.0 s.
  Frames(59);
  EXPECT_EQ(Playing(AnimatorOf(figure), 1), "Empty");
  Frames(1);
  EXPECT_EQ(Playing(AnimatorOf(figure), 1), "HandUp");
}

}  // namespace
}  // namespace animation_testing
