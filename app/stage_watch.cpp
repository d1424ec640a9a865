#include "app/stage_watch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/json.h"
#include "engine/io/object_template.h"
#include "engine/ui/graphic.h"
#include "src/core/stage_trans_manager.h"

namespace {

namespace fs = std::filesystem;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A strip across the top of the screen, above every other canvas, with the error in it.
const engine::Json& OverlayDescription() {
  static const engine::Json description = engine::Json::parse(R"({
    "name": "WatchError", "layer": "UI",
    "components": [{"type": "Canvas", "sortingOrder": 1000},
                   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [0, 0]}],
    "children": [{"name": "Strip", "layer": "UI",
      "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                      "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [-40, 420]},
                     {"type": "Image", "color": "#8c1414e6", "cornerRadius": 24,
                      "raycastTarget": false}],
      "children": [{"name": "Message", "layer": "UI",
        "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                        "sizeDelta": [-60, -40]},
                       {"type": "Text", "fontSize": 40, "alignment": "Left",
                        "color": "#ffffff"}]}]}]})");
  return description;
}

}  // namespace

StageWatch::StageWatch(engine::Engine& engine, engine::FileWatch::Method method)
    : engine(engine), watch(engine.GetResources().AssetsDir(), method) {
  engine.GetLog().Info(std::string("Watching ") + engine.GetResources().AssetsDir() +
                       (watch.UsesNotification() ? " (inotify)" : " (polling)"));
}

StageWatch::~StageWatch() {
  engine::Resources::Release(std::move(oldAssets));
}

void StageWatch::EndFrame() {
  if (awaitingLoad) {
    if (engine.IsLoadPending())
      return;
    awaitingLoad = false;
    if (engine.SceneLoadedThisFrame() && engine.ActiveScene().BuildIndex() == wantedStage) {
      // The new scene is in and the old one gone: what it held of the old assets can go too.
      engine::Resources::Release(std::move(oldAssets));
      oldAssets.clear();
      ShowError({});
    } else {
      Refused(engine.LastLoadError(), true);
    }
  }
  for (const std::string& file : watch.Changed()) {
    if (std::find(pending.begin(), pending.end(), file) == pending.end())
      pending.push_back(file);
    lastChange = Now();
  }
  if (pending.empty() || Now() - lastChange < kQuietSeconds || engine.IsLoadPending())
    return;
  std::vector<std::string> files;
  files.swap(pending);
  Reload(files);
}

void StageWatch::Reload(const std::vector<std::string>& files) {
  engine::Resources& resources = engine.GetResources();
  const fs::path assets = resources.AssetsDir();
  const int stage = StageTransManager::i().CurrentStageNum();
  engine::SceneSource* source = engine.GetSceneSource();
  if (!source || stage < 1 || stage >= source->Count())
    return;
  // What the run has loaded from these files, by resource path (with and without the extension:
  // "sounds/kick" and "ui/coin.png" alike), and whether the stage's own scene file is one.
  std::vector<std::string> paths;
  bool sceneChanged = false;
  for (const std::string& file : files) {
    std::error_code ec;
    const fs::path relative = fs::path(file).lexically_relative(assets);
    if (relative.empty() || *relative.begin() == "..")
      continue;
    if (relative == fs::path("scenes") / source->FileName(stage))
      sceneChanged = true;
    paths.push_back(relative.generic_string());
    paths.push_back(fs::path(relative).replace_extension().generic_string());
  }
  std::vector<engine::Resources::Detached> detached = resources.Detach(paths);
  if (!sceneChanged && detached.empty())
    return;  // nothing of this stage
  // Each changed asset is read again before the stage is: one that is refused keeps the old.
  for (const engine::Resources::Detached& d : detached) {
    if (const engine::Result<engine::Asset*> loaded = resources.Load(d.type, d.path); !loaded) {
      resources.Reattach(std::move(detached));
      Refused(loaded.GetError().Text(), false);
      return;
    }
  }
  // A refused reload earlier kept older versions still; they stay until the scene is rebuilt.
  for (auto& d : detached)
    oldAssets.push_back(std::move(d));
  engine.GetLog().Info("Files of stage " + std::to_string(stage) + " changed: loading it again");
  wantedStage = stage;
  awaitingLoad = true;
  StageTransManager::i().ReLoadStage(engine);
}

void StageWatch::Refused(const std::string& error, bool logged) {
  // The running stage keeps what it was built from.
  engine.GetResources().Reattach(std::move(oldAssets));
  oldAssets.clear();
  if (!logged)
    engine.GetLog().Error(error);
  engine.GetLog().Info("The edit is refused; the stage runs on as it was");
  ShowError("The edit is refused; the stage runs on as it was.\n" + error);
}

void StageWatch::ShowError(const std::string& error) {
  if (error.empty()) {
    if (engine::SceneObject* shown = overlay.Get())
      engine.Destroy(*shown);
    overlay = nullptr;
    return;
  }
  if (!overlay) {
    engine::ObjectTemplate description;
    description.Description() = OverlayDescription();
    description.source = "the watch's error strip";
    overlay = engine::Instantiate(engine, description);
    if (!overlay)
      return;
    engine.MarkPersistent(*overlay);
  }
  engine::Transform* message = overlay->GetTransform().Find("Strip/Message");
  if (auto* text = message ? message->Object().GetComponent<engine::Text>() : nullptr)
    text->text = error;
}
