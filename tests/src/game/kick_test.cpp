/*
 * Checks the kick from the launch formula up to the ball's flight. GetShootSpeed is tested first
 * on its own; KickController then uses it to launch a ball at its target and hands the ball a
 * curve whose size depends on angle thresholds and whose direction depends on the curve angle.
 * Flight tests record the path and measure how near it comes to the target. The remaining tests
 * cover unreachable or missing targets, changing the ball, random draws, and KickControllers,
 * which has to read the same scene fields and fail in the same way.
 */
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/type_table.h"
#include "shooting_scene.h"
#include "src/game/kick/kick_controllers.h"
#include "src/game/kick/shoot_ball.h"
#include "src/game/kick/utils.h"

namespace shooting_testing {
namespace {

// The message says that the object to launch or the target object is not set. It is searched for
// in the log as it stands, so a change of wording in the controller has to be made here too.
constexpr const char* kMissing = "射出するオブジェクトまたは標的のオブジェクトが未設定です。";

// With horizontal distance d, rise h and gravity g, the launch speed satisfies v² = g·d² /
// (2·cos²θ·(d·tan θ - h)). For d = 10, h = 0 and 45 degrees that is 981 / 10 = 98.1, so v is about
// 9.90 and each component 7.00. At 30 degrees with h = 8, d·tan θ is only 5.77, the bracket turns
// negative and no launch exists.
TEST(ShootSpeed, FollowsTheProjectileRelation) {
  struct Case {
    Vector3 from, to;
    float angle;
    Vector3 expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 10}, 45, {0, 7.00f, 7.00f}},
      {{0, 0, 0}, {0, 0, 10}, 30, {0, 5.32f, 9.22f}},
      {{0, 0, 0}, {0, 2, 10}, 30, {0, 6.58f, 11.40f}},
      {{0, 0, 0}, {0, 8, 10}, 30, {0, 0, 0}},             // out of reach
      {{0, 0, 0}, {0, 5, 0}, 45, {0, 0, 0}},              // straight above
      {{0, 3, 0}, {0, 0, 0}, 45, {0, 0, 0}},              // straight below
      {{1, 0, 1}, {4, 0, 5}, 45, {2.97f, 4.95f, 3.96f}},  // 5 m away along (3, 4)
  };
  for (const Case& c : cases) {
    const Vector3 v = Utils::GetShootSpeed(c.from, c.to, c.angle, -9.81f);
    // The expected vectors are rounded to two decimals, so the tolerance has to allow for that.
    EXPECT_NEAR(glm::distance(v, c.expected), 0, 0.02f)
        << c.to.y << " at " << c.angle << ": " << v.x << " " << v.y << " " << v.z;
  }
  Engine engine(QuietEngine());  // the engine's gravity serves when none is given
  EXPECT_EQ(Utils::GetShootSpeed(engine, {0, 0, 0}, {0, 0, 10}, 45),
            Utils::GetShootSpeed({0, 0, 0}, {0, 0, 10}, 45, -9.81f));
}

