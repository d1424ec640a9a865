#pragma once
// The development overlay: force the stage clear or failed, restart it, jump to any stage, change
// the development switches at run time, wipe the stored data, hide the banner. It shows only in
// development runs and, unlike the other screens, never opens or closes with the screen state.
#include "engine/core/ref.h"
#include "src/core/base_canvas_manager.h"

namespace engine {
class Button;
class Dropdown;
class Image;
class Text;
class Toggle;
}  // namespace engine

class DebugCanvasManager : public BaseCanvasManager {
 public:
  engine::Ref<engine::Button> clearButton;
  engine::Ref<engine::Button> failButton;
  engine::Ref<engine::Button> hideBannerButton;  // carries a canvas group
  engine::Ref<engine::Button> debugButton;
  engine::Ref<engine::Image> bannerImage;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Text> templateVersionText;
  engine::Ref<engine::Image> debugPanel;
  engine::Ref<engine::Button> applyButton;
  engine::Ref<engine::Button> cancelButton;
  engine::Ref<engine::Button> resetButton;
  engine::Ref<engine::Toggle> screenDelayToggle;
  engine::Ref<engine::Toggle> hideGameCanvasToggle;
  engine::Ref<engine::Toggle> hideConfettiToggle;
  engine::Ref<engine::Toggle> resetSaveDataToggle;
  engine::Ref<engine::Dropdown> stageNumDd;  // option k is stage k + 1

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override {}
  void OnSceneLoaded() override {}

  void OnClickClearButton();
  void OnClickFailButton();
  void OnClickRestartButton();
  void OnClickHideBannerButton();
  void OnClickDebugButton();
  void OnClickApplyButton();
  void OnClickCancelButton();
  void OnClickResetButton();

  void ShowParam();
  void TransStage();
  void Close();
};
