#include "engine/io/inflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxCodeBits = 15;
// Codes up to this long are found with one look-up; longer ones (rare) bit by bit.
constexpr int kFastBits = 9;
constexpr size_t kWindowSize = 32768;
constexpr int kLongestMatch = 258;

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives its code-length code's lengths.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

Error Fault(size_t byte, const std::string& what) {
  return Error{.what = what + " at byte " + std::to_string(byte)};
}

// The stream's bits, first bit lowest, as deflate packs them.
static_assert(std::endian::native == std::endian::little, "the bit reader loads words as they lie");
class BitReader {
 public:
  // Reads `data` from byte `start` on; offsets are counted from the start of `data`.
  BitReader(std::span<const std::uint8_t> data, size_t start) : data(data), at(start) {}

  // Whether `n` (at most 32) bits are there, loading them.
  bool Need(int n) {
    if (count >= n)
      return true;
    if (data.size() - at >= 8) {
      // Eight bytes at once; only the whole bytes that fit are taken, the rest read again later.
      std::uint64_t word = 0;
      std::memcpy(&word, data.data() + at, 8);
      const int take = (63 - count) / 8;
      bits |= (word << count) & ((std::uint64_t{1} << (count + 8 * take)) - 1);
      at += static_cast<size_t>(take);
      count += 8 * take;
      return true;
    }
    while (count < n && at < data.size()) {
      bits |= static_cast<std::uint64_t>(data[at++]) << count;
      count += 8;
    }
    return count >= n;
  }
  std::uint32_t Peek() const { return static_cast<std::uint32_t>(bits); }
  int Available() const { return count; }
  std::uint32_t Take(int n) {
    const auto value = static_cast<std::uint32_t>(bits & ((std::uint64_t{1} << n) - 1));
    bits >>= n;
    count -= n;
    return value;
  }
  // Drops what is left of the current byte, for the byte-aligned parts.
  void Align() { Take(count % 8); }
  // The byte the next bit comes from, for messages and for reading whole bytes.
  size_t Byte() const { return at - static_cast<size_t>(count / 8); }
  // Hands out whole bytes after Align: first those loaded, then straight from the data.
  size_t TakeBytes(std::uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n && count >= 8) {
      out[done++] = static_cast<std::uint8_t>(Take(8));
    }
    const size_t direct = std::min(n - done, data.size() - at);
    std::memcpy(out + done, data.data() + at, direct);
    at += direct;
    return done + direct;
  }

 private:
  std::span<const std::uint8_t> data;
  size_t at;
  std::uint64_t bits = 0;
  int count = 0;
};

// A canonical Huffman code given by each symbol's code length.
class HuffmanCode {
 public:
  // False when the lengths give more codes than there are bit patterns for. A code that leaves
  // patterns unused is allowed (a block with one distance has one); reading one of them is a fault.
  bool Build(const std::uint8_t* lengths, int symbols) {
    count.fill(0);
    fast.fill(0);
    for (int s = 0; s < symbols; ++s)
      ++count[lengths[s]];
    count[0] = 0;
    int left = 1;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
      left = (left << 1) - count[bits];
      if (left < 0)
        return false;
    }
    std::array<std::uint16_t, kMaxCodeBits + 2> offset{};
    for (int bits = 1; bits <= kMaxCodeBits; ++bits)
      offset[bits + 1] = static_cast<std::uint16_t>(offset[bits] + count[bits]);
    std::array<std::uint32_t, kMaxCodeBits + 1> next{};
    std::uint32_t code = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
      code = (code + count[bits - 1]) << 1;
      next[bits] = code;
    }
    for (int s = 0; s < symbols; ++s) {
      const int bits = lengths[s];
      if (bits == 0)
        continue;
      symbol[offset[bits]++] = static_cast<std::uint16_t>(s);
      const std::uint32_t assigned = next[bits]++;
      if (bits > kFastBits)
        continue;
      // The table is indexed by the next bits as they come, first bit lowest: the code reversed.
      std::uint32_t reversed = 0;
      for (int b = 0; b < bits; ++b)
        reversed |= ((assigned >> b) & 1u) << (bits - 1 - b);
      for (std::uint32_t fill = reversed; fill < fast.size(); fill += 1u << bits)
        fast[fill] = static_cast<std::uint16_t>(s << 4 | bits);
    }
    return true;
  }

  // The next symbol, or -1 when the bits are no code of this one or run out.
  int Decode(BitReader& in) const {
    in.Need(kFastBits);
    const std::uint16_t entry = fast[in.Peek() & ((1u << kFastBits) - 1)];
    if (entry != 0 && (entry & 15) <= in.Available()) {
      in.Take(entry & 15);
      return entry >> 4;
    }
    // Bit by bit: within each length the codes are consecutive, in the order of their symbols.
    int code = 0, first = 0, index = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
      if (!in.Need(1))
        return -1;
      code |= static_cast<int>(in.Take(1));
      const int n = count[bits];
      if (code - first < n)
        return symbol[index + (code - first)];
      index += n;
      first = (first + n) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  std::array<std::uint16_t, 1 << kFastBits> fast{};  // symbol << 4 | length; 0: not a short code
  std::array<std::uint16_t, kMaxCodeBits + 1> count{};
  std::array<std::uint16_t, 288> symbol{};
};

