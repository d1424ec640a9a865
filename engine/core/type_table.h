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
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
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
  // Loads (or finds in the cache) the asset of the given type at a resource path. Null with
  // `error` empty: the asset cannot be had, the resolver has reported why, and the reference
  // stays empty.
  virtual Asset* LoadAsset(const std::type_index& type, const std::string& path,
                           std::string& error) = 0;
};

// For records that hold no references: any reference met is refused.
class NoReferences : public ReferenceResolver {
 public:
  void Defer(const std::string&, std::function<std::string(SceneObject&)>) override;
  Asset* LoadAsset(const std::type_index&, const std::string& path, std::string& error) override;
};

struct FieldInfo {
  std::string name;
  // How the field's value is written in a scene file ("number", "[x, y, z]", "object path").
  std::function<std::string()> form;
  // The C++ class that declares the member, and what its registration says the field means.
  std::type_index declaredIn{typeid(void)};
  std::string description;
  // Sets the field of `target` from `value`; returns an error text, empty when it fits, and then
  // leaves the field as it was. `self` points at the registered type itself (see
  // ComponentType::Self).
  std::function<std::string(void* self, const Json& value, ReferenceResolver& refs)> read;
  // The field's JSON form, in the form `read` takes; empty for fields that are references.
  std::function<Json(const void* self)> write;
};

struct OperationInfo {
  std::string name;
  std::function<void(void* self)> call;
};

// Fields (and perhaps operations) one type takes from another registered type: its base class,
// or a record it holds as a member. The table settles them once every type has registered, so
// the order in which files register does not matter.
struct TakenFields {
  std::type_index from{typeid(void)};
  size_t at = 0;  // own fields registered before these
  // From the taking type's self to the registered type's.
  std::function<void*(void*)> toFrom;
  std::function<const void*(const void*)> toFromConst;
  bool withOperations = false;
};

struct ComponentType {
  std::string name;
  std::type_index cppType{typeid(void)};
  std::function<std::unique_ptr<Component>()> createComponent;  // components only
  std::function<std::unique_ptr<Asset>()> createAsset;          // settings records
  // The registered type inside a component or asset of it, for the field and operation calls.
  std::function<void*(Destroyable&)> self;
  std::vector<FieldInfo> fields;                    // taken fields where they were asked for
  std::map<std::string, OperationInfo> operations;  // own, then taken ones of other names
  std::vector<TakenFields> taken;                   // until the table has settled them
  // What the type takes fields from, by registered name, once the table has settled.
  std::vector<std::string> bases;          // through Base<B>(), with their operations
  std::vector<std::string> memberRecords;  // through MemberFields()
  bool isFieldRecord = false;              // a plain record nested in fields (see below)
  std::string kind;  // what the type is, for the reference, where it is none of the above
  // The fields of a newly made one, as WriteRecordFields writes them; null where the type cannot
  // be made on its own (an abstract base).
  std::function<Json()> defaults;

  const FieldInfo* FindField(const std::string& fieldName) const;
  const OperationInfo* FindOperation(const std::string& operationName) const;
};

class TypeTable {
 public:
  // The process-wide table, filled by static registrations before main and read-only after.
  static TypeTable& Instance();

  void Add(std::unique_ptr<ComponentType> type);
  // Lookups first settle the fields types take from others (TakenFields). A type that takes
  // fields from a type never registered is a fault of the program: it is reported on standard
  // error and the process ends, as for a type registered twice.
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(const std::type_index& type) const;
  std::vector<std::string> Names() const;
  // Every type, by name.
  std::vector<const ComponentType*> All() const;

 private:
  void Settle() const;
  void Settle(ComponentType& type, std::vector<const ComponentType*>& settling) const;

  std::map<std::string, std::unique_ptr<ComponentType>> byName;
  std::map<std::type_index, ComponentType*> byCpp;
  mutable std::vector<ComponentType*> unsettled;
};

// How a type is named in descriptions: its registered name, or else its C++ name without
// namespaces ("AudioClip").
std::string DescribedName(const std::type_index& type);
// The C++ name of a type as its source spells it, namespaces included, where the compiler says.
std::string CppTypeName(const std::type_index& type);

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
  static Json Write(bool value) { return value; }
  static std::string Form() { return "true or false"; }
};

