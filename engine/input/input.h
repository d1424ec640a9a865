#pragma once
// The pointer (mouse or one touch) and keys, per frame. Events come from a window backend or a
// replayed input script through Push(); at the start of each frame (BeginFrame) the events due
// are applied, so every component of the frame sees the same pointer state.
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

// A position as shares of the screen's width and height, origin bottom left. In double, so that
// a recording's positions come back to the very pixels on a screen of the recorded size.
struct ScreenFraction {
  double x = 0, y = 0;
};

struct InputEvent {
  // Pause and Resume stand for the app going to the background and coming back.
  enum class Kind { Down, Move, Up, Key, KeyUp, Pause, Resume };
  Kind kind = Kind::Move;
  double time = 0;     // game seconds at which it is due; 0 = the next frame
  Vector2 position{};  // screen pixels, origin bottom left, y up
  std::string key;     // for Key and KeyUp: "R", "Escape", "Left Shift", ...
  // A replayed script's position, turned into pixels with the screen's size when the event is
  // applied, so a window resized meanwhile is honoured.
  std::optional<ScreenFraction> fraction;
  // When set, the frame (counted from 1, as the clock and the trace count) at which it is due
  // instead, whatever the time: a recorded run's event reaches the frame it reached then.
  long long frame = 0;
};

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine) : engine(engine) {}
  int Order() const override { return 0; }
  void BeginFrame() override;

  void Push(const InputEvent& event) { queue.push_back(event); }
  bool HasPending() const { return !queue.empty(); }
  bool HasPending(InputEvent::Kind kind) const {
    return std::any_of(queue.begin(), queue.end(),
                       [kind](const InputEvent& e) { return e.kind == kind; });
  }

  Vector2 PointerPosition() const { return pointer; }
  bool PointerDown() const { return downThisFrame; }  // went down this frame
  bool PointerHeld() const { return held; }
  bool PointerUp() const { return upThisFrame; }  // went up this frame
  // Where the latest press went down (the press still held, or the last one).
  Vector2 PressPosition() const { return pressPosition; }
  // Presses of the pointer so far. A component that reads the pointer in physics steps compares
  // it with the count it saw last, so a press in a frame without a physics step is not missed.
  long long PointerPressCount() const { return pressCount; }
  bool KeyDown(const std::string& key) const { return keysDown.count(key) > 0; }  // this frame
  // Held now, or pressed this frame (a key pressed and released within one frame counts).
  bool KeyHeld(const std::string& key) const {
    return keysHeld.count(key) > 0 || keysDown.count(key) > 0;
  }
  // Every event applied this frame, in order (a fast tap can go down and up in one frame).
  const std::vector<InputEvent>& FrameEvents() const { return frameEvents; }

  // Sees every event as it is applied, pause and resume included, in pixels (a recording).
  std::function<void(const InputEvent&)> applied;

 private:
  Engine& engine;
  std::deque<InputEvent> queue;
  std::vector<InputEvent> frameEvents;
  Vector2 pointer{};
  Vector2 pressPosition{};
  bool held = false;
  bool downThisFrame = false;
  bool upThisFrame = false;
  long long pressCount = 0;
  std::set<std::string> keysDown;
  std::set<std::string> keysHeld;
};

}  // namespace engine
