#pragma once
// Countdowns of physics steps: the first `steps` items of the stream of physics steps, each seen
// by `onStep`, then `onComplete` in the same step as the last. `onStep` returns false to stop the
// countdown there; a stopped countdown never completes. With 0 steps the countdown completes at
// once, before StepCountdown returns. Bound to `owner`: it ends, silently, with it.
#include <functional>

#include "engine/reactive/watch.h"

namespace engine {

Subscription StepCountdown(Component& owner, int steps, std::function<bool()> onStep,
                           std::function<void()> onComplete);

}  // namespace engine
