#pragma once
// The engine: scenes and their objects, the frame loop, and the services components reach
// through GetEngine() (clock, random numbers, log, preferences, resources, trace).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/component_index.h"
#include "engine/core/delayed_calls.h"
#include "engine/core/engine_events.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"

namespace engine {

struct EngineDef {
  std::string assetsDir;     // the game's assets folder; empty finds the default
  std::string dataDir;       // the preference store's folder; empty keeps it in memory
  std::uint64_t seed = 1;    // random numbers
  bool development = false;  // a development build (the debug screen shows)
  bool headless = true;      // no window: fixed frame time, nothing drawn or played
  bool echoLog = true;       // write log entries to standard error
  int screenWidth = 1242;    // pixels, until a window says otherwise
  int screenHeight = 2208;
  ClockDef clock;
};

// Engine parts outside core (physics, reactive, tween, animation, rendering, input) hook into
// the phases of the frame (Engine::Frame) through this, each overriding the phases it takes part
// in. Within a phase, systems run by ascending Order(), then in the order they were made.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  virtual void BeginFrame() {}     // 2: input for the frame
  virtual void DispatchInput() {}  // 2: after every BeginFrame: the pointer's events handed out
  virtual void RunPhysicsStepStream(float /*dt*/) {}  // 4: after the components' step hooks
  virtual void RunSimulation(float /*dt*/) {}         // 4: after the step stream
  virtual void RunWatches() {}                        // 5: after the components' frame hooks
  virtual void RunTweens(float /*dt*/) {}             // 5: after the due delayed calls
  virtual void RunAnimation(float /*dt*/) {}          // 6
  virtual void EndFrame() {}                          // 7: drawing
  virtual void SceneUnloaded() {}                     // 1: the old scene's objects are gone
};

// Called once, after the first scene has loaded (the sound manager's start-up, for example).
class StartupHooks {
 public:
  static StartupHooks& Instance();
  void Add(std::string name, std::function<void(class Engine&)> hook);
  const std::vector<std::pair<std::string, std::function<void(Engine&)>>>& All() const {
    return hooks;
  }

 private:
  std::vector<std::pair<std::string, std::function<void(Engine&)>>> hooks;
};

class Engine {
 public:
  explicit Engine(EngineDef def = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The most recently made engine that still exists: the tweens' way to an engine for a target
  // that is no scene object or component. The game and the program never ask for it: a component
  // reaches its engine through its object, and everything else is given the engine it acts on.
  static Engine* Current();

  const EngineDef& Def() const { return def; }
  Log& GetLog() { return log; }
  Clock& GetClock() { return clock; }
  Random& GetRandom() { return random; }
  Preferences& GetPreferences() { return *preferences; }
  Resources& GetResources() { return resources; }
  Trace& GetTrace() { return trace; }
  DelayedCalls& GetDelayedCalls() { return delayedCalls; }
  // What the program and the page act on: a scene loaded, a save completed, a stage's result,
  // the run ending (engine_events.h).
  EngineEvents& Events() { return events; }
  bool IsDevelopment() const { return def.development; }
  bool IsHeadless() const { return def.headless; }

  // ---- objects ----
  // A new object below `parent` (in its scene), or a root of `scene` (the active one when null).
  SceneObject& CreateObject(const std::string& name, Transform* parent = nullptr,
                            Scene* scene = nullptr);
  // Destruction happens at the end of the frame; until then the object is still there but its
  // components are skipped by lookups.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Moves the object's root, with everything below it, into the scene that survives loads.
  void MarkPersistent(SceneObject& object);

  // While a creation batch is open, created components wait for OnCreated until it closes, so a
  // whole scene or template exists (and its references are set) before any of it runs.
  void BeginCreationBatch();
  void EndCreationBatch();
  // Removes objects made in the open batch without any of their hooks running: what a refused
  // scene or template had built.
  void Discard(const std::vector<SceneObject*>& made);

  // ---- scenes ----
  void SetSceneSource(std::unique_ptr<SceneSource> source);
  SceneSource* GetSceneSource() const { return sceneSource.get(); }
  int SceneCount() const;
  // Carried out at the start of the next frame; the caller's remaining steps run first.
  void LoadScene(int buildIndex);
  bool IsLoadPending() const { return pendingLoad >= 0; }
  Scene& ActiveScene() { return *activeScene; }
  Scene& PersistentScene() { return *persistentScene; }
  std::vector<Scene*> LoadedScenes();
  float TimeSinceSceneLoad() const;
  // Whether the current frame began with a scene load.
  bool SceneLoadedThisFrame() const { return sceneLoadFrame == clock.FrameCount(); }
  // Why the last requested load was refused; empty after one that was carried out.
  const std::string& LastLoadError() const { return lastLoadError; }
  // Notified after each load, once the new scene's components exist and before their first
  // frame. The listener ends with its owner.
  void AddSceneLoadedListener(Component& owner, std::function<void(Scene&)> listener);

  // Every component of type T in the loaded scenes, in hierarchy order. A walk of the live
  // components of that type, not of the scenes.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) {
    std::vector<T*> out;
    for (const auto& m :
         componentIndex.Members(ComponentIndex::SlotOf<T>(), &ComponentIndex::CastTo<T>)) {
      if (Findable(*m.component, includeInactive))
        out.push_back(static_cast<T*>(m.as));
    }
    return out;
  }
  // The first of FindComponents<T>(includeInactive), or null.
  template <class T>
  T* FindComponent(bool includeInactive = false) {
    for (const auto& m :
         componentIndex.Members(ComponentIndex::SlotOf<T>(), &ComponentIndex::CastTo<T>)) {
      if (Findable(*m.component, includeInactive))
        return static_cast<T*>(m.as);
    }
    return nullptr;
  }
  SceneObject* FindObject(const std::string& path);

