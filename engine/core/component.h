#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks below at fixed
// moments of the frame (see engine_frame.cpp for the order); each has an empty default, so a
// component overrides only what it needs.
#include <string>
#include <type_traits>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class Collider;
struct Contact;
struct ComponentType;
class Log;

// The per-frame hooks a component type overrides, as a mask of FrameHook bits. The engine visits
// a component of a registered type only for these; one of an unregistered type for all three.
enum FrameHook : unsigned {
  kFirstFrameHook = 1,
  kFrameHook = 2,
  kPhysicsStepHook = 4,
  kAllFrameHooks = 7,
};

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

  // Hooks. A created component gets OnCreated once, when its object is first active. The three
  // per-frame ones (first frame, frame, physics step) are called only on components whose
  // registered type overrides them (FrameHooksOf below); the others whenever they happen.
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
  unsigned frameHooks =
      kAllFrameHooks;  // the per-frame hooks its type overrides (FrameHooksOf), when known
};

// The FrameHook bits of the hooks T overrides.
template <class T>
constexpr unsigned FrameHooksOf() {
  using Base = void (Component::*)();
  // A hook that cannot be named from here (an override that is not public) counts as overridden.
  unsigned hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFirstFrame), Base>; })
    hooks |= kFirstFrameHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFrame), Base>; })
    hooks |= kFrameHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Base>; })
    hooks |= kPhysicsStepHook;
  return hooks;
}

}  // namespace engine
