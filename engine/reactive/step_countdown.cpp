/*
 * Runs a countdown as a physics step check that returns false to end itself.
 */
#include "engine/reactive/step_countdown.h"

#include <memory>

namespace engine {

Subscription StepCountdown(Component& owner, int steps, std::function<bool()> onStep,
                           std::function<void()> onComplete) {
  if (steps <= 0) {
    if (onComplete)
      onComplete();
    return {};
  }
  // Shared, because WatchSystem::Run calls a fresh copy of the check each pass; an int captured by
  // value would start over.
  auto remaining = std::make_shared<int>(steps);
  return owner.GetEngine().GetSystem<WatchSystem>().AddPhysicsStepCheck(
      owner, [remaining, onStep = std::move(onStep), onComplete = std::move(onComplete)]() {
        if (onStep && !onStep())
          return false;
        if (--*remaining > 0)
          return true;
        if (onComplete)
          onComplete();
        return false;
      });
}

}  // namespace engine
