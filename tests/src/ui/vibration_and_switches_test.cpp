// Vibration pulses and the sound and vibration switches, through the real start-up scene.
#include <gtest/gtest.h>

#include "engine/platform/vibration.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "src/core/settings_assets.h"
#include "src/feedback/sound_manager.h"
#include "src/feedback/vibrate_manager.h"
#include "src/ui/switch_button_controllers.h"
#include "support/player_fixture.h"

using namespace testing_support;

namespace {

// Drives the started game by direct VibrateManager and SoundManager calls and by taps on the
// switches, then reads the outcome from trace events, the stored record and sprite names.
// Managers, switches and tests share the flags in SaveData, where true means off. A picture
// catches up with its flag on the next frame, so a frame has to run between changing a flag and
// comparing a sprite. Each test calls Run() before it uses any of these.
class VibrationAndSwitches : public PlayerFixture {
 protected:
  // Gives the first match, or null without one. With two switches of one type, keep the pointer
  // taken before the second was added.
  template <class T>
  T* Switch() {
    auto all = engine->FindComponents<T>();
    return all.empty() ? nullptr : all.front();
  }
  static const std::string& Sprite(const engine::Component* c) {
    return c->Object().GetComponent<engine::Image>()->sprite;
  }
};

TEST_F(VibrationAndSwitches, PulsesRequestedEvery10msGiveOnePulsePerWindow) {
  Run();
  // The single 45 ms pulse: an entry without a pattern of its own.
  VibrateSettingSO::Instance(*engine)->systemSounds[0].pattern.clear();
  const double start = engine->GetClock().PreciseTime();
  for (int i = 0; i < 50; ++i) {  // half a second
    VibrateManager::Play(*engine, 0);
    engine->Frame(0.01f);
  }
  const auto pulses = Events("vibrate");
  ASSERT_GE(pulses.size(), 4u);
  EXPECT_LE(pulses.size(), 6u);
  for (size_t k = 0; k < pulses.size(); ++k) {
    EXPECT_EQ(pulses[k]["ms"], 45);
    if (k > 0) {
      EXPECT_GE(pulses[k]["t"].get<double>() - pulses[k - 1]["t"].get<double>(), 0.095 - 1e-6);
      // The window closes at the first frame after it ends: no pulse waits a whole frame more.
      EXPECT_LE(pulses[k]["t"].get<double>() - pulses[k - 1]["t"].get<double>(), 0.115);
    }
  }
  EXPECT_NEAR(pulses.front()["t"].get<double>(), start, 1e-3);  // the trace keeps milliseconds
  EXPECT_TRUE(LogTexts("warning").empty());
}

TEST_F(VibrationAndSwitches, NoPulseWhenSwitchedOffOrWithoutASystemSoundAndTheWindowStaysShut) {
  Run();
  auto& vibration = engine->GetSystem<engine::VibrationSystem>();
  SaveData::i().isOffVibration = true;
  VibrateManager::Play(*engine, 0);
  VibrateManager::Play(*engine, 99);  // no such entry in the system-sound table
  SaveData::i().isOffVibration = false;
  VibrateManager::Play(*engine, 99);
  VibrateManager::Play(*engine, -1);
  EXPECT_EQ(vibration.PulseCount(), 0);
  // None of those opened the window, so this pulses at once.
  VibrateManager::Play(*engine, 2);
  EXPECT_EQ(vibration.PulseCount(), 1);
}

TEST_F(VibrationAndSwitches, EachEventsPatternReachesTheTraceAndTheDevice) {
  Run();
  std::vector<std::vector<int>> felt;
  engine->GetSystem<engine::VibrationSystem>().device = [&](const std::vector<int>& pattern) {
    felt.push_back(pattern);
  };
  // The shipped table: a tap, a hit, a miss and a clear each feel different.
  const std::vector<std::vector<int>> patterns = {{18}, {45}, {70, 60, 70}, {35, 45, 35, 45, 140}};
  for (int index = 0; index < 4; ++index) {
    Seconds(0.2);  // any window of an earlier pulse has closed
    VibrateManager::Play(*engine, index);
  }
  EXPECT_EQ(felt, patterns);
  const auto traced = Events("vibrate");
  ASSERT_EQ(traced.size(), patterns.size());
  for (size_t k = 0; k < traced.size(); ++k) {
    EXPECT_EQ(traced[k]["pattern"].get<std::vector<int>>(), patterns[k]);
    EXPECT_EQ(traced[k]["ms"], patterns[k].front());  // what a reader of single pulses finds
  }
}

TEST_F(VibrationAndSwitches, AnEntryWithoutAPatternGivesTheOnePulse) {
  Run();
  VibrateSettingSO::Instance(*engine)->systemSounds[1].pattern.clear();
  Seconds(0.2);
  VibrateManager::Play(*engine, 1);
  const auto traced = Events("vibrate");
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0]["pattern"].get<std::vector<int>>(), std::vector<int>{45});
}

