/*
 * Fills the development overlay's panel from the debug settings and the current stage, and carries
 * out what its buttons ask. The toggles and the stage dropdown are a draft that apply copies back
 * before it reloads the stage and saves the player record. The clear and fail buttons work through
 * the shared screen state, and only from Game. Widgets a scene leaves unset are skipped.
 */
#include "src/core/debug_canvas_manager.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "src/core/save_data_manager.h"
#include "src/core/settings_assets.h"
#include "src/core/stage_trans_manager.h"
#include "src/core/variables.h"
#include "src/ui/clear_coin_reward.h"

namespace {

void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (button)
    button->onClick.AddListener(std::move(action));
}

void SetToggle(const engine::Ref<engine::Toggle>& toggle, bool value) {
  if (toggle)
    toggle->SetIsOn(value);
}

// An unset toggle reads as off, so applying from a panel that lacks one turns its setting off.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
  return toggle && toggle->isOn;
}

}  // namespace

void DebugCanvasManager::OnStart() {
  ShowScreen(GetEngine().IsDevelopment());
  if (templateVersionText) {
    // Appended, so the text the scene gives the label stays in front as a prefix.
    if (TemplatePropertySO* property = TemplatePropertySO::Instance(GetEngine()))
      templateVersionText->text += property->Version();
  }
  Bind(hideBannerButton, [this] { OnClickHideBannerButton(); });
  Bind(debugButton, [this] { OnClickDebugButton(); });
  if (debugPanel)
    debugPanel->Object().SetActive(false);
  Bind(applyButton, [this] { OnClickApplyButton(); });
  Bind(cancelButton, [this] { OnClickCancelButton(); });
  Bind(resetButton, [this] { OnClickResetButton(); });
  Bind(restartButton, [this] { OnClickRestartButton(); });
  Bind(clearButton, [this] { OnClickClearButton(); });
  Bind(failButton, [this] { OnClickFailButton(); });
  if (stageNumDd) {
    // The scene's own options go first, or they would shift the stage names away from their option
    // numbers.
    stageNumDd->ClearOptions();
    stageNumDd->AddOptions(StageTransManager::i().GetStageNames(GetEngine()));
  }
}

void DebugCanvasManager::OnOpen() {
  ShowScreen(true);
}

void DebugCanvasManager::OnClickClearButton() {
  if (Variables::screenState != ScreenState::Game)
    return;
  // A tester's forced clear shows the clear screen but earns nothing for the stored record.
  for (ClearCoinReward* reward : GetEngine().FindComponents<ClearCoinReward>(true))
    reward->WithholdThisClear();
  // Set last: the coins are saved at the moment the state turns Clear, so a reward told to
  // withhold afterwards would hear it too late.
  Variables::screenState.Set(GetEngine(), ScreenState::Clear);
}

void DebugCanvasManager::OnClickFailButton() {
  // A stage that has already ended is left alone, so the button cannot turn a clear into a
  // failure.
  if (Variables::screenState == ScreenState::Game)
    Variables::screenState.Set(GetEngine(), ScreenState::Failed);
}

void DebugCanvasManager::OnClickRestartButton() {
  ReLoadScene();  // only while the screen state is Game
}

void DebugCanvasManager::OnClickHideBannerButton() {
  if (!bannerImage)
    return;
  engine::SceneObject& banner = bannerImage->Object();
  banner.SetActive(!banner.ActiveSelf());
  // The button stays where it is, invisible but clickable, so the banner can come back.
  if (hideBannerButton) {
    // ActiveSelf is read again after the flip, so the alpha follows the banner's new state.
    if (auto* group = hideBannerButton->Object().GetComponent<engine::CanvasGroup>())
      group->alpha = banner.ActiveSelf() ? 1.0f : 0.0f;
  }
}

void DebugCanvasManager::OnClickDebugButton() {
  if (debugPanel)
    debugPanel->Object().SetActive(true);
  // Refilled on each opening, so edits dropped by a cancel do not come back.
  ShowParam();
}

