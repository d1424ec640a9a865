/*
 * Runs the kicked ball in small quiet engines and checks when it counts as ready, how its curve
 * force acts and ends, how its trail is switched, and how a held ball is released. Each test
 * builds a scene, changes the ball through its transform, its rigid body or a call, lets simulated
 * time pass where the behaviour needs frames, and then reads the state back. Engines are not
 * shared between tests, and loops over cases build a new one per pass, so no state carries over.
 */
#include "src/game/kick/ball.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shooting_scene.h"

namespace shooting_testing {
namespace {

using MyAssets::Scripts::GameScene::Ball::BaseBall;
using MyAssets::Scripts::GameScene::Ball::Fruits;

TEST(Ball, LeavesItsReadyRangeOnlyWhenMovedFurtherThanItHorizontally) {
  struct Case {
    Vector3 moveTo;
    bool ready;
  } cases[] = {
      {{0.5f, 3, 0}, true},     // exactly ReadyRange away
      {{0.3f, 3, 0.4f}, true},  // 0.5 away diagonally
      {{0, 50, 0}, true},       // straight up
      {{0, -20, 0}, true},      // straight down
      {{0.51f, 3, 0}, false},  {{0, 3, -0.6f}, false},
  };
  for (const Case& c : cases) {
    Engine engine(QuietEngine());
    auto& ball = MakeBall(engine, "Ball", {0, 3, 0});
    EXPECT_EQ(ball.DefaultPosition, Vector3(0, 0, 0));
    ball.GetTransform().localPosition = c.moveTo;
    RunSeconds(engine, 0.1f);
    EXPECT_EQ(ball.isReady(), c.ready) << c.moveTo.x << " " << c.moveTo.y << " " << c.moveTo.z;
    ball.GetTransform().localPosition = {0, 3, 0};  // back home changes nothing
    RunSeconds(engine, 0.1f);
    EXPECT_EQ(ball.isReady(), c.ready);
  }
}

// The masses differ fifty-fold, so a curve applied as a plain force would part the two paths. The
// balls start 10 apart in z to keep clear of each other, which is why each displacement is taken
// from its own start.
TEST(Ball, CurveBendsBallsOfAnyMassAlike) {
  Engine engine(QuietEngine());
  auto& light = MakeBall(engine, "Light", {0, 50, 0}, 0.11f, 0.1f);
  auto& heavy = MakeBall(engine, "Heavy", {0, 50, 10}, 0.11f, 5.0f);
  for (Ball* b : {&light, &heavy}) {
    b->rigidBody()->isKinematic = false;
    b->StartCurve({3, 0, -1});
  }
  RunSeconds(engine, 1.0f);
  const Vector3 dl = light.GetTransform().Position() - Vector3(0, 50, 0);
  const Vector3 dh = heavy.GetTransform().Position() - Vector3(0, 50, 10);
  EXPECT_NEAR(glm::distance(dl, dh), 0, 1e-4f);
  EXPECT_NEAR(light.rigidBody()->Velocity().x, 3.0f, 1e-3f);  // 50 steps of 3 × 0.02
  EXPECT_NEAR(light.rigidBody()->Velocity().z, -1.0f, 1e-3f);
}

TEST(Ball, CurveStopsAtTheFirstContactButNotInATrigger) {
  Engine engine(QuietEngine());
  auto& ball = MakeBall(engine, "Ball", {0, 1, 0});
  ball.rigidBody()->isKinematic = false;
  ball.rigidBody()->useGravity = false;
  ball.rigidBody()->SetVelocity({0, 0, 5});
  MakeTrigger(engine, "Zone", {0, 1, 2}, {2, 2, 1});
  SceneObject& wall = engine.CreateObject("Wall");
  wall.GetTransform().localPosition = {0, 1, 5};
  wall.AddComponent<engine::BoxCollider>().size = {4, 4, 0.2f};
  ball.StartCurve({0.1f, 0, 0});
  // At 5 units/s the ball is near z = 3 after 0.6 s, past the zone around z = 2 and short of the
  // wall at z = 5. The next 0.6 s would carry it to z = 6, so it must meet the wall.
  RunSeconds(engine, 0.6f);  // through the zone, not yet at the wall
  ASSERT_GT(ball.GetTransform().Position().z, 2.8f);
  EXPECT_TRUE(ball.isCurving());
  RunSeconds(engine, 0.6f);
  EXPECT_FALSE(ball.isCurving());
  EXPECT_EQ(ball.xCurveGravity, Vector3(0.1f, 0, 0));  // kept for the next kick
}

TEST(Ball, TrailSwitchesAndAMissingTrailIsHandled) {
  Engine engine(QuietEngine());
  engine::LogCapture log(engine.GetLog());
  auto& ball = MakeBall<Ball>(engine, "Ball", {0, 0, 0});
  engine::TrailRenderer& trail = *ball.trailRenderer;
  ball.StartShoot();
  EXPECT_TRUE(trail.Enabled());
  ball.EmittingOff();
  EXPECT_FALSE(trail.emitting);
  EXPECT_TRUE(trail.Enabled());
  ball.OffTrailRenderer();
  EXPECT_FALSE(trail.Enabled());

  ball.trailRenderer = nullptr;
  ball.OffTrailRenderer();
  ball.EmittingOff();
  EXPECT_TRUE(log.Entries().empty());
  // A shot of a ball without a trail stops there with an error in the log, and nothing breaks.
  ball.Invoke("StartShoot", 0);
  RunSeconds(engine, 0.05f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST(Ball, HeldBallsAreLetGoWithGravityWhereTheyStand) {
  for (bool fruit : {false, true}) {
    Engine engine(QuietEngine());
    SceneObject& hand = engine.CreateObject("Hand");
    hand.GetTransform().localPosition = {1, 2, 3};
    hand.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // Both branches are cast to Ball& because the conditional operator needs one common type.
    Ball& ball = fruit ? static_cast<Ball&>(MakeBall<Fruits>(engine, "Fruit", {0, 0, 0}))
                       : static_cast<Ball&>(MakeBall<BaseBall>(engine, "BaseBall", {0, 0, 0}));
    ball.rigidBody()->useGravity = false;
    ball.GetTransform().SetParent(&hand.GetTransform(), false);
    // The offset is turned with the hand, so a release that kept local instead of world values
    // would move the ball.
    ball.GetTransform().localPosition = {0, 0, 1};
    const Vector3 where = ball.GetTransform().Position();
    const engine::Quaternion turned = ball.GetTransform().Rotation();
    ball.StartShoot();
    EXPECT_EQ(ball.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(ball.GetTransform().Position(), where), 0, 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(ball.GetTransform().Rotation(), turned)), 1, 1e-5f);
    EXPECT_TRUE(ball.rigidBody()->useGravity);
    EXPECT_TRUE(ball.trailRenderer->Enabled());
  }
}

}  // namespace
}  // namespace shooting_testing