// The output's last 32 KB, for the matches to copy from, and what is not yet handed on.
class Window {
 public:
  explicit Window(const InflateSink& sink) : sink(sink), bytes(2 * kWindowSize) {}

  // Makes room for `n` more bytes (at most kWindowSize), handing on what is made.
  Status Reserve(size_t n) {
    if (end + n <= bytes.size())
      return {};
    if (Status given = HandOn(); !given)
      return given;
    std::memmove(bytes.data(), bytes.data() + end - kWindowSize, kWindowSize);
    end = kWindowSize;
    handed = end;
    return {};
  }
  void Put(std::uint8_t byte) {
    bytes[end++] = byte;
    ++total;
  }
  std::uint8_t* Tail() { return bytes.data() + end; }
  void Grow(size_t n) {
    end += n;
    total += n;
  }
  // Copies `length` bytes from `distance` back, which may overlap what it writes.
  bool Copy(size_t distance, size_t length) {
    if (distance > total)
      return false;
    const std::uint8_t* from = bytes.data() + end - distance;
    std::uint8_t* to = bytes.data() + end;
    for (size_t i = 0; i < length; ++i)
      to[i] = from[i];
    Grow(length);
    return true;
  }
  Status HandOn() {
    if (end == handed)
      return {};
    Adler(bytes.data() + handed, end - handed);
    const Status taken = sink(bytes.data() + handed, end - handed);
    handed = end;
    return taken;
  }
  std::uint32_t Check() const { return b << 16 | a; }

 private:
  void Adler(const std::uint8_t* data, size_t n) {
    constexpr std::uint32_t kBase = 65521;
    // 5552 bytes is the most that can be summed before the sums must be reduced.
    while (n > 0) {
      const size_t run = std::min<size_t>(n, 5552);
      for (size_t i = 0; i < run; ++i) {
        a += data[i];
        b += a;
      }
      a %= kBase;
      b %= kBase;
      data += run;
      n -= run;
    }
  }

  const InflateSink& sink;
  std::vector<std::uint8_t> bytes;
  size_t end = 0;     // where the next byte goes
  size_t handed = 0;  // bytes before it have been handed on
  size_t total = 0;   // bytes made in all
  std::uint32_t a = 1, b = 0;
};

Status Stored(BitReader& in, Window& out) {
  in.Align();
  const size_t at = in.Byte();
  if (!in.Need(32))
    return Fault(at, "a stored block's length is cut short");
  const std::uint32_t length = in.Take(16);
  if ((in.Take(16) ^ 0xffffu) != length)
    return Fault(at, "a stored block's length does not match its complement");
  for (std::uint32_t left = length; left > 0;) {
    const size_t piece = std::min<size_t>(left, kWindowSize);
    if (Status room = out.Reserve(piece); !room)
      return room;
    const size_t got = in.TakeBytes(out.Tail(), piece);
    out.Grow(got);
    if (got < piece)
      return Fault(in.Byte(), "a stored block is cut short");
    left -= static_cast<std::uint32_t>(piece);
  }
  return {};
}

Status Compressed(BitReader& in, Window& out, const HuffmanCode& literals,
                  const HuffmanCode& distances) {
  for (;;) {
    if (Status room = out.Reserve(kLongestMatch); !room)
      return room;
    const size_t at = in.Byte();
    const int symbol = literals.Decode(in);
    if (symbol < 0)
      return Fault(at, "the compressed data is cut short or holds an unknown code");
    if (symbol < 256) {
      out.Put(static_cast<std::uint8_t>(symbol));
      continue;
    }
    if (symbol == 256)
      return {};
    const int lengthCode = symbol - 257;
    if (lengthCode >= static_cast<int>(kLengthBase.size()))
      return Fault(at, "a length code is out of range");
    if (!in.Need(kLengthExtra[lengthCode]))
      return Fault(at, "the compressed data is cut short");
    const size_t length = kLengthBase[lengthCode] + in.Take(kLengthExtra[lengthCode]);
    const int distanceCode = distances.Decode(in);
    if (distanceCode < 0 || distanceCode >= static_cast<int>(kDistanceBase.size()))
      return Fault(at, "the compressed data is cut short or holds an unknown distance code");
    if (!in.Need(kDistanceExtra[distanceCode]))
      return Fault(at, "the compressed data is cut short");
    const size_t distance = kDistanceBase[distanceCode] + in.Take(kDistanceExtra[distanceCode]);
    if (!out.Copy(distance, length))
      return Fault(at, "a match reaches back before the start of the data");
  }
}

