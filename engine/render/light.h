#pragma once
// The scene's directional light: it shines along its object's +z. Ambient light fills the shade
// so nothing goes black. The first active light found lights the whole scene; without one a soft
// light from above and behind the camera is used.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1;                         // times the colour
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};  // added everywhere
};

}  // namespace engine
