#pragma once
// The two process-wide values the whole flow hangs on. Assigning one does nothing by itself:
// screens and game-state handlers watch them once per frame. Each change is written to the trace
// where it happens. A new run starts both at their first value (Game).
#include <string>

#include "src/core/screen_state.h"
#include "src/core/singletons.h"

template <class E>
class TracedState {
 public:
  explicit TracedState(const char* traceEvent) : traceEvent(traceEvent) {
    OnResetSingletons([this] { *this = E{}; });
  }
  // Registered by address with the reset.
  TracedState(const TracedState&) = delete;
  TracedState& operator=(const TracedState&) = delete;
  TracedState& operator=(E next) {
    if (next != value) {
      const E previous = value;
      value = next;
      Changed(previous);
    }
    return *this;
  }
  operator E() const { return value; }
  E Get() const { return value; }

 private:
  void Changed(E previous);
  const char* traceEvent;
  E value{};
};

class Variables {
 public:
  static inline TracedState<ScreenState> screenState{"screen_state"};
  static inline TracedState<GameState> gameState{"game_state"};
};
