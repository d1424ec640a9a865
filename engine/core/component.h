#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks below at fixed
// moments (the frame's phases are in engine_frame.cpp); each has an empty default, so a component
// overrides only what it needs. Every hook runs through Engine::CallHook, the one place a hook's
// exception is caught and logged.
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

  // ---- Hooks, and where the engine calls each ----
  // The three per-frame ones (first frame, frame, physics step) are called only on components
  // whose registered type overrides them (FrameHooksOf below); the others whenever they happen.
  // Frame phases are numbered as in engine_frame.cpp: 1 scene load, 2 input, 3 first-frame hooks,
  // 4 physics steps, 5 frame hooks, watches, delayed calls and tweens, 6 animation, 7 destruction
  // and drawing.

  // Once, the first time the component is active (Engine::ActivationChanged, engine_objects.cpp);
  // for a scene or a template, once all of it exists and its references are set.
  virtual void OnCreated() {}
  // The component's active state changed: its object shown or hidden, it enabled or disabled
  // (Engine::ActivationChanged), or it is being destroyed while active (Engine::EndComponent).
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  // Phase 3, the first frame it is active (Engine::RunFirstFrameHooks).
  virtual void OnFirstFrame() {}
  // Phase 5, every frame after its first-frame phase (Engine::RunFrameHooks).
  virtual void OnFrame() {}
  // Phase 4, each physics step, before the step stream and the simulation
  // (Engine::RunPhysicsStep).
  virtual void OnPhysicsStep() {}
  // Phase 4, after each simulation step, in a stable order (engine/physics/world_reports.cpp).
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  virtual void OnTriggerStaying(Collider& /*other*/) {}
  virtual void OnTriggerExited(Collider& /*other*/) {}
  virtual void OnContactBegan(const Contact& /*contact*/) {}
  virtual void OnContactStaying(const Contact& /*contact*/) {}
  virtual void OnContactEnded(const Contact& /*contact*/) {}
  // Phase 2, as the app goes to the background and comes back (Engine::Pause and Engine::Resume,
  // engine_pause.cpp, from the input's pause and resume events).
  virtual void OnPaused() {}
  virtual void OnResumed() {}
  // The component goes (Engine::EndComponent): in phase 7 (Engine::FlushDestroyed), in phase 1
  // for the old scene's objects (Engine::DoPendingLoad), or at the engine's end.
  virtual void OnDestroyed() {}
  // The pointer's handlers (OnPointerDown, OnPointerUp, OnPointerClick, OnBeginDrag, OnDrag,
  // OnEndDrag) belong to the interfaces in engine/ui/pointer_events.h; the event system calls them
  // in phase 2, after the frame's input is read and before any hook above of that frame
  // (Engine::DispatchInput, engine/ui/event_system.cpp). The scene-loaded listeners
  // (Engine::AddSceneLoadedListener) are heard in phase 1, before the new scene's first frame.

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
