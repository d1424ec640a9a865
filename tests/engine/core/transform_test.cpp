/*
 * Checks what a change of parent does to a transform's pose and path and to the active state of
 * its object. Objects are made directly on an engine without a project, so no scene is loaded and
 * no frame is run: the effects are expected as soon as SetParent returns.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "project_fixture.h"

namespace engine::test_support {
namespace {

using Strings = std::vector<std::string>;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped;
// 1 then means equal.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class Reparenting : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal outlives a single test, so entries of an earlier one would otherwise be compared
    // here.
    Probe::Journal().clear();
    EngineDef def;
    def.echoLog = false;
    engine = std::make_unique<Engine>(def);
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(Reparenting, KeepsTheWorldPoseBothWays) {
  SceneObject& parent = engine->CreateObject("Parent");
  parent.GetTransform().localPosition = {1, 2, 3};
  parent.GetTransform().SetLocalEulerAngles({0, 90, 30});
  // The scale is uniform on purpose: an uneven one above a rotated child shears it, and no local
  // position, rotation and scale could keep the world pose.
  parent.GetTransform().localScale = {2, 2, 2};
  SceneObject& child = engine->CreateObject("Child");
  Transform& t = child.GetTransform();
  t.localPosition = {5, -1, 4};
  t.SetLocalEulerAngles({10, 20, 45});
  t.localScale = {1, 3, 0.5f};
  // Taken while the child has no parent, so these are its local values.
  const Vector3 position = t.Position();
  const Quaternion rotation = t.Rotation();
  const Vector3 scale = t.LossyScale();

  t.SetParent(&parent.GetTransform());
  EXPECT_EQ(t.Parent(), &parent.GetTransform());
  EXPECT_EQ(child.Path(), "/Parent/Child");
  ExpectNear(t.Position(), position);
  ExpectSameRotation(t.Rotation(), rotation);
  ExpectNear(t.LossyScale(), scale);
  // The world scale {1, 3, 0.5} divided by the parent's 2.
  ExpectNear(t.localScale, {0.5f, 1.5f, 0.25f});

  t.SetParent(nullptr);
  EXPECT_EQ(child.Path(), "/Child");
  ExpectNear(t.Position(), position);
  ExpectSameRotation(t.Rotation(), rotation);
  ExpectNear(t.LossyScale(), scale);
}

TEST_F(Reparenting, WithoutKeepingTheWorldPoseKeepsTheLocalOne) {
  SceneObject& parent = engine->CreateObject("Parent");
  parent.GetTransform().localPosition = {1, 2, 3};
  SceneObject& child = engine->CreateObject("Child");
  child.GetTransform().localPosition = {1, 0, 0};
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  ExpectNear(child.GetTransform().localPosition, {1, 0, 0});
  // With no rotation or scale on the parent the positions just add up: {1, 2, 3} + {1, 0, 0}.
  ExpectNear(child.GetTransform().Position(), {2, 2, 3});
}

TEST_F(Reparenting, UpdatesActiveInHierarchyAndTellsTheComponents) {
  SceneObject& hidden = engine->CreateObject("Hidden");
  hidden.SetActive(false);
  SceneObject& shown = engine->CreateObject("Shown");
  SceneObject& child = engine->CreateObject("Child");
  child.AddComponent<Probe>("child");

  child.GetTransform().SetParent(&hidden.GetTransform());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  child.GetTransform().SetParent(&shown.GetTransform());
  EXPECT_TRUE(child.ActiveInHierarchy());
  // The first two entries come from adding the probe to an active object, the others from the two
  // moves.
  EXPECT_EQ(Probe::EntriesOf("child"),
            (Strings{"created", "activated", "deactivated", "activated"}));
}

TEST_F(Reparenting, UnderItsOwnDescendantIsRefused) {
  LogCapture log(engine->GetLog());
  SceneObject& top = engine->CreateObject("Top");
  SceneObject& below = engine->CreateObject("Below", &top.GetTransform());
  // Accepting this would close a loop, and a walk up the parents would never reach a root.
  top.GetTransform().SetParent(&below.GetTransform());
  EXPECT_EQ(top.GetTransform().Parent(), nullptr);
  EXPECT_EQ(below.Path(), "/Top/Below");
  EXPECT_TRUE(log.Contains("a child of its own descendant"));
}

}  // namespace
}  // namespace engine::test_support
