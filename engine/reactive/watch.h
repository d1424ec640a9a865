#pragma once
// Watching a value: a watch reads it through a selector and emits it to a reaction at once when
// started, then once per frame (in the frame's watch pass) only when it differs from the value
// last emitted. A change undone between two reads is never seen. A watch ends with its owner, and
// runs whether or not the owner's object is active.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

// Ends what it was handed when disposed; copies share one state.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<bool> alive) : alive(std::move(alive)) {}
  void Dispose() {
    if (alive)
      *alive = false;
  }
  bool IsActive() const { return alive && *alive; }

 private:
  std::shared_ptr<bool> alive;
};

class WatchSystem : public EngineSystem {
 public:
  explicit WatchSystem(Engine& engine) : engine(engine) {}
  void RunWatches() override;
  void RunPhysicsStepStream(float dt) override;

  // A per-frame check bound to `owner`; returns false to end itself.
  Subscription AddFrameCheck(const Destroyable& owner, std::function<bool()> check);
  // A callback for every physics step, before the simulation steps, bound to `owner`.
  Subscription AddPhysicsStepCheck(const Destroyable& owner, std::function<bool()> check);

 private:
  struct Entry {
    LifeToken owner;
    const Component* component;  // the owner, when it is one: a fault in the check is its
    std::shared_ptr<bool> alive;
    std::function<bool()> check;
  };
  static void Run(Engine& engine, std::vector<Entry>& entries);
  Engine& engine;
  std::vector<Entry> frameChecks;
  std::vector<Entry> stepChecks;
};

// Starts a watch: `reaction` gets the current value before this returns, then every change.
template <class T>
Subscription Watch(Component& owner, std::function<T()> selector,
                   std::function<void(const T&)> reaction) {
  auto last = std::make_shared<T>(selector());
  reaction(*last);
  return owner.GetEngine().GetSystem<WatchSystem>().AddFrameCheck(
      owner, [selector = std::move(selector), reaction = std::move(reaction), last]() {
        T now = selector();
        if (!(now == *last)) {
          *last = now;
          reaction(*last);
        }
        return true;
      });
}

// The same watch, its values taken in overlapping pairs (previous, current): the first pair is
// the value at start and the first change.
template <class T>
Subscription WatchPairs(Component& owner, std::function<T()> selector,
                        std::function<void(const T& previous, const T& current)> reaction) {
  auto last = std::make_shared<T>(selector());
  return owner.GetEngine().GetSystem<WatchSystem>().AddFrameCheck(
      owner, [selector = std::move(selector), reaction = std::move(reaction), last]() {
        T now = selector();
        if (!(now == *last)) {
          const T previous = *last;
          *last = now;
          reaction(previous, *last);
        }
        return true;
      });
}

// The stream of physics steps: `onStep` runs in each of the next `count` steps (every step when
// count is negative), then the subscription ends by itself. Bound to `owner`.
Subscription EveryPhysicsStep(Component& owner, std::function<void()> onStep, int count = -1);

}  // namespace engine
