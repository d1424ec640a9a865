#pragma once
// Drawn interface elements. The look of an image is a coloured shape (optionally rounded, with a
// vertical gradient) or a picture from the assets; a text is a string in the game's font.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;  // takes the pointer

  RectTransform* Rect() const;
  // The alpha after every canvas group above it.
  float EffectiveAlpha() const;
};

class Image : public Graphic {
 public:
  std::string sprite;             // a picture under assets/ ("ui/title.png"), or empty for a shape
  float cornerRadius = 0;         // reference pixels; rounds a plain shape
  Color gradientTop{1, 1, 1, 1};  // multiplies the colour at the top edge; white keeps it flat
  bool circle = false;            // an ellipse in the rectangle instead of a box
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  enum class Alignment { Left, Center, Right };
  std::string text;
  float fontSize = 64;  // reference pixels
  bool bold = false;
  Alignment alignment = Alignment::Center;
  Color outlineColor{0, 0, 0, 0};  // transparent: no outline
  // A drop shadow under the glyphs (and their outline), `shadowOffset` reference pixels away
  // (x right, y up), so light text stays readable over a light sky.
  Color shadowColor{0, 0, 0, 0};  // transparent: no shadow
  Vector2 shadowOffset{4, -6};
  bool ellipsis = false;  // one line, cut with "…" where it is wider than its box
};

}  // namespace engine
