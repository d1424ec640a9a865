#pragma once
// Records a run's input as an input script that replays it (see input_script.h): the seed and the
// stage it was asked to start at first, then for every frame the screen's size when it changed,
// the frame's time step and the events it applied, and at the close how the run ended. Replayed
// with the same frame times and sizes, each event reaches the frame it reached here, at the same
// place.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/result.h"

namespace engine {

struct InputEvent;

class InputRecorder : public EngineSystem {
 public:
  explicit InputRecorder(Engine& engine);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Before the first frame; refused when the file cannot be written.
  Status Open(const std::string& path, std::uint64_t seed, int stage);
  // The end line, then the file is closed; nothing is written after it.
  void End(const std::string& reason);

  // A write that failed (a full disk): the run is asked to quit with kFailed.
  bool Failed() const { return !failure.empty(); }
  const std::string& Failure() const { return failure; }
  static constexpr const char* kFailed = "record failed";

  // Before the input system, so a frame's line comes before the events it applied.
  int Order() const override { return -100; }
  void BeginFrame() override;
  void EndFrame() override;  // a killed run keeps every frame it finished

 private:
  void Event(const InputEvent& event);
  void Write(const std::string& line);
  void Fail();

  Engine& engine;
  std::FILE* out = nullptr;
  std::string path;
  std::string failure;
  int screenWidth = 0;  // as last written
  int screenHeight = 0;
};

}  // namespace engine