// Integers are range-checked: a value the field cannot hold is refused, never wrapped.
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static std::string Read(I& out, const Json& v, ReferenceResolver&) {
    if (!v.is_number_integer())
      return "expected an integer";
    const bool fits = v.is_number_unsigned() ? std::in_range<I>(v.get<std::uint64_t>())
                                             : std::in_range<I>(v.get<std::int64_t>());
    if (!fits) {
      return "expected an integer from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
             std::to_string(std::numeric_limits<I>::max());
    }
    out = v.is_number_unsigned() ? static_cast<I>(v.get<std::uint64_t>())
                                 : static_cast<I>(v.get<std::int64_t>());
    return {};
  }
  static Json Write(I value) { return value; }
  static std::string Form() { return "integer"; }
};

// True when `v` is a number that F holds without overflowing.
template <class F>
bool NumberFits(const Json& v) {
  return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<F>::max();
}

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string Read(F& out, const Json& v, ReferenceResolver&) {
    if (!v.is_number())
      return "expected a number";
    if (!NumberFits<F>(v))
      return "number out of range";
    out = v.get<F>();
    return {};
  }
  static Json Write(F value) { return value; }
  static std::string Form() { return "number"; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(std::string& out, const Json& v, ReferenceResolver&) {
    if (!v.is_string())
      return "expected a string";
    out = v.get<std::string>();
    return {};
  }
  static Json Write(const std::string& value) { return value; }
  static std::string Form() { return "text"; }
};

std::string ReadFloats(float* out, int count, const Json& v);

template <>
struct FieldCodec<Vector2> {
  static std::string Read(Vector2& out, const Json& v, ReferenceResolver&) {
    return ReadFloats(&out.x, 2, v);
  }
  static Json Write(const Vector2& value) { return Json::array({value.x, value.y}); }
  static std::string Form() { return "[x, y]"; }
};
template <>
struct FieldCodec<Vector3> {
  static std::string Read(Vector3& out, const Json& v, ReferenceResolver&) {
    return ReadFloats(&out.x, 3, v);
  }
  static Json Write(const Vector3& value) { return Json::array({value.x, value.y, value.z}); }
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
  static Json Write(const Color& value) {
    return Json::array({value.r, value.g, value.b, value.a});
  }
  static std::string Form() { return "colour: [r, g, b], [r, g, b, a] or \"#rrggbb\""; }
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
  static Json Write(E value) { return NameOf(value); }
  static std::string Form() { return "one of " + EnumNameList<E>(); }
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
  static Json Write(const std::vector<V>& values) requires requires(const V& e) {
    FieldCodec<V>::Write(e);
  }
  {
    Json out = Json::array();
    for (const V& e : values)
      out.push_back(FieldCodec<V>::Write(e));
    return out;
  }
  static std::string Form() { return "array of " + FieldCodec<V>::Form(); }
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
      if (!asset) {
        out = nullptr;
        return error;
      }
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
  static std::string Form() {
    if constexpr (std::is_base_of_v<Asset, T>)
      return "resource path of " + DescribedName(typeid(T));
    else if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>)
      return "object path";
    else
      return "path of an object with " + DescribedName(typeid(T));
  }
};

// A plain record nested in a field (an array entry of a settings record, say): a JSON object
// whose members are the record's registered fields. Such a record is a registered type that says
// `static constexpr bool isFieldRecord = true;`.
std::string ReadRecordFields(const ComponentType& type, void* self, const Json& v,
                             ReferenceResolver& refs);

// A refusal of one member by ReadEachField: the member's name and why.
struct FieldProblem {
  std::string field;
  std::string problem;
};
// Like ReadRecordFields, but a member that does not fit is passed over (its field keeps its
// value) and the others are still read; members that are no field are ignored. Returns what
// was passed over, in the text's order. `v` must be an object.
std::vector<FieldProblem> ReadEachField(const ComponentType& type, void* self, const Json& v,
                                        ReferenceResolver& refs);
// The fields that have a JSON form, in their registration order (base fields first).
nlohmann::ordered_json WriteRecordFields(const ComponentType& type, const void* self);

