#pragma once
// The audio device of a windowed run, on SDL_mixer: each one-shot plays on a free channel, so
// sounds overlap. Clips are decoded from their WAV bytes on first play and kept while they live.
#include <map>
#include <string>

#include "engine/core/ref.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;

class MixerDevice {
 public:
  MixerDevice() = default;
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;
  ~MixerDevice();

  // Opens the default output. False, with `error` set, when there is none (the game then runs
  // silent).
  bool Open(std::string& error);
  bool IsOpen() const { return open; }
  // Plays a clip once at `volume` (0..1); false when it could not (logged by the caller).
  bool Play(const AudioClip& clip, float volume, std::string& error);

 private:
  struct Decoded {
    LifeToken clip;
    Mix_Chunk* chunk = nullptr;
  };
  bool open = false;
  std::map<const AudioClip*, Decoded> chunks;
};

}  // namespace engine
