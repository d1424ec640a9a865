#pragma once
// SDL_mixer's entry points that the mixer device uses. On the desktop the library (and the
// decoders, synthesisers and sound servers' libraries it brings) is opened only when the speakers
// are, on their own thread after the first frame, so a window's start does not wait for it or
// hold its memory before there is any sound to play; in the browser it is linked in.
#include <string>

#include <SDL_mixer.h>

#include "engine/core/result.h"

namespace engine {

struct MixerLibrary {
  int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
  void (*closeAudio)() = nullptr;
  int (*allocateChannels)(int count) = nullptr;
  Mix_Chunk* (*loadWavRw)(SDL_RWops* source, int freeSource) = nullptr;
  void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
  int (*playChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
  int (*volume)(int channel, int volume) = nullptr;
  int (*haltChannel)(int channel) = nullptr;
};

// The library, opened on the first call (never null), or why it cannot be opened or lacks an entry
// point. It stays open for the rest of the process.
Result<const MixerLibrary*> OpenMixerLibrary();

}  // namespace engine
