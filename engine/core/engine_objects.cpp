// The object store: making objects, their components' activation hooks, and destruction at the
// frame's end.
#include "engine/core/engine.h"

#include <algorithm>
#include <set>

namespace engine {

SceneObject& Engine::CreateObject(const std::string& name, Transform* parent, Scene* inScene) {
  Scene& scene = parent ? parent->Object().GetScene() : inScene ? *inScene : *activeScene;
  objects.push_back(std::make_unique<SceneObject>(*this, scene, name));
  SceneObject& object = *objects.back();
  componentIndex.ObjectAdded();
  if (parent) {
    object.transform.parent = parent;
    parent->children.push_back(&object.transform);
  } else {
    scene.AddRoot(object);
  }
  object.activeInHierarchy = !parent || parent->Object().ActiveInHierarchy();
  return object;
}

void Engine::Register(Component& component) {
  live.push_back(&component);
  unstarted.push_back(&component);
  if (component.frameHooks & kFrameHook)
    frameHooked.push_back(&component);
  if (component.frameHooks & kPhysicsStepHook)
    physicsHooked.push_back(&component);
  componentIndex.Added(component);
  if (creationBatchDepth > 0) {
    awaitingCreated.push_back(&component);
  } else {
    ActivationChanged(component.Object());
  }
}

void Engine::BeginCreationBatch() {
  ++creationBatchDepth;
}

void Engine::EndCreationBatch() {
  if (--creationBatchDepth > 0)
    return;
  auto batch = std::move(awaitingCreated);
  awaitingCreated.clear();
  for (Component* c : batch) {
    if (!c->IsDestroyed() && !c->pendingDestroy) {
      // One call per object reaches all its components at once; later ones find them done.
      ActivationChanged(c->Object());
    }
  }
}

void Engine::Discard(const std::vector<SceneObject*>& made) {
  std::set<const Component*> gone;
  for (SceneObject* o : made) {
    for (auto& c : o->components) {
      gone.insert(c.get());
      c->EndLife();
    }
  }
  for (auto* list : {&live, &unstarted, &frameHooked, &physicsHooked})
    std::erase_if(*list, [&](Component* c) { return gone.count(c) > 0; });
  componentIndex.Purge();
  std::erase_if(awaitingCreated, [&](Component* c) { return gone.count(c) > 0; });
  // Unlink from the bottom up, then drop.
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    SceneObject& o = **it;
    if (Transform* p = o.transform.parent) {
      std::erase(p->children, &o.transform);
    } else {
      o.scene->RemoveRoot(o);
    }
    o.transform.children.clear();
    o.EndLife();
  }
  std::erase_if(objects, [](const auto& o) { return o->IsDestroyed(); });
}

void Engine::RunCreated(Component& c) {
  c.created = true;
  CallHook(c, [&] { c.OnCreated(); });
}

void Engine::ActivationChanged(SceneObject& object) {
  if (creationBatchDepth > 0)
    return;
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < object.components.size(); ++i) {
    Component& c = *object.components[i];
    if (c.pendingDestroy || c.IsDestroyed())
      continue;
    const bool active = c.enabled && object.activeInHierarchy && !object.pendingDestroy;
    if (active && !c.created)
      RunCreated(c);
    if (!c.created || active == c.wasActive)
      continue;
    c.wasActive = active;
    if (active) {
      CallHook(c, [&] { c.OnActivated(); });
    } else {
      CallHook(c, [&] { c.OnDeactivated(); });
    }
  }
}

void Engine::Destroy(SceneObject& object) {
  if (object.pendingDestroy)
    return;
  object.pendingDestroy = true;
  for (auto& c : object.components)
    c->pendingDestroy = true;
  for (Transform* child : object.transform.Children())
    Destroy(child->Object());
  destroyPending = true;
}

void Engine::Destroy(Component& component) {
  component.pendingDestroy = true;
  destroyPending = true;
}

