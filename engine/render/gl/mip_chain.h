#pragma once
// The smaller levels of a picture's mipmap chain, worked out on the CPU: each level halves the one
// above (rounding down, never below 1) and every pixel is the mean of the 2x2 block it covers.
// A software rasteriser's own mipmap generation can take longer than decoding the picture; this
// takes a few milliseconds for a full-screen one.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows packed, `channels` bytes a pixel
};

// The level below a `width` x `height` picture of `channels` bytes a pixel whose rows are `pitch`
// bytes apart. A 1 x 1 picture has none (an empty level).
MipLevel HalvePicture(const std::uint8_t* pixels, int width, int height, int pitch, int channels);

// A picture halved `times` times over as its rows come, top first: the level HalvePicture would
// make on the picture that many times, to the byte, holding a row for each halving instead of
// the picture and its larger levels. `times` 0 keeps the picture as it is.
class RowHalving {
 public:
  RowHalving(int width, int height, int channels, int times);
  // The next row of the picture, `width * channels` bytes; rows past its height are not looked at.
  void AddRow(const std::uint8_t* row);
  // The picture made, once every row has come.
  MipLevel Take() { return std::move(result); }

 private:
  struct Step {
    int width = 0, height = 0;       // of the rows it takes
    std::vector<std::uint8_t> held;  // the upper row of the pair being made
    int rows = 0;                    // taken so far
  };
  void Add(size_t step, const std::uint8_t* row);

  int channels;
  std::vector<Step> steps;
  std::vector<std::vector<std::uint8_t>> made;  // each step's output row
  MipLevel result;
  int resultRows = 0;
};

}  // namespace engine
