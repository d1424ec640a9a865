#pragma once
// A Tween is a cheap handle to a running change of a value over time. The state lives in the
// engine's TweenSystem; copies of a handle share it, and a handle outliving its tween (or the
// engine) only reads as inactive. The creation functions are in value_tweens.h and
// transform_tweens.h; sequences in sequence.h.
//
//   MoveLocalTo(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//
// Setters chain and take effect before the tween starts (the end of its delay).
#include <functional>
#include <memory>
#include <span>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenState;

// What a loop after the first does: start over, run backwards, or carry on from where the last
// one ended (each loop adds the change once more).
enum class LoopType { Restart, Yoyo, Incremental };
std::span<const EnumName<LoopType>> EnumNames(LoopType);

inline constexpr int kInfiniteLoops = -1;

class Tween {
 public:
  Tween() = default;  // empty: every call does nothing, every query reads as inactive
  explicit Tween(std::shared_ptr<TweenState> state) : state(std::move(state)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // The end value is added to the value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  // `loops` runs in all; kInfiniteLoops (-1) never ends. 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& OnComplete(std::function<void()> callback);
  // After every step that changed the value.
  Tween& OnUpdate(std::function<void()> callback);
  // The tween also ends (silently) when `owner` is destroyed.
  Tween& SetLink(const Destroyable& owner);

  // Ends the tween; with `complete` it first jumps to its end values and runs its completion.
  // Safe to call twice, on an ended tween, and from inside its own callbacks.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  bool IsSet() const { return state != nullptr; }
  bool IsActive() const;    // neither finished nor killed
  bool IsPlaying() const;   // active and not paused
  bool IsComplete() const;  // ran to its end
  // Seconds of the run after the delay: all loops (infinite for endless ones) or one loop.
  float Duration(bool includeLoops = true) const;
  // Seconds played since the delay ended: in all, or within the current loop.
  float Elapsed(bool includeLoops = true) const;

  const std::shared_ptr<TweenState>& State() const { return state; }

 protected:
  std::shared_ptr<TweenState> state;
};

}  // namespace engine
