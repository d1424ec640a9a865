// Trigger and contact reports: when they come, to whom, and what they carry.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/physics/joint.h"
#include "physics_scene.h"

namespace engine::physics_testing {
namespace {

// A trigger box at z = 5, `depth` thick, and a ball flying through it along +z at `speed`.
struct FlyThrough {
  Engine engine{QuietEngine()};
  SceneObject& zone;
  SceneObject& ball;
  Recorder& zoneHeard;
  Recorder& ballHeard;
  FlyThrough(float depth, float speed)
      : zone(engine.CreateObject("Zone")),
        ball(MakeBall(engine, "Ball", {0, 1, 0}, 0.2f)),
        zoneHeard(zone.AddComponent<Recorder>()),
        ballHeard(ball.AddComponent<Recorder>()) {
    zone.GetTransform().localPosition = {0, 1, 5};
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {4, 4, depth};
    box.isTrigger = true;
    auto& body = *ball.GetComponent<RigidBody>();
    body.useGravity = false;
    body.SetVelocity({0, 0, speed});
  }
};

TEST(Triggers, ReportOnceOnEntryEveryStepInsideAndOnceOnExitToBothSides) {
  FlyThrough scene(1.0f, 5.0f);  // inside for (1 + 0.4) / 5 = 0.28 s, 14 steps
  RunSeconds(scene.engine, 2.0f);
  for (Recorder* r : {&scene.zoneHeard, &scene.ballHeard}) {
    ASSERT_EQ(r->Count("enter"), 1);
    EXPECT_EQ(r->Count("exit"), 1);
    // The ball overlaps the zone for about (1 + 0.4) / (5 * 0.02) = 14 steps.
    EXPECT_GE(r->Count("stay"), 12);
    EXPECT_LE(r->Count("stay"), 16);
    EXPECT_EQ(r->heard.front().what, "enter");
    EXPECT_EQ(r->heard.back().what, "exit");
    EXPECT_EQ(r->Count("enter") + r->Count("stay") + r->Count("exit"), r->heard.size());
    EXPECT_EQ(r->Count("began"), 0);
  }
  EXPECT_EQ(scene.zoneHeard.heard.front().other, "Ball");
  EXPECT_EQ(scene.ballHeard.heard.front().other, "Zone");
  // The trigger does not slow the ball.
  EXPECT_FLOAT_EQ(scene.ball.GetComponent<RigidBody>()->Velocity().z, 5.0f);
}

TEST(Triggers, FastBallCrossingAThinVolumeBetweenStepsIsStillSeen) {
  FlyThrough scene(0.05f, 50.0f);  // 1 m a step through 5 cm
  RunSeconds(scene.engine, 0.5f);
  EXPECT_EQ(scene.zoneHeard.Count("enter"), 1);
  EXPECT_EQ(scene.zoneHeard.Count("exit"), 1);
}

TEST(Triggers, ComponentsOfTheBodysObjectHearOfTheirChildColliders) {
  Engine engine(QuietEngine());
  SceneObject& body = engine.CreateObject("Body");
  body.GetTransform().localPosition = {0, 1, 0};
  auto& rigid = body.AddComponent<RigidBody>();
  rigid.useGravity = false;
  rigid.SetVelocity({0, 0, 5});
  Recorder& bodyHeard = body.AddComponent<Recorder>();
  SceneObject& part = engine.CreateObject("Part", &body.GetTransform());
  part.AddComponent<SphereCollider>().radius = 0.2f;
  Recorder& partHeard = part.AddComponent<Recorder>();
  SceneObject& zone = engine.CreateObject("Zone");
  zone.GetTransform().localPosition = {0, 1, 3};
  zone.AddComponent<BoxCollider>().isTrigger = true;
  RunSeconds(engine, 1.5f);
  EXPECT_EQ(bodyHeard.Count("enter"), 1);
  EXPECT_EQ(partHeard.Count("enter"), 1);
  EXPECT_EQ(bodyHeard.Count("exit"), 1);
}

TEST(Contacts, BeginStayAndEndWithNormalsPointingFromTheOtherBody) {
  Engine engine(QuietEngine());
  SceneObject& ground = MakeGround(engine);
  Recorder& groundHeard = ground.AddComponent<Recorder>();
  SceneObject& ball = MakeBall(engine, "Ball", {0, 2, 0});
  Recorder& ballHeard = ball.AddComponent<Recorder>();
  RunSeconds(engine, 1.5f);
  ASSERT_EQ(ballHeard.Count("began"), 1);
  EXPECT_GT(ballHeard.Count("staying"), 10);
  EXPECT_EQ(ballHeard.Count("ended"), 0);
  const Heard& first = ballHeard.heard.front();
  EXPECT_EQ(first.other, "Ground");
  ASSERT_FALSE(first.points.empty());
  for (const ContactPoint& p : first.points) {
    EXPECT_NEAR(p.normal.y, 1, 1e-4f);  // from the ground up into the ball
    EXPECT_NEAR(p.point.y, 0, 0.05f);
  }
  ASSERT_EQ(groundHeard.Count("began"), 1);
  EXPECT_NEAR(groundHeard.heard.front().points.at(0).normal.y, -1, 1e-4f);
  EXPECT_EQ(groundHeard.heard.front().other, "Ball");

  ball.GetComponent<RigidBody>()->AddForce({0, 8, 0}, ForceMode::VelocityChange);
  RunSeconds(engine, 0.3f);
  EXPECT_EQ(ballHeard.Count("ended"), 1);
  EXPECT_EQ(groundHeard.Count("ended"), 1);
}

TEST(Contacts, TwoBodiesSeeOppositeNormals) {
  Engine engine(QuietEngine());
  SceneObject& left = MakeBall(engine, "Left", {-2, 1, 0});
  SceneObject& right = MakeBall(engine, "Right", {2, 1, 0});
  for (SceneObject* o : {&left, &right})
    o->GetComponent<RigidBody>()->useGravity = false;
  left.GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
  right.GetComponent<RigidBody>()->SetVelocity({-3, 0, 0});
  Recorder& l = left.AddComponent<Recorder>();
  Recorder& r = right.AddComponent<Recorder>();
  RunSeconds(engine, 1.0f);
  ASSERT_GE(l.Count("began"), 1);
  ASSERT_GE(r.Count("began"), 1);
  EXPECT_LT(l.heard.front().points.at(0).normal.x, -0.99f);  // Right pushes Left towards -x
  EXPECT_GT(r.heard.front().points.at(0).normal.x, 0.99f);
}

// Deactivates its own object or destroys the other's when it first hears of a trigger.
class Spoiler : public Component {
 public:
  bool destroyOther = false;
  void OnTriggerEntered(Collider& other) override {
    if (destroyOther) {
      GetEngine().Destroy(other.Object());
    } else {
      Object().SetActive(false);
    }
  }
};

TEST(Reports, ObjectsMadeInactiveOrDestroyedDuringAReportHearNoMore) {
  for (bool destroyOther : {false, true}) {
    FlyThrough scene(1.0f, 5.0f);
    // The zone's collider joined first, so the zone hears first; the spoiler sits before the
    // zone's recorder.
    scene.zone.GetComponent<Recorder>()->SetEnabled(false);
    scene.engine.Destroy(*scene.zone.GetComponent<Recorder>());
    scene.zone.AddComponent<Spoiler>().destroyOther = destroyOther;
    Recorder& zoneAfter = scene.zone.AddComponent<Recorder>();
    const Ref<SceneObject> ball(&scene.ball);
    RunSeconds(scene.engine, 2.0f);
    if (destroyOther) {
      EXPECT_EQ(zoneAfter.Count("enter"), 1);  // the zone itself goes on hearing
      EXPECT_EQ(zoneAfter.Count("exit"), 0);   // the ball is gone, not gone out
      EXPECT_FALSE(ball);
    } else {
      EXPECT_EQ(zoneAfter.Count("enter"), 0);
      // The ball still hears of the entry (it is not the one made inactive), then nothing more.
      EXPECT_EQ(scene.ballHeard.Count("enter"), 1);
      EXPECT_EQ(scene.ballHeard.heard.size(), 1u);
      EXPECT_EQ(scene.ballHeard.Count("exit"), 0);
    }
  }
}

TEST(Reports, SameSceneGivesTheSameReportsInTheSameOrder) {
  const auto runOnce = [] {
    Engine engine(QuietEngine());
    MakeGround(engine);
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 6; ++i) {
      SceneObject& ball =
          MakeBall(engine, "Ball" + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.1f * (i % 2)});
      recorders.push_back(&ball.AddComponent<Recorder>());
    }
    RunSeconds(engine, 3.0f);
    std::vector<std::string> log;
    for (Recorder* r : recorders) {
      for (const Heard& h : r->heard) {
        log.push_back(std::to_string(h.frame) + h.what + h.other);
      }
      log.push_back(std::to_string(r->Object().GetTransform().Position().x));
    }
    return log;
  };
  const auto first = runOnce();
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(first, runOnce());
}

