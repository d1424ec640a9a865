#pragma once
// Tweens of any value through a getter and a setter, and delayed calls.
//
//   TweenTo(engine, image, [&] { return image.color.a; }, [&](float a) { image.color.a = a; },
//           1.0f, 0.5f).SetEase(Ease::InSine);
//
// The value type comes from the end value: float, int (rounded), Vector2, Vector3, Color or
// Quaternion. The tween ends, silently, when `target` is destroyed; KillTweensOf(target) ends it
// too. The getter runs once, when the tween starts (after its delay); the setter every step.
#include <functional>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;

template <class T>
Tween TweenTo(Engine& engine, const Destroyable& target,
              std::type_identity_t<std::function<T()>> get,
              std::type_identity_t<std::function<void(T)>> set, T end, float seconds);

extern template Tween TweenTo<float>(Engine&, const Destroyable&, std::function<float()>,
                                     std::function<void(float)>, float, float);
extern template Tween TweenTo<int>(Engine&, const Destroyable&, std::function<int()>,
                                   std::function<void(int)>, int, float);
extern template Tween TweenTo<Vector2>(Engine&, const Destroyable&, std::function<Vector2()>,
                                       std::function<void(Vector2)>, Vector2, float);
extern template Tween TweenTo<Vector3>(Engine&, const Destroyable&, std::function<Vector3()>,
                                       std::function<void(Vector3)>, Vector3, float);
extern template Tween TweenTo<Color>(Engine&, const Destroyable&, std::function<Color()>,
                                     std::function<void(Color)>, Color, float);
extern template Tween TweenTo<Quaternion>(Engine&, const Destroyable&, std::function<Quaternion()>,
                                          std::function<void(Quaternion)>, Quaternion, float);

// Runs `action` after `seconds` of game time (then the tween's own completion, if one is set).
// Tie it to an owner with SetLink so it is dropped when the owner goes.
Tween DelayedCall(Engine& engine, float seconds, std::function<void()> action);

}  // namespace engine
