/*
 * Builds two kinds of tween: one drives a value through a getter and a setter, the other only
 * waits and then runs an action. Both go through Launch, which fills in duration and target, hands
 * the state to the tween system and returns a handle sharing it. The system's frame pass then
 * advances the state until it ends.
 */
#include "engine/tween/value_tweens.h"

#include "engine/core/engine.h"
#include "engine/tween/property_tween.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

// A tween that changes nothing and runs an action when it ends.
class CallTween final : public TweenState {
 public:
  CallTween(Engine& engine, std::function<void()> action)
      : TweenState(engine),
        action(std::make_shared<const std::function<void()>>(std::move(action))) {}

  // The tween system calls this on ended tweens, so what the action captured can be freed while a
  // handle still holds the state.
  void Release() override {
    action.reset();
    TweenState::Release();
  }

 protected:
  void Render(int /*loop*/, double /*progress*/) override {}
  void Finished() override { RunCallback(action); }

 private:
  Callback action;
};

}  // namespace

Tween Launch(std::shared_ptr<TweenState> state, float seconds, LifeToken target,
             const void* targetKey) {
  state->duration = seconds > 0 ? seconds : 0.0f;  // NaN too
  state->target = std::move(target);
  // Decided by the key, not the token: DelayedCall passes a null key with an empty token, so its
  // state counts as having no target.
  state->hasTarget = targetKey != nullptr;
  state->targetKey = targetKey;
  Engine& engine = *state->engine;
  // Add gets a copy of the pointer, since the handle below still needs the state.
  engine.GetSystem<TweenSystem>().Add(state);
  return Tween(std::move(state));
}

template <class T>
Tween TweenTo(Engine& engine, const Destroyable& target,
              std::type_identity_t<std::function<T()>> get,
              std::type_identity_t<std::function<void(T)>> set, T end, float seconds) {
  auto state = std::make_shared<PropertyTween<T>>(engine, std::move(get), std::move(set), end);
  return Launch(std::move(state), seconds, target.Token(), &target);
}

// The template body is visible only here, so a value type without a line in this list fails to
// link.
template Tween TweenTo<float>(Engine&, const Destroyable&, std::function<float()>,
                              std::function<void(float)>, float, float);
template Tween TweenTo<int>(Engine&, const Destroyable&, std::function<int()>,
                            std::function<void(int)>, int, float);
template Tween TweenTo<Vector2>(Engine&, const Destroyable&, std::function<Vector2()>,
                                std::function<void(Vector2)>, Vector2, float);
template Tween TweenTo<Vector3>(Engine&, const Destroyable&, std::function<Vector3()>,
                                std::function<void(Vector3)>, Vector3, float);
template Tween TweenTo<Color>(Engine&, const Destroyable&, std::function<Color()>,
                              std::function<void(Color)>, Color, float);
template Tween TweenTo<Quaternion>(Engine&, const Destroyable&, std::function<Quaternion()>,
                                   std::function<void(Quaternion)>, Quaternion, float);

Tween DelayedCall(Engine& engine, float seconds, std::function<void()> action) {
  return Launch(std::make_shared<CallTween>(engine, std::move(action)), seconds, {}, nullptr);
}

}  // namespace engine
