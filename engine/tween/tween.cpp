/*
 * Implements the handle through which callers configure, control and query a tween. Each call acts
 * on the state shared by all copies of the handle, and an empty handle ignores setters and answers
 * queries with false or zero. Setters only store values, which the state reads as it runs.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tween_state.h"

namespace engine {

std::span<const EnumName<LoopType>> EnumNames(LoopType) {
  static constexpr EnumName<LoopType> names[] = {{"Restart", LoopType::Restart},
                                                 {"Yoyo", LoopType::Yoyo},
                                                 {"Incremental", LoopType::Incremental}};
  return names;
}

namespace {
// An empty function becomes null, so setting one clears the earlier callback.
TweenState::Callback Share(std::function<void()> callback) {
  if (!callback)
    return nullptr;
  return std::make_shared<const std::function<void()>>(std::move(callback));
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (state)
    state->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // This form also turns NaN into 0.
  if (state)
    state->delay = seconds > 0 ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (state)
    state->relative = relative;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (state) {
    // -5 becomes endless and 0 becomes one loop.
    state->loops = loops < 0 ? kInfiniteLoops : std::max(loops, 1);
    state->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (state)
    state->onComplete = Share(std::move(callback));
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (state)
    state->onUpdate = Share(std::move(callback));
  return *this;
}

Tween& Tween::SetLink(const Destroyable& owner) {
  if (state) {
    // Keeps a life token rather than a reference to the owner; a second call replaces the first
    // link.
    state->link = owner.Token();
    state->hasLink = true;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  // Held across the call: a completion callback may drop the last other handle.
  if (const std::shared_ptr<TweenState> keep = state)
    keep->Kill(complete);
}

void Tween::Pause() {
  if (state)
    state->paused = true;
}

void Tween::Play() {
  if (state)
    state->paused = false;
}

bool Tween::IsActive() const {
  // The target or link can be gone before the state has been marked as ended.
  return state && state->IsActive() && state->Alive();
}

bool Tween::IsPlaying() const {
  return IsActive() && !state->paused;
}

bool Tween::IsComplete() const {
  return state && state->IsComplete();
}

float Tween::Duration(bool includeLoops) const {
  if (!state)
    return 0.0f;
  return static_cast<float>(includeLoops ? state->RunSeconds() : state->LoopSeconds());
}

float Tween::Elapsed(bool includeLoops) const {
  if (!state)
    return 0.0f;
  const double run = state->RunSeconds();
  // The state's time includes the delay: 0.4 s into a 1 s delay gives -0.6, clamped to 0.
  const double played = std::clamp(state->Elapsed() - state->delay, 0.0, run);
  if (includeLoops)
    return static_cast<float>(played);
  const double loop = state->LoopSeconds();
  // fmod by zero would give NaN.
  if (loop <= 0)
    return 0.0f;
  // After three loops of 2 s, fmod(6, 2) would report 0 instead of a full loop.
  if (state->IsComplete())
    return static_cast<float>(loop);
  return static_cast<float>(std::fmod(played, loop));
}

}  // namespace engine
