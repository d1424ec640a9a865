#pragma once
// A headless engine stepped in 1/60 s frames, a component that runs code inside a frame hook
// (where game code makes its tweens), and a plain value with a life of its own.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60;

// Runs `next` once, in the frame hook of the coming frame.
class FrameProbe : public Component {
 public:
  std::function<void()> next;
  void OnFrame() override {
    if (!next)
      return;
    auto run = std::move(next);
    next = nullptr;
    run();
  }
};

// A tweened number that can be ended like any engine object.
class Box : public Destroyable {
 public:
  float value = 0;
  void End() { EndLife(); }
};

class TweenTest : public ::testing::Test {
 protected:
  static EngineDef Quiet() {
    EngineDef def;
    def.echoLog = false;
    return def;
  }

  long long FrameCount() { return engine.GetClock().FrameCount(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.Frame(kFrame);
  }
  // Runs `make` inside the next frame's frame hook and returns that frame's number.
  long long InFrame(std::function<void()> make) {
    probe.next = std::move(make);
    engine.Frame(kFrame);
    return FrameCount();
  }
  Tween TweenValue(Box& box, float end, float seconds) {
    return TweenTo(
        engine, box, [&box] { return box.value; }, [&box](float v) { box.value = v; }, end,
        seconds);
  }

  Engine engine{Quiet()};
  SceneObject& object = engine.CreateObject("Target");
  FrameProbe& probe = engine.CreateObject("Probe").AddComponent<FrameProbe>();
};

}  // namespace engine::testing
