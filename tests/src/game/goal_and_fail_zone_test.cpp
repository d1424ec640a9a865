/*
 * Flings tagged balls into a goal volume and a fail zone and checks which ending the stage takes,
 * which animation is requested, and what becomes of balls and trails. EndScene supplies the
 * engine, the registry, the counting player and both volumes, with Lose already on the fail zone;
 * each test adds the goal component it needs. Results are read from the static Variables and from
 * the counters, so a scene has to start with the singletons reset. The last tests cover the
 * runner's clear area and the random push on floor landings, the latter in an engine of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shooting_scene.h"
#include "src/core/variables.h"
#include "src/game/goals/goal_object.h"
#include "src/game/goals/lose.h"
#include "src/game/goals/stage_result_switch.h"
#include "src/game/kick/random_change_add_direction.h"
#include "src/game/registry/player_controller.h"
#include "src/game/registry/service_locator.h"
#include "src/game/runner/clear_area.h"
#include "support/game_fixture.h"

namespace shooting_testing {
namespace {

using MyAssets::Scripts::GameScene::Goal::FruitsGoal;
using MyAssets::Scripts::GameScene::Goal::GoalObject;
using MyAssets::Scripts::GameScene::Goal::WaterGoal;
using MyAssets::Scripts::GameScene::Lose::Lose;
using MyAssets::Scripts::GameScene::Player::PlayerAnimation;
using MyAssets::Scripts::GameScene::Player::PlayerController;

// Counts the animation requests that goal and fail zone make through the player controller, so a
// test can tell how often an ending was reported, not just that it was.
class CountingPlayerAnimation : public PlayerAnimation {
 public:
  int shots = 0, wins = 0, loses = 0;
  void OnFirstFrame() override {}  // no automatic shot, and no figure to drive
  void ShootAnim() override { ++shots; }
  void PlayWinAnim() override { ++wins; }
  void PlayLoseAnim() override { ++loses; }
};

// Only ClearGame matters to the clear area test. The other overrides are empty so that the class
// can be created and has no effect of its own.
class CountingRunner : public engine::Component,
                       public MyAssets::Scripts::GameScene::Level14::IMoveController {
 public:
  int clears = 0;
  void StartRun() override {}
  void ClearGame() override { ++clears; }
  void IsActionTrue() override {}
  void ChangePower() override {}
  void ActionFlow() override {}
  void ActionEnd() override {}
};

// A registry with a counting player; a goal volume at z = 5 and a fail zone at z = -5, both
// across the x axis; balls are flung at them without gravity.
struct EndScene {
  // The engine is declared first because the references below are initialised from objects it
  // creates, and members are initialised in declaration order.
  Engine engine{QuietEngine()};
  CountingPlayerAnimation& player;
  SceneObject& goalVolume;
  SceneObject& loseVolume;

  EndScene()
      : player(engine.CreateObject("Player").AddComponent<CountingPlayerAnimation>()),
        goalVolume(MakeTrigger(engine, "Goal", {0, 1, 5}, {10, 4, 1})),
        loseVolume(MakeTrigger(engine, "Out", {0, 1, -5}, {10, 4, 1})) {
    // The registry and the stage variables are static and outlive a scene. The reset has to come
    // before the registry is filled, or it could undo the entries made below.
    ResetSingletons();
    auto& controller = player.Object().AddComponent<PlayerController>();
    controller.playerAnimation = &player;
    engine.CreateObject("Registry").AddComponent<ServiceLocator>().playerController = &controller;
    // Only the fail zone gets its component here. The goal volume stays a bare trigger, so that
    // each test can choose GoalObject, FruitsGoal, WaterGoal or ClearArea.
    loseVolume.AddComponent<Lose>();
  }
  ~EndScene() { ResetSingletons(); }

  // A ball at (x, 1, 0) moving at 10 units/s along +z (dz > 0) or -z.
  CountingBall& Fling(const std::string& name, float x, float dz, const char* tag = "SoccerBall") {
    // The volumes lie 5 units either way along z, so a flung ball reaches one in about half a
    // second. With dz = 0 the ball rests between them and touches neither, which is how the tests
    // make a configured ball that never arrives.
    CountingBall& b = MakeBall(engine, name, {x, 1, 0});
    b.Object().tag = tag;
    b.rigidBody()->isKinematic = false;
    b.rigidBody()->useGravity = false;
    b.rigidBody()->SetVelocity({0, 0, dz * 10});
    // Nothing calls StartShoot here, so the trail is switched on by hand. Without this, a test
    // that expects an ending to switch it off would prove nothing.
    b.trailRenderer->SetEnabled(true);
    return b;
  }

  // One ball after another, a second apart, each towards the goal (+1) or the fail zone (-1).
  void FlingInTurn(const std::vector<float>& directions) {
    // Each ball starts half a unit further along -x, so it does not appear in the path of an
    // earlier one. The volumes are 10 wide and reach from x = -5 to 5, which leaves room for about
    // ten balls.
    float x = 0;
    for (float d : directions) {
      Fling("Ball", x, d);
      x -= 0.5f;
      RunSeconds(engine, 1.0f);
    }
  }
};

// Two balls are needed to show whose trail is ended: the goal switches off the one set in its ball
// field, not the one that flew in.
TEST(GoalObject, ClearsTheStageAndSwitchesOffTheConfiguredBallsTrail) {
  EndScene s;
  auto& goal = s.goalVolume.AddComponent<GoalObject>();
  auto& configured = s.Fling("Configured", 3, 0);  // never moves: the trail is still its
  goal.ball = &configured;
  goal.isGoal = true;  // the first frame starts it false
  RunSeconds(s.engine, 0.05f);
  EXPECT_FALSE(goal.IsGoal());
  auto& ball = s.Fling("Ball", 0, 1);
  RunSeconds(s.engine, 1.0f);
  EXPECT_TRUE(goal.IsGoal());
  EXPECT_EQ(s.player.wins, 1);
  EXPECT_EQ(s.player.loses, 0);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Clear);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
  EXPECT_FALSE(configured.trailRenderer->Enabled());
  EXPECT_TRUE(ball.trailRenderer->Enabled());  // not the goal's ball
  EXPECT_FALSE(ball.Object().IsDestroyed());
}

// Whichever of goal and fail zone comes first sets the screen state; the other only plays its
// animation. Later balls repeat the animation request but never the assignment.
TEST(GoalObject, OnlyTheFirstEndingAssignsTheScreenState) {
  struct Case {
    const char* name;
    std::vector<float> directions;  // one ball each, in turn: +1 to the goal, -1 to the fail zone
    int wins, loses;
    ScreenState result;
  } cases[] = {
      {"goal", {1}, 1, 0, ScreenState::Clear},
      {"fail zone", {-1}, 0, 1, ScreenState::Failed},
      {"fail zone then goal", {-1, 1}, 1, 1, ScreenState::Failed},
      {"goal then fail zone", {1, -1}, 1, 1, ScreenState::Clear},
      {"two goals", {1, 1}, 2, 0, ScreenState::Clear},
  };
  for (const Case& c : cases) {
    EndScene s;
    auto& goal = s.goalVolume.AddComponent<GoalObject>();
    goal.ball = &s.Fling("Configured", 3, 0);
    s.FlingInTurn(c.directions);
    // In the "fail zone then goal" case the win is still counted although the state stays Failed:
    // the animation request is made before and apart from the guarded assignment.
    EXPECT_EQ(s.player.wins, c.wins) << c.name;
    EXPECT_EQ(s.player.loses, c.loses) << c.name;
    EXPECT_EQ(Variables::screenState.Get(), c.result) << c.name;
    EXPECT_EQ(Variables::gameState.Get(), GameState::Game) << c.name;
  }
}

// The same endings with a result switch in the scene: once the first ending is in, the other
// volume is taken out, so the later ball is not heard of at all.
TEST(StageResultSwitch, TheFirstEndingTakesTheOtherOneOut) {
  struct Case {
    const char* name;
    std::vector<float> directions;
    int wins, loses;
    ScreenState result;
  } cases[] = {
      {"fail zone then goal", {-1, 1}, 0, 1, ScreenState::Failed},
      {"goal then fail zone", {1, -1}, 1, 0, ScreenState::Clear},
      {"two goals", {1, 1}, 2, 0, ScreenState::Clear},
  };
  for (const Case& c : cases) {
    EndScene s;
    auto& goal = s.goalVolume.AddComponent<GoalObject>();
    goal.ball = &s.Fling("Configured", 3, 0);
    auto& results = s.engine.CreateObject("Result").AddComponent<StageResultSwitch>();
    // The lists are crossed: a failed stage switches off the goal volume and a cleared one the
    // fail zone. The volume that ended the stage stays active, which is why two goals still count
    // two wins.
    results.offWhenFailed = {&s.goalVolume};
    results.offWhenCleared = {&s.loseVolume};
    s.FlingInTurn(c.directions);
    EXPECT_EQ(s.player.wins, c.wins) << c.name;
    EXPECT_EQ(s.player.loses, c.loses) << c.name;
    EXPECT_EQ(Variables::screenState.Get(), c.result) << c.name;
    // Just one volume stays active, and it has to be the one that matches the result.
    EXPECT_EQ(s.goalVolume.ActiveSelf(), c.result == ScreenState::Clear) << c.name;
    EXPECT_EQ(s.loseVolume.ActiveSelf(), c.result == ScreenState::Failed) << c.name;
  }
}

TEST(GoalObject, NothingButABallInPlayCounts) {
  for (const char* tag : {"Finish", "Player", "Untagged"}) {
    EndScene s;
    auto& goal = s.goalVolume.AddComponent<GoalObject>();
    goal.ball = &s.Fling("Configured", 3, 0);
    // Destruction is switched on so that a wrongly accepted object would also show by vanishing,
    // not only through the counters.
    goal.isDestroy = true;
    auto& in = s.Fling("In", 0, 1, tag);
    // This one flies to the fail zone at x = 1, clear of the other, so both volumes are tried with
    // the same tag in one run.
    auto& out = s.Fling("Out", 1, -1, tag);
    RunSeconds(s.engine, 1.0f);
    EXPECT_EQ(s.player.wins + s.player.loses, 0) << tag;
    EXPECT_FALSE(goal.IsGoal()) << tag;
    EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game) << tag;
    EXPECT_TRUE(out.trailRenderer->Enabled()) << tag;
    EXPECT_FALSE(in.Object().IsDestroyed()) << tag;
  }
}

TEST(GoalObject, DestroysTheArrivingBallAndStillEndsTheConfiguredTrail) {
  EndScene s;
  auto& goal = s.goalVolume.AddComponent<GoalObject>();
  auto& configured = s.Fling("Configured", 3, 0);
  goal.ball = &configured;
  goal.isDestroy = true;
  auto& ball = s.Fling("Ball", 0, 1);
  // The engine handle is taken while the ball still exists and reads null once it is destroyed.
  // The plain reference must not be used after the run, since it would dangle.
  const engine::Ref<SceneObject> arriving = &ball.Object();
  RunSeconds(s.engine, 1.0f);
  EXPECT_EQ(arriving.Get(), nullptr);
  EXPECT_FALSE(configured.trailRenderer->Enabled());
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Clear);
  EXPECT_EQ(s.player.wins, 1);
}

// Unlike the goal, the fail zone has no configured ball: it ends the trail of whichever ball
// enters, and the resting one keeps its own.
TEST(Lose, FailsTheStageAndSwitchesOffTheArrivingBallsTrail) {
  EndScene s;
  auto& ball = s.Fling("Ball", 0, -1);
  auto& other = s.Fling("Other", 3, 0);
  RunSeconds(s.engine, 1.0f);
  EXPECT_FALSE(ball.trailRenderer->Enabled());
  EXPECT_TRUE(other.trailRenderer->Enabled());
  EXPECT_EQ(s.player.loses, 1);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Failed);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
}

// The tag alone decides that the stage is failed. The object has no ball component and so no trail
// to switch off, and that must not be logged as an error.
TEST(Lose, ATaggedObjectWithoutABallStillFailsTheStage) {
  EndScene s;
  SceneObject& bare = MakeTrigger(s.engine, "Bare", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
  bare.tag = "SoccerBall";
  auto& body = bare.AddComponent<engine::RigidBody>();
  body.useGravity = false;
  body.SetVelocity({0, 0, -10});
  // MakeTrigger is used only to get an object with a box. The box is made solid here, so that a
  // solid body enters the zone's trigger as a ball would.
  bare.GetComponent<engine::BoxCollider>()->isTrigger = false;
  engine::LogCapture log(s.engine.GetLog());
  RunSeconds(s.engine, 1.0f);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Failed);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST(GoalObject, WithoutAPlayerInTheRegistryTheGoalIsLoggedNotCrashed) {
  EndScene s;
  auto& goal = s.goalVolume.AddComponent<GoalObject>();
  goal.ball = &s.Fling("Configured", 3, 0);
  // The registry itself stays and only its player entry is cleared, so the lookup gets as far as
  // the missing controller.
  ServiceLocator::i->playerController = nullptr;
  engine::LogCapture log(s.engine.GetLog());
  s.Fling("Ball", 0, 1);
  s.Fling("Lost", 1, -1);
  RunSeconds(s.engine, 1.0f);
  const auto errors = log.Texts(engine::LogLevel::Error);
  // One error comes from the goal and one from the fail zone, each reached by its own ball.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("playerController"), std::string::npos) << errors[0];
  // The flow stops where the animation was asked for, as it would on a missing reference.
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game);
}

TEST(FruitsGoal, FreezesTheThrownFruitWhereItIs) {
  EndScene s;
  auto& goal = s.goalVolume.AddComponent<FruitsGoal>();
  auto& fruit = s.Fling("Fruit", 0, 1);
  // Fling switches gravity off. It goes back on here because the goal is expected to turn it off,
  // and the last checks would otherwise pass by themselves.
  fruit.rigidBody()->useGravity = true;
  goal.ball = &fruit;
  goal.shootingFruitsRigidbody = fruit.rigidBody();
  // The ball enters the volume after about 0.45 s, having dropped about 1 unit from y = 1. That is
  // still inside, as the volume spans y from -1 to 3.
  RunSeconds(s.engine, 0.6f);
  ASSERT_EQ(Variables::screenState.Get(), ScreenState::Clear);
  const Vector3 at = fruit.GetTransform().Position();
  // An unfrozen ball would travel about 10 units in this second, so the small tolerance below
  // leaves no doubt.
  RunSeconds(s.engine, 1.0f);
  EXPECT_FALSE(fruit.rigidBody()->useGravity);
  EXPECT_LT(glm::distance(fruit.GetTransform().Position(), at), 1e-3f);
  EXPECT_FALSE(fruit.trailRenderer->Enabled());
}

// The place is set in both runs and only the effect object is left out in the second. A goal
// without an effect must still clear the stage and log no error.
TEST(WaterGoal, ShowsItsEffectAtTheSetPlaceOrOnlyClears) {
  for (bool withEffect : {true, false}) {
    EndScene s;
    auto& goal = s.goalVolume.AddComponent<WaterGoal>();
    goal.ball = &s.Fling("Configured", 3, 0);
    SceneObject& effect = s.engine.CreateObject("Splash");
    // The effect starts hidden, so its active state afterwards tells whether the goal showed it.
    effect.SetActive(false);
    SceneObject& place = MakeTarget(s.engine, "Place", {2, 0.5f, 6});
    goal.effectSetTransform = &place.GetTransform();
    if (withEffect)
      goal.effectObject = &effect;
    engine::LogCapture log(s.engine.GetLog());
    s.Fling("Ball", 0, 1);
    RunSeconds(s.engine, 1.0f);
    EXPECT_EQ(Variables::screenState.Get(), ScreenState::Clear);
    EXPECT_EQ(effect.ActiveSelf(), withEffect);
    if (withEffect) {
      EXPECT_LT(glm::distance(effect.GetTransform().Position(), Vector3(2, 0.5f, 6)), 1e-5f);
    }
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  }
}

TEST(ClearArea, OnlyTheRunnerFinishesTheRun) {
  EndScene s;
  auto& runner = s.engine.CreateObject("Runner").AddComponent<CountingRunner>();
  // The clear area reaches the runner through the registry, so the entry has to be set before
  // anything tagged "Player" arrives.
  ServiceLocator::i->iMoveController = &runner;
  s.goalVolume.AddComponent<ClearArea>();
  s.Fling("Ball", 0, 1);
  RunSeconds(s.engine, 1.0f);
  EXPECT_EQ(runner.clears, 0);
  // This is the same kind of ball as before and differs only in its tag, which shows that the tag
  // picks out the runner.
  s.Fling("Runner", 1, 1, "Player");
  RunSeconds(s.engine, 1.0f);
  EXPECT_EQ(runner.clears, 1);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game);  // it sets nothing itself
}

// A ball dropped on a slab: tagged "Floor", every landing pushes it sideways within the
// integer range, never up; any other ground leaves it alone.
TEST(RandomChangeAddDirection, PushesSidewaysOnEveryFloorLanding) {
  for (const char* floorTag : {"Floor", "Untagged"}) {
    // The push is random, so several seeds are tried. Each one is fixed through the engine
    // definition, which makes a failing seed repeatable.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      engine::EngineDef def = QuietEngine();
      def.seed = seed;
      Engine engine(def);
      SceneObject& floor = engine.CreateObject("Floor");
      floor.tag = floorTag;
      floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
      floor.GetTransform().localPosition = {0, -0.5f, 0};
      auto& ball = MakeBall(engine, "Ball", {0, 0.5f, 0}, 0.1f, 1.0f);
      ball.rigidBody()->isKinematic = false;
      // Without bounce, any upward speed would have to come from the push itself, which is what
      // the limit on maxUp checks.
      ball.rigidBody()->bounciness = 0;
      ball.trailRenderer->SetEnabled(true);
      ball.Object().AddComponent<RandomChangeAddDirection>();
      float maxSideways = 0, maxUp = 0;
      for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0f / 60);
        const Vector3 v = ball.rigidBody()->Velocity();
        // The peak over all frames is kept because friction slows the ball after the push, so the
        // speed at the end could miss it.
        maxSideways = std::max({maxSideways, std::abs(v.x), std::abs(v.z)});
        maxUp = std::max(maxUp, v.y);
      }
      const bool floorTagged = std::string(floorTag) == "Floor";
      // A landing on a tagged floor also switches the trail off, while on other ground it stays
      // on.
      EXPECT_EQ(ball.trailRenderer->Enabled(), !floorTagged) << floorTag << seed;
      // A force of at most 100 N for one 0.02 s step on 1 kg; friction only slows it.
      EXPECT_LE(maxSideways, 100 * 0.02f + 1e-3f) << seed;
      EXPECT_LT(maxUp, 0.5f) << seed;
      if (floorTagged) {
        EXPECT_GT(maxSideways, 0.01f) << seed;
      } else {
        EXPECT_LT(maxSideways, 1e-3f);
      }
    }
  }
}

}  // namespace
}  // namespace shooting_testing
