// The PNG reader and its inflater, given any bytes as a picture file: a file is read whole or
// refused, and every row it hands out is as wide as its header says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::PngHeader shape;
  int headers = 0;
  int rows = 0;
  std::uint32_t sum = 0;
  const engine::Status read = engine::ReadPngRows(
      "fuzz.png", std::string_view(reinterpret_cast<const char*>(data), size),
      [&](const engine::PngHeader& header) {
        shape = header;
        ++headers;
      },
      [&](const std::uint8_t* row) {
        // Touch every byte the row is said to hold, so that a short row is a fault ASan sees.
        const size_t bytes = static_cast<size_t>(shape.width) * shape.channels;
        for (size_t i = 0; i < bytes; ++i)
          sum += row[i];
        ++rows;
      });
  if (headers > 1 || (headers == 1 && (shape.channels < 3 || shape.channels > 4)))
    __builtin_trap();
  if (read && (headers != 1 || rows != shape.height))
    __builtin_trap();
  if (!read && read.GetError().file != "fuzz.png")
    __builtin_trap();
  return static_cast<int>(sum & 0);
}
