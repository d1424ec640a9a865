#include "engine/input/input.h"

namespace engine {

void InputSystem::BeginFrame() {
  frameEvents.clear();
  keysDown.clear();
  downThisFrame = false;
  upThisFrame = false;
  // The frame a scene loads in still shows the screens of before (they follow the screen state
  // in this frame's watch pass): its pointer events wait one frame, so a tap made as the stage
  // appears reaches the stage rather than the screen it replaces.
  if (engine.SceneLoadedThisFrame())
    return;
  const double now = engine.GetClock().PreciseTime();
  const long long frame = engine.GetClock().FrameCount();
  // Every event due by now, in the order pushed: a window's events (due at once) are not held
  // back behind a script's later ones.
  std::vector<InputEvent> due;
  // Game time stands still while the app is paused, so the resume that ends a pause is due at
  // the next frame whatever its time. One due by its frame needs no such exception.
  bool resumeDue = engine.IsPaused();
  for (auto it = queue.begin(); it != queue.end();) {
    const bool endsPause = resumeDue && it->frame == 0 && it->kind == InputEvent::Kind::Resume;
    if (endsPause)
      resumeDue = false;
    const bool isDue = it->frame > 0 ? it->frame <= frame : it->time <= now + 1e-9 || endsPause;
    if (isDue) {
      due.push_back(std::move(*it));
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
  for (InputEvent e : due) {
    if (e.fraction) {
      e.position = {static_cast<float>(e.fraction->x * engine.ScreenWidth()),
                    static_cast<float>(e.fraction->y * engine.ScreenHeight())};
      e.fraction.reset();
    }
    if (applied)
      applied(e);
    // The app's pause and resume are no pointer or key events of the frame.
    if (e.kind != InputEvent::Kind::Pause && e.kind != InputEvent::Kind::Resume)
      frameEvents.push_back(e);
    switch (e.kind) {
      case InputEvent::Kind::Down:
        pointer = e.position;
        pressPosition = e.position;
        held = true;
        downThisFrame = true;
        ++pressCount;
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
        keysHeld.insert(e.key);
        break;
      case InputEvent::Kind::KeyUp:
        keysHeld.erase(e.key);
        break;
      case InputEvent::Kind::Pause:
        engine.Pause();
        break;
      case InputEvent::Kind::Resume:
        engine.Resume();
        break;
    }
  }
}

}  // namespace engine
