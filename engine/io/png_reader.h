#pragma once
// Reading a PNG picture row by row as its data is inflated, so that a picture shown smaller than
// it is stored never exists whole at its own size: the reader holds the file, the row being made
// and the row above it (which the row filters refer to). Every kind of PNG is read, an interlaced
// one by putting its passes together whole first; the rows come as 8-bit RGB, or RGBA when the
// picture has transparency.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

struct PngHeader {
  int width = 0, height = 0;  // pixels
  int channels = 0;           // of the rows handed out: 3 (RGB) or 4 (RGBA), a byte each
};

// The largest picture read, on either side, in pixels: what GL's textures are sure to hold.
constexpr int kLargestPngSide = 16384;

// Reads the PNG file held in `bytes`: calls `header` once, before any row, then `row` with each
// row, top first, `width * channels` bytes valid during the call. A file that is not a PNG, is cut
// short or damaged (a chunk's checksum, the compressed data), or holds fewer rows than it says is
// refused with an Error naming `file` and the place (the chunk and its byte, or the row).
Status ReadPngRows(const std::string& file, std::string_view bytes,
                   const std::function<void(const PngHeader&)>& header,
                   const std::function<void(const std::uint8_t*)>& row);

}  // namespace engine
