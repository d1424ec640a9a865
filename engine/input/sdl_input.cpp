/*
 * Translates one SDL event at a time into at most one engine event, with positions in pixels of
 * the fitted picture, y up. SetSizes supplies the geometry and must be called again when the
 * window, drawable or picture changes. Translate uses it, and also remembers which finger is down
 * from one call to the next.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

namespace engine {

// Sizes are raised to at least 1 so that FromWindow never divides by zero.
void SdlInputTranslator::SetSizes(int ww, int wh, int dw, int dh, const PictureRect& fitted) {
  windowWidth = std::max(1, ww);
  windowHeight = std::max(1, wh);
  drawableWidth = std::max(1, dw);
  drawableHeight = std::max(1, dh);
  picture = fitted;
}

// With a 400x300 window, an 800x600 drawable and a picture at (0, 50), a mouse at (100, 50)
// becomes (200, 500) in the drawable and (200, 450) in the picture.
Vector2 SdlInputTranslator::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
  const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
  return FromDrawable(x * sx, static_cast<float>(drawableHeight) - y * sy);
}

Vector2 SdlInputTranslator::FromDrawable(float x, float y) const {
  return {x - static_cast<float>(picture.x), y - static_cast<float>(picture.y)};
}

bool SdlInputTranslator::Translate(const SDL_Event& e, InputEvent& out) {
  out = InputEvent{};
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A touch also arrives as a made-up mouse click; the finger events stand for it.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
        return false;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Down : InputEvent::Kind::Up;
      out.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID)
        return false;
      out.kind = InputEvent::Kind::Move;
      out.position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_FINGERDOWN:
      // One touch is the pointer; further fingers are ignored until it lifts.
      if (fingerHeld)
        return false;
      // The flag tells whether a touch is held; the id cannot, as it keeps its old value after the
      // lift.
      fingerHeld = true;
      finger = e.tfinger.fingerId;
      out.kind = InputEvent::Kind::Down;
      break;
    case SDL_FINGERMOTION:
      if (!fingerHeld || e.tfinger.fingerId != finger)
        return false;
      out.kind = InputEvent::Kind::Move;
      break;
    case SDL_FINGERUP:
      if (!fingerHeld || e.tfinger.fingerId != finger)
        return false;
      fingerHeld = false;
      out.kind = InputEvent::Kind::Up;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat)
        return false;
      out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp;
      out.key = SDL_GetKeyName(e.key.keysym.sym);
      // SDL gives an empty name for a key it has none for, and such a key is dropped.
      return !out.key.empty();
    default:
      return false;
  }
  // Fingers come as fractions of the window, y down.
  out.position = FromDrawable(e.tfinger.x * static_cast<float>(drawableWidth),
                              (1 - e.tfinger.y) * static_cast<float>(drawableHeight));
  return true;
}

}  // namespace engine
