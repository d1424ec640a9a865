/*
 * Makes one level a call; a caller builds the whole chain by passing each result back in until an
 * empty one comes.
 */
#include "engine/render/gl/mip_chain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

MipLevel HalvePicture(const std::uint8_t* pixels, int width, int height, int pitch, int channels) {
  MipLevel level;
  if (width <= 1 && height <= 1)
    return level;
  level.width = std::max(1, width / 2);
  // An odd side drops its last row or column: 5 x 3 gives 2 x 1, and column 4 and row 2 are not
  // read.
  level.height = std::max(1, height / 2);
  level.pixels.resize(static_cast<size_t>(level.width) * level.height * channels);
  // A side that is already 1 wide is not halved: its block is the pixel and itself.
  const int dx = width > 1 ? 1 : 0;
  const int dy = height > 1 ? 1 : 0;
  std::uint8_t* out = level.pixels.data();
  for (int y = 0; y < level.height; ++y) {
    const std::uint8_t* top = pixels + static_cast<ptrdiff_t>(y * (1 + dy)) * pitch;
    const std::uint8_t* bottom = top + static_cast<ptrdiff_t>(dy) * pitch;
    for (int x = 0; x < level.width; ++x) {
      const int left = x * (1 + dx) * channels;
      const int right = left + dx * channels;
      for (int c = 0; c < channels; ++c) {
        // The 2 added below rounds to nearest: 10, 11, 11, 11 sum to 43 and give 11, where plain
        // division would give 10.
        const int sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
        *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return level;
}

}  // namespace engine
