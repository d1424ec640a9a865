#pragma once
// The input event system: each frame it turns the pointer's events into presses, releases,
// clicks and drags on the top-most interface element under the pointer. Only one active event
// system acts; further ones stay idle.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

class EventSystem : public Component {
 public:
  void OnFrame() override;

  // The top-most graphic that takes the pointer at `position`, or null.
  Graphic* Raycast(const Vector2& position);

 private:
  Ref<Component> pressed;  // the element the pointer went down on
  Ref<Component> dragging;
  PointerEventData data;
  bool dragStarted = false;
};

}  // namespace engine
