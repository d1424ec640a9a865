#pragma once
// The live components by type, so that finding every component of a type walks one short list
// instead of the whole hierarchy. A type's list is made the first time the type is asked for
// (one pass over the live components) and from then on kept up to date as components are
// registered and destroyed. Lists are kept in hierarchy order: a list is sorted again only when
// it gained members or objects were moved in the hierarchy since it was last sorted.
#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Engine;

class ComponentIndex {
 public:
  struct Member {
    Component* component;
    void* as;  // the component as the list's type (which may be a second base)
  };
  using Cast = void* (*)(Component&);

  // One number per type asked for, the same in every engine.
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }
  template <class T>
  static void* CastTo(Component& c) {
    return dynamic_cast<T*>(&c);
  }

  explicit ComponentIndex(Engine& engine) : engine(engine) {}

  // Every registered component that is of the slot's type, gone ones included until the next
  // Purge, in hierarchy order.
  const std::vector<Member>& Members(size_t slot, Cast cast);

  void Added(Component& component);  // just registered
  void Purge();                      // drops components that have ended
  void ObjectAdded() { numberingStale = true; }
  // Objects changed place in the hierarchy or between scenes.
  void Rearranged() {
    numberingStale = true;
    ++orderVersion;
  }

 private:
  struct List {
    Cast cast = nullptr;
    std::vector<Member> members;
    bool unsorted = false;
    unsigned sortedVersion = 0;
  };
  // The lists a component's type belongs to, found once per type: a cast from a component to one
  // of its types moves it by the same bytes for every object of its type.
  struct TypeLists {
    size_t madeSeen = 0;                                   // how many of `made` were tried
    std::vector<std::pair<size_t, std::ptrdiff_t>> slots;  // slot, the cast's offset in bytes
  };

  static size_t NextSlot();
  void Number();
  void Sort(List& list);

  Engine& engine;
  std::vector<List> lists;   // by slot; empty cast for types never asked for
  std::vector<size_t> made;  // slots with a list, in the order they were made
  // By the address of the dynamic type's type_info, which hashes for nothing where a type_index
  // hashes the type's name. A type with two type_info objects (one from a loaded module) just
  // has its lists found twice.
  std::unordered_map<const std::type_info*, TypeLists> byType;
  // The lists found last, and whose: an unordered_map's elements stay where they are.
  const std::type_info* lastType = nullptr;
  TypeLists* lastLists = nullptr;
  bool numberingStale = true;
  unsigned orderVersion = 1;
  unsigned long long lastSerial = 0;
};

}  // namespace engine
