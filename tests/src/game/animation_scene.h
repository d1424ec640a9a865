#pragma once
// Figures made from the real templates, on the real controllers, in a headless engine stepped at
// 1/60 s, with a shot starter that only records when it was asked.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/io/object_template.h"
#include "src/game/kick/shoot_ball.h"
#include "support/loaded_asset.h"

namespace animation_testing {

inline constexpr float kFrame = 1.0f / 60;

class RecordingShootBall : public ShootBall {
 public:
  std::vector<double> calls;  // game seconds of each request
  void StartKickWait() override { calls.push_back(GetEngine().GetClock().PreciseTime()); }
};

class AnimationScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineDef def;
    def.assetsDir = STADIUM_SOURCE_ASSETS_DIR;
    def.echoLog = false;
    def.seed = 7;
    engine = std::make_unique<engine::Engine>(def);
    log = std::make_unique<engine::LogCapture>(engine->GetLog());
  }

  // A copy of assets/figures/<name>, with its animator on `controller` when one is given.
  engine::SceneObject& Figure(const std::string& name, const std::string& controller = "") {
    auto* figureTemplate = testing_support::LoadedAsset<engine::ObjectTemplate>(
        engine->GetResources(), "figures/" + name);
    if (!figureTemplate)
      throw std::runtime_error("no figure " + name);
    engine::SceneObject* made = engine::Instantiate(*engine, *figureTemplate);
    EXPECT_NE(made, nullptr) << name;
    if (!controller.empty()) {
      made->GetComponent<engine::Animator>()->controller =
          testing_support::LoadedAsset<engine::AnimatorController>(
              engine->GetResources(), "anim/controllers/" + controller);
    }
    return *made;
  }
  static engine::Animator& AnimatorOf(engine::SceneObject& o) {
    return *o.GetComponent<engine::Animator>();
  }
  RecordingShootBall& Starter() {
    return engine->CreateObject("ShootBall").AddComponent<RecordingShootBall>();
  }
  double Now() const { return engine->GetClock().PreciseTime(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine->Frame(kFrame);
  }
  // The state a layer plays or fades into.
  static std::string Playing(engine::Animator& a, int layer = 0) {
    return a.IsInTransition(layer) ? a.GetNextStateInfo(layer).name
                                   : a.GetCurrentStateInfo(layer).name;
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::LogCapture> log;
};

}  // namespace animation_testing
