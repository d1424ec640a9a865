#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/ui/canvas.h"

namespace engine {

void OperationBinding::Call() const {
  Component* c = target.Get();
  if (!c || !c->Type())
    return;
  if (const OperationInfo* op = c->Type()->FindOperation(operation)) {
    c->GetEngine().CallHook(*c, [&] { op->call(c->Type()->self(*c)); });
  }
}

void UiEvent::Invoke() const {
  // A listener may load a scene or change the listeners; walk a copy.
  const auto copy = listeners;
  for (const auto& listener : copy)
    listener();
  for (const auto& binding : bindings)
    binding.Call();
}

bool Selectable::IsInteractable() const {
  if (!interactable)
    return false;
  // The walk starts at the control's own object; a disabled group blocks nothing.
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (CanvasGroup* group : t->Object().GetComponents<CanvasGroup>()) {
      if (group->Enabled() && !group->interactable)
        return false;
    }
  }
  return true;
}

void Button::Click() {
  // A listener's fault is the button's, logged with its object; a bound operation's is its own
  // component's (OperationBinding::Call).
  GetEngine().CallHook(*this, [&] { onClick.Invoke(); });
}

void Toggle::SetIsOn(bool value) {
  if (isOn == value)
    return;
  // Stored before the listeners run, so one that sets the same value again returns at once instead
  // of recursing.
  isOn = value;
  const auto copy = onValueChanged;
  for (const auto& listener : copy)
    listener(isOn);
}

}  // namespace engine
