#pragma once
// The audio device of a windowed run, on SDL_mixer: each one-shot plays on a free channel, so
// sounds overlap. Clips are decoded from their WAV bytes on first play and kept while they live.
#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "engine/core/ref.h"
#include "engine/core/result.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;
struct MixerLibrary;

class MixerDevice {
 public:
  MixerDevice() = default;
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;
  ~MixerDevice();

  // Opens the default output, or says why there is none (the game then runs silent).
  Status Open();
  // Starts opening the default output on a thread of its own: finding and opening a device takes
  // a tenth of a second or more (longer where there is none), which the first frames need not
  // wait for. Nothing else may start or stop an SDL subsystem until the opening has ended. Where
  // there are no threads (the browser) it opens at once.
  void StartOpening();
  // Whether an opening started has ended, so that `FinishOpening` does not wait.
  bool OpeningEnded() const { return ended.load(std::memory_order_acquire); }
  // Waits for the opening started: done when the device is open, else why it is not.
  Status FinishOpening();
  bool IsOpen() const { return open; }
  // Plays a clip once at `volume` (0..1), or says why it could not (the caller logs it). A clip
  // played while the device is still opening waits for it.
  Status Play(const AudioClip& clip, float volume);

 private:
  struct Decoded {
    LifeToken clip;
    Mix_Chunk* chunk = nullptr;
  };
  void Join();

  const MixerLibrary* mix = nullptr;  // set by the first opening
  bool open = false;
  Status opened;  // of the last opening
  std::thread opener;
  std::atomic<bool> ended{true};
  std::map<const AudioClip*, Decoded> chunks;
};

}  // namespace engine