// Far more touches at once than a handful: a layer of 60 balls on the ground with 20 more on
// top of them, and a dumbbell whose two spheres (colliders of one body) rest on the ground side by
// side. Every touching pair of colliders must be reported once per step, to both sides alike, as
// began, staying..., ended.
TEST(Reports, EveryTouchingPairIsReportedOncePerStepToBothSidesInACrowd) {
  Engine engine(QuietEngine());
  SceneObject& ground = MakeGround(engine);
  std::vector<Recorder*> recorders{&ground.AddComponent<Recorder>()};
  for (int i = 0; i < 80; ++i) {
    const bool top = i >= 60;
    const int k = top ? i - 60 : i;
    const float x = (k % 10) * 1.02f - 5 + (top ? 0.51f : 0), y = top ? 1.5f : 0.6f;
    const float z = (k / 10) * 1.02f - 3 + (top ? 0.51f : 0);
    SceneObject& ball = MakeBall(engine, "Ball" + std::to_string(i), {x, y, z});
    recorders.push_back(&ball.AddComponent<Recorder>());
  }
  SceneObject& dumbbell = engine.CreateObject("Dumbbell");
  dumbbell.GetTransform().localPosition = {10, 0.6f, 0};
  dumbbell.AddComponent<RigidBody>();
  for (const char* name : {"PartA", "PartB"}) {
    SceneObject& part = engine.CreateObject(name, &dumbbell.GetTransform());
    part.GetTransform().localPosition = {name[4] == 'A' ? -0.6f : 0.6f, 0, 0};
    part.AddComponent<SphereCollider>().radius = 0.5f;
    recorders.push_back(&part.AddComponent<Recorder>());
  }
  RunSeconds(engine, 2.0f);

  // (frame, hearer, other) -> what; and each hearer's last word about each other.
  std::map<std::tuple<long long, std::string, std::string>, std::string> said;
  for (Recorder* r : recorders) {
    const std::string& self = r->Object().name;
    std::map<std::string, std::string> last;
    for (const Heard& h : r->heard) {
      ASSERT_TRUE(said.emplace(std::tuple(h.frame, self, h.other), h.what).second)
          << self << " heard twice of " << h.other << " in frame " << h.frame;
      const std::string before = last.count(h.other) ? last[h.other] : "ended";
      EXPECT_EQ(h.what == "began", before == "ended")
          << self << " heard " << h.what << " of " << h.other << " after " << before;
      last[h.other] = h.what;
    }
  }
  for (const auto& [key, what] : said) {
    const auto& [frame, self, other] = key;
    const auto mirror = said.find(std::tuple(frame, other, self));
    ASSERT_NE(mirror, said.end()) << other << " did not hear of " << self;
    EXPECT_EQ(mirror->second, what);
  }
  // Every ball of the lower layer reached the ground, some of the upper layer lie on the lower,
  // and both spheres of the dumbbell rest on the ground now.
  std::set<std::string> landed;
  long long lastFrame = 0;
  for (const Heard& h : recorders.front()->heard) {
    landed.insert(h.other);
    lastFrame = std::max(lastFrame, h.frame);
  }
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(landed.count("Ball" + std::to_string(i)), 1u) << i;
  int stacked = 0;
  for (const auto& [key, what] : said)
    stacked += std::get<0>(key) == lastFrame && std::get<1>(key) == "Ball60";
  EXPECT_GT(stacked, 1);
  for (const char* part : {"PartA", "PartB"})
    EXPECT_EQ(said.count(std::tuple(lastFrame, std::string("Ground"), std::string(part))), 1u);
}

