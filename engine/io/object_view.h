#pragma once
// An object description as the builder reads it: as its file writes it, or through the overlay of
// a template instance. An instance is never copied: its expansion is a tree of ExpandedObject that
// mirrors the objects it stands for, each pointing at its description as written (in the template
// file or the instance's own file) and holding only what the instance and its overrides change:
// replaced object keys, replaced component fields, added components and children.
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"

namespace engine {

// The object keys an instance or an override may replace, with the name an instance gives.
enum class ObjectKey { name, position, rotation, scale, active, tag, layer, persistent };
inline constexpr const char* kObjectKeyNames[] = {"name",   "position", "rotation", "scale",
                                                  "active", "tag",      "layer",    "persistent"};

struct ExpandedComponent {
  const Json* written = nullptr;  // as written: any JSON, the builder names a fault
  // Fields replaced or added by overrides, in the order applied: a later one wins.
  std::vector<std::pair<const std::string*, const Json*>> fields;
};

// The "components" or "children" of an expanded object.
template <class T>
struct ExpandedList {
  bool present = false;            // the key is there, written or added
  const Json* notArray = nullptr;  // its written value when that is not an array
  std::vector<T> items;
};

struct ExpandedObject {
  const Json* written = nullptr;          // as written: any JSON, the builder names a fault
  std::array<const Json*, 8> replaced{};  // by ObjectKey; null where written stands
  // False until the lists below are taken from `written` (Unfold): most of a template is never
  // reached by what an instance changes, and is read as written, with nothing mirrored.
  bool unfolded = false;
  // True for the objects of a template known to hold no instances, at no depth that could pass
  // the nesting limit: a walk looking for instances to expand passes them by while folded.
  bool settled = false;
  ExpandedList<ExpandedComponent> components;
  ExpandedList<ExpandedObject> children;
};

// The overlay of a description with nothing changed yet, folded.
ExpandedObject Mirror(const Json& description);
// Takes the components and children of a folded object from its description, each child folded
// in turn; every change to an object's lists unfolds it first.
void Unfold(ExpandedObject& object);

// The value of a key of `written` when it is an object, or null. The key is a view so that the
// lookup's comparisons know its length rather than measure it each time.
inline const Json* WrittenKey(const Json& written, std::string_view key) {
  if (!written.is_object())
    return nullptr;
  const auto it = written.find(key);
  return it == written.end() ? nullptr : &*it;
}

// The value of an object key of `object` as the instance sees it, or null.
inline const Json* KeyOf(const ExpandedObject& object, ObjectKey key) {
  const Json* value = object.replaced[static_cast<size_t>(key)];
  return value ? value : WrittenKey(*object.written, kObjectKeyNames[static_cast<size_t>(key)]);
}

class ComponentView {
 public:
  explicit ComponentView(const Json& written) : written(&written) {}
  explicit ComponentView(const ExpandedComponent& c) : written(c.written), expanded(&c) {}

  const Json& Written() const { return *written; }
  // Calls visit(key, value) for every field of an object component as the instance sees it, in
  // the order of the keys (as a JSON object holds them), until visit returns false.
  template <class Visit>
  void ForEachField(Visit&& visit) const {
    if (!expanded || expanded->fields.empty()) {
      for (auto it = written->begin(); it != written->end(); ++it) {
        if (!visit(it.key(), it.value()))
          return;
      }
      return;
    }
    for (const auto& [key, value] : MergedFields()) {
      if (!visit(*key, *value))
        return;
    }
  }

 private:
  std::vector<std::pair<const std::string*, const Json*>> MergedFields() const;

  const Json* written;
  const ExpandedComponent* expanded = nullptr;
};

class ObjectView {
 public:
  enum class List { components, children };

  explicit ObjectView(const Json& written) : written(&written) { Index(); }
  explicit ObjectView(ExpandedObject& object) : written(object.written), expanded(&object) {
    Index();
  }

  const Json& Written() const { return *written; }
  ExpandedObject* Expanded() const { return expanded; }  // null when read as written
  // Whether the lists are read through the overlay: a folded object's are as written.
  bool ListsExpanded() const { return expanded && expanded->unfolded; }
  // Whether the written object has a "template" key (IsInstance), and keys besides an object's.
  bool IsInstance() const { return instance; }
  bool HasOtherKeys() const { return otherKeys; }
  const Json* Key(ObjectKey key) const {
    const size_t k = static_cast<size_t>(key);
    return expanded && expanded->replaced[k] ? expanded->replaced[k] : keys[k];
  }
  bool Has(List list) const;
  bool IsArray(List list) const;  // of a list it has
  size_t Count(List list) const;  // of a list that is an array
  ObjectView Child(size_t i) const;
  ComponentView Component(size_t i) const;

 private:
  static constexpr size_t kComponentsKey = std::size(kObjectKeyNames),
                          kChildrenKey = kComponentsKey + 1;
  // Finds the keys the builder reads in one pass over the written object, not one lookup each.
  void Index();
  const Json* WrittenList(List list) const {
    return keys[list == List::components ? kComponentsKey : kChildrenKey];
  }

  const Json* written;
  ExpandedObject* expanded = nullptr;
  std::array<const Json*, kChildrenKey + 1> keys{};  // by ObjectKey, then the lists
  bool instance = false;
  bool otherKeys = false;  // neither an object's keys nor "template"
};

}  // namespace engine
