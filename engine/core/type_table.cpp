/*
 * Turns type registrations into usable field and operation tables on demand, then reads and writes
 * JSON through them. Enlist chains records; the first lookup indexes them by name and C++ type,
 * and Built makes a type from its record when it is asked for. Find and All then settle what was
 * built, copying in the fields and operations taken from other types, so callers get complete
 * lists. The maps are shared by the whole process and change even under const lookups. The record
 * functions at the end find fields by name and call their stored read and write code.
 */
#include "engine/core/type_table.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/json.h"

namespace engine {

// Searches from the back, so with speed from a base and speed registered again later, the later
// one is returned. The pointer refers into the fields vector, and null means there is no such
// field.
const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
  // A subclass may register a field again to change it; the last entry wins.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    if (it->name == fieldName)
      return &*it;
  }
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(const std::string& operationName) const {
  auto it = operations.find(operationName);
  return it == operations.end() ? nullptr : &it->second;
}

TypeTable& TypeTable::Instance() {
  // Constructed on the first call, so registrations in different source files can reach it before
  // main in whatever order they run.
  static TypeTable table;
  return table;
}

void TypeTable::Add(std::unique_ptr<ComponentType> type) {
  Insert(std::move(type));
}

void TypeTable::Insert(std::unique_ptr<ComponentType> type) const {
  if (byName.count(type->name)) {
    std::fprintf(stderr, "type %s registered twice\n", type->name.c_str());
    std::abort();
  }
  // The list and both indexes hold plain pointers to the heap object, which stays put when its
  // owner moves into byName. A type that takes nothing needs no settling and is not listed.
  if (!type->taken.empty())
    unsettled.push_back(type.get());
  byCpp[type->cppType] = type.get();
  ComponentType& added = *type;
  byName[type->name] = std::move(type);
  // The key is a view of the type's own name, so that string must not change while the type is in
  // the table.
  nameIndex[added.name] = &added;
}

void TypeTable::Enlist(TypeRecord& record) {
  record.next = records;
  records = &record;
  // Before the first lookup the record only joins the list; after it nobody walks the list again,
  // so a late record has to be indexed here.
  if (recordsIndexed)
    IndexRecord(record);
}

// The records are indexed at the first lookup rather than as they come, so that a registration
// before main runs no more than its few stores.
void TypeTable::IndexRecords() const {
  if (recordsIndexed)
    return;
  recordsIndexed = true;
  for (const TypeRecord* record = records; record; record = record->next)
    IndexRecord(*record);
}

void TypeTable::IndexRecord(const TypeRecord& record) const {
  if (!recordByName.emplace(record.name, &record).second) {
    std::fprintf(stderr, "type %s registered twice\n", record.name);
    std::abort();
  }
  recordByCpp.emplace(std::type_index(*record.cppType), &record);
}

ComponentType* TypeTable::Build(const TypeRecord& record) const {
  // Taking the record out of both indexes keeps it from being built twice and lets the loop in
  // BuildAll end. The reference stays good because it names the registration's own object, not a
  // map entry.
  recordByName.erase(record.name);
  recordByCpp.erase(std::type_index(*record.cppType));
  std::unique_ptr<ComponentType> type = record.make(record.name);
  ComponentType* built = type.get();
  Insert(std::move(type));
  return built;
}

void TypeTable::BuildAll() const {
  IndexRecords();
  while (!recordByName.empty())
    Build(*recordByName.begin()->second);
}

// Returns the type as built, perhaps without its taken fields yet; Find calls Settle before
// handing it out. Null means the name is neither built nor recorded.
ComponentType* TypeTable::Built(const std::string& name) const {
  if (auto it = nameIndex.find(name); it != nameIndex.end())
    return it->second;
  IndexRecords();
  const auto record = recordByName.find(name);
  return record == recordByName.end() ? nullptr : Build(*record->second);
}

ComponentType* TypeTable::Built(const std::type_index& type) const {
  if (auto it = byCpp.find(type); it != byCpp.end())
    return it->second;
  IndexRecords();
  const auto record = recordByCpp.find(type);
  return record == recordByCpp.end() ? nullptr : Build(*record->second);
}

