/*
 * Turns a tween's progress into the share of the change to apply, using tweeny's curves, and lists
 * the curves' names. EaseValue answers for both ends itself and leaves the values between them to
 * Curve, which picks the tweeny function that Run then evaluates.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

namespace engine {

namespace {

// Every curve runs from 0 to 1; the tween scales the share onto its own values.
template <class Curve>
float Run(const Curve& curve, float progress) {
  // The bounds are floats because tweeny returns their type; whole-number bounds would lose the
  // fraction. With 0 and 1 the result is the share itself.
  return curve.run(progress, 0.0f, 1.0f);
}

float Curve(Ease ease, float p) {
  using E = tweeny::easing;
  // There is no default label, so compilers that check enum switches can report a curve without a
  // case. A new curve also needs its entry in EnumNames.
  switch (ease) {
    case Ease::Linear:
      return Run(E::linear, p);
    case Ease::InSine:
      return Run(E::sinusoidalIn, p);
    case Ease::OutSine:
      return Run(E::sinusoidalOut, p);
    case Ease::InOutSine:
      return Run(E::sinusoidalInOut, p);
    // In curves start slowly, Out curves end slowly and InOut curves do both: at 0.5 the quadratic
    // three give 0.25, 0.75 and 0.5.
    case Ease::InQuad:
      return Run(E::quadraticIn, p);
    case Ease::OutQuad:
      return Run(E::quadraticOut, p);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, p);
    case Ease::InCubic:
      return Run(E::cubicIn, p);
    case Ease::OutCubic:
      return Run(E::cubicOut, p);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, p);
    case Ease::InQuart:
      return Run(E::quarticIn, p);
    case Ease::OutQuart:
      return Run(E::quarticOut, p);
    case Ease::InOutQuart:
      return Run(E::quarticInOut, p);
    case Ease::InQuint:
      return Run(E::quinticIn, p);
    case Ease::OutQuint:
      return Run(E::quinticOut, p);
    case Ease::InOutQuint:
      return Run(E::quinticInOut, p);
    case Ease::InExpo:
      return Run(E::exponentialIn, p);
    case Ease::OutExpo:
      return Run(E::exponentialOut, p);
    case Ease::InOutExpo:
      return Run(E::exponentialInOut, p);
    case Ease::InCirc:
      return Run(E::circularIn, p);
    case Ease::OutCirc:
      return Run(E::circularOut, p);
    case Ease::InOutCirc:
      return Run(E::circularInOut, p);
    // The back curves overshoot: InBack first dips below 0 and OutBack passes 1 before it settles,
    // so the tweened value briefly leaves the span between its ends.
    case Ease::InBack:
      return Run(E::backIn, p);
    case Ease::OutBack:
      return Run(E::backOut, p);
    case Ease::InOutBack:
      return Run(E::backInOut, p);
    case Ease::InElastic:
      return Run(E::elasticIn, p);
    case Ease::OutElastic:
      return Run(E::elasticOut, p);
    case Ease::InOutElastic:
      return Run(E::elasticInOut, p);
    // Bounces stay within 0..1: they touch the end value and fall back, without passing it.
    case Ease::InBounce:
      return Run(E::bounceIn, p);
    case Ease::OutBounce:
      return Run(E::bounceOut, p);
    case Ease::InOutBounce:
      return Run(E::bounceInOut, p);
  }
  // Reached only by a value that is no enumerator, such as a cast integer, which then runs
  // linearly.
  return p;
}

}  // namespace

// Progress outside the range is held, so 1.3 gives 1. The ends must be exact because TweenMath
// compares the share with 0 and 1 to return the stored values unchanged.
float EaseValue(Ease ease, float progress) {
  // The exponential curves stop 2^-10 short of their ends; pin both ends for all curves.
  if (progress <= 0.0f)
    return 0.0f;
  if (progress >= 1.0f)
    return 1.0f;
  return Curve(ease, progress);
}

// The argument's value is not used; its type alone selects this overload.
std::span<const EnumName<Ease>> EnumNames(Ease) {
  // Static, because the returned span points into the table and outlives the call.
  static constexpr EnumName<Ease> names[] = {
      {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
      {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
      {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
      {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
      {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
      {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
      {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
      {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
      {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
      {"InOutBounce", Ease::InOutBounce},
  };
  return names;
}

}  // namespace engine