// The window damps a burst of one event; another event within it is felt at once, so the clear
// that follows the goal's pop in the same frame is not lost.
TEST_F(VibrationAndSwitches, ARepeatWithinTheWindowIsDroppedAnotherEventReplacesThePattern) {
  Run();
  Seconds(0.2);
  VibrateManager::Play(*engine, 1);
  VibrateManager::Play(*engine, 1);
  VibrateManager::Play(*engine, 3);
  VibrateManager::Play(*engine, 3);
  Frames(1);
  VibrateManager::Play(*engine, 3);
  const auto traced = Events("vibrate");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0]["ms"], 45);
  EXPECT_EQ(traced[1]["pattern"].size(), 5u);
}

TEST_F(VibrationAndSwitches, ATapFlipsTheFlagSavesAtOnceAndThePictureFollowsTheNextFrame) {
  Run();
  auto* se = Switch<SwitchSEButtonController>();
  auto* vib = Switch<SwitchVibrationButtonController>();
  ASSERT_TRUE(se && vib);
  EXPECT_EQ(Sprite(se), se->onSprite);
  EXPECT_EQ(Sprite(vib), vib->onSprite);

  struct Step {
    engine::Component* tapped;
    bool offSE, offVibration;
  };
  // The flags carry over between steps: from both false to (true, false), (true, true), (false,
  // true) and back. Each switch is flipped both ways while the other's flag must hold.
  for (const Step& s : {Step{se, true, false}, Step{vib, true, true}, Step{se, false, true},
                        Step{vib, false, false}}) {
    SCOPED_TRACE(s.tapped->TypeName());
    const size_t saves = Events("save").size();
    Tap(s.tapped);
    EXPECT_EQ(SaveData::i().isOffSE, s.offSE);
    EXPECT_EQ(SaveData::i().isOffVibration, s.offVibration);
    EXPECT_EQ(Events("save").size(), saves + 1);
    EXPECT_EQ(StoredRecord()["isOffSE"], s.offSE);
    EXPECT_EQ(StoredRecord()["isOffVibration"], s.offVibration);
    Frames(1);
    EXPECT_EQ(Sprite(se), s.offSE ? se->offSprite : se->onSprite);
    EXPECT_EQ(Sprite(vib), s.offVibration ? vib->offSprite : vib->onSprite);
  }
}

TEST_F(VibrationAndSwitches, SwitchedOffMeansSilentAndStill) {
  Run();
  Tap(Switch<SwitchSEButtonController>());
  Tap(Switch<SwitchVibrationButtonController>());
  Seconds(0.2);
  SoundManager::i->PlayOneShot(0);
  VibrateManager::Play(*engine, 0);
  EXPECT_TRUE(Events("sound").empty());
  EXPECT_TRUE(Events("vibrate").empty());
}

TEST_F(VibrationAndSwitches, AFlagChangedElsewhereShowsOnEverySwitchAndARestartKeepsTheSaved) {
  Run();
  auto* se = Switch<SwitchSEButtonController>();
  // A second sound switch, as another screen might carry one.
  engine::SceneObject& extra = engine->CreateObject("ExtraSwitch");
  extra.AddComponent<engine::Image>();
  extra.AddComponent<engine::Button>();
  auto& second = extra.AddComponent<SwitchSEButtonController>();
  second.onSprite = "on";
  second.offSprite = "off";
  Frames(1);
  EXPECT_EQ(Sprite(&second), "on");
  Tap(se);
  Frames(1);
  EXPECT_EQ(Sprite(&second), "off");
  SaveData::i().isOffSE = false;  // not through a switch
  Frames(1);
  EXPECT_EQ(Sprite(&second), "on");
  EXPECT_EQ(Sprite(se), se->onSprite);

  // The direct change above reached only memory, while the last sound tap had stored true. This
  // tap stores the whole record, isOffSE false included, which is why the restart finds the sound
  // on.
  Tap(Switch<SwitchVibrationButtonController>());
  Run();
  EXPECT_FALSE(SaveData::i().isOffSE);
  EXPECT_TRUE(SaveData::i().isOffVibration);
  auto* vib = Switch<SwitchVibrationButtonController>();
  EXPECT_EQ(Sprite(vib), vib->offSprite);
}

}  // namespace
