#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "shooting_scene.h"
#include "src/game/catch/move_garbage_can.h"
#include "src/game/catch/target_chaser.h"
#include "src/game/goals/goal_object.h"

namespace shooting_testing {
namespace {

using engine::InputEvent;
using MyAssets::Scripts::GameScene::Goal::GoalObject;
using MyAssets::Scripts::GameScene::Move::MoveGarbageCan;

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// A bin on a ground, moved by the pointer, with its goal beside it. Frames are one physics step
// long unless a test asks otherwise.
struct BinScene {
  Engine engine{QuietEngine()};
  engine::InputSystem& input = engine.GetSystem<engine::InputSystem>();
  GoalObject& goal;
  engine::RigidBody& body;
  MoveGarbageCan& bin;

  explicit BinScene(int screenWidth = 1242)
      : goal(engine.CreateObject("Goal").AddComponent<GoalObject>()),
        body(MakeBody(engine)),
        bin(body.Object().AddComponent<MoveGarbageCan>()) {
    engine.SetScreenSize(screenWidth, screenWidth * 2208 / 1242);
    SceneObject& ground = engine.CreateObject("Ground");
    ground.GetTransform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<engine::BoxCollider>().size = {100, 1, 100};
    bin.goalObject = &goal;
    bin.rigidBody = &body;
  }

  static engine::RigidBody& MakeBody(Engine& engine) {
    SceneObject& o = engine.CreateObject("Bin");
    o.GetTransform().localPosition = {0, 0.5f, 0};
    o.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
    auto& b = o.AddComponent<engine::RigidBody>();
    b.freezeRotationX = b.freezeRotationY = b.freezeRotationZ = true;
    return b;
  }

  void Pointer(InputEvent::Kind kind, float x, float y) { input.Push({kind, 0, {x, y}, ""}); }
  void Step(float frame = kStep) { engine.Frame(frame); }
};

TEST(MoveGarbageCan, SpeedCoversSeventyPercentOfTheGapEachStepOnAnyScreen) {
  // A 10-pixel drag to the right between two steps, from rest, then the finger held still. The
  // pixels count as pixels of the 1242-wide design screen, so on a screen half as wide the same
  // drag is twice the share of the screen and counts twice.
  struct Case {
    int width;
    float afterDrag, afterHold;
  } cases[] = {{1242, 5.6f, 1.68f}, {621, 11.2f, 3.36f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    BinScene s(c.width);
    s.Pointer(InputEvent::Kind::Down, 300, 400);
    s.Step();
    EXPECT_FLOAT_EQ(s.bin.speedX, 0);
    s.Pointer(InputEvent::Kind::Move, 310, 400);
    s.Step();
    EXPECT_NEAR(s.bin.speedX, c.afterDrag, 1e-4f);
    s.Step();
    EXPECT_NEAR(s.bin.speedX, c.afterHold, 1e-4f);
    EXPECT_FLOAT_EQ(s.bin.speedZ, 0);
    // Lifted: the speed keeps decaying by 70 % a step.
    s.Pointer(InputEvent::Kind::Up, 310, 400);
    s.Step();
    EXPECT_NEAR(s.bin.speedX, c.afterHold * 0.3f, 1e-4f);
  }
}

TEST(MoveGarbageCan, DraggingUpTheScreenMovesTheBinTowardsPositiveZOnTheGround) {
  BinScene s;
  s.Pointer(InputEvent::Kind::Down, 600, 300);
  s.Step();
  for (int i = 1; i <= 25; ++i) {
    s.Pointer(InputEvent::Kind::Move, 600, 300 + 8.0f * i);
    s.Step();
  }
  const engine::Vector3 p = s.body.Position();
  // 200 pixels at 0.8 × 0.02 world units a pixel, less what the smoothing has not caught up.
  EXPECT_GT(p.z, 2.5f);
  EXPECT_LT(p.z, 3.2f);
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.y, 0.5f, 0.02f);  // never lifted or sunk by its own velocity
  EXPECT_FLOAT_EQ(s.body.Velocity().y, 0);
}

TEST(MoveGarbageCan, ANewPressIsMeasuredFromWhereItWentDownEvenBetweenSteps) {
  BinScene s;
  s.Pointer(InputEvent::Kind::Down, 100, 100);
  s.Step();
  s.Pointer(InputEvent::Kind::Move, 150, 100);
  s.Step();
  s.Pointer(InputEvent::Kind::Up, 150, 100);
  for (int i = 0; i < 40; ++i)
    s.Step();
  ASSERT_NEAR(s.bin.speedX, 0, 1e-3f);
  // The next press lands far away, in a frame too short for a physics step.
  s.Pointer(InputEvent::Kind::Down, 900, 900);
  s.Step(0.005f);
  s.Step(0.015f);
  EXPECT_NEAR(s.bin.deltaMouseX, 0, 1e-6f);
  EXPECT_NEAR(s.bin.deltaMouseZ, 0, 1e-6f);
  EXPECT_NEAR(s.bin.speedX, 0, 1e-3f);
  EXPECT_NEAR(s.bin.speedZ, 0, 1e-3f);
}

TEST(MoveGarbageCan, OnceTheGoalIsScoredTheBinIsFrozenAgainstDragsAndForces) {
  BinScene s;
  s.Pointer(InputEvent::Kind::Down, 100, 100);
  s.Step();
  s.Pointer(InputEvent::Kind::Move, 140, 120);
  s.Step();
  ASSERT_GT(s.body.Velocity().x, 1);
  s.goal.SetIsGoal(true);
  s.Step();
  const engine::Vector3 frozenAt = s.body.Position();
  for (int i = 0; i < 30; ++i) {
    s.Pointer(InputEvent::Kind::Move, 140 + 20.0f * i, 120 + 20.0f * i);
    s.body.AddForce({500, 500, 500});
    s.body.AddTorque({50, 50, 50});
    s.Step();
  }
  EXPECT_LT(glm::distance(s.body.Position(), frozenAt), 1e-4f);
  EXPECT_EQ(s.body.Rotation(), engine::Quaternion(1, 0, 0, 0));
  EXPECT_TRUE(s.body.freezePositionX && s.body.freezePositionY && s.body.freezePositionZ);
  EXPECT_TRUE(s.body.freezeRotationX && s.body.freezeRotationY && s.body.freezeRotationZ);
}

// A chaser created at an offset from a target, stepping with the physics.
struct ChaseScene {
  Engine engine{QuietEngine()};
  SceneObject& target;
  TargetChaser& chaser;

