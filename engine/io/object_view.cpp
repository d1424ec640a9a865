#include "engine/io/object_view.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace engine {

ExpandedObject Mirror(const Json& description) {
  ExpandedObject object;
  object.written = &description;
  return object;
}

void Unfold(ExpandedObject& object) {
  if (object.unfolded)
    return;
  object.unfolded = true;
  if (const Json* components = WrittenKey(*object.written, "components")) {
    object.components.present = true;
    if (components->is_array()) {
      object.components.items.reserve(components->size());
      for (const Json& c : *components)
        object.components.items.push_back({&c, {}});
    } else {
      object.components.notArray = components;
    }
  }
  if (const Json* children = WrittenKey(*object.written, "children")) {
    object.children.present = true;
    if (children->is_array()) {
      object.children.items.reserve(children->size());
      for (const Json& child : *children) {
        object.children.items.push_back(Mirror(child));
        object.children.items.back().settled = object.settled;
      }
    } else {
      object.children.notArray = children;
    }
  }
}

std::vector<std::pair<const std::string*, const Json*>> ComponentView::MergedFields() const {
  using Field = std::pair<const std::string*, const Json*>;
  // The overrides' fields by key, the last of each key kept.
  std::vector<Field> replaced(expanded->fields.rbegin(), expanded->fields.rend());
  std::stable_sort(replaced.begin(), replaced.end(),
                   [](const Field& a, const Field& b) { return *a.first < *b.first; });
  replaced.erase(std::unique(replaced.begin(), replaced.end(),
                             [](const Field& a, const Field& b) { return *a.first == *b.first; }),
                 replaced.end());
  std::vector<Field> out;
  out.reserve(written->size() + replaced.size());
  auto r = replaced.begin();
  for (auto it = written->begin(); it != written->end(); ++it) {
    for (; r != replaced.end() && *r->first < it.key(); ++r)
      out.push_back(*r);
    if (r != replaced.end() && *r->first == it.key()) {
      out.push_back(*r++);
    } else {
      out.emplace_back(&it.key(), &it.value());
    }
  }
  out.insert(out.end(), r, replaced.end());
  return out;
}

namespace {

// What a key of an object description is to the builder: one of its keys by index (ObjectKey,
// then the lists), or one of the others below.
constexpr int kTemplateKey = -1, kCommentKey = -2, kOtherKey = -3;

int KeyIndex(std::string_view key) {
  static constexpr std::string_view kNames[] = {"name",       "position", "rotation", "scale",
                                                "active",     "tag",      "layer",    "persistent",
                                                "components", "children"};
  // No two of these share a length and a first letter, so one comparison tells: the keys of
  // every object of every file pass through here.
  for (size_t k = 0; k < std::size(kNames) && !key.empty(); ++k) {
    if (kNames[k].size() == key.size() && kNames[k][0] == key[0])
      return kNames[k] == key ? static_cast<int>(k) : kOtherKey;
  }
  if (key == "template")
    return kTemplateKey;
  return key == "comment" ? kCommentKey : kOtherKey;
}

}  // namespace

void ObjectView::Index() {
  if (!written->is_object())
    return;
  static_assert(kChildrenKey == 9);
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
  return WrittenList(list)->size();
}

ObjectView ObjectView::Child(size_t i) const {
  return ListsExpanded() ? ObjectView(expanded->children.items[i])
                         : ObjectView((*WrittenList(List::children))[i]);
}

ComponentView ObjectView::Component(size_t i) const {
  return ListsExpanded() ? ComponentView(expanded->components.items[i])
                         : ComponentView((*WrittenList(List::components))[i]);
}

}  // namespace engine
