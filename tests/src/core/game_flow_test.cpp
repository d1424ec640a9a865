// The game's flow from start-up through stages, through the real frame loop and scene loader.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "src/core/clear_canvas_manager.h"
#include "src/core/game_canvas_manager.h"
#include "src/core/save_data_manager.h"
#include "src/core/settings_assets.h"
#include "src/core/ui_manager.h"
#include "src/feedback/sound_manager.h"
#include "src/ui/ui_camera_controller.h"
#include "support/game_fixture.h"
#include "support/wav_fixture.h"

using namespace testing_support;

namespace {

// These tests play the game one frame at a time and read what came of it from Variables, the
// managers' instances, the event records and the log. A test first edits scene files and assets,
// then starts the engine, then sets a game or screen state or calls a manager, and steps frames
// until the effect is due. A scene load is a request that the next frame carries out, and the
// screens see a new screen state a frame after it is set, so the frame counts are part of what is
// tested.
class GameFlow : public GameFixture {
 protected:
  // The base set-up runs first because both files go under its assets folder. The record has a
  // single entry, so the clear sound has index 0. Tests that call TearDown and SetUp between cases
  // get both files written again.
  void SetUp() override {
    GameFixture::SetUp();
    WriteFile(assets / "sounds" / "test_clear.wav", SilentWav());
    WriteFile(assets / "ScriptableObjects" / "SoundResourceSO.json",
              R"({"resources": [{"audioClip": "sounds/test_clear", "name": "clear"}]})");
  }

  // Start-up without the splash, stepped until stage 1 has loaded.
  void StartAtStageOne() {
    // The flag has to be in the scene file before Start, since the first frame already acts on it.
    SetSceneField("00_startup.json", "UIManager", "isShowSplash", false);
    Start();
    // Frame 1 requests stage 1 and frame 2 loads it.
    Frames(2);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(engine->ActiveScene().BuildIndex(), 1);
  }

  // Reads the object's own active flag, whatever the state of its parents.
  bool Visible(const engine::Component* screen) const { return screen->Object().ActiveSelf(); }
};

TEST_F(GameFlow, SplashFadesForThreeSecondsThenLoadsStageOne) {
  Start();
  Frames(1);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Splash);
  auto* image = engine->FindObject("/UIRoot/Canvases/SplashCanvas/SplashImage")
                    ->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "the splash starts fully transparent";
  // Half a second in, the image has faded up to full opacity.
  Seconds(0.5);
  EXPECT_NEAR(image->color.a, 1.0f, 1e-4);
  // Until takes a time on the engine's clock, while Seconds counts on from the present moment.
  Until(3.0);
  // The one load so far is the start-up scene itself, so stage 1 will be entry 1 of the list.
  EXPECT_TRUE(Events("scene_loaded").size() == 1) << "still on the splash before 3 s";
  Frames(2);
  const auto loads = Events("scene_loaded");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1]["index"], 1);
  // Opened in frame 1, requested when the 3 s sequence ends (frame 181), loaded the next frame.
  EXPECT_EQ(loads[1]["frame"], 182);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game);
}

TEST_F(GameFlow, WithoutSplashStageOneIsRequestedInTheFirstFrame) {
  SetSceneField("00_startup.json", "UIManager", "isShowSplash", false);
  Start();
  Frames(3);
  const auto loads = Events("scene_loaded");
  ASSERT_EQ(loads.size(), 2u);
  // Requested in frame 1 and loaded in frame 2, against frame 182 with the splash.
  EXPECT_EQ(loads[1]["frame"], 2);
  // A record that the splash became hidden is allowed; only one that it became visible fails the
  // test.
  for (const auto& e : Events("screen_visible")) {
    EXPECT_FALSE(e["screen"] == "SplashCanvasManager" && e["visible"] == true);
  }
}

