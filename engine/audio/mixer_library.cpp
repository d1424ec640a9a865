/*
 * Fills one process-wide table of SDL_mixer functions, from linked symbols in the browser and by
 * name from the shared library elsewhere. OpenMixerLibrary runs Open once and gives every caller
 * the same table or the same error.
 */
#include "engine/audio/mixer_library.h"

#include "engine/platform/library_entries.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
// The library's run-time name: its ABI, as the program would have been linked against it.
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";
#endif

Status Open(MixerLibrary& m) {
#ifdef __EMSCRIPTEN__
  // Filled by position, so the order must follow the struct's fields; allocateChannels and
  // haltChannel share a type, and swapping them would still compile.
  m = {Mix_OpenAudio, Mix_CloseAudio,       Mix_AllocateChannels, Mix_LoadWAV_RW,
       Mix_FreeChunk, Mix_PlayChannelTimed, Mix_Volume,           Mix_HaltChannel};
  return {};
#else
  const Result<void*> opened = OpenLibrary(kMixerSoname, "audio");
  if (!opened)
    return opened.GetError();
  void* handle = *opened;
  const char* missing = nullptr;
  // The chain stops at the first entry that fails to bind, and the error below names it.
  if (BindEntry(handle, "Mix_OpenAudio", m.openAudio, missing) &&
      BindEntry(handle, "Mix_CloseAudio", m.closeAudio, missing) &&
      BindEntry(handle, "Mix_AllocateChannels", m.allocateChannels, missing) &&
      BindEntry(handle, "Mix_LoadWAV_RW", m.loadWavRw, missing) &&
      BindEntry(handle, "Mix_FreeChunk", m.freeChunk, missing) &&
      BindEntry(handle, "Mix_PlayChannelTimed", m.playChannelTimed, missing) &&
      BindEntry(handle, "Mix_Volume", m.volume, missing) &&
      BindEntry(handle, "Mix_HaltChannel", m.haltChannel, missing))
    return {};
  return Error{.what = std::string("audio: ") + kMixerSoname + " has no " + missing};
#endif
}

}  // namespace

Result<const MixerLibrary*> OpenMixerLibrary() {
  static MixerLibrary library;
  // Static initialisation lets concurrent first callers wait for one opening; a failure is kept
  // too, so later calls do not retry.
  static const Status opened = Open(library);
  if (!opened)
    return opened.GetError();
  return &library;
}

}  // namespace engine