void Engine::DestroyNow(SceneObject& object) {
  if (object.IsDestroyed())
    return;
  // Children first, as their components may still look at their parents while they go. Each
  // leaves its parent's list as it goes, so they are walked from a copy: one stack of them for
  // the whole walk, which a child's own children go on top of, rather than a list per object.
  const size_t first = destroyWalk.size();
  const auto& children = object.transform.Children();
  destroyWalk.insert(destroyWalk.end(), children.begin(), children.end());
  const size_t last = destroyWalk.size();
  for (size_t i = first; i < last; ++i)
    DestroyNow(destroyWalk[i]->Object());
  destroyWalk.resize(first);
  // Marked first, so that nothing its hooks do activates the object again (the engine's end
  // destroys objects nobody asked to destroy). Index loop: a hook may add components to the
  // object, which go with it.
  object.pendingDestroy = true;
  for (auto& c : object.components)
    c->pendingDestroy = true;
  for (size_t i = 0; i < object.components.size(); ++i)
    EndComponent(*object.components[i]);
  if (Transform* p = object.transform.Parent()) {
    std::erase(p->children, &object.transform);
    object.transform.parent = nullptr;
  } else if (removingRoots) {
    if (std::find(rootsToCompact.begin(), rootsToCompact.end(), object.scene) ==
        rootsToCompact.end()) {
      rootsToCompact.push_back(object.scene);
    }
  } else {
    object.scene->RemoveRoot(object);
  }
  object.EndLife();
}

// A component's last hooks, then its end. It takes the component itself, never its place in the
// object's list: a hook may add components to the object, which moves the list.
void Engine::EndComponent(Component& c) {
  if (c.IsDestroyed())
    return;
  if (c.created && c.wasActive) {
    c.wasActive = false;
    CallHook(c, [&] { c.OnDeactivated(); });
  }
  if (c.created)
    CallHook(c, [&] { c.OnDestroyed(); });
  delayedCalls.Cancel(c);
  c.EndLife();
}

// Between these, destroyed roots leave their scenes' lists in one pass at the end instead of one
// search each: destroying a whole scene stays linear in its size.
void Engine::BeginRootRemoval() {
  removingRoots = true;
}

void Engine::EndRootRemoval() {
  removingRoots = false;
  for (Scene* scene : rootsToCompact)
    std::erase_if(scene->roots, [](const SceneObject* o) { return o->IsDestroyed(); });
  rootsToCompact.clear();
}

void Engine::FlushDestroyed() {
  if (!destroyPending)
    return;
  destroyPending = false;
  BeginRootRemoval();
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject& o = *objects[i];
    if (o.IsDestroyed())
      continue;
    if (o.pendingDestroy) {
      DestroyNow(o);
      continue;
    }
    // Index loop, as above; what a hook adds to an object that stays, stays.
    for (size_t c = 0; c < o.components.size(); ++c) {
      if (o.components[c]->pendingDestroy)
        EndComponent(*o.components[c]);
    }
  }
  EndRootRemoval();
  for (auto* list : {&live, &unstarted, &frameHooked, &physicsHooked})
    std::erase_if(*list, [](Component* c) { return c->IsDestroyed(); });
  componentIndex.Purge();
  for (auto& o : objects) {
    if (!o->IsDestroyed()) {
      std::erase_if(o->components, [](const auto& c) { return c->IsDestroyed(); });
    }
  }
  std::erase_if(objects, [](const auto& o) { return o->IsDestroyed(); });
}

void Engine::MarkPersistent(SceneObject& object) {
  SceneObject* root = &object;
  while (root->transform.Parent())
    root = &root->transform.Parent()->Object();
  if (root->scene == persistentScene.get())
    return;
  root->scene->RemoveRoot(*root);
  root->MoveToScene(*persistentScene);
  persistentScene->AddRoot(*root);
  componentIndex.Rearranged();
}

SceneObject* Engine::FindObject(const std::string& path) {
  for (Scene* scene : LoadedScenes()) {
    if (SceneObject* o = scene->Find(path))
      return o;
  }
  return nullptr;
}

}  // namespace engine
