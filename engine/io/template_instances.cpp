#include "engine/io/template_instances.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "engine/core/resources.h"
#include "engine/core/type_table.h"
#include "engine/io/object_keys.h"
#include "engine/io/object_template.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Keys of an instance or an override entry that replace the same key of the object.
const char* const kReplacedKeys[] = {"position", "rotation", "scale",     "active",
                                     "tag",      "layer",    "persistent"};
const char* const kAddedKeys[] = {"components", "children"};

// Objects nested deeper than this below an instance, through its templates, are refused: the
// JSON reader bounds the nesting within a file, but not a chain of templates each deep in itself,
// and expanding or building such a tree would run out of stack.
constexpr int kDeepestObject = 256;

bool ExpandTree(Json& description, Resources& resources, std::vector<std::string>& chain, int depth,
                std::string& error);
bool ExpandInstanceAt(const Json& instance, Resources& resources, std::vector<std::string>& chain,
                      int depth, Json& out, std::string& error);

// The description at `path` (names joined by '/') below `root`, or null.
Json* FindBelow(Json& root, const std::string& path) {
  if (path.empty() || path == ".")
    return &root;
  Json* at = &root;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find('/', start);
    const std::string part = path.substr(start, end == std::string::npos ? end : end - start);
    Json* next = nullptr;
    if (at->contains("children") && (*at)["children"].is_array()) {
      for (Json& child : (*at)["children"]) {
        if (child.is_object() && child.value("name", Json()) == part) {
          next = &child;
          break;
        }
      }
    }
    if (!next)
      return nullptr;
    at = next;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return at;
}

// Adds the elements of `extra` (an array) to the array `key` of `target`.
bool Append(Json& target, const char* key, const Json& extra, std::string& error) {
  if (!extra.is_array()) {
    error = std::string(key) + ": expected an array";
    return false;
  }
  Json& list = target[key];
  if (list.is_null())
    list = Json::array();
  if (!list.is_array()) {
    error = std::string(key) + ": the template's is not an array";
    return false;
  }
  for (const Json& e : extra)
    list.push_back(e);
  return true;
}

// Replaces or adds the object keys of `entry` on `target`.
bool ApplyObjectKeys(Json& target, const Json& entry, std::string& error) {
  for (const char* key : kReplacedKeys) {
    if (entry.contains(key))
      target[key] = entry[key];
  }
  for (const char* key : kAddedKeys) {
    if (entry.contains(key) && !Append(target, key, entry[key], error))
      return false;
  }
  return true;
}

bool IsObjectKey(const std::string& key) {
  return std::find(std::begin(kReplacedKeys), std::end(kReplacedKeys), key) !=
             std::end(kReplacedKeys) ||
         std::find(std::begin(kAddedKeys), std::end(kAddedKeys), key) != std::end(kAddedKeys);
}

// Sets the fields of `fields` on the one component of type `typeName` of `target`.
bool OverrideComponent(Json& target, const std::string& typeName, const Json& fields,
                       std::string& error) {
  const ComponentType* type = TypeTable::Instance().Find(typeName);
  if (!type || !type->createComponent) {
    error = typeName + ": not an object key nor a component type";
    return false;
  }
  if (!fields.is_object()) {
    error = typeName + ": expected an object of fields";
    return false;
  }
  Json* component = nullptr;
  int count = 0;
  if (target.contains("components") && target["components"].is_array()) {
    for (Json& c : target["components"]) {
      if (c.is_object() && c.value("type", Json()) == typeName) {
        component = component ? component : &c;
        ++count;
      }
    }
  }
  if (!component) {
    error = typeName + ": the object has no component of this type";
    return false;
  }
  if (count > 1) {
    error = typeName + ": the object has " + std::to_string(count) +
            " components of this type; which one is meant is unclear";
    return false;
  }
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (it.key() == "type" || (it.key() != "enabled" && !type->FindField(it.key()))) {
      error = typeName + "." + it.key() + ": no such field";
      return false;
    }
    (*component)[it.key()] = it.value();
  }
  return true;
}

bool ApplyOverrides(Json& root, const Json& overrides, const std::string& templateName,
                    std::string& error) {
  if (!overrides.is_object()) {
    error = "overrides: expected an object of object paths";
    return false;
  }
  for (auto entry = overrides.begin(); entry != overrides.end(); ++entry) {
    const std::string where = "overrides: " + (entry.key().empty() ? "." : entry.key()) + ": ";
    Json* target = FindBelow(root, entry.key());
    if (!target) {
      error = where + "no object at that path in " + templateName;
      return false;
    }
    if (!entry.value().is_object()) {
      error = where + "expected an object of object keys and component types";
      return false;
    }
    std::string problem;
    for (auto it = entry.value().begin(); it != entry.value().end(); ++it) {
      if (IsObjectKey(it.key()))
        continue;
      if (!OverrideComponent(*target, it.key(), it.value(), problem)) {
        error = where + problem;
        return false;
      }
    }
    if (!ApplyObjectKeys(*target, entry.value(), problem)) {
      error = where + problem;
      return false;
    }
  }
  return true;
}