TEST(Joints, BallSocketKeepsItsPivotAndHingeTurnsAboutItsAxisOnly) {
  Engine engine(QuietEngine());
  // An arm hung by one end from the world (a limb of a ragdoll), let fall sideways.
  SceneObject& arm = engine.CreateObject("Arm");
  arm.GetTransform().localPosition = {1, 5, 0};
  arm.AddComponent<BoxCollider>().size = {2, 0.2f, 0.2f};
  arm.AddComponent<RigidBody>();
  auto& socket = arm.AddComponent<BallSocketJoint>();
  socket.anchor = {-1, 0, 0};  // the pivot at (0, 5, 0)
  // A door on a vertical hinge, pushed.
  SceneObject& door = engine.CreateObject("Door");
  door.GetTransform().localPosition = {10, 5, 0};
  door.AddComponent<BoxCollider>().size = {1, 2, 0.1f};
  auto& doorBody = door.AddComponent<RigidBody>();
  doorBody.useGravity = false;
  auto& hinge = door.AddComponent<HingeJoint>();
  hinge.anchor = {-0.5f, 0, 0};
  hinge.axis = {0, 1, 0};
  RunSeconds(engine, 0.1f);
  doorBody.AddForce({0, 0, 1}, ForceMode::VelocityChange);
  float lowest = 5;
  for (int i = 0; i < 90; ++i) {
    engine.Frame(1.0f / 60);
    lowest = std::min(lowest, arm.GetTransform().Position().y);
    const Vector3 shoulder = arm.GetTransform().TransformPoint({-1, 0, 0});
    EXPECT_NEAR(glm::distance(shoulder, Vector3(0, 5, 0)), 0, 0.05f);
    const Vector3 pivot = door.GetTransform().TransformPoint({-0.5f, 0, 0});
    EXPECT_NEAR(glm::distance(pivot, Vector3(9.5f, 5, 0)), 0, 0.02f);
    EXPECT_NEAR(door.GetTransform().Up().y, 1, 1e-3f);
  }
  EXPECT_LT(lowest, 4.1f);                                     // it swung down
  EXPECT_GT(std::abs(door.GetTransform().Forward().x), 0.2f);  // the door turned
}

