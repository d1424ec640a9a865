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
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/field_codecs.h"
#include "engine/core/math.h"
#include "engine/core/member_code.h"
#include "engine/core/ref.h"

namespace engine {

// A field's reading: sets the field of `self` (the registered type itself, see ComponentType::self)
// from `value`; returns an error text, empty when it fits, and then leaves the field as it was.
using FieldRead = MemberCode<void, std::string, const Json&, ReferenceResolver&>;
// A field's writing: its JSON form, in the form its reading takes, into `out`.
using FieldWrite = MemberCode<const void, void, Json&>;
using OperationCall = MemberCode<void, void>;

struct FieldInfo {
  std::string name;
  // How the field's value is written in a scene file ("number", "[x, y, z]", "object path").
  std::string (*form)() = nullptr;
  // The C++ class that declares the member, and what its registration says the field means.
  std::type_index declaredIn{typeid(void)};
  std::string description;
  FieldRead read;
  FieldWrite write;  // none for fields that are references
};

struct OperationInfo {
  std::string name;
  OperationCall call;
};

// Fields (and perhaps operations) one type takes from another registered type: its base class,
// or a record it holds as a member. The table settles them once every type has registered, so
// the order in which files register does not matter.
struct TakenFields {
  std::type_index from{typeid(void)};
  size_t at = 0;    // own fields registered before these
  SelfStep toFrom;  // from the taking type's self to the registered type's
  bool withOperations = false;
};

struct ComponentType {
  std::string name;
  std::type_index cppType{typeid(void)};
  std::unique_ptr<Component> (*createComponent)() = nullptr;  // components only
  unsigned frameHooks = kAllFrameHooks;  // the per-frame hooks a component type overrides
  std::unique_ptr<Asset> (*createAsset)() = nullptr;  // settings records
  // The registered type inside a component or asset of it, for the field and operation calls.
  void* (*self)(Destroyable&) = nullptr;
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
  void (*defaults)(Json& out) = nullptr;

  const FieldInfo* FindField(const std::string& fieldName) const;
  const OperationInfo* FindOperation(const std::string& operationName) const;
};

// A type's registration as it was made, kept until the table is first asked for that type (or
// for every type): a run builds the types it looks up when it first does, and nothing of any
// before main.
struct TypeRecord {
  const char* name = nullptr;
  const std::type_info* cppType = nullptr;
  std::unique_ptr<ComponentType> (*make)(const char* name) = nullptr;
  const TypeRecord* next = nullptr;  // the table's list of records
};

class TypeTable {
 public:
  // The process-wide table, given the static registrations before main.
  static TypeTable& Instance();

  void Add(std::unique_ptr<ComponentType> type);
  // A registration to build when it is first looked up. `record` stays where it is for the life
  // of the table (a registration's own static object).
  void Enlist(TypeRecord& record);
  // Lookups build the registered types they find and settle the fields types take from others
  // (TakenFields). A type that takes fields from a type never registered, a name registered twice
  // and a type taking its fields from itself are faults of the program: each is reported on
  // standard error and the process ends.
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(const std::type_index& type) const;
  std::vector<std::string> Names() const;
  // Every type, by name.
  std::vector<const ComponentType*> All() const;

 private:
  ComponentType* Built(const std::string& name) const;
  ComponentType* Built(const std::type_index& type) const;
  ComponentType* Build(const TypeRecord& record) const;
  void BuildAll() const;
  void IndexRecords() const;
  void IndexRecord(const TypeRecord& record) const;
  void Settle() const;
  void Settle(ComponentType& type, std::vector<const ComponentType*>& settling) const;
  void Insert(std::unique_ptr<ComponentType> type) const;