TEST(ShootSpeed, AnAimLineThroughTheTargetGivesNoLaunch) {
  // 10 × tan θ above a target 10 m away: the target sits on the aim line, which no finite speed
  // reaches. A target a little below it is reached, fast, along the aim line.
  for (const float angle : {45.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(angle);
    const float rise = 10 * std::tan(angle * 3.1415927f / 180.0f);
    // The rise is a rounded float, so d·tan θ - h may come out slightly above zero instead of
    // zero. The result must still be exactly no launch, not an enormous speed.
    EXPECT_EQ(Utils::GetShootSpeed({0, 0, 0}, {0, rise, 10}, angle, -9.81f), Vector3(0, 0, 0));
    const Vector3 below = Utils::GetShootSpeed({0, 0, 0}, {0, rise - 0.5f, 10}, angle, -9.81f);
    // Half a unit below the line, v² is 981 / cos²θ. That gives about 36 at 30 degrees, 44 at 45
    // and 63 at 60, all well over the limit.
    EXPECT_GT(glm::length(below), 20.0f);
    EXPECT_NEAR(glm::degrees(std::atan2(below.y, below.z)), angle, 0.01f);
  }
}

TEST(KickController, CurveFactorTakesTheLastThresholdReached) {
  Engine engine(QuietEngine());
  auto& kick = engine.CreateObject("Kick").AddComponent<KickController>();
  kick.lowCurveGravityRatio = 0.2f;
  kick.normalCurveGravityRatio = 0.5f;
  kick.highCurveGravityRatio = 0.9f;
  // Thresholds are inclusive: exactly 25 already takes the normal factor and exactly 35 the high
  // one. An angle below the lowest threshold gets 1, which leaves the curve at full strength.
  const std::pair<float, float> cases[] = {{-5, 1},    {0, 0.2f},  {24.9f, 0.2f},
                                           {25, 0.5f}, {35, 0.9f}, {60, 0.9f}};
  for (auto [angle, factor] : cases)
    EXPECT_FLOAT_EQ(kick.CalculateCurveGravityRatio(angle), factor);
  // Unordered thresholds: the last test that matches still wins.
  kick.highCurveGravityRatioSettingValue = 10;
  // At 30 the normal threshold of 25 matches as well, but the high one is tested later and
  // overrides it. A search for the nearest threshold below the angle would give 0.5 here.
  EXPECT_FLOAT_EQ(kick.CalculateCurveGravityRatio(30), 0.9f);
  EXPECT_FLOAT_EQ(kick.CalculateCurveGravityRatio(20), 0.9f);
}

// Both controllers take the kick's fields under the same flat scene names; the one that keeps
// them to itself is still set from scene data.
TEST(KickControllers, ReadTheKickFieldsUnderTheSameNames) {
  const engine::TypeTable& table = engine::TypeTable::Instance();
  const engine::ComponentType& open = *table.Find("KickController");
  const engine::ComponentType& fixed = *table.Find("KickControllers");
  auto names = [](const engine::ComponentType& type) {
    std::vector<std::string> out;
    for (const engine::FieldInfo& f : type.fields)
      out.push_back(f.name);
    return out;
  };
  // The lists are compared in order, so fields added to one controller must be added to the other
  // at the same position.
  EXPECT_EQ(names(open), names(fixed));
  ASSERT_NE(fixed.FindOperation("KickBall"), nullptr);

  Engine engine(QuietEngine());
  // Every plain field given a value of its own reads back the same from both: each name reaches
  // the same member in the two types (the references have no written form; their names match).
  auto& openKick = engine.CreateObject("Open").AddComponent<KickController>();
  // The written fields of a fresh controller serve as the template, so new plain fields are
  // covered without changing this test.
  engine::Json values = engine::WriteRecordFields(open, open.self(openKick));
  ASSERT_FALSE(values.empty());
  // The step grows with each number, so two fields with equal defaults end up different. Had one
  // type bound two names to each other's members, equal values would hide it.
  double step = 1;
  for (auto& [name, value] : values.items()) {
    if (value.is_boolean())
      value = !value.get<bool>();
    else if (value.is_number_integer())
      value = value.get<int>() + static_cast<int>(++step);
    else if (value.is_number())
      value = value.get<double>() + (step += 0.25);
  }
  auto& fixedKick = engine.CreateObject("Fixed read").AddComponent<KickControllers>();
  engine::NoReferences noRefs;
  // ReadEachField returns the problems it met, so an empty result means that each name and value
  // was accepted.
  EXPECT_TRUE(engine::ReadEachField(open, open.self(openKick), values, noRefs).empty());
  EXPECT_TRUE(engine::ReadEachField(fixed, fixed.self(fixedKick), values, noRefs).empty());
  EXPECT_EQ(engine::Json(engine::WriteRecordFields(open, open.self(openKick))), values);
  EXPECT_EQ(engine::Json(engine::WriteRecordFields(fixed, fixed.self(fixedKick))), values);

  auto& kick = engine.CreateObject("Fixed").AddComponent<KickControllers>();
  engine::NoReferences none;
  // The fields cannot be set from outside in this type, so they go in as scene data. The high
  // threshold is set to 30, and an angle of exactly 30 must then take the high factor.
  const auto problems = engine::ReadEachField(fixed, fixed.self(kick),
                                              {{"lowCurveGravityRatio", 0.2},
                                               {"normalCurveGravityRatio", 0.5},
                                               {"highCurveGravityRatio", 0.9},
                                               {"highCurveGravityRatioSettingValue", 30}},
                                              none);
  EXPECT_TRUE(problems.empty());
  EXPECT_FLOAT_EQ(kick.CalculateCurveGravityRatio(10), 0.2f);
  EXPECT_FLOAT_EQ(kick.CalculateCurveGravityRatio(25), 0.5f);
  EXPECT_FLOAT_EQ(kick.CalculateCurveGravityRatio(30), 0.9f);
}

TEST(KickController, CurveDirectionTurnsAboutTheVertical) {
  const std::pair<float, Vector3> cases[] = {{90, {0, 0, -2}}, {0, {2, 0, 0}}, {180, {-2, 0, 0}}};
  for (auto [curveAngle, expected] : cases) {
    Engine engine(QuietEngine());
    auto& ball = MakeBall(engine, "Ball", {0, 0, 0});
    auto& kick = MakeKick(engine, ball, MakeTarget(engine, "Target", {0, 0, 10}), 45);
    // Equal factors take the angle thresholds out of play: the curve strength is 4 × 0.5 = 2
    // whatever the kick angle. The cases then differ only in direction, which starts at +x for 0
    // degrees and turns to -z at 90.
    kick.normalCurveGravityRatio = kick.lowCurveGravityRatio = kick.highCurveGravityRatio = 0.5f;
    kick.xCurveGravity = 4;
    kick.xCurveAngle = curveAngle;
    kick.KickBall();
    EXPECT_TRUE(ball.isCurving());
    EXPECT_NEAR(glm::distance(ball.xCurveGravity, expected), 0, 1e-5f) << curveAngle;
  }
}

// Kicks a free-flying ball (no ground) and returns how close its centre came to the target.
float KickAndMeasure(const Vector3& from, const Vector3& to, float angle,
                     Vector3* launch = nullptr) {
  Engine engine(QuietEngine());
  auto& ball = MakeBall(engine, "Ball", from);
  auto& path = ball.Object().AddComponent<PathRecorder>();
  auto& kick = MakeKick(engine, ball, MakeTarget(engine, "Target", to), angle);
  // One frame passes before the kick, so the components have had their first frame by the time it
  // is called.
  engine.Frame(1.0f / 60);
  kick.Invoke("KickBall", 0);
  engine.Frame(1.0f / 60);
  // The velocity is read right after the frame that kicks. Each further physics step would add
  // about 9.81 × 0.02 = 0.2 downwards, far more than the caller's tolerance.
  if (launch)
    *launch = ball.rigidBody()->Velocity();
  EXPECT_FALSE(ball.rigidBody()->isKinematic);
  // Four seconds leave ample time to pass the target: 10 units at 45 degrees take about 10 / 7.00
  // = 1.4 s.
  RunSeconds(engine, 4.0f);
  return ClosestApproach(path.path, to);
}

TEST(KickController, KickedBallPassesThroughItsTarget) {
  struct Case {
    Vector3 to;
    float angle;
  } cases[] = {{{0, 0, 10}, 45}, {{0, 0, 10}, 30}, {{0, 2, 10}, 30}};
  for (const Case& c : cases) {
    Vector3 launch;
    EXPECT_LT(KickAndMeasure({0, 0, 0}, c.to, c.angle, &launch), 0.11f) << c.to.y << " " << c.angle;
    EXPECT_NEAR(glm::distance(launch, Utils::GetShootSpeed({0, 0, 0}, c.to, c.angle, -9.81f)), 0,
                1e-4f);
  }
}

TEST(KickController, KickedBallPassesThroughRandomReachableTargets) {
  // The fixed seed gives the same targets in each run, so a failure can be repeated.
  engine::Random random(7);
  int tried = 0;
  while (tried < 25) {
    const Vector3 from{random.Range(-5.0f, 5.0f), random.Range(0.0f, 2.0f),
                       random.Range(-5.0f, 5.0f)};
    const float heading = random.Range(0.0f, 6.283f);
    const float distance = random.Range(3.0f, 10.0f);
    const Vector3 to = from + Vector3(std::cos(heading) * distance, random.Range(-1.5f, 2.5f),
                                      std::sin(heading) * distance);
    // Targets too near the aim line are skipped below. At distance 3 and 20 degrees the line rises
    // 1.09, so a target 1 unit higher is dropped because 1.09 is less than 1.5.
    const float angle = random.Range(20.0f, 60.0f);
    // Targets steeper than the launch elevation are out of reach by design.
    if (distance * std::tan(angle * engine::kDegToRad) < to.y - from.y + 0.5f)
      continue;
    // Only targets that are kept are counted, so 25 kicks are made however many draws are skipped.
    ++tried;
    EXPECT_LT(KickAndMeasure(from, to, angle), 0.11f)
        << "from " << from.x << "," << from.y << "," << from.z << " to " << to.x << "," << to.y
        << "," << to.z << " at " << angle;
  }
}

TEST(KickController, UnreachableTargetGivesNoLaunchButTheCurveStillActs) {
  Engine engine(QuietEngine());
  auto& ball = MakeBall(engine, "Ball", {0, 10, 0});
  // The target is 8 higher and 10 away, while the aim line at 30 degrees rises only 5.77 over that
  // distance, so no speed can reach it.
  auto& kick = MakeKick(engine, ball, MakeTarget(engine, "Target", {0, 18, 10}), 30);
  kick.lowCurveGravityRatio = kick.normalCurveGravityRatio = kick.highCurveGravityRatio = 1;
  kick.xCurveGravity = 3;
  ball.rigidBody()->SetVelocity({5, 5, 5});  // a previous velocity is ignored
  kick.KickBall();
  EXPECT_EQ(ball.rigidBody()->Velocity(), Vector3(0));
  EXPECT_TRUE(ball.isCurving());
  RunSeconds(engine, 1.0f);
  const Vector3 p = ball.GetTransform().Position();
  // A constant sideways pull of 3 for one second gives 0.5 × 3 × 1² = 1.5. Gravity takes about 4.9
  // off the height of 10 in the same time.
  EXPECT_NEAR(p.x, 0.5f * 3 * 1.0f, 0.1f);  // drifted sideways under the curve
  EXPECT_LT(p.y, 6);                        // while falling
  EXPECT_NEAR(p.z, 0, 1e-4f);
}

TEST(KickController, MissingTargetIsLoggedOncePerAttemptAndStopsTheChain) {
  Engine engine(QuietEngine());
  engine::LogCapture log(engine.GetLog());
  auto& ball = MakeBall(engine, "Ball", {0, 1, 0});
  auto& kick = MakeKick(engine, ball, MakeTarget(engine, "Target", {0, 0, 10}), 45);
  kick.targetObject = nullptr;
  kick.xCurveGravity = 3;
  auto& shooter = engine.CreateObject("Shooter").AddComponent<ShootBall>();
  shooter.kickController = &kick;
  shooter.ball = &ball;
  shooter.isWait = false;
  // The kick starts from the shooter, so the whole chain is run: the shooter tells the ball, then
  // calls the controller, which finds no target.
  shooter.Invoke("StartKickWait", 0.1f);
  RunSeconds(engine, 0.2f);
  ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find(kMissing), std::string::npos);
  EXPECT_EQ(ball.shots, 1);                     // the ball was told before the kick failed
  EXPECT_FALSE(ball.rigidBody()->isKinematic);  // stopped and made free first
  EXPECT_FALSE(ball.isCurving());               // but neither launched nor curving
  RunSeconds(engine, 0.2f);
  // The target direction was +z, so a speed of zero here shows that no launch came late either.
  EXPECT_NEAR(ball.rigidBody()->Velocity().z, 0, 1e-6f);
  shooter.Invoke("StartKickWait", 0);
  RunSeconds(engine, 0.1f);
  // The capture keeps adding up, so the total of 2 means one new error for the second attempt.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);

  // The scene-data-only twin fails the same way.
  auto& fixed = engine.CreateObject("Fixed").AddComponent<KickControllers>();
  // Nothing is set on this controller, so neither an object to launch nor a target is there.
  fixed.Invoke("KickBall", 0);
  RunSeconds(engine, 0.1f);
  ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 3u);
}

