// The transform, colour and list helpers on real engine objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "src/util/color_extensions.h"
#include "src/util/list_extentions.h"
#include "src/util/rect_transform_extensions.h"
#include "src/util/rigid_body_extensions.h"
#include "src/util/transform_extensions.h"
#include "src/util/vector3_extensions.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Calls the static helpers on components and containers built inside each test, then checks both
// the value that should change and the neighbouring values that should not. The fixture gives
// every TEST_F its own engine, plus a capture of that engine's log for the helpers that report
// errors. List checks that need no engine are plain TESTs; the random pick uses the fixture for
// its generator. Steps within a test build on the state left by earlier calls, so reordering them
// changes the expected numbers.
class Helpers : public ::testing::Test {
 protected:
  Helpers() : engine(Def()) {}
  // Static because it runs in the constructor's initialiser list, before any member exists.
  static engine::EngineDef Def() {
    engine::EngineDef def;
    def.echoLog = false;
    return def;
  }
  engine::Engine engine;
  // Must stay declared after engine: members are built in declaration order and destroyed in
  // reverse, so the capture never outlives the log it is given.
  engine::LogCapture log{engine.GetLog()};
};

TEST_F(Helpers, TransformCoordinatesChangeOneWorldAxisUnderAMovedParent) {
  engine::SceneObject& parent = engine.CreateObject("Parent");
  parent.GetTransform().localPosition = {10, 0, 0};
  parent.GetTransform().localScale = {2, 2, 2};
  engine::Transform& t = engine.CreateObject("Child", &parent.GetTransform()).GetTransform();
  t.localPosition = {1, 2, 3};  // world (12, 4, 6)
  // World x 0 needs local x -5 here, since 10 + 2 * -5 = 0. Writing 0 straight into localPosition
  // would leave world x at 10.
  TransformExtensions::SetPosX(t, 0);
  EXPECT_EQ(t.Position(), Vector3(0, 4, 6));
  // The amounts are world units too: 4 + 1 = 5 and 6 - 6 = 0. Added locally, the parent's scale
  // would double them, giving y 6 and z -6.
  TransformExtensions::AddPosY(t, 1);
  TransformExtensions::AddPosZ(t, -6);
  EXPECT_EQ(t.Position(), Vector3(0, 5, 0));
  TransformExtensions::SetPosY(t, 7);
  TransformExtensions::SetPosZ(t, 8);
  TransformExtensions::AddPosX(t, 2);
  EXPECT_EQ(t.Position(), Vector3(2, 7, 8));
}

TEST_F(Helpers, RectAnchoredCoordinatesLeaveTheOthers) {
  engine::SceneObject& object = engine.CreateObject("Rect");
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchoredPosition = {5, 6};
  RectTransformExtensions::AddAnchoredPositionX(rect, 10);
  EXPECT_EQ(rect.anchoredPosition, Vector2(15, 6));
  RectTransformExtensions::SetAnchoredPositionY(rect, -1);
  RectTransformExtensions::SetAnchoredPosition3DZ(rect, 4);
  // Works on the same y that SetAnchoredPositionY wrote: -1 + 2 = 1. The z set above is kept in
  // the transform's localPosition instead.
  RectTransformExtensions::AddAnchoredPosition3DY(rect, 2);
  EXPECT_EQ(rect.anchoredPosition, Vector2(15, 1));
  EXPECT_EQ(object.GetTransform().localPosition.z, 4);
  RectTransformExtensions::SetPosX(rect, 3);  // world space, not the anchors
  EXPECT_EQ(object.GetTransform().Position().x, 3);
  EXPECT_EQ(rect.anchoredPosition, Vector2(15, 1));
}

TEST_F(Helpers, VelocityComponentsAndNotANumberRefused) {
  auto& body = engine.CreateObject("Body").AddComponent<engine::RigidBody>();
  body.SetVelocity({1, 2, 3});
  // Leaves (1, 0, 3), the baseline that every refused write below must preserve.
  RigidBodyExtensions::SetVelocityY(body, 0);
  EXPECT_EQ(body.Velocity(), Vector3(1, 0, 3));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    void (*set)(engine::RigidBody&, float);
    const char* message;
  };
  for (const Case& c : {Case{RigidBodyExtensions::SetVelocityX, "RigidBody.velocity.x is NaN"},
                        Case{RigidBodyExtensions::SetVelocityY, "RigidBody.velocity.y is NaN"},
                        Case{RigidBodyExtensions::SetVelocityZ, "RigidBody.velocity.z is NaN"}}) {
    // Emptied per case so that the count of one covers this setter's message alone.
    log.Clear();
    c.set(body, nan);
    EXPECT_EQ(body.Velocity(), Vector3(1, 0, 3));
    // An ASSERT, because entry 0 is read next and an empty list would be indexed out of bounds.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text, c.message);
  }
}

