#pragma once
// A whole game for the tests of what the player touches and keeps: no splash, a store folder on
// disk that outlives restarts of the program, and taps on interface elements.

#include "engine/core/json.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "support/game_fixture.h"

namespace testing_support {

class PlayerFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SetSceneField("00_startup.json", "UIManager", "isShowSplash", false);
    dataDir = root / "data";
  }
  // A new run of the program on the same store: the engine before it goes first (the store's
  // folder has one writer at a time) and the record starts as a new run's.
  void Run(bool development = false) {
    engine.reset();
    ResetSingletons();
    Start({.dataDir = dataDir.string(), .development = development});
    Frames(2);
  }
  // A press and release at the middle of the component's rectangle, as a player's tap.
  void Tap(const engine::Component* c) {
    const engine::Vector2 at = c->Object().GetComponent<engine::RectTransform>()->Rect().Center();
    auto& input = engine->GetSystem<engine::InputSystem>();
    input.Push({engine::InputEvent::Kind::Down, 0, at, ""});
    Frames(1);
    input.Push({engine::InputEvent::Kind::Up, 0, at, ""});
    Frames(1);
  }
  // The player record in the store file, or null when the store holds none.
  engine::Json StoredRecord() {
    const auto store = engine::Json::parse(ReadFile(dataDir / "preferences.json"));
    return store.contains("save") ? engine::Json::parse(store["save"].get<std::string>())
                                  : engine::Json();
  }
  fs::path dataDir;
};

}  // namespace testing_support