TEST_F(GameFlow, EverySceneLoadResetsScreenStateEventSystemAndConfettiLayer) {
  StartAtStageOne();
  const int confetti = engine->LayerFromName("Confetti");
  // The second round shows that a reload also works on what an earlier reload left, with still one
  // active event system and the same camera masks.
  for (int round = 0; round < 2; ++round) {
    // Set by hand so that the load has something to reset: without it the state would already be
    // Game and the check below would prove nothing.
    Variables::screenState.Set(*engine, ScreenState::Failed);
    StageTransManager::i().ReLoadStage(*engine);
    Frames(1);
    EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game);
    int active = 0;
    // Counts the active event systems, not the existing ones, because a scene may hold more than
    // one as long as a single one is running.
    for (auto* es : engine->FindComponents<engine::EventSystem>())
      active += es->IsActiveAndEnabled();
    EXPECT_EQ(active, 1);
    const engine::Camera* ui = UICameraController::i->cam.Get();
    for (auto* camera : engine->FindComponents<engine::Camera>()) {
      // The UI camera must draw the confetti layer and nothing else, so its whole mask is
      // compared; for the other cameras only that one bit has to be off.
      if (camera == ui) {
        EXPECT_EQ(camera->cullingMask, 1u << confetti);
      } else {
        EXPECT_FALSE(camera->DrawsLayer(confetti)) << camera->Object().Path();
      }
    }
  }
}

TEST_F(GameFlow, AStageWithItsOwnEventSystemSilencesTheRootsUntilASceneWithout) {
  // The stage files have to be set up before the second one is read and extended below.
  UseStages(2);
  engine::Json stage = engine::Json::parse(ReadFile(assets / "scenes" / "02_stage2.json"));
  // The extra braces make the components value an array with one object in it, not a bare object.
  stage["objects"].push_back(
      {{"name", "StageEventSystem"}, {"components", {{{"type", "EventSystem"}}}}});
  WriteFile(assets / "scenes" / "02_stage2.json", stage.dump());
  StartAtStageOne();
  // The pointer is used across both loads below, because the root object outlives the stage
  // scenes.
  auto* root = engine->FindObject("/UIRoot")->GetComponent<UIManager>();
  EXPECT_TRUE(root->eventSystem->Object().ActiveSelf());
  // Goes straight to the scene by build index, without the stage manager, so the switch is shown
  // to hang on the load itself.
  engine->LoadScene(2);
  Frames(1);
  EXPECT_FALSE(root->eventSystem->Object().ActiveSelf());
  engine->LoadScene(1);
  Frames(1);
  EXPECT_TRUE(root->eventSystem->Object().ActiveSelf());
}

TEST_F(GameFlow, ClearedStagePlaysConfettiAndSoundAtOnceAndShowsTheScreenAfterTheDelay) {
  for (const bool delayed : {false, true}) {
    SCOPED_TRACE(delayed ? "isDelayScreenTrans" : "normal");
    // Each case needs a new engine with empty logs and events, since the counts below are exact.
    // The first pass discards a fixture that has not been started.
    TearDown();
    SetUp();
    StartAtStageOne();
    // Set after the start, because the debug switches are off after loading whatever their file
    // says.
    DebugSettingSO::Instance(*engine)->isDelayScreenTrans = delayed;
    Variables::gameState.Set(*engine, GameState::Clear);
    Frames(1);
    // The handler logs the state it enters, and the clear handler logs it again.
    const auto infos = LogTexts("info");
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "Clear"), 2);
    EXPECT_EQ(Variables::screenState.Get(), ScreenState::Clear);
    // The moment the result is recorded. The screens open a frame later, and the sound, the
    // confetti and the delay all count from that later moment.
    const double turned = engine->GetClock().PreciseTime();
    Frames(1);  // the screens see the new screen state one frame later
    ASSERT_EQ(Events("sound").size(), 1u);
    EXPECT_EQ(Events("sound")[0]["index"], 0);
    ASSERT_FALSE(Events("confetti").empty());
    EXPECT_EQ(Events("confetti").back()["action"], "play");
    const double opened = engine->GetClock().PreciseTime();
    EXPECT_NEAR(LastTime("sound"), opened, 1e-3);
    // The debug switch adds 3 s to the normal delay of 1.2 s.
    const float delay = delayed ? 4.2f : 1.2f;
    // The two checks close in on the show from both sides: in the normal case the screen is still
    // hidden 1.15 s after opening and visible at 1.22 s.
    Until(opened + delay - 0.05);
    EXPECT_FALSE(Visible(ClearCanvasManager::i.Get()));
    Until(opened + delay + 0.02);
    EXPECT_TRUE(Visible(ClearCanvasManager::i.Get()));
    const auto results = Events("stage_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "Clear");
    EXPECT_EQ(results[0]["stage"], 1);
    EXPECT_NEAR(results[0]["t"].get<double>(), turned, 1e-3);
  }
}

