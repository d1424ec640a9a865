#include "engine/ui/event_trigger.h"

#include "engine/core/engine.h"

namespace engine {

std::span<const EnumName<EventTriggerType>> EnumNames(EventTriggerType) {
  static constexpr EnumName<EventTriggerType> names[] = {
      {"PointerDown", EventTriggerType::PointerDown},
      {"PointerUp", EventTriggerType::PointerUp},
      {"Drag", EventTriggerType::Drag}};
  return names;
}

void EventTrigger::Run(EventTriggerType kind) {
  // A callback may change the entries; walk the ones there were when the event came.
  const std::vector<Entry> copy = triggers;
  GetEngine().CallHook(*this, [&] {
    for (const Entry& e : copy) {
      if (e.eventID == kind)
        e.callback.Invoke();
    }
  });
}

}  // namespace engine
