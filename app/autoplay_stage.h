#pragma once
// One kind of stage the built-in player can play. Each kind lives in its own file
// (app/autoplay_<kind>.cpp) and registers itself with `AutoplayStageRegistration`, so a new stage
// kind adds a file and touches nothing else.
//
// After every scene load, once the stage is on screen (screen state `Game`, no load pending), the
// built-in player asks every registered kind, highest `Priority()` first, whether the loaded stage
// is its kind (`Claims`), and keeps the first that says yes for the rest of that stage. `Claims`
// may search the scene and keep what it finds: the objects live as long as the stage. `Play` is
// then called once a frame while the screen state is `Game`; it gives input only through the
// player's own pointer operations, never by calling the game.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {
class Button;
}

class Autoplay;

class AutoplayStage {
 public:
  virtual ~AutoplayStage() = default;
  // Kinds with a higher priority are asked first; the catch-all shooting kind is 0.
  virtual int Priority() const { return 10; }
  // Whether the loaded stage is of this kind; may keep references to the stage's objects.
  virtual bool Claims(engine::Engine& engine) = 0;
  // One frame of play; `clear` says whether to clear the stage or to miss it.
  virtual void Play(Autoplay& player, bool clear) = 0;
};

using AutoplayStageFactory = std::function<std::unique_ptr<AutoplayStage>()>;

// Every registered kind's factory, in registration order.
std::vector<AutoplayStageFactory>& AutoplayStageKinds();

// `static AutoplayStageRegistration<MyKind> registration;` in the kind's file.
template <typename T>
struct AutoplayStageRegistration {
  AutoplayStageRegistration() {
    AutoplayStageKinds().push_back([] { return std::make_unique<T>(); });
  }
};
