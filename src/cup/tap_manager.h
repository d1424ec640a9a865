#pragma once
// The scene's tap receiver: an interface element over the play area whose every click (a press
// and release on it) calls its listeners. Found in the engine's loaded scenes on first use, and
// again once the scene that held it is gone.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/callback_list.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Engine;
}

class TapManager : public engine::Component, public engine::PointerClickHandler {
 public:
  static TapManager* i(engine::Engine& engine);

  void AddListener(const engine::Callback<>& onTapped) { _onTapped.Add(onTapped); }
  void RemoveListener(const engine::Callback<>& onTapped) { _onTapped.Remove(onTapped); }

  void OnPointerClick(const engine::PointerEventData& data) override;

 private:
  static inline engine::Ref<TapManager> _i;
  engine::CallbackList<> _onTapped;
};
