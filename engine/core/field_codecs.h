#pragma once
// The JSON forms of field values: how a scene file or a settings record writes each type a
// registered field may have. A codec is FieldCodec<V> with
//
//   static std::string Read(V& out, const Json& v, ReferenceResolver& refs);  // error, or empty
//   static void Write(const V& value, Json& out);                            // optional
//   static std::string Form();  // how a scene file writes it, for the component reference
//
// Nothing here needs the JSON library's definitions: the codecs of plain values are compiled
// once (field_codecs.cpp) and the templates below reach a value only through the accessors
// declared here, so the many files that register types do not parse the library.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/enum_names.h"
#include "engine/core/json_fwd.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "engine/core/scene_object.h"

namespace engine {

// Where references met while reading fields are settled: object paths once the whole scene is
// built, resource paths through the resource cache.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // `assign` runs with the object at `path` once every object exists; it returns an error text
  // (empty when it could take the object).
  virtual void Defer(const std::string& path,
                     std::function<std::string(SceneObject& target)> assign) = 0;
  // Loads (or finds in the cache) the asset of the given type at a resource path; the Error
  // refuses the field. A null asset: it cannot be had, the resolver has reported why, and the
  // reference stays empty.
  virtual Result<Asset*> LoadAsset(const std::type_index& type, const std::string& path) = 0;
};

// For records that hold no references: any reference met is refused.
class NoReferences : public ReferenceResolver {
 public:
  void Defer(const std::string&, std::function<std::string(SceneObject&)>) override;
  Result<Asset*> LoadAsset(const std::type_index&, const std::string& path) override;
};

// How a type is named in descriptions: its registered name, or else its C++ name without
// namespaces ("AudioClip").
std::string DescribedName(const std::type_index& type);

// ---- what the templates see of a JSON value ------------------------------------------------

namespace json_access {
bool IsNull(const Json& v);
bool IsString(const Json& v);
bool IsArray(const Json& v);
bool IsInteger(const Json& v);
std::string String(const Json& v);  // only where IsString
size_t Size(const Json& v);
const Json& At(const Json& v, size_t i);
void SetString(Json& out, const std::string& value);
void SetArray(Json& out);
Json& Append(Json& array);  // a new null element at the end
// An integer of [min, max]: an error text (empty when it fits).
std::string ReadSigned(const Json& v, std::int64_t min, std::int64_t max, std::int64_t& out);
std::string ReadUnsigned(const Json& v, std::uint64_t max, std::uint64_t& out);
void SetSigned(Json& out, std::int64_t value);
void SetUnsigned(Json& out, std::uint64_t value);
// A number whose size is at most `max`.
std::string ReadNumber(const Json& v, double max, double& out);
void SetNumber(Json& out, double value);
}  // namespace json_access

// ---- the codecs ------------------------------------------------------------------------------

template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string Read(bool& out, const Json& v, ReferenceResolver&);
  static void Write(bool value, Json& out);
  static std::string Form() { return "true or false"; }
};

