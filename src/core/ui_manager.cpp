/*
 * Brings the app up, then passes frames and scene loads on to the screens. OnCreated collects the
 * screens under canvasesParentTf; OnFirstFrame starts them, listens for scene loads and shows the
 * splash or loads a stage. SceneLoaded then prepares grades, screens, screen state, event systems
 * and cameras for the new scene.
 */
#include "src/core/ui_manager.h"

#include "src/core/shot_grades.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "src/core/base_canvas_manager.h"
#include "src/core/save_data_manager.h"
#include "src/core/stage_trans_manager.h"
#include "src/core/variables.h"
#include "src/ui/ui_camera_controller.h"

void UIManager::OnCreated() {
  engine::Engine& engine = GetEngine();
  engine.vSyncCount = 0;
  engine.targetFrameRate = 60;
  engine.MarkPersistent(Object());
  baseCanvasManagers.clear();
  if (engine::Transform* root = canvasesParentTf.Get()) {
    for (BaseCanvasManager* screen : root->Object().GetComponentsInChildren<BaseCanvasManager>()) {
      baseCanvasManagers.emplace_back(screen);
    }
  }
}

void UIManager::OnFirstFrame() {
  if (SaveDataManager::i)
    SaveDataManager::i->LoadSaveData();
  // Starts at stage 1; the second 1, the last stage, counts only when isMultiScene is off.
  StageTransManager::i().LoadStageOnAppLaunch(GetEngine(), isMultiScene, 1, 1);
  SetCanvases();
  // Added before the first stage load is requested below, so that load reaches SceneLoaded too.
  GetEngine().AddSceneLoadedListener(*this, [this](engine::Scene& scene) { SceneLoaded(scene); });
  if (isShowSplash) {
    Variables::screenState.Set(GetEngine(), ScreenState::Splash);
  } else {
    StageTransManager::i().ReLoadStage(GetEngine());
  }
}

void UIManager::SetCanvases() {
  for (auto& screen : baseCanvasManagers) {
    if (screen)
      screen->OnStart();
  }
}

void UIManager::OnFrame() {
  for (auto& screen : baseCanvasManagers) {
    if (screen)
      screen->OnUpdate();
  }
}

void UIManager::SceneLoaded(engine::Scene&) {
  ShotGrades::i().Clear();
  for (auto& screen : baseCanvasManagers) {
    if (screen)
      screen->OnSceneLoaded();
  }
  // Set acts only on a change, so a state already equal to initializeScreen writes no trace.
  Variables::screenState.Set(GetEngine(), initializeScreen);
  CheckEventSystemDuplication();
  RemoveCameraCullingMask();
}

void UIManager::CheckEventSystemDuplication() {
  engine::EventSystem* own = eventSystem.Get();
  if (!own)
    return;
  // Switched on before counting, so it is counted whatever the previous load left it as. Alone it
  // makes 1 and stays on; with one from the scene it makes 2 and goes off.
  own->Object().SetActive(true);
  const size_t active = GetEngine().FindComponents<engine::EventSystem>().size();
  own->Object().SetActive(active < 2);
}

void UIManager::RemoveCameraCullingMask() {
  const int layer = GetEngine().LayerFromName("Confetti");
  if (layer < 0)
    return;
  const engine::Camera* interfaceCamera =
      UICameraController::i ? UICameraController::i->cam.Get() : nullptr;
  for (engine::Camera* camera : GetEngine().FindComponents<engine::Camera>()) {
    if (camera == interfaceCamera)
      continue;
    // Clears just this layer's bit: layer 8 removes 0x100 and leaves the others. The remainder
    // keeps the shift below 32.
    camera->cullingMask &= ~(1u << (layer % 32));
  }
}

static const engine::TypeRegistration<UIManager> uiManager{
    "UIManager", [](auto& t) {
      t.Field("canvasesParentTf", &UIManager::canvasesParentTf);
      t.Field("isShowSplash", &UIManager::isShowSplash);
      t.Field("initializeScreen", &UIManager::initializeScreen);
      t.Field("isMultiScene", &UIManager::isMultiScene);
      t.Field("eventSystem", &UIManager::eventSystem);
    }};
