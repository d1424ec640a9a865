#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks below at fixed
// moments of the frame (see engine_frame.cpp for the order); each has an empty default, so a
// component overrides only what it needs.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class Collider;
struct Contact;
struct ComponentType;
class Log;

class Component : public Destroyable {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Object() const { return *object; }
  Transform& GetTransform() const { return object->GetTransform(); }
  Engine& GetEngine() const { return object->GetEngine(); }
  Log& GetLog() const;

  // Disabled components get no hooks; the object keeps them.
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const { return enabled && object->ActiveInHierarchy(); }
  // True from Engine::Destroy until the component is gone at the end of the frame.
  bool IsBeingDestroyed() const { return pendingDestroy || IsDestroyed(); }

  // The registered type (name, fields, operations), or null for a type that was never
  // registered.
  const ComponentType* Type() const { return type; }
  std::string TypeName() const;

  // Calls the registered operation `operation` on this component after `seconds` of game time.
  void Invoke(const std::string& operation, float seconds);
  void CancelInvoke();

  // Hooks. A created component gets OnCreated once, when its object is first active.
  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  virtual void OnTriggerStaying(Collider& /*other*/) {}
  virtual void OnTriggerExited(Collider& /*other*/) {}
  virtual void OnContactBegan(const Contact& /*contact*/) {}
  virtual void OnContactStaying(const Contact& /*contact*/) {}
  virtual void OnContactEnded(const Contact& /*contact*/) {}
  virtual void OnPaused() {}
  virtual void OnResumed() {}
  virtual void OnDestroyed() {}

 private:
  friend class Engine;
  friend class SceneObject;
  friend class ComponentIndex;
  SceneObject* object = nullptr;
  unsigned long long serial = 0;  // registration order
  const ComponentType* type = nullptr;
  bool enabled = true;
  bool created = false;
  bool started = false;
  bool pendingDestroy = false;
  bool wasActive = false;  // last activation state reported through OnActivated/OnDeactivated
};

}  // namespace engine
