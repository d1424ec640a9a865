#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
// change applied. The curves are the standard set; overshooting ones (back, elastic) leave 0..1.
#include <span>

#include "engine/core/enum_names.h"

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The curve new tweens get unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share at `progress` (0..1). Exactly 0 at 0 and exactly 1 at 1 for every curve, so a
// tween starts and lands on its values even where a curve's formula is a hair off at its ends.
float EaseValue(Ease ease, float progress);

// Names as scene files write them: "Linear", "InSine", ..., "InOutBounce".
std::span<const EnumName<Ease>> EnumNames(Ease);

}  // namespace engine
