/*
 * Each overload passes its object's own colour to one shared helper, which writes the result
 * straight back into that object.
 */
#include "src/util/color_extensions.h"

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace {

// Changes a copy and stores it whole: {1, 0.5, 0, 1} with an alpha of 0.3 becomes {1, 0.5, 0,
// 0.3}.
void WithAlpha(engine::Color& color, float a) {
  engine::Color c = color;
  c.a = a;
  color = c;
}

}  // namespace

void ColorExtensions::SetAlpha(engine::Image& self, float a) {
  WithAlpha(self.color, a);
}
void ColorExtensions::SetAlpha(engine::Material& self, float a) {
  WithAlpha(self.color, a);
}
void ColorExtensions::SetAlpha(engine::SpriteRenderer& self, float a) {
  WithAlpha(self.color, a);
}
void ColorExtensions::SetAlpha(engine::Text& self, float a) {
  WithAlpha(self.color, a);
}
void ColorExtensions::SetAlpha(engine::Label& self, float a) {
  WithAlpha(self.color, a);
}
void ColorExtensions::SetAlpha(engine::WorldLabel& self, float a) {
  WithAlpha(self.color, a);
}