TEST_F(Helpers, SetAlphaStoresTheValueUnclampedAndKeepsTheColour) {
  engine::SceneObject& object = engine.CreateObject("Ui");
  auto& image = object.AddComponent<engine::Image>();
  image.color = {0.1f, 0.2f, 0.3f, 1};
  ColorExtensions::SetAlpha(image, 1.5f);
  EXPECT_EQ(image.color, (engine::Color{0.1f, 0.2f, 0.3f, 1.5f}));
  engine::Material material;
  material.color = {1, 0, 0, 1};
  ColorExtensions::SetAlpha(material, 0.25f);
  EXPECT_EQ(material.color, (engine::Color{1, 0, 0, 0.25f}));
  auto& label = engine.CreateObject("Label").AddComponent<engine::Label>();
  ColorExtensions::SetAlpha(label, -1);
  EXPECT_EQ(label.color.a, -1);
  auto& world = object.AddComponent<engine::WorldLabel>();
  ColorExtensions::SetAlpha(world, 0);
  // The test never sets this label's colour, so the expected red, green and blue are its default
  // white.
  EXPECT_EQ(world.color, (engine::Color{1, 1, 1, 0}));
  auto& sprite = engine.CreateObject("Sign").AddComponent<engine::SpriteRenderer>();
  sprite.color = {0.5f, 0.6f, 0.7f, 0.8f};
  ColorExtensions::SetAlpha(sprite, 2);
  EXPECT_EQ(sprite.color, (engine::Color{0.5f, 0.6f, 0.7f, 2}));
}

TEST_F(Helpers, DistanceFromZeroIsTheLength) {
  // sqrt(9 + 16) = 5.
  EXPECT_FLOAT_EQ(Vector3Extensions::DistanceFromZero({3, 4, 0}), 5);
}

TEST(ListExtentionsTest, ClampIndexGivesTheClampedElement) {
  const std::vector<std::string> three{"a", "b", "c"};
  struct Case {
    int index;
    std::string element;
  };
  // With three elements the valid range is 0 to 2: -4 clamps to 0, while 3 and 99 clamp to 2.
  for (const Case& c : {Case{-4, "a"}, Case{0, "a"}, Case{1, "b"}, Case{3, "c"}, Case{99, "c"}})
    EXPECT_EQ(ListExtentions::ClampIndex(three, c.index), c.element) << c.index;
  // An empty list has no element to clamp to; for pointers the result is null.
  EXPECT_EQ(ListExtentions::ClampIndex(std::vector<const int*>{}, 2), nullptr);
}

TEST(ListExtentionsTest, IndexTestsAndTryGetValue) {
  const std::vector<int> three{7, 8, 9};
  EXPECT_TRUE(ListExtentions::IsLast(three, 2));
  EXPECT_FALSE(ListExtentions::IsLast(three, 1));
  // The last index is size minus one, so for an empty list -1 counts as last.
  EXPECT_TRUE(ListExtentions::IsLast(std::vector<int>{}, -1));
  EXPECT_TRUE(ListExtentions::IsIndexOutOfRange(three, -1));
  EXPECT_TRUE(ListExtentions::IsIndexOutOfRange(three, 3));
  EXPECT_FALSE(ListExtentions::IsIndexOutOfRange(three, 0));
  const std::array<const char*, 2> two{"x", "y"};
  // Starts non-null to show that a failed lookup overwrites the output with null instead of
  // leaving the old value.
  const char* value = "stale";
  EXPECT_FALSE(ListExtentions::TryGetValue(two, 2, value));
  EXPECT_EQ(value, nullptr);
  EXPECT_TRUE(ListExtentions::TryGetValue(two, 1, value));
  EXPECT_STREQ(value, "y");
}

TEST_F(Helpers, GetRandomPicksEveryElementThroughTheEngineRandom) {
  const std::vector<int> list{10, 20, 30};
  std::vector<int> counts(3, 0);
  for (int i = 0; i < 300; ++i) {
    // Starts out of range, so a pick that fails to report its index stops at the ASSERT before the
    // subscripts below.
    int index = -1;
    const int v = ListExtentions::GetRandom(engine.GetRandom(), list, index);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    EXPECT_EQ(v, list[static_cast<size_t>(index)]);
    ++counts[static_cast<size_t>(index)];
  }
  for (int c : counts)
    EXPECT_GT(c, 50);
  // A single element makes the random result certain, here through the overload without an index.
  const std::array<int, 1> one{5};
  EXPECT_EQ(ListExtentions::GetRandom(engine.GetRandom(), one), 5);
}

}  // namespace
