// Tweens of transforms: world and local moves, paths, rotations the shortest way, punches.
#include <algorithm>

#include "tween_fixture.h"

namespace engine::testing {
namespace {

// Compares each axis on its own, so a failure names the one that is off; the default tolerance
// absorbs the rounding that many small frame steps build up.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The end is given in world space but stored in the child's local space: with the parent at x 10
// and scale 2, world (0, 4, 0) becomes ((0 - 10) / 2, 4 / 2, 0) = (-5, 2, 0).
TEST_F(TweenTest, MoveToReachesAWorldPositionUnderAParent) {
  Transform& parent = object.GetTransform();
  parent.localPosition = {10, 0, 0};
  parent.localScale = {2, 2, 2};
  Transform& child = engine.CreateObject("Child", &parent).GetTransform();
  MoveTo(child, {0, 4, 0}, 0.5f);
  Frames(30);
  ExpectNear(child.Position(), {0, 4, 0});
  ExpectNear(child.localPosition, {-5, 2, 0});
}

TEST_F(TweenTest, LocalPathGoesThroughEveryPointEvenly) {
  Transform& t = object.GetTransform();
  t.localPosition = {0, 0, 0};
  // Segments of 1, 1 and 2 units: half the time is at the second point.
  MoveLocalPath(t, {{1, 0, 0}, {1, 1, 0}, {1, 1, 2}}, 1.0f).SetEase(Ease::Linear);
  // The path begins at the current position and is 4 units long, so 15 frames, a quarter of the
  // second, cover 1 unit.
  Frames(15);
  ExpectNear(t.localPosition, {1, 0, 0});
  Frames(15);
  ExpectNear(t.localPosition, {1, 1, 0});
  Frames(15);
  ExpectNear(t.localPosition, {1, 1, 1});
  Frames(15);
  // Compared exactly, unlike the points on the way: a finished path must land on its last point
  // without rounding.
  EXPECT_EQ(t.localPosition, Vector3(1, 1, 2));
}

// The first point equals the start, so that segment has no length and the whole loop is spent on
// the 2 units after it.
TEST_F(TweenTest, LocalPathRestartsFromItsStartEachLoop) {
  Transform& t = object.GetTransform();
  t.localPosition = {0, 0, 0};
  int done = 0;
  MoveLocalPath(t, {{0, 0, 0}, {2, 0, 0}}, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] {
    ++done;
  });
  // 45 frames are 0.75 s: one full loop of 0.5 s and half of the second, hence x = 1.
  Frames(45);
  ExpectNear(t.localPosition, {1, 0, 0});
  Frames(15);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t.localPosition, Vector3(2, 0, 0));
}

TEST_F(TweenTest, RotationTurnsTheShortestWay) {
  Transform& t = object.GetTransform();
  RotateLocalTo(t, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  // Halfway the short way round is -5 degrees, not 175.
  const Quaternion expected = QuaternionFromEuler({0, -5, 0});
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation, expected)), 1.0f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation, QuaternionFromEuler({0, 350, 0}))), 1.0f, 1e-5f);
}

TEST_F(TweenTest, WorldRotationUnderATurnedParent) {
  Transform& parent = object.GetTransform();
  parent.SetLocalEulerAngles({0, 90, 0});
  Transform& child = engine.CreateObject("Child", &parent).GetTransform();
  RotateTo(child, {0, 0, 0}, 0.5f);
  Frames(30);
  // Quaternion takes w first, so this is the identity; under a parent turned by 90 degrees it
  // needs a local turn of -90.
  EXPECT_NEAR(std::abs(glm::dot(child.Rotation(), Quaternion(1, 0, 0, 0))), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(child.localRotation, QuaternionFromEuler({0, -90, 0}))), 1.0f,
              1e-5f);
}

struct PunchCase {
  int vibrato;
  float elasticity;
  Ease ease;
};

TEST_F(TweenTest, PunchScaleSwingsAroundItsStartAndEndsExactlyThere) {
  const PunchCase cases[] = {
      {1, 1.0f, Ease::OutExpo}, {10, 1.0f, Ease::OutQuad}, {4, 0.0f, Ease::Linear}};
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(c.vibrato);
    Transform& t = object.GetTransform();
    t.localScale = {1, 2, 1};
    float highest = 0, lowest = 10;
    Tween punch =
        PunchScale(t, Vector3(0.1f), 0.2f, c.vibrato, c.elasticity).SetEase(c.ease).OnUpdate([&] {
          highest = std::max(highest, t.localScale.x);
          lowest = std::min(lowest, t.localScale.x);
        });
    // The punch lasts 12 frames; the thirteenth keeps rounding from leaving it active while its
    // callback still refers to this iteration's locals.
    Frames(13);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(t.localScale, Vector3(1, 2, 1));
    EXPECT_GT(highest, 1.05f);
    EXPECT_LE(highest, 1.1f + 1e-5f);
    if (c.elasticity == 0.0f) {
      EXPECT_GE(lowest, 1.0f);
    }
  }
}

// The first peak is at 0.5 / vibrato: 0.5 for one swing, 0.05 for ten. The next half swing, around
// 0.15, goes negative unless elasticity is 0.
TEST(PunchShape, PeaksFirstAndVanishesAtTheEnds) {
  EXPECT_EQ(PunchShape(0.0f, 10, 1), 0.0f);
  EXPECT_EQ(PunchShape(1.0f, 10, 1), 0.0f);
  EXPECT_FLOAT_EQ(PunchShape(0.5f, 1, 1), 1.0f);
  EXPECT_FLOAT_EQ(PunchShape(0.05f, 10, 1), 1.0f);
  EXPECT_LT(PunchShape(0.15f, 10, 1), 0.0f);   // back past the start
  EXPECT_EQ(PunchShape(0.15f, 10, 0), -0.0f);  // no elasticity: never below the start
  EXPECT_LT(std::abs(PunchShape(0.95f, 10, 1)), 0.2f);
}

// Each loop starts where the last one ended, so three loops of 0.5 s add up to x = 3.
TEST_F(TweenTest, IncrementalMovesCarryOn) {
  Transform& t = object.GetTransform();
  MoveLocalTo(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  Frames(90);
  ExpectNear(t.localPosition, {3, 0, 0});
}

}  // namespace
}  // namespace engine::testing
