#include "engine/audio/sdl_mixer_device.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_library.h"

namespace engine {

namespace {

Error NotOpen() {
  return {.what = "audio: the output is not open"};
}

}  // namespace

MixerDevice::~MixerDevice() {
  Join();
  if (!open)
    return;
  mix->haltChannel(-1);
  for (auto& [clip, decoded] : chunks)
    mix->freeChunk(decoded.chunk);
  mix->closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Status MixerDevice::Open() {
  if (open)
    return {};
  const Result<const MixerLibrary*> library = OpenMixerLibrary();
  if (!library)
    return library.GetError();
  mix = *library;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return Error{.what = std::string("audio: ") + SDL_GetError()};
  // A short buffer keeps a tap's sound close to the tap.
  if (mix->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Error error{.what = std::string("audio: ") + SDL_GetError()};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
  }
  mix->allocateChannels(16);
  open = true;
  return {};
}

void MixerDevice::StartOpening() {
  if (open || opener.joinable())
    return;
#ifdef __EMSCRIPTEN__
  opened = Open();
#else
  ended.store(false, std::memory_order_release);
  opener = std::thread([this] {
    opened = Open();
    // SDL keeps an error text for each thread; this one is not SDL's own, so it frees it here.
    SDL_TLSCleanup();
    ended.store(true, std::memory_order_release);
  });
#endif
}

void MixerDevice::Join() {
  if (opener.joinable())
    opener.join();
}

Status MixerDevice::FinishOpening() {
  Join();
  if (open)
    return {};
  if (!opened)
    return opened;
  return NotOpen();  // no opening was started
}

Status MixerDevice::Play(const AudioClip& clip, float volume) {
  Join();
  if (!open)
    return NotOpen();
  Decoded& decoded = chunks[&clip];
  // Another clip may since have been loaded at a freed clip's address.
  if (decoded.chunk && decoded.clip.expired()) {
    mix->freeChunk(decoded.chunk);
    decoded.chunk = nullptr;
  }
  if (!decoded.chunk) {
    SDL_RWops* in = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
    decoded.chunk = in ? mix->loadWavRw(in, 1) : nullptr;
    decoded.clip = clip.Token();
    if (!decoded.chunk) {
      chunks.erase(&clip);
      return Error{.file = clip.file, .what = SDL_GetError()};
    }
  }
  const int channel = mix->playChannelTimed(-1, decoded.chunk, 0, -1);
  if (channel < 0)
    return Error{.what = std::string("audio: ") + SDL_GetError()};
  mix->volume(channel,
              static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return {};
}

}  // namespace engine
