#include "engine/io/object_builder.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/type_table.h"
#include "engine/io/object_keys.h"
#include "engine/io/object_template.h"
#include "engine/io/object_view.h"
#include "engine/io/template_instances.h"

namespace engine {

namespace {

std::span<const Json> ArrayItems(const Json& array) {
  const auto& items = array.get_ref<const Json::array_t&>();
  return {items.data(), items.size()};
}

// An object's place in its description: its name below its parent's place, joined into a path
// ("/A/B") only for a message, as most objects never need one. The top place holds the path of
// the object the description is built below, or nothing.
struct Place {
  const Place* up = nullptr;
  std::string_view name;

  std::string Path() const {
    if (!up)
      return std::string(name);
    std::string path = up->Path();
    path += '/';
    path += name;
    return path;
  }
  // "/A/[3]": where an object that cannot be named stands.
  std::string Indexed(int index) const { return Path() + "/[" + std::to_string(index) + "]"; }
};

class Builder : public ReferenceResolver {
 public:
  Builder(Engine& engine, Scene& scene, std::string file, BuildMode mode)
      : engine(engine), scene(scene), file(std::move(file)), mode(mode) {}

  bool Build(std::span<const Json> objects, Transform* parent, BuildResult& result) {
    sceneObjects = objects;
    const std::string parentPath = parent ? parent->Object().Path() : std::string();
    const Place top{nullptr, parentPath};
    for (size_t i = 0; i < objects.size(); ++i) {
      SceneObject* made = BuildObject(ObjectView(objects[i]), parent, top, static_cast<int>(i));
      if (made)
        result.roots.push_back(made);
      else if (Refusing())
        return false;
    }
    // Every object exists now: settle the references.
    for (auto& pending : deferred) {
      SceneObject* target = FindTarget(pending.path, pending.from);
      templateNote = notes[pending.note];
      // What a broken object would have held is unknown: a reference into it says nothing new.
      if (InBroken(target, pending.path, pending.from))
        continue;
      if (!target && Fault(Where(pending), "no object at " + pending.path))
        return false;
      if (!target)
        continue;
      const std::string problem = pending.assign(*target);
      if (!problem.empty() && Fault(Where(pending), problem))
        return false;
    }
    return problems.empty();
  }

  const std::vector<std::string>& Problems() const { return problems; }
  const std::vector<SceneObject*>& Made() const { return made; }

  // ReferenceResolver
  void Defer(const std::string& path, std::function<std::string(SceneObject&)> assign) override {
    if (notes.back() != templateNote)
      notes.push_back(templateNote);
    deferred.push_back(
        {path, currentObject, fieldType, fieldKey, notes.size() - 1, std::move(assign)});
  }
  Result<Asset*> LoadAsset(const std::type_index& type, const std::string& path) override {
    // A template may be an object of this scene, copied at run time.
    if (type == std::type_index(typeid(ObjectTemplate)) && !path.empty() && path[0] == '/') {
      if (const Json* description = FindDescription(path)) {
        templates.push_back(std::make_unique<ObjectTemplate>());
        templates.back()->Description() = *description;
        templates.back()->source = file + ":" + path;
        return templates.back().get();
      }
      return Error{.what = "no object at " + path};
    }
    return engine.GetResources().Load(type, path);
  }

  std::vector<std::unique_ptr<ObjectTemplate>> TakeTemplates() { return std::move(templates); }
  // Records a fault; true when the build stops at it. A load refuses a description at its first
  // fault; a check goes on past it to find the others.
  bool Fault(const std::string& where, const std::string& what) {
    problems.push_back(file + ": " + (where.empty() ? "" : where + ": ") + what + templateNote);
    return Refusing();
  }

 private:
  struct Deferred {
    std::string path;
    SceneObject* from;
    // The field that holds the reference, named with its object only for a fault.
    const std::string* type;
    const std::string* key;
    size_t note;  // in `notes`: the instance it lies in, if any
    std::function<std::string(SceneObject&)> assign;
  };

  // "/Object/Path: Type.field" of a deferred reference. The object was made under the name and
  // the parent its description gives, so its path is the description's.
  static std::string Where(const Deferred& d) {
    if (!d.type || !d.from)
      return {};
    return d.from->Path() + ": " + *d.type + "." + *d.key;
  }

  bool Refusing() const { return mode == BuildMode::RefuseAtFirstFault; }

