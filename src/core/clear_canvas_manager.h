#pragma once
// The stage-cleared screen: confetti and the clear sound at once, the screen with its next button
// one screen delay later.
#include "engine/core/ref.h"
#include "src/core/base_canvas_manager.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class ClearCanvasManager : public BaseCanvasManager {
 public:
  static inline ClearCanvasManager* i = nullptr;

  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Image> dummyRectangleImage;

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override;
  void OnSceneLoaded() override {}
  void OnDestroyed() override;

  void OnClickNextButton();
};

// The stage-failed screen: shows after the screen delay, with a restart button.
class FailedCanvasManager : public BaseCanvasManager {
 public:
  static inline FailedCanvasManager* i = nullptr;

  engine::Ref<engine::Button> restartButton;

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override { ShowScreen(false); }
  void OnSceneLoaded() override {}
  void OnDestroyed() override;

  void OnClickRestartButton();
};
