#pragma once
#include <span>

#include "engine/core/enum_names.h"

// Which interface screen is current. There is no 3.
enum class ScreenState : int { Game = 0, Clear = 1, Failed = 2, Splash = 4 };

// Whether the stage is being played, failed or cleared. The numbers do not match ScreenState's;
// the two are mapped by name only.
enum class GameState : int { Game = 0, Fail = 1, Clear = 2 };

inline std::span<const engine::EnumName<ScreenState>> EnumNames(ScreenState) {
  static constexpr engine::EnumName<ScreenState> names[] = {{"Game", ScreenState::Game},
                                                            {"Clear", ScreenState::Clear},
                                                            {"Failed", ScreenState::Failed},
                                                            {"Splash", ScreenState::Splash}};
  return names;
}

inline std::span<const engine::EnumName<GameState>> EnumNames(GameState) {
  static constexpr engine::EnumName<GameState> names[] = {
      {"Game", GameState::Game}, {"Fail", GameState::Fail}, {"Clear", GameState::Clear}};
  return names;
}
