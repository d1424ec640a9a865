#pragma once
// Fails a stage whose shot was never taken: once `seconds` have passed since its first frame
// with the tap button still unpressed (interactable) and the stage still being played, the
// button locks and the stage ends as a fail zone would end it (without the lose pose in a stage
// whose registry has no player).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

class NoShotTimeout : public engine::Component {
 public:
  engine::Ref<engine::Selectable> button;  // the stage's tap button
  float seconds = 8.5f;

  void OnFirstFrame() override { Invoke("TimeUp", seconds); }
  void TimeUp();
};
