#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const Engine& engine = GetEngine();
  const float byWidth = static_cast<float>(engine.ScreenWidth()) / referenceResolution.x;
  const float byHeight = static_cast<float>(engine.ScreenHeight()) / referenceResolution.y;
  // Blend in log space so halfway between doubling and halving is no change.
  return std::exp2(std::log2(byWidth) * (1 - matchWidthOrHeight) +
                   std::log2(byHeight) * matchWidthOrHeight);
}

}  // namespace engine