TEST_F(GameFlow, FailedStageShowsTheFailedScreenAfterTheDelayWithoutSoundOrConfetti) {
  StartAtStageOne();
  Variables::gameState.Set(*engine, GameState::Fail);
  // The first frame turns the game state into a screen state, and in the second the screens open,
  // so the time read below is the start of the delay.
  Frames(2);
  const auto infos = LogTexts("info");
  // Once, where a clear is logged twice: the fail handler adds no line of its own.
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "Fail"), 1);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Failed);
  const double opened = engine->GetClock().PreciseTime();
  Until(opened + 1.15);
  EXPECT_FALSE(Visible(FailedCanvasManager::i.Get()));
  Until(opened + 1.22);
  EXPECT_TRUE(Visible(FailedCanvasManager::i.Get()));
  EXPECT_TRUE(Events("sound").empty());
  EXPECT_TRUE(Events("confetti").empty());
}

// The first result does not lock the stage: a later change of the game state still moves the
// screen state on.
TEST_F(GameFlow, AFailedStageThatReportsClearLaterSwitchesToTheClearScreen) {
  StartAtStageOne();
  Variables::gameState.Set(*engine, GameState::Fail);
  Frames(2);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Failed);
  Variables::gameState.Set(*engine, GameState::Clear);
  Frames(2);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Clear);
}

// Only the current screen is ever visible: a screen closed before its delay ran out never shows.
TEST_F(GameFlow, AScreenClosedBeforeItsDelayNeverShows) {
  struct Case {
    const char* name;
    // The second state follows 0.6 s after the first, half way through the first screen's delay of
    // 1.2 s.
    GameState first, then;
    const char* dropped;  // the screen whose show is dropped
    const char* shown;
  };
  for (const Case& c : {Case{"fail then clear", GameState::Fail, GameState::Clear,
                             "FailedCanvasManager", "ClearCanvasManager"},
                        Case{"clear then fail", GameState::Clear, GameState::Fail,
                             "ClearCanvasManager", "FailedCanvasManager"}}) {
    SCOPED_TRACE(c.name);
    // The singletons live outside the engine, so both have to go before the next case can start
    // from stage 1. On the first pass there is no engine yet and the reset does nothing.
    engine.reset();
    ResetSingletons();
    StartAtStageOne();
    Variables::gameState.Set(*engine, c.first);
    Seconds(0.6);
    Variables::gameState.Set(*engine, c.then);
    // Long enough for both delays to run out, so a show that was not dropped would be on record.
    Seconds(3);
    int droppedShows = 0, shownShows = 0;
    for (const auto& e : Events("screen_visible")) {
      // Each comparison adds 0 or 1, so the sums count the shows of each screen.
      droppedShows += e["screen"] == c.dropped && e["visible"] == true;
      shownShows += e["screen"] == c.shown && e["visible"] == true;
    }
    EXPECT_EQ(droppedShows, 0);
    EXPECT_EQ(shownShows, 1);
    const bool clearShown = c.then == GameState::Clear;
    EXPECT_EQ(Visible(ClearCanvasManager::i.Get()), clearShown);
    EXPECT_EQ(Visible(FailedCanvasManager::i.Get()), !clearShown);
  }
}