  // ---- layers ----
  // Layer names by number, 0 to 31; "Default" is 0. Unknown names give -1.
  int LayerFromName(const std::string& name) const;
  std::string LayerName(int layer) const;
  void SetLayerName(int layer, const std::string& name);

  // ---- frame ----
  // Runs one frame of `elapsedSeconds`, phase by phase (see Frame in engine_frame.cpp).
  void Frame(float elapsedSeconds);
  void Pause();
  void Resume();
  bool IsPaused() const { return paused; }
  void RequestQuit(const std::string& reason);
  bool QuitRequested() const { return !quitReason.empty(); }
  const std::string& QuitReason() const { return quitReason; }

  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }
  void SetScreenSize(int width, int height);
  int targetFrameRate = -1;
  int vSyncCount = 1;

  // ---- systems ----
  template <class T>
  T& GetSystem() {
    for (auto& s : systems) {
      if (auto* t = dynamic_cast<T*>(s.get()))
        return *t;
    }
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddSystem(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    for (auto& s : systems) {
      if (auto* t = dynamic_cast<T*>(s.get()))
        return t;
    }
    return nullptr;
  }
  void AddSystem(std::unique_ptr<EngineSystem> system);

  // Runs a hook of a component, or game code run on its behalf (a handler, a listener, a watch);
  // an exception it throws is the component's fault: logged with its type and object path, and
  // the frame goes on. The one place the engine catches what the game's code throws.
  template <class F>
  void CallHook(const Component& component, F&& hook) {
    try {
      hook();
    } catch (const std::exception& e) {
      ReportException(component, e.what());
    }
  }

 private:
  void ReportException(const Component& component, const std::string& what);
  friend class SceneObject;
  friend class Component;
  friend class ComponentIndex;
  friend class Transform;

  bool Findable(const Component& c, bool includeInactive) const {
    if (c.IsBeingDestroyed())
      return false;
    const Scene* scene = &c.Object().GetScene();
    return (scene == activeScene.get() || scene == persistentScene.get()) &&
           (includeInactive || c.Object().ActiveInHierarchy());
  }
  void Register(Component& component);
  void ActivationChanged(SceneObject& root);
  void RunCreated(Component& component);
  void DoPendingLoad();
  void DestroyNow(SceneObject& object);
  void EndComponent(Component& component);
  void FlushDestroyed();
  void BeginRootRemoval();
  void EndRootRemoval();
  void RunStartupHooks();
  std::vector<EngineSystem*> SystemsSnapshot() const;

  // The phases of a frame, in their order.
  void LoadRequestedScene();
  void ReadInput();
  void DispatchInput();
  void RunFirstFrameHooks();
  void RunPhysicsStep();
  void RunFrameHooks();
  void RunWatches();
  void RunDueDelayedCalls();
  void RunTweens(float frameSeconds);
  void RunAnimation(float frameSeconds);
  void Render();
  template <class F>
  void ForEachSystem(F&& phase) {
    for (EngineSystem* s : SystemsSnapshot())
      phase(*s);
  }

  EngineDef def;
  Log log;
  Clock clock;
  Random random;
  std::unique_ptr<Preferences> preferences;
  Resources resources;
  Trace trace;
  EngineEvents events;
  DelayedCalls delayedCalls;
  std::unique_ptr<SceneSource> sceneSource;
  std::vector<std::unique_ptr<EngineSystem>> systems;

  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<Component*> live;  // creation order
  // Of those, in the same order: the ones not yet started, and the ones whose type has a frame or
  // a physics-step hook, so that each hook phase walks only who has something to do in it.
  std::vector<Component*> unstarted;
  std::vector<Component*> frameHooked;
  std::vector<Component*> physicsHooked;
  ComponentIndex componentIndex{*this};
  std::vector<Component*> awaitingCreated;
  std::vector<Transform*> destroyWalk;  // the children DestroyNow walks, see there
  int creationBatchDepth = 0;
  bool destroyPending = false;
  bool removingRoots = false;
  std::vector<Scene*> rootsToCompact;

  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> persistentScene;
  int pendingLoad = -1;
  double sceneLoadTime = 0;
  long long sceneLoadFrame = -1;
  std::string lastLoadError;
  bool startupHooksRun = false;
  struct SceneLoadedListener {
    Ref<Component> owner;
    std::function<void(Scene&)> listener;
  };
  std::vector<SceneLoadedListener> sceneLoadedListeners;

  std::string layerNames[32];
  int screenWidth;
  int screenHeight;
  bool paused = false;
  std::string quitReason;
};

}  // namespace engine
