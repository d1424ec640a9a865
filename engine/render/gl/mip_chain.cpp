#include "engine/render/gl/mip_chain.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

// One row of the level below: each pixel the rounded mean of the 2 x 2 block it covers in `top`
// and `bottom` (the same row when the picture is one row high).
void HalveRow(const std::uint8_t* top, const std::uint8_t* bottom, int width, int halfWidth,
              int channels, std::uint8_t* out) {
  // A side that is already 1 wide is not halved: its block is the pixel and itself.
  const int dx = width > 1 ? 1 : 0;
  for (int x = 0; x < halfWidth; ++x) {
    const int left = x * (1 + dx) * channels;
    const int right = left + dx * channels;
    for (int c = 0; c < channels; ++c) {
      const int sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
      *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
    }
  }
}

}  // namespace

MipLevel HalvePicture(const std::uint8_t* pixels, int width, int height, int pitch, int channels) {
  MipLevel level;
  if (width <= 1 && height <= 1)
    return level;
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.pixels.resize(static_cast<size_t>(level.width) * level.height * channels);
  const int dy = height > 1 ? 1 : 0;
  const size_t halfRow = static_cast<size_t>(level.width) * channels;
  for (int y = 0; y < level.height; ++y) {
    const std::uint8_t* top = pixels + static_cast<ptrdiff_t>(y * (1 + dy)) * pitch;
    const std::uint8_t* bottom = top + static_cast<ptrdiff_t>(dy) * pitch;
    HalveRow(top, bottom, width, level.width, channels, level.pixels.data() + halfRow * y);
  }
  return level;
}

RowHalving::RowHalving(int width, int height, int channels, int times) : channels(channels) {
  for (int i = 0; i < times && (width > 1 || height > 1); ++i) {
    steps.push_back(Step{.width = width, .height = height});
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    made.emplace_back(static_cast<size_t>(width) * channels);
  }
  result.width = width;
  result.height = height;
  result.pixels.resize(static_cast<size_t>(width) * height * channels);
}

void RowHalving::AddRow(const std::uint8_t* row) {
  Add(0, row);
}

void RowHalving::Add(size_t step, const std::uint8_t* row) {
  if (step == steps.size()) {
    if (resultRows == result.height)
      return;
    const size_t size = static_cast<size_t>(result.width) * channels;
    std::memcpy(result.pixels.data() + size * resultRows++, row, size);
    return;
  }
  Step& s = steps[step];
  const int halfWidth = step + 1 < steps.size() ? steps[step + 1].width : result.width;
  const int halfHeight = step + 1 < steps.size() ? steps[step + 1].height : result.height;
  const int y = s.rows++;
  // A picture one row high pairs its row with itself; an odd last row has no pair and goes.
  if (s.height == 1) {
    if (y > 0)
      return;
    HalveRow(row, row, s.width, halfWidth, channels, made[step].data());
  } else if (y % 2 == 0) {
    if (y / 2 < halfHeight)
      s.held.assign(row, row + static_cast<size_t>(s.width) * channels);
    return;
  } else {
    if (y / 2 >= halfHeight)
      return;
    HalveRow(s.held.data(), row, s.width, halfWidth, channels, made[step].data());
  }
  Add(step + 1, made[step].data());
}

}  // namespace engine
