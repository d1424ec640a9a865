#pragma once
// The stage-cleared screen: confetti and the clear sound at once, the screen with its next button
// one screen delay later.
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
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

 private:
  // The show still waiting for its delay; closing the screen drops it, so a screen state that
  // moved on within the delay never brings this screen up over the current one.
  engine::Sequence pendingShow;
};

// The stage-failed screen: shows after the screen delay, with a restart button.
class FailedCanvasManager : public BaseCanvasManager {
 public:
  static inline FailedCanvasManager* i = nullptr;

  engine::Ref<engine::Button> restartButton;

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override;
  void OnSceneLoaded() override {}
  void OnDestroyed() override;

  void OnClickRestartButton();

 private:
  engine::Sequence pendingShow;  // as the clear screen's
};
