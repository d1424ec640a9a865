// Joint limits, frames that outlive rebuilds, bodies that ignore each other, and the motion a
// body keeps when it is let go.
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include <gtest/gtest.h>

#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/joint.h"
#include "physics_scene.h"

namespace engine::physics_testing {
namespace {

// A rod 1 long hanging from the world at (x, 5, 0) by its top end, made by `addJoint`.
template <class J>
J& HangRod(Engine& engine, const std::string& name, float x) {
  SceneObject& rod = engine.CreateObject(name);
  rod.GetTransform().localPosition = {x, 4.5f, 0};
  rod.AddComponent<BoxCollider>().size = {0.1f, 1, 0.1f};
  rod.AddComponent<RigidBody>().angularDrag = 0;
  J& joint = rod.AddComponent<J>();
  joint.anchor = {0, 0.5f, 0};
  return joint;
}

// The rod's turn about z from hanging straight down, degrees.
float SwingAboutZ(const SceneObject& rod) {
  const Vector3 down = rod.GetTransform().Rotation() * Vector3(0, -1, 0);
  return glm::degrees(std::atan2(down.x, -down.y));
}

TEST(JointLimits, HingeStaysWithinItsLimitsThroughARebuild) {
  Engine engine(QuietEngine());
  auto& hinge = HangRod<HingeJoint>(engine, "Rod", 0);
  hinge.axis = {0, 0, 1};
  hinge.useLimits = true;
  hinge.lowerLimit = -30;
  hinge.upperLimit = 45;
  RunSeconds(engine, 0.1f);
  auto& body = *hinge.Object().GetComponent<RigidBody>();
  // Set spinning about its middle, it turns at a quarter of that about the pivot. Hard one way,
  // then hard the other way; while it is swung out the first time, something else joins the
  // world, which makes every joint again.
  bool joined = false;
  for (const float spin : {24.0f, -24.0f}) {
    body.SetAngularVelocity({0, 0, spin});
    float most = 0;
    for (int i = 0; i < 60; ++i) {
      engine.Frame(1.0f / 60);
      const float a = SwingAboutZ(hinge.Object());
      most = spin > 0 ? std::max(most, a) : std::min(most, a);
      EXPECT_GT(a, -30 - 4.0f);
      EXPECT_LT(a, 45 + 4.0f);
      if (a > 35 && !joined) {
        MakeBall(engine, "Joiner", {20, 0, 0}, 0.1f);
        joined = true;
      }
    }
    EXPECT_NEAR(most, spin > 0 ? 45 : -30, 4.0f) << "the rod reaches the limit it was sent to";
  }
  EXPECT_TRUE(joined);
}

TEST(JointLimits, ConeTwistKeepsSwingAndTwistWithinTheirSpans) {
  Engine engine(QuietEngine());
  auto& cone = HangRod<ConeTwistJoint>(engine, "Rod", 0);
  cone.twistAxis = {0, -1, 0};
  cone.bendAxis = {0, 0, 1};
  cone.swingSpan1 = 25;
  cone.swingSpan2 = 25;
  cone.twistSpan = 10;
  RunSeconds(engine, 0.1f);
  auto& body = *cone.Object().GetComponent<RigidBody>();
  body.SetAngularVelocity({4, 6, 4});
  float widest = 0;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(1.0f / 60);
    const Quaternion q = cone.Object().GetTransform().Rotation();
    const Vector3 down = q * Vector3(0, -1, 0);
    const float swing = glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f)));
    widest = std::max(widest, swing);
    EXPECT_LT(swing, 25 + 4.0f);
    // Twist: the turn about the rod's own axis once the swing is taken out.
    const Quaternion swingOnly = glm::rotation(Vector3(0, -1, 0), down);
    const Quaternion twist = glm::inverse(swingOnly) * q;
    EXPECT_LT(glm::degrees(2 * std::acos(std::min(1.0f, std::abs(twist.w)))), 10 + 4.0f);
  }
  EXPECT_GT(widest, 20.0f);
}

TEST(IgnoredBodies, FallThroughEachOtherButNotThroughOthers) {
  Engine engine(QuietEngine());
  SceneObject& shelf = engine.CreateObject("Shelf");
  shelf.GetTransform().localPosition = {0, 1, 0};
  shelf.AddComponent<BoxCollider>().size = {6, 0.2f, 2};
  auto& shelfBody = shelf.AddComponent<RigidBody>();
  shelfBody.isKinematic = true;
  SceneObject& ghost = MakeBall(engine, "Ghost", {-1.5f, 2, 0}, 0.2f);
  ghost.GetComponent<RigidBody>()->ignoreCollisionsWith.emplace_back(&shelfBody);
  SceneObject& resting = MakeBall(engine, "Resting", {1.5f, 2, 0}, 0.2f);
  RunSeconds(engine, 1.0f);
  EXPECT_LT(ghost.GetTransform().Position().y, 0.5f);
  EXPECT_NEAR(resting.GetTransform().Position().y, 1.1f + 0.2f, 0.05f);
}

TEST(LetGo, AKinematicBodyMadeDynamicKeepsTheMotionItWasMovedWith) {
  Engine engine(QuietEngine());
  SceneObject& box = engine.CreateObject("Box");
  box.AddComponent<BoxCollider>();
  auto& body = box.AddComponent<RigidBody>();
  body.isKinematic = true;
  body.useGravity = false;
  RunSeconds(engine, 0.1f);
  for (int i = 0; i < 10; ++i) {
    box.GetTransform().localPosition.x += 0.06f;  // 3 world units/s at 50 steps a second
    engine.Frame(0.02f);
  }
  EXPECT_NEAR(body.Velocity().x, 3, 0.05f);
  body.isKinematic = false;
  const float before = box.GetTransform().Position().x;
  RunSeconds(engine, 0.5f);
  EXPECT_NEAR(box.GetTransform().Position().x - before, 1.5f, 0.1f);
}

TEST(LetGo, ABodyAtRestBelowAMovingOneStaysWhereItLies) {
  Engine engine(QuietEngine());
  SceneObject& carrier = engine.CreateObject("Carrier");
  carrier.AddComponent<SphereCollider>().radius = 0.2f;
  auto& carrierBody = carrier.AddComponent<RigidBody>();
  carrierBody.useGravity = false;
  SceneObject& limb = MakeBall(engine, "Limb", {0, 3, 0}, 0.2f);
  limb.GetTransform().SetParent(&carrier.GetTransform());
  limb.GetComponent<RigidBody>()->useGravity = false;
  RunSeconds(engine, 3.0f);  // long enough for the resting limb to fall asleep
  ASSERT_TRUE(limb.GetComponent<RigidBody>()->IsSleeping());
  carrierBody.SetVelocity({2, 0, 0});
  RunSeconds(engine, 0.5f);
  EXPECT_GT(carrier.GetTransform().Position().x, 0.9f);
  EXPECT_NEAR(glm::distance(limb.GetTransform().Position(), Vector3(0, 3, 0)), 0, 1e-3f);
}

}  // namespace
}  // namespace engine::physics_testing
