#include "engine/io/template_instances.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/resources.h"
#include "engine/core/type_table.h"
#include "engine/io/object_keys.h"
#include "engine/io/object_template.h"

namespace engine {

namespace {

// Keys of an instance or an override entry that replace the same key of the object.
constexpr ObjectKey kReplacedKeys[] = {ObjectKey::position,  ObjectKey::rotation, ObjectKey::scale,
                                       ObjectKey::active,    ObjectKey::tag,      ObjectKey::layer,
                                       ObjectKey::persistent};

// Objects nested deeper than this below an instance, through its templates, are refused: the
// JSON reader bounds the nesting within a file, but not a chain of templates each deep in itself,
// and expanding or building such a tree would run out of stack.
constexpr int kDeepestObject = 256;

bool ExpandTree(ExpandedObject& object, Resources& resources, std::vector<std::string>& chain,
                int depth, std::string& error);
bool ExpandInstanceAt(ExpandedObject& instance, Resources& resources,
                      std::vector<std::string>& chain, int depth, ExpandedObject& out,
                      std::string& error);

const char* KeyName(ObjectKey key) {
  return kObjectKeyNames[static_cast<size_t>(key)];
}

bool HasName(const ExpandedObject& object, std::string_view name) {
  const Json* value = object.written->is_object() ? KeyOf(object, ObjectKey::name) : nullptr;
  return value && value->is_string() && value->get_ref<const std::string&>() == name;
}

// The object at `path` (names joined by '/') below `root`, or null.
ExpandedObject* FindBelow(ExpandedObject& root, const std::string& path) {
  if (path.empty() || path == ".")
    return &root;
  ExpandedObject* at = &root;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find('/', start);
    const std::string_view part =
        std::string_view(path).substr(start, end == std::string::npos ? end : end - start);
    ExpandedObject* next = nullptr;
    Unfold(*at);
    if (!at->children.notArray) {
      for (ExpandedObject& child : at->children.items) {
        if (HasName(child, part)) {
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

// Makes the list `key` of an object ready to take more: one it lacks (or that is null) becomes
// empty.
template <class T>
bool OpenList(ExpandedList<T>& list, const char* key, std::string& error) {
  if (!list.present || (list.notArray && list.notArray->is_null())) {
    list.present = true;
    list.notArray = nullptr;
    return true;
  }
  if (list.notArray) {
    error = std::string(key) + ": the template's is not an array";
    return false;
  }
  return true;
}

// Adds the elements of `extra` (an array as written) to the list `key` of an object.
template <class T, class Make>
bool Append(ExpandedList<T>& list, const char* key, const Json& extra, Make make,
            std::string& error) {
  if (!extra.is_array()) {
    error = std::string(key) + ": expected an array";
    return false;
  }
  if (!OpenList(list, key, error))
    return false;
  for (const Json& e : extra)
    list.items.push_back(make(e));
  return true;
}
// The same for the list of an instance's own object, whose elements are moved.
template <class T>
bool Append(ExpandedList<T>& list, const char* key, ExpandedList<T>& extra, std::string& error) {
  if (!extra.present)
    return true;
  if (extra.notArray) {
    error = std::string(key) + ": expected an array";
    return false;
  }
  if (!OpenList(list, key, error))
    return false;
  std::move(extra.items.begin(), extra.items.end(), std::back_inserter(list.items));
  extra.items.clear();
  return true;
}

ExpandedComponent WrittenComponent(const Json& c) {
  return {&c, {}};
}

// Replaces or adds the object keys of an override entry on `target`.
// The entry is an object; its keys are found in one pass over it.
bool ApplyObjectKeys(ExpandedObject& target, const Json& entry, std::string& error) {
  const Json* components = nullptr;
  const Json* children = nullptr;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& name = it.key();
    if (name == "components") {
      components = &it.value();
    } else if (name == "children") {
      children = &it.value();
    } else {
      for (ObjectKey key : kReplacedKeys) {
        if (name == KeyName(key)) {
          target.replaced[static_cast<size_t>(key)] = &it.value();
          break;
        }
      }
    }
  }
  if (components || children)
    Unfold(target);
  if (components && !Append(target.components, "components", *components, WrittenComponent, error))
    return false;
  if (children && !Append(target.children, "children", *children, Mirror, error))
    return false;
  return true;
}

// The same for an instance's own keys, over the root of its expansion.
bool ApplyInstanceKeys(ExpandedObject& target, ExpandedObject& instance, std::string& error) {
  for (ObjectKey key : kReplacedKeys) {
    if (const Json* value = KeyOf(instance, key))
      target.replaced[static_cast<size_t>(key)] = value;
  }
  Unfold(instance);
  Unfold(target);
  return Append(target.components, "components", instance.components, error) &&
         Append(target.children, "children", instance.children, error);
}

bool IsObjectKey(const std::string& key) {
  return key == "components" || key == "children" ||
         std::any_of(std::begin(kReplacedKeys), std::end(kReplacedKeys),
                     [&](ObjectKey k) { return key == KeyName(k); });
}

// Sets the fields of `fields` on the one component of type `typeName` of `target`. `lastType`
// is the type the override before named, tried first: a figure's overrides are mostly of one.
bool OverrideComponent(ExpandedObject& target, const std::string& typeName, const Json& fields,
                       const ComponentType*& lastType, std::string& error) {
  const ComponentType* type =
      lastType && lastType->name == typeName ? lastType : TypeTable::Instance().Find(typeName);
  lastType = type ? type : lastType;
  if (!type || !type->createComponent) {
    error = typeName + ": not an object key nor a component type";
    return false;
  }
  if (!fields.is_object()) {
    error = typeName + ": expected an object of fields";
    return false;
  }
  ExpandedComponent* component = nullptr;
  int count = 0;
  Unfold(target);
  if (!target.components.notArray) {
    for (ExpandedComponent& c : target.components.items) {
      const Json* written = WrittenKey(*c.written, "type");
      if (written && written->is_string() && written->get_ref<const std::string&>() == typeName) {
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
    component->fields.emplace_back(&it.key(), &it.value());
  }
  return true;
}

bool ApplyOverrides(ExpandedObject& root, const Json& overrides, const std::string& templateName,
                    std::string& error) {
  if (!overrides.is_object()) {
    error = "overrides: expected an object of object paths";
    return false;
  }
  const ComponentType* lastType = nullptr;
  for (auto entry = overrides.begin(); entry != overrides.end(); ++entry) {
    // Composed only for a fault.
    const auto where = [&entry] {
      return "overrides: " + (entry.key().empty() ? "." : entry.key()) + ": ";
    };
    ExpandedObject* target = FindBelow(root, entry.key());
    if (!target) {
      error = where() + "no object at that path in " + templateName;
      return false;
    }
    if (!entry.value().is_object()) {
      error = where() + "expected an object of object keys and component types";
      return false;
    }
    std::string problem;
    for (auto it = entry.value().begin(); it != entry.value().end(); ++it) {
      if (IsObjectKey(it.key()))
        continue;
      if (!OverrideComponent(*target, it.key(), it.value(), lastType, problem)) {
        error = where() + problem;
        return false;
      }
    }
    if (!ApplyObjectKeys(*target, entry.value(), problem)) {
      error = where() + problem;
      return false;
    }
  }
  return true;
}

bool ExpandTree(ExpandedObject& object, Resources& resources, std::vector<std::string>& chain,
                int depth, std::string& error) {
  // Nothing of the instance reached into it, and nothing in it needs expanding.
  if (object.settled && !object.unfolded)
    return true;
  if (!object.written->is_object())
    return true;  // the builder names the fault in its place
  // An instance's root stands at the instance's own level, but expanding it takes one more
  // level of calls: a chain of templates through their roots counts as deep as it goes.
  if (depth + static_cast<int>(chain.size()) > kDeepestObject) {
    error = "objects nested deeper than " + std::to_string(kDeepestObject) +
            " levels, templates included (in " + chain.back() + ")";
    return false;
  }
  if (IsInstance(*object.written)) {
    ExpandedObject expanded;
    if (!ExpandInstanceAt(object, resources, chain, depth, expanded, error))
      return false;
    object = std::move(expanded);
  }
  Unfold(object);
  if (!object.children.notArray) {
    for (ExpandedObject& child : object.children.items) {
      if (!ExpandTree(child, resources, chain, depth + 1, error)) {
        const Json* name = child.written->is_object() ? KeyOf(child, ObjectKey::name) : nullptr;
        if (name && name->is_string())
          error = "/" + name->get<std::string>() + ": " + error;
        return false;
      }
    }
  }
  return true;
}

bool ExpandInstanceAt(ExpandedObject& instance, Resources& resources,
                      std::vector<std::string>& chain, int depth, ExpandedObject& out,
                      std::string& error) {
  const Json& written = *instance.written;
  for (auto it = written.begin(); it != written.end(); ++it) {
    if (!kInstanceKeys.count(it.key())) {
      error = it.key() + ": not a key of an instance";
      return false;
    }
  }
  const Json& templateKey = written["template"];
  if (!templateKey.is_string() || templateKey.get_ref<const std::string&>().empty()) {
    error = "template: expected the resource path of a template";
    return false;
  }
  const std::string& name = templateKey.get_ref<const std::string&>();
  if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
    std::string cycle;
    for (auto it = std::find(chain.begin(), chain.end(), name); it != chain.end(); ++it)
      cycle += *it + " -> ";
    error = "template: " + name + " is made of itself (" + cycle + name + ")";
    return false;
  }
  Result<ObjectTemplate*> objectTemplate = resources.Load<ObjectTemplate>(name);
  if (!objectTemplate) {
    error = "template: " + objectTemplate.GetError().Text();
    return false;
  }
  const ObjectTemplate& used = **objectTemplate;
  out = Mirror(used.Description());
  chain.push_back(name);
  std::string inner;
  // A template with no instances inside, standing where its depth cannot go too deep, has
  // nothing to expand: it stays folded but where the instance changes it, and settled, so that
  // an outer walk passes by what stays folded.
  const ObjectTemplate::Shape& shape = used.GetShape();
  out.settled = !shape.instancesInside &&
                depth + shape.depth + static_cast<int>(chain.size()) <= kDeepestObject;
  const bool expanded = out.settled || ExpandTree(out, resources, chain, depth, inner);
  chain.pop_back();
  if (!expanded) {
    error = "in " + name + ": " + inner;
    return false;
  }
  if (const Json* instanceName = KeyOf(instance, ObjectKey::name))
    out.replaced[static_cast<size_t>(ObjectKey::name)] = instanceName;
  if (const Json* overrides = WrittenKey(written, "overrides");
      overrides && !ApplyOverrides(out, *overrides, name, error))
    return false;
  return ApplyInstanceKeys(out, instance, error);
}

}  // namespace

// Presence of the key is enough. A "template" that is empty or not a string still counts, so
// expansion reports it instead of the object passing as a plain one.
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

bool ExpandInstance(ExpandedObject& instance, Resources& resources, std::vector<std::string>& chain,
                    ExpandedObject& out, std::string& error) {
  if (ExpandInstanceAt(instance, resources, chain, 0, out, error))
    return true;
  error = AbbreviatedChain(error);
  return false;
}

}  // namespace engine
