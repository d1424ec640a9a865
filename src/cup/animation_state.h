#pragma once
#include <span>

#include "engine/core/enum_names.h"

// Whether the close circle advances in the physics steps.
enum class AnimationState : int { Idle = 0, Animation = 1 };

inline std::span<const engine::EnumName<AnimationState>> EnumNames(AnimationState) {
  static constexpr engine::EnumName<AnimationState> names[] = {
      {"Idle", AnimationState::Idle}, {"Animation", AnimationState::Animation}};
  return names;
}
