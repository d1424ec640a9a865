/*
 * Writes PNG files in memory, reads them back row by row through ReadPngRows and compares the
 * pixels with the samples that went in and with what SDL_image makes of the same bytes. PngMaker
 * filters the samples, compresses them and wraps them in chunks; ReadRows gathers the header and
 * rows handed out. AsRgba and OldReadersRgba bring both readers' results to four bytes a pixel so
 * they can be compared. Faulty files are made by giving PngMaker forbidden settings or by patching
 * bytes at known offsets, and must be refused with the file and place named.
 */
#include "engine/io/png_reader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/json_reader.h"

namespace engine {
namespace {

using PngBytes = std::vector<std::uint8_t>;

// A PNG file made here, so that every kind, filter and fault can be written on purpose.
struct PngMaker {
  int width = 0, height = 0;
  // The PNG colour types: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
  int colour = 2, depth = 8;
  bool interlaced = false;         // only at 8 bits a sample
  PngBytes samples;                // the rows as the file packs them, without filter types
  // Must hold at least one entry, as the row number is taken modulo its size.
  std::vector<int> filters = {0};  // each row's, in turn
  int level = 6;                   // zlib's; 0 keeps the data in stored blocks
  // Must not be 0, or the loop that cuts the data into chunks would not advance.
  size_t idatSize = 1 << 20;       // the image data is split into chunks of this many bytes
  std::vector<std::pair<std::string, PngBytes>> before;  // chunks between IHDR and IDAT

  // A palette picture has one sample a pixel, the index; its colours are in the PLTE chunk.
  int Samples() const {
    return colour == 0 || colour == 3 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : 4;
  }
  // Rows start on a whole byte, so the bits are rounded up: 13 pixels of 1 bit give (13 + 7) / 8 =
  // 2 bytes.
  size_t RowBytes(int pixels) const {
    return (static_cast<size_t>(pixels) * Samples() * depth + 7) / 8;
  }

  // PNG stores numbers with the highest byte first.
  static void Put32(PngBytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  static void Chunk(PngBytes& out, const std::string& name, const PngBytes& body) {
    Put32(out, static_cast<std::uint32_t>(body.size()));
    // The length counts the body alone, while the checksum covers name and body but not the
    // length, so its start is noted after the length is written.
    const size_t start = out.size();
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, out.size() - start)));
  }

