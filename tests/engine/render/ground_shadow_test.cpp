/*
 * Runs one engine frame for each ball position and checks that the disc lands below the ball at
 * ground height, with a diameter that depends on the ball's height above the ground.
 */
#include "engine/render/ground_shadow.h"

#include <gtest/gtest.h>

#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

TEST(GroundShadow, StaysUnderItsTargetAndShrinksWithHeight) {
  EngineDef def;
  def.echoLog = false;
  Engine engine(def);
  SceneObject& ball = engine.CreateObject("Ball");
  SceneObject& disc = engine.CreateObject("Shadow");
  disc.GetTransform().localScale = {1, 0.004f, 1};
  auto& shadow = disc.AddComponent<GroundShadow>();
  shadow.target = &ball.GetTransform();
  shadow.groundHeight = 0.02f;
  shadow.size = 0.9f;
  shadow.halfSizeHeight = 10;
  struct Case {
    Vector3 ball;
    // At y = 10.02 the ball is 10 above the ground, exactly halfSizeHeight, so 0.9 becomes 0.45. A
    // ball below the ground gets the full 0.9, not a larger disc.
    float diameter;
  } cases[] = {{{1, 0.02f, 2}, 0.9f}, {{-3, 10.02f, 4}, 0.45f}, {{0, -1, 0}, 0.9f}};
  for (const Case& c : cases) {
    ball.GetTransform().localPosition = c.ball;
    engine.Frame(kFrame);
    const Transform& t = disc.GetTransform();
    EXPECT_EQ(t.Position(), Vector3(c.ball.x, 0.02f, c.ball.z));
    EXPECT_NEAR(t.localScale.x, c.diameter, 1e-5f);
    EXPECT_NEAR(t.localScale.z, c.diameter, 1e-5f);
    EXPECT_FLOAT_EQ(t.localScale.y, 0.004f);  // the disc's thickness is its own
  }
}

}  // namespace
}  // namespace engine::test_support
