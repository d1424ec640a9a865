/*
 * Turns JSON values into field values and back for the codecs declared in the header. The
 * json_access functions are thin wrappers that let the header's templates reach a JSON value
 * without the library's definitions. Each Read here returns an error text, empty on success, and
 * stores into its output only once the whole value has been accepted, so a refused field keeps
 * what it held. Vector2, Vector3, Quaternion and the array form of Color all pass through
 * ReadFloats, which does their size, type and range checks.
 */
#include "engine/core/field_codecs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/json.h"

namespace engine {

namespace json_access {

bool IsNull(const Json& v) {
  return v.is_null();
}
bool IsString(const Json& v) {
  return v.is_string();
}
bool IsArray(const Json& v) {
  return v.is_array();
}
// True for integers held signed or unsigned, but false for a number written with a fraction, even
// 3.0.
bool IsInteger(const Json& v) {
  return v.is_number_integer();
}
std::string String(const Json& v) {
  return v.get<std::string>();
}
size_t Size(const Json& v) {
  return v.size();
}
// The library does not check this index, so i must be below Size(v).
const Json& At(const Json& v, size_t i) {
  return v[i];
}
void SetString(Json& out, const std::string& value) {
  out = value;
}
void SetArray(Json& out) {
  out = Json::array();
}
// The returned reference points into the array's own storage. Fill the element before appending
// the next one, which may move it.
Json& Append(Json& array) {
  array.push_back(nullptr);
  return array.back();
}

std::string ReadSigned(const Json& v, std::int64_t min, std::int64_t max, std::int64_t& out) {
  const auto range = [&] {
    return "expected an integer from " + std::to_string(min) + " to " + std::to_string(max);
  };
  if (!v.is_number_integer())
    return "expected an integer";
  // Compared as unsigned, because a value above the int64 maximum would turn negative if fetched
  // as signed. An unsigned value cannot fall below min, as min is zero or less for every signed
  // field type. For an 8-bit field, 200 exceeds 127 and is refused.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max))
      return range();
    out = static_cast<std::int64_t>(u);
    return {};
  }
  const std::int64_t i = v.get<std::int64_t>();
  if (i < min || i > max)
    return range();
  out = i;
  return {};
}

std::string ReadUnsigned(const Json& v, std::uint64_t max, std::uint64_t& out) {
  const auto range = [&] { return "expected an integer from 0 to " + std::to_string(max); };
  if (!v.is_number_integer())
    return "expected an integer";
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    if (u > max)
      return range();
    out = u;
    return {};
  }
  const std::int64_t i = v.get<std::int64_t>();
  // The sign is tested before the cast: -1 would become the largest uint64 and pass as in range
  // for a 64-bit field.
  if (i < 0 || static_cast<std::uint64_t>(i) > max)
    return range();
  out = static_cast<std::uint64_t>(i);
  return {};
}

void SetSigned(Json& out, std::int64_t value) {
  out = value;
}
void SetUnsigned(Json& out, std::uint64_t value) {
  out = value;
}

std::string ReadNumber(const Json& v, double max, double& out) {
  if (!v.is_number())
    return "expected a number";
  const double value = v.get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused too.
  if (!(std::abs(value) <= max))
    return "number out of range";
  out = value;
  return {};
}

void SetNumber(Json& out, double value) {
  out = value;
}

}  // namespace json_access

std::string FieldCodec<bool>::Read(bool& out, const Json& v, ReferenceResolver&) {
  if (!v.is_boolean())
    return "expected true or false";
  out = v.get<bool>();
  return {};
}
void FieldCodec<bool>::Write(bool value, Json& out) {
  out = value;
}

std::string FieldCodec<std::string>::Read(std::string& out, const Json& v, ReferenceResolver&) {
  if (!v.is_string())
    return "expected a string";
  out = v.get<std::string>();
  return {};
}
void FieldCodec<std::string>::Write(const std::string& value, Json& out) {
  out = value;
}

// ReadFloats writes through a pointer to x, so the components must lie next to each other as
// floats.
std::string FieldCodec<Vector2>::Read(Vector2& out, const Json& v, ReferenceResolver&) {
  return ReadFloats(&out.x, 2, v);
}
void FieldCodec<Vector2>::Write(const Vector2& value, Json& out) {
  out = Json::array({value.x, value.y});
}

