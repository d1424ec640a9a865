// The cup level's timing: when the circle starts, how a tap is judged and aimed, and when tapping
// ends, with the real physics steps, cups and circle.
#include <gtest/gtest.h>

#include <cmath>

#include "cup_scene.h"
#include "src/game/kick/utils.h"

namespace cup_testing {
namespace {

TEST(CupManager, GetDurationIsTheFallTimeToTheCupsHeight) {
  struct Case {
    float above, vy, gravity, duration;
  };
  for (const Case& c : {Case{1.25f, 0, -10, 0.5f}, Case{0.6f, -2, -10, 0.2f},
                        Case{1.25f, 0, 10, 0.8f}}) {  // gravity up: no real root
    CupScene scene;
    scene.engine.GetSystem<engine::PhysicsWorld>().SetGravity({0, c.gravity, 0});
    scene.Body().SetVelocity({0, c.vy, 0});
    const Vector3 cup{0, 1, 0};
    EXPECT_NEAR(scene.manager->GetDuration(cup + Vector3(0, c.above, 0), cup, scene.Body()),
                c.duration, 1e-5)
        << c.above << " above at " << c.vy << " under " << c.gravity;
  }
}

TEST(CupManager, TheCircleStartsOnlyBelowTheVelocityThreshold) {
  CupScene scene;
  const Vector3 above = scene.RowPosition(0) + Vector3(0, 1.25f, 0);
  scene.Report(above, 0.1f);
  EXPECT_FALSE(scene.manager->IsTappable()) << "0.1 is not below 0.1";
  EXPECT_FALSE(scene.circle->IsAnimationing());
  scene.Report(above, 0.09f);
  EXPECT_TRUE(scene.manager->IsTappable());
  EXPECT_TRUE(scene.circle->IsAnimationing());
  EXPECT_TRUE(scene.circle->Object().ActiveSelf());
  EXPECT_TRUE(scene.model->Object().ActiveSelf());
  // Placed at the current cup, lasting the fall time there.
  EXPECT_EQ(scene.circle->GetTransform().Position(), scene.RowPosition(0));
  EXPECT_NEAR(scene.circle->m_duration,
              scene.manager->GetDuration(above, scene.RowPosition(0), scene.Body()), 1e-6);
}

TEST(CupManager, ATapAimsAtTheNextCupBelowTheThresholdAndOffItFromIt) {
  struct Case {
    float distance;
    float aimOffset;  // along z, with diffWeight (0, 0, 1)
  };
  for (const Case& c : {Case{0.19f, 0}, Case{0.2f, 0.2f}}) {
    SCOPED_TRACE(c.distance);
    CupScene scene;
    const Vector3 at = scene.RowPosition(0) + Vector3(0, c.distance, 0);
    scene.Report(at, 0);
    std::vector<float> tapped;
    scene.manager->onTapped.Add(engine::Callback<float>::Make(
        &tapped, nullptr, [&tapped](float d) { tapped.push_back(d); }));
    scene.manager->OnTapped();
    const ShotData& record = scene.Cup(0).shotData();
    const Vector3 aim = scene.RowPosition(1) + Vector3(0, 0, c.aimOffset);
    EXPECT_EQ(record.shotVector, Utils::GetShootSpeed(scene.engine, at, aim, 40));
    EXPECT_NEAR(record.distance, c.distance, 1e-6) << "the raw distance is kept";
    EXPECT_TRUE(record.isShotDataSet);
    EXPECT_EQ(record.delayFrame, 0);
    EXPECT_FALSE(scene.manager->IsTappable());
    // A second tap in the same hop changes nothing.
    scene.manager->OnTapped();
    EXPECT_EQ(tapped.size(), 1u);
    EXPECT_EQ(record.shotVector, Utils::GetShootSpeed(scene.engine, at, aim, 40));
  }
}

TEST(CupManager, ATapBeforeTheCircleStartedIsIgnored) {
  CupScene scene;
  scene.Report(scene.RowPosition(0) + Vector3(0, 1, 0), 2);  // rising: no start
  scene.manager->OnTapped();
  EXPECT_FALSE(scene.Cup(0).shotData().isShotDataSet);
}

TEST(CupManager, WithoutACircleNoTapIsEverAccepted) {
  CupScene scene(3, 1.25f, false);
  scene.Report(scene.RowPosition(0) + Vector3(0, 0.5f, 0), -1);
  scene.manager->OnTapped();
  EXPECT_FALSE(scene.manager->IsTappable());
  EXPECT_FALSE(scene.Cup(0).shotData().isShotDataSet);
}

TEST(CupManager, TheLastCupAimsAtTheGoal) {
  CupScene scene(1);
  ASSERT_EQ(scene.manager->CupObjects().size(), 2u);
  EXPECT_EQ(scene.manager->CupObjects()[1], nullptr) << "the goal carries no cup";
  const Vector3 at = scene.RowPosition(0);
  scene.Report(at, 0);
  scene.manager->OnTapped();
  EXPECT_EQ(scene.Cup(0).shotData().shotVector,
            Utils::GetShootSpeed(scene.engine, at, scene.RowPosition(1), 40));
}

class EndOfTapping : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.ball->GetTransform().SetPosition({50, 0, 0});  // out of every trigger
    scene.Report(cup + Vector3(0, 1.0f, 0), 0);          // starts the circle
    ASSERT_TRUE(scene.manager->IsTappable());
    scene.Report(cup + Vector3(0, 1.15f, 0), 3);  // a rise of 0.15
    scene.ball->GetTransform().SetPosition({50, 0, 0});
  }
  CupScene scene;
  Vector3 cup = scene.RowPosition(0);
};

