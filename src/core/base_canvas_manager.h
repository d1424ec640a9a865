#pragma once
// The base of every screen. A screen stands for one screen state and opens and closes itself by
// watching Variables::screenState; nothing calls it to open or close.
#include "engine/core/component.h"
#include "src/core/screen_state.h"

class BaseCanvasManager : public engine::Component {
 public:
  ScreenState thisScreen = ScreenState::Game;

  void SetScreenAction(ScreenState screen);
  bool IsThisScreen() const;
  void ToNextScene();
  void ReLoadScene();

  virtual void OnStart() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnOpen() = 0;
  virtual void OnClose() = 0;
  virtual void OnSceneLoaded() = 0;

 protected:
  // Shows or hides the screen's own object, and says so in the trace.
  void ShowScreen(bool show);
};
