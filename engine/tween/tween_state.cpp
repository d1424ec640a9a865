#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.h"

namespace engine {

TweenState::TweenState(Engine& engine)
    : engine(&engine), createdFrame(engine.GetClock().FrameCount()) {}

bool TweenState::Alive() const {
  if (hasTarget && target.expired())
    return false;
  return !(hasLink && link.expired());
}

double TweenState::RunSeconds() const {
  if (loops < 0)
    return std::numeric_limits<double>::infinity();
  return LoopSeconds() * std::max(loops, 1);
}

int TweenState::LastLoop() const {
  return std::max(loops, 1) - 1;
}

template <class F>
bool TweenState::Guard(F&& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    // A getter or setter that throws would throw again every frame: the tween ends here.
    LogError(std::string("Tween callback: ") + e.what());
    killed = true;
    return false;
  }
}

void TweenState::Show(int loop, double progress) {
  const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
  Render(loop, backwards ? 1.0 - progress : progress);
}

void TweenState::Goto(double time) {
  if (!IsActive())
    return;
  if (!Alive()) {
    Kill(false);
    return;
  }
  elapsed = time;
  if (!begun) {
    if (time + kEpsilon < delay)
      return;
    begun = true;
    if (!Guard([this] { Begin(); }))
      return;
    if (!IsActive())
      return;
  }
  const double local = time - delay;
  if (local + kEpsilon < 0) {
    // Driven back into its delay by a sequence running backwards.
    Guard([this] { Show(0, 0.0); });
    return;
  }
  if (loops >= 0 && local + kEpsilon >= RunSeconds()) {
    if (!Guard([this] { Show(LastLoop(), 1.0); }))
      return;
    if (IsActive())
      ReachEnd();
    return;
  }
  const double loopSeconds = LoopSeconds();
  int loop = 0;
  double progress = 1.0;
  if (loopSeconds > 0) {
    const double at = std::max(local, 0.0);
    loop = static_cast<int>(std::floor((at + kEpsilon) / loopSeconds));
    progress = std::clamp((at - loop * loopSeconds) / loopSeconds, 0.0, 1.0);
  }
  if (!Guard([&] { Show(loop, progress); }))
    return;
  if (IsActive())
    RunCallback(onUpdate);
}

void TweenState::ReachEnd() {
  if (endReached)
    return;
  endReached = true;
  // Finished before the callbacks run, so that a Kill from inside them is a no-op.
  if (!nested)
    MarkComplete();
  RunCallback(onUpdate);
  Finished();
  RunCallback(onComplete);
}

void TweenState::MarkComplete() {
  if (!IsActive())
    return;
  completed = true;
  ForEachChild([](const std::shared_ptr<TweenState>& child) { child->MarkComplete(); });
}

void TweenState::Kill(bool complete) {
  if (!IsActive())
    return;
  if (complete && Alive()) {
    bool ready = true;
    if (!begun) {
      begun = true;
      ready = Guard([this] { Begin(); });
    }
    if (ready && IsActive()) {
      int loop = LastLoop();
      if (loops < 0) {
        // An endless tween completes at the end of the loop it is in.
        const double loopSeconds = LoopSeconds();
        const double local = std::max(elapsed - delay, 0.0);
        loop = loopSeconds > 0 ? static_cast<int>(std::floor(local / loopSeconds)) : 0;
      }
      if (Guard([&] { Show(loop, 1.0); }) && IsActive())
        ReachEnd();
    }
  }
  if (IsActive())
    killed = true;
  ForEachChild([](const std::shared_ptr<TweenState>& child) { child->Kill(false); });
}

void TweenState::Rewind() {
  // A target gone since this item last ran must not be written to.
  if (!Alive())
    Kill(false);
  if (begun && IsActive())
    Guard([this] { Show(0, 0.0); });
  ResetRun();
}

void TweenState::ResetRun() {
  elapsed = 0;
  endReached = false;
}

void TweenState::Release() {
  onComplete.reset();
  onUpdate.reset();
}

void TweenState::Detach() {
  if (IsActive())
    killed = true;
  ForEachChild([](const std::shared_ptr<TweenState>& child) { child->Detach(); });
  engine = nullptr;
  Release();
}

void TweenState::RunCallback(const Callback& callback) {
  if (!callback || !*callback)
    return;
  // Held here so that the callback may replace or drop its own closure while it runs.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const Callback keep = callback;
  try {
    (*keep)();
  } catch (const std::exception& e) {
    LogError(std::string("Tween callback: ") + e.what());
  }
}

void TweenState::LogError(const std::string& text) const {
  if (engine)
    engine->GetLog().Error(text);
}

}  // namespace engine
