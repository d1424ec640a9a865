#include "engine/physics/ping_pong_mover.h"

#include <gtest/gtest.h>

#include "physics_scene.h"

namespace engine::physics_testing {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A mover from (-2, 1, 0) to (2, 1, 0) and back every 2 s.
PingPongMover& MakeMover(Engine& engine, float period = 2, float phase = 0) {
  SceneObject& o = engine.CreateObject("Platform");
  auto& mover = o.AddComponent<PingPongMover>();
  mover.pointA = {-2, 1, 0};
  mover.pointB = {2, 1, 0};
  mover.period = period;
  mover.phase = phase;
  return mover;
}

TEST(PingPongMover, GoesToAndFroAndForetellsWhereItWillBe) {
  Engine engine(QuietEngine());
  PingPongMover& mover = MakeMover(engine);
  engine.Frame(1.0f / 60);  // first frame: placed at A, no step yet
  ExpectNear(mover.GetTransform().Position(), {-2, 1, 0});
  struct Case {
    float after;  // seconds ahead
    Vector3 at;
  } cases[] = {
      {0.5f, {0, 1, 0}}, {1, {2, 1, 0}}, {1.5f, {0, 1, 0}}, {2, {-2, 1, 0}}, {5, {2, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    ExpectNear(mover.PositionAfter(c.after), c.at);
  }
  EXPECT_NEAR(mover.PhaseAfter(0.5f), 0.25f, 1e-4f);
  // What it foretold is where it goes.
  const Vector3 foretold = mover.PositionAfter(0.3f);
  RunSeconds(engine, 0.3f);
  ExpectNear(mover.GetTransform().Position(), foretold, 0.05f);
  // It eases: slower near the ends than in the middle.
  const float nearEnd = glm::distance(mover.PositionAtPhase(0), mover.PositionAtPhase(0.05f));
  const float middle = glm::distance(mover.PositionAtPhase(0.2f), mover.PositionAtPhase(0.25f));
  EXPECT_LT(nearEnd, middle / 3);
}

TEST(PingPongMover, StartsAtItsPhaseAndHoldsAtAWithoutAPeriod) {
  struct Case {
    float period;
    float phase;
    Vector3 start;
  } cases[] = {
      {2, 0.5f, {2, 1, 0}}, {2, 1.25f, {0, 1, 0}}, {0, 0.5f, {-2, 1, 0}}, {-1, 0.5f, {-2, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.period << " " << c.phase);
    Engine engine(QuietEngine());
    PingPongMover& mover = MakeMover(engine, c.period, c.phase);
    engine.Frame(1.0f / 60);
    ExpectNear(mover.GetTransform().Position(), c.start);
    if (c.period <= 0) {
      RunSeconds(engine, 1);
      ExpectNear(mover.GetTransform().Position(), c.start);
    }
  }
}

TEST(PingPongMover, CarriesAKinematicTriggerOverARestingBall) {
  // A kinematic trigger swept along the path meets a ball resting on the ground in the middle.
  Engine engine(QuietEngine());
  MakeGround(engine);
  MakeBall(engine, "Ball", {0, 0.5f, 0});
  PingPongMover& mover = MakeMover(engine, 4);
  mover.pointA = {-6, 0.5f, 0};
  mover.pointB = {6, 0.5f, 0};
  auto& box = mover.Object().AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = {1, 1, 1};
  mover.Object().AddComponent<RigidBody>().isKinematic = true;
  auto& heard = mover.Object().AddComponent<Recorder>();
  RunSeconds(engine, 0.5f);
  EXPECT_EQ(heard.Count("enter"), 0);  // still far off
  RunSeconds(engine, 1.2f);
  EXPECT_EQ(heard.Count("enter"), 1);
}

}  // namespace
}  // namespace engine::physics_testing
