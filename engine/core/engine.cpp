// The engine's life: its services, the current engine, layer names, the screen's size and quitting.
#include "engine/core/engine.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {
// The engines that exist, oldest first: the current one is the newest, whichever order they end
// in.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}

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
  preferences->SetSavedListener(
      [this] { events.Raise(SaveCompletedEvent{preferences->Folder()}); });
  activeScene = std::make_unique<Scene>("", -1, "");
  persistentScene = std::make_unique<Scene>("Persistent", -1, "");
  layerNames[0] = "Default";
  LiveEngines().push_back(this);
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
  std::erase(LiveEngines(), this);
}

Engine* Engine::Current() {
  return LiveEngines().empty() ? nullptr : LiveEngines().back();
}

int Engine::LayerFromName(const std::string& name) const {
  // Layers run from 0 to 31; if two share a name, the lower number is returned.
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
  // At least 1 each way, so a width to height ratio never divides by zero.
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}

void Engine::RequestQuit(const std::string& reason) {
  if (!quitReason.empty())
    return;
  quitReason = reason;
  events.Raise(RunEndingEvent{reason});
}

}  // namespace engine
