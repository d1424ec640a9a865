/*
 * Checks rigid bodies by building a fresh engine per scenario, placing colliders in it, letting
 * time pass and comparing positions and velocities with values worked out by hand. Physics
 * advances in fixed steps of 0.02 s, while engine.Frame takes the length of one frame, so a 1/60 s
 * frame may run no step at all. RunSeconds covers a longer span and is used where only the state
 * at the end matters. Tolerances are chosen to allow for integration and contact error while still
 * telling the right behaviour from the likely wrong one.
 */
#include "engine/physics/rigid_body.h"

#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/mesh_collider.h"
#include "physics_scene.h"

namespace engine::physics_testing {
namespace {

TEST(RigidBody, FallsUnderTheWorldsGravityAndNotWithoutIt) {
  Engine engine(QuietEngine());
  PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
  EXPECT_EQ(world.Gravity(), Vector3(0, -9.81f, 0));
  auto& falling = *MakeBall(engine, "Falling", {0, 100, 0}).GetComponent<RigidBody>();
  auto& floating = *MakeBall(engine, "Floating", {5, 100, 0}).GetComponent<RigidBody>();
  // Set before the first step runs, since the exact comparisons below would fail after even one
  // step of gravity.
  floating.useGravity = false;
  RunSeconds(engine, 1.0f);  // 50 steps
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
  // Fifty steps drop the ball 9.81 * 0.0004 * 1275 = 5.0 m when velocity is updated before
  // position, and 4.81 m when it is updated after. The 4.8 bound accepts both orders.
  EXPECT_LT(falling.Position().y, 100 - 4.8f);
  EXPECT_EQ(floating.Velocity(), Vector3(0));
  EXPECT_EQ(floating.Position(), Vector3(5, 100, 0));

  // Gravity changed in mid-run must reach bodies that are already simulated. The falling ball then
  // keeps the speed it has, as nothing speeds it up or slows it down.
  world.SetGravity({0, 0, 0});
  RunSeconds(engine, 0.5f);
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(world.Gravity(), Vector3(0));
}

// Impulse and VelocityChange act at the call, Force and Acceleration only during the next step.
// Within each pair the first divides by the mass: an impulse of 4 on mass 2 gives 2 m/s, while a
// velocity change of 4 gives 4 m/s.
TEST(RigidBody, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float mass;
    Vector3 applied;
    Vector3 atOnce;     // velocity read right after the call
    Vector3 afterStep;  // after one physics step
  } cases[] = {
      {ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}, {2, 0, 0}},
      {ForceMode::VelocityChange, 2.0f, {4, 0, 0}, {4, 0, 0}, {4, 0, 0}},
      {ForceMode::Force, 2.0f, {100, 0, 0}, {0, 0, 0}, {1, 0, 0}},         // 100 / 2 * 0.02
      {ForceMode::Acceleration, 2.0f, {100, 0, 0}, {0, 0, 0}, {2, 0, 0}},  // 100 * 0.02
  };
  for (const Case& c : cases) {
    Engine engine(QuietEngine());
    auto& body = *MakeBall(engine, "Ball", {0, 10, 0}, 0.5f, c.mass).GetComponent<RigidBody>();
    body.useGravity = false;
    engine.Frame(1.0f / 60);  // joins the world; no step has run yet at 1/60 s
    body.AddForce(c.applied, c.mode);
    EXPECT_NEAR(glm::distance(body.Velocity(), c.atOnce), 0, 1e-5f) << static_cast<int>(c.mode);
    // Frames until exactly one more step has run.
    const float before = engine.GetClock().Time();
    // Compares the number of whole 0.02 s steps in the clock time before and after. The clock
    // stands at 0.0167, so one frame takes it to 0.0333 and the count from 0 to 1. The 1e-4 keeps
    // a time that rounding left just under a step boundary from being counted as one step too few.
    while (std::floor((engine.GetClock().Time() + 1e-4f) / 0.02f) ==
           std::floor((before + 1e-4f) / 0.02f)) {
      engine.Frame(1.0f / 60);
    }
    EXPECT_NEAR(glm::distance(body.Velocity(), c.afterStep), 0, 1e-4f) << static_cast<int>(c.mode);
    // A continuous force does not carry over into the following steps.
    RunSeconds(engine, 0.2f);
    EXPECT_NEAR(glm::distance(body.Velocity(), c.afterStep), 0, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(RigidBody, FrozenAxesStayPutUnderGravityAndImpulses) {
  Engine engine(QuietEngine());
  auto& body = *MakeBall(engine, "Ball", {0, 10, 0}).GetComponent<RigidBody>();
  body.freezePositionY = true;
  body.freezePositionX = true;
  RunSeconds(engine, 0.1f);
  // The velocity is read with no step in between, so the frozen axes have to be filtered out of
  // the impulse at the call itself, leaving only z.
  body.AddForce({5, 5, 5}, ForceMode::Impulse);
  EXPECT_EQ(body.Velocity(), Vector3(0, 0, 5));
  RunSeconds(engine, 0.5f);
  EXPECT_FLOAT_EQ(body.Position().y, 10);
  EXPECT_FLOAT_EQ(body.Position().x, 0);
  // 5 m/s for 0.5 s is about 2.5 m, so a bound of 2 shows that the free axis is not held back.
  EXPECT_GT(body.Position().z, 2);
}

TEST(RigidBody, FreezingAMovingBodyStopsItAlongTheFrozenAxes) {
  Engine engine(QuietEngine());
  auto& body = *MakeBall(engine, "Ball", {0, 10, 0}).GetComponent<RigidBody>();
  body.useGravity = false;
  RunSeconds(engine, 0.1f);
  body.SetVelocity({3, 4, 5});
  RunSeconds(engine, 0.2f);
  // Here the body already moves along the axes being frozen, so the freeze has to cancel existing
  // speed and not just block new speed.
  body.freezePositionX = body.freezePositionY = true;
  RunSeconds(engine, 0.1f);
  // Read after a few more steps, so the test does not ask for the freeze to act at the moment of
  // assignment, only that x and y no longer change from here on.
  const Vector3 frozenAt = body.Position();
  RunSeconds(engine, 0.5f);
  EXPECT_FLOAT_EQ(body.Position().x, frozenAt.x);
  EXPECT_FLOAT_EQ(body.Position().y, frozenAt.y);
  EXPECT_GT(body.Position().z, frozenAt.z + 2);
  EXPECT_EQ(body.Velocity().x, 0);
  EXPECT_EQ(body.Velocity().y, 0);
}

TEST(RigidBody, DragSlowsByOneOverOnePlusDragTimesStep) {
  Engine engine(QuietEngine());
  auto& body = *MakeBall(engine, "Ball", {0, 10, 0}).GetComponent<RigidBody>();
  body.useGravity = false;
  body.drag = 2;
  body.SetVelocity({10, 0, 0});
  RunSeconds(engine, 1.0f);  // 50 steps
  // The expected speed is 10 / 1.04^50 = 1.407. Continuous decay would give 10 * e^-2 = 1.353 and
  // a factor of (1 - 0.04) per step 1.299, both outside the 0.05 tolerance, so the test pins down
  // this very formula.
  EXPECT_NEAR(body.Velocity().x, 10 * std::pow(1 / (1 + 2 * 0.02f), 50.0f), 0.05f);
}

// The rest height is half the shape's vertical extent: 0.5 for the sphere, box and cylinder, and 1
// for the capsule, whose height of 2 includes its round ends.
TEST(RigidBody, RestsOnEveryShapeAtItsOwnHeightAndStaysAtRest) {
  struct Case {
    const char* name;
    float restHeight;  // of the object's origin on a ground at y = 0
  } cases[] = {{"sphere", 0.5f}, {"box", 0.5f}, {"capsule", 1.0f}, {"cylinder", 0.5f}};
  for (const Case& c : cases) {
    Engine engine(QuietEngine());
    MakeGround(engine);
    SceneObject& o = engine.CreateObject(c.name);
    o.GetTransform().localPosition = {0, 3, 0};
    const std::string shape = c.name;
    if (shape == "sphere")
      o.AddComponent<SphereCollider>().radius = 0.5f;
    if (shape == "box")
      o.AddComponent<BoxCollider>().size = {1, 1, 1};
    if (shape == "capsule") {
      auto& cap = o.AddComponent<CapsuleCollider>();
      cap.radius = 0.25f;
      cap.height = 2;
    }
    if (shape == "cylinder") {
      auto& cyl = o.AddComponent<CylinderCollider>();
      cyl.radius = 0.5f;
      cyl.height = 1;
    }
    // Added after the collider and before any time passes, so the shape is complete when the first
    // step runs.
    auto& body = o.AddComponent<RigidBody>();
    body.freezeRotationX = body.freezeRotationZ = true;  // the capsule stands upright
    RunSeconds(engine, 3.0f);
    const Vector3 settled = body.Position();
    EXPECT_NEAR(settled.y, c.restHeight, 0.02f) << c.name;
    // Two more seconds after settling catch slow sinking, creeping or jitter that a single height
    // check would miss.
    RunSeconds(engine, 2.0f);
    EXPECT_LT(glm::distance(body.Position(), settled), 1e-3f) << c.name;
    EXPECT_LT(glm::length(body.Velocity()), 1e-2f) << c.name;
  }
}

TEST(RigidBody, LandsOnAStaticTriangleMesh) {
  Engine engine(QuietEngine());
  SceneObject& floor = engine.CreateObject("Floor");
  auto& mesh = floor.AddComponent<MeshCollider>();
  mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that their normals point up (+y), towards the ball. For 0, 2, 1
  // the edges (10, 0, 10) and (10, 0, 0) have the cross product (0, 100, 0).
  mesh.triangles = {0, 2, 1, 0, 3, 2};
  // With x = 0.3 and z = 0.2 the ball lands inside a triangle, off the diagonal x = z that the two
  // share.
  auto& ball = *MakeBall(engine, "Ball", {0.3f, 2, 0.2f}).GetComponent<RigidBody>();
  RunSeconds(engine, 2.0f);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
}

// Without a check along the path between steps, the ball would be at z = 9.6 after eight steps and
// at 10.8 after nine, never touching a wall that spans only 9.975 to 10.025.
TEST(RigidBody, FastSmallBallDoesNotPassThroughAThinWallOrFloor) {
  Engine engine(QuietEngine());
  SceneObject& wall = engine.CreateObject("Wall");
  wall.GetTransform().localPosition = {0, 5, 10};
  wall.AddComponent<BoxCollider>().size = {10, 10, 0.05f};
  SceneObject& floor = engine.CreateObject("Floor");
  // Half the thickness below zero, which puts the top face exactly at y = 0.
  floor.GetTransform().localPosition = {50, -0.025f, 0};
  floor.AddComponent<BoxCollider>().size = {10, 0.05f, 10};
  auto& across = *MakeBall(engine, "Across", {0, 5, 0}, 0.11f, 0.43f).GetComponent<RigidBody>();
  across.useGravity = false;
  across.SetVelocity({0, 0, 60});  // 1.2 m a step
  auto& down = *MakeBall(engine, "Down", {50, 20, 0}, 0.11f, 0.43f).GetComponent<RigidBody>();
  down.SetVelocity({0, -60, 0});
  RunSeconds(engine, 1.0f);
  EXPECT_LT(across.Position().z, 10);
  EXPECT_GT(down.Position().y, 0);
}

TEST(RigidBody, KinematicBodyFollowsItsTransformAndPushesOthers) {
  Engine engine(QuietEngine());
  MakeGround(engine);
  SceneObject& pusher = engine.CreateObject("Pusher");
  pusher.GetTransform().localPosition = {-3, 0.5f, 0};
  pusher.AddComponent<BoxCollider>().size = {1, 1, 1};
  auto& kinematic = pusher.AddComponent<RigidBody>();
  // A kinematic body takes its pose from the transform, so the test moves it by writing
  // localPosition before each frame. Contacts and gravity must leave that pose alone.
  kinematic.isKinematic = true;
  auto& ball = *MakeBall(engine, "Ball", {0, 0.5f, 0}).GetComponent<RigidBody>();
  RunSeconds(engine, 0.5f);
  EXPECT_FLOAT_EQ(pusher.GetTransform().Position().y, 0.5f);  // no gravity on it
  for (int i = 0; i < 120; ++i) {
    pusher.GetTransform().localPosition.x += 0.05f;  // 3 m/s
    engine.Frame(1.0f / 60);
  }
  // 120 moves of 0.05 m take it from -3 to 3.
  EXPECT_NEAR(pusher.GetTransform().Position().x, 3.0f, 1e-4f);  // not pushed back
  // The box's front face ends at 3.5 and the ball's radius is 0.5, so a pushed ball is at about 4
  // or further. The bound of 3.4 leaves room for some overlap in the contact.
  EXPECT_GT(ball.Position().x, 3.4f);
}

TEST(RigidBody, MovesWithAParentItWasPutUnderAndFallsWhenLetGo) {
  Engine engine(QuietEngine());
  SceneObject& hand = engine.CreateObject("Hand");
  hand.GetTransform().localPosition = {0, 2, 0};
  SceneObject& fruit = MakeBall(engine, "Fruit", {5, 1, 0}, 0.1f);
  auto& body = *fruit.GetComponent<RigidBody>();
  body.useGravity = false;
  RunSeconds(engine, 0.2f);
  // Changing the parent must keep the world position: the fruit stays at (5, 1, 0) although the
  // hand is at (0, 2, 0). Thirty moves of 0.1 m then carry it to x = 8.
  fruit.GetTransform().SetParent(&hand.GetTransform());
  for (int i = 0; i < 30; ++i) {
    hand.GetTransform().localPosition.x += 0.1f;
    engine.Frame(1.0f / 60);
  }
  EXPECT_NEAR(fruit.GetTransform().Position().x, 8, 1e-4f);  // kept its offset to the hand
  EXPECT_NEAR(fruit.GetTransform().Position().y, 1, 1e-4f);
  fruit.GetTransform().SetParent(nullptr);
  body.useGravity = true;
  RunSeconds(engine, 0.3f);
  // The hand moved at 6 m/s, which would carry the fruit 1.8 m in this time. Staying at x = 8
  // shows that it is let go without taking over that speed.
  EXPECT_NEAR(fruit.GetTransform().Position().x, 8, 1e-3f);
  EXPECT_LT(fruit.GetTransform().Position().y, 0.8f);
  EXPECT_EQ(fruit.GetTransform().Parent(), nullptr);
}

TEST(RigidBody, InactiveObjectsLeaveTheSimulationAndComeBack) {
  Engine engine(QuietEngine());
  MakeGround(engine);
  SceneObject& ballObject = MakeBall(engine, "Ball", {0, 5, 0});
  auto& body = *ballObject.GetComponent<RigidBody>();
  PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
  // The ground and the ball. The count is read before any frame has run, so it has to be up to
  // date without one.
  EXPECT_EQ(world.SimulatedObjectCount(), 2);
  ballObject.SetActive(false);
  EXPECT_EQ(world.SimulatedObjectCount(), 1);
  RunSeconds(engine, 0.5f);
  EXPECT_FLOAT_EQ(body.Position().y, 5);
  ballObject.SetActive(true);
  RunSeconds(engine, 0.5f);
  // Half a second of free fall is about 1.2 m, taking the ball from 5 to below 4.
  EXPECT_LT(body.Position().y, 4);
  body.SetEnabled(false);  // its collider stays, as a static one
  EXPECT_EQ(world.SimulatedObjectCount(), 2);
  const float y = body.Position().y;
  RunSeconds(engine, 0.5f);
  EXPECT_FLOAT_EQ(body.Position().y, y);
  engine.Destroy(ballObject);
  // Destroy needs a frame to take effect, so the count is read only after it.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(world.SimulatedObjectCount(), 1);
  // A few more steps check that the simulation still runs once the object is gone.
  RunSeconds(engine, 0.2f);
}

TEST(RigidBody, ChildCollidersMakeOneCompoundBody) {
  Engine engine(QuietEngine());
  MakeGround(engine);
  SceneObject& dumbbell = engine.CreateObject("Dumbbell");
  dumbbell.GetTransform().localPosition = {0, 3, 0};
  // The body is added before any collider exists, so the child colliders have to join it as they
  // are created.
  auto& body = dumbbell.AddComponent<RigidBody>();
  for (float x : {-1.0f, 1.0f}) {
    SceneObject& end = engine.CreateObject("End", &dumbbell.GetTransform());
    end.GetTransform().localPosition = {x, 0, 0};
    end.AddComponent<SphereCollider>().radius = 0.5f;
  }
  // Ground plus one body. Two separately simulated ends would make the count 3.
  EXPECT_EQ(engine.GetSystem<PhysicsWorld>().SimulatedObjectCount(), 2);
  RunSeconds(engine, 3.0f);
  EXPECT_NEAR(body.Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body.Position().x, 0, 0.05f);
}

TEST(RigidBody, RaycastFindsTheFirstSolidColliderAndSkipsTriggers) {
  Engine engine(QuietEngine());
  MakeGround(engine);
  SceneObject& trigger = engine.CreateObject("Zone");
  trigger.GetTransform().localPosition = {0, 3, 0};
  trigger.AddComponent<BoxCollider>().isTrigger = true;
  RaycastHit hit;
  // The ray passes through the zone at y = 3 before it meets the ground, so a trigger that counted
  // as solid would give a distance well short of 10. No frame has run, so the query must see
  // colliders that were only just added.
  ASSERT_TRUE(engine.GetSystem<PhysicsWorld>().Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider->Object().name, "Ground");
  EXPECT_NEAR(hit.distance, 10, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FALSE(engine.GetSystem<PhysicsWorld>().Raycast({0, 10, 0}, {0, 1, 0}, 100, hit));
}

}  // namespace
}  // namespace engine::physics_testing
