#include "engine/core/json_scanner.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/json.h"
#include "engine/core/json_reader.h"

namespace engine {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool InRange(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

void AppendUtf8(char32_t code, std::string& out) {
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

// Correctly rounded, as the C library's strtod is, which the library's parser calls. A value
// that overflows is a fault; one from_chars calls out of range below is left to the library.
bool ReadDouble(const char* first, const char* last, double& value) {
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

}  // namespace

// At the opening quote; leaves `at` past the closing one. `out` views the text itself, or, for a
// string with escapes, the scratch string that holds what they stand for.
bool JsonScanner::String(std::string_view& out) {
  ++at;
  const char* run = at;
  bool escaped = false;
  while (true) {
    // Plain ASCII runs are most of every string: eight bytes at a time up to the first that is
    // not plain (a quote, a backslash, a control character or the lead of a multi-byte one).
    while (end - at >= 8) {
      const uint64_t eight = Eight();
      const uint64_t control = ~(((eight & kLow) + kEach * 0x60) | eight) & kHigh;
      const uint64_t stops = Equal(eight, '"') | Equal(eight, '\\') | control | (eight & kHigh);
      if (stops != 0) {
        MoveToFirst(stops);
        break;
      }
      at += 8;
    }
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
bool JsonScanner::Utf8Sequence() {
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
bool JsonScanner::Escape(std::string& out) {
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

bool JsonScanner::Hex4(char32_t& code) {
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

// JSON's number grammar exactly. Integers are the library's kinds: unsigned when not negative,
// signed when negative, a double when they overflow 64 bits.
bool JsonScanner::Number(ScannedNumber& out) {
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
      out.kind = ScannedNumber::kUnsigned;
      out.whole = magnitude;
      return true;
    }
    if (fits && magnitude <= kMostNegative) {
      out.kind = ScannedNumber::kSigned;
      out.negative = magnitude == kMostNegative ? std::numeric_limits<int64_t>::min()
                                                : -static_cast<int64_t>(magnitude);
      return true;
    }
  }
  out.kind = ScannedNumber::kDouble;
  return ReadDouble(start, at, out.real);
}

bool JsonScanner::ReadNumber(Json& out) {
  SkipSpace();
  ScannedNumber number;
  if (at == end || !Number(number))
    return false;
  number.Make([&out](auto value) { out = value; });
  return true;
}

bool JsonScanner::ReadBool(bool& out) {
  SkipSpace();
  if (Literal("true")) {
    out = true;
    return true;
  }
  if (Literal("false")) {
    out = false;
    return true;
  }
  return false;
}

bool JsonScanner::Skip(int depth) {
  if (At('{') || At('[')) {
    // A container where the quick reader would refuse one is refused.
    if (depth >= kMaxJsonDepth)
      return false;
    const auto inner = [this, depth] { return Skip(depth + 1); };
    return *at == '{' ? ReadObject([&inner](std::string_view) { return inner(); })
                      : ReadArray(inner);
  }
  if (at == end)
    return false;
  switch (*at) {
    case '"': {
      std::string_view text;
      return String(text);
    }
    case 't':
      return Literal("true");
    case 'f':
      return Literal("false");
    case 'n':
      return Literal("null");
    default: {
      ScannedNumber number;
      return Number(number);
    }
  }
}

}  // namespace engine
