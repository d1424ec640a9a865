#pragma once
// The real stages in a test: the game's assets copied, the engine on them with the built-in
// player, one stage entered through stage progression, and its result read from the trace.
//
// Until the figures' animation classes exist in this build, a stand-in takes each player
// animation's place in the copied scene files (only its shot-starting part), so the stages'
// physics can be tried on their own; once the real classes are there it steps aside.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/type_table.h"
#include "src/core/stage_trans_manager.h"
#include "src/game/player_animation.h"
#include "src/game/shoot_ball.h"
#include "support/game_fixture.h"

namespace stage_testing {

class StandInPlayerAnimation : public MyAssets::Scripts::GameScene::Player::PlayerAnimation {
 public:
  engine::Ref<ShootBall> shootBall;
  float waitTime = 0;
  bool isStartAnim = true;
  std::vector<engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball>> balls;

  void OnFirstFrame() override {
    if (isStartAnim)
      Invoke("ShootAnim", waitTime);
  }
  void ShootAnim() override {
    if (shootBall)
      shootBall->StartKickWait();
    for (auto& b : balls) {
      if (b && b->rigidBody())
        b->rigidBody()->useGravity = true;
    }
  }
  void TapToStartGolfAnimation() { ShootAnim(); }
  void PlayWinAnim() override {}
  void PlayLoseAnim() override {}
};

inline const engine::TypeRegistration<StandInPlayerAnimation> standInType{
    "StandInPlayerAnimation", [](auto& t) {
      t.Field("shootBall", &StandInPlayerAnimation::shootBall);
      t.Field("waitTime", &StandInPlayerAnimation::waitTime);
      t.Field("isStartAnim", &StandInPlayerAnimation::isStartAnim);
      t.Field("balls", &StandInPlayerAnimation::balls);
      t.Operation("ShootAnim", &StandInPlayerAnimation::ShootAnim);
      t.Operation("TapToStartGolfAnimation", &StandInPlayerAnimation::TapToStartGolfAnimation);
    }};

// The shooting stages, in the order of the build list.
inline const std::vector<std::string> kStageFiles = {"01_soccer.json", "03_golf.json",
                                                     "04_pingpong.json", "05_fruits.json",
                                                     "06_watch_pingpong.json"};

class StageFixture : public testing_support::GameFixture {
 protected:
  std::vector<std::string> StageFiles() const { return kStageFiles; }

  // The copied build list: the start-up scene, then the shooting stages.
  void UseShootingStages() {
    nlohmann::json list = {{"scenes", {"00_startup.json"}}};
    for (const auto& f : kStageFiles)
      list["scenes"].push_back(f);
    testing_support::WriteFile(assets / "scenes" / "list.json", list.dump());
  }

  // Puts the stand-in in place of every figure component this build does not have.
  void StandInForMissingFigures() {
    for (const std::string& file : StageFiles()) {
      const auto path = assets / "scenes" / file;
      auto scene = nlohmann::ordered_json::parse(testing_support::ReadFile(path));
      std::function<void(nlohmann::ordered_json&)> visit = [&](nlohmann::ordered_json& o) {
        nlohmann::ordered_json kept = nlohmann::ordered_json::array();
        for (auto& c : o["components"]) {
          const std::string type = c["type"];
          if (engine::TypeTable::Instance().Find(type)) {
            kept.push_back(c);
          } else if (type.starts_with("Player") || type.starts_with("Level13") ||
                     type.starts_with("BaseBallShooter")) {
            nlohmann::ordered_json standIn = {{"type", "StandInPlayerAnimation"}};
            for (const char* f : {"shootBall", "waitTime", "isStartAnim", "balls"}) {
              if (c.contains(f))
                standIn[f] = c[f];
            }
            kept.push_back(standIn);
          }
        }
        o["components"] = kept;
        if (o.contains("children")) {
          for (auto& child : o["children"])
            visit(child);
        }
      };
      for (auto& o : scene["objects"])
        visit(o);
      testing_support::WriteFile(path, scene.dump(2));
    }
  }

  // The engine with the built-in player (if a mode is given), past the splash into stage `n`.
  void StartAtStage(int n, std::optional<Autoplay::Mode> mode) {
    UseShootingStages();
    StandInForMissingFigures();
    Start();
    if (mode)
      engine->AddSystem(std::make_unique<Autoplay>(*engine, *mode));
    // The splash loads stage 1 when it ends; go on from there.
    while (Events("scene_loaded").size() < 2)
      engine->Frame(1.0f / 60);
    if (n != 1) {
      StageTransManager::i().CurrentStageNum(n);
      StageTransManager::i().ReLoadStage();
      Frames(1);
    }
  }

  // Frames until a stage result is written or `seconds` of game time pass; the first result's
  // text, or "" for none.
  std::string RunToResult(double seconds) {
    const double end = engine->GetClock().PreciseTime() + seconds;
    while (engine->GetClock().PreciseTime() < end) {
      engine->Frame(1.0f / 60);
      const auto results = Events("stage_result");
      if (!results.empty())
        return results.front()["result"];
    }
    return "";
  }
};

}  // namespace stage_testing
