// The power stages through the real scenes, physics and animator: the gauge's power picks the
// bounce's kick and the runner's jump, the runner's states and their timing, the obstacle hit and
// the ragdoll it ends in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/gtx/quaternion.hpp>

#include "engine/input/input.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/joint.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "src/core/variables.h"
#include "src/game/bat/bounce.h"
#include "src/game/power/change_power.h"
#include "src/game/power/power_controller.h"
#include "src/game/power/select_ui_move.h"
#include "src/game/power/simple_power_controller.h"
#include "src/game/registry/service_locator.h"
#include "src/game/runner/level14_move_controller.h"
#include "src/game/runner/ragdoll_controller.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

using State = Level14MoveController::State;
using Power = PowerType::Type;

const int kBounceStage = StageNumberOf("10_bounce_shot.json");
const int kHurdleStage = StageNumberOf("12_hurdle.json");  // NORMAL clears, WEEK clips the bar

class PowerStages : public StageFixture {
 protected:
  template <class T>
  T& Find() {
    T* found = engine->FindComponent<T>();
    EXPECT_TRUE(found);
    return *found;
  }
  Level14MoveController& Runner() { return Find<Level14MoveController>(); }
  // A quick tap on the stop button, `seconds` after the stage loaded.
  void TapStopAt(double seconds) {
    const engine::SceneObject* button = engine->FindObject("/StageCanvas/TapButton");
    ASSERT_TRUE(button);
    engine::InputEvent down;
    down.kind = engine::InputEvent::Kind::Down;
    down.position = button->GetComponent<engine::RectTransform>()->Rect().Center();
    down.time = Events("scene_loaded").back()["t"].get<double>() + seconds;
    engine::InputEvent up = down;
    up.kind = engine::InputEvent::Kind::Up;
    up.time = down.time + 1.0 / 60;
    auto& input = engine->GetSystem<engine::InputSystem>();
    input.Push(down);
    input.Push(up);
  }
  // The runner set off with `power` selected, as the stop button does.
  void RunWith(Power power) {
    Find<SimplePowerController>().SetPowerType(power);
    Runner().ChangePower();
    Runner().StartRun();
  }
};

