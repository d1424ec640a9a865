#pragma once
// The overlay of a running stage: "LEVEL 001" and the retry button.
#include "engine/core/ref.h"
#include "src/core/base_canvas_manager.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

class GameCanvasManager : public BaseCanvasManager {
 public:
  static inline engine::Ref<GameCanvasManager> i;  // the last one made; empty once it is gone

  engine::Ref<engine::Text> stageNumText;
  engine::Ref<engine::Button> retryButton;

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override {}
  void OnClose() override {}
  void OnSceneLoaded() override;

  void ShowStageNumText(int stageNum);
  void OnClickRetryButton();

 private:
  bool numberWaitsForLoad = false;  // a stage number changed while its scene was still to load
};