TEST(KickController, SetBallAndChangeLayerRetargetTheBall) {
  Engine engine(QuietEngine());
  engine.SetLayerName(8, "Ball");
  auto& first = MakeBall(engine, "First", {0, 0, 0});
  auto& second = MakeBall(engine, "Second", {3, 0, 0});
  second.Object().layer = 8;
  auto& kick = MakeKick(engine, first, MakeTarget(engine, "Target", {0, 0, 10}), 45);
  // The controller holds the ball in three references. All of them must move together, or a kick
  // would aim from one ball and launch another.
  kick.setBall(second);
  EXPECT_EQ(kick.throwingObject.Get(), &second.Object());
  EXPECT_EQ(kick.startBallObject.Get(), &second.Object());
  EXPECT_EQ(kick.ballRig.Get(), second.rigidBody());
  // The layer change has to follow setBall, because it applies to the ball that is set at the
  // time.
  kick.ChangeLayer();
  EXPECT_EQ(second.Object().layer, 0);
  kick.KickBall();
  EXPECT_GT(glm::length(second.rigidBody()->Velocity()), 1);
  EXPECT_EQ(first.rigidBody()->Velocity(), Vector3(0));
}

TEST(KickController, RandomAngleIsDrawnOnceBeforeTheStrength) {
  Engine engine(QuietEngine());
  auto& ball = MakeBall(engine, "Ball", {0, 0, 0});
  // The fixed angle is 0, which could not reach a level target, so a proper launch shows that the
  // drawn angle was used.
  auto& kick = MakeKick(engine, ball, MakeTarget(engine, "Target", {0, 0, 10}), 0);
  kick.isRandomKickingAngle = kick.isRandomCurveGravity = true;
  kick.minKickingAngle = 30;
  kick.maxKickingAngle = 50;
  kick.minCurveGravity = 1;
  kick.maxCurveGravity = 2;
  kick.lowCurveGravityRatio = kick.normalCurveGravityRatio = kick.highCurveGravityRatio = 1;
  // A second generator with the same seed repeats the draws only if the kick takes them in the
  // same order and number. An extra draw, or strength before angle, would make both checks below
  // fail.
  engine::Random replay(1);  // the engine's seed
  const float angle = replay.Range(30.0f, 50.0f);
  const float strength = replay.Range(1.0f, 2.0f);
  kick.KickBall();
  EXPECT_NEAR(glm::distance(ball.rigidBody()->Velocity(),
                            Utils::GetShootSpeed({0, 0, 0}, {0, 0, 10}, angle, -9.81f)),
              0, 1e-4f);
  // All ratios are 1, so the drawn strength arrives unscaled.
  EXPECT_FLOAT_EQ(ball.xCurveGravity.x, strength);
}

}  // namespace
}  // namespace shooting_testing
