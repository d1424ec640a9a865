#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "src/core/save_data.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

class PressToShoot : public StageFixture {
 protected:
  engine::Vector2 CenterOf(const std::string& path) {
    const engine::SceneObject* object = engine->FindObject(path);
    EXPECT_TRUE(object) << path;
    return object ? object->GetComponent<engine::RectTransform>()->Rect().Center()
                  : engine::Vector2{};
  }
};

// Every stage taken with one tap, and a moment its tap clears it (seconds after it appears).
struct TapStage {
  std::string file;
  double clearingPress;
};
const TapStage kTapStages[] = {
    {"03_golf.json", 0.65},           {"04_pingpong.json", 0.85},
    {"05_fruits.json", 0.82},         {"01_soccer.json", 1.15},
    {"06_watch_pingpong.json", 0.42}, {"02_baseball.json", 2.94},
    {"10_bounce_shot.json", 0.47},    {"12_hurdle.json", 0.47},
    {"14_free_kick_fast.json", 0.76}, {"15_baseball_fast.json", 2.65},
    {"13_crates.json", 0.47},         {"11_bounce_chip.json", 0.49},
};

// The shot goes with the finger: a press at a clearing moment clears however long it is held,
// on the tap button or anywhere in the play area; the same press on the sound switch only flips
// the switch.
TEST_F(PressToShoot, APressClearsWhereverItLandsButOnTheInterface) {
  for (const TapStage& s : kTapStages) {
    const int n = StageNumberOf(s.file);
    ASSERT_GT(n, 0) << s.file;
    enum class Place { TapButton, ScreenCenter, SoundSwitch };
    for (Place place : {Place::TapButton, Place::ScreenCenter, Place::SoundSwitch}) {
      SCOPED_TRACE(s.file + " place " + std::to_string(static_cast<int>(place)));
      StartAtStage(n, std::nullopt);
      const bool hasButton = engine->FindObject("/StageCanvas/TapButton") != nullptr;
      if (place == Place::TapButton && !hasButton) {
        TearDown();
        SetUp();
        continue;
      }
      const engine::Vector2 at =
          place == Place::TapButton ? CenterOf("/StageCanvas/TapButton")
          : place == Place::SoundSwitch
              ? CenterOf("/UIRoot/Canvases/GameCanvas/SoundSwitch")
              : engine::Vector2{engine->ScreenWidth() * 0.5f, engine->ScreenHeight() * 0.5f};
      const bool onSwitch = place == Place::SoundSwitch;
      // A switch flips as the finger lifts, which must come before the stage ends.
      PressAt(s.clearingPress, at, onSwitch ? 0.1 : 0.5);
      EXPECT_EQ(RunToResult(12), onSwitch ? "Failed" : "Clear");
      EXPECT_EQ(SaveData::i().isOffSE, onSwitch);
      TearDown();
      SetUp();
    }
  }
}

}  // namespace
}  // namespace stage_testing
