#pragma once
// A button that answers its own click with a short scale punch and then locks itself against
// further clicks until ButtonReMove() makes it clickable again.
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"

class ButtonTap : public engine::Button {
 public:
  engine::Tween tweener;          // the punch now running, or none
  engine::Button* btn = nullptr;  // its own button, taken on the first frame

  void ButtonReMove();

  void OnFirstFrame() override;

 private:
  void OnTapped();
};