  // An object that stands in, in a check, for one that could not be made, so that the rest of
  // the description still finds it by its path.
  SceneObject* StandIn(const std::string& name, Transform* parent) {
    SceneObject& object = engine.CreateObject(name, parent, &scene);
    made.push_back(&object);
    broken.push_back(&object);
    return &object;
  }
  // Whether a reference leads into a stand-in: to it, below it, or to a path below it that is
  // not there.
  bool InBroken(SceneObject* target, const std::string& ref, SceneObject* from) const {
    if (broken.empty())
      return false;
    for (Transform* t = target ? &target->GetTransform() : nullptr; t; t = t->Parent()) {
      if (std::find(broken.begin(), broken.end(), &t->Object()) != broken.end())
        return true;
    }
    const std::string absolute = AbsolutePath(ref, from);
    for (SceneObject* b : broken) {
      if (absolute.rfind(b->Path() + "/", 0) == 0)
        return true;
    }
    return false;
  }
  // "/A/B" for a reference from an object, as written ("./B", "../A/B").
  static std::string AbsolutePath(const std::string& ref, SceneObject* from) {
    if (!ref.empty() && ref[0] == '/')
      return ref;
    std::vector<std::string> parts;
    const std::string base = from ? from->Path() : std::string();
    for (const std::string& text : {base, ref}) {
      size_t start = 0;
      while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string part = text.substr(start, end - start);
        if (part == "..") {
          if (!parts.empty())
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
          parts.push_back(part);
        }
        start = end + 1;
      }
    }
    std::string out;
    for (const std::string& part : parts)
      out += "/" + part;
    return out;
  }

  // Null when the object is refused (a load stops there) or, in a check, cannot be made at all.
  SceneObject* BuildObject(ObjectView d, Transform* parent, const Place& above, int index) {
    const Json& written = d.Written();
    if (!written.is_object()) {
      Fault(above.Indexed(index), "expected an object description");
      return nullptr;
    }
    if (d.IsInstance())
      return BuildInstance(d, parent, above, index);
    const Json* nameKey = d.Key(ObjectKey::name);
    if (!nameKey || !nameKey->is_string() || nameKey->get_ref<const std::string&>().empty()) {
      Fault(above.Indexed(index), "name: expected a non-empty string");
      return nullptr;
    }
    const std::string& name = nameKey->get_ref<const std::string&>();
    const Place here{&above, name};
    for (auto it = written.begin(); d.HasOtherKeys() && it != written.end(); ++it) {
      if (!kObjectKeys.count(it.key()) &&
          Fault(here.Path(),
                it.key() + ": not a key of an object (expected one of name, tag, layer, active, "
                           "position, rotation, scale, components, children)"))
        return nullptr;
    }
    SceneObject& object = engine.CreateObject(name, parent, &scene);
    made.push_back(&object);
    std::string problem;
    ReferenceResolver& none = *this;
    if (const Json* tag = d.Key(ObjectKey::tag);
        tag && (problem = FieldCodec<std::string>::Read(object.tag, *tag, none)).size() &&
        Fault(here.Path(), "tag: " + problem))
      return nullptr;
    if (const Json* layer = d.Key(ObjectKey::layer)) {
      const Json& l = *layer;
      if (l.is_string()) {
        object.layer = engine.LayerFromName(l.get<std::string>());
        if (object.layer < 0 &&
            Fault(here.Path(), "layer: no layer named \"" + l.get<std::string>() + "\""))
          return nullptr;
        object.layer = std::max(object.layer, 0);
      } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
        object.layer = l.get<int>();
      } else if (Fault(here.Path(), "layer: expected a layer name or a number from 0 to 31")) {
        return nullptr;
      }
    }
    Transform& t = object.GetTransform();
    Vector3 euler{0, 0, 0};
    for (auto [key, target] :
         {std::pair<ObjectKey, Vector3*>{ObjectKey::position, &t.localPosition},
          {ObjectKey::rotation, &euler},
          {ObjectKey::scale, &t.localScale}}) {
      const Json* value = d.Key(key);
      if (value && (problem = FieldCodec<Vector3>::Read(*target, *value, none)).size() &&
          Fault(here.Path(),
                std::string(kObjectKeyNames[static_cast<size_t>(key)]) + ": " + problem))
        return nullptr;
    }
    // Without a rotation the object keeps the identity, which is what no turn at all makes.
    if (d.Key(ObjectKey::rotation))
      t.localRotation = QuaternionFromEuler(euler);

