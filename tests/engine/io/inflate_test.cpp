#include "engine/io/inflate.h"

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// `data` deflated by zlib itself at `level` with `strategy`.
Bytes ZlibDeflate(const Bytes& data, int level, int strategy) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy), Z_OK);
  Bytes out(deflateBound(&z, data.size()) + 64);  // the bound leaves out an empty input's block
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// What InflateZlib gives, and the largest piece it gave it in.
struct Inflated {
  Status status;
  Bytes out;
  size_t largestPiece = 0;
};
Inflated Inflate(const Bytes& stream) {
  Inflated result;
  result.status = InflateZlib(stream, [&result](const std::uint8_t* data, size_t size) {
    result.out.insert(result.out.end(), data, data + size);
    result.largestPiece = std::max(result.largestPiece, size);
    return Status{};
  });
  return result;
}

// Bits written as deflate reads them: fields first bit lowest, Huffman codes first bit highest.
class BitWriter {
 public:
  // zlib's header: deflate, a 32 KB window.
  BitWriter() {
    bytes.push_back(0x78);
    bytes.push_back(0x01);
  }
  void Field(std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i)
      Bit((value >> i) & 1);
  }
  void Code(std::uint32_t code, int bits) {
    for (int i = bits - 1; i >= 0; --i)
      Bit((code >> i) & 1);
  }
  // On to the next whole byte, as a stored block's length is.
  void Align() { used = 0; }
  Bytes Done() { return bytes; }

 private:
  void Bit(std::uint32_t bit) {
    if (used == 0)
      bytes.push_back(0);
    bytes.back() |= static_cast<std::uint8_t>(bit << used);
    used = (used + 1) % 8;
  }
  Bytes bytes;
  int used = 0;
};

TEST(InflateZlib, GivesWhatZlibDeflatedInPiecesOfAtMostTwiceTheWindow) {
  std::mt19937 random(7);
  Bytes noise(100000);
  for (auto& b : noise)
    b = static_cast<std::uint8_t>(random());
  Bytes text;
  while (text.size() < 150000) {
    const std::string line = "row " + std::to_string(text.size() % 977) + " of the stands\n";
    text.insert(text.end(), line.begin(), line.end());
  }
  const Bytes runs(200000, 42);
  const struct {
    const char* name;
    Bytes data;
  } inputs[] = {{"empty", {}}, {"one byte", {9}}, {"noise", noise}, {"text", text}, {"runs", runs}};
  const struct {
    int level, strategy;
  } settings[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY},
                  {9, Z_DEFAULT_STRATEGY}, {6, Z_FIXED},
                  {6, Z_HUFFMAN_ONLY},     {6, Z_RLE}};
  for (const auto& input : inputs) {
    for (const auto& s : settings) {
      SCOPED_TRACE(std::string(input.name) + ", level " + std::to_string(s.level) + ", strategy " +
                   std::to_string(s.strategy));
      const Inflated got = Inflate(ZlibDeflate(input.data, s.level, s.strategy));
      ASSERT_TRUE(got.status) << got.status.GetError().Text();
      EXPECT_EQ(got.out, input.data);
      EXPECT_LE(got.largestPiece, 65536u);
    }
  }
}

TEST(InflateZlib, RefusesDamagedStreamsAndSaysWhy) {
  const Bytes text(5000, 'a');
  const Bytes good = ZlibDeflate(text, 9, Z_DEFAULT_STRATEGY);
  Bytes wrongCheck = good;
  wrongCheck.back() ^= 1;
  Bytes dictionary = good;
  dictionary[1] = 0xbb;  // FDICT set; 0x78bb is still a multiple of 31
  // A fixed block whose first symbol is a match: nothing is there yet to copy.
  BitWriter before;
  before.Field(1, 1);         // the last block
  before.Field(1, 2);         // fixed codes
  before.Code(0b0000001, 7);  // code 257: a length of 3
  before.Code(0, 5);          // a distance of 1
  BitWriter reserved;
  reserved.Field(1, 1);
  reserved.Field(3, 2);
  BitWriter stored;
  stored.Field(1, 1);
  stored.Field(0, 2);
  stored.Align();
  stored.Field(5, 16);  // LEN, then an NLEN that is not its complement
  stored.Field(0, 16);
  const struct {
    const char* name;
    Bytes stream;
    const char* says;
  } cases[] = {
      {"no header", {}, "header is cut short"},
      {"not deflate", {0x79, 0x9c, 0, 0}, "not a zlib stream"},
      {"a preset dictionary", dictionary, "preset dictionary"},
      {"a wrong check value", wrongCheck, "check value does not match"},
      {"no check value", Bytes(good.begin(), good.end() - 4), "check value is cut short"},
      {"a match before any output", before.Done(), "reaches back before the start"},
      {"the reserved block type", reserved.Done(), "reserved type"},
      {"a stored length without its complement", stored.Done(), "does not match its complement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Inflated got = Inflate(c.stream);
    ASSERT_FALSE(got.status);
    EXPECT_NE(got.status.GetError().what.find(c.says), std::string::npos)
        << got.status.GetError().what;
    EXPECT_NE(got.status.GetError().what.find(" at byte "), std::string::npos);
  }
}

TEST(InflateZlib, AStreamCutShortAnywhereIsRefusedNeverOverread) {
  std::mt19937 random(3);
  Bytes mixed(40000);
  for (size_t i = 0; i < mixed.size(); ++i)
    mixed[i] = static_cast<std::uint8_t>(i % 300 < 150 ? i % 7 : random());
  for (const int level : {0, 6}) {
    const Bytes whole = ZlibDeflate(mixed, level, Z_DEFAULT_STRATEGY);
    for (size_t cut = 0; cut < whole.size(); cut += 1 + cut / 8) {
      SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(cut) + " of " +
                   std::to_string(whole.size()) + " bytes");
      // A copy of exactly the bytes kept, so that AddressSanitizer sees any read past them.
      const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
      EXPECT_FALSE(Inflate(part).status);
    }
  }
}

TEST(InflateZlib, ASinkThatRefusesStopsTheInflatingWithItsError) {
  const Bytes data(100000, 1);
  int pieces = 0;
  const Status status = InflateZlib(ZlibDeflate(data, 6, Z_DEFAULT_STRATEGY),
                                    [&pieces](const std::uint8_t*, size_t) -> Status {
                                      ++pieces;
                                      return Error{.file = "x.png", .what = "enough"};
                                    });
  ASSERT_FALSE(status);
  EXPECT_EQ(status.GetError().Text(), "x.png: enough");
  EXPECT_EQ(pieces, 1);
}

}  // namespace
}  // namespace engine