  // Rows of `pixels`, filtered as `filters` says, each after its filter type.
  void Filter(const std::uint8_t* rows, int pixels, int count, PngBytes& out) const {
    const size_t size = RowBytes(pixels);
    // Filters look back to the same byte of the pixel on the left: 3 bytes for RGB at 8 bits, 6 at
    // 16 bits. Below 8 bits the division can give 0, and PNG then uses the byte before.
    const size_t step = std::max(1, Samples() * depth / 8);
    const PngBytes zeros(size, 0);
    for (int y = 0; y < count; ++y) {
      const std::uint8_t* row = rows + size * y;
      // The row above the first counts as zeros. Each interlace pass is a call of its own, so this
      // starts afresh for every pass, as do the filters' turns.
      const std::uint8_t* up = y > 0 ? row - size : zeros.data();
      const int type = filters[static_cast<size_t>(y) % filters.size()];
      out.push_back(static_cast<std::uint8_t>(type));
      for (size_t i = 0; i < size; ++i) {
        // The neighbours are taken from the unfiltered rows, since those are the bytes a reader
        // has restored by the time it undoes the filter.
        const int a = i >= step ? row[i - step] : 0, b = up[i], c = i >= step ? up[i - step] : 0;
        // A type outside 1 to 4 leaves the bytes as they are but is still written in front of the
        // row, which is how a test gets a row of filter type 7.
        int predicted = 0;
        if (type == 1) {
          predicted = a;
        } else if (type == 2) {
          predicted = b;
        } else if (type == 3) {
          // The sum is an int, so 200 and 100 give 150 and do not wrap at 256.
          predicted = (a + b) / 2;
        } else if (type == 4) {
          // The Paeth filter picks the neighbour nearest to a + b - c. With a 10, b 20 and c 5, p
          // is 25 and the distances are 15, 5 and 20, so b is taken. Ties go to a, then b; another
          // order would not match the reader's.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        // The difference is kept modulo 256: 5 - 10 is stored as 251, and adding 10 gives 5 again.
        out.push_back(static_cast<std::uint8_t>(row[i] - predicted));
      }
    }
  }

  PngBytes ImageData() const {
    PngBytes filtered;
    if (!interlaced) {
      Filter(samples.data(), width, height, filtered);
    } else {
      // Whole pixels are copied below, which works while a pixel fills whole bytes.
      const int bytesPerPixel = Samples() * depth / 8;
      // Each pass of PNG's interlacing is given as first x, first y, step in x and step in y.
      const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
      for (const auto& p : passes) {
        PngBytes pass;
        int w = 0, h = 0;
        for (int y = p[1]; y < height; y += p[3], ++h) {
          // Starting at 0 in every row leaves w as the width of the pass and not its number of
          // pixels.
          w = 0;
          for (int x = p[0]; x < width; x += p[2], ++w) {
            const size_t at = (static_cast<size_t>(y) * width + x) * bytesPerPixel;
            pass.insert(pass.end(), samples.begin() + at, samples.begin() + at + bytesPerPixel);
          }
        }
        // A pass without pixels has no bytes in the file, not even filter types. In a picture 1
        // wide and 9 high the second pass starts at x 4, so h becomes 2 while w stays 0.
        if (w > 0 && h > 0)
          Filter(pass.data(), w, h, filtered);
      }
    }
    // compress2 needs room for the worst case and puts the real length into size, to which the
    // buffer is then cut.
    uLongf size = compressBound(filtered.size());
    PngBytes packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, filtered.data(), filtered.size(), level), Z_OK);
    packed.resize(size);
    return packed;
  }

  PngBytes File() const {
    // After these 8 bytes IHDR has its length at 8, its name at 12, its 13-byte body at 16 and its
    // checksum at 29, so the next chunk starts at 33. The tests that patch or cut files count on
    // these offsets.
    PngBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngBytes header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0,
                   static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    Chunk(out, "IHDR", header);
    for (const auto& [name, body] : before)
      Chunk(out, name, body);
    const PngBytes data = ImageData();
    for (size_t at = 0; at < data.size(); at += idatSize) {
      Chunk(out, "IDAT",
            PngBytes(
                data.begin() + static_cast<std::ptrdiff_t>(at),
                data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + idatSize))));
    }
    Chunk(out, "IEND", {});
    return out;
  }
};

// Samples that differ from pixel to pixel and row to row, so that a wrong filter shows.
PngBytes Pattern(size_t size, int seed) {
  // For seed 0 the bytes begin 0, 37, 74, 111; the term with i / 11 shifts the sequence every 11
  // bytes.
  PngBytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = static_cast<std::uint8_t>((i * 37 + (i / 11) * 101 + seed * 13) % 251);
  return out;
}

struct Rows {
  Status status;
  PngHeader header;
  PngBytes pixels;  // every row, as handed out
};
// The header has to arrive before the first row, because its width and channels say how many bytes
// the row pointer covers. After a failure, pixels holds the rows that came before it.
Rows ReadRows(const PngBytes& file, const std::string& name = "made.png") {
  Rows rows;
  rows.status = ReadPngRows(
      name, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
      [&rows](const PngHeader& h) { rows.header = h; },
      [&rows](const std::uint8_t* row) {
        rows.pixels.insert(rows.pixels.end(), row,
                           row + static_cast<size_t>(rows.header.width) * rows.header.channels);
      });
  return rows;
}

