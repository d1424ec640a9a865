#pragma once
// A picture in the world: a flat textured quad of `size` world units centred on its object, tinted
// by `color`. It lies in the object's x-y plane, or faces the camera when `facesCamera` is set
// (a marker, a cloud, a sign that must always read). Sprites are drawn see-through, after the
// opaque meshes, far to near.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::string sprite;       // a picture under assets/ ("ui/coin.png"); empty draws a plain quad
  Color color{1, 1, 1, 1};  // multiplies the picture
  Vector2 size{1, 1};       // world units, before the object's scale
  bool facesCamera = false;
  bool flipX = false;  // mirrors the picture left to right
};

}  // namespace engine
