#pragma once
// The power a shot or a jump is made with, as the power gauge selects it.
#include <cstdint>
#include <span>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"

class PowerType : public engine::Component {
 public:
  enum class Type : std::int32_t {
    STRONG = 0,
    LITTLESTRONG = 1,
    NORMAL = 2,
    LITTLEWEEK = 3,
    WEEK = 4,
    DESIGNER = 5,
  };
};

inline std::span<const engine::EnumName<PowerType::Type>> EnumNames(PowerType::Type) {
  using T = PowerType::Type;
  static constexpr engine::EnumName<T> names[] = {
      {"STRONG", T::STRONG}, {"LITTLESTRONG", T::LITTLESTRONG},
      {"NORMAL", T::NORMAL}, {"LITTLEWEEK", T::LITTLEWEEK},
      {"WEEK", T::WEEK},     {"DESIGNER", T::DESIGNER}};
  return names;
}
