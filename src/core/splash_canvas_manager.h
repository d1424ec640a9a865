#pragma once
// The splash: a full-screen picture that fades in and out once at start-up, then hands over to
// the first stage.
#include "engine/core/ref.h"
#include "src/core/base_canvas_manager.h"

namespace engine {
class Image;
}

class SplashCanvasManager : public BaseCanvasManager {
 public:
  engine::Ref<engine::Image> splashImage;

  void OnStart() override;
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override { ShowScreen(false); }
  void OnSceneLoaded() override {}
};
