// The development overlay and the reload shortcut, driven by taps and keys as a tester would.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "src/core/clear_canvas_manager.h"
#include "src/core/debug_canvas_manager.h"
#include "src/core/save_data.h"
#include "src/core/settings_assets.h"
#include "src/ui/clear_coin_reward.h"
#include "support/player_fixture.h"

using namespace testing_support;

namespace {

// Starts the game through PlayerFixture and keeps the overlay's manager at hand. Taps and keys go
// through the input system, and their effects are read from the game's own state, the recorded
// events and the preference file.
class DebugScreen : public PlayerFixture {
 protected:
  // The search includes inactive objects, because outside development runs the overlay is switched
  // off. The pointer is fetched again on each call, as a test may run the game twice.
  void Run(bool development = true) {
    PlayerFixture::Run(development);
    debug = engine->FindComponents<DebugCanvasManager>(true).front();
  }
  void Key(const std::string& key) {
    engine->GetSystem<engine::InputSystem>().Push({engine::InputEvent::Kind::Key, 0, {}, key});
    Frames(1);
  }
  // Looks at the parents as well, so a panel under a switched-off overlay counts as hidden.
  bool PanelShown() const { return debug->debugPanel->Object().ActiveInHierarchy(); }
  // Reads the file afresh on each call, so it shows what has been written out rather than what is
  // held in memory.
  engine::Json Store() { return engine::Json::parse(ReadFile(dataDir / "preferences.json")); }