void DebugCanvasManager::ShowParam() {
  if (DebugSettingSO* debug = DebugSettingSO::Instance(GetEngine())) {
    SetToggle(screenDelayToggle, debug->isDelayScreenTrans);
    SetToggle(hideGameCanvasToggle, debug->hideGameCanvas);
    SetToggle(hideConfettiToggle, debug->hideConfetti);
  }
  // No setting stands behind this toggle; it goes off at each refill, so a wipe has to be asked
  // for anew.
  SetToggle(resetSaveDataToggle, false);
  if (stageNumDd)
    stageNumDd->SetValue(StageTransManager::i().currentStageNum - 1);
}

void DebugCanvasManager::OnClickApplyButton() {
  if (DebugSettingSO* debug = DebugSettingSO::Instance(GetEngine())) {
    debug->isDelayScreenTrans = IsOn(screenDelayToggle);
    // GameCanvasManager reads this when a scene has loaded, so it is set before TransStage asks
    // for the reload.
    debug->hideGameCanvas = IsOn(hideGameCanvasToggle);
    debug->hideConfetti = IsOn(hideConfettiToggle);
  }
  TransStage();
  if (SaveDataManager::i)
    SaveDataManager::i->Save();
  // Comes after the save above, which would otherwise put the record back into the emptied store.
  if (IsOn(resetSaveDataToggle)) {
    // The wipe is written at once, so it holds even if nothing is saved again before the run
    // ends; the record in memory stays until then.
    engine::Preferences& store = GetEngine().GetPreferences();
    store.DeleteAll();
    store.Save();
    GetLog().Info("セーブデータを削除しました。");
  }
  Close();
}

void DebugCanvasManager::TransStage() {
  // Stage numbers start at 1 and options at 0. Without a dropdown the current stage is kept: stage
  // 3 gives option 2, and option + 1 is 3 again.
  const int option = stageNumDd ? stageNumDd->value : StageTransManager::i().currentStageNum - 1;
  StageTransManager::i().CurrentStageNum(option + 1);
  StageTransManager::i().ReLoadStage(GetEngine());
}

void DebugCanvasManager::Close() {
  if (debugPanel)
    debugPanel->Object().SetActive(false);
}

void DebugCanvasManager::OnClickCancelButton() {
  Close();
}

void DebugCanvasManager::OnClickResetButton() {
  // Goes straight to the settings without waiting for apply, so a later cancel does not take it
  // back; the refill then shows the values it left.
  if (DebugSettingSO* debug = DebugSettingSO::Instance(GetEngine()))
    debug->OnClickResetButton();
  ShowParam();
}

static const engine::TypeRegistration<DebugCanvasManager> debugCanvasManager{
    "DebugCanvasManager", [](auto& t) {
      t.template Base<BaseCanvasManager>();
      t.Field("clearButton", &DebugCanvasManager::clearButton);
      t.Field("failButton", &DebugCanvasManager::failButton);
      t.Field("hideBannerButton", &DebugCanvasManager::hideBannerButton);
      t.Field("debugButton", &DebugCanvasManager::debugButton);
      t.Field("bannerImage", &DebugCanvasManager::bannerImage);
      t.Field("restartButton", &DebugCanvasManager::restartButton);
      t.Field("templateVersionText", &DebugCanvasManager::templateVersionText);
      t.Field("debugPanel", &DebugCanvasManager::debugPanel);
      t.Field("applyButton", &DebugCanvasManager::applyButton);
      t.Field("cancelButton", &DebugCanvasManager::cancelButton);
      t.Field("resetButton", &DebugCanvasManager::resetButton);
      t.Field("screenDelayToggle", &DebugCanvasManager::screenDelayToggle);
      t.Field("hideGameCanvasToggle", &DebugCanvasManager::hideGameCanvasToggle);
      t.Field("hideConfettiToggle", &DebugCanvasManager::hideConfettiToggle);
      t.Field("resetSaveDataToggle", &DebugCanvasManager::resetSaveDataToggle);
      t.Field("stageNumDd", &DebugCanvasManager::stageNumDd);
    }};
