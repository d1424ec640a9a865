#pragma once
// A scene object: a named node of a scene's hierarchy with a tag, a layer, an active flag, a
// transform and components.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
struct ComponentType;
class Engine;
class Scene;

// An object's components, in the order they were added.
using ComponentList =
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class SceneObject : public Destroyable {
 public:
  SceneObject(Engine& engine, Scene& scene, std::string name);
  ~SceneObject() override;

  Engine& GetEngine() const { return engine; }
  Scene& GetScene() const { return *scene; }
  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool active);
  bool CompareTag(const std::string& other) const { return tag == other; }

  // "/Root/Child/Leaf" within its scene.
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), typeid(T));
    return ref;
  }
  // Adds a component made elsewhere (the type table's factory); returns it.
  Component& AddComponent(std::unique_ptr<Component> component);
  // The same for one made by `type`'s factory, whose registration is then not looked up again.
  Component& AddComponent(std::unique_ptr<Component> component, const ComponentType& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c))
        return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c))
        out.push_back(t);
    }
    return out;
  }
  // This object and everything below it, parent before children, siblings in order; inactive
  // objects included.
  template <class T>
  std::vector<T*> GetComponentsInChildren() {
    std::vector<T*> out;
    CollectInChildren<T>(transform, out, false);
    return out;
  }
  // The same without the objects inactive in the hierarchy, and without walking below them: what
  // can take part in this frame (an interface's hidden screens are most of its tree).
  template <class T>
  std::vector<T*> GetComponentsInActiveChildren() {
    std::vector<T*> out;
    CollectInChildren<T>(transform, out, true);
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform; t; t = t->Parent()) {
      if (auto* c = t->Object().GetComponent<T>())
        return c;
    }
    return nullptr;
  }
  const ComponentList& Components() const { return components; }
  // Room for this many more components or children, for a builder that knows how many come.
  void ReserveComponents(size_t count);
  void ReserveChildren(size_t count);

  bool IsPersistent() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class ComponentIndex;

  void Attach(std::unique_ptr<Component> component, const std::type_info& type);
  void MoveToScene(Scene& target);  // this object and everything below it
  static bool IsGone(const Component& c);
  void RefreshActiveInHierarchy();
  template <class T>
  static void CollectInChildren(Transform& t, std::vector<T*>& out, bool activeOnly) {
    const SceneObject& object = t.Object();
    if (activeOnly && !object.activeInHierarchy)
      return;
    for (const auto& c : object.components) {
      if (auto* found = dynamic_cast<T*>(c.get()); found && !IsGone(*c))
        out.push_back(found);
    }
    for (Transform* child : t.Children())
      CollectInChildren<T>(*child, out, activeOnly);
  }

  Engine& engine;
  Scene* scene;
  Transform transform{*this};
  ComponentList components;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool pendingDestroy = false;
  unsigned hierarchyRank = 0;  // place in hierarchy order, kept by the component index
};

}  // namespace engine
