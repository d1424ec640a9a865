/*
 * Keeps an object's active state, scene and components in step with the engine. Activation and
 * scene changes start at one object and recurse down the transform tree, updating a node before
 * its children. New components go through Attach, which links the component to its object and
 * registration, takes ownership and then registers it with the engine.
 */
#include "engine/core/scene_object.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : name(std::move(name)), engine(engine), scene(&scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsGone(const Component& c) {
  return c.pendingDestroy || c.IsDestroyed();
}

std::string SceneObject::Path() const {
  const Transform* p = transform.Parent();
  // A root contributes "/" and its own name, so C under B under root A gives "/A/B/C".
  return (p ? p->Object().Path() : std::string()) + "/" + name;
}

bool SceneObject::IsPersistent() const {
  return scene == &engine.PersistentScene();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active)
    return;
  activeSelf = active;
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  const Transform* p = transform.Parent();
  // An object switched on itself still counts as inactive below an inactive parent. Children read
  // this object's stored result, so it must be stored before the recursion reaches them.
  const bool now = activeSelf && (!p || p->Object().activeInHierarchy);
  const bool changed = now != activeInHierarchy;
  activeInHierarchy = now;
  // Parents hear of it before their children.
  if (changed)
    engine.ActivationChanged(*this);
  for (Transform* child : transform.Children())
    child->Object().RefreshActiveInHierarchy();
}

void SceneObject::MoveToScene(Scene& target) {
  scene = &target;
  for (Transform* child : transform.Children())
    child->Object().MoveToScene(target);
}

void SceneObject::ReserveComponents(size_t count) {
  components.reserve(components.size() + count);
}

void SceneObject::ReserveChildren(size_t count) {
  transform.children.reserve(transform.children.size() + count);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  const std::type_info& type = typeid(ref);
  Attach(std::move(component), type);
  return ref;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component,
                                     const ComponentType& type) {
  Component& ref = *component;
  const std::type_info& made = typeid(ref);
  // A registration for another class, such as a base, is not taken over here; Attach then looks
  // one up by the exact class if none is set.
  if (type.cppType == std::type_index(made))
    ref.type = &type;
  Attach(std::move(component), made);
  return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component, const std::type_info& type) {
  Component& c = *component;
  c.object = this;
  if (!c.type)
    c.type = TypeTable::Instance().Find(std::type_index(type));
  // The registration of the component's own class tells which per-frame hooks it has.
  if (c.type && c.type->cppType == std::type_index(type))
    c.frameHooks = c.type->frameHooks;
  // Only the pointer moves, so c stays valid, and the object already owns the component when the
  // engine registers it.
  components.push_back(std::move(component));
  engine.Register(c);
}

}  // namespace engine
