#include "engine/core/engine.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/type_table.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

std::string DefaultAssetsDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Next to the executable first, then where an installed game keeps them under its own prefix
  // (wherever that tree was put), then the source tree's.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate :
         {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
          exe.parent_path() / STADIUM_INSTALLED_ASSETS}) {
      if (fs::is_directory(candidate / "scenes", ec))
        return candidate.string();
    }
  }
  return STADIUM_SOURCE_ASSETS_DIR;
}
}  // namespace

StartupHooks& StartupHooks::Instance() {
  static StartupHooks instance;
  return instance;
}

void StartupHooks::Add(std::string name, std::function<void(Engine&)> hook) {
  hooks.emplace_back(std::move(name), std::move(hook));
}

Engine::Engine(EngineDef d)
    : def(std::move(d)),
      clock(def.clock),
      random(def.seed),
      resources(def.assetsDir.empty() ? DefaultAssetsDir() : def.assetsDir),
      trace(clock),
      delayedCalls(*this),
      screenWidth(def.screenWidth),
      screenHeight(def.screenHeight) {
  log.SetEchoToStandardError(def.echoLog);
  resources.SetLog(&log);
  // Every log entry is also a trace event.
  log.AddSink([this](const LogEntry& e) {
    trace.Write("log", {{"level", LogLevelName(e.level)}, {"text", e.text}});
  });
  preferences = std::make_unique<Preferences>(log, def.dataDir);
  activeScene = std::make_unique<Scene>("", -1, "");
  persistentScene = std::make_unique<Scene>("Persistent", -1, "");
  layerNames[0] = "Default";
  previousCurrent = currentEngine;
  currentEngine = this;
}

Engine::~Engine() {
  // Components see their destruction while the engine is whole.
  // Index loop: an OnDestroyed may still make objects.
  BeginRootRemoval();
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject& object = *objects[i];
    if (!object.IsDestroyed() && !object.GetTransform().Parent())
      DestroyNow(object);
  }
  EndRootRemoval();
  objects.clear();
  systems.clear();
  resources.Clear();
  if (currentEngine == this)
    currentEngine = previousCurrent;
}

Engine* Engine::Current() {
  return currentEngine;
}

std::vector<EngineSystem*> Engine::SystemsSnapshot() const {
  // A hook may make a system on first use (GetSystem), which reorders the list: walk a copy.
  std::vector<EngineSystem*> out;
  out.reserve(systems.size());
  for (const auto& s : systems)
    out.push_back(s.get());
  return out;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  systems.push_back(std::move(system));
  std::stable_sort(systems.begin(), systems.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Engine::ReportException(Component& component, const std::string& what) {
  log.Error(component.TypeName() + " on " + component.Object().Path() + ": " + what);
}

// ---- objects ----------------------------------------------------------------------------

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
  std::erase_if(live, [&](Component* c) { return gone.count(c) > 0; });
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
  // Children first, as their components may still look at their parents while they go.
  for (Transform* child : std::vector<Transform*>(object.transform.Children())) {
    DestroyNow(child->Object());
  }
  for (auto& c : object.components) {
    if (c->IsDestroyed())
      continue;
    if (c->created && c->wasActive) {
      c->wasActive = false;
      CallHook(*c, [&] { c->OnDeactivated(); });
    }
    if (c->created)
      CallHook(*c, [&] { c->OnDestroyed(); });
    delayedCalls.Cancel(*c);
    c->EndLife();
  }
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
    for (auto& c : o.components) {
      if (!c->pendingDestroy || c->IsDestroyed())
        continue;
      if (c->created && c->wasActive)
        CallHook(*c, [&] { c->OnDeactivated(); });
      if (c->created)
        CallHook(*c, [&] { c->OnDestroyed(); });
      delayedCalls.Cancel(*c);
      c->EndLife();
    }
  }
  EndRootRemoval();
  std::erase_if(live, [](Component* c) { return c->IsDestroyed(); });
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

// ---- scenes -----------------------------------------------------------------------------

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) {
  sceneSource = std::move(source);
}

int Engine::SceneCount() const {
  return sceneSource ? sceneSource->Count() : 0;
}

void Engine::LoadScene(int buildIndex) {
  pendingLoad = buildIndex;
}

std::vector<Scene*> Engine::LoadedScenes() {
  return {activeScene.get(), persistentScene.get()};
}

float Engine::TimeSinceSceneLoad() const {
  return static_cast<float>(clock.PreciseTime() - sceneLoadTime);
}

void Engine::AddSceneLoadedListener(Component& owner, std::function<void(Scene&)> listener) {
  sceneLoadedListeners.push_back({&owner, std::move(listener)});
}

