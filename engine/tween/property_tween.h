#pragma once
// A tween of one value reached through a getter and a setter, for every value type the tween
// layer moves. Internal to the tween layer's sources.
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/tween/tween_state.h"

namespace engine {

// How a value type blends, offsets and repeats. Lerp is exact at 0 and 1 so that tweens land on
// their end values.
template <class T>
struct TweenMath {
  static T Lerp(const T& a, const T& b, float t) {
    if (t == 0.0f)
      return a;
    if (t == 1.0f)
      return b;
    return a + (b - a) * t;
  }
  static T Offset(const T& base, const T& by) { return base + by; }
  static T Step(const T& from, const T& to) { return to - from; }
  static T Repeat(const T& start, const T& step, int times) {
    return start + step * static_cast<float>(times);
  }
};

template <>
struct TweenMath<int> {
  static int Lerp(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (b - a) * static_cast<double>(t)));
  }
  static int Offset(int base, int by) { return base + by; }
  static int Step(int from, int to) { return to - from; }
  static int Repeat(int start, int step, int times) { return start + step * times; }
};

template <>
struct TweenMath<Color> {
  static Color Lerp(const Color& a, const Color& b, float t) {
    if (t == 0.0f)
      return a;
    if (t == 1.0f)
      return b;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  static Color Offset(const Color& c, const Color& by) {
    return {c.r + by.r, c.g + by.g, c.b + by.b, c.a + by.a};
  }
  static Color Step(const Color& from, const Color& to) {
    return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
  }
  static Color Repeat(const Color& c, const Color& step, int times) {
    const float k = static_cast<float>(times);
    return {c.r + step.r * k, c.g + step.g * k, c.b + step.b * k, c.a + step.a * k};
  }
};

// Rotations turn the shortest way; a relative end turns further by that rotation.
template <>
struct TweenMath<Quaternion> {
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    if (t == 0.0f)
      return a;
    if (t == 1.0f)
      return b;
    return glm::slerp(a, b, t);
  }
  static Quaternion Offset(const Quaternion& base, const Quaternion& by) { return base * by; }
  static Quaternion Step(const Quaternion& from, const Quaternion& to) {
    return glm::inverse(from) * to;
  }
  static Quaternion Repeat(const Quaternion& start, const Quaternion& step, int times) {
    Quaternion q = start;
    for (int i = 0; i < times; ++i)
      q = q * step;
    return q;
  }
};

template <class T>
class PropertyTween final : public TweenState {
 public:
  PropertyTween(Engine& engine, std::function<T()> get, std::function<void(T)> set, T end)
      : TweenState(engine), get(std::move(get)), set(std::move(set)), endArgument(end) {}

  void Release() override {
    get = nullptr;
    set = nullptr;
    TweenState::Release();
  }

 protected:
  void Begin() override {
    start = get();
    end = relative ? TweenMath<T>::Offset(start, endArgument) : endArgument;
  }

  void Render(int loop, double progress) override {
    T from = start;
    T to = end;
    if (loopType == LoopType::Incremental && loop > 0) {
      const T step = TweenMath<T>::Step(start, end);
      from = TweenMath<T>::Repeat(start, step, loop);
      to = TweenMath<T>::Repeat(start, step, loop + 1);
    }
    set(TweenMath<T>::Lerp(from, to, EaseValue(ease, static_cast<float>(progress))));
  }

 private:
  std::function<T()> get;
  std::function<void(T)> set;
  T endArgument;
  T start{};
  T end{};
};

// Sets a new tween's length and target and hands it to the engine's tween system.
Tween Launch(std::shared_ptr<TweenState> state, float seconds, LifeToken target,
             const void* targetKey);

}  // namespace engine