std::string FieldCodec<Vector3>::Read(Vector3& out, const Json& v, ReferenceResolver&) {
  return ReadFloats(&out.x, 3, v);
}
void FieldCodec<Vector3>::Write(const Vector3& value, Json& out) {
  out = Json::array({value.x, value.y, value.z});
}

void FieldCodec<Color>::Write(const Color& value, Json& out) {
  out = Json::array({value.r, value.g, value.b, value.a});
}

std::string ReadFloats(float* out, int count, const Json& v) {
  // Composed only for a fault: every position, colour and size of a scene comes through here.
  const auto expected = [count] {
    return "expected an array of " + std::to_string(count) + " numbers";
  };
  const auto* items = v.get_ptr<const Json::array_t*>();
  // The limit of 4 keeps the loop inside the read buffer below.
  if (!items || static_cast<int>(items->size()) != count || count > 4)
    return expected();
  // Each item converted as get<float> converts it, and range-checked as a double; the field is
  // left as it was unless every item fits.
  float read[4];
  for (int i = 0; i < count; ++i) {
    const Json& item = (*items)[static_cast<size_t>(i)];
    double wide = 0;
    if (const auto* d = item.get_ptr<const Json::number_float_t*>()) {
      wide = *d;
      read[i] = static_cast<float>(*d);
    } else if (const auto* s = item.get_ptr<const Json::number_integer_t*>()) {
      wide = static_cast<double>(*s);
      read[i] = static_cast<float>(*s);
    } else if (const auto* u = item.get_ptr<const Json::number_unsigned_t*>()) {
      wide = static_cast<double>(*u);
      read[i] = static_cast<float>(*u);
    } else {
      return expected();
    }
    // 1e39 fits a double but not a float, so it is refused here, with its index in the text.
    if (!(std::abs(wide) <= std::numeric_limits<float>::max()))
      return "[" + std::to_string(i) + "]: number out of range";
  }
  std::copy(read, read + count, out);
  return {};
}

std::string FieldCodec<Quaternion>::Read(Quaternion& out, const Json& v, ReferenceResolver&) {
  float q[4] = {0, 0, 0, 1};
  if (v.is_array() && v.size() == 3) {
    if (std::string error = ReadFloats(q, 3, v); !error.empty())
      return error;
    out = QuaternionFromEuler({q[0], q[1], q[2]});
    return {};
  }
  // A length near zero has no direction to normalise. The file order is x, y, z, w while the
  // constructor takes w first, hence q[3] in front; [0, 0, 0, 2] becomes the identity rotation
  // after normalising.
  if (!ReadFloats(q, 4, v).empty() || glm::length(Quaternion(q[3], q[0], q[1], q[2])) < 1e-6f)
    return "expected [x, y, z] in degrees or a non-zero quaternion [x, y, z, w]";
  out = glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
  return {};
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string FieldCodec<Color>::Read(Color& out, const Json& v, ReferenceResolver&) {
  static constexpr const char* expected = "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"";
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return expected;
    float c[4] = {1, 1, 1, 1};
    // Each step reads the two digits after position i, and the length check above keeps i + 2
    // inside the string. In "#ff8000", i = 2 reads "80", giving 128 / 255, about 0.5, for c[1].
    // With six digits the loop ends before c[3], so alpha stays 1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = HexDigit(s[i + 1]);
      const int lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0)
        return expected;
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return {};
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    return expected;
  float c[4] = {1, 1, 1, 1};
  if (!ReadFloats(c, static_cast<int>(v.size()), v).empty())
    return expected;
  out = {c[0], c[1], c[2], c[3]};
  return {};
}

void NoReferences::Defer(const std::string&, std::function<std::string(SceneObject&)>) {}

// The Ref codec clears its reference and returns this error's text as the field's error.
Result<Asset*> NoReferences::LoadAsset(const std::type_index&, const std::string& path) {
  return Error{.what = "expected a value, not the reference " + path};
}

}  // namespace engine
