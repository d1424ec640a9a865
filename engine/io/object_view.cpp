/*
 * Gives the builder one way to read an object description, whether it stands as written or is seen
 * through an ExpandedObject overlay. KeyIndex sorts each key into a slot number or a negative
 * marker, and both Unfold and ObjectView::Index rely on it. Unfold moves an overlay's lists out of
 * the written JSON one level at a time; from then on the list methods read the overlay, and before
 * that the written value. ComponentView merges overridden fields into the written ones in key
 * order. Nothing here copies JSON: the overlays and views hold pointers, so the documents must
 * outlive them.
 */
#include "engine/io/object_view.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace engine {

namespace {

// What a key of an object description is to the builder: one of its keys by index (ObjectKey,
// then the two lists), or one of the others below.
constexpr int kComponentsIndex = 8, kChildrenIndex = 9;
// Negative, so that Index can tell with `k >= 0` which results are slots of its array.
constexpr int kTemplateKey = -1, kCommentKey = -2, kOtherKey = -3;

// The length and first letter leave one candidate, and the comparison confirms it. "position" has
// 8 letters and starts with 'p', so it gives 1, its place in ObjectKey; "pendulum" reaches the
// same comparison, fails it and gives kOtherKey.
int KeyIndex(std::string_view key) {
  const auto is = [key](std::string_view name, int index) {
    return key == name ? index : kOtherKey;
  };
  const auto object = [](ObjectKey k) { return static_cast<int>(k); };
  // Told by the length and the first letter, which no two keys share, then compared once: the
  // keys of every object of every file come through here.
  switch (key.size()) {
    case 3:
      return is("tag", object(ObjectKey::tag));
    case 4:
      return is("name", object(ObjectKey::name));
    case 5:
      return key[0] == 's' ? is("scale", object(ObjectKey::scale))
                           : is("layer", object(ObjectKey::layer));
    case 6:
      return is("active", object(ObjectKey::active));
    case 7:
      return is("comment", kCommentKey);
    case 8:
      switch (key[0]) {
        case 'p':
          return is("position", object(ObjectKey::position));
        case 'r':
          return is("rotation", object(ObjectKey::rotation));
        case 'c':
          return is("children", kChildrenIndex);
        default:
          return is("template", kTemplateKey);
      }
    case 10:
      return key[0] == 'p' ? is("persistent", object(ObjectKey::persistent))
                           : is("components", kComponentsIndex);
    default:
      return kOtherKey;
  }
}

// The lists of a written object, found in one pass over its keys.
void FindLists(const Json& written, const Json*& components, const Json*& children) {
  if (!written.is_object())
    return;
  for (auto it = written.begin(); it != written.end(); ++it) {
    const int k = KeyIndex(it.key());
    if (k == kComponentsIndex)
      components = &it.value();
    else if (k == kChildrenIndex)
      children = &it.value();
  }
}

}  // namespace

// Keeps the address of `description`, which must therefore outlive the overlay.
ExpandedObject Mirror(const Json& description) {
  ExpandedObject object;
  object.written = &description;
  return object;
}

void Unfold(ExpandedObject& object) {
  if (object.unfolded)
    return;
  // A second call returns above, so changes made to the lists since the first are not overwritten.
  object.unfolded = true;
  const Json* components = nullptr;
  const Json* children = nullptr;
  FindLists(*object.written, components, children);
  if (components) {
    object.components.present = true;
    if (components->is_array()) {
      object.components.items.reserve(components->size());
      for (const Json& c : *components)
        object.components.items.push_back({&c, {}});
    } else {
      object.components.notArray = components;
    }
  }
  if (children) {
    object.children.present = true;
    if (children->is_array()) {
      object.children.items.reserve(children->size());
      for (const Json& child : *children) {
        object.children.items.push_back(Mirror(child));
        // A child starts folded with its parent's `settled`, so the mark reaches deeper levels as
        // they are unfolded.
        object.children.items.back().settled = object.settled;
      }
    } else {
      object.children.notArray = children;
    }
  }
}

std::vector<std::pair<const std::string*, const Json*>> ComponentView::MergedFields() const {
  using Field = std::pair<const std::string*, const Json*>;
  // The overrides' fields by key, the last of each key kept; most overrides set one field, which
  // is in order as it stands.
  std::span<const Field> replaced(expanded->fields);
  std::vector<Field> sorted;
  if (replaced.size() > 1) {
    // Reversed first, so that the stable sort puts the latest override of a key ahead and `unique`
    // keeps that one. Fields b=1, a=2, b=3 become b=3, a=2, b=1, then a=2, b=3, b=1, and end as
    // a=2, b=3.
    sorted.assign(expanded->fields.rbegin(), expanded->fields.rend());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Field& a, const Field& b) { return *a.first < *b.first; });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const Field& a, const Field& b) { return *a.first == *b.first; }),
                 sorted.end());
    replaced = sorted;
  }
  std::vector<Field> out;
  out.reserve(written->size() + replaced.size());
  auto r = replaced.begin();
  for (auto it = written->begin(); it != written->end(); ++it) {
    // Override keys that sort before the written key are added fields. With a=2, b=3 over written
    // a and c, the result is a=2, b=3, c.
    for (; r != replaced.end() && *r->first < it.key(); ++r)
      out.push_back(*r);
    if (r != replaced.end() && *r->first == it.key()) {
      out.push_back(*r++);
    } else {
      out.emplace_back(&it.key(), &it.value());
    }
  }
  // Added fields that sort after the last written key.
  out.insert(out.end(), r, replaced.end());
  return out;
}

void ObjectView::Index() {
  if (!written->is_object())
    return;
  static_assert(kComponentsKey == kComponentsIndex && kChildrenKey == kChildrenIndex);
  for (auto it = written->begin(); it != written->end(); ++it) {
    const int k = KeyIndex(it.key());
    if (k >= 0)
      keys[static_cast<size_t>(k)] = &it.value();
    else if (k == kTemplateKey)
      instance = true;
    else if (k == kOtherKey)
      otherKeys = true;
  }
}

bool ObjectView::Has(List list) const {
  if (ListsExpanded())
    return list == List::components ? expanded->components.present : expanded->children.present;
  return WrittenList(list) != nullptr;
}

// Through the overlay a missing list also has a null `notArray` and would answer true, so ask Has
// first.
bool ObjectView::IsArray(List list) const {
  if (ListsExpanded()) {
    return list == List::components ? !expanded->components.notArray : !expanded->children.notArray;
  }
  const Json* value = WrittenList(list);
  return value && value->is_array();
}

size_t ObjectView::Count(List list) const {
  if (ListsExpanded()) {
    return list == List::components ? expanded->components.items.size()
                                    : expanded->children.items.size();
  }
  // Dereferenced without a test: the caller must have checked Has and IsArray.
  return WrittenList(list)->size();
}

// The view of an expanded child points into `items`, so adding children may leave it dangling.
ObjectView ObjectView::Child(size_t i) const {
  return ListsExpanded() ? ObjectView(expanded->children.items[i])
                         : ObjectView((*WrittenList(List::children))[i]);
}

ComponentView ObjectView::Component(size_t i) const {
  return ListsExpanded() ? ComponentView(expanded->components.items[i])
                         : ComponentView((*WrittenList(List::components))[i]);
}

}  // namespace engine
