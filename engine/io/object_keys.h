#pragma once
// The keys an object of a scene or template file may have, read by the object builder, and those
// an instance of a template adds: one list, so the two readers cannot drift apart.
#include <set>
#include <string>

namespace engine {

inline const std::set<std::string> kObjectKeys = {"name",     "tag",        "layer",  "active",
                                                  "position", "rotation",   "scale",  "components",
                                                  "children", "persistent", "comment"};

// An instance has every key of an object, and names its template and the template's objects
// it overrides.
inline const std::set<std::string> kInstanceKeys = [] {
  std::set<std::string> keys = kObjectKeys;
  keys.insert({"template", "overrides"});
  return keys;
}();

}  // namespace engine
