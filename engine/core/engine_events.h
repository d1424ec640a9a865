#pragma once
// Engine events: typed notices raised where something happens, for those that must act on it
// (the program's stop conditions, the page's storage copy, the built-in player). Any type can be
// an event; the engine's own are below, and the game adds its own the same way. Listeners hear
// an event in the order they were added, at once, inside the call that raises it.
//
//   engine.Events().Listen<StageResultEvent>([](const StageResultEvent& e) { ... });
//   engine.Events().Raise(StageResultEvent{...});
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// A scene finished loading, before its first frame.
struct SceneLoadedEvent {
  int index = -1;
  std::string name;
};

// The store's file was written whole (Preferences::Save succeeded): `dataDir` now holds the new
// record, and copying the folder elsewhere (the browser's storage) keeps it.
struct SaveCompletedEvent {
  std::string dataDir;
};

// Raised by the game. A stage ended: the screen state turned to Clear or Failed.
struct StageResultEvent {
  int stage = 0;
  bool cleared = false;
  double seconds = 0;  // since the stage's scene loaded
};

// The screen that shows a stage's result (cleared or failed) came up.
struct ResultScreenShownEvent {};

// The run was asked to end (Engine::RequestQuit), with its reason; the frame goes on to its end.
struct RunEndingEvent {
  std::string reason;
};

class EngineEvents {
 public:
  template <class E>
  void Listen(std::function<void(const E&)> listener) {
    auto& list = listeners[std::type_index(typeid(E))];
    list.push_back(
        [listener = std::move(listener)](const void* e) { listener(*static_cast<const E*>(e)); });
  }
  template <class E>
  void Raise(const E& event) {
    const auto it = listeners.find(std::type_index(typeid(E)));
    if (it == listeners.end())
      return;
    // A listener may add listeners: the ones present when the event was raised hear it.
    const auto current = it->second;
    for (const auto& listener : current)
      listener(&event);
  }

 private:
  std::map<std::type_index, std::vector<std::function<void(const void*)>>> listeners;
};

}  // namespace engine