// The README's tap windows: a tap inside one clears, a mistimed one fails.
TEST_F(PowerStages, ATapInTheWindowClearsAndAMistimedOneFails) {
  struct Case {
    const char* stage;
    double at;
    const char* result;
  };
  const Case cases[] = {
      {"10_bounce_shot.json", 0.47, "Clear"}, {"10_bounce_shot.json", 1.0, "Failed"},
      {"11_bounce_chip.json", 0.49, "Clear"}, {"11_bounce_chip.json", 0.65, "Failed"},
      {"12_hurdle.json", 1.67, "Clear"},      {"12_hurdle.json", 0.25, "Failed"},
      {"13_crates.json", 2.07, "Clear"},      {"13_crates.json", 1.2, "Failed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " at " + std::to_string(c.at));
    StartAtStage(StageNumberOf(c.stage), std::nullopt);
    TapStopAt(c.at);
    EXPECT_EQ(RunToResult(10), c.result);
    TearDown();
    SetUp();
  }
}

TEST_F(PowerStages, EachPowerPicksItsKickAndDesignerChangesNothing) {
  StartAtStage(kBounceStage, std::nullopt);
  auto& pc = Find<PowerController>();
  const std::pair<Power, KickController*> table[] = {
      {Power::STRONG, pc.strongKickController.Get()},
      {Power::LITTLESTRONG, pc.littleStrongKickController.Get()},
      {Power::NORMAL, pc.normalKickController.Get()},
      {Power::LITTLEWEEK, pc.littleWeekKickController.Get()},
      {Power::WEEK, pc.weekKickController.Get()}};
  Bounce& bounce = *pc.bounce;
  for (const auto& [power, kick] : table) {
    ASSERT_TRUE(kick);
    ServiceLocator::i->powerController->SetPowerType(power);
    ServiceLocator::i->powerController->ChangeGoal();
    EXPECT_EQ(bounce.kickController.Get(), kick) << engine::NameOf(power);
    pc.SetPowerType(Power::DESIGNER);
    pc.ChangeGoal();
    EXPECT_EQ(bounce.kickController.Get(), kick) << "DESIGNER after " << engine::NameOf(power);
  }
}

TEST_F(PowerStages, TheMarkerTurnsAtTheEndsAndTheLastZoneEnteredIsThePower) {
  StartAtStage(kBounceStage, std::nullopt);
  auto& marker = Find<SelectUIMove>();
  auto& pc = Find<PowerController>();
  float lowest = 1e9f, highest = -1e9f;
  bool wentDown = false;
  for (int i = 0; i < 200; ++i) {  // more than a whole sweep up and back
    engine->Frame(1.0f / 60);
    const float y = marker.moveRectTransform->localPosition.y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    wentDown = wentDown || !marker.moveToUp;
  }
  EXPECT_TRUE(wentDown);
  EXPECT_LT(highest, 0.62f);  // turned back at the top end, 0.6 from the middle
  EXPECT_LT(lowest, -0.5f);
  // Stopped: it stays, and so does the power of the zone it last entered.
  marker.StopBar();
  const float at = marker.moveRectTransform->localPosition.y;
  const Power power = pc.GetPowerType();
  Seconds(0.5);
  EXPECT_EQ(marker.moveRectTransform->localPosition.y, at);
  EXPECT_EQ(pc.GetPowerType(), power);
  // The zone under a stopped marker is the one it entered last.
  for (ChangePower* zone : engine->FindComponents<ChangePower>()) {
    const auto& t = zone->GetTransform();
    if (std::abs(t.localPosition.y - at) < t.localScale.y / 2 - 0.02f) {
      EXPECT_EQ(zone->powertype, power);
    }
  }
  marker.ReMove();
  Seconds(0.2);
  EXPECT_NE(marker.moveRectTransform->localPosition.y, at);
}

TEST_F(PowerStages, EachPowerPicksItsJumpAndDesignerIsRefusedLeavingTheRunnerAsItWas) {
  StartAtStage(kHurdleStage, std::nullopt);
  Level14MoveController& runner = Runner();
  const std::pair<Power, float> table[] = {{Power::STRONG, runner.strongJumpPower},
                                           {Power::LITTLESTRONG, runner.littleStrongJumpPower},
                                           {Power::NORMAL, runner.normalJumpPower},
                                           {Power::LITTLEWEEK, runner.littleWeekJumpPower},
                                           {Power::WEEK, runner.weekJumpPower}};
  auto& power = Find<SimplePowerController>();
  for (const auto& [p, impulse] : table) {
    power.SetPowerType(p);
    runner.ChangePower();
    EXPECT_EQ(runner.jumpPower, impulse) << engine::NameOf(p);
  }
  // The stop button's call: the engine logs the refusal and the runner is as it was.
  power.SetPowerType(Power::DESIGNER);
  auto& button = *engine->FindObject("/StageCanvas/TapButton")->GetComponent<engine::Button>();
  button.Click();
  EXPECT_EQ(runner.jumpPower, runner.weekJumpPower);
  ASSERT_FALSE(LogTexts("error").empty());
  EXPECT_NE(LogTexts("error").front().find("DESIGNER"), std::string::npos);
  // A state outside the five, in the physics step: refused each step, the runner stays put.
  runner.ChangeState(static_cast<State>(7));
  const engine::Vector3 at = runner.GetTransform().Position();
  Seconds(0.2);
  EXPECT_EQ(static_cast<int>(runner.nowState), 7);
  EXPECT_NEAR(runner.GetTransform().Position().x, at.x, 1e-4f);
}

TEST_F(PowerStages, ARightJumpRunsJumpsRunsAndClears) {
  StartAtStage(kHurdleStage, std::nullopt);
  Level14MoveController& runner = Runner();
  Seconds(0.5);
  EXPECT_EQ(runner.nowState, State::Wait);  // no tap yet: it stands
  EXPECT_NEAR(runner.GetTransform().Position().x, 0, 1e-3f);
  // The jump state's target matching brings the runner onto its lane's line by half the jump.
  engine->FindObject("/Track/Lane")->GetTransform().localPosition.z = 0.3f;
  RunWith(Power::NORMAL);
  std::vector<State> seen{State::Wait};
  double impulseAt = -1, backToRunAt = -1;
  float lastVy = 0;
  auto& body = *runner.Object().GetComponent<engine::RigidBody>();
  for (int i = 0; i < 600 && Events("stage_result").empty(); ++i) {
    engine->Frame(1.0f / 60);
    const double now = engine->GetClock().PreciseTime();
    if (runner.nowState != seen.back()) {
      if (seen.back() == State::Jump && runner.nowState == State::Run)
        backToRunAt = now;
      seen.push_back(runner.nowState);
    }
    if (impulseAt < 0 && body.Velocity().y - lastVy > 2.0f)
      impulseAt = now;
    lastVy = body.Velocity().y;
  }
  const std::vector<State> expected{State::Wait, State::Run, State::Jump, State::Run, State::Clear};
  EXPECT_EQ(seen, expected);
  EXPECT_NEAR(runner.GetTransform().Position().z, 0.3f, 0.01f);
  ASSERT_GT(impulseAt, 0);
  EXPECT_NEAR(backToRunAt - impulseAt, 1.2, 0.04);
  EXPECT_EQ(Events("stage_result").front()["result"], "Clear");
  auto* animator = runner.Object().GetComponent<engine::Animator>();
  EXPECT_TRUE(animator->GetBool("isWin"));
  EXPECT_FALSE(animator->GetBool("isRunning"));
}

// What a player hears of each jump, in both runner stages: the take-off, then the landing on the
// far side for a clear, or the crash into the obstacle for a fail; nothing before the take-off.
TEST_F(PowerStages, TheRunnerSoundsItsTakeOffThenItsLandingOrItsCrash) {
  const Power powers[] = {Power::STRONG, Power::LITTLESTRONG, Power::NORMAL, Power::LITTLEWEEK,
                          Power::WEEK};
  const int kTakeOff = 4, kLanding = 3, kCrash = 11;  // the thud of the runner against an obstacle
  for (const char* stage : {"12_hurdle.json", "13_crates.json"}) {
    std::set<std::string> results;
    for (Power power : powers) {
      SCOPED_TRACE(std::string(stage) + " " + std::string(engine::NameOf(power)));
      StartAtStage(StageNumberOf(stage), std::nullopt);
      Seconds(0.3);
      EXPECT_TRUE(Events("sound").empty());
      RunWith(power);
      const std::string result = RunToResult(8);
      ASSERT_FALSE(result.empty());
      results.insert(result);
      std::vector<int> sounds;
      for (const auto& e : Events("sound"))
        sounds.push_back(e["index"]);
      ASSERT_FALSE(sounds.empty());
      EXPECT_EQ(sounds.front(), kTakeOff);
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kTakeOff), 1);
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kLanding), result == "Clear" ? 1 : 0);
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kCrash) > 0, result == "Failed");
      // Knocked back and fallen, the runner makes no second take-off or landing.
      Seconds(2);
      for (const auto& e : Events("sound")) {
        EXPECT_TRUE(e["index"] != kLanding || result == "Clear");
      }
      TearDown();
      SetUp();
    }
    EXPECT_EQ(results.size(), 2u) << "both a clear and a crash among the powers";
  }
}