// The picture as SDL_image (the reader the game used before) gives it, as RGBA.
PngBytes OldReadersRgba(const PngBytes& file) {
  // The final 1 makes SDL_image close the stream, which reads straight from file's memory.
  SDL_Surface* loaded =
      IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  EXPECT_NE(loaded, nullptr) << IMG_GetError();
  if (!loaded)
    return {};
  // Despite its name, this format lies in memory as R, G, B, A on a little-endian machine.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  PngBytes out;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one by one, as pitch may be larger than the width times 4.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    out.insert(out.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

// Pixels of three channels get alpha 255, as a picture without alpha is opaque.
PngBytes AsRgba(const Rows& rows) {
  if (rows.header.channels == 4)
    return rows.pixels;
  PngBytes out;
  for (size_t i = 0; i < rows.pixels.size(); i += 3)
    out.insert(out.end(), {rows.pixels[i], rows.pixels[i + 1], rows.pixels[i + 2], 255});
  return out;
}

TEST(PngRows, EightBitRgbAndRgbaComeBackAsStoredUnderEveryFilter) {
  // Each filter is tried alone first, so that a failure points to it; the mixtures then make rows
  // follow rows of another type.
  const std::vector<int> filterings[] = {{0}, {1}, {2}, {3}, {4}, {0, 1, 2, 3, 4}, {4, 3, 2, 1}};
  for (const int colour : {2, 6}) {
    for (const auto& filters : filterings) {
      for (const int level : {0, 9}) {
        PngMaker png{.width = 37, .height = 23, .colour = colour};
        png.samples = Pattern(png.RowBytes(png.width) * png.height, colour);
        png.filters = filters;
        png.level = level;
        // Stored data makes the length predictable: 23 RGB rows of 1 + 111 bytes are 2576 bytes,
        // so they spread over three chunks and rows run across the borders.
        png.idatSize = level == 0 ? 1000 : 1 << 20;
        SCOPED_TRACE("colour " + std::to_string(colour) + ", filters from " +
                     std::to_string(filters[0]) + " (" + std::to_string(filters.size()) +
                     "), zlib level " + std::to_string(level));
        const PngBytes file = png.File();
        const Rows rows = ReadRows(file);
        ASSERT_TRUE(rows.status) << rows.status.GetError().Text();
        EXPECT_EQ(rows.header.width, 37);
        EXPECT_EQ(rows.header.height, 23);
        EXPECT_EQ(rows.header.channels, colour == 2 ? 3 : 4);
        // The first check compares with the samples themselves. The second also shows that an
        // independent reader accepts what PngMaker writes.
        EXPECT_EQ(rows.pixels, png.samples);
        EXPECT_EQ(AsRgba(rows), OldReadersRgba(file));
      }
    }
  }
}

TEST(PngRows, EveryOtherKindReadsAsTheOldReaderReadIt) {
  const PngBytes palette = Pattern(3 * 256, 5);
  // There are fewer alphas than the 256 colours; PNG takes the remaining colours as opaque.
  PngBytes alphas(150);
  for (size_t i = 0; i < alphas.size(); ++i)
    alphas[i] = static_cast<std::uint8_t>(i * 7);
  struct Case {
    const char* name;
    int colour, depth;
    bool interlaced;
    std::vector<std::pair<std::string, PngBytes>> chunks;
    // Grey and palette pictures are handed out as three channels, or four where there is alpha or
    // a tRNS chunk.
    int channels;
  };
  // Short palettes hold as many colours as the depth can index, 2 in 6 bytes and 16 in 48, because
  // the two readers differ on an index past the end.
  const Case cases[] = {
      {"grey, 1 bit", 0, 1, false, {}, 3},
      {"grey, 2 bits", 0, 2, false, {}, 3},
      {"grey, 4 bits", 0, 4, false, {}, 3},
      {"grey, 8 bits", 0, 8, false, {}, 3},
      {"grey, 16 bits", 0, 16, false, {}, 3},
      {"grey and alpha", 4, 8, false, {}, 4},
      {"grey and alpha, 16 bits", 4, 16, false, {}, 4},
      {"RGB, 16 bits", 2, 16, false, {}, 3},
      {"RGBA, 16 bits", 6, 16, false, {}, 4},
      {"RGB with a transparent colour", 2, 8, false, {{"tRNS", {0, 37, 0, 74, 0, 111}}}, 4},
      {"palette, 1 bit",
       3,
       1,
       false,
       {{"PLTE", PngBytes(palette.begin(), palette.begin() + 6)}},
       3},
      {"palette, 4 bits",
       3,
       4,
       false,
       {{"PLTE", PngBytes(palette.begin(), palette.begin() + 48)}},
       3},
      {"palette, 8 bits", 3, 8, false, {{"PLTE", palette}}, 3},
      {"palette with alphas for some", 3, 8, false, {{"PLTE", palette}, {"tRNS", alphas}}, 4},
      {"interlaced RGB", 2, 8, true, {}, 3},
      {"interlaced RGBA", 6, 8, true, {}, 4},
      {"interlaced grey", 0, 8, true, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At low depths 13 pixels end inside a byte; the sizes with a side of 1 leave some interlace
    // passes empty.
    for (const auto& [width, height] : {std::pair{13, 7}, std::pair{1, 9}, std::pair{9, 1}}) {
      PngMaker png{.width = width,
                   .height = height,
                   .colour = c.colour,
                   .depth = c.depth,
                   .interlaced = c.interlaced};
      png.samples = Pattern(png.RowBytes(png.width) * png.height, c.depth);
      png.filters = {0, 1, 2, 3, 4};
      png.before = c.chunks;
      const PngBytes file = png.File();
      const Rows rows = ReadRows(file);
      ASSERT_TRUE(rows.status) << rows.status.GetError().Text();
      EXPECT_EQ(rows.header.channels, c.channels);
      // The size holds for 16-bit kinds too, so their samples must come out as one byte each.
      EXPECT_EQ(rows.pixels.size(), static_cast<size_t>(width) * height * c.channels);
      EXPECT_EQ(AsRgba(rows), OldReadersRgba(file)) << width << " x " << height;
    }
  }
}

// SDL_image gives a grey picture with a transparent level in colours of no relation to its greys,
// and an index past the palette as clear: here the level is clear and the rest grey, and such an
// index opaque black, as libpng's own palette expansion has it.
TEST(PngRows, AGreyLevelMadeClearIsClearAndAnIndexPastThePaletteIsBlack) {
  PngMaker grey{.width = 6, .height = 2, .colour = 0};
  // 36 and 38 stand beside the clear level to show that it has to match exactly.
  grey.samples = {37, 0, 255, 37, 36, 38, 1, 2, 3, 4, 5, 37};
  grey.before = {{"tRNS", {0, 37}}};
  Rows rows = ReadRows(grey.File());
  ASSERT_TRUE(rows.status) << rows.status.GetError().Text();
  ASSERT_EQ(rows.header.channels, 4);
  for (size_t i = 0; i < grey.samples.size(); ++i) {
    const std::uint8_t level = grey.samples[i];
    EXPECT_EQ(PngBytes(rows.pixels.begin() + 4 * i, rows.pixels.begin() + 4 * i + 4),
              PngBytes({level, level, level, static_cast<std::uint8_t>(level == 37 ? 0 : 255)}))
        << i;
  }
  PngMaker indexed{.width = 3, .height = 1, .colour = 3};
  // The palette below has two colours, so index 2 is the one past its end.
  indexed.samples = {0, 1, 2};
  indexed.before = {{"PLTE", {10, 20, 30, 40, 50, 60}}};
  rows = ReadRows(indexed.File());
  ASSERT_TRUE(rows.status) << rows.status.GetError().Text();
  EXPECT_EQ(rows.pixels, PngBytes({10, 20, 30, 40, 50, 60, 0, 0, 0}));
}

TEST(PngRows, AFaultyFileIsRefusedNamingTheFileAndThePlace) {
  PngMaker good{.width = 6, .height = 8, .colour = 2};
  good.samples = Pattern(good.RowBytes(6) * 8, 1);
  const PngBytes file = good.File();
  // The filters repeat every four rows, so the fourth is the first bad one and is reported as row
  // 4: places count from 1.
  const auto withBadFilter = [&] {
    PngMaker png = good;
    png.filters = {0, 0, 0, 7};
    return png.File();
  }();
  const auto withRowsMissing = [&] {
    PngMaker png = good;
    png.height = 5;
    PngBytes made = png.File();
    // Byte 23 is the lowest of the height. With five rows of data behind a header that promises
    // eight, row 6 is the first one missing.
    made[8 + 8 + 7] = 8;  // the header says 8 rows; its checksum is made again below
    // The checksum covers the 4 bytes of the name and the 13 of the body. Left as it was, the file
    // would fail for its checksum and not for its rows.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, made.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
      made[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return made;
  }();
  const auto withBadChecksum = [&] {
    PngBytes made = file;
    // Byte 30 lies inside the header's checksum, so the header itself stays intact.
    made[30] ^= 0xff;
    return made;
  }();
  // PngMaker does not check its settings, so this can also write sizes and kinds that PNG or the
  // reader forbids.
  const auto made = [&](int width, int height, int colour, int depth,
                        std::vector<std::pair<std::string, PngBytes>> chunks) {
    PngMaker png{.width = width, .height = height, .colour = colour, .depth = depth};
    png.samples = Pattern(png.RowBytes(width) * height, 0);
    png.before = std::move(chunks);
    return png.File();
  };
  const auto withDamagedData = [&] {
    PngMaker png = good;
    PngBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), file.begin() + 8, file.begin() + 33);  // the header chunk
    PngBytes data = png.ImageData();
    // The damage is done before the chunk is made, so the chunk's checksum is right and the fault
    // has to be found while decompressing.
    data[data.size() / 2] ^= 0x55;
    PngMaker::Chunk(out, "IDAT", data);
    PngMaker::Chunk(out, "IEND", {});
    return out;
  }();
  // place and says are looked for as parts of the error's texts. The cut at 45 falls four bytes
  // into the body of IDAT, which starts at 41; taking 12 bytes off the end removes exactly the
  // empty IEND chunk.
  const struct {
    const char* name;
    PngBytes file;
    const char* place;
    const char* says;
  } cases[] = {
      {"not a PNG", PngBytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "", "not a PNG picture"},
      {"cut in a chunk", PngBytes(file.begin(), file.begin() + 45), "chunk IDAT at byte 33",
       "cut short"},
      {"cut between chunks", PngBytes(file.begin(), file.end() - 12), "byte ", "cut short"},
      {"a wrong checksum", withBadChecksum, "chunk IHDR at byte 8", "checksum"},
      {"a filter type PNG has not", withBadFilter, "row 4 of 8", "filter type 7"},
      {"fewer rows than the header says", withRowsMissing, "row 6 of 8", "ends before it"},
      {"damaged compressed data", withDamagedData, "image data (IDAT)", "at byte"},
      {"too large", made(kLargestPngSide + 1, 1, 0, 1, {}), "chunk IHDR", "larger than"},
      {"RGB at 4 bits", made(4, 4, 2, 4, {}), "chunk IHDR", "not a kind of PNG"},
      {"a palette picture without its palette", made(4, 4, 3, 8, {}), "", "without its palette"},
      {"an unknown critical chunk", made(4, 4, 2, 8, {{"ABCD", {1}}}), "chunk ABCD",
       "critical chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows rows = ReadRows(c.file, "assets/ui/faulty.png");
    ASSERT_FALSE(rows.status);
    const Error& error = rows.status.GetError();
    EXPECT_EQ(error.file, "assets/ui/faulty.png");
    EXPECT_NE(error.place.find(c.place), std::string::npos) << error.Text();
    EXPECT_NE(error.what.find(c.says), std::string::npos) << error.Text();
  }
  // An unknown chunk that may be passed over (its name starts with a small letter) is.
  EXPECT_TRUE(ReadRows(made(4, 4, 2, 8, {{"abCD", {1}}})).status);
}

TEST(PngRows, TheTitleCutShortAnywhereIsRefusedNamingIt) {
  const std::string name = std::string(STADIUM_SOURCE_ASSETS_DIR) + "/ui/title.png";
  const Result<std::string> title = ReadRegularFile(name);
  ASSERT_TRUE(title);
  const PngBytes whole(title->begin(), title->end());
  // The whole picture has to read first, so that the refusals below can be put down to the cut.
  ASSERT_TRUE(ReadRows(whole, name).status);
  // The cuts fall before and inside the signature, inside IHDR, right after it and further into
  // the file. IEND takes 12 bytes, so cutting 13 also takes the last byte of the chunk before it.
  for (const size_t cut : {size_t{0}, size_t{7}, size_t{20}, size_t{33}, size_t{100},
                           whole.size() / 2, whole.size() - 13, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    const Rows rows =
        ReadRows(PngBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)), name);
    ASSERT_FALSE(rows.status);
    EXPECT_EQ(rows.status.GetError().file, name);
  }
}

}  // namespace
}  // namespace engine
