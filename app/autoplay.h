#pragma once
// The built-in player of `--autoplay`: it looks at the loaded stage and gives it, through the
// same pointer events as the mouse, the input that clears it ("clear") or the input that misses
// it ("fail"). On the clear screen it presses next; on the failed screen it presses restart. It
// never calls the game: it only reads the scene and taps. What it does inside a stage belongs to
// the stage's kind (app/autoplay_stage.h).
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay_stage.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class EventSystem;
class InputSystem;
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

  engine::Engine& GetEngine() { return engine; }

  // The pointer, as a finger: a tap (down now, up next frame), a press held until `Release`,
  // and moves of a held press. Positions are in screen pixels, origin bottom left.
  void Tap(const engine::Vector2& at) { Press(at, false); }
  void Hold(const engine::Vector2& at) { Press(at, true); }
  void MoveTo(const engine::Vector2& at);
  void Release();
  bool IsHolding() const { return holding; }
  // Taps the middle of `button` if a tap there would reach it now (shown, on top,
  // interactable); false, with nothing pressed, otherwise.
  bool TapButton(const engine::Button& button);
  // The middle of the screen, in pixels.
  engine::Vector2 ScreenCenter() const;
  // Plays no more: the run has the results it asked for and only lets the last screen finish.
  void Stop() { stopped = true; }

 private:
  void PlayStage();
  void Press(const engine::Vector2& at, bool hold);
  engine::EventSystem* ActiveEventSystem();

  engine::Engine& engine;
  engine::InputSystem& input;
  Mode mode;
  int stageLoads = 0;    // scene loads seen, so per-stage state starts afresh
  int stageChosen = -1;  // the load for which `stage` was chosen
  std::unique_ptr<AutoplayStage> stage;
  bool holding = false;  // a touch held down
  bool releasePending = false;
  bool stopped = false;
  engine::Vector2 pointer{};
};
