/*
 * Checks the components that set a ball flying: timed kicks and throws, trigger volumes that kick
 * a ball entering them, and the registry through which a power controller is found. Scenes are
 * built in code with the helpers of shooting_scene.h and stepped for a set time, then judged by
 * the ball's shot count, velocity, tag and trail. BounceScene is shared by the bounce and batting
 * tests; its ball reaches the volume about a third of a second after the start.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shooting_scene.h"
#include "src/game/bat/batting.h"
#include "src/game/bat/bounce.h"
#include "src/game/kick/shoot_ball.h"
#include "src/game/kick/shoot_fruits.h"
#include "src/game/registry/service_locator.h"

namespace shooting_testing {
namespace {

using MyAssets::Scripts::GameScene::Ball::Fruits;
using MyAssets::Scripts::GameScene::Batting::Batting;
using MyAssets::Scripts::GameScene::Kick::ShootFruits;

TEST(ShootBall, KicksOnceAtOnceOrOnceAfterItsWait) {
  // Without the wait the shot happens inside StartKickWait itself. With it, the count is still 0
  // at 0.35 s after the call and 1 at 0.55 s, either side of the 0.5 s wait. The last second shows
  // that the kick does not repeat.
  for (bool wait : {false, true}) {
    Engine engine(QuietEngine());
    auto& ball = MakeBall(engine, "Ball", {0, 0, 0});
    auto& shooter = engine.CreateObject("Shooter").AddComponent<ShootBall>();
    shooter.kickController = &MakeKick(engine, ball, MakeTarget(engine, "T", {0, 0, 10}), 45);
    shooter.ball = &ball;
    shooter.isWait = wait;
    shooter.waitTime = 0.5f;
    RunSeconds(engine, 0.1f);
    shooter.StartKickWait();
    EXPECT_EQ(ball.shots, wait ? 0 : 1);
    RunSeconds(engine, 0.35f);
    EXPECT_EQ(ball.shots, wait ? 0 : 1);
    RunSeconds(engine, 0.2f);
    EXPECT_EQ(ball.shots, 1);
    EXPECT_TRUE(ball.trailRenderer->Enabled());
    RunSeconds(engine, 1.0f);
    EXPECT_EQ(ball.shots, 1);
  }
}

TEST(ShootFruits, PutsTheFruitInTheHandThenThrowsIt) {
  Engine engine(QuietEngine());
  SceneObject& hand = engine.CreateObject("Hand");
  hand.GetTransform().localPosition = {0, 1.5f, 0};
  auto& fruit = MakeBall<Fruits>(engine, "Fruit", {0.5f, 1, 0}, 0.05f, 0.2f);
  // MakeBall leaves the body kinematic. Here it is free but weightless, so the fruit stays where
  // it is until it is caught.
  fruit.rigidBody()->isKinematic = false;
  fruit.rigidBody()->useGravity = false;
  auto& thrower = engine.CreateObject("Thrower").AddComponent<ShootFruits>();
  EXPECT_TRUE(thrower.isWait);
  thrower.kickController = &MakeKick(engine, fruit, MakeTarget(engine, "T", {0, 0, 8}), 40);
  thrower.ball = &fruit;
  thrower.fruits = &fruit.Object();
  thrower.handTransform = &hand.GetTransform();
  thrower.waitTime = 1;
  thrower.catchFruitsWaitTime = 0.2f;
  thrower.StartKickWait();
  RunSeconds(engine, 0.25f);
  EXPECT_EQ(fruit.GetTransform().Parent(), &hand.GetTransform());
  // Being parented to the hand must keep the world position: the fruit does not jump to the hand
  // at (0, 1.5, 0).
  EXPECT_NEAR(glm::distance(fruit.GetTransform().Position(), Vector3(0.5f, 1, 0)), 0, 1e-4f);
  for (int i = 0; i < 30; ++i) {  // the hand swings; the fruit goes with it
    hand.GetTransform().localPosition.y += 0.01f;
    engine.Frame(1.0f / 60);
  }
  // 30 steps of 0.01 raise the hand by 0.3, taking the fruit from 1 to 1.3. About 0.75 s have
  // passed, still short of the 1 s wait.
  EXPECT_NEAR(fruit.GetTransform().Position().y, 1.3f, 1e-3f);
  EXPECT_NE(fruit.GetTransform().Parent(), nullptr);  // not thrown yet
  // Ends at about 1.05 s. The throw is over by then, so its wait runs from StartKickWait and not
  // from the catch, which would put it at 1.2 s.
  RunSeconds(engine, 0.3f);
  EXPECT_EQ(fruit.GetTransform().Parent(), nullptr);
  EXPECT_TRUE(fruit.rigidBody()->useGravity);
  EXPECT_GT(fruit.rigidBody()->Velocity().z, 1);
}

// A bat or bounce volume at the origin, a ball flying into it along +z, and two kick
// controllers: the good one aims at +z, the failed one at -x.
struct BounceScene {
  // Members are initialised in this order, which matters: the engine must exist before its
  // objects, and the ball before the two kick controllers that take it.
  Engine engine{QuietEngine()};
  FixedPowerController& power;
  CountingBall& ball;
  SceneObject& volume;
  KickController& good;
  KickController& failed;
  BounceScene()
      : power(engine.CreateObject("Power").AddComponent<FixedPowerController>()),
        ball(Launched(MakeBall(engine, "Ball", {0, 1, -2}))),
        volume(MakeTrigger(engine, "Volume", {0, 1, 0}, {2, 2, 0.5f})),
        good(MakeKick(engine, ball, MakeTarget(engine, "Goal", {0, 0, 20}), 30)),
        failed(MakeKick(engine, ball, MakeTarget(engine, "Out", {-20, 0, 0}), 30)) {
    auto& registry = engine.CreateObject("Registry").AddComponent<ServiceLocator>();
    registry.powerController = &power;
  }
  static CountingBall& Launched(CountingBall& b) {
    b.rigidBody()->isKinematic = false;
    // Without gravity the ball keeps its height and its speed of 5. From z = -2 it touches the
    // front face at z = -0.25 when its centre is at -0.36, after 1.64 / 5, about 0.33 s.
    b.rigidBody()->useGravity = false;
    b.rigidBody()->SetVelocity({0, 0, 5});
    return b;
  }
  // The ball arrives with z velocity 5 and x velocity 0, so these thresholds are met after a kick
  // and not by the approach.
  bool WentGood() const { return ball.rigidBody()->Velocity().z > 5.5f; }
  bool WentFailed() const { return ball.rigidBody()->Velocity().x < -1; }
};

TEST(Bounce, PowerAndFailingMarkChooseTheKick) {
  using P = PowerType::Type;
  // The failed kick needs three things together: isFailed set, the entering ball being failedBall,
  // and a power other than LITTLESTRONG. LITTLESTRONG gives the good kick and clears isFailed,
  // while a ball that is not failedBall gets the good kick and leaves the mark set.
  struct Case {
    bool isFailed;
    P power;
    bool designated;  // the entering ball is failedBall
    bool failedKick;
    bool isFailedAfter;
  } cases[] = {
      {true, P::LITTLESTRONG, true, false, false}, {true, P::NORMAL, true, true, true},
      {true, P::STRONG, true, true, true},         {true, P::NORMAL, false, false, true},
      {false, P::NORMAL, true, false, false},      {false, P::WEEK, true, false, false},
  };
  for (const Case& c : cases) {
    BounceScene s;
    auto& bounce = s.volume.AddComponent<Bounce>();
    bounce.isFailed = c.isFailed;
    bounce.kickController = &s.good;
    bounce.kickControllerFailed = &s.failed;
    if (c.designated)
      bounce.failedBall = &s.ball;
    s.power.power = c.power;
    RunSeconds(s.engine, 1.0f);
    const std::string what = std::to_string(c.isFailed) + " " + std::to_string(int(c.power)) + " " +
                             std::to_string(c.designated);
    EXPECT_EQ(s.ball.shots, 1) << what;
    EXPECT_EQ(s.WentFailed(), c.failedKick) << what;
    EXPECT_EQ(s.WentGood(), !c.failedKick) << what;
    EXPECT_EQ(bounce.isFailed, c.isFailedAfter) << what;
    EXPECT_EQ(s.ball.Object().tag, c.failedKick ? "Finish" : "SoccerBall") << what;
    EXPECT_EQ(s.ball.trailRenderer->emitting, !c.failedKick) << what;
    // The test never assigns bounce.ball; the bounce fills it with the ball that entered.
    EXPECT_EQ(bounce.ball.Get(), &s.ball);
    EXPECT_FALSE(s.volume.ActiveSelf());  // isSetFalse: acts once
  }
}

TEST(Bounce, ActsOnTheFirstBallOnlyAndIgnoresBallsNotInPlay) {
  BounceScene s;
  auto& bounce = s.volume.AddComponent<Bounce>();
  bounce.kickController = &s.good;
  // Late needs 5.64 / 5, about 1.13 s, to arrive, long after the first ball at 0.33 s. Two seconds
  // let it cross the place of the volume with its speed unchanged.
  auto& late = BounceScene::Launched(MakeBall(s.engine, "Late", {0.5f, 1, -6}));
  auto& finished = BounceScene::Launched(MakeBall(s.engine, "Finished", {-0.5f, 1, -3}));
  finished.Object().tag = "Finish";
  RunSeconds(s.engine, 2.0f);
  EXPECT_EQ(finished.shots, 0);
  EXPECT_EQ(s.ball.shots, 1);
  EXPECT_EQ(late.shots, 0);  // the bounce was already off
  EXPECT_NEAR(late.rigidBody()->Velocity().z, 5, 1e-4f);

  // In the first scene the volume is already off when the finished ball arrives. Here a finished
  // ball is the one that meets an active volume, and it must not use up the bounce.
  BounceScene t;
  auto& staying = t.volume.AddComponent<Bounce>();
  staying.kickController = &t.good;
  t.ball.Object().tag = "Finish";
  RunSeconds(t.engine, 1.0f);
  EXPECT_EQ(t.ball.shots, 0);
  EXPECT_TRUE(t.volume.ActiveSelf());
}

TEST(Bounce, FailedKickWithoutItsTargetLeavesTheBallInPlay) {
  BounceScene s;
  engine::LogCapture log(s.engine.GetLog());
  auto& bounce = s.volume.AddComponent<Bounce>();
  bounce.isFailed = true;
  bounce.kickController = &s.good;
  bounce.kickControllerFailed = &s.failed;
  bounce.failedBall = &s.ball;
  // The controller is still assigned but has nothing to aim at. The kick logs one error, and the
  // ball must not be marked finished or lose its trail.
  s.failed.targetObject = nullptr;
  RunSeconds(s.engine, 1.0f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(s.ball.Object().tag, "SoccerBall");
  EXPECT_TRUE(s.ball.trailRenderer->emitting);
}

TEST(Batting, KicksEverySoccerBallThatEntersItsVolume) {
  BounceScene s;
  auto& bat = s.volume.AddComponent<Batting>();
  bat.kickController = &s.good;
  bat.ball = &s.ball;
  // Arrives about 0.2 s after the first ball and, as the bat stays active, really enters it; its
  // tag is what spares it a kick.
  auto& finished = BounceScene::Launched(MakeBall(s.engine, "Finished", {0.5f, 1, -3}));
  finished.Object().tag = "Finish";
  RunSeconds(s.engine, 1.0f);
  EXPECT_EQ(s.ball.shots, 1);
  EXPECT_TRUE(s.WentGood());
  EXPECT_EQ(finished.shots, 0);
  // Back into the bat: kicked again.
  s.ball.GetTransform().localPosition = {0, 1, -2};
  // Restores the first approach, speed and weightlessness included, since the kick has changed the
  // ball's motion.
  s.ball.rigidBody()->SetVelocity({0, 0, 5});
  s.ball.rigidBody()->useGravity = false;
  RunSeconds(s.engine, 1.0f);
  EXPECT_EQ(s.ball.shots, 2);
  EXPECT_TRUE(s.volume.ActiveSelf());
}

TEST(ServiceLocator, TheNewestRegistryServesAndAGoneOneReadsEmpty) {
  Engine engine(QuietEngine());
  SceneObject& first = engine.CreateObject("First");
  auto& one = first.AddComponent<ServiceLocator>();
  EXPECT_EQ(ServiceLocator::i.Get(), &one);
  auto& power = engine.CreateObject("Power").AddComponent<FixedPowerController>();
  one.powerController = &power;
  power.SetPowerType(PowerType::Type::WEEK);
  EXPECT_EQ(ServiceLocator::i->powerController->GetPowerType(), PowerType::Type::WEEK);
  auto& two = engine.CreateObject("Second").AddComponent<ServiceLocator>();
  EXPECT_EQ(ServiceLocator::i.Get(), &two);
  // A new registry starts empty and takes nothing over from the one before.
  EXPECT_FALSE(two.powerController);
  engine.Destroy(engine.CreateObject("Spare"));
  // Removes the component and not its object. The first registry still exists, yet `i` reads empty
  // after the next frame instead of falling back to it.
  engine.Destroy(*two.Object().GetComponent<ServiceLocator>());
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(ServiceLocator::i);
}

}  // namespace
}  // namespace shooting_testing
