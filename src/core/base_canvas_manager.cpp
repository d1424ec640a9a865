/*
 * Ties a screen to one value of Variables::screenState. SetScreenAction installs the watchers that
 * call OnOpen and OnClose, and derived screens use ShowScreen from those hooks to change what is
 * visible.
 */
#include "src/core/base_canvas_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/reactive/watch.h"
#include "src/core/stage_trans_manager.h"
#include "src/core/variables.h"

void BaseCanvasManager::SetScreenAction(ScreenState screen) {
  thisScreen = screen;
  auto read = [] { return Variables::screenState.Get(); };
  engine::Watch<ScreenState>(*this, read, [this](const ScreenState& value) {
    if (value == thisScreen)
      OnOpen();
  });
  engine::WatchPairs<ScreenState>(*this, read,
                                  [this](const ScreenState& previous, const ScreenState& current) {
                                    // Both values are compared, so OnClose runs only on leaving
                                    // this screen's state, not on changes between two other
                                    // states.
                                    if (previous == thisScreen && current != thisScreen)
                                      OnClose();
                                  });
}

bool BaseCanvasManager::IsThisScreen() const {
  return Variables::screenState == thisScreen;
}

void BaseCanvasManager::ToNextScene() {
  // A click that arrives after the state has moved on is ignored, so it cannot load a stage from a
  // screen no longer current.
  if (IsThisScreen())
    StageTransManager::i().LoadNextStage(GetEngine());
}

void BaseCanvasManager::ReLoadScene() {
  if (IsThisScreen())
    StageTransManager::i().ReLoadStage(GetEngine());
}

void BaseCanvasManager::ShowScreen(bool show) {
  const bool was = Object().ActiveSelf();
  Object().SetActive(show);
  // Repeated calls stop here, so the trace and the result event report only real changes of
  // visibility.
  if (was == show)
    return;
  GetEngine().GetTrace().Write("screen_visible", {{"screen", TypeName()}, {"visible", show}});
  if (show && (thisScreen == ScreenState::Clear || thisScreen == ScreenState::Failed))
    GetEngine().Events().Raise(engine::ResultScreenShownEvent{});
}

static const engine::TypeRegistration<BaseCanvasManager> baseCanvasManager{
    "BaseCanvasManager", [](auto& t) {
      t.Operation("ToNextScene", &BaseCanvasManager::ToNextScene);
      t.Operation("ReLoadScene", &BaseCanvasManager::ReLoadScene);
    }};
