#include "engine/io/png_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/io/inflate.h"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t Crc(const std::uint8_t* data, size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i)
    c = kCrcTable[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::uint32_t BigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Where the pixels of each of interlacing's seven passes stand: the first column and row, and the
// steps between them.
struct Pass {
  int x, y, dx, dy;
};
constexpr std::array<Pass, 7> kAdam7 = {{{0, 0, 8, 8},
                                         {4, 0, 8, 8},
                                         {0, 4, 4, 8},
                                         {2, 0, 4, 4},
                                         {0, 2, 2, 4},
                                         {1, 0, 2, 2},
                                         {0, 1, 1, 2}}};
constexpr Pass kWhole = {0, 0, 1, 1};

// What the header and the palette chunks say.
struct Format {
  int width = 0, height = 0;
  int depth = 0;   // bits a sample
  int colour = 0;  // PNG's colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
  int samples = 0;  // a pixel's in the file
  // RGBA of each palette entry; those the file does not give are opaque black.
  std::array<std::array<std::uint8_t, 4>, 256> palette{};
  int paletteSize = 0;
  bool transparentPalette = false;
  // The grey or RGB value that stands for a transparent pixel (tRNS), at the file's depth.
  bool keyed = false;
  std::array<std::uint16_t, 3> key{};

  int Channels() const {
    return colour == 4 || colour == 6 || keyed || (colour == 3 && transparentPalette) ? 4 : 3;
  }
  // Bytes of a row of `pixels`, its filter type not counted.
  size_t RowBytes(int pixels) const {
    return (static_cast<size_t>(pixels) * samples * depth + 7) / 8;
  }
  // The bytes a filter looks back over: a pixel's, or 1 when a pixel is smaller than a byte.
  int FilterStep() const { return std::max(1, samples * depth / 8); }
};

Error Refusal(const std::string& file, std::string place, std::string what) {
  return Error{.file = file, .place = std::move(place), .what = std::move(what)};
}

Status ReadHeader(const std::string& file, const std::string& place, const std::uint8_t* body,
                  std::uint32_t length, Format& format) {
  if (length != 13)
    return Refusal(file, place, "a header of " + std::to_string(length) + " bytes, not 13");
  const std::uint32_t width = BigEndian(body), height = BigEndian(body + 4);
  format.depth = body[8];
  format.colour = body[9];
  if (width == 0 || height == 0)
    return Refusal(file, place, "a picture without pixels");
  if (width > kLargestPngSide || height > kLargestPngSide) {
    return Refusal(file, place,
                   std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is larger than a picture can be here (" +
                       std::to_string(kLargestPngSide) + " on a side)");
  }
  format.width = static_cast<int>(width);
  format.height = static_cast<int>(height);
  const int d = format.depth;
  const bool byteDepth = d == 8 || d == 16;
  const bool smallDepth = d == 1 || d == 2 || d == 4 || d == 8;
  static constexpr std::array<int, 7> kSamples = {1, 0, 3, 1, 2, 0, 4};
  const bool valid =
      (format.colour == 0 && (smallDepth || d == 16)) || (format.colour == 3 && smallDepth) ||
      ((format.colour == 2 || format.colour == 4 || format.colour == 6) && byteDepth);
  if (!valid) {
    return Refusal(file, place,
                   "colour type " + std::to_string(format.colour) + " at " + std::to_string(d) +
                       " bits is not a kind of PNG");
  }
  format.samples = kSamples[format.colour];
  if (body[10] != 0 || body[11] != 0)
    return Refusal(file, place, "an unknown compression or filter method");
  if (body[12] > 1)
    return Refusal(file, place, "an unknown interlace method");
  format.interlaced = body[12] == 1;
  return {};
}

// The transparency chunk, where it fits the picture; libpng passes over one that does not too.
void ReadTransparency(const std::uint8_t* body, std::uint32_t length, Format& format) {
  if (format.colour == 3 && format.paletteSize > 0 &&
      length <= static_cast<std::uint32_t>(format.paletteSize)) {
    for (std::uint32_t i = 0; i < length; ++i)
      format.palette[i][3] = body[i];
    format.transparentPalette = length > 0;
  } else if (format.colour == 0 && length == 2) {
    format.keyed = true;
    format.key[0] = static_cast<std::uint16_t>(body[0] << 8 | body[1]);
  } else if (format.colour == 2 && length == 6) {
    format.keyed = true;
    for (int c = 0; c < 3; ++c)
      format.key[c] = static_cast<std::uint16_t>(body[2 * c] << 8 | body[2 * c + 1]);
  }
}

std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place, given the row above (zeros for a pass's first row).
bool Unfilter(int type, std::uint8_t* row, const std::uint8_t* above, size_t size, int step) {
  switch (type) {
    case 0:
      return true;
    case 1:
      for (size_t i = step; i < size; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + row[i - step]);
      return true;
    case 2:
      for (size_t i = 0; i < size; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      return true;
    case 3:
      // The first pixel has nothing to its left; the loops after it need no test for that.
      for (size_t i = 0; i < std::min<size_t>(step, size); ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
      for (size_t i = step; i < size; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - step] + above[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < std::min<size_t>(step, size); ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + above[i]);  // Paeth of 0, up and 0 is up
      for (size_t i = step; i < size; ++i)
        row[i] =
            static_cast<std::uint8_t>(row[i] + Paeth(row[i - step], above[i], above[i - step]));
      return true;
    default:
      return false;
  }
}

// Turns an unfiltered row of the file's pixels into 8-bit RGB or RGBA.
void ToRgb(const Format& format, const std::uint8_t* raw, int pixels, std::uint8_t* out) {
  const int channels = format.Channels();
  const int d = format.depth;
  // Sample `i` of the row, at the file's depth.
  const auto sample = [raw, d](size_t i) -> unsigned {
    if (d == 8)
      return raw[i];
    if (d == 16)
      return static_cast<unsigned>(raw[2 * i] << 8 | raw[2 * i + 1]);
    const size_t bit = i * d;
    return (raw[bit / 8] >> (8 - d - bit % 8)) & ((1u << d) - 1);
  };
  // A grey or colour sample as a byte: 16 bits keep their high byte (as libpng's strip does),
  // fewer than 8 are spread over the byte's range.
  const auto level = [d](unsigned v) -> std::uint8_t {
    if (d == 16)
      return static_cast<std::uint8_t>(v >> 8);
    return static_cast<std::uint8_t>(d == 8 ? v : v * 255 / ((1u << d) - 1));
  };
  for (int x = 0; x < pixels; ++x, out += channels) {
    const size_t s = static_cast<size_t>(x) * format.samples;
    switch (format.colour) {
      case 0: {
        const unsigned grey = sample(s);
        out[0] = out[1] = out[2] = level(grey);
        if (format.keyed)
          out[3] = grey == format.key[0] ? 0 : 255;
        break;
      }
      case 2: {
        const unsigned r = sample(s), g = sample(s + 1), b = sample(s + 2);
        out[0] = level(r);
        out[1] = level(g);
        out[2] = level(b);
        if (format.keyed)
          out[3] = r == format.key[0] && g == format.key[1] && b == format.key[2] ? 0 : 255;
        break;
      }
      case 3:
        std::memcpy(out, format.palette[sample(s)].data(), channels);
        break;
      case 4:
        out[0] = out[1] = out[2] = level(sample(s));
        out[3] = level(sample(s + 1));
        break;
      default:
        for (int c = 0; c < 4; ++c)
          out[c] = level(sample(s + c));
        break;
    }
  }
}

// Gathers the inflated bytes into rows, undoes their filters and hands the rows out; an
// interlaced picture's passes are put together in a whole picture first.
class RowMaker {
 public:
  RowMaker(const std::string& file, const Format& format,
           const std::function<void(const std::uint8_t*)>& row)
      : file(file), format(format), row(row), channels(format.Channels()) {
    if (format.interlaced)
      whole.resize(static_cast<size_t>(format.width) * format.height * channels);
    const size_t widest = format.RowBytes(format.width);
    current.resize(widest + 1);
    above.resize(widest);
    pixels.resize(static_cast<size_t>(format.width) * channels);
    StartPass(format.interlaced ? 0 : -1);
  }

  Status Take(const std::uint8_t* data, size_t size) {
    while (size > 0 && pass < kPasses) {
      const size_t piece = std::min(size, rowSize + 1 - filled);
      std::memcpy(current.data() + filled, data, piece);
      filled += piece;
      data += piece;
      size -= piece;
      if (filled == rowSize + 1) {
        if (Status made = MakeRow(); !made)
          return made;
      }
    }
    return {};
  }

  // Whether every row came; the place of the first one missing when not.
  bool Done() const { return pass >= kPasses; }
  std::string Missing() const {
    const int y = format.interlaced ? Row().y + passRow * Row().dy : passRow;
    return "row " + std::to_string(y + 1) + " of " + std::to_string(format.height) +
           (format.interlaced ? " (interlacing pass " + std::to_string(pass + 1) + ")" : "");
  }

 private:
  static constexpr int kPasses = 7;

  const Pass& Row() const { return format.interlaced ? kAdam7[pass] : kWhole; }

  // Moves to pass `next` (-1: the picture is not interlaced), past those without pixels.
  void StartPass(int next) {
    if (next < 0) {
      pass = 0;
      passWidth = format.width;
      passHeight = format.height;
    } else {
      for (pass = next; pass < kPasses; ++pass) {
        const Pass& p = kAdam7[pass];
        passWidth = (format.width - p.x + p.dx - 1) / p.dx;
        passHeight = (format.height - p.y + p.dy - 1) / p.dy;
        if (passWidth > 0 && passHeight > 0)
          break;
      }
    }
    passRow = 0;
    filled = 0;
    rowSize = format.RowBytes(passWidth);
    std::fill(above.begin(), above.end(), 0);
  }

  Status MakeRow() {
    std::uint8_t* bytes = current.data() + 1;
    if (!Unfilter(current[0], bytes, above.data(), rowSize, format.FilterStep())) {
      return Refusal(file, Missing(),
                     "filter type " + std::to_string(current[0]) + " is not one of PNG's");
    }
    const std::uint8_t* out = bytes;
    // A row already as it is handed out goes without a copy.
    const bool asItIs = format.depth == 8 && (format.colour == 6 || format.colour == 2) &&
                        channels == format.samples;
    if (!asItIs) {
      ToRgb(format, bytes, passWidth, pixels.data());
      out = pixels.data();
    }
    if (format.interlaced) {
      const Pass& p = kAdam7[pass];
      std::uint8_t* to =
          whole.data() +
          (static_cast<size_t>(p.y + passRow * p.dy) * format.width + p.x) * channels;
      for (int x = 0; x < passWidth; ++x)
        std::memcpy(to + static_cast<size_t>(x) * p.dx * channels, out + x * channels, channels);
    } else {
      row(out);
    }
    std::memcpy(above.data(), bytes, rowSize);
    filled = 0;
    if (++passRow < passHeight)
      return {};
    if (!format.interlaced) {
      pass = kPasses;
      return {};
    }
    StartPass(pass + 1);
    if (pass >= kPasses) {
      const size_t stride = static_cast<size_t>(format.width) * channels;
      for (int y = 0; y < format.height; ++y)
        row(whole.data() + stride * y);
      whole = {};
    }
    return {};
  }

  const std::string& file;
  const Format& format;
  const std::function<void(const std::uint8_t*)>& row;
  const int channels;
  std::vector<std::uint8_t> current;  // the filter type, then the row's bytes
  std::vector<std::uint8_t> above;    // the row above, its filter undone
  std::vector<std::uint8_t> pixels;   // the row as handed out
  std::vector<std::uint8_t> whole;    // an interlaced picture, put together
  int pass = 0, passWidth = 0, passHeight = 0, passRow = 0;
  size_t rowSize = 0, filled = 0;
};

}  // namespace

Status ReadPngRows(const std::string& file, std::string_view text,
                   const std::function<void(const PngHeader&)>& header,
                   const std::function<void(const std::uint8_t*)>& row) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  if (bytes.size() < kSignature.size() ||
      std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0)
    return Refusal(file, "", "not a PNG picture");
  Format format;
  std::vector<std::span<const std::uint8_t>> data;
  bool started = false, ended = false;
  for (size_t at = kSignature.size(); !ended;) {
    if (bytes.size() - at < 8)
      return Refusal(file, "byte " + std::to_string(at), "the file is cut short");
    const std::uint32_t length = BigEndian(bytes.data() + at);
    const std::string name(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
    const std::string place = "chunk " + name + " at byte " + std::to_string(at);
    if (length > 0x7fffffffu || bytes.size() - at - 8 < static_cast<size_t>(length) + 4)
      return Refusal(file, place, "the file is cut short");
    const std::uint8_t* body = bytes.data() + at + 8;
    if (Crc(bytes.data() + at + 4, length + 4) != BigEndian(body + length))
      return Refusal(file, place, "its checksum does not match its contents");
    if (!started && name != "IHDR")
      return Refusal(file, place, "the picture's header (IHDR) is not first");
    if (name == "IHDR") {
      if (started)
        return Refusal(file, place, "a second header");
      if (Status read = ReadHeader(file, place, body, length, format); !read)
        return read;
      started = true;
    } else if (name == "PLTE") {
      if (format.colour == 3) {
        if (length % 3 != 0 || length == 0 || length > 3 * 256)
          return Refusal(file, place, "a palette of " + std::to_string(length) + " bytes");
        format.paletteSize = static_cast<int>(length / 3);
        for (int i = 0; i < 256; ++i) {
          for (int c = 0; c < 3; ++c)
            format.palette[i][c] = i < format.paletteSize ? body[3 * i + c] : 0;
          format.palette[i][3] = 255;
        }
      }
    } else if (name == "tRNS") {
      ReadTransparency(body, length, format);
    } else if (name == "IDAT") {
      data.emplace_back(body, length);
    } else if (name == "IEND") {
      ended = true;
    } else if ((name[0] & 0x20) == 0) {
      // A critical chunk (its name starts with a capital) changes how the rest is read.
      return Refusal(file, place, "a critical chunk that this reader does not know");
    }
    at += 12 + static_cast<size_t>(length);
  }
  if (format.colour == 3 && format.paletteSize == 0)
    return Refusal(file, "", "a palette picture without its palette (PLTE)");
  if (data.empty())
    return Refusal(file, "", "no image data (IDAT)");
  // The image data is one zlib stream split over the chunks; one chunk is read where it lies.
  std::vector<std::uint8_t> joined;
  if (data.size() > 1) {
    for (const auto& part : data)
      joined.insert(joined.end(), part.begin(), part.end());
  }
  const std::span<const std::uint8_t> stream = data.size() > 1 ? joined : data.front();
  header(PngHeader{.width = format.width, .height = format.height, .channels = format.Channels()});
  RowMaker maker(file, format, row);
  const Status inflated = InflateZlib(
      stream, [&maker](const std::uint8_t* out, size_t size) { return maker.Take(out, size); });
  if (!inflated) {
    // A refusal of a row is the maker's own, with its place.
    if (!inflated.GetError().file.empty())
      return inflated;
    return Refusal(file, "image data (IDAT)", inflated.GetError().what);
  }
  if (!maker.Done())
    return Refusal(file, maker.Missing(), "the image data ends before it");
  return {};
}

}  // namespace engine
