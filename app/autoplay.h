#pragma once
// The built-in player of `--autoplay`: it looks at the loaded stage and gives it, through the
// same pointer events as the mouse, the input that clears it ("clear") or the input that misses
// wherever the stage can be missed ("fail"). On the clear screen it presses next; on the failed
// screen it presses restart. It never calls the game: it only reads the scene and taps.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class Component;
class InputSystem;
class Transform;
}  // namespace engine

class Autoplay : public engine::EngineSystem {
 public:
  enum class Mode { Clear, Fail };

  Autoplay(engine::Engine& engine, Mode mode);
  // Before the input system (order 0), so the events pushed here apply in the same frame.
  int Order() const override { return -10; }
  void BeginFrame() override;

  // "clear" or "fail"; nothing for anything else.
  static std::optional<Mode> ModeFromName(const std::string& name);

  // How long (seconds) before the pitched ball reaches the bat the held touch completes the
  // swing (the bat needs about a tenth of a second from the verge to the ball), and how close
  // (world units, along the ground) the served ball comes to the player before the tap returns it.
  static constexpr float kSwingLeadSeconds = 0.11f;
  static constexpr float kReturnDistance = 0.9f;
  // Seconds after a stage loads before a tap that only starts the shot.
  static constexpr double kStartTapDelay = 0.8;
  // A shot at a moving goal: seconds from the tap to the ball's arrival at the goal (the swing,
  // the wait before the kick and the flight), and how far (world units, along the ground) from
  // the kick's target the goal may then be for a tap that scores, and must be for one that misses.
  static constexpr float kShotLeadSeconds = 3.2f;
  static constexpr float kOnTargetDistance = 0.3f;
  static constexpr float kOffTargetDistance = 4.0f;

 private:
  void PlayStage();
  bool TapButton(const engine::Button& button);
  bool ShotTimedNow(bool clear);
  void Press(const engine::Vector2& at, bool hold);

  engine::Engine& engine;
  engine::InputSystem& input;
  Mode mode;
  int stageLoads = 0;    // scene loads seen, so per-stage state starts afresh
  int stageActed = -1;   // the load in which this stage's shot input was given
  bool holding = false;  // a touch held down (the batter's swing)
  bool releasePending = false;
  engine::Vector2 pointer{};
};
