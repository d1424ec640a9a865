#pragma once
// The two process-wide values the whole flow hangs on. Setting one does nothing by itself:
// screens and game-state handlers watch them once per frame. Each change is written to the trace
// of the engine it is set on, where it happens. A new run starts both at their first value
// (Game).
#include <string>

#include "src/core/screen_state.h"
#include "src/core/singletons.h"

namespace engine {
class Engine;
}

template <class E>
class TracedState {
 public:
  explicit TracedState(const char* traceEvent) : traceEvent(traceEvent) {
    OnResetSingletons([this] { value = E{}; });
  }
  // Registered by address with the reset.
  TracedState(const TracedState&) = delete;
  TracedState& operator=(const TracedState&) = delete;
  void Set(engine::Engine& engine, E next) {
    if (next != value) {
      const E previous = value;
      value = next;
      Changed(engine, previous);
    }
  }
  operator E() const { return value; }
  E Get() const { return value; }

 private:
  void Changed(engine::Engine& engine, E previous);
  const char* traceEvent;
  E value{};
};

class Variables {
 public:
  static inline TracedState<ScreenState> screenState{"screen_state"};
  static inline TracedState<GameState> gameState{"game_state"};
};
