#pragma once
// The smaller levels of a picture's mipmap chain, worked out on the CPU: each level halves the one
// above (rounding down, never below 1) and every pixel is the mean of the 2x2 block it covers.
// A software rasteriser's own mipmap generation can take longer than decoding the picture; this
// takes a few milliseconds for a full-screen one.
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows packed, `channels` bytes a pixel
};

// The level below a `width` x `height` picture of `channels` bytes a pixel whose rows are `pitch`
// bytes apart. A 1 x 1 picture has none (an empty level).
MipLevel HalvePicture(const std::uint8_t* pixels, int width, int height, int pitch, int channels);

}  // namespace engine
