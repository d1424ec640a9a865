// Pausing: game time stands still and every created component hears of it.
#include "engine/core/engine.h"

namespace engine {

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

}  // namespace engine
