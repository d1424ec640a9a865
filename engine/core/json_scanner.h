#pragma once
// Strict JSON text read a token at a time (RFC 8259's grammar, UTF-8 as RFC 3629 has it, escapes
// with paired surrogates), for readers that know the shape of what they read and take it straight
// from the text instead of building a document first. It knows nothing of faults: every call
// returns false where the text does not hold what is asked for, and the reader then gives the
// text to ParseJson, which names the fault. Numbers are read to the document's own kinds and
// values, so a value taken from here is the value the document would hold.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/json_fwd.h"

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the scanner reads bytes eight at a time");

class JsonScanner {
 public:
  explicit JsonScanner(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

  // Skips whitespace; whether `c` comes next (it stays unread).
  bool At(char c) {
    SkipSpace();
    return at != end && *at == c;
  }
  // Skips whitespace and reads `c`; false (nothing read) when something else comes.
  bool Take(char c) {
    if (!At(c))
      return false;
    ++at;
    return true;
  }
  // Whether nothing but whitespace is left.
  bool Finished() {
    SkipSpace();
    return at == end;
  }

  // A string: `out` views the text, or for a string with escapes the scanner's scratch space,
  // which the next string read takes over.
  bool ReadString(std::string_view& out) { return At('"') && String(out); }
  // A number, as the document holds it (unsigned, signed or double as the library's parser has
  // them); false for what the library would refuse or is left to it (one a double cannot hold).
  bool ReadNumber(Json& out);
  bool ReadBool(bool& out);
  // Any one value standing inside `depth` containers, read whole and thrown away; false where it
  // nests deeper than ParseJson reads (kMaxJsonDepth).
  bool Skip(int depth);

  // An object: calls member(key) for each key, which must read its value (the key may view the
  // scratch space: the next string read takes it over). False when the text holds no object, a
  // call returns false, or a key is not a string.
  template <class Member>
  bool ReadObject(Member&& member) {
    if (!Take('{'))
      return false;
    if (Take('}'))
      return true;
    do {
      std::string_view key;
      if (!ReadString(key) || !Take(':') || !member(key))
        return false;
    } while (Take(','));
    return Take('}');
  }
  // An array: calls item() for each item, which must read it.
  template <class Item>
  bool ReadArray(Item&& item) {
    if (!Take('['))
      return false;
    if (Take(']'))
      return true;
    do {
      if (!item())
        return false;
    } while (Take(','));
    return Take(']');
  }

 protected:
  static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

  // Eight bytes of the text at once, the first the lowest (the platforms the game runs on are
  // little-endian), and bit masks of them: the high bit of each byte that is so.
  static constexpr uint64_t kEach = 0x0101010101010101;
  static constexpr uint64_t kHigh = kEach * 0x80;
  static constexpr uint64_t kLow = kEach * 0x7F;
  uint64_t Eight() const {
    uint64_t eight = 0;
    std::memcpy(&eight, at, 8);
    return eight;
  }
  static uint64_t NotZero(uint64_t bytes) { return (((bytes & kLow) + kLow) | bytes) & kHigh; }
  static uint64_t Equal(uint64_t bytes, char c) {
    return ~NotZero(bytes ^ (kEach * static_cast<unsigned char>(c))) & kHigh;
  }
  // Moves to the first byte marked in `marks`, a mask of Eight().
  void MoveToFirst(uint64_t marks) { at += std::countr_zero(marks) / 8; }

  void SkipSpace() {
    if (at != end && static_cast<unsigned char>(*at) > ' ')
      return;
    // A file written out pretty is mostly a line break and the next line's indentation: the
    // spaces are passed eight at a time, the bytes between them one at a time.
    while (end - at >= 8) {
      const uint64_t others = NotZero(Eight() ^ (kEach * ' '));
      if (others == 0) {
        at += 8;
        continue;
      }
      MoveToFirst(others);
      if (!IsSpace(*at))
        return;
      ++at;
    }
    while (at != end && IsSpace(*at))
      ++at;
  }

  // At the opening quote; leaves `at` past the closing one.
  bool String(std::string_view& out);
  // A number in the kind the document holds it in.
  struct ScannedNumber {
    enum Kind { kUnsigned, kSigned, kDouble } kind = kUnsigned;
    uint64_t whole = 0;
    int64_t negative = 0;
    double real = 0;
    // Calls make(value) with the value in its kind.
    template <class Maker>
    void Make(Maker&& make) const {
      if (kind == kUnsigned)
        make(whole);
      else if (kind == kSigned)
        make(negative);
      else
        make(real);
    }
  };
  // At the number's first character.
  bool Number(ScannedNumber& out);
  // At the word's first character.
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word)
      return false;
    at += word.size();
    return true;
  }

  const char* at;
  const char* end;
  std::string scratch;  // a string with escapes, as they stand for

 private:
  bool Utf8Sequence();
  bool Escape(std::string& out);
  bool Hex4(char32_t& code);
};

}  // namespace engine
