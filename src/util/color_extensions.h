#pragma once
// The alpha of whatever carries a colour, set as given (no clamping); red, green and blue stay.
namespace engine {
class Image;
class Material;
class SpriteRenderer;
class Text;
class Label;
class WorldLabel;
}  // namespace engine

class ColorExtensions {
 public:
  static void SetAlpha(engine::Image& self, float a);
  static void SetAlpha(engine::Material& self, float a);  // its main colour
  static void SetAlpha(engine::SpriteRenderer& self, float a);
  static void SetAlpha(engine::Text& self, float a);
  static void SetAlpha(engine::Label& self, float a);       // a screen-space label
  static void SetAlpha(engine::WorldLabel& self, float a);  // a world-space label
};
