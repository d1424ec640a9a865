#pragma once
// Plays clips. One-shots overlap: a clip already sounding goes on while the next starts.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

class AudioClip;

// Every sound started in the run, and the device that plays them (none when headless).
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine(engine) {}

  struct Played {
    std::string clip;  // resource path
    float volume;
    double time;  // game seconds
  };
  void Play(const AudioClip& clip, float volume);
  const std::vector<Played>& History() const { return history; }

  // The device; set by a windowed run. Called for each one-shot.
  std::function<void(const AudioClip&, float volume)> device;

 private:
  Engine& engine;
  std::vector<Played> history;
};

class AudioSource : public Component {
 public:
  float volume = 1;  // 0..1
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
};

}  // namespace engine
