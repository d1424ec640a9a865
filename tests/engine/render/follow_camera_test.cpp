#include "engine/render/follow_camera.h"

#include <gtest/gtest.h>

#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

struct Rig {
  Engine engine{[] {
    EngineDef def;
    def.echoLog = false;
    return def;
  }()};
  SceneObject& ball = engine.CreateObject("Ball");
  SceneObject& eye = engine.CreateObject("Camera");
  FollowCamera& follow = eye.AddComponent<FollowCamera>();

  explicit Rig(const Vector3& ballAt = {0, 0, 0}) {
    ball.GetTransform().localPosition = ballAt;
    eye.GetTransform().localPosition = {0, 2, -6};
    follow.target = &ball.GetTransform();
    follow.smoothTime = 0.05f;
    engine.Frame(kFrame);  // takes the start
  }
  // Moves the ball by `step` a frame for `frames` frames.
  void Roll(const Vector3& step, int frames) {
    for (int i = 0; i < frames; ++i) {
      ball.GetTransform().localPosition += step;
      engine.Frame(kFrame);
    }
  }
  Vector3 At() const { return eye.GetTransform().Position(); }
};

// A ball coming at the camera (a pitch) is not followed; batted away, the camera takes its share
// of the travel counted from where the ball came nearest, within its limits.
TEST(FollowCamera, FollowsOnlyATargetHeadingAwayFromWhereItCameNearest) {
  Rig rig({0, 1, 18});
  rig.follow.follow = {0.5f, 0, 1};
  rig.follow.maxPosition = {100, 100, 10};
  rig.Roll({0, 0, -0.5f}, 36);  // pitched in to z 0
  EXPECT_FALSE(rig.follow.Started());
  EXPECT_EQ(rig.At(), Vector3(0, 2, -6));
  rig.Roll({0.1f, 0.2f, 0.5f}, 20);  // hit away: 2 across, 4 up, 10 out
  EXPECT_TRUE(rig.follow.Started());
  rig.engine.Frame(kFrame);
  EXPECT_NEAR(rig.follow.Goal().x, 1, 1e-4f);
  EXPECT_NEAR(rig.follow.Goal().y, 2, 1e-4f);  // y takes no share
  EXPECT_NEAR(rig.follow.Goal().z, 4, 1e-4f);
  rig.Roll({0, 0, 0.5f}, 30);  // on to z 25: the camera stops at its limit
  rig.Roll({0, 0, 0}, 60);
  EXPECT_NEAR(rig.At().z, 10, 1e-3f);
  EXPECT_NEAR(rig.At().x, 1, 1e-3f);
}

// The delay holds the camera after the start; frames that stand for no time move nothing; with
// `look`, the turn starts from the camera's own heading, without a jump.
TEST(FollowCamera, WaitsItsDelayStandsStillWithTheClockAndTurnsSmoothly) {
  Rig rig;
  rig.follow.delay = 0.5f;
  rig.follow.look = 0.5f;
  const Quaternion home = rig.eye.GetTransform().Rotation();
  rig.Roll({0, 0.1f, 0.5f}, 10);
  EXPECT_TRUE(rig.follow.Started());
  EXPECT_EQ(rig.At(), Vector3(0, 2, -6));
  EXPECT_EQ(rig.eye.GetTransform().Rotation(), home);
  rig.Roll({0, 0, 0}, 90);  // past the delay, and settled
  const Vector3 moved = rig.At();
  EXPECT_GT(moved.z, -6);
  const Vector3 heading = rig.eye.GetTransform().Forward();
  EXPECT_GT(heading.y, 0);  // turned up towards the ball above
  EXPECT_LT(glm::length(heading - Vector3(0, 0, 1)), 0.5f);
  for (int i = 0; i < 5; ++i)
    rig.engine.Frame(0);
  EXPECT_EQ(rig.At(), moved);
}

}  // namespace
}  // namespace engine::test_support