  DebugCanvasManager* debug = nullptr;
};

TEST_F(DebugScreen, OutsideDevelopmentRunsNothingIsShownOrTakesATap) {
  Run(false);
  EXPECT_FALSE(debug->Object().ActiveInHierarchy());
  Tap(debug->clearButton.Get());
  Tap(debug->debugButton.Get());
  Frames(2);
  EXPECT_EQ(Variables::screenState, ScreenState::Game);
  EXPECT_FALSE(PanelShown());
  Key("R");
  Frames(1);
  EXPECT_EQ(Events("scene_loaded").size(), 2u);  // the start-up scene and stage 1
}

// Goes through the screens in turn: clear from play, the ignored buttons on the clear screen, on
// to stage 2, fail, and restart, which is ignored until the screen is back to Game.
TEST_F(DebugScreen, ForcingButtonsActOnlyWhileTheStageRuns) {
  UseStages(2);
  Run();
  EXPECT_TRUE(debug->Object().ActiveInHierarchy());
  EXPECT_EQ(debug->templateVersionText->text, "ver 1.0.0");

  Tap(debug->clearButton.Get());
  EXPECT_EQ(Variables::screenState, ScreenState::Clear);
  EXPECT_EQ(Variables::gameState, GameState::Game);
  Tap(debug->failButton.Get());  // on the clear screen: nothing
  Tap(debug->restartButton.Get());
  EXPECT_EQ(Variables::screenState, ScreenState::Clear);
  // The clear screen comes up with a delay, so time has to pass before it and its confetti can be
  // checked.
  Seconds(1.3);
  EXPECT_TRUE(ClearCanvasManager::i->Object().ActiveSelf());
  const auto confetti = Events("confetti");
  EXPECT_TRUE(std::any_of(confetti.begin(), confetti.end(),
                          [](const engine::Json& e) { return e["action"] == "play"; }));

  ClearCanvasManager::i->OnClickNextButton();
  Frames(2);
  // Counted after stage 2 has loaded, so that a restart shows as exactly one more.
  const size_t loads = Events("scene_loaded").size();
  Tap(debug->failButton.Get());
  EXPECT_EQ(Variables::screenState, ScreenState::Failed);
  Tap(debug->restartButton.Get());  // on the failed screen: nothing
  Frames(1);
  EXPECT_EQ(Events("scene_loaded").size(), loads);
  // Put back by hand, since restart does nothing on the failed screen.
  Variables::screenState.Set(*engine, ScreenState::Game);
  Tap(debug->restartButton.Get());
  Frames(1);
  EXPECT_EQ(Events("scene_loaded").size(), loads + 1);
  EXPECT_EQ(Events("scene_loaded").back()["index"], 2);
}

// Stage numbers start at 1 and match the scene index, with the start-up scene at 0, while the
// list's values start at 0: stage 3 shows as value 2.
TEST_F(DebugScreen, ThePanelShowsTheSwitchesAndStageAndApplyLoadsTheChosenStage) {
  UseStages(4);
  Run();
  StageTransManager::i().CurrentStageNum(3);
  StageTransManager::i().ReLoadStage(*engine);
  Frames(2);
  // Set before the panel opens, so the toggles have to be filled from the settings at that moment.
  DebugSettingSO::Instance(*engine)->hideConfetti = true;
  Tap(debug->debugButton.Get());
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(debug->stageNumDd->options.size(), 4u);
  EXPECT_EQ(debug->stageNumDd->value, 2);
  EXPECT_FALSE(debug->screenDelayToggle->isOn);
  EXPECT_TRUE(debug->hideConfettiToggle->isOn);

  Tap(debug->screenDelayToggle.Get());
  Tap(debug->stageNumDd.Get());  // opens the list of stages
  ASSERT_TRUE(debug->stageNumDd->IsExpanded());
  Tap(debug->stageNumDd->RowOf(0)->GetComponent<engine::RectTransform>());
  EXPECT_FALSE(debug->stageNumDd->IsExpanded());
  EXPECT_EQ(debug->stageNumDd->value, 0);
  const size_t saves = Events("save").size();
  Tap(debug->applyButton.Get());
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(DebugSettingSO::Instance(*engine)->isDelayScreenTrans);
  EXPECT_TRUE(DebugSettingSO::Instance(*engine)->hideConfetti);
  EXPECT_EQ(Events("save").size(), saves + 1);
  Frames(1);
  EXPECT_EQ(Events("scene_loaded").back()["index"], 1);
  EXPECT_EQ(StageTransManager::i().currentStageNum, 1);

  // The same stage loads again when it is the one chosen.
  Tap(debug->debugButton.Get());
  Tap(debug->applyButton.Get());
  Frames(1);
  EXPECT_EQ(Events("scene_loaded").back()["index"], 1);
  // The start-up scene, stage 1, the reload as stage 3, and stage 1 twice through apply.
  EXPECT_EQ(Events("scene_loaded").size(), 5u);
}

// Reset writes to the settings and the toggles at once, without waiting for apply, and leaves the
// panel open. Cancel then closes it with nothing to undo.
TEST_F(DebugScreen, ResetSwitchesOffAtOnceAndCancelDoesNotBringThemBack) {
  Run();
  DebugSettingSO* settings = DebugSettingSO::Instance(*engine);
  settings->isDelayScreenTrans = settings->hideGameCanvas = settings->hideConfetti = true;
  Tap(debug->debugButton.Get());
  EXPECT_TRUE(debug->hideGameCanvasToggle->isOn);
  Tap(debug->resetButton.Get());
  EXPECT_FALSE(settings->isDelayScreenTrans || settings->hideGameCanvas || settings->hideConfetti);
  EXPECT_FALSE(debug->screenDelayToggle->isOn || debug->hideGameCanvasToggle->isOn ||
               debug->hideConfettiToggle->isOn);
  EXPECT_TRUE(PanelShown());
  const size_t loads = Events("scene_loaded").size();
  Tap(debug->cancelButton.Get());
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(settings->isDelayScreenTrans || settings->hideGameCanvas || settings->hideConfetti);
  Frames(1);
  EXPECT_EQ(Events("scene_loaded").size(), loads);  // cancel applies nothing
}

TEST_F(DebugScreen, WipingTheStoreHappensOnlyWithItsToggleAndTheNextRunStartsFromTheDefaults) {
  Run();
  SaveData::i().isOffSE = true;
  SaveData::i().coinCount = 40;
  Tap(debug->debugButton.Get());
  Tap(debug->applyButton.Get());  // the toggle is off: the record is saved, not wiped
  // The record is stored as a string of JSON inside the JSON file, so it takes a second parse.
  EXPECT_EQ(engine::Json::parse(Store()["save"].get<std::string>())["coinCount"], 40);

  Tap(debug->debugButton.Get());
  EXPECT_FALSE(debug->resetSaveDataToggle->isOn);  // off each time the panel opens
  Tap(debug->resetSaveDataToggle.Get());
  Tap(debug->applyButton.Get());
  EXPECT_EQ(Store(), engine::Json::object());
  EXPECT_TRUE(SaveData::i().isOffSE);  // the record in memory stays for this run
  EXPECT_EQ(SaveData::i().coinCount, 40);
  // Lets the stage load asked for by apply run its course before the game is started again.
  Frames(3);

  // The second run reads the wiped store, so the changes made in memory are gone. The last check
  // shows that a record with the defaults has been written by then.
  Run();
  EXPECT_FALSE(SaveData::i().isOffSE);
  EXPECT_EQ(SaveData::i().coinCount, 0);
  EXPECT_EQ(engine::Json::parse(Store()["save"].get<std::string>())["coinCount"], 0);
}

// Each tap switches the banner over: hidden, back, hidden. With the banner the button's alpha goes
// to 0, yet the next tap still has to reach it.
TEST_F(DebugScreen, TheHiddenBannerButtonIsInvisibleButStillBringsTheBannerBack) {
  Run();
  auto* group = debug->hideBannerButton->Object().GetComponent<engine::CanvasGroup>();
  for (const bool shown : {false, true, false}) {
    SCOPED_TRACE(shown);
    Tap(debug->hideBannerButton.Get());
    EXPECT_EQ(debug->bannerImage->Object().ActiveSelf(), shown);
    EXPECT_EQ(group->alpha, shown ? 1.0f : 0.0f);
  }
}

// The game is moved on to stage 2 first, so that reloading the current stage can be told from
// starting over at stage 1. Q must do nothing, so both keys together give one load.
TEST_F(DebugScreen, TheRKeyReloadsTheStageBeingPlayedInDevelopmentRuns) {
  UseStages(3);
  Run();
  StageTransManager::i().LoadNextStage(*engine);
  Frames(2);
  const size_t loads = Events("scene_loaded").size();
  Key("Q");
  Key("R");
  Frames(1);
  ASSERT_EQ(Events("scene_loaded").size(), loads + 1);
  EXPECT_EQ(Events("scene_loaded").back()["index"], 2);
  EXPECT_EQ(Variables::screenState, ScreenState::Game);
}

TEST_F(DebugScreen, TheRKeyDoesNotReloadTheStartUpSceneWhoseObjectsLiveOn) {
  // The splash keeps the start-up scene active long enough for the key to arrive while it is up.
  SetSceneField("00_startup.json", "UIManager", "isShowSplash", true);
  Run();
  ASSERT_EQ(engine->ActiveScene().BuildIndex(), 0);  // the splash is up
  Key("R");
  Frames(2);
  EXPECT_EQ(Events("scene_loaded").size(), 1u);
  // Loading the start-up scene again would leave a second manager beside the one that lives on.
  EXPECT_EQ(engine->FindComponents<DebugCanvasManager>(true).size(), 1u);
  Seconds(3.1);
  EXPECT_EQ(Events("scene_loaded").size(), 2u);  // the splash still hands over to stage 1
}

TEST_F(DebugScreen, TheStageListPicksTheStageBeforeInOneTapOnItsRow) {
  UseStages(4);
  Run();
  StageTransManager::i().CurrentStageNum(3);
  StageTransManager::i().ReLoadStage(*engine);
  Frames(2);
  Tap(debug->debugButton.Get());
  Tap(debug->stageNumDd.Get());
  const engine::SceneObject* second = debug->stageNumDd->RowOf(1);
  ASSERT_NE(second, nullptr);
  Tap(second->GetComponent<engine::RectTransform>());
  EXPECT_EQ(debug->stageNumDd->value, 1);
  EXPECT_TRUE(PanelShown()) << "the choice waits for apply";
  Tap(debug->applyButton.Get());
  Frames(1);
  EXPECT_EQ(Events("scene_loaded").back()["index"], 2);
  EXPECT_EQ(StageTransManager::i().currentStageNum, 2);
}

// The forced clear comes from the overlay's button, the real one from setting the screen state
// directly. The second half also shows that the forced clear does not hold back the reward of the
// next stage.
TEST_F(DebugScreen, AForcedClearAwardsNoCoinsAndTheNextRealClearDoes) {
  UseStages(2);
  Run();
  const int before = SaveData::i().coinCount;
  Tap(debug->clearButton.Get());
  Seconds(4);  // the clear screen shows and any coin would have flown
  EXPECT_EQ(SaveData::i().coinCount, before);
  // Null when no record has been saved yet, which is as good as an unchanged count.
  const auto stored = StoredRecord();
  EXPECT_TRUE(stored.is_null() || stored["coinCount"] == before);

  ClearCanvasManager::i->OnClickNextButton();
  Frames(2);
  Variables::screenState.Set(*engine, ScreenState::Clear);  // as the stage's own goal would
  Seconds(4);
  EXPECT_EQ(SaveData::i().coinCount, before + CoinSettingSO::Instance(*engine)->clearRewardCoins);
}

}  // namespace