TEST(Contacts, ABodyAsleepOnTheGroundHearsNoStayingUntilItWakes) {
  Engine engine(QuietEngine());
  MakeGround(engine);
  SceneObject& ball = MakeBall(engine, "Ball", {0, 0.6f, 0});
  Recorder& heard = ball.AddComponent<Recorder>();
  auto& body = *ball.GetComponent<RigidBody>();
  PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
  for (int i = 0; i < 60 * 10 && !world.IsSleeping(body); ++i)
    engine.Frame(1.0f / 60);
  ASSERT_TRUE(world.IsSleeping(body));
  const int staying = heard.Count("staying");
  EXPECT_GT(staying, 0);
  RunSeconds(engine, 1.0f);
  EXPECT_EQ(heard.Count("staying"), staying);
  EXPECT_EQ(heard.Count("ended"), 0);  // still touching, only quiet
  body.WakeUp();
  RunSeconds(engine, 0.1f);
  EXPECT_GT(heard.Count("staying"), staying);
  EXPECT_EQ(heard.Count("began"), 1);
}

TEST(Contacts, BodiesAsleepOnWhatLeavesWakeAndFallAndTheirTouchesEnd) {
  Engine engine(QuietEngine());
  MakeGround(engine, "Floor").GetTransform().localPosition = {0, -5.5f, 0};
  std::vector<SceneObject*> shelves;
  std::vector<RigidBody*> balls;
  for (int i = 0; i < 3; ++i) {
    SceneObject& shelf = engine.CreateObject("Shelf" + std::to_string(i));
    shelf.GetTransform().localPosition = {i * 3.0f, -0.5f, 0};
    shelf.AddComponent<BoxCollider>().size = {2, 1, 2};
    shelves.push_back(&shelf);
    balls.push_back(MakeBall(engine, "Ball" + std::to_string(i), {i * 3.0f, 0.6f, 0})
                        .GetComponent<RigidBody>());
  }
  Recorder& heard = balls[0]->Object().AddComponent<Recorder>();
  PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
  for (int i = 0; i < 60 * 10 && !world.IsSleeping(*balls[2]); ++i)
    engine.Frame(1.0f / 60);
  for (RigidBody* b : balls)
    ASSERT_TRUE(world.IsSleeping(*b));
  // Two shelves go in one frame; the third ball stays asleep where it is.
  engine.Destroy(*shelves[0]);
  engine.Destroy(*shelves[1]);
  RunSeconds(engine, 2.0f);
  EXPECT_NEAR(balls[0]->Position().y, -4.5f, 0.05f);
  EXPECT_NEAR(balls[1]->Position().y, -4.5f, 0.05f);
  EXPECT_NEAR(balls[2]->Position().y, 0.5f, 0.05f);
  EXPECT_EQ(world.SimulatedObjectCount(), 5);
  // The shelf's touch ended without a report (its collider was gone); the floor's began.
  EXPECT_EQ(heard.Count("ended"), 0);
  EXPECT_EQ(heard.Count("began"), 2);
  EXPECT_EQ(heard.heard.back().other, "Floor");
}

