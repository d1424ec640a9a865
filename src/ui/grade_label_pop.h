#pragma once
// One grade label on screen at a time, each shown whole: it pops in (0.5 s, out-bounce), then
// fades to clear (0.2 s) and hides. A new grade ends the one showing at once and starts its own,
// even when it is the same label again; no earlier sequence can hide a later label.
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/ui/label.h"

namespace engine {
class Engine;
}

class GradeLabelPop {
 public:
  void Show(engine::Engine& engine, engine::Label& label);
  // Hides the label showing, if any.
  void Hide();

 private:
  engine::Sequence running;
  engine::Ref<engine::Label> shown;
};
