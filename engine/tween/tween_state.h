#pragma once
// The state behind a Tween handle: timing, loops, callbacks and lifetime, shared by every kind of
// tween (values, paths, punches, delayed calls) and by sequences. Only the tween layer's own
// sources include this; callers see the handles of tween.h and sequence.h.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;

class TweenState {
 public:
  using Callback = std::shared_ptr<const std::function<void()>>;

  // Accumulated frame times drift by a few ulps; a point in time this close counts as reached,
  // so 30 frames of 1/60 s finish a 0.5 s tween.
  static constexpr double kEpsilon = 1e-5;

  explicit TweenState(Engine& engine);
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  // ---- settings (set through the handle before the tween starts) ----
  Ease ease = kDefaultEase;
  float delay = 0.0f;     // seconds before the first loop begins
  float duration = 0.0f;  // seconds of one loop (sequences compute theirs)
  int loops = 1;          // -1 repeats for ever
  LoopType loopType = LoopType::Restart;
  bool relative = false;  // the end value is an offset from the start value
  Callback onComplete;
  Callback onUpdate;
  const void* targetKey = nullptr;  // what KillTweensOf compares
  LifeToken target;
  bool hasTarget = false;
  LifeToken link;
  bool hasLink = false;

  // ---- run state ----
  Engine* engine;          // null once the engine's tween system is gone
  long long createdFrame;  // the clock's frame count when made
  bool paused = false;
  bool nested = false;  // driven by a sequence, not by the tween system

  bool IsActive() const { return !killed && !completed; }
  bool IsComplete() const { return completed; }
  bool IsBegun() const { return begun; }
  // Whether the target and the link are still there.
  bool Alive() const;

  // Seconds of one loop, and of the whole run after the delay (infinite for endless loops).
  virtual double LoopSeconds() const { return duration; }
  double RunSeconds() const;
  // Delay plus the whole run; a sequence lays out its items by this.
  double TotalSeconds() const { return delay + RunSeconds(); }
  double Elapsed() const { return elapsed; }

  // Moves the tween to `time` seconds after its creation (delay included): begins it when its
  // delay is over, shows the value due, runs the update and, on reaching the end, the completion.
  void Goto(double time);
  void Advance(double seconds) { Goto(elapsed + seconds); }
  // Ends the tween; with `complete` it first jumps to its end and runs its completion.
  void Kill(bool complete);
  // Ends the tween as finished without jumping anywhere (a sequence ending ends its items).
  void MarkComplete();
  // Lets the completion run again in the next pass of an enclosing sequence's loop.
  void NewPass() { endReached = false; }
  // Back to the start values, ready to play again (a restarting sequence rewinds its items).
  virtual void Rewind();
  // Items of a sequence, for lookups by target and for ending them with it.
  virtual void ForEachChild(
      const std::function<void(const std::shared_ptr<TweenState>&)>& /*visit*/) {}
  // Drops every closure, so that handles captured in callbacks cannot keep each other alive.
  virtual void Release();
  // Called when the engine goes: nothing may touch it afterwards.
  void Detach();

  // Runs a user callback; an exception it throws is logged and the frame goes on.
  void RunCallback(const Callback& callback);
  void LogError(const std::string& text) const;

 protected:
  // Reads the start values (once, when the delay is over).
  virtual void Begin() {}
  // Shows loop `loop` at `progress` (0..1 of the loop, yoyo direction already applied).
  virtual void Render(int loop, double progress) = 0;
  // Runs at the end, before the completion callback (a delayed call's action).
  virtual void Finished() {}
  // Back to the start of the run without showing anything (for a rewinding sequence).
  void ResetRun();

  bool killed = false;
  bool completed = false;

 private:
  // Calls `step` and reports whether it ran cleanly; a throwing getter or setter ends the tween.
  template <class F>
  bool Guard(F&& step);
  void Show(int loop, double progress);
  void ReachEnd();
  int LastLoop() const;

  double elapsed = 0;
  bool begun = false;
  bool endReached = false;  // the completion ran in this pass through the run
};

}  // namespace engine