namespace {
// The C++ name of a type, as its source spells it where the compiler can say.
std::string ReadableName(const std::type_index& type) {
  int status = 0;
  // The demangler allocates the text with malloc, so it is copied and then freed. If it fails, the
  // mangled name is used instead.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}
}  // namespace

void TypeTable::Settle() const {
  // Settling may build the types taken from, which join the list.
  while (!unsettled.empty()) {
    // Settling a type can build others, and Insert appends those to unsettled. Working from a
    // moved-out list keeps this loop's iterators valid, and the outer loop picks up the newcomers.
    const std::vector<ComponentType*> pending = std::move(unsettled);
    unsettled.clear();
    std::vector<const ComponentType*> settling;
    for (ComponentType* type : pending)
      Settle(*type, settling);
  }
}

// Types settle depth first: a base takes its own base's fields before a subclass copies its list.
void TypeTable::Settle(ComponentType& type, std::vector<const ComponentType*>& settling) const {
  if (type.taken.empty())
    return;
  if (std::find(settling.begin(), settling.end(), &type) != settling.end()) {
    std::fprintf(stderr, "type %s takes its fields from itself\n", type.name.c_str());
    std::abort();
  }
  settling.push_back(&type);
  const std::vector<TakenFields> taken = std::move(type.taken);
  type.taken.clear();
  std::vector<FieldInfo> own = std::move(type.fields);
  type.fields.clear();
  // Counts the own fields already put back. With own fields a and b and a base holding x taken at
  // position 1, the loop places a, then x, and the tail after it adds b, giving a, x, b.
  size_t next = 0;
  for (const TakenFields& t : taken) {
    ComponentType* found = Built(t.from);
    if (!found) {
      std::fprintf(stderr, "type %s takes the fields of %s, which is not registered\n",
                   type.name.c_str(), ReadableName(t.from).c_str());
      std::abort();
    }
    ComponentType& from = *found;
    // The other type must be complete first, so that the copy below also includes what it takes
    // itself.
    Settle(from, settling);
    (t.withOperations ? type.bases : type.memberRecords).push_back(from.name);
    for (; next < t.at && next < own.size(); ++next)
      type.fields.push_back(std::move(own[next]));
    for (const FieldInfo& f : from.fields) {
      FieldInfo& field = type.fields.emplace_back(f);
      // The copied code expects the other type's self, so it is led through the step from this
      // type's self to that one. A field without a write stays without.
      field.read = f.read.Through(t.toFrom);
      if (f.write)
        field.write = f.write.Through(t.toFrom);
    }
    if (t.withOperations) {
      for (const auto& [name, op] : from.operations)
        type.operations.emplace(name, OperationInfo{name, op.call.Through(t.toFrom)});
    }
  }
  for (; next < own.size(); ++next)
    type.fields.push_back(std::move(own[next]));
  settling.pop_back();
}

const ComponentType* TypeTable::Find(const std::string& name) const {
  const ComponentType* type = Built(name);
  // Has to follow Built, which may just have added the type to the unsettled list.
  Settle();
  return type;
}

const ComponentType* TypeTable::Find(const std::type_index& type) const {
  const ComponentType* found = Built(type);
  Settle();
  return found;
}

std::vector<const ComponentType*> TypeTable::All() const {
  BuildAll();
  Settle();
  std::vector<const ComponentType*> out;
  for (const auto& [name, type] : byName)
    out.push_back(type.get());
  return out;
}

std::string CppTypeName(const std::type_index& type) {
  return ReadableName(type);
}

std::string DescribedName(const std::type_index& type) {
  if (const ComponentType* registered = TypeTable::Instance().Find(type))
    return registered->name;
  const std::string name = ReadableName(type);
  const size_t colons = name.rfind("::");
  // Drops the namespaces: for "engine::Foo" the last "::" is at 6, so the text from 8 on is "Foo".
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::vector<std::string> TypeTable::Names() const {
  // Names are known once the types are built, so nothing is settled here.
  BuildAll();
  std::vector<std::string> out;
  for (const auto& [name, type] : byName)
    out.push_back(name);
  return out;
}

std::string ReadRecordFields(const ComponentType& type, void* self, const Json& v,
                             ReferenceResolver& refs) {
  if (!v.is_object())
    return "expected an object with the fields of " + type.name;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* field = type.FindField(it.key());
    if (!field)
      return it.key() + ": no such field";
    // Stops at the first member that does not fit; fields read before it keep their new values.
    // Each nested record puts its member name in front, giving texts like "outer: inner: no such
    // field".
    std::string error = field->read(self, it.value(), refs);
    if (!error.empty())
      return it.key() + ": " + error;
  }
  return {};
}

std::vector<FieldProblem> ReadEachField(const ComponentType& type, void* self, const Json& v,
                                        ReferenceResolver& refs) {
  std::vector<FieldProblem> problems;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (const FieldInfo* field = type.FindField(it.key())) {
      std::string problem = field->read(self, it.value(), refs);
      if (!problem.empty())
        problems.push_back({it.key(), std::move(problem)});
    }
  }
  return problems;
}

nlohmann::ordered_json WriteRecordFields(const ComponentType& type, const void* self) {
  // Starts as an empty object, so a type with no writable fields gives {} rather than null.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const FieldInfo& field : type.fields) {
    // A field registered again by a subclass is written once, where it first stood, as the
    // last registration reads it.
    const FieldInfo* last = type.FindField(field.name);
    // For the fields speed, jump, speed, the first pass writes speed through the last
    // registration, and the third finds it present and skips it.
    if (out.contains(field.name) || !last->write)
      continue;
    Json value;
    last->write(self, value);
    out[field.name] = value;  // into the ordered form: a conversion, not a move
  }
  return out;
}

void WriteRecordFields(const ComponentType& type, const void* self, Json& out) {
  out = WriteRecordFields(type, self);
}

}  // namespace engine