// Every limb body's turn from its rest placement on its parent limb, against its joint's limits.
void ExpectJointsWithinLimits(engine::Engine& engine, float tolerance) {
  for (engine::HingeJoint* h : engine.FindComponents<engine::HingeJoint>()) {
    const auto& f = *h->TakenFrames();
    const engine::Quaternion now =
        glm::inverse(h->connectedBody->GetTransform().Rotation()) * h->GetTransform().Rotation();
    // The frames' relation now against the one they were taken in.
    const engine::Quaternion turn =
        glm::inverse(f.axesInConnected) * now * f.axesInOwn;  // about the frame's z
    const float angle = glm::degrees(2 * std::atan2(turn.z, turn.w));
    const float wrapped = std::remainder(angle, 360.0f);
    EXPECT_GE(wrapped, h->lowerLimit - tolerance) << h->Object().Path();
    EXPECT_LE(wrapped, h->upperLimit + tolerance) << h->Object().Path();
  }
  for (engine::ConeTwistJoint* c : engine.FindComponents<engine::ConeTwistJoint>()) {
    const auto& f = *c->TakenFrames();
    const engine::Quaternion now =
        glm::inverse(c->connectedBody->GetTransform().Rotation()) * c->GetTransform().Rotation();
    const engine::Quaternion turn = glm::inverse(f.axesInConnected) * now * f.axesInOwn;
    const engine::Vector3 twistAxis = turn * engine::Vector3(1, 0, 0);
    const float swing = glm::degrees(std::acos(std::clamp(twistAxis.x, -1.0f, 1.0f)));
    EXPECT_LE(swing, std::max(c->swingSpan1, c->swingSpan2) + tolerance) << c->Object().Path();
  }
}

