#include "engine/input/input.h"

namespace engine {

void InputSystem::BeginFrame() {
  frameEvents.clear();
  keysDown.clear();
  downThisFrame = false;
  upThisFrame = false;
  const double now = engine.GetClock().PreciseTime();
  while (!queue.empty() && queue.front().time <= now + 1e-9) {
    const InputEvent e = queue.front();
    queue.pop_front();
    frameEvents.push_back(e);
    switch (e.kind) {
      case InputEvent::Kind::Down:
        pointer = e.position;
        held = true;
        downThisFrame = true;
        break;
      case InputEvent::Kind::Move:
        pointer = e.position;
        break;
      case InputEvent::Kind::Up:
        pointer = e.position;
        held = false;
        upThisFrame = true;
        break;
      case InputEvent::Kind::Key:
        keysDown.insert(e.key);
        break;
    }
  }
}

}  // namespace engine