// A beginning carries how fast the two met, not what is left of it after the solver answered:
// a ball falling from h meets the ground at about sqrt(2 g h), small or large, slow or fast
// (Bullet starts answering a fast ball a step before it is near enough to be reported).
// Staying reports tell how the two move now, which for a settled ball is not at all.
TEST(Contacts, ABeginningCarriesTheSpeedTheTwoMetWithAndStayingTheSpeedNow) {
  for (const float radius : {0.5f, 0.03f}) {
    for (const float height : {0.2f, 1.0f, 5.0f, 20.0f}) {
      SCOPED_TRACE("radius " + std::to_string(radius) + ", dropped " + std::to_string(height));
      Engine engine(QuietEngine());
      Recorder& groundHeard = MakeGround(engine).AddComponent<Recorder>();
      SceneObject& ball = MakeBall(engine, "Ball", {0, radius + height, 0}, radius);
      Recorder& ballHeard = ball.AddComponent<Recorder>();
      RunSeconds(engine, std::sqrt(2 * height / 9.81f) + 2.0f);
      ASSERT_GE(ballHeard.Count("began"), 1);
      ASSERT_GE(groundHeard.Count("began"), 1);
      // Steps of 0.02 s gain 0.196 m/s each; the meeting lies within one of the exact speed.
      const float fallSpeed = std::sqrt(2 * 9.81f * height);
      const Vector3 met = ballHeard.heard.front().relativeVelocity;
      EXPECT_NEAR(met.y, -fallSpeed, 0.25f);
      EXPECT_NEAR(met.x, 0, 1e-3f);
      EXPECT_NEAR(met.z, 0, 1e-3f);
      EXPECT_NEAR(groundHeard.heard.front().relativeVelocity.y, fallSpeed, 0.25f);
      const Heard& last = ballHeard.heard.back();
      EXPECT_EQ(last.what, "staying");
      EXPECT_LT(glm::length(last.relativeVelocity), 0.05f);
    }
  }
}

// Moves its object steadily along +x, step by step, as a game moves a kinematic body.
class Sweeper : public Component {
 public:
  float speed = 0;
  void OnPhysicsStep() override {
    GetTransform().localPosition.x += speed * GetEngine().GetClock().DeltaTime();
  }
};

// A body moved by its transform meets others with the speed of that motion; two bodies flying
// at each other meet with the sum of their speeds.
TEST(Contacts, AKinematicBodysMeetingSpeedIsItsMotionAndTwoMovingBodiesAddUp) {
  Engine engine(QuietEngine());
  SceneObject& paddle = engine.CreateObject("Paddle");
  paddle.GetTransform().localPosition = {-2, 1, 0};
  paddle.AddComponent<BoxCollider>().size = {0.2f, 1, 1};
  paddle.AddComponent<RigidBody>().isKinematic = true;
  Recorder& paddleHeard = paddle.AddComponent<Recorder>();
  SceneObject& ball = MakeBall(engine, "Ball", {0, 1, 0}, 0.3f);
  ball.GetComponent<RigidBody>()->useGravity = false;
  Recorder& ballHeard = ball.AddComponent<Recorder>();
  SceneObject& other = MakeBall(engine, "Other", {4, 1, 0}, 0.3f);
  other.GetComponent<RigidBody>()->useGravity = false;
  other.GetComponent<RigidBody>()->SetVelocity({-3, 0, 0});
  Recorder& otherHeard = other.AddComponent<Recorder>();
  // The paddle sweeps along +x at 4 m/s, into the resting ball, and stops there.
  Sweeper& sweep = paddle.AddComponent<Sweeper>();
  sweep.speed = 4;
  for (int frame = 0; frame < 60 && ballHeard.Count("began") == 0; ++frame)
    engine.Frame(1.0f / 60);
  sweep.speed = 0;
  ASSERT_EQ(paddleHeard.Count("began"), 1);
  EXPECT_EQ(ballHeard.heard.front().other, "Paddle");
  EXPECT_NEAR(ballHeard.heard.front().relativeVelocity.x, -4, 0.05f);
  EXPECT_NEAR(paddleHeard.heard.front().relativeVelocity.x, 4, 0.05f);
  // Knocked on at the paddle's 4 m/s, the ball flies into the other ball coming at 3 m/s.
  RunSeconds(engine, 1.0f);
  ASSERT_GE(otherHeard.Count("began"), 1);
  EXPECT_EQ(otherHeard.heard.front().other, "Ball");
  EXPECT_NEAR(otherHeard.heard.front().relativeVelocity.x, -7, 0.1f);
  const auto ballHit = std::find_if(ballHeard.heard.begin(), ballHeard.heard.end(),
                                    [](const Heard& h) { return h.other == "Other"; });
  ASSERT_NE(ballHit, ballHeard.heard.end());
  EXPECT_EQ(ballHit->what, "began");
  EXPECT_NEAR(ballHit->relativeVelocity.x, 7, 0.1f);
}

}  // namespace
}  // namespace engine::physics_testing
