#pragma once
// Strict JSON text read a token at a time (RFC 8259's grammar, UTF-8 as RFC 3629 has it, escapes
// with paired surrogates), for readers that know the shape of what they read and take it straight
// from the text instead of building a document first. It knows nothing of faults: every call
// returns false where the text does not hold what is asked for, and the reader then gives the
// text to ParseJson, which names the fault. Numbers are read to the document's own kinds and
// values, so a value taken from here is the value the document would hold.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/json_fwd.h"

namespace engine {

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

  void SkipSpace() {
    // The indentation of a file written out pretty is most of its bytes: eight spaces at a time.
    constexpr uint64_t kSpaces = 0x2020202020202020;
    uint64_t eight = 0;
    while (end - at >= 8 && (std::memcpy(&eight, at, 8), eight == kSpaces))
      at += 8;
    while (at != end && IsSpace(*at))
      ++at;
  }

  // At the opening quote; leaves `at` past the closing one.
  bool String(std::string_view& out);
  // At the number's first character.
  bool Number(Json& out);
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
