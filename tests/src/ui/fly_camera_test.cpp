// The development fly camera: mouse turns, keys fly, shift sprints, V keeps the height; and the
// switch that puts it on a stage's camera in development builds only.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "src/dev/fly_camera.h"
#include "src/dev/fly_camera_switch.h"
#include "src/game/catch/target_chaser.h"

namespace {

using engine::InputEvent;
using engine::Vector3;

// Flies a camera in a bare engine: a test pushes mouse and key events, runs frames of a 60th of a
// second and reads the camera's transform. The constructor first queues a mouse position in the
// middle of the screen, and the first frame has to apply it before a test moves the mouse, or
// there is no known place to measure the turn from. `development` and `withFly` serve the switch's
// test, which starts without a fly camera, so `fly` is null there.
struct FlyScene {
  engine::Engine engine;
  engine::InputSystem& input = engine.GetSystem<engine::InputSystem>();
  engine::SceneObject& camera = engine.CreateObject("Camera");
  FlyCamera* fly = nullptr;

  explicit FlyScene(bool development = false, bool withFly = true)
      : engine([development] {
          engine::EngineDef def;
          def.echoLog = false;
          def.development = development;
          return def;
        }()) {
    // The mouse rests in the middle of the screen, where the first turn is measured from.
    Mouse(engine.ScreenWidth() / 2, engine.ScreenHeight() / 2);
    camera.AddComponent<engine::Camera>();
    if (withFly)
      fly = &camera.AddComponent<FlyCamera>();
  }
  void Mouse(float x, float y) { input.Push({InputEvent::Kind::Move, 0, {x, y}, ""}); }
  void Key(const char* key, bool down) {
    // A key counts as held from its Key event until its KeyUp, so one push is enough for many
    // frames of flight.
    input.Push({down ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp, 0, {}, key});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(1.0f / 60);
  }
  Vector3 Position() const { return camera.GetTransform().Position(); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Sixty frames make one second, so the camera covers 10 units, and the yaw of 90 degrees turns
// that way onto +x. After the release it stops at once, without gliding on.
TEST(FlyCamera, WFliesTenUnitsASecondAlongItsOwnForward) {
  FlyScene s;
  s.camera.GetTransform().SetEulerAngles({0, 90, 0});  // facing +x
  s.Key("W", true);
  s.Frames(60);
  ExpectNear(s.Position(), {10, 0, 0}, 1e-3f);
  s.Key("W", false);
  s.Frames(10);
  ExpectNear(s.Position(), {10, 0, 0}, 1e-3f);
}

// All four keys are held together; A with D and R with F have to add up to no movement.
TEST(FlyCamera, OppositeKeysCancel) {
  FlyScene s;
  s.Key("A", true);
  s.Key("D", true);
  s.Key("R", true);
  s.Key("F", true);
  s.Frames(30);
  ExpectNear(s.Position(), {0, 0, 0}, 1e-6f);
}

TEST(FlyCamera, SprintBuildsUpButNeverPassesTheLimitAndFallsBackWhenReleased) {
  FlyScene s;
  s.Key("Left Shift", true);
  s.Key("D", true);
  float lastSpeed = 0;
  for (int i = 0; i < 600; ++i) {
    const float before = s.Position().x;
    s.Frames(1);
    // The speed is taken from the distance of one frame. After ten seconds x may be near 1000,
    // where neighbouring floats are about 0.00006 apart; times 60 that is some 0.004, which the
    // tolerance of 0.01 has to cover.
    const float speed = (s.Position().x - before) * 60;
    EXPECT_GE(speed, lastSpeed - 1e-2f) << i;
    EXPECT_LE(speed, 100 + 1e-2f) << i;
    lastSpeed = speed;
  }
  EXPECT_NEAR(lastSpeed, 100, 1e-2f);
  s.Key("Left Shift", false);
  s.Frames(20);
  // A third of a second after the release the sprint factor is back at exactly 1, and the next
  // frame moves at the plain 10 units a second.
  EXPECT_FLOAT_EQ(s.fly->totalRun, 1);
  const float before = s.Position().x;
  s.Frames(1);
  EXPECT_NEAR((s.Position().x - before) * 60, 10, 1e-2f);
}

// A pixel turns the camera by 0.35 degrees, so 100 pixels give 35. Moving the mouse up lowers the
// pitch: 100 pixels up make -35, read back as 325.
TEST(FlyCamera, TheMouseTurnsByItsMovementFromTheMiddleOfTheScreen) {
  const float cx = 1242 / 2, cy = 2208 / 2;
  struct Case {
    float dx, dy;
    float pitch, yaw;  // degrees after the turn, wrapped to 0..360
  } cases[] = {{100, 0, 0, 35}, {-100, 0, 0, 325}, {0, 100, 325, 0}, {0, -100, 35, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    FlyScene s;
    s.Frames(1);
    s.Mouse(cx + c.dx, cy + c.dy);
    s.Frames(1);
    const Vector3 angles = s.camera.GetTransform().EulerAngles();
    EXPECT_NEAR(angles.x, c.pitch, 1e-2f);
    EXPECT_NEAR(angles.y, c.yaw, 1e-2f);
    // A roll of zero may be read back as 360, which the remainder folds to 0.
    EXPECT_NEAR(std::fmod(angles.z, 360.0f), 0, 1e-2f);
    s.Frames(5);  // a still mouse turns nothing more
    EXPECT_NEAR(s.camera.GetTransform().EulerAngles().y, c.yaw, 1e-2f);
  }
  // Turned right, forward points to +x on the screen's right.
  FlyScene s;
  s.Frames(1);
  // 100 * 90 / 35 is about 257 pixels, which at 0.35 degrees each make a quarter turn.
  s.Mouse(cx + 100 * 90 / 35.0f, cy);
  s.Frames(1);
  ExpectNear(s.camera.GetTransform().Forward(), {1, 0, 0}, 1e-3f);
}

// Looking down at 45 degrees, a second of flight is 7.07 units forward and 7.07 down. V drops the
// downward part without stretching the rest to 10, so z ends at 7.07. The next second, without V,
// brings y to about 2.93, under the limit of 3.
TEST(FlyCamera, VKeepsTheHeightWhileFlyingForwardLookingDown) {
  FlyScene s;
  s.camera.GetTransform().localPosition = {0, 10, 0};
  s.camera.GetTransform().SetEulerAngles({45, 0, 0});  // looking down and forward
  s.Key("W", true);
  s.Key("V", true);
  s.Frames(60);
  ExpectNear(s.Position(), {0, 10, 10 * std::sqrt(0.5f)}, 1e-3f);
  s.Key("V", false);
  s.Frames(60);
  EXPECT_LT(s.Position().y, 10 - 7);  // without V it dives
}

TEST(FlyCameraSwitch, TheKeyPutsAFlyCameraOnTheStageCameraOnlyInDevelopmentBuilds) {
  for (bool development : {false, true}) {
    SCOPED_TRACE(development);
    FlyScene s(development, false);
    engine::Transform& target = s.engine.CreateObject("Target").GetTransform();
    s.engine.BeginCreationBatch();
    auto& chaser = s.camera.AddComponent<TargetChaser>();
    chaser.target = &target;
    auto& follow = s.camera.AddComponent<engine::FollowCamera>();
    follow.target = &target;
    s.engine.EndCreationBatch();
    s.engine.CreateObject("Switch").AddComponent<FlyCameraSwitch>();
    s.Frames(1);
    // Press and release reach the same frame, so a tap this short has to switch as well.
    s.Key(FlyCameraSwitch::kKey, true);
    s.Key(FlyCameraSwitch::kKey, false);
    s.Frames(2);
    EXPECT_EQ(s.camera.GetComponent<FlyCamera>() != nullptr, development);
    // The chaser and the follower are disabled while the fly camera is on, as they are bound to a
    // target on the same camera object.
    EXPECT_EQ(chaser.Enabled(), !development);
    EXPECT_EQ(follow.Enabled(), !development);
    // The second tap takes the fly camera off and enables both again. In the other build neither
    // tap changes anything, so the same expectations hold for both.
    s.Key(FlyCameraSwitch::kKey, true);
    s.Key(FlyCameraSwitch::kKey, false);
    s.Frames(2);
    EXPECT_EQ(s.camera.GetComponent<FlyCamera>(), nullptr);
    EXPECT_TRUE(chaser.Enabled());
    EXPECT_TRUE(follow.Enabled());
  }
}

}  // namespace
