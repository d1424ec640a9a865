/*
 * Converts a float colour to bytes, clamping each channel to 0..1 and rounding: 0.5 gives 128.
 */
#include "engine/render/ui_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 ToColor32(const Color& c) {
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace engine