  explicit ChaseScene(TargetChaser::Constrain constrain)
      : target(MakeTarget(engine, "Target", {1, 2, 3})),
        chaser(MakeChaser(engine, target, constrain)) {}

  static TargetChaser& MakeChaser(Engine& engine, SceneObject& target,
                                  TargetChaser::Constrain constrain) {
    // Made in one batch with its target set, as a scene file makes it.
    engine.BeginCreationBatch();
    SceneObject& o = MakeTarget(engine, "Camera", {1, 7, -5});
    auto& c = o.AddComponent<TargetChaser>();
    c.target = &target.GetTransform();
    c.constrain = constrain;
    engine.EndCreationBatch();
    return c;
  }
  engine::Vector3 Position() const { return chaser.GetTransform().Position(); }
};

TEST(TargetChaser, FollowsTheTargetOnlyOnItsFreeAxes) {
  using C = TargetChaser::Constrain;
  // The target moves by (4, 3, 6); the chaser ends at its offset on the axes it follows and
  // never moves on the others.
  struct Case {
    C constrain;
    bool followsY, followsZ;
  } cases[] = {{C::x, true, true}, {C::y, false, true}, {C::z, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::NameOf(c.constrain));
    ChaseScene s(c.constrain);
    EXPECT_EQ(s.chaser.offset, engine::Vector3(0, 5, -8));
    s.target.GetTransform().localPosition = {5, 5, 9};
    float lastY = s.Position().y, lastZ = s.Position().z;
    for (int i = 0; i < 60; ++i) {
      s.engine.Frame(kStep);
      if (i == 19 && c.followsZ) {  // 0.4 s, twice the smoothing time: most of the way there
        EXPECT_GT(s.Position().z, 1 - 0.15f * 6);
      }
      const engine::Vector3 p = s.Position();
      EXPECT_FLOAT_EQ(p.x, 1);
      // Critically damped: it closes in without ever passing the goal.
      EXPECT_GE(p.y, lastY - 1e-5f);
      EXPECT_LE(p.y, 10 + 1e-4f);
      EXPECT_GE(p.z, lastZ - 1e-5f);
      EXPECT_LE(p.z, 1 + 1e-4f);
      lastY = p.y;
      lastZ = p.z;
    }
    const engine::Vector3 end = s.Position();
    EXPECT_NEAR(end.y, c.followsY ? 10 : 7, 0.01f);
    EXPECT_NEAR(end.z, c.followsZ ? 1 : -5, 0.01f);
  }
}

TEST(TargetChaser, StaysWhereItWasCreatedWhileTheTargetStandsStill) {
  ChaseScene s(TargetChaser::Constrain::x);
  for (int i = 0; i < 30; ++i)
    s.engine.Frame(kStep);
  EXPECT_EQ(s.Position(), engine::Vector3(1, 7, -5));
  EXPECT_EQ(s.chaser.speedBuf, engine::Vector3(0, 0, 0));
}

}  // namespace
}  // namespace shooting_testing
