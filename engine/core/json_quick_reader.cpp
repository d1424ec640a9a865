#include "engine/core/json_quick_reader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/json.h"

namespace engine {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool InRange(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

class QuickReader {
 public:
  QuickReader(std::string_view text, int maxDepth)
      : at(text.data()), end(text.data() + text.size()), maxDepth(maxDepth) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0))
      return false;
    SkipSpace();
    return at == end;
  }

 private:
  // `depth` counts the containers around the value, as the library's depth check does.
  bool Value(Json& out, int depth) {
    if (at == end)
      return false;
    switch (*at) {
      case '{':
        return Object(out, depth);
      case '[':
        return Array(out, depth);
      case '"': {
        std::string_view text;
        if (!String(text))
          return false;
        out = Json(std::string(text));
        return true;
      }
      case 't':
        return Literal("true", out, true);
      case 'f':
        return Literal("false", out, false);
      case 'n':
        return Literal("null", out, nullptr);
      default:
        return Number(out);
    }
  }

  // A container is read into a value of its own, then moved onto the stack below that gathers
  // it: its own items go on the stacks first, which may move whatever stands on them. Anything
  // else is read where it is to stay.
  bool AtContainer() const { return at != end && (*at == '{' || *at == '['); }

  // The members gather on a stack shared by every object being read, keyed by views of the text,
  // and go to the object whole, in the order of their keys, once it closes.
  bool Object(Json& out, int depth) {
    if (depth >= maxDepth)
      return false;
    ++at;
    SkipSpace();
    if (at != end && *at == '}') {
      ++at;
      out = Json(Json::value_t::object);
      return true;
    }
    const size_t first = members.size();
    const size_t firstEscaped = escapedKeys.size();
    while (true) {
      std::string_view key;
      if (at == end || *at != '"' || !String(key))
        return false;
      // A key with escapes is in the scratch space, which the value's own strings take next.
      if (key.data() == scratch.data())
        key = escapedKeys.emplace_back(key);
      SkipSpace();
      if (at == end || *at != ':')
        return false;
      ++at;
      SkipSpace();
      if (AtContainer()) {
        Json value;
        if (!Value(value, depth + 1))
          return false;
        members.emplace_back(key, std::move(value));
      } else if (!Value(members.emplace_back(key, nullptr).second, depth + 1)) {
        return false;
      }
      SkipSpace();
      if (at == end)
        return false;
      if (*at == '}') {
        ++at;
        break;
      }
      if (*at != ',')
        return false;
      ++at;
      SkipSpace();
    }
    const auto from = members.begin() + static_cast<std::ptrdiff_t>(first);
    const auto last = SortMembers(from, members.end());
    out = Json(Json::object_t(kSortedUnique, std::make_move_iterator(from),
                              std::make_move_iterator(last)));
    members.erase(from, members.end());
    if (escapedKeys.size() > firstEscaped)
      escapedKeys.resize(firstEscaped);
    return true;
  }

  // Puts an object's members in the order of their keys; of a key met twice the last value stays,
  // as the library's parser keeps it. Returns the end of the members kept. An object has a few
  // members, often nearly in order: an insertion sort, which keeps equal keys in the order read.
  using Member = std::pair<std::string_view, Json>;
  using MemberIt = std::vector<Member>::iterator;
  static MemberIt SortMembers(MemberIt from, MemberIt to) {
    bool twice = false;
    for (auto it = from + 1; it < to; ++it) {
      if (!(it->first <= (it - 1)->first))
        continue;
      if (it->first == (it - 1)->first) {
        twice = true;
        continue;
      }
      Member moving = std::move(*it);
      auto hole = it;
      do {
        *hole = std::move(*(hole - 1));
        --hole;
      } while (hole != from && moving.first < (hole - 1)->first);
      twice = twice || (hole != from && moving.first == (hole - 1)->first);
      *hole = std::move(moving);
    }
    if (!twice)
      return to;
    // The last of each run of equal keys stays.
    auto kept = from;
    for (auto it = from; it < to; ++it) {
      if (it + 1 < to && (it + 1)->first == it->first)
        continue;
      if (kept != it)
        *kept = std::move(*it);
      ++kept;
    }
    return kept;
  }

  // The items gather on a stack shared by every array being read and go to the array whole, so
  // that it is allocated once at its size rather than grown item by item.
  bool Array(Json& out, int depth) {
    if (depth >= maxDepth)
      return false;
    ++at;
    SkipSpace();
    if (at != end && *at == ']') {
      ++at;
      out = Json(Json::value_t::array);
      return true;
    }
    const size_t first = pending.size();
    while (true) {
      if (AtContainer()) {
        Json item;
        if (!Value(item, depth + 1))
          return false;
        pending.push_back(std::move(item));
      } else if (!Value(pending.emplace_back(), depth + 1)) {
        return false;
      }
      SkipSpace();
      if (at == end)
        return false;
      if (*at == ']') {
        ++at;
        break;
      }
      if (*at != ',')
        return false;
      ++at;
      SkipSpace();
    }
    const auto from = pending.begin() + static_cast<std::ptrdiff_t>(first);
    out =
        Json(Json::array_t(std::make_move_iterator(from), std::make_move_iterator(pending.end())));
    pending.erase(from, pending.end());
    return true;
  }

  // At the opening quote; leaves `at` past the closing one. `out` views the text itself, or, for a
  // string with escapes, the scratch string that holds what they stand for.
  bool String(std::string_view& out) {
    ++at;
    const char* run = at;
    bool escaped = false;
    while (true) {
      // Plain ASCII runs are most of every string.
      while (at != end && static_cast<unsigned char>(*at) >= 0x20 &&
             static_cast<unsigned char>(*at) < 0x80 && *at != '"' && *at != '\\')
        ++at;
      if (at == end)
        return false;
      const auto c = static_cast<unsigned char>(*at);
      if (c == '"') {
        if (escaped) {
          scratch.append(run, at);
          out = scratch;
        } else {
          out = std::string_view(run, static_cast<size_t>(at - run));
        }
        ++at;
        return true;
      }
      if (c < 0x20)
        return false;
      if (c == '\\') {
        if (!escaped)
          scratch.clear();
        escaped = true;
        scratch.append(run, at);
        if (!Escape(scratch))
          return false;
        run = at;
        continue;
      }
      if (!Utf8Sequence())
        return false;
    }
  }

  // A multi-byte UTF-8 sequence as RFC 3629 has it (no overlong forms, no surrogates, nothing
  // past U+10FFFF), which is what the library accepts.
  bool Utf8Sequence() {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    const auto left = static_cast<size_t>(end - at);
    const unsigned char lead = bytes[0];
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
      length = 3;
      if (lead == 0xE0)
        low = 0xA0;
      else if (lead == 0xED)
        high = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
      length = 4;
      if (lead == 0xF0)
        low = 0x90;
      else if (lead == 0xF4)
        high = 0x8F;
    } else {
      return false;
    }
    if (left < length || !InRange(bytes[1], low, high))
      return false;
    for (size_t i = 2; i < length; ++i) {
      if (!InRange(bytes[i], 0x80, 0xBF))
        return false;
    }
    at += length;
    return true;
  }

  // At the backslash; appends what it stands for.
  bool Escape(std::string& out) {
    ++at;
    if (at == end)
      return false;
    const char c = *at++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    char32_t code = 0;
    if (!Hex4(code))
      return false;
    if (code >= 0xDC00 && code <= 0xDFFF)
      return false;  // a low surrogate with no high one before it
    if (code >= 0xD800 && code <= 0xDBFF) {
      char32_t second = 0;
      if (end - at < 2 || at[0] != '\\' || at[1] != 'u')
        return false;
      at += 2;
      if (!Hex4(second) || second < 0xDC00 || second > 0xDFFF)
        return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
    }
    AppendUtf8(code, out);
    return true;
  }

  bool Hex4(char32_t& code) {
    if (end - at < 4)
      return false;
    for (int i = 0; i < 4; ++i) {
      const char c = *at++;
      int digit = 0;
      if (IsDigit(c))
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return false;
      code = code * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  static void AppendUtf8(char32_t code, std::string& out) {
    auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
    if (code < 0x80) {
      byte(code);
    } else if (code < 0x800) {
      byte(0xC0 | (code >> 6));
      byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      byte(0xE0 | (code >> 12));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    } else {
      byte(0xF0 | (code >> 18));
      byte(0x80 | ((code >> 12) & 0x3F));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    }
  }

  template <class V>
  bool Literal(std::string_view word, Json& out, V value) {
    if (static_cast<size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word)
      return false;
    at += word.size();
    out = value;
    return true;
  }

  // JSON's number grammar exactly. Integers are the library's kinds: unsigned when not negative,
  // signed when negative, a double when they overflow 64 bits.
  bool Number(Json& out) {
    const char* start = at;
    const bool negative = *at == '-';
    if (negative)
      ++at;
    if (at == end)
      return false;
    if (*at == '0') {
      ++at;
    } else if (IsDigit(*at)) {
      while (at != end && IsDigit(*at))
        ++at;
    } else {
      return false;
    }
    bool fraction = false;
    if (at != end && *at == '.') {
      ++at;
      if (at == end || !IsDigit(*at))
        return false;
      while (at != end && IsDigit(*at))
        ++at;
      fraction = true;
    }
    if (at != end && (*at == 'e' || *at == 'E')) {
      ++at;
      if (at != end && (*at == '+' || *at == '-'))
        ++at;
      if (at == end || !IsDigit(*at))
        return false;
      while (at != end && IsDigit(*at))
        ++at;
      fraction = true;
    }
    if (!fraction) {
      uint64_t magnitude = 0;
      bool fits = true;
      for (const char* digit = start + (negative ? 1 : 0); digit != at; ++digit) {
        const auto d = static_cast<uint64_t>(*digit - '0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) {
          fits = false;
          break;
        }
        magnitude = magnitude * 10 + d;
      }
      constexpr uint64_t kMostNegative = uint64_t{1} << 63;
      if (fits && !negative) {
        out = magnitude;
        return true;
      }
      if (fits && magnitude <= kMostNegative) {
        out = magnitude == kMostNegative ? std::numeric_limits<int64_t>::min()
                                         : -static_cast<int64_t>(magnitude);
        return true;
      }
    }
    double value = 0;
    if (!ReadDouble(start, at, value))
      return false;
    out = value;
    return true;
  }

  // Correctly rounded, as the C library's strtod is, which the library's parser calls. A value
  // that overflows is a fault; one from_chars calls out of range below is left to the library.
  static bool ReadDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && std::isfinite(value);
#else
    // No from_chars for doubles in this standard library: strtod of a copy that ends, as the
    // library's parser does, in the C locale's form (its rewriting of the decimal point for
    // another locale is left to it).
    const std::lconv* locale = std::localeconv();
    if (locale && locale->decimal_point && std::strcmp(locale->decimal_point, ".") != 0)
      return false;
    char copy[64];
    const auto length = static_cast<size_t>(last - first);
    if (length >= sizeof copy)
      return false;
    std::memcpy(copy, first, length);
    copy[length] = '\0';
    char* stop = nullptr;
    value = std::strtod(copy, &stop);
    return stop == copy + length && std::isfinite(value);
#endif
  }

  void SkipSpace() {
    // The indentation of a file written out pretty is most of its bytes: eight spaces at a time.
    constexpr uint64_t kSpaces = 0x2020202020202020;
    uint64_t eight = 0;
    while (end - at >= 8 && (std::memcpy(&eight, at, 8), eight == kSpaces))
      at += 8;
    while (at != end && IsSpace(*at))
      ++at;
  }

  const char* at;
  const char* end;
  int maxDepth;
  std::vector<Json> pending;            // the items of the arrays being read, innermost last
  std::vector<Member> members;          // the members of the objects being read, innermost last
  std::deque<std::string> escapedKeys;  // their keys that had escapes, which the views see
  std::string scratch;                  // a string with escapes, as they stand for
};

}  // namespace

bool QuickReadJson(std::string_view text, Json& out, int maxDepth) {
  // A byte-order mark the library skips; it is rare enough to leave to it.
  if (text.empty() || static_cast<unsigned char>(text.front()) == 0xEF)
    return false;
  return QuickReader(text, maxDepth).Document(out);
}

}  // namespace engine
