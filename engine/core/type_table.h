#pragma once
// One table of types serves the scene loader, delayed calls by name and button and animation
// event bindings. Each component (or settings record) type registers once, from its own source
// file, with its name, its fields with their JSON form, and its operations callable by name.
//
//   static const engine::TypeRegistration<KickController> kickController{
//       "KickController", [](auto& t) {
//         t.Field("kickingAngle", &KickController::kickingAngle);
//         t.Operation("KickBall", &KickController::KickBall);
//       }};
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

using Json = nlohmann::json;

// Where references met while reading fields are settled: object paths once the whole scene is
// built, resource paths through the resource cache.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // `assign` runs with the object at `path` once every object exists; it returns an error text
  // (empty when it could take the object).
  virtual void Defer(const std::string& path,
                     std::function<std::string(SceneObject& target)> assign) = 0;
  // Loads (or finds in the cache) the asset of the given type at a resource path.
  virtual Asset* LoadAsset(const std::type_index& type, const std::string& path,
                           std::string& error) = 0;
};

struct FieldInfo {
  std::string name;
  // Sets the field of `target` from `value`; returns an error text, empty when it fits.
  // `self` points at the registered type itself (see ComponentType::Self).
  std::function<std::string(void* self, const Json& value, ReferenceResolver& refs)> read;
};

struct OperationInfo {
  std::string name;
  std::function<void(void* self)> call;
};

struct ComponentType {
  std::string name;
  std::type_index cppType{typeid(void)};
  std::function<std::unique_ptr<Component>()> createComponent;  // components only
  std::function<std::unique_ptr<Asset>()> createAsset;          // settings records
  // The registered type inside a component or asset of it, for the field and operation calls.
  std::function<void*(Destroyable&)> self;
  std::vector<FieldInfo> fields;                    // base fields first
  std::map<std::string, OperationInfo> operations;  // own and inherited

  const FieldInfo* FindField(const std::string& fieldName) const;
  const OperationInfo* FindOperation(const std::string& operationName) const;
};

class TypeTable {
 public:
  // The process-wide table, filled by static registrations before main and read-only after.
  static TypeTable& Instance();

  void Add(std::unique_ptr<ComponentType> type);
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(const std::type_index& type) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>> byName;
  std::map<std::type_index, const ComponentType*> byCpp;
};

// ---- JSON forms of field values -------------------------------------------------------------

