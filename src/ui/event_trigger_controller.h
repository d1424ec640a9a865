#pragma once
// Turns the pointer events on one interface element (press, release, drag) into three plain
// callback lists that any component can subscribe to. The element's pointer-event trigger is
// taken over: entries the scene gave it are dropped. Scene data subscribes operations to the
// lists under the lists' own names, {"OnPointerDown": [{"target": path, "operation": name}]}.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/callback_list.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/selectable.h"

class EventTriggerController : public engine::Component {
 public:
  // Each list starts with one callback that does nothing.
  engine::CallbackList<> OnPointerDown;
  engine::CallbackList<> OnPointerUp;
  engine::CallbackList<> OnDrag;

  // The scene's subscriptions, added to the lists when the component is created.
  engine::UiEvent pointerDownBindings;
  engine::UiEvent pointerUpBindings;
  engine::UiEvent dragBindings;

  EventTriggerController();

  engine::EventTrigger* eventTrigger() const { return _eventTrigger.Get(); }

  void OnCreated() override { SetEventTriggers(); }

 private:
  void SetEventTriggers();
  engine::Ref<engine::EventTrigger> _eventTrigger;
};
