#include "engine/core/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

PictureRect FitPicture(int frameWidth, int frameHeight, float designAspect) {
  const int w = std::max(1, frameWidth);
  const int h = std::max(1, frameHeight);
  const int fitted =
      std::max(1, static_cast<int>(std::lround(h * static_cast<double>(designAspect))));
  // A pixel's rounding is no reason for bars.
  if (designAspect <= 0 || fitted >= w - 1)
    return {0, 0, w, h};
  return {(w - fitted) / 2, 0, fitted, h};
}

}  // namespace engine
