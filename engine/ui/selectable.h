#pragma once
// Buttons and toggles (drop-down lists are in dropdown.h). Their actions are callbacks added in
// code or operations bound by name in the scene file.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace engine {

// An operation of a component, bound in scene data: {"target": "/UI/Clear", "operation":
// "OnClickNextButton"} (the component is the first on the target with that operation).
struct OperationBinding {
  Ref<Component> target;
  std::string operation;
  void Call() const;
};

// Listeners added in code and bindings from the scene, called in that order.
class UiEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners.clear(); }
  void Invoke() const;
  std::vector<OperationBinding> bindings;

 private:
  std::vector<std::function<void()>> listeners;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { pressed = IsInteractable(); }
  void OnPointerUp(const PointerEventData&) override { pressed = false; }
  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable())
      Click();
  }
  virtual void Click() {}
  // Clicks now when it takes clicks: a control that acts on the press rather than the release
  // binds this to its pointer-down.
  void Press() {
    if (IsInteractable())
      Click();
  }
  bool interactable = true;
  // Takes no more clicks: a one-touch control binds this after its action.
  void Lock() { interactable = false; }
  bool IsInteractable() const;  // itself and every canvas group above it
  bool pressed = false;         // the pointer went down on it and is still held
};

class Button : public Selectable {
 public:
  UiEvent onClick;
  // What a click does: runs onClick.
  void Click() override;
};

class Toggle : public Selectable {
 public:
  bool isOn = false;
  std::vector<std::function<void(bool)>> onValueChanged;
  void SetIsOn(bool value);  // tells the listeners when it changes
  void Click() override { SetIsOn(!isOn); }
};

}  // namespace engine