    using List = ObjectView::List;
    if (d.Has(List::components)) {
      if (!d.IsArray(List::components)) {
        if (Fault(here.Path(), "components: expected an array"))
          return nullptr;
      } else {
        const size_t n = d.Count(List::components);
        object.ReserveComponents(n);
        for (size_t i = 0; i < n; ++i) {
          if (!BuildComponent(d.Component(i), object, here) && Refusing())
            return nullptr;
        }
      }
    }
    if (d.Has(List::children)) {
      if (!d.IsArray(List::children)) {
        if (Fault(here.Path(), "children: expected an array"))
          return nullptr;
      } else {
        const size_t n = d.Count(List::children);
        object.ReserveChildren(n);
        for (size_t i = 0; i < n; ++i) {
          if (!BuildObject(d.Child(i), &t, here, static_cast<int>(i)) && Refusing())
            return nullptr;
        }
      }
    }
    // Set last, so children are built under an inactive parent as the file says.
    if (const Json* active = d.Key(ObjectKey::active)) {
      if (!active->is_boolean()) {
        if (Fault(here.Path(), "active: expected true or false"))
          return nullptr;
      } else {
        object.SetActive(active->get<bool>());
      }
    }
    if (const Json* persistent = d.Key(ObjectKey::persistent)) {
      if (!persistent->is_boolean()) {
        if (Fault(here.Path(), "persistent: expected true or false"))
          return nullptr;
      } else if (persistent->get<bool>()) {
        persistentRoots.push_back(&object);
      }
    }
    return &object;
  }

  SceneObject* BuildInstance(ObjectView d, Transform* parent, const Place& above, int index) {
    const Json* nameKey = d.Key(ObjectKey::name);
    const bool named = nameKey && nameKey->is_string();
    const std::string name =
        named ? nameKey->get<std::string>() : "[" + std::to_string(index) + "]";
    // An instance in the description as written has no overlay of its own yet; one added by an
    // override of an outer instance lies in that instance's overlay.
    ExpandedObject mirror;
    ExpandedObject* instance = d.Expanded();
    if (!instance) {
      mirror = Mirror(d.Written());
      instance = &mirror;
    }
    std::vector<std::string> chain;
    ExpandedObject expanded;
    std::string problem;
    if (!ExpandInstance(*instance, engine.GetResources(), chain, expanded, problem))
      return Fault(Place{&above, name}.Path(), problem) ? nullptr : StandIn(name, parent);
    // Faults met while building the instance lie in the template or in the instance's overrides.
    const bool outermost = templateNote.empty();
    if (outermost)
      templateNote = " (in an instance of " + d.Written()["template"].get<std::string>() + ")";
    SceneObject* made = BuildObject(ObjectView(expanded), parent, above, index);
    if (outermost)
      templateNote.clear();
    return made;
  }

  // False when the component is refused; in a check, the fields that fit are still read.
  bool BuildComponent(ComponentView view, SceneObject& object, const Place& place) {
    const Json& c = view.Written();
    const Json* typeKey = WrittenKey(c, "type");
    if (!typeKey || !typeKey->is_string()) {
      Fault(place.Path(), "components: each entry needs \"type\"");
      return false;
    }
    const std::string& typeName = typeKey->get_ref<const std::string&>();
    // Most components follow one of the same type (a figure's body parts): that one is tried
    // before the table's index, which hashes the name.
    const ComponentType* type =
        lastType && lastType->name == typeName ? lastType : TypeTable::Instance().Find(typeName);
    lastType = type ? type : lastType;
    if (!type) {
      Fault(place.Path(), typeName + ": unknown component type");
      return false;
    }
    if (!type->createComponent) {
      Fault(place.Path(), typeName + ": not a component type that can be placed");
      return false;
    }
    std::unique_ptr<Component> component = type->createComponent();
    Component& added = object.AddComponent(std::move(component), *type);
    void* self = type->self(added);
    currentObject = &object;
    bool fits = true;
    bool refused = false;
    // Each field read; false when the component is refused at it.
    view.ForEachField([&](const std::string& key, const Json& value) {
      // Compared as views, each by its length first: every field of every component comes by.
      const std::string_view name = key;
      if (name == "type" || name == "comment")
        return true;
      if (name == "enabled") {
        if (value.is_boolean()) {
          added.SetEnabled(value.get<bool>());
          return true;
        }
        fits = false;
        refused = Fault(place.Path(), typeName + ".enabled: expected true or false");
        return !refused;
      }
      const FieldInfo* field = type->FindField(key);
      fieldType = &type->name;
      fieldKey = &key;
      const std::string problem = field ? field->read(self, value, *this) : "no such field";
      fieldType = nullptr;
      if (!problem.empty()) {
        fits = false;
        refused = Fault(place.Path(), typeName + "." + key + ": " + problem);
      }
      return !refused;
    });
    return fits && !refused;
  }

