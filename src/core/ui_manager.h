#pragma once
// The interface root, through which the app starts. It lives for the whole run: it loads the
// player record, sets up stage progression, starts the screens and drives them, and after every
// scene load resets the screen state, keeps one event system and keeps the confetti layer to the
// interface camera.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/core/screen_state.h"

namespace engine {
class EventSystem;
class Scene;
}  // namespace engine

class BaseCanvasManager;

class UIManager : public engine::Component {
 public:
  engine::Ref<engine::Transform> canvasesParentTf;
  bool isShowSplash = true;
  ScreenState initializeScreen = ScreenState::Game;
  bool isMultiScene = true;
  engine::Ref<engine::EventSystem> eventSystem;
  std::vector<engine::Ref<BaseCanvasManager>> baseCanvasManagers;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  void SetCanvases();
  void SceneLoaded(engine::Scene& scene);
  void CheckEventSystemDuplication();
  void RemoveCameraCullingMask();
};
