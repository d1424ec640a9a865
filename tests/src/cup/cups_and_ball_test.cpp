// The cups and their row, the cup-level ball, the goal cup and the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "cup_scene.h"
#include "src/core/variables.h"
#include "src/cup/goal_cup.h"
#include "src/cup/ground.h"
#include "src/cup/stuck_ball_fail.h"
#include "src/game/kick/ball.h"

namespace cup_testing {
namespace {

TEST(CupRow, GeneratedCupsStandAlongMinusZThenTheGoal) {
  CupScene scene(3);
  const auto& row = scene.manager->CupTransforms();
  // Fatal, because the loop below indexes expected by the row's own size and a longer row would
  // read past its end. Three cups and the goal make four entries.
  ASSERT_EQ(row.size(), 4u);
  const std::vector<Vector3> expected{{0, 1, 0}, {0, 1, -2}, {0, 1, -4}, {0, 1, -6}};
  for (size_t i = 0; i < row.size(); ++i)
    EXPECT_EQ(row[i]->Position(), expected[i]) << i;
  EXPECT_EQ(row.back()->Object().name, "Goal");
  // The generator hangs its cups under the object that carries it, and here the manager sits on
  // that same object.
  EXPECT_EQ(&row[0]->Parent()->Object(), &scene.manager->Object());
}

TEST(CupRow, HandPlacedActiveCupsComeFirstAndARowWithoutGoalIsReported) {
  Engine engine{QuietEngine()};
  engine::LogCapture log{engine.GetLog()};
  engine::ObjectTemplate cupTemplate;
  cupTemplate.Description() = CupDescription();
  engine.BeginCreationBatch();
  engine.CreateObject("Tap").AddComponent<TapManager>();
  SceneObject& row = engine.CreateObject("Row");
  for (const char* name : {"HandA", "Off", "HandB"}) {
    SceneObject& cup = engine.CreateObject(name, &row.GetTransform());
    cup.AddComponent<CollidableCup_0>();
    // The inactive cup must stay out of the row, so that the ball is not aimed at a cup that is
    // not in play.
    cup.SetActive(std::string(name) != "Off");
  }
  auto& generator = row.AddComponent<CollidableCupGenerator_0>();
  generator.cupObj = &cupTemplate;
  generator.cupNum = 1;
  generator.firstPosTransform = &row.GetTransform();
  auto& manager = row.AddComponent<CollidableCupManager_0>();
  engine.EndCreationBatch();
  std::vector<std::string> names;
  for (const engine::Ref<engine::Transform>& t : manager.CupTransforms())
    names.push_back(t->Object().name);
  // No frame has run yet: the row is complete as soon as the creation batch ends. Active
  // hand-placed cups keep their order as children, and the generated one follows under its
  // template's name. With goalObj left unset nothing closes the row, which gives the two log lines
  // below.
  EXPECT_EQ(names, (std::vector<std::string>{"HandA", "HandB", "Cup"}));
  EXPECT_TRUE(log.Contains("/Row: CollidableCupGenerator_0.goalObj is not set"));
  EXPECT_TRUE(log.Contains("/Row: CollidableCupManager_0: the row ends in a cup, not a goal"));
}

TEST(CupRow, AManagerWithoutGeneratorReportsAndIgnoresTaps) {
  Engine engine{QuietEngine()};
  engine::LogCapture log{engine.GetLog()};
  engine.CreateObject("Tap").AddComponent<TapManager>();
  auto& manager = engine.CreateObject("Row").AddComponent<CollidableCupManager_0>();
  engine.Frame(0.02f);
  // The tap arrives with an empty row, so the manager has to return without indexing a current
  // cup.
  manager.OnTapped();
  EXPECT_TRUE(log.Contains("/Row: CollidableCupManager_0: no CollidableCupGenerator_0"));
}

// A landing heard by a cup, then the steps it takes to throw.
class Landing : public ::testing::Test {
 protected:
  // With gravity off and the ball far from the row, the physics world brings about no landing of
  // its own. Each throw a test sees therefore comes from its own Land or Shot call. The body is
  // let go so that it moves as a dynamic one.
  void SetUp() override {
    scene.ball->GetTransform().SetPosition({50, 0, 0});  // out of every trigger
    scene.Body().useGravity = false;
    scene.LetGo();
    cup.AddOnShotListener(
        engine::Callback<bool, float>::Make(this, nullptr, [this](bool isFail, float d) {
          shots.push_back({isFail, d});
        }));
  }
  // Calls only the cup's handler. The ball's own handler, which halves the velocity, does not run,
  // so the recorded velocities are those of the throw alone. The default normal points straight
  // down, as from a ball on top of the cup.
  void Land(const Vector3& normalIntoCup = {0, -1, 0}) {
    cup.OnContactBegan(TouchFrom(scene.ball->Object(), normalIntoCup));
  }
  // Steps until the first throw, at most `limit`; the number of steps it took.
  int StepsToThrow(int limit = 20) {
    // The check comes before the step, so 0 means the throw happened before any step ran, and 7
    // that it happened during the seventh. The throws are not cleared, so a call after an earlier
    // throw returns 0 at once.
    for (int i = 0; i < limit; ++i) {
      if (!scene.ball->thrown.empty())
        return i;
      scene.Step();
    }
    // Tells a throw in the very last step, which the loop no longer checks, from none at all.
    return scene.ball->thrown.empty() ? -1 : limit;
  }
  struct Shot {
    bool isFail;
    float distance;
    bool operator==(const Shot&) const = default;
  };
  // Must stay declared before cup, whose initializer reads it.
  CupScene scene;
  CollidableCup_0& cup = scene.Cup(1);
  std::vector<Shot> shots;
};

TEST_F(Landing, ThrowsAtOnceWhenTheTapCameFirst) {
  // Sets by hand what OnTapped leaves in the record: the flag, no delay and the distance. The
  // distance comes back unchanged through the listener.
  cup.shotData().isShotDataSet = true;
  cup.shotData().delayFrame = 0;
  cup.shotData().distance = 0.05f;
  Land();
  EXPECT_EQ(StepsToThrow(), 0) << "in the landing's own contact handling";
  EXPECT_EQ(shots, (std::vector<Shot>{{false, 0.05f}}));
  EXPECT_TRUE(cup.WasShot());
}

TEST_F(Landing, ATapWithinTheWaitThrowsAtTheNextStep) {
  Land();
  scene.Step(3);
  EXPECT_TRUE(scene.ball->thrown.empty());
  // The delay is left as it was, with steps still to run after the three taken. The flag alone
  // ends the wait, since the cup looks at it again in each step.
  cup.shotData().isShotDataSet = true;
  cup.shotData().distance = 0.02f;
  EXPECT_EQ(StepsToThrow(), 1);
  EXPECT_EQ(shots, (std::vector<Shot>{{false, 0.02f}}));
}

TEST_F(Landing, WithoutATapACupThatDoesNotWaitFailsAfterSevenSteps) {
  Land();
  // Seven is the delayFrame a new record starts with, counted in physics steps.
  EXPECT_EQ(StepsToThrow(), 7);
  // A failed throw reports the fixed distance 10 instead of a measured one.
  EXPECT_EQ(shots, (std::vector<Shot>{{true, 10}}));
  EXPECT_EQ(scene.ball->after[0], Vector3(3, 6.5f, 0)) << "the cup's own throw";
  EXPECT_TRUE(cup.WasShot());
  // A second landing on it is ignored.
  Land();
  scene.Step(10);
  EXPECT_EQ(scene.ball->thrown.size(), 1u);
}

TEST_F(Landing, WithoutATapACupThatWaitsThrowsNeutrallyAndCatchesAgain) {
  cup.defaultShotData.doesWaitForInput = true;
  Land();
  EXPECT_EQ(StepsToThrow(), 7);
  // A neutral throw is no failure, and its distance of -1 cannot be mistaken for a measured one,
  // which is not negative.
  EXPECT_EQ(shots, (std::vector<Shot>{{false, -1}}));
  EXPECT_FALSE(cup.WasShot());
  Land();
  // One step more than the seven the wait takes, so the second throw has surely come.
  scene.Step(8);
  EXPECT_EQ(scene.ball->thrown.size(), 2u);
}

TEST_F(Landing, ASideTouchIsNoLandingAndACupThatDoesNotShootOnlyRecords) {
  // The square root of 0.5 keeps the slanted normal at length 1.
  const float s = std::sqrt(0.5f);
  Land({s, -s, 0});  // 45 degrees off the cup's up axis
  EXPECT_FALSE(cup.WasCollided());
  cup.d_doesShot = false;
  Land();
  EXPECT_TRUE(cup.WasCollided());
  // Ten steps outlast the wait of seven, so a throw that was merely delayed would show up here.
  scene.Step(10);
  EXPECT_TRUE(scene.ball->thrown.empty());
  EXPECT_TRUE(shots.empty());
}

TEST_F(Landing, ShotTwiceThrowsOnce) {
  cup.Shot(*scene.ball);
  cup.Shot(*scene.ball);
  EXPECT_EQ(scene.ball->thrown.size(), 1u);
}

TEST(CupRecord, ANewRecordAndAZeroVectorFallBackToTheCupsOwn) {
  const ShotData fresh;
  EXPECT_EQ(fresh.shotVector, Vector3(0, 0, 0));
  EXPECT_FALSE(fresh.doesWaitForInput);
  EXPECT_FALSE(fresh.isShotDataSet);
  EXPECT_EQ(fresh.delayFrame, 7);
  EXPECT_EQ(fresh.distance, 0);
  CupScene scene;
  CollidableCup_0& cup = scene.Cup(0);
  ShotData other;
  cup.shotData(&other);  // no shot in it
  // Compares addresses, not contents: a record whose vector is zero is not taken over, and the cup
  // goes on handing out its own default record.
  EXPECT_EQ(&cup.shotData(), &cup.defaultShotData);
}

TEST(CupBall, AThrowGivesExactlyItsVelocityForAnyMass) {
  for (float mass : {0.3f, 5.0f}) {
    CupScene scene;
    scene.LetGo();
    scene.Body().mass = mass;
    scene.Body().SetVelocity({3, -4, 0});
    ShotData shot;
    shot.shotVector = {0, 5, 2};
    scene.ball->Shot(shot);
    // The throw replaces the old velocity of (3, -4, 0) rather than adding to it. No step runs in
    // between, so gravity has not changed the value and it can be compared exactly.
    EXPECT_EQ(scene.Body().Velocity(), Vector3(0, 5, 2)) << mass;
  }
}

TEST(CupBall, StartingToTouchACupHalvesTheVelocityAndOtherBodiesLeaveIt) {
  CupScene scene;
  scene.LetGo();
  scene.Step();  // a new step: no throw in it
  SceneObject& ground = scene.engine.CreateObject("Ground");
  engine::Contact contact;
  contact.otherObject = &ground;
  scene.Body().SetVelocity({2, -6, 1});
  // The ground object carries no cup, so the ball keeps its full velocity.
  scene.ball->OnContactBegan(contact);
  EXPECT_EQ(scene.Body().Velocity(), Vector3(2, -6, 1));
  contact.otherObject = &scene.Cup(1).Object();
  scene.ball->OnContactBegan(contact);
  EXPECT_EQ(scene.Body().Velocity(), Vector3(1, -3, 0.5f));
}

TEST(CupBall, ReportsToEveryCupTriggerItIsInEachStep) {
  CupScene scene;
  std::vector<Vector3> reports;
  for (int i : {0, 1}) {
    scene.Cup(i).AddOnPrepareListener(engine::Callback<const PrepareData&>::Make(
        &reports, &scene.Cup(i),
        [&reports](const PrepareData& p) { reports.push_back(p.ballPos); }));
  }
  // Between cups 0 and 1, inside both triggers (each reaches from 0.5 before its cup to 1.7
  // behind it).
  scene.ball->GetTransform().SetPosition({0, 1.5f, -0.4f});
  // Along z, cup 0's trigger spans -0.5 to 1.7 and cup 1's -2.5 to -0.3, so -0.4 lies in the
  // narrow overlap. The ball is still kinematic and stays there for all three steps.
  scene.Step(3);
  EXPECT_EQ(reports.size(), 6u) << "two triggers, three steps";
}

TEST(CupEnd, TheGoalClearsWhateverCameBeforeAndTheGroundFailsOnlyAStageInPlay) {
  CupScene scene;
  SceneObject& goalObject = scene.engine.CreateObject("GoalCup");
  auto& goal = goalObject.AddComponent<GoalCup>();
  auto& ground = scene.engine.CreateObject("Ground").AddComponent<Ground>();
  engine::Contact fromBall = TouchFrom(scene.ball->Object(), {0, -1, 0});
  auto& ballCollider = *scene.ball->Object().GetComponent<engine::Collider>();

  ground.OnContactBegan(fromBall);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Fail);
  // The stage has already failed at this point, and the goal still turns it to Clear. The ground
  // does not do the reverse below.
  goal.OnTriggerEntered(ballCollider);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Clear);
  ground.OnContactBegan(fromBall);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Clear);

  // A ball of the shooting stages is not this level's ball.
  Variables::gameState.Set(scene.engine, GameState::Game);
  SceneObject& other = scene.engine.CreateObject("SoccerBall");
  auto& otherCollider = other.AddComponent<engine::SphereCollider>();
  other.AddComponent<MyAssets::Scripts::GameScene::Ball::SoccerBall>();
  goal.OnTriggerEntered(otherCollider);
  ground.OnContactBegan(TouchFrom(other, {0, -1, 0}));
  // The state was put back to Game above, so a Clear from the goal and a Fail from the ground
  // would both show.
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
}