// A screen left and entered again within its delay shows once, a delay after the last entry.
TEST_F(GameFlow, AScreenReenteredWithinItsDelayShowsOnceAfterTheLastEntry) {
  StartAtStageOne();
  Variables::screenState.Set(*engine, ScreenState::Failed);
  Seconds(0.5);
  Variables::screenState.Set(*engine, ScreenState::Game);
  // The screens see a state a frame after it is set. Without these frames the state would be
  // Failed again before the screen had noticed that it was left.
  Frames(2);
  Variables::screenState.Set(*engine, ScreenState::Failed);
  const double reentered = engine->GetClock().PreciseTime();
  Seconds(3);
  std::vector<double> shows;
  for (const auto& e : Events("screen_visible")) {
    if (e["screen"] == "FailedCanvasManager" && e["visible"] == true)
      shows.push_back(e["t"]);
  }
  ASSERT_EQ(shows.size(), 1u);
  // A timer left from the first entry would fire about 0.67 s after the second one, far outside
  // the tolerance. The tolerance itself covers the frame or so the screen takes to see the new
  // state.
  EXPECT_NEAR(shows[0] - reentered, 1.2, 0.05);
}

TEST_F(GameFlow, ReloadingAClearedStageStartsWithItsDefaultGameState) {
  StartAtStageOne();
  Variables::gameState.Set(*engine, GameState::Clear);
  Frames(2);
  StageTransManager::i().ReLoadStage(*engine);
  // The first frame loads the stage. The second would let a Clear left over in the game state push
  // the screen back to Clear.
  Frames(2);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game);
}

TEST_F(GameFlow, ButtonsActOnlyOnTheirOwnScreen) {
  StartAtStageOne();
  auto* game = GameCanvasManager::i.Get();
  auto* clear = ClearCanvasManager::i.Get();
  auto* failed = FailedCanvasManager::i.Get();
  // The state the game is in, the button pressed, and whether that press may load a scene.
  struct Case {
    ScreenState state;
    engine::Button* button;
    bool loads;
  };
  const Case cases[] = {
      {ScreenState::Game, game->retryButton.Get(), true},
      {ScreenState::Clear, game->retryButton.Get(), false},
      {ScreenState::Failed, game->retryButton.Get(), false},
      {ScreenState::Clear, clear->nextButton.Get(), true},
      {ScreenState::Game, clear->nextButton.Get(), false},
      {ScreenState::Failed, failed->restartButton.Get(), true},
      {ScreenState::Game, failed->restartButton.Get(), false},
      {ScreenState::Clear, failed->restartButton.Get(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->Object().Path() + " in " + engine::NameOf(c.state));
    // Set anew for each case, because a load in the case before has put the state back to Game.
    Variables::screenState.Set(*engine, c.state);
    // All cases share one engine and its records, so only the growth since this point counts.
    const size_t before = Events("scene_loaded").size();
    // The click is called directly, with no frame after the state change, so neither the pointer
    // nor the screen's visibility can be what blocks it.
    c.button->Click();
    Frames(1);
    EXPECT_EQ(Events("scene_loaded").size(), before + (c.loads ? 1 : 0));
  }
}

TEST_F(GameFlow, ATapOnTheNextButtonLoadsTheNextStage) {
  UseStages(3);
  StartAtStageOne();
  Variables::gameState.Set(*engine, GameState::Clear);
  // Past the 1.2 s delay, so the screen is up and its button can be hit.
  Seconds(1.5);
  ASSERT_TRUE(Visible(ClearCanvasManager::i.Get()));
  auto* rect = ClearCanvasManager::i->nextButton->Object().GetComponent<engine::RectTransform>();
  const engine::Vector2 at = rect->Rect().Center();
  auto& input = engine->GetSystem<engine::InputSystem>();
  // Press and release are pushed in separate frames, at the same point and with the same pointer
  // id, to make one tap.
  input.Push({engine::InputEvent::Kind::Down, 0, at, ""});
  Frames(1);
  input.Push({engine::InputEvent::Kind::Up, 0, at, ""});
  // One frame to take the release and request the stage, one to load it.
  Frames(2);
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 2);
  EXPECT_EQ(StageTransManager::i().currentStageNum, 2);
  EXPECT_FALSE(Visible(ClearCanvasManager::i.Get()));
  // The last record is what counts, as the clear has already left a play before it.
  EXPECT_EQ(Events("confetti").back()["action"], "hide");
}