  // Built types. Lookups build them, so these change under const lookups as the settling does.
  mutable std::map<std::string, std::unique_ptr<ComponentType>> byName;  // owns them, by name
  // Lookups by hash: every component a scene builds is looked up by its name and its C++ type,
  // where the ordered maps compared a few strings (or mangled names) each.
  mutable std::unordered_map<std::string_view, ComponentType*> nameIndex;  // views of the names
  mutable std::unordered_map<std::type_index, ComponentType*> byCpp;
  mutable std::vector<ComponentType*> unsettled;
  // Registrations not built yet: a list as they came, indexed at the first lookup.
  const TypeRecord* records = nullptr;
  mutable bool recordsIndexed = false;
  mutable std::unordered_map<std::string_view, const TypeRecord*> recordByName;
  mutable std::unordered_map<std::type_index, const TypeRecord*> recordByCpp;
};

// The C++ name of a type as its source spells it, namespaces included, where the compiler says.
std::string CppTypeName(const std::type_index& type);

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
// The same into `out` (a record nested in a field).
void WriteRecordFields(const ComponentType& type, const void* self, Json& out);

template <class R>
requires(R::isFieldRecord) struct FieldCodec<R, void> {
  static std::string Read(R& out, const Json& v, ReferenceResolver& refs) {
    const ComponentType* type = TypeTable::Instance().Find(std::type_index(typeid(R)));
    if (!type)
      return "record type not registered";
    return ReadRecordFields(*type, &out, v, refs);
  }
  static void Write(const R& value, Json& out) {
    if (const ComponentType* type = TypeTable::Instance().Find(std::type_index(typeid(R))))
      WriteRecordFields(*type, &value, out);
  }
  static std::string Form() { return "record " + DescribedName(typeid(R)); }
};

// ---- registration ---------------------------------------------------------------------------
//
// A registration runs before main, and only keeps its record; the type itself is built from its
// describing lambda the first time the table is asked for it. The building functions are marked
// cold so that the compiler puts them side by side, apart from the code that runs every frame:
// scattered one per type through the program, they were what had the process map nearly all of
// its code (the kernel maps 64 KB of a file around each page first touched) before its first frame.

namespace type_code {
// The code behind a registration's fields, operations and steps: one plain function per member's
// type, given the member pointer's bytes.
template <class T, class B>
void* ToBase(const MemberBytes&, void* self) {
  return static_cast<B*>(static_cast<T*>(self));
}
template <class T, class B>
const void* ToBaseConst(const MemberBytes&, const void* self) {
  return static_cast<const B*>(static_cast<const T*>(self));
}
template <class T, class R, class C>
void* ToMember(const MemberBytes& member, void* self) {
  return &(static_cast<T*>(self)->*member.As<R C::*>());
}
template <class T, class R, class C>
const void* ToMemberConst(const MemberBytes& member, const void* self) {
  return &(static_cast<const T*>(self)->*member.As<R C::*>());
}
template <class T, class V, class C>
std::string Read(const MemberBytes& member, void* self, const Json& v, ReferenceResolver& refs) {
  return FieldCodec<V>::Read(static_cast<T*>(self)->*member.As<V C::*>(), v, refs);
}
template <class T, class V, class C>
void Write(const MemberBytes& member, const void* self, Json& out) {
  FieldCodec<V>::Write(static_cast<const T*>(self)->*member.As<V C::*>(), out);
}
template <class V>
std::string Form() {
  return FieldCodec<V>::Form();
}
template <class T, class C>
void Call(const MemberBytes& member, void* self) {
  (static_cast<T*>(self)->*member.As<void (C::*)()>())();
}
}  // namespace type_code

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type(type) {}

