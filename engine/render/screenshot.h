#pragma once
// Saving a frame's picture as a PNG file, and reading one back.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// 8-bit RGB rows from the top.
struct RgbPicture {
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
};

// Writes `rgb` (8-bit RGB rows from the top) as the whole of `file`, or leaves the file as it was
// and says why.
Status SavePng(const std::string& file, std::span<const std::uint8_t> rgb, int width, int height);

// Reads a picture file back (tests, tools).
Result<RgbPicture> LoadPicture(const std::string& file);

}  // namespace engine