template <class R>
requires(R::isFieldRecord) struct FieldCodec<R, void> {
  static std::string Read(R& out, const Json& v, ReferenceResolver& refs) {
    const ComponentType* type = TypeTable::Instance().Find(std::type_index(typeid(R)));
    if (!type)
      return "record type not registered";
    return ReadRecordFields(*type, &out, v, refs);
  }
  static Json Write(const R& value) {
    const ComponentType* type = TypeTable::Instance().Find(std::type_index(typeid(R)));
    return type ? Json(WriteRecordFields(*type, &value)) : Json();
  }
  static std::string Form() { return "record " + DescribedName(typeid(R)); }
};

// ---- registration ---------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type(type) {}

  // The fields and operations of the registered base type B, here, so subclasses need not repeat
  // them. An operation of the subclass's own wins over the base's of the same name; so does a
  // field registered again after this.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    type.taken.push_back(
        {std::type_index(typeid(B)), type.fields.size(),
         [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); },
         [](const void* self) -> const void* {
           return static_cast<const B*>(static_cast<const T*>(self));
         },
         true});
    return *this;
  }

  // The fields of the registered record type R, held in `member`, here under their own names
  // (a flat scene form for fields kept together in code).
  template <class R, class C>
  TypeBuilder& MemberFields(R C::*member) {
    static_assert(!std::is_same_v<R, T>);
    type.taken.push_back(
        {std::type_index(typeid(R)), type.fields.size(),
         [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); },
         [member](const void* self) -> const void* {
           return &(static_cast<const T*>(self)->*member);
         },
         false});
    return *this;
  }

  // `description` says what the field means and its unit, for the component reference; without
  // one the reference takes the member's comment in its header.
  template <class V, class C>
  TypeBuilder& Field(const std::string& name, V C::*member, const std::string& description = {}) {
    FieldInfo field{name,
                    [] { return FieldCodec<V>::Form(); },
                    std::type_index(typeid(C)),
                    description,
                    [member](void* self, const Json& v, ReferenceResolver& refs) {
                      return FieldCodec<V>::Read(static_cast<T*>(self)->*member, v, refs);
                    },
                    {}};
    if constexpr (requires(const V& value) { FieldCodec<V>::Write(value); }) {
      field.write = [member](const void* self) {
        return FieldCodec<V>::Write(static_cast<const T*>(self)->*member);
      };
    }
    type.fields.push_back(std::move(field));
    return *this;
  }

  // What kind of type this is, in a sentence, for the component reference ("State behaviour:
  // ..."), where it is no component, settings record, record or base.
  TypeBuilder& Kind(const std::string& text) {
    type.kind = text;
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
void RegisterType(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe,
                  [[maybe_unused]] bool placeable) {
  auto type = std::make_unique<ComponentType>();
  type->name = name;
  type->cppType = std::type_index(typeid(T));
  if constexpr (std::is_base_of_v<Destroyable, T>) {
    type->self = [](Destroyable& d) -> void* { return dynamic_cast<T*>(&d); };
  }
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
    if (placeable)
      type->createComponent = [] { return std::make_unique<T>(); };
  } else if constexpr (std::is_base_of_v<Asset, T> && !std::is_abstract_v<T>) {
    if (placeable)
      type->createAsset = [] { return std::make_unique<T>(); };
  }
  if constexpr (requires { T::isFieldRecord; })
    type->isFieldRecord = T::isFieldRecord;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type->defaults = [] {
      const T made{};
      const ComponentType* self = TypeTable::Instance().Find(std::type_index(typeid(T)));
      return self ? Json(WriteRecordFields(*self, &made)) : Json();
    };
  }
  TypeBuilder<T> builder(*type);
  describe(builder);
  TypeTable::Instance().Add(std::move(type));
}

template <class T>
struct TypeRegistration {
  TypeRegistration(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe) {
    RegisterType<T>(name, describe, true);
  }
};

// A base class registered only for the fields and operations its subclasses take (Base); never
// made from a scene file, even where it could be.
template <class T>
struct BaseTypeRegistration {
  BaseTypeRegistration(const std::string& name,
                       const std::function<void(TypeBuilder<T>&)>& describe) {
    RegisterType<T>(name, describe, false);
  }
};

}  // namespace engine