template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string Read(bool& out, const Json& v, ReferenceResolver&) {
    if (!v.is_boolean())
      return "expected true or false";
    out = v.get<bool>();
    return {};
  }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static std::string Read(I& out, const Json& v, ReferenceResolver&) {
    if (!v.is_number_integer())
      return "expected an integer";
    out = v.get<I>();
    return {};
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string Read(F& out, const Json& v, ReferenceResolver&) {
    if (!v.is_number())
      return "expected a number";
    out = v.get<F>();
    return {};
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(std::string& out, const Json& v, ReferenceResolver&) {
    if (!v.is_string())
      return "expected a string";
    out = v.get<std::string>();
    return {};
  }
};

std::string ReadFloats(float* out, int count, const Json& v);

template <>
struct FieldCodec<Vector2> {
  static std::string Read(Vector2& out, const Json& v, ReferenceResolver&) {
    return ReadFloats(&out.x, 2, v);
  }
};
template <>
struct FieldCodec<Vector3> {
  static std::string Read(Vector3& out, const Json& v, ReferenceResolver&) {
    return ReadFloats(&out.x, 3, v);
  }
};
// [x, y, z] Euler degrees (as an object's "rotation"), or [x, y, z, w] as the quaternion itself.
template <>
struct FieldCodec<Quaternion> {
  static std::string Read(Quaternion& out, const Json& v, ReferenceResolver&);
};
template <>
struct FieldCodec<Color> {
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static std::string Read(Color& out, const Json& v, ReferenceResolver&);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Read(E& out, const Json& v, ReferenceResolver&) {
    if (v.is_string()) {
      if (auto e = EnumFromName<E>(v.get<std::string>())) {
        out = *e;
        return {};
      }
      return "unknown value \"" + v.get<std::string>() + "\" (expected one of " +
             EnumNameList<E>() + ")";
    }
    if (v.is_number_integer()) {
      out = static_cast<E>(v.get<int>());
      return {};
    }
    return "expected one of " + EnumNameList<E>();
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Read(std::vector<V>& out, const Json& v, ReferenceResolver& refs) {
    if (!v.is_array())
      return "expected an array";
    // References into the elements are settled later, so the storage must not move after this.
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      std::string error = FieldCodec<V>::Read(out[i], v[i], refs);
      if (!error.empty())
        return "[" + std::to_string(i) + "]: " + error;
    }
    return {};
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Read(Ref<T>& out, const Json& v, ReferenceResolver& refs) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    if (!v.is_string())
      return "expected a path";
    const std::string path = v.get<std::string>();
    if constexpr (std::is_base_of_v<Asset, T>) {
      std::string error;
      Asset* asset = refs.LoadAsset(std::type_index(typeid(T)), path, error);
      if (!asset)
        return error;
      out = static_cast<T*>(asset);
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
};

// A plain record nested in a field (an array entry of a settings record, say): a JSON object
// whose members are the record's registered fields. Such a record is a registered type that says
// `static constexpr bool isFieldRecord = true;`.
std::string ReadRecordFields(const ComponentType& type, void* self, const Json& v,
                             ReferenceResolver& refs);

template <class R>
requires(R::isFieldRecord) struct FieldCodec<R, void> {
  static std::string Read(R& out, const Json& v, ReferenceResolver& refs) {
    const ComponentType* type = TypeTable::Instance().Find(std::type_index(typeid(R)));
    if (!type)
      return "record type not registered";
    return ReadRecordFields(*type, &out, v, refs);
  }
};

// ---- registration ---------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type(type) {}

  // Fields and operations of a registered base type, so subclasses need not repeat them.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const ComponentType* base = TypeTable::Instance().Find(std::type_index(typeid(B)));
    if (base) {
      // The base's calls expect a B*; adjust from T* on the way in.
      for (const auto& f : base->fields) {
        type.fields.push_back(
            {f.name, [read = f.read](void* self, const Json& v, ReferenceResolver& refs) {
               return read(static_cast<B*>(static_cast<T*>(self)), v, refs);
             }});
      }
      for (const auto& [name, op] : base->operations) {
        type.operations[name] = {
            name, [call = op.call](void* self) { call(static_cast<B*>(static_cast<T*>(self))); }};
      }
    }
    return *this;
  }

  template <class V, class C>
  TypeBuilder& Field(const std::string& name, V C::*member) {
    type.fields.push_back({name, [member](void* self, const Json& v, ReferenceResolver& refs) {
                             return FieldCodec<V>::Read(static_cast<T*>(self)->*member, v, refs);
                           }});
    return *this;
  }

  template <class C>
  TypeBuilder& Operation(const std::string& name, void (C::*op)()) {
    type.operations[name] = {name, [op](void* self) { (static_cast<T*>(self)->*op)(); }};
    return *this;
  }

 private:
  ComponentType& type;
};

template <class T>
struct TypeRegistration {
  TypeRegistration(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->cppType = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Destroyable, T>) {
      type->self = [](Destroyable& d) -> void* { return dynamic_cast<T*>(&d); };
    }
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
      type->createComponent = [] { return std::make_unique<T>(); };
    } else if constexpr (std::is_base_of_v<Asset, T> && !std::is_abstract_v<T>) {
      type->createAsset = [] { return std::make_unique<T>(); };
    }
    TypeBuilder<T> builder(*type);
    describe(builder);
    TypeTable::Instance().Add(std::move(type));
  }
};

}  // namespace engine