  // Returns null for a path that is empty, malformed or leads nowhere. From /A/B, "../C" gives
  // /A/C, while "../../D" climbs past the root A and becomes "/D".
  SceneObject* FindTarget(const std::string& ref, SceneObject* from) {
    if (ref.empty())
      return nullptr;
    if (ref[0] == '/') {
      if (SceneObject* o = scene.Find(ref))
        return o;
      // A scene being loaded may name objects that outlive loads, but not those of the scene it
      // replaces: they are about to go.
      const std::vector<Scene*> loaded = engine.LoadedScenes();
      if (std::find(loaded.begin(), loaded.end(), &scene) == loaded.end())
        return engine.PersistentScene().Find(ref);
      return engine.FindObject(ref);
    }
    if (!from)
      return nullptr;
    // ".", "./A/B", "..", "../A", "../../A"; above a root object are the scene's roots.
    Transform* at = &from->GetTransform();
    std::string rest = ref;
    if (rest == ".")
      return &at->Object();
    if (rest.rfind("./", 0) == 0) {
      rest = rest.substr(2);
    } else {
      bool up = false;
      bool atRoots = false;
      while (rest == ".." || rest.rfind("../", 0) == 0) {
        // A further step up from the roots has nowhere to go: from /A, "../../B" fails.
        if (atRoots)
          return nullptr;
        if (at->Parent()) {
          at = at->Parent();
        } else {
          atRoots = true;
        }
        // "../A" leaves "A"; ".." and "../" leave nothing.
        rest = rest.size() > 3 ? rest.substr(3) : std::string();
        up = true;
      }
      // A bare name such as "Ball" has no starting point and is refused.
      if (!up)
        return nullptr;
      // The root level is no object, so a path that ends there has no target.
      if (atRoots)
        return rest.empty() ? nullptr : FindTarget("/" + rest, from);
      if (rest.empty())
        return &at->Object();
    }
    Transform* found = at->Find(rest);
    return found ? &found->Object() : nullptr;
  }

  const Json* FindDescription(const std::string& path) const;

 public:
  std::span<const Json> sceneObjects;  // the scene file's objects, for in-scene templates
  std::vector<SceneObject*> persistentRoots;

 private:
  Engine& engine;
  Scene& scene;
  std::string file;
  BuildMode mode;
  std::vector<std::string> problems;  // in the order met
  std::vector<SceneObject*> made;
  std::vector<SceneObject*> broken;  // stand-ins for objects a check could not make
  std::vector<Deferred> deferred;
  SceneObject* currentObject = nullptr;
  const ComponentType* lastType = nullptr;  // of the last component read
  // The field being read, while it is read: where a reference it holds is reported.
  const std::string* fieldType = nullptr;
  const std::string* fieldKey = nullptr;
  std::string templateNote;
  // The notes of the deferred references, each kept once; the first is none.
  std::vector<std::string> notes{std::string()};
  std::vector<std::unique_ptr<ObjectTemplate>> templates;
};

const Json* Builder::FindDescription(const std::string& path) const {
  std::span<const Json> level = sceneObjects;
  const Json* found = nullptr;
  size_t start = 1;
  while (start <= path.size()) {
    const size_t end = path.find('/', start);
    const std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    found = nullptr;
    for (const Json& d : level) {
      // Descriptions further on are not checked yet: a name may be of any JSON type here.
      if (d.is_object() && d.contains("name") && d["name"].is_string() &&
          d["name"].get<std::string>() == part) {
        found = &d;
        break;
      }
    }
    if (!found)
      return nullptr;
    if (end == std::string::npos)
      break;
    const Json* children = WrittenKey(*found, "children");
    if (!children || !children->is_array())
      return nullptr;
    level = ArrayItems(*children);
    start = end + 1;
  }
  return found;
}

}  // namespace

namespace {

BuildResult Build(Engine& engine, std::span<const Json> objects, Scene& scene, Transform* parent,
                  const std::string& file, BuildMode mode) {
  Builder builder(engine, scene, file, mode);
  BuildResult result;
  if (!builder.Build(objects, parent, result)) {
    result.problems = builder.Problems();
    result.error = result.problems.empty() ? file + ": refused" : result.problems.front();
    result.roots.clear();
    engine.Discard(builder.Made());
    return result;
  }
  // A check looks at what it built and discards it; only a load keeps objects past the scene.
  if (mode == BuildMode::RefuseAtFirstFault) {
    for (SceneObject* root : builder.persistentRoots)
      engine.MarkPersistent(*root);
  }
  // Templates taken from the scene's own objects live as long as the scene.
  for (auto& t : builder.TakeTemplates())
    scene.KeepAsset(std::move(t));
  return result;
}

}  // namespace

BuildResult BuildObjects(Engine& engine, const Json& objects, Scene& scene, Transform* parent,
                         const std::string& file, BuildMode mode) {
  if (!objects.is_array()) {
    BuildResult result;
    result.error = file + ": expected an array of objects";
    result.problems.push_back(result.error);
    return result;
  }
  return Build(engine, ArrayItems(objects), scene, parent, file, mode);
}

BuildResult BuildOneObject(Engine& engine, const Json& description, Scene& scene, Transform* parent,
                           const std::string& file, BuildMode mode) {
  return Build(engine, std::span<const Json>(&description, 1), scene, parent, file, mode);
}

}  // namespace engine
