/*
 * Checks that the physics world's digest depends on nothing but the scene: equal scenes give equal
 * text, and a tiny change of pose gives another. Each digest comes from a fresh engine on which no
 * frame is run, so the poses compared are exactly those that were set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/physics_world.h"
#include "physics_scene.h"

namespace engine::physics_testing {
namespace {

struct Pose {
  Vector3 at{-4, 5, 0.5f};
  Vector3 turned{0, 0, 0};  // degrees
};

// Two balls, the second perhaps placed a hair elsewhere: the world's digest.
std::string DigestOf(const std::function<void(Pose&)>& change) {
  Engine engine(QuietEngine());
  MakeBall(engine, "First", {1, 2, 3});
  Pose pose;
  change(pose);
  SceneObject& second = engine.CreateObject("Second");
  second.GetTransform().localPosition = pose.at;
  second.GetTransform().SetLocalEulerAngles(pose.turned);
  second.AddComponent<SphereCollider>().radius = 0.5f;
  second.AddComponent<RigidBody>();
  return engine.GetSystem<PhysicsWorld>().PoseDigest();
}

TEST(PoseDigest, EqualWorldsGiveEqualDigestsAndAHairElsewhereAnother) {
  const std::string same = DigestOf([](Pose&) {});
  EXPECT_EQ(DigestOf([](Pose&) {}), same);
  // 16 lower-case hexadecimal digits, which the traces and the replays compare as text.
  ASSERT_EQ(same.size(), 16u);
  EXPECT_EQ(same.find_first_not_of("0123456789abcdef"), std::string::npos) << same;
  {
    // A world without bodies must differ too, so the digest cannot be a constant.
    Engine empty(QuietEngine());
    EXPECT_NE(empty.GetSystem<PhysicsWorld>().PoseDigest(), same);
  }
  // std::nextafter gives the neighbouring float, the smallest change there is: -4 becomes about
  // -3.9999998. A digest of rounded positions would miss it.
  const struct {
    const char* what;
    std::function<void(Pose&)> change;
  } cases[] = {
      {"a hair along x", [](Pose& p) { p.at.x = std::nextafter(p.at.x, 0.0f); }},
      {"a hair along z", [](Pose& p) { p.at.z = std::nextafter(p.at.z, 1.0f); }},
      {"turned a little", [](Pose& p) { p.turned.y = 0.5f; }},
  };
  for (const auto& c : cases)
    EXPECT_NE(DigestOf(c.change), same) << c.what;
}

}  // namespace
}  // namespace engine::physics_testing