void Engine::DoPendingLoad() {
  const int index = pendingLoad;
  pendingLoad = -1;
  if (!sceneSource || index < 0 || index >= sceneSource->Count()) {
    log.Error("Cannot load scene " + std::to_string(index) + ": the build list has " +
              std::to_string(SceneCount()) + " scenes");
    return;
  }
  // Build into a scene of its own first; a refused scene leaves the current one as it was.
  auto fresh =
      std::make_unique<Scene>(sceneSource->Name(index), index, sceneSource->FileName(index));
  std::string error;
  BeginCreationBatch();
  if (!sceneSource->Build(index, *this, *fresh, error)) {
    EndCreationBatch();
    log.Error(error);
    return;
  }
  // The old scene goes before the new one's components are created.
  std::unique_ptr<Scene> old = std::move(activeScene);
  activeScene = std::move(fresh);
  componentIndex.Rearranged();
  for (SceneObject* root : std::vector<SceneObject*>(old->Roots()))
    Destroy(*root);
  FlushDestroyed();
  for (EngineSystem* s : SystemsSnapshot())
    s->SceneUnloaded();
  EndCreationBatch();
  sceneLoadTime = clock.PreciseTime();
  sceneLoadFrame = clock.FrameCount();
  trace.Write("scene_loaded", {{"index", index}, {"name", activeScene->Name()}});
  auto listeners = sceneLoadedListeners;
  for (auto& l : listeners) {
    if (Component* owner = l.owner.Get())
      CallHook(*owner, [&] { l.listener(*activeScene); });
  }
  std::erase_if(sceneLoadedListeners, [](const SceneLoadedListener& l) { return !l.owner; });
  if (!startupHooksRun)
    RunStartupHooks();
}

void Engine::RunStartupHooks() {
  startupHooksRun = true;
  for (const auto& [name, hook] : StartupHooks::Instance().All()) {
    try {
      hook(*this);
    } catch (const std::exception& e) {
      log.Error(name + ": " + e.what());
    }
  }
}

// ---- layers -----------------------------------------------------------------------------

int Engine::LayerFromName(const std::string& name) const {
  for (int i = 0; i < 32; ++i) {
    if (layerNames[i] == name)
      return i;
  }
  return -1;
}

std::string Engine::LayerName(int layer) const {
  return layer >= 0 && layer < 32 ? layerNames[layer] : std::string();
}

void Engine::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32)
    layerNames[layer] = name;
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}

// ---- the frame --------------------------------------------------------------------------

void Engine::Frame(float elapsedSeconds) {
  const FrameSteps steps = clock.Advance(paused ? 0.0f : elapsedSeconds);
  LoadRequestedScene();
  ReadInput();
  RunFirstFrameHooks();
  for (int step = 0; step < steps.physicsSteps; ++step)
    RunPhysicsStep();
  RunFrameHooks();
  RunWatches();
  RunDueDelayedCalls();
  RunTweens(steps.frameTime);
  RunAnimation(steps.frameTime);
  FlushDestroyed();  // objects destroyed during the frame go at its one safe point
  Render();
  trace.Flush();  // a reader of the trace sees whole frames
}

// 1. Before anything of the frame sees the old scene again.
void Engine::LoadRequestedScene() {
  if (pendingLoad >= 0)
    DoPendingLoad();
}

// 2. So every later phase sees this frame's pointer.
void Engine::ReadInput() {
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
}

// 3. Index loops in the hook phases: hooks may create components, which join at the end of the
// list and get their turn in this same pass or the next frame.
void Engine::RunFirstFrameHooks() {
  for (size_t i = 0; i < live.size(); ++i) {
    Component& c = *live[i];
    if (c.started || !c.created || c.pendingDestroy || !c.IsActiveAndEnabled())
      continue;
    c.started = true;
    CallHook(c, [&] { c.OnFirstFrame(); });
  }
}

// 4. Components first (they set forces), then the stream of physics steps, then the simulation
// and its reports.
void Engine::RunPhysicsStep() {
  clock.BeginPhysicsStep();
  const size_t count = live.size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *live[i];
    if (!c.started || c.pendingDestroy || !c.IsActiveAndEnabled())
      continue;
    CallHook(c, [&] { c.OnPhysicsStep(); });
  }
  const float dt = clock.PhysicsStep();
  ForEachSystem([dt](EngineSystem& s) { s.RunPhysicsStepStream(dt); });
  ForEachSystem([dt](EngineSystem& s) { s.RunSimulation(dt); });
  clock.EndPhysicsStep();
}

// 5. Frame hooks, then what reacts to them.
void Engine::RunFrameHooks() {
  const size_t count = live.size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *live[i];
    if (!c.started || c.pendingDestroy || !c.IsActiveAndEnabled())
      continue;
    CallHook(c, [&] { c.OnFrame(); });
  }
}

void Engine::RunWatches() {
  ForEachSystem([](EngineSystem& s) { s.RunWatches(); });
}

void Engine::RunDueDelayedCalls() {
  delayedCalls.RunDue(clock.PreciseTime());
}

void Engine::RunTweens(float frameSeconds) {
  ForEachSystem([frameSeconds](EngineSystem& s) { s.RunTweens(frameSeconds); });
}

// 6.
void Engine::RunAnimation(float frameSeconds) {
  ForEachSystem([frameSeconds](EngineSystem& s) { s.RunAnimation(frameSeconds); });
}

// 7. Windowed runs only; headless runs have no system that draws.
void Engine::Render() {
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::Pause() {
  if (paused)
    return;
  paused = true;
  for (size_t i = 0; i < live.size(); ++i) {
    Component& c = *live[i];
    if (c.created && !c.pendingDestroy)
      CallHook(c, [&] { c.OnPaused(); });
  }
}

void Engine::Resume() {
  if (!paused)
    return;
  paused = false;
  for (size_t i = 0; i < live.size(); ++i) {
    Component& c = *live[i];
    if (c.created && !c.pendingDestroy)
      CallHook(c, [&] { c.OnResumed(); });
  }
}

void Engine::RequestQuit(const std::string& reason) {
  if (quitReason.empty())
    quitReason = reason;
}

}  // namespace engine
