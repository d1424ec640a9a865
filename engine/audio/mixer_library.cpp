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
bool Bind(void* handle, const char* name, F& to, const char*& missing) {
  to = reinterpret_cast<F>(dlsym(handle, name));
  if (!to)
    missing = name;
  return to != nullptr;
}
#endif

Status Open(MixerLibrary& m) {
#ifdef __EMSCRIPTEN__
  m = {Mix_OpenAudio, Mix_CloseAudio,       Mix_AllocateChannels, Mix_LoadWAV_RW,
       Mix_FreeChunk, Mix_PlayChannelTimed, Mix_Volume,           Mix_HaltChannel};
  return {};
#else
  void* handle = dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return Error{.what = std::string("audio: ") + dlerror()};
  const char* missing = nullptr;
  if (Bind(handle, "Mix_OpenAudio", m.openAudio, missing) &&
      Bind(handle, "Mix_CloseAudio", m.closeAudio, missing) &&
      Bind(handle, "Mix_AllocateChannels", m.allocateChannels, missing) &&
      Bind(handle, "Mix_LoadWAV_RW", m.loadWavRw, missing) &&
      Bind(handle, "Mix_FreeChunk", m.freeChunk, missing) &&
      Bind(handle, "Mix_PlayChannelTimed", m.playChannelTimed, missing) &&
      Bind(handle, "Mix_Volume", m.volume, missing) &&
      Bind(handle, "Mix_HaltChannel", m.haltChannel, missing))
    return {};
  return Error{.what = std::string("audio: ") + kMixerSoname + " has no " + missing};
#endif
}

}  // namespace

Result<const MixerLibrary*> OpenMixerLibrary() {
  static MixerLibrary library;
  static const Status opened = Open(library);
  if (!opened)
    return opened.GetError();
  return &library;
}

}  // namespace engine