// The ball, held by the scene (kinematic), is moved by hand.
TEST(CupEnd, ABallThatStaysNearOnePlaceFailsAStageInPlayAndOneThatMovesOnDoesNot) {
  CupScene scene;
  auto& stuck = scene.ball->Object().AddComponent<StuckBallFail>();
  stuck.radius = 0.6f;
  stuck.seconds = 1.5f;
  engine::Transform& ball = scene.ball->GetTransform();
  Variables::gameState.Set(scene.engine, GameState::Game);

  // Moving on, a little further than the radius each step, for 4 s.
  for (int i = 0; i < 200; ++i) {
    // Each move of 0.7 exceeds the radius of 0.6, so the wait begins anew every step and the 4 s
    // never add up to 1.5 s in one place.
    ball.SetPosition(ball.Position() + Vector3(0, 0, -0.7f));
    scene.Step();
  }
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
  // Rolling to and fro within the radius counts as lying still: 1.5 s is 75 steps of 0.02 s.
  for (int i = 0; i < 80; ++i) {
    // Even steps add 0.5 and odd ones take it back, so the ball is never more than 0.5 from where
    // it started, inside the 0.6 radius.
    ball.SetPosition(ball.Position() + Vector3(i % 2 ? -0.5f : 0.5f, 0, 0));
    scene.Step();
    // At i = 70, 71 steps or 1.42 s have passed, just short of the limit. The loop's full 80 steps
    // make 1.6 s, just beyond it.
    if (i == 70) {
      EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
    }
  }
  EXPECT_EQ(Variables::gameState.Get(), GameState::Fail);

  // A cleared stage stays cleared.
  Variables::gameState.Set(scene.engine, GameState::Clear);
  // The ball lies still for 2 s, longer than the limit, so only the cleared state keeps it from
  // failing.
  scene.Step(100);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Clear);
}

