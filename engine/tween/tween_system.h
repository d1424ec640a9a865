#pragma once
// The engine system that owns and advances every tween and sequence, after the frame hooks, the
// watches and the delayed calls (the frame's tween phase). Reached with
// engine.GetSystem<TweenSystem>().
//
// Timing: a tween made during frame N first advances in frame N's tween pass, by 0 seconds (so
// zero-length waits, and callbacks placed right after them, run in that pass); from frame N+1 on
// it advances by each frame's frame time. A tween made after frame N's pass, or between frames,
// advances by the frame time from frame N+1 on.
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Destroyable;
class TweenState;
class Transform;

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine) : engine(engine) {}
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void RunTweens(float frameSeconds) override;

  // Takes a new tween or sequence into the frame; the creation functions call this.
  void Add(std::shared_ptr<TweenState> state);
  // Ends every tween on `targetKey`, running on its own or inside a sequence; returns how many.
  int KillTweensOf(const void* targetKey, bool complete);
  void KillAll(bool complete = false);
  // Tweens and sequences now running on their own (the items of a sequence are not counted).
  int ActiveCount() const;

 private:
  Engine& engine;
  std::vector<std::shared_ptr<TweenState>> tweens;  // in creation order
};

// Ends the tweens made on `target` (with TweenTo) or on a transform (the transform tweens);
// with `complete` each first jumps to its end and runs its completion. The engine is the
// target's own where it has one (components, scene objects), else the current engine.
int KillTweensOf(const Destroyable& target, bool complete = false);
int KillTweensOf(const Transform& target, bool complete = false);
int KillTweensOf(Engine& engine, const Destroyable& target, bool complete = false);

}  // namespace engine
