#include "src/core/clear_canvas_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/tween/sequence.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "src/core/end_screen_delay.h"
#include "src/feedback/sound_manager.h"
#include "src/feedback/vibrate_manager.h"
#include "src/ui/ui_camera_controller.h"

void ClearCanvasManager::OnStart() {
  i = this;
  SetScreenAction(ScreenState::Clear);
  if (nextButton)
    nextButton->onClick.AddListener([this] { OnClickNextButton(); });
  ShowScreen(false);
  if (dummyRectangleImage)
    dummyRectangleImage->Object().SetActive(GetEngine().IsDevelopment());
}

void ClearCanvasManager::OnDestroyed() {
  if (i == this)
    i = nullptr;
}

void ClearCanvasManager::OnOpen() {
  const float delay = ScreenDelay();
  pendingShow.Kill();
  pendingShow = engine::MakeSequence(GetEngine())
                    .AppendInterval(0)
                    .AppendCallback([] {
                      if (UICameraController::i)
                        UICameraController::i->PlayConfetti();
                      if (SoundManager::i)
                        SoundManager::i->PlayOneShot(0);
                      VibrateManager::Play(0);
                    })
                    .AppendInterval(delay)
                    .AppendCallback([this] { ShowScreen(true); })
                    .SetLink(*this);
}

void ClearCanvasManager::OnClose() {
  pendingShow.Kill();
  ShowScreen(false);
  if (UICameraController::i)
    UICameraController::i->ShowConfetti(false);
}

void ClearCanvasManager::OnClickNextButton() {
  ToNextScene();
}

void FailedCanvasManager::OnStart() {
  i = this;
  SetScreenAction(ScreenState::Failed);
  if (restartButton)
    restartButton->onClick.AddListener([this] { OnClickRestartButton(); });
  ShowScreen(false);
}

void FailedCanvasManager::OnDestroyed() {
  if (i == this)
    i = nullptr;
}

void FailedCanvasManager::OnOpen() {
  pendingShow.Kill();
  pendingShow = engine::MakeSequence(GetEngine())
                    .AppendInterval(ScreenDelay())
                    .AppendCallback([this] { ShowScreen(true); })
                    .SetLink(*this);
}

void FailedCanvasManager::OnClose() {
  pendingShow.Kill();
  ShowScreen(false);
}

void FailedCanvasManager::OnClickRestartButton() {
  ReLoadScene();
}

static const engine::TypeRegistration<ClearCanvasManager> clearCanvasManager{
    "ClearCanvasManager", [](auto& t) {
      t.template Base<BaseCanvasManager>();
      t.Field("nextButton", &ClearCanvasManager::nextButton);
      t.Field("dummyRectangleImage", &ClearCanvasManager::dummyRectangleImage);
      t.Operation("OnClickNextButton", &ClearCanvasManager::OnClickNextButton);
    }};

static const engine::TypeRegistration<FailedCanvasManager> failedCanvasManager{
    "FailedCanvasManager", [](auto& t) {
      t.template Base<BaseCanvasManager>();
      t.Field("restartButton", &FailedCanvasManager::restartButton);
      t.Operation("OnClickRestartButton", &FailedCanvasManager::OnClickRestartButton);
    }};