TEST(CupTap, ListenersRunPerRegistrationAndTheReceiverIsFoundAgainWhenReplaced) {
  Engine engine{QuietEngine()};
  SceneObject& first = engine.CreateObject("Tap");
  first.AddComponent<TapManager>();
  ASSERT_NE(TapManager::i(engine), nullptr);
  int taps = 0;
  const auto count = engine::Callback<>::Make(&taps, nullptr, [&taps] { ++taps; });
  TapManager::i(engine)->AddListener(count);
  TapManager::i(engine)->AddListener(count);
  // Shares only &taps with the registered callback, which is not enough to match, so both
  // registrations survive and the click below counts two.
  TapManager::i(engine)->RemoveListener(
      engine::Callback<>::Make(&taps, &first, [] {}));  // not there
  TapManager::i(engine)->OnPointerClick({});
  EXPECT_EQ(taps, 2);
  // Takes away one of the two equal registrations, so the next click adds one: 2 + 1 = 3.
  TapManager::i(engine)->RemoveListener(count);
  TapManager::i(engine)->OnPointerClick({});
  EXPECT_EQ(taps, 3);
  engine.Destroy(first);
  // A frame of no length lets the destruction take effect without moving time on.
  engine.Frame(0);
  EXPECT_EQ(TapManager::i(engine), nullptr);
  auto& second = engine.CreateObject("Tap2").AddComponent<TapManager>();
  EXPECT_EQ(TapManager::i(engine), &second);
}

