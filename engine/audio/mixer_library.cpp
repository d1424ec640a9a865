#include "engine/audio/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
// The library's run-time name: its ABI, as the program would have been linked against it.
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

template <class F>
bool Bind(void* handle, const char* name, F& to, std::string& error) {
  to = reinterpret_cast<F>(dlsym(handle, name));
  if (!to)
    error = std::string("audio: ") + kMixerSoname + " has no " + name;
  return to != nullptr;
}
#endif

bool Open(MixerLibrary& m, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)error;
  m = {Mix_OpenAudio, Mix_CloseAudio,       Mix_AllocateChannels, Mix_LoadWAV_RW,
       Mix_FreeChunk, Mix_PlayChannelTimed, Mix_Volume,           Mix_HaltChannel};
  return true;
#else
  void* handle = dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = std::string("audio: ") + dlerror();
    return false;
  }
  return Bind(handle, "Mix_OpenAudio", m.openAudio, error) &&
         Bind(handle, "Mix_CloseAudio", m.closeAudio, error) &&
         Bind(handle, "Mix_AllocateChannels", m.allocateChannels, error) &&
         Bind(handle, "Mix_LoadWAV_RW", m.loadWavRw, error) &&
         Bind(handle, "Mix_FreeChunk", m.freeChunk, error) &&
         Bind(handle, "Mix_PlayChannelTimed", m.playChannelTimed, error) &&
         Bind(handle, "Mix_Volume", m.volume, error) &&
         Bind(handle, "Mix_HaltChannel", m.haltChannel, error);
#endif
}

}  // namespace

const MixerLibrary* OpenMixerLibrary(std::string& error) {
  static MixerLibrary library;
  static std::string failure;
  static const bool opened = Open(library, failure);
  if (!opened)
    error = failure;
  return opened ? &library : nullptr;
}

}  // namespace engine