  // The fields and operations of the registered base type B, here, so subclasses need not repeat
  // them. An operation of the subclass's own wins over the base's of the same name; so does a
  // field registered again after this.
  template <class B>
  [[gnu::cold]] TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    type.taken.push_back({std::type_index(typeid(B)),
                          type.fields.size(),
                          {&type_code::ToBase<T, B>, &type_code::ToBaseConst<T, B>, {}},
                          true});
    return *this;
  }

  // The fields of the registered record type R, held in `member`, here under their own names
  // (a flat scene form for fields kept together in code).
  template <class R, class C>
  [[gnu::cold]] TypeBuilder& MemberFields(R C::*member) {
    static_assert(!std::is_same_v<R, T>);
    type.taken.push_back({std::type_index(typeid(R)),
                          type.fields.size(),
                          {&type_code::ToMember<T, R, C>, &type_code::ToMemberConst<T, R, C>,
                           MemberBytes::Of(member)},
                          false});
    return *this;
  }

  // `description` says what the field means and its unit, for the component reference; without
  // one the reference takes the member's comment in its header.
  template <class V, class C>
  [[gnu::cold]] TypeBuilder& Field(const std::string& name, V C::*member,
                                   const std::string& description = {}) {
    FieldInfo& field = type.fields.emplace_back();
    field.name = name;
    field.form = &type_code::Form<V>;
    field.declaredIn = std::type_index(typeid(C));
    field.description = description;
    field.read = FieldRead(&type_code::Read<T, V, C>, MemberBytes::Of(member));
    if constexpr (requires(const V& value, Json& out) { FieldCodec<V>::Write(value, out); })
      field.write = FieldWrite(&type_code::Write<T, V, C>, MemberBytes::Of(member));
    return *this;
  }

  // What kind of type this is, in a sentence, for the component reference ("State behaviour:
  // ..."), where it is no component, settings record, record or base.
  [[gnu::cold]] TypeBuilder& Kind(const std::string& text) {
    type.kind = text;
    return *this;
  }

  template <class C>
  [[gnu::cold]] TypeBuilder& Operation(const std::string& name, void (C::*op)()) {
    type.operations[name] = {name, OperationCall(&type_code::Call<T, C>, MemberBytes::Of(op))};
    return *this;
  }

 private:
  ComponentType& type;
};

// The type T as `Describe` (a lambda without captures, made again here) says, under `name`.
template <class T, class Describe, bool placeable>
[[gnu::cold]] std::unique_ptr<ComponentType> BuildType(const char* name) {
  auto type = std::make_unique<ComponentType>();
  type->name = name;
  type->cppType = std::type_index(typeid(T));
  if constexpr (std::is_base_of_v<Destroyable, T>) {
    type->self = [](Destroyable& d) -> void* { return dynamic_cast<T*>(&d); };
  }
  if constexpr (std::is_base_of_v<Component, T>)
    type->frameHooks = FrameHooksOf<T>();
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
    if (placeable)
      type->createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  } else if constexpr (std::is_base_of_v<Asset, T> && !std::is_abstract_v<T>) {
    if (placeable)
      type->createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
  }
  if constexpr (requires { T::isFieldRecord; })
    type->isFieldRecord = T::isFieldRecord;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type->defaults = [](Json& out) {
      const T made{};
      if (const ComponentType* self = TypeTable::Instance().Find(std::type_index(typeid(T))))
        WriteRecordFields(*self, &made, out);
    };
  }
  TypeBuilder<T> builder(*type);
  Describe{}(builder);
  return type;
}

// `placeable` false: a base class registered only for the fields and operations its subclasses
// take (Base); never made from a scene file, even where it could be (BaseTypeRegistration).
template <class T, bool placeable = true>
struct TypeRegistration {
  // `describe` is called with the TypeBuilder<T> when the type is first looked up. It is a
  // lambda without captures (made again then, so nothing of it need be kept); `name` a literal.
  template <class Describe>
  TypeRegistration(const char* name, const Describe& /*describe*/)
      : record{name, &typeid(T), &BuildType<T, Describe, placeable>} {
    static_assert(std::is_empty_v<Describe> && std::is_default_constructible_v<Describe>,
                  "a type's describing lambda captures nothing");
    TypeTable::Instance().Enlist(record);
  }
  TypeRegistration(const TypeRegistration&) = delete;
  TypeRegistration& operator=(const TypeRegistration&) = delete;

 private:
  TypeRecord record;
};

template <class T>
using BaseTypeRegistration = TypeRegistration<T, false>;

}  // namespace engine