TEST_F(PowerStages, ABlockHitFailsAtOnceAndTheFigureFallsIntoARagdollThatComesToRest) {
  StartAtStage(kHurdleStage, std::nullopt);
  Level14MoveController& runner = Runner();
  RunWith(Power::WEEK);
  auto& ragdoll = Find<RagdollController>();
  auto* bar = engine->FindObject("/Obstacle/Bar")->GetComponent<engine::RigidBody>();
  const float barY = bar->GetTransform().Position().y;
  double failedAt = -1;
  for (int i = 0; i < 400 && failedAt < 0; ++i) {
    engine->Frame(1.0f / 60);
    if (runner.nowState == State::Failed)
      failedAt = engine->GetClock().PreciseTime();
  }
  ASSERT_GT(failedAt, 0);
  // The state at once, the screen and the ragdoll only after the wait.
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game);
  EXPECT_TRUE(bar->useGravity);
  for (const auto& b : ragdoll.ragdollRigidbodies) {
    if (&b->Object() != &runner.Object()) {
      EXPECT_TRUE(b->isKinematic);
    }
  }
  const float waitRagdoll = 0.35f;
  while (Variables::screenState.Get() == ScreenState::Game)
    engine->Frame(1.0f / 60);
  EXPECT_NEAR(engine->GetClock().PreciseTime() - failedAt, waitRagdoll, 0.04);
  EXPECT_EQ(Events("stage_result").front()["result"], "Failed");
  ASSERT_EQ(ragdoll.ragdollRigidbodies.size(), 12u);  // the carrier and eleven limbs
  for (const auto& b : ragdoll.ragdollRigidbodies)
    EXPECT_FALSE(b->isKinematic) << b->Object().Path();
  EXPECT_FALSE(ragdoll.animator->Enabled());
  // The fall: nothing flies off, sinks into the track or tears a joint beyond its limits, and
  // within 3 s every limb lies still.
  float fastest = 0, lowest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    engine->Frame(1.0f / 60);
    for (const auto& b : ragdoll.ragdollRigidbodies) {
      fastest = std::max(fastest, glm::length(b->Velocity()));
      // The carrier's origin is at its feet; the limbs' bodies sit in their middles.
      if (&b->Object() != &runner.Object())
        lowest = std::min(lowest, b->GetTransform().Position().y);
    }
  }
  EXPECT_LT(fastest, 20.0f);
  EXPECT_GT(lowest, 0.03f);  // no limb sunk into the track
  for (const auto& b : ragdoll.ragdollRigidbodies) {
    EXPECT_LT(glm::length(b->Velocity()), 0.15f) << b->Object().Path();
    EXPECT_LT(glm::length(b->AngularVelocity()), 0.5f) << b->Object().Path();
  }
  ExpectJointsWithinLimits(*engine, 8.0f);
  // The bar the runner clipped fell to the track.
  EXPECT_LT(bar->GetTransform().Position().y, barY - 0.3f);
}

TEST_F(PowerStages, ABlockTouchedAfterTheClearLeavesItWonWithoutARagdoll) {
  StartAtStage(kHurdleStage, std::nullopt);
  Level14MoveController& runner = Runner();
  RunWith(Power::NORMAL);
  ASSERT_EQ(RunToResult(8), "Clear");
  // A loose crate of the obstacle rolls into the winner.
  auto* bar = engine->FindObject("/Obstacle/Bar")->GetComponent<engine::RigidBody>();
  bar->GetTransform().SetPosition(runner.GetTransform().Position() + engine::Vector3(-0.3f, 1, 0));
  Seconds(1.0);
  EXPECT_EQ(runner.nowState, State::Failed);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Clear);
  EXPECT_TRUE(runner.Object().GetComponent<engine::Animator>()->Enabled());
  for (const auto& b : Find<RagdollController>().ragdollRigidbodies) {
    if (&b->Object() != &runner.Object()) {
      EXPECT_TRUE(b->isKinematic);
    }
  }
}

}  // namespace
}  // namespace stage_testing
