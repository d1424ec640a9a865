#pragma once
// Turns a window's SDL events into the engine's input events: the mouse and one finger as the
// pointer, key presses and releases by SDL's key names ("R", "Escape", "Space", "Left Shift").
#include <cstdint>

#include "engine/core/picture_fit.h"
#include "engine/input/input.h"

union SDL_Event;

namespace engine {

class SdlInputTranslator {
 public:
  // The window's size in its own coordinates, its drawable's in pixels and the picture's place in
  // the drawable; mouse positions come in the first, and the engine's screen space is the picture,
  // with y turned up. Positions over the bars beside the picture lie outside the screen.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                const PictureRect& picture);

  // True, with `out` set, when `event` moves the pointer or presses or releases a key.
  bool Translate(const SDL_Event& event, InputEvent& out);

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromDrawable(float x, float y) const;  // y up
  int windowWidth = 1, windowHeight = 1;
  int drawableWidth = 1, drawableHeight = 1;
  PictureRect picture;
  bool fingerHeld = false;
  std::int64_t finger = 0;  // the finger that is the pointer while one is down
};

}  // namespace engine
