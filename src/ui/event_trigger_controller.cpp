/*
 * Wires pointer events to callbacks in two hops: the trigger's entries call this component's
 * lists, and the lists invoke the scene's bindings. The constructor seeds the lists, then
 * SetEventTriggers, run from OnCreated, rebuilds the trigger's entries and subscribes the
 * bindings.
 */
#include "src/ui/event_trigger_controller.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/ui/ui_event_codec.h"

static const engine::TypeRegistration<EventTriggerController> eventTriggerController{
    "EventTriggerController", [](auto& t) {
      t.Field("OnPointerDown", &EventTriggerController::pointerDownBindings);
      t.Field("OnPointerUp", &EventTriggerController::pointerUpBindings);
      t.Field("OnDrag", &EventTriggerController::dragBindings);
    }};

namespace {

const engine::Callback<> kNothing = engine::Callback<>::Make(nullptr, nullptr, [] {});

}  // namespace

EventTriggerController::EventTriggerController() {
  OnPointerDown.Add(kNothing);
  OnPointerUp.Add(kNothing);
  OnDrag.Add(kNothing);
}

void EventTriggerController::SetEventTriggers() {
  engine::EventTrigger* trigger = Object().GetComponent<engine::EventTrigger>();
  // The trigger is required beside this component; one is added when the scene gave none.
  if (!trigger)
    trigger = &Object().AddComponent<engine::EventTrigger>();
  _eventTrigger = trigger;
  // Cleared before the pushes below, so the trigger ends up with exactly three entries whatever it
  // held before.
  trigger->triggers.clear();
  // The lists are read when the event fires, so later subscriptions count.
  const auto entry = [](engine::EventTriggerType kind, engine::CallbackList<>& list) {
    engine::EventTrigger::Entry e;
    e.eventID = kind;
    // Capturing the reference parameter reaches the member list itself, not a copy, so the
    // listener outlives this lambda's call but must not fire once the component is gone.
    e.callback.AddListener([&list] { list.Call(); });
    return e;
  };
  trigger->triggers.push_back(entry(engine::EventTriggerType::PointerDown, OnPointerDown));
  trigger->triggers.push_back(entry(engine::EventTriggerType::PointerUp, OnPointerUp));
  trigger->triggers.push_back(entry(engine::EventTriggerType::Drag, OnDrag));
  const auto subscribe = [this](engine::CallbackList<>& list, const engine::UiEvent& bindings) {
    // The bindings are also held by reference, so each call invokes their current contents.
    list.Add(engine::Callback<>::Make(this, &bindings, [&bindings] { bindings.Invoke(); }));
  };
  subscribe(OnPointerDown, pointerDownBindings);
  subscribe(OnPointerUp, pointerUpBindings);
  subscribe(OnDrag, dragBindings);
}
