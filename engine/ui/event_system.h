#pragma once
// The input event system: each frame it turns the pointer's events into presses, releases,
// clicks and drags on the top-most interface element under the pointer. The engine hands it the
// frame's events in the input phase, right after they are read and before any component's hook of
// the frame (Engine::DispatchInput). Only the first active event system acts; further ones stay
// idle.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;
class Engine;
struct InputEvent;

class EventSystem : public Component {
 public:
  // Makes sure the engine has the phase that dispatches to the event systems.
  void OnCreated() override;

  // Calls the handlers of `events` (the frame's pointer events, in order).
  void Dispatch(const std::vector<InputEvent>& events);

  // The top-most graphic that takes the pointer at `position`, or null.
  Graphic* Raycast(const Vector2& position);

  // Whether the top-most element at `position` belongs to the interface rather than to the play:
  // a control (a button, a toggle, a drop-down) or a picture that handles no press (a counter, a
  // panel). A surface that handles presses (a play area) and empty screen are the play's.
  bool IsOverInterface(const Vector2& position);

 private:
  Ref<Component> pressed;  // the element the pointer went down on
  Ref<Component> dragging;
  PointerEventData data;
  bool dragStarted = false;
};

// Whether the pointer's latest press went down on the interface (IsOverInterface): a component
// that reads the pointer itself leaves such a press alone (a touch on a switch only flips it).
bool PressTakenByInterface(Engine& engine);

}  // namespace engine