// Integers are range-checked: a value the field cannot hold is refused, never wrapped.
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static std::string Read(I& out, const Json& v, ReferenceResolver&) {
    if constexpr (std::is_signed_v<I>) {
      std::int64_t value = 0;
      std::string error = json_access::ReadSigned(v, std::numeric_limits<I>::min(),
                                                  std::numeric_limits<I>::max(), value);
      if (error.empty())
        out = static_cast<I>(value);
      return error;
    } else {
      std::uint64_t value = 0;
      std::string error = json_access::ReadUnsigned(v, std::numeric_limits<I>::max(), value);
      if (error.empty())
        out = static_cast<I>(value);
      return error;
    }
  }
  static void Write(I value, Json& out) {
    if constexpr (std::is_signed_v<I>) {
      json_access::SetSigned(out, value);
    } else {
      json_access::SetUnsigned(out, value);
    }
  }
  static std::string Form() { return "integer"; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string Read(F& out, const Json& v, ReferenceResolver&) {
    double value = 0;
    std::string error =
        json_access::ReadNumber(v, static_cast<double>(std::numeric_limits<F>::max()), value);
    if (error.empty())
      out = static_cast<F>(value);
    return error;
  }
  static void Write(F value, Json& out) { json_access::SetNumber(out, value); }
  static std::string Form() { return "number"; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(std::string& out, const Json& v, ReferenceResolver&);
  static void Write(const std::string& value, Json& out);
  static std::string Form() { return "text"; }
};

// `count` (at most 4) numbers of float range into `out`: an error text, empty when they fit.
std::string ReadFloats(float* out, int count, const Json& v);

template <>
struct FieldCodec<Vector2> {
  static std::string Read(Vector2& out, const Json& v, ReferenceResolver&);
  static void Write(const Vector2& value, Json& out);
  static std::string Form() { return "[x, y]"; }
};
template <>
struct FieldCodec<Vector3> {
  static std::string Read(Vector3& out, const Json& v, ReferenceResolver&);
  static void Write(const Vector3& value, Json& out);
  static std::string Form() { return "[x, y, z]"; }
};
// [x, y, z] Euler degrees (as an object's "rotation"), or [x, y, z, w] as the quaternion itself.
template <>
struct FieldCodec<Quaternion> {
  static std::string Read(Quaternion& out, const Json& v, ReferenceResolver&);
  static std::string Form() { return "[x, y, z] degrees, or [x, y, z, w]"; }
};
template <>
struct FieldCodec<Color> {
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static std::string Read(Color& out, const Json& v, ReferenceResolver&);
  static void Write(const Color& value, Json& out);
  static std::string Form() { return "colour: [r, g, b], [r, g, b, a] or \"#rrggbb\""; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Read(E& out, const Json& v, ReferenceResolver&) {
    if (json_access::IsString(v)) {
      const std::string name = json_access::String(v);
      if (auto e = EnumFromName<E>(name)) {
        out = *e;
        return {};
      }
      return "unknown value \"" + name + "\" (expected one of " + EnumNameList<E>() + ")";
    }
    if (json_access::IsInteger(v)) {
      using Number = std::underlying_type_t<E>;
      Number number{};
      NoReferences none;
      if (!FieldCodec<Number>::Read(number, v, none).empty())
        return "expected one of " + EnumNameList<E>();
      out = static_cast<E>(number);
      return {};
    }
    return "expected one of " + EnumNameList<E>();
  }
  static void Write(E value, Json& out) { json_access::SetString(out, NameOf(value)); }
  static std::string Form() { return "one of " + EnumNameList<E>(); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Read(std::vector<V>& out, const Json& v, ReferenceResolver& refs) {
    if (!json_access::IsArray(v))
      return "expected an array";
    // References into the elements are settled later, so the storage must not move after this.
    out.clear();
    out.resize(json_access::Size(v));
    for (size_t i = 0; i < out.size(); ++i) {
      std::string error = FieldCodec<V>::Read(out[i], json_access::At(v, i), refs);
      if (!error.empty())
        return "[" + std::to_string(i) + "]: " + error;
    }
    return {};
  }
  static void Write(const std::vector<V>& values, Json& out) requires
      requires(const V& e, Json& o) {
    FieldCodec<V>::Write(e, o);
  }
  {
    json_access::SetArray(out);
    for (const V& e : values)
      FieldCodec<V>::Write(e, json_access::Append(out));
  }
  static std::string Form() { return "array of " + FieldCodec<V>::Form(); }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Read(Ref<T>& out, const Json& v, ReferenceResolver& refs) {
    if (json_access::IsNull(v)) {
      out = nullptr;
      return {};
    }
    if (!json_access::IsString(v))
      return "expected a path";
    const std::string path = json_access::String(v);
    if constexpr (std::is_base_of_v<Asset, T>) {
      Result<Asset*> asset = refs.LoadAsset(std::type_index(typeid(T)), path);
      if (!asset) {
        out = nullptr;
        return asset.GetError().Text();
      }
      out = static_cast<T*>(*asset);
      return {};
    } else {
      refs.Defer(path, [&out, path](SceneObject& target) -> std::string {
        if constexpr (std::is_same_v<T, SceneObject>) {
          out = &target;
        } else if constexpr (std::is_same_v<T, Transform>) {
          out = &target.GetTransform();
        } else {
          T* found = target.GetComponent<T>();
          if (!found)
            return path + " has no component of the expected type";
          out = found;
        }
        return {};
      });
      return {};
    }
  }
  static std::string Form() {
    if constexpr (std::is_base_of_v<Asset, T>)
      return "resource path of " + DescribedName(typeid(T));
    else if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>)
      return "object path";
    else
      return "path of an object with " + DescribedName(typeid(T));
  }
};

}  // namespace engine