void FixedCodes(HuffmanCode& literals, HuffmanCode& distances) {
  std::array<std::uint8_t, 288> lengths{};
  for (int s = 0; s < 288; ++s)
    lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  literals.Build(lengths.data(), 288);
  lengths.fill(5);
  distances.Build(lengths.data(), 30);
}

Status DynamicCodes(BitReader& in, HuffmanCode& literals, HuffmanCode& distances) {
  const size_t at = in.Byte();
  if (!in.Need(14))
    return Fault(at, "a block's code counts are cut short");
  const int literalCount = static_cast<int>(in.Take(5)) + 257;
  const int distanceCount = static_cast<int>(in.Take(5)) + 1;
  const int lengthCount = static_cast<int>(in.Take(4)) + 4;
  if (literalCount > 286 || distanceCount > 30)
    return Fault(at, "a block has more codes than deflate has");
  std::array<std::uint8_t, 19> codeLengths{};
  for (int i = 0; i < lengthCount; ++i) {
    if (!in.Need(3))
      return Fault(in.Byte(), "a block's code lengths are cut short");
    codeLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(in.Take(3));
  }
  HuffmanCode lengthCode;
  if (!lengthCode.Build(codeLengths.data(), 19))
    return Fault(at, "a block's code-length code is over-subscribed");
  std::array<std::uint8_t, 286 + 30> lengths{};
  const int total = literalCount + distanceCount;
  for (int i = 0; i < total;) {
    const int symbol = lengthCode.Decode(in);
    if (symbol < 0)
      return Fault(in.Byte(), "a block's code lengths are cut short or hold an unknown code");
    if (symbol < 16) {
      lengths[i++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t repeated = 0;
    int times = 0;
    if (symbol == 16) {
      if (i == 0)
        return Fault(in.Byte(), "a block repeats a code length before the first");
      repeated = lengths[i - 1];
      times = in.Need(2) ? 3 + static_cast<int>(in.Take(2)) : -1;
    } else if (symbol == 17) {
      times = in.Need(3) ? 3 + static_cast<int>(in.Take(3)) : -1;
    } else {
      times = in.Need(7) ? 11 + static_cast<int>(in.Take(7)) : -1;
    }
    if (times < 0)
      return Fault(in.Byte(), "a block's code lengths are cut short");
    if (i + times > total)
      return Fault(in.Byte(), "a block's code lengths run past their count");
    for (; times > 0; --times)
      lengths[i++] = repeated;
  }
  if (lengths[256] == 0)
    return Fault(at, "a block has no code for its end");
  if (!literals.Build(lengths.data(), literalCount) ||
      !distances.Build(lengths.data() + literalCount, distanceCount))
    return Fault(at, "a block's code is over-subscribed");
  return {};
}

}  // namespace

Status InflateZlib(std::span<const std::uint8_t> data, const InflateSink& sink) {
  if (data.size() < 2)
    return Fault(0, "the zlib header is cut short");
  const unsigned method = data[0], flags = data[1];
  if ((method & 15) != 8 || (method >> 4) > 7 || (method << 8 | flags) % 31 != 0)
    return Fault(0, "not a zlib stream of deflate's");
  if (flags & 0x20)
    return Fault(1, "the stream asks for a preset dictionary");
  BitReader in(data, 2);
  Window out(sink);
  HuffmanCode literals, distances;
  for (bool last = false; !last;) {
    const size_t at = in.Byte();
    if (!in.Need(3))
      return Fault(at, "the compressed data is cut short");
    last = in.Take(1) != 0;
    const std::uint32_t type = in.Take(2);
    Status block;
    if (type == 0) {
      block = Stored(in, out);
    } else if (type == 1) {
      FixedCodes(literals, distances);
      block = Compressed(in, out, literals, distances);
    } else if (type == 2) {
      block = DynamicCodes(in, literals, distances);
      if (block)
        block = Compressed(in, out, literals, distances);
    } else {
      return Fault(at, "a block has the reserved type");
    }
    if (!block)
      return block;
  }
  if (Status handed = out.HandOn(); !handed)
    return handed;
  in.Align();
  const size_t at = in.Byte();
  std::array<std::uint8_t, 4> check{};
  if (in.TakeBytes(check.data(), 4) < 4)
    return Fault(at, "the check value is cut short");
  const std::uint32_t expected = static_cast<std::uint32_t>(check[0]) << 24 |
                                 static_cast<std::uint32_t>(check[1]) << 16 |
                                 static_cast<std::uint32_t>(check[2]) << 8 | check[3];
  if (expected != out.Check())
    return Fault(at, "the check value does not match the data");
  return {};
}

}  // namespace engine
