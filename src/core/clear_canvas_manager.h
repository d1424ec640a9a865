#pragma once
// The stage-cleared screen: confetti, the clear sound and the crowd's cheer at once, the screen
// with its next button, the stage's stars and a text of what happened one screen delay later; the
// lit stars pop in one by one with a sparkle each.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/reactive/callback_list.h"
#include "engine/tween/sequence.h"
#include "src/core/base_canvas_manager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ClearCanvasManager : public BaseCanvasManager {
 public:
  static inline engine::Ref<ClearCanvasManager> i;  // the last one made; empty once it is gone

  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Image> dummyRectangleImage;
  engine::Ref<engine::Text> subtitle;            // what happened ("PERFECT!", "Nice catch!")
  std::vector<engine::Ref<engine::Text>> stars;  // lit one to three by the stage's grade

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override;
  void OnSceneLoaded() override {}

  void OnClickNextButton();

  // Told at the moment the screen state turns Clear (the stage's coins are saved then).
  engine::CallbackList<> onCleared;

 private:
  // The show still waiting for its delay; closing the screen drops it, so a screen state that
  // moved on within the delay never brings this screen up over the current one.
  engine::Sequence pendingShow;
  std::string defaultSubtitle;  // the scene's text, for a clear no grader spoke of
  // Pops the first `lit` stars in one by one, each with a sparkle.
  void PopStars(int lit);
  engine::Sequence starPops;
};

// The stage-failed screen: shows after the screen delay, with a restart button and a text of what
// went wrong; a stage that took its shot sounds the miss.
class FailedCanvasManager : public BaseCanvasManager {
 public:
  static inline engine::Ref<FailedCanvasManager> i;  // the last one made; empty once it is gone

  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Text> subtitle;  // what went wrong ("Too late! Try again.")

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override;
  void OnSceneLoaded() override {}

  void OnClickRestartButton();

 private:
  engine::Sequence pendingShow;  // as the clear screen's
  std::string defaultSubtitle;
};
