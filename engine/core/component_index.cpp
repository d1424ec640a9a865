#include "engine/core/component_index.h"

#include <algorithm>
#include <tuple>

#include "engine/core/engine.h"

namespace engine {

size_t ComponentIndex::NextSlot() {
  static size_t next = 0;
  return next++;
}

const std::vector<ComponentIndex::Member>& ComponentIndex::Members(size_t slot, Cast cast) {
  if (slot >= lists.size())
    lists.resize(slot + 1);
  List& list = lists[slot];
  if (!list.cast) {
    list.cast = cast;
    for (Component* c : engine.live) {
      if (void* as = cast(*c))
        list.members.push_back({c, as});
    }
    list.unsorted = true;
    made.push_back(slot);
  }
  if (list.unsorted || list.sortedVersion != orderVersion)
    Sort(list);
  return list.members;
}

void ComponentIndex::Added(Component& component) {
  component.serial = ++lastSerial;
  char* const at = reinterpret_cast<char*>(&component);
  // Components come in runs of one class (a figure's body parts), so the last class's lists
  // are tried before the map.
  const std::type_info* const dynamicType = &typeid(component);
  if (dynamicType != lastType) {
    lastType = dynamicType;
    lastLists = &byType[dynamicType];
  }
  TypeLists& type = *lastLists;
  for (; type.madeSeen < made.size(); ++type.madeSeen) {
    const size_t slot = made[type.madeSeen];
    if (void* as = lists[slot].cast(component))
      type.slots.emplace_back(slot, static_cast<char*>(as) - at);
  }
  for (const auto& [slot, offset] : type.slots) {
    List& list = lists[slot];
    list.members.push_back({&component, at + offset});
    list.unsorted = true;
  }
}

void ComponentIndex::Purge() {
  for (size_t slot : made) {
    std::erase_if(lists[slot].members, [](const Member& m) { return m.component->IsDestroyed(); });
  }
}

// Ranks every object of the loaded scenes in hierarchy order: the active scene, then the one
// that survives loads; parents before children, siblings in order.
void ComponentIndex::Number() {
  numberingStale = false;
  unsigned rank = 0;
  std::vector<Transform*> stack;
  for (Scene* scene : engine.LoadedScenes()) {
    const auto& roots = scene->Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      stack.push_back(&(*it)->GetTransform());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->Object().hierarchyRank = ++rank;
      const auto& children = t->Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back(*it);
    }
  }
}

void ComponentIndex::Sort(List& list) {
  if (numberingStale)
    Number();
  // Objects outside the loaded scenes (a scene still being built) were not ranked; they keep
  // their old rank or none, and lookups skip them anyway.
  std::sort(list.members.begin(), list.members.end(), [](const Member& a, const Member& b) {
    return std::tuple(a.component->Object().hierarchyRank, a.component->serial) <
           std::tuple(b.component->Object().hierarchyRank, b.component->serial);
  });
  list.unsorted = false;
  list.sortedVersion = orderVersion;
}

}  // namespace engine
