#pragma once
// The game's process-wide values (the `i` records and the two states of Variables) start over as
// a new run's with one call of ResetSingletons: between the games of a test, or wherever one
// process starts the game again. Each value registers itself where it is defined, the records on
// their first use through RunSingleton and each TracedState on construction, so a new one cannot
// be left out of the reset.
#include <functional>

// Sets every registered value back to how a new run starts it, in the order they registered.
void ResetSingletons();
// Adds `reset` to what ResetSingletons does.
void OnResetSingletons(std::function<void()> reset);

// The one instance of the record T, for T::i(); a reset makes it a default T again.
template <class T>
T& RunSingleton() {
  static T instance;
  static const bool registered = (OnResetSingletons([] { instance = T{}; }), true);
  (void)registered;
  return instance;
}