bool ExpandTree(Json& description, Resources& resources, std::vector<std::string>& chain, int depth,
                std::string& error) {
  if (!description.is_object())
    return true;  // the builder names the fault in its place
  // An instance's root stands at the instance's own level, but expanding it takes one more
  // level of calls: a chain of templates through their roots counts as deep as it goes.
  if (depth + static_cast<int>(chain.size()) > kDeepestObject) {
    error = "objects nested deeper than " + std::to_string(kDeepestObject) +
            " levels, templates included (in " + chain.back() + ")";
    return false;
  }
  if (IsInstance(description)) {
    Json expanded;
    if (!ExpandInstanceAt(description, resources, chain, depth, expanded, error))
      return false;
    description = std::move(expanded);
  }
  if (description.contains("children") && description["children"].is_array()) {
    for (Json& child : description["children"]) {
      if (!ExpandTree(child, resources, chain, depth + 1, error)) {
        if (child.is_object() && child.contains("name") && child["name"].is_string())
          error = "/" + child["name"].get<std::string>() + ": " + error;
        return false;
      }
    }
  }
  return true;
}

bool ExpandInstanceAt(const Json& instance, Resources& resources, std::vector<std::string>& chain,
                      int depth, Json& out, std::string& error) {
  for (auto it = instance.begin(); it != instance.end(); ++it) {
    if (!kInstanceKeys.count(it.key())) {
      error = it.key() + ": not a key of an instance";
      return false;
    }
  }
  if (!instance["template"].is_string() || instance["template"].get<std::string>().empty()) {
    error = "template: expected the resource path of a template";
    return false;
  }
  const std::string name = instance["template"].get<std::string>();
  if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
    std::string cycle;
    for (auto it = std::find(chain.begin(), chain.end(), name); it != chain.end(); ++it)
      cycle += *it + " -> ";
    error = "template: " + name + " is made of itself (" + cycle + name + ")";
    return false;
  }
  std::string loadError;
  auto* objectTemplate = static_cast<ObjectTemplate*>(
      resources.Load(std::type_index(typeid(ObjectTemplate)), name, loadError));
  if (!objectTemplate) {
    error = "template: " + loadError;
    return false;
  }
  out = objectTemplate->Description();
  chain.push_back(name);
  std::string inner;
  const bool expanded = ExpandTree(out, resources, chain, depth, inner);
  chain.pop_back();
  if (!expanded) {
    error = "in " + name + ": " + inner;
    return false;
  }
  if (instance.contains("name"))
    out["name"] = instance["name"];
  if (instance.contains("overrides") && !ApplyOverrides(out, instance["overrides"], name, error))
    return false;
  return ApplyObjectKeys(out, instance, error);
}

}  // namespace

bool IsInstance(const Json& description) {
  return description.is_object() && description.contains("template");
}

namespace {

// A refusal inside a long chain of templates names every one of them ("in A: in B: ... "): a
// run of more than a few keeps its first three and its last two, and says how many it leaves out.
std::string AbbreviatedChain(const std::string& error) {
  constexpr size_t kFirst = 3, kLast = 2;
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = error.find(": ", start);
    parts.push_back(error.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos)
      break;
    start = end + 2;
  }
  std::string out;
  for (size_t i = 0; i < parts.size();) {
    size_t run = 0;
    while (i + run + 1 < parts.size() && parts[i + run].rfind("in ", 0) == 0)
      ++run;
    const auto add = [&](const std::string& part) { out += (out.empty() ? "" : ": ") + part; };
    if (run > kFirst + kLast + 1) {
      for (size_t k = 0; k < kFirst; ++k)
        add(parts[i + k]);
      add("... " + std::to_string(run - kFirst - kLast) + " more templates ...");
      for (size_t k = run - kLast; k < run; ++k)
        add(parts[i + k]);
      i += run;
    } else {
      add(parts[i++]);
    }
  }
  return out;
}

}  // namespace

bool ExpandInstance(const Json& instance, Resources& resources, std::vector<std::string>& chain,
                    Json& out, std::string& error) {
  if (ExpandInstanceAt(instance, resources, chain, 0, out, error))
    return true;
  error = AbbreviatedChain(error);
  return false;
}

}  // namespace engine