// NEXT raises the stage number at once, but the stage it names loads a frame later: the number
// waits for its stage, so the frame drawn between shows the old stage under its own number.
TEST_F(GameFlow, TheNextStagesNumberShowsWithTheNextStage) {
  UseStages(3);
  StartAtStageOne();
  auto* text = GameCanvasManager::i->stageNumText.Get();
  Variables::gameState.Set(*engine, GameState::Clear);
  Seconds(1.5);
  auto* rect = ClearCanvasManager::i->nextButton->Object().GetComponent<engine::RectTransform>();
  auto& input = engine->GetSystem<engine::InputSystem>();
  input.Push({engine::InputEvent::Kind::Down, 0, rect->Rect().Center(), ""});
  Frames(1);
  input.Push({engine::InputEvent::Kind::Up, 0, rect->Rect().Center(), ""});
  Frames(1);  // the frame of the click: its watch pass sees the new number
  EXPECT_EQ(StageTransManager::i().currentStageNum, 2);
  // The number has moved on while the load still waits, which is the gap the text must bridge.
  EXPECT_TRUE(engine->IsLoadPending());
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(text->text, "LEVEL 001");
  Frames(1);
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 2);
  EXPECT_EQ(text->text, "LEVEL 002");
  // A few more frames show that the text has settled and no late update changes it.
  Frames(5);
  EXPECT_EQ(text->text, "LEVEL 002");
}

TEST_F(GameFlow, StageNumberTextFollowsTheStageTheFrameAfterItChanges) {
  // Twelve stages keep 7 below the upper limit that stage numbers are clamped to.
  UseStages(12);
  StartAtStageOne();
  auto* text = GameCanvasManager::i->stageNumText.Get();
  EXPECT_EQ(text->text, "LEVEL 001");
  // Sets the number without requesting a load, so the text has no stage to wait for and follows in
  // the next frame.
  StageTransManager::i().CurrentStageNum(7);
  EXPECT_EQ(text->text, "LEVEL 001");
  Frames(1);
  EXPECT_EQ(text->text, "LEVEL 007");
  // Called directly, the text changes at once, and the number is not held to the last stage.
  GameCanvasManager::i->ShowStageNumText(100);
  EXPECT_EQ(text->text, "LEVEL 100");
  // Three digits are the least, not the most: a longer number is written in full.
  GameCanvasManager::i->ShowStageNumText(1234);
  EXPECT_EQ(text->text, "LEVEL 1234");
}

TEST_F(GameFlow, HideGameCanvasHidesTheGameScreenAfterEverySceneLoad) {
  StartAtStageOne();
  EXPECT_TRUE(Visible(GameCanvasManager::i.Get()));
  // The screen is already visible when the switch is set, so it is the load that applies it.
  DebugSettingSO::Instance(*engine)->hideGameCanvas = true;
  StageTransManager::i().ReLoadStage(*engine);
  Frames(1);
  EXPECT_FALSE(Visible(GameCanvasManager::i.Get()));
}

