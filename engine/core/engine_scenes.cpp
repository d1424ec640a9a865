// The scene loader: the build list, loads carried out at the start of a frame, and what runs once
// a scene is in.
#include "engine/core/engine.h"

namespace engine {

StartupHooks& StartupHooks::Instance() {
  static StartupHooks instance;
  return instance;
}

void StartupHooks::Add(std::string name, std::function<void(Engine&)> hook) {
  hooks.emplace_back(std::move(name), std::move(hook));
}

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
    lastLoadError = "Cannot load scene " + std::to_string(index) + ": the build list has " +
                    std::to_string(SceneCount()) + " scenes";
    log.Error(lastLoadError);
    return;
  }
  // Build into a scene of its own first; a refused scene leaves the current one as it was.
  auto fresh =
      std::make_unique<Scene>(sceneSource->Name(index), index, sceneSource->FileName(index));
  BeginCreationBatch();
  if (const Status built = sceneSource->Build(index, *this, *fresh); !built) {
    EndCreationBatch();
    lastLoadError = built.GetError().Text();
    log.Error(lastLoadError);
    return;
  }
  lastLoadError.clear();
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
  events.Raise(SceneLoadedEvent{index, activeScene->Name()});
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

}  // namespace engine
