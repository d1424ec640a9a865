#pragma once
// Delayed calls of a component's registered operation by name, after some seconds of game time.
// A call is dropped when its component is destroyed first.
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
class Engine;

class DelayedCalls {
 public:
  explicit DelayedCalls(Engine& engine) : engine(engine) {}

  // Returns false (and logs an error) when the component's type has no such operation.
  bool Add(Component& component, const std::string& operation, float seconds);
  void Cancel(const Component& component);
  // Runs every call due by `now`, earliest first, in the order they were made for equal times.
  void RunDue(double now);
  int PendingCount() const { return static_cast<int>(calls.size()); }

 private:
  struct Call {
    Ref<Component> component;
    const Component* key;
    std::string operation;
    double due;
    long long order;
  };
  Engine& engine;
  std::vector<Call> calls;
  long long nextOrder = 0;
};

}  // namespace engine