// A cup that waits for the tap hops the ball in place until it comes: the ball hardly moves, yet
// it is in play, and a tap then throws it on to the next cup.
TEST(CupEnd, ABallHoppedByAWaitingCupIsNeverFailedAsStuckAndATapPlaysOn) {
  CupScene scene(3, 1.25f, true, /*cupsWait=*/true);
  // Straight up, so the ball comes down on the same cup; the template's throw has a sideways part
  // of 3. At 3 up against a gravity of 10 it is in the air for about 0.6 s.
  scene.Cup(0).defaultShotData.shotVector = {0, 3, 0};
  scene.ball->Object().AddComponent<StuckBallFail>();
  Variables::gameState.Set(scene.engine, GameState::Game);
  scene.LetGo();
  scene.Step(200);  // 4 s: more than twice the stuck ball's 1.5 s
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
  EXPECT_GE(scene.ball->thrown.size(), 4u) << "the cup kept hopping the ball";
  EXPECT_FALSE(scene.Cup(0).WasShot());
  EXPECT_LT(std::abs(scene.ball->GetTransform().Position().z), 0.3f);

  // The next time the ring closes, a tap.
  for (int i = 0; i < 100 && !(scene.manager->IsTappable() &&
                               scene.circle->m_elapedTime > scene.circle->m_duration - 0.1f);
       ++i) {
    scene.Step();
  }
  // The loop also ends after 100 steps without finding its moment, so this has to hold before the
  // tap means anything.
  ASSERT_TRUE(scene.manager->IsTappable());
  // The neutral hops are already in the list, so the throw caused by the tap is recognised as one
  // more than this count.
  const size_t throws = scene.ball->thrown.size();
  scene.manager->OnTapped();
  for (int i = 0; i < 20 && scene.ball->thrown.size() == throws; ++i)
    scene.Step();
  ASSERT_EQ(scene.ball->thrown.size(), throws + 1);
  EXPECT_TRUE(scene.Cup(0).WasShot());
  // The hops before the tap did not advance the row; only the tapped throw counts.
  EXPECT_EQ(scene.manager->Count(), 1);
  // Takes the latest entry, since the first ones belong to the hops. The row runs along -z, so a
  // throw to the next cup has a negative z.
  EXPECT_LT(scene.ball->after.back().z, -1) << "thrown on along the row";
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
}

}  // namespace
}  // namespace cup_testing
