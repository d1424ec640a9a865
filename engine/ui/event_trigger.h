#pragma once
// A pointer-event trigger: a list of entries, each an event kind and what to run for it. It
// answers presses, releases and drags on its own element (or a child without a handler of its
// own). Entries come from the scene file, {"eventID": "PointerDown", "callback": [bindings]},
// or are added in code.
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, Drag };
std::span<const EnumName<EventTriggerType>> EnumNames(EventTriggerType);

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public DragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    UiEvent callback;
  };
  std::vector<Entry> triggers;

  void OnPointerDown(const PointerEventData&) override { Run(EventTriggerType::PointerDown); }
  void OnPointerUp(const PointerEventData&) override { Run(EventTriggerType::PointerUp); }
  void OnDrag(const PointerEventData&) override { Run(EventTriggerType::Drag); }

 private:
  void Run(EventTriggerType kind);
};

}  // namespace engine
