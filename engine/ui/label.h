#pragma once
// Labels: styled texts that pop in, fade and scale (grades, scores, callouts). A Label lives on an
// interface rectangle; its scale is the rectangle's, about its pivot. A WorldLabel stands at a
// point of the 3D scene and is drawn over it facing the screen, sized in world units, so it
// shrinks with distance like the objects around it. Both draw through the interface's text
// renderer: colour and alpha multiply the glyphs, `gradientTop` shades them from the baseline up,
// and an outline sets them off from a busy background.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

class Label : public Text {
 public:
  Color gradientTop{1, 1, 1, 1};  // multiplies the colour at the top of the glyphs

  // The rectangle's scale (1 is the authored size); a label without a rectangle reads 1.
  Vector3 Scale() const;
  void SetScale(const Vector3& scale);
};

class WorldLabel : public Component {
 public:
  std::string text;
  float fontSize = 0.5f;  // world units from the top of the tallest glyph to the lowest, at scale 1
  bool bold = true;
  Color color{1, 1, 1, 1};
  Color gradientTop{1, 1, 1, 1};   // multiplies the colour at the top of the glyphs
  Color outlineColor{0, 0, 0, 0};  // transparent: no outline
};

}  // namespace engine
