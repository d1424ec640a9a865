/*
 * Queues tweens, waits and callbacks as an ordered list of requests, then plays them by moving one
 * position along a timeline. The public calls forward to the shared state, which accepts requests
 * only until it begins. Begin lays the requests out as items sorted by start time, and each later
 * Render turns loop progress into a target time and seeks there. A seek visits the items in travel
 * order, firing the callbacks it crosses and moving the child tweens it touches. Children are
 * marked nested, so this state sets their time and rewinds them between loops.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_state.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

// Being below every real time, this makes the first seek run forward and cross a callback placed
// at exactly 0.
constexpr double kNotStarted = -std::numeric_limits<double>::infinity();

class SequenceState final : public TweenState {
 public:
  enum class Place { End, WithLast, At };

  // The base class default ease would bend the whole timeline on top of each child's own ease.
  explicit SequenceState(Engine& engine) : TweenState(engine) { ease = Ease::Linear; }

  void AddTween(Place place, double at, const Tween& tween);
  void AddInterval(double seconds);
  void AddCallback(double at, std::function<void()> callback);  // at < 0: at the end

  // Until Begin fixes the length, requests can still arrive, so each call measures them afresh.
  double LoopSeconds() const override { return laidOut ? length : Layout(nullptr); }

  void ForEachChild(const std::function<void(const std::shared_ptr<TweenState>&)>& visit) override {
    // By index: a callback run from `visit` may add to a sequence that has not started.
    for (size_t i = 0; i < ops.size(); ++i) {
      if (const std::shared_ptr<TweenState> child = ops[i].tween)
        visit(child);
    }
  }

  // Shows nothing for the sequence itself; the children restore their own start values. The layout
  // is kept, since the base class calls Begin only once.
  void Rewind() override {
    RewindItems();
    position = kNotStarted;
    currentLoop = -1;
    ResetRun();
  }

  void Release() override {
    for (Op& op : ops) {
      if (op.tween)
        op.tween->Release();
    }
    ops.clear();
    items.clear();
    TweenState::Release();
  }

 protected:
  void Begin() override;
  void Render(int loop, double progress) override;

 private:
  // What was asked for, in order; laid out into items when the sequence starts.
  struct Op {
    enum class Kind { Tween, Interval, Callback } kind;
    Place place = Place::End;
    double at = 0;  // seconds: the insertion time, or the interval's length
    std::shared_ptr<TweenState> tween;
    Callback callback;
  };
  struct Item {
    double start;
    double length;
    std::shared_ptr<TweenState> tween;  // or
    Callback callback;
  };

  bool CanAdd();
  double Layout(std::vector<Item>* out) const;
  void SeekTo(double target);
  void Visit(Item& item, double from, double target, bool forward);
  void RewindItems();

  std::vector<Op> ops;
  std::vector<Item> items;  // by start time
  double length = 0;
  bool laidOut = false;
  // Compared with the next target to find direction and crossed callbacks.
  double position = kNotStarted;  // seconds into the current loop's timeline
  int currentLoop = -1;
};

// A child with endless loops plays one loop inside a sequence.
double ChildSeconds(const TweenState& child) {
  // With a 0.5 s delay and a 2 s endless loop this gives 2.5; TotalSeconds would be infinite and
  // push every later item out of reach.
  return child.loops < 0 ? child.delay + child.LoopSeconds() : child.TotalSeconds();
}

// An ended sequence refuses silently; a begun or nested one logs, because its items or its place
// in the parent may already be laid out.
bool SequenceState::CanAdd() {
  if (!IsActive())
    return false;
  if (IsBegun() || nested) {
    LogError("Sequence: items cannot be added once it has started or is inside another sequence");
    return false;
  }
  return true;
}

void SequenceState::AddTween(Place place, double at, const Tween& tween) {
  const std::shared_ptr<TweenState>& child = tween.State();
  if (!child || !CanAdd())
    return;
  // One child must have one driver, and a sequence holding itself would make Layout recurse
  // without end.
  if (child.get() == this || child->nested || child->IsBegun()) {
    LogError("Sequence: a tween that has started or belongs to a sequence cannot be added");
    return;
  }
  // Besides naming the driver, this keeps the child from being marked complete at its end, so a
  // later loop can play it again.
  child->nested = true;
  ops.push_back({Op::Kind::Tween, place, std::max(at, 0.0), child, nullptr});
}

void SequenceState::AddInterval(double seconds) {
  if (!CanAdd())
    return;
  ops.push_back({Op::Kind::Interval, Place::End, std::max(seconds, 0.0), nullptr, nullptr});
}

void SequenceState::AddCallback(double at, std::function<void()> callback) {
  if (!CanAdd())
    return;
  // Wrapped even when the function is empty: Visit tells callbacks from tweens by this pointer
  // being set.
  auto shared = std::make_shared<const std::function<void()>>(std::move(callback));
  ops.push_back({Op::Kind::Callback, at < 0 ? Place::End : Place::At, std::max(at, 0.0), nullptr,
                 std::move(shared)});
}

double SequenceState::Layout(std::vector<Item>* out) const {
  double end = 0;
  double lastStart = 0;
  std::vector<Item> laid;
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::Kind::Interval:
        // A wait makes no item, but a tween joined to it starts together with the wait.
        lastStart = end;
        end += op.at;
        break;
      case Op::Kind::Callback: {
        const double start = op.place == Place::At ? op.at : end;
        laid.push_back({start, 0, nullptr, op.callback});
        lastStart = start;
        end = std::max(end, start);
        break;
      }
      case Op::Kind::Tween: {
        const double seconds = ChildSeconds(*op.tween);
        const double start = op.place == Place::End        ? end
                             : op.place == Place::WithLast ? lastStart
                                                           : op.at;
        if (op.place != Place::WithLast)
          lastStart = start;
        laid.push_back({start, seconds, op.tween, nullptr});
        // A short joined tween must not pull the end back: 0.5 s beside 2 s still ends at 2.
        end = std::max(end, start + seconds);
        break;
      }
    }
  }
  if (out) {
    // Stable, so items that start together are visited in the order they were added.
    std::stable_sort(laid.begin(), laid.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    *out = std::move(laid);
  }
  return end;
}

void SequenceState::Begin() {
  length = Layout(&items);
  laidOut = true;
  for (Item& item : items) {
    if (item.tween && item.tween->loops < 0) {
      LogError("Sequence: an endlessly looping tween plays one loop inside a sequence");
      // Left endless, a restarting child would show the start of a second loop on reaching its
      // length, not its end values.
      item.tween->loops = 1;
    }
  }
}

void SequenceState::Render(int loop, double progress) {
  // EaseValue takes a float; the linear path keeps the time in double.
  const double eased =
      ease == Ease::Linear ? progress : EaseValue(ease, static_cast<float>(progress));
  const double target = eased * length;
  if (loop != currentLoop) {
    if (currentLoop >= 0) {
      // Finish the loop in progress first, so its remaining items and callbacks still run.
      const bool wasBackwards = loopType == LoopType::Yoyo && currentLoop % 2 == 1;
      // On a 2 s timeline, a step from 1.9 to 0.1 of the next loop first seeks to 2, so a callback
      // at 2 still fires.
      SeekTo(wasBackwards ? 0 : length);
      if (!IsActive())
        return;
      // A yoyo loop continues from the turning point instead, and a callback exactly there is not
      // crossed a second time.
      if (loopType != LoopType::Yoyo) {
        RewindItems();
        position = kNotStarted;
      }
      for (Item& item : items) {
        // Yoyo children are not rewound, so their end callbacks would otherwise stay spent after
        // the first pass.
        if (item.tween)
          item.tween->NewPass();
      }
    }
    currentLoop = loop;
  }
  SeekTo(target);
}

void SequenceState::SeekTo(double target) {
  const double from = position;
  // Stored before any visit, so a seek made from inside a callback starts here and does not fire
  // the same callback again.
  position = target;
  const bool forward = target >= from;
  // By index and in time order (reversed when running backwards); the items do not change once
  // the sequence has started, but a callback may end the sequence.
  if (forward) {
    for (size_t i = 0; i < items.size() && IsActive(); ++i)
      Visit(items[i], from, target, true);
  } else {
    for (size_t i = items.size(); i-- > 0 && IsActive();)
      Visit(items[i], from, target, false);
  }
}

void SequenceState::Visit(Item& item, double from, double target, bool forward) {
  if (item.callback) {
    const double at = item.start;
    // The start of the step is excluded and its target included, so adjoining steps fire a
    // callback once: 0.9 to 1.0 fires one at 1, and 1.0 to 1.1 does not.
    const bool crossed = forward ? from + kEpsilon < at && at <= target + kEpsilon
                                 : target <= at + kEpsilon && at + kEpsilon < from;
    if (crossed)
      RunCallback(item.callback);
    return;
  }
  // A copy, so the child survives its own Goto even if a callback empties the item list.
  const std::shared_ptr<TweenState> child = item.tween;
  if (!child->IsActive())
    return;
  const double start = item.start;
  const double end = item.start + item.length;
  // Skips children the step does not touch. A child from 1 to 1.5 is still visited by a step from
  // 0.9 to 2 and gets its full 0.5 s, so a long frame cannot jump over it.
  if (forward ? target + kEpsilon < start || from > end + kEpsilon
              : target > end + kEpsilon || from + kEpsilon < start) {
    return;
  }
  child->Goto(std::clamp(target - start, 0.0, item.length));
}

// Children not yet begun have shown nothing and are skipped. Begun ones keep the start values they
// first read, so each loop replays from the same place.
void SequenceState::RewindItems() {
  // Latest first, so that of several items on one value the earliest start value wins.
  for (size_t i = items.size(); i-- > 0;) {
    const std::shared_ptr<TweenState> child = items[i].tween;
    if (child && child->IsBegun())
      child->Rewind();
  }
}

// The unchecked cast relies on a non-empty Sequence getting its state from MakeSequence. Callers
// test for an empty handle first.
SequenceState* Of(const std::shared_ptr<TweenState>& state) {
  return static_cast<SequenceState*>(state.get());
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (state)
    Of(state)->AddTween(SequenceState::Place::End, 0, tween);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (state)
    Of(state)->AddTween(SequenceState::Place::WithLast, 0, tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (state)
    Of(state)->AddTween(SequenceState::Place::At, atSeconds, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (state)
    Of(state)->AddInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (state)
    Of(state)->AddCallback(-1, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  // Clamped here because AddCallback takes a negative time to mean the end; -2 must become 0, not
  // an append.
  if (state)
    Of(state)->AddCallback(std::max(atSeconds, 0.0f), std::move(callback));
  return *this;
}

Sequence MakeSequence(Engine& engine) {
  auto state = std::make_shared<SequenceState>(engine);
  // Registered while still empty; the caller fills it through the returned handle before its first
  // run lays it out.
  engine.GetSystem<TweenSystem>().Add(state);
  return Sequence(std::move(state));
}

}  // namespace engine