TEST_F(EndOfTapping, TwoStepsAfterAFastRiseTheCircleGoesIdleAndTapsAreIgnored) {
  scene.Step();
  EXPECT_TRUE(scene.manager->IsTappable()) << "one step in";
  scene.Step();
  EXPECT_FALSE(scene.manager->IsTappable());
  EXPECT_EQ(scene.circle->animationState(), AnimationState::Idle);
  EXPECT_FALSE(scene.circle->Object().ActiveSelf());
  EXPECT_FALSE(scene.model->Object().ActiveSelf());
  scene.manager->OnTapped();
  EXPECT_FALSE(scene.Cup(0).shotData().isShotDataSet);
}

TEST_F(EndOfTapping, ATapWithinTheTwoStepsIsAcceptedAndTheCountdownLeavesTheCircle) {
  scene.Step();
  scene.manager->OnTapped();
  EXPECT_TRUE(scene.Cup(0).shotData().isShotDataSet);
  scene.Step(3);
  EXPECT_EQ(scene.circle->animationState(), AnimationState::Animation);
  EXPECT_TRUE(scene.circle->Object().ActiveSelf());
}

TEST(CupManager, AReportWhileTheCupHoldsTapDataChangesNothing) {
  CupScene scene;
  const Vector3 cup = scene.RowPosition(0);
  scene.Report(cup + Vector3(0, 0.5f, 0), 0);
  scene.manager->OnTapped();
  // A fast rise would start a countdown that hides the circle; with tap data it is not heard.
  scene.Report(cup + Vector3(0, 5, 0), 9);
  scene.ball->GetTransform().SetPosition({50, 0, 0});
  scene.circle->ChangeState(AnimationState::Animation);
  scene.Step(4);
  EXPECT_EQ(scene.circle->animationState(), AnimationState::Animation);
}

// The whole hop on the physics world: the circle runs for the fall, the tap comes as the rings
// meet, the cup throws at the landing, and the ball leaves with exactly the computed velocity,
// not halved by the touch that landed it.
TEST(CupHop, AnOnTimeTapThrowsTheBallOnWithTheExactVelocity) {
  CupScene scene(3, 1.25f);
  scene.LetGo();
  scene.Step();
  ASSERT_TRUE(scene.manager->IsTappable());
  EXPECT_NEAR(scene.circle->m_duration, 0.5f, 0.03f);
  while (scene.circle->m_elapedTime < scene.circle->m_duration - 0.05f)
    scene.Step();
  scene.manager->OnTapped();
  const ShotData& record = scene.Cup(0).shotData();
  ASSERT_TRUE(record.isShotDataSet);
  EXPECT_LT(record.distance, 0.2f);
  for (int i = 0; i < 20 && scene.ball->thrown.empty(); ++i)
    scene.Step();
  ASSERT_EQ(scene.ball->thrown.size(), 1u);
  EXPECT_EQ(scene.ball->after[0], record.shotVector);
  EXPECT_EQ(scene.manager->Count(), 1);
  EXPECT_TRUE(scene.Cup(0).WasShot());
  scene.Step();
  const Vector3 v = scene.Body().Velocity();
  EXPECT_NEAR(v.z, record.shotVector.z, 1e-3) << "the landing's halving came before the throw";
  EXPECT_NEAR(v.y, record.shotVector.y - 10 * 0.02f, 1e-3);
}

}  // namespace
}  // namespace cup_testing