TEST_F(GameFlow, StagesAdvanceClampAndTheLastRepeats) {
  UseStages(3);
  StartAtStageOne();
  auto& stages = StageTransManager::i();
  EXPECT_EQ(stages.lastStageNum, 3);
  const auto names = stages.GetStageNames(*engine);
  ASSERT_EQ(names.size(), 3u);
  // The number, two spaces and the scene's file name.
  EXPECT_EQ(names[0], "1  01_stage1.json");
  // From stage 1 the number goes to 2 and 3 and then stays at 3, and each call still loads the
  // scene again.
  for (int expected : {2, 3, 3, 3}) {
    stages.LoadNextStage(*engine);
    Frames(1);
    EXPECT_EQ(stages.currentStageNum, expected);
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), expected);
  }
  // Numbers outside 1 to 3 are pulled to the nearer end: 0 becomes 1, and 8 becomes 3.
  stages.CurrentStageNum(0);
  EXPECT_EQ(stages.currentStageNum, 1);
  stages.CurrentStageNum(stages.lastStageNum + 5);
  EXPECT_EQ(stages.currentStageNum, 3);
}

TEST_F(GameFlow, SingleSceneModeReloadsSceneOneForEveryStage) {
  UseStages(3);
  SetSceneField("00_startup.json", "UIManager", "isMultiScene", false);
  StartAtStageOne();
  auto& stages = StageTransManager::i();
  // Three stage scenes exist, but in this mode only one stage counts, so the next stage is again
  // stage 1.
  EXPECT_EQ(stages.lastStageNum, 1);
  stages.LoadNextStage(*engine);
  Frames(1);
  EXPECT_EQ(stages.currentStageNum, 1);
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1);
  // The number and its two spaces remain, with no file name after them.
  EXPECT_EQ(stages.GetStageNames(*engine), std::vector<std::string>{"1  "});
}

TEST_F(GameFlow, ANewRunStartsAtStageOne) {
  UseStages(3);
  StartAtStageOne();
  // The number rises within each call, so two calls before a single frame reach stage 3 with one
  // load.
  StageTransManager::i().LoadNextStage(*engine);
  StageTransManager::i().LoadNextStage(*engine);
  Frames(1);
  ASSERT_EQ(StageTransManager::i().currentStageNum, 3);
  // The stage number is kept in a singleton outside the engine; resetting both stands for a new
  // process.
  engine.reset();
  ResetSingletons();
  StartAtStageOne();
  EXPECT_EQ(StageTransManager::i().currentStageNum, 1);
}

TEST_F(GameFlow, ClearCanvasPlaceholderShowsOnlyInDevelopmentBuilds) {
  for (const bool development : {false, true}) {
    TearDown();
    SetUp();
    // Written out instead of using StartAtStageOne, which passes no start options.
    SetSceneField("00_startup.json", "UIManager", "isShowSplash", false);
    Start({.development = development});
    Frames(2);
    EXPECT_EQ(ClearCanvasManager::i->dummyRectangleImage->Object().ActiveSelf(), development);
  }
}

// The managers' instances are handles: each reads as empty once its object is gone, whether it
// was destroyed alone or went with the engine, so a later run never reaches a freed one.
TEST_F(GameFlow, EveryManagersInstanceIsEmptyOnceItsObjectIsGone) {
  StartAtStageOne();
  // Reads the handles afresh on each call; pointers kept from an earlier call would not show that
  // the objects are gone.
  const auto instances = [] {
    return std::vector<const engine::Component*>{
        ClearCanvasManager::i.Get(), FailedCanvasManager::i.Get(), GameCanvasManager::i.Get(),
        SaveDataManager::i.Get(),    SoundManager::i.Get(),        UICameraController::i.Get()};
  };
  for (const engine::Component* c : instances())
    EXPECT_NE(c, nullptr);
  // The first way to go: one object destroyed while the engine runs on, with a frame for the
  // removal to take effect.
  engine->Destroy(UICameraController::i->Object());
  Frames(1);
  EXPECT_FALSE(UICameraController::i.Get());
  engine.reset();
  for (const engine::Component* c : instances())
    EXPECT_EQ(c, nullptr);
}

}  // namespace
