#pragma once
// A Sequence is a tween made of other tweens, waits and callbacks laid out on one timeline:
//
//   MakeSequence(engine)
//       .Append(FadeTo(image, 1, 0.5f).SetEase(Ease::InSine))
//       .AppendInterval(2)
//       .Append(FadeTo(image, 0, 0.5f).SetEase(Ease::OutSine))
//       .OnComplete([] { StartStage(); });
//
// Tweens placed in a sequence are driven by it, not on their own, and read their start values
// when the timeline reaches them. Items are added before the sequence first runs (the tween pass
// of the frame it was made in); a sequence that has started, or one placed inside another, takes
// no more. A callback at the end of the timeline runs in the same pass as the completion.
#include <functional>

#include "engine/tween/tween.h"

namespace engine {

class Engine;

class Sequence : public Tween {
 public:
  Sequence() = default;  // empty, like an empty Tween

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the same time as the item (tween, interval or callback) added last.
  Sequence& Join(const Tween& tween);
  // At `atSeconds` from the start; the timeline grows to hold it.
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

  // The Tween setters, chaining as a Sequence. A sequence's ease (Linear unless set) bends its
  // whole timeline; Incremental loops restart like Restart ones.
  Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Chain(Tween::SetLoops(loops, type));
  }
  Sequence& OnComplete(std::function<void()> callback) {
    return Chain(Tween::OnComplete(std::move(callback)));
  }
  Sequence& OnUpdate(std::function<void()> callback) {
    return Chain(Tween::OnUpdate(std::move(callback)));
  }
  Sequence& SetLink(const Destroyable& owner) { return Chain(Tween::SetLink(owner)); }

 private:
  friend Sequence MakeSequence(Engine& engine);
  explicit Sequence(std::shared_ptr<TweenState> state) : Tween(std::move(state)) {}
  Sequence& Chain(Tween&) { return *this; }
};

// An empty sequence, running from this frame's tween pass.
Sequence MakeSequence(Engine& engine);

}  // namespace engine
