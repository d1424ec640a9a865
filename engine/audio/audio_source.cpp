/*
 * Turns one-shot requests into a history entry and a device call, and registers the loader that
 * makes clips from WAV files. PlayOneShot scales by the source's volume and hands over to the
 * engine's AudioSystem. The loader keeps the file's bytes undecoded and walks the header only for
 * the length, which also decides whether the file is accepted.
 */
#include "engine/audio/audio_source.h"

#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/core/json_reader.h"
#include "engine/core/resources.h"
#include "engine/core/type_table.h"

namespace engine {

void AudioSystem::Play(const AudioClip& clip, float volume) {
  // Recorded before the device check, so a headless run has the same history.
  history.push_back({clip.ResourcePath(), volume, engine.GetClock().PreciseTime()});
  if (device)
    device(clip, volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  GetEngine().GetSystem<AudioSystem>().Play(clip, volume * volumeScale);
}

static const TypeRegistration<AudioSource> audioSource{
    "AudioSource", [](auto& t) { t.Field("volume", &AudioSource::volume); }};

namespace {

std::uint32_t ReadLe32(const unsigned char* p) {
  // The top byte is widened to unsigned first, as shifting 128 or more by 24 would not fit an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The length of a PCM WAV in seconds, or a negative value when the file is not one.
float WavLength(const std::vector<unsigned char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return -1;
  }
  std::uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const std::uint32_t size = ReadLe32(&b[pos + 4]);
    // The byte rate sits 8 bytes into the chunk's body, so 12 body bytes must be present.
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && pos + 8 + 12 <= b.size()) {
      byteRate = ReadLe32(&b[pos + 8 + 8]);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      // 88200 data bytes at 176400 bytes a second give 0.5 s; data met before any byte rate is
      // refused.
      return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : -1;
    }
    pos += 8 + size + (size & 1);
  }
  return -1;
}

// Initialising this constant is what runs the registration, at program start-up.
const bool kClipLoader = [] {
  AssetLoaders::Instance().Add(
      typeid(AudioClip),
      [](Resources& resources, const std::string& path) -> Result<std::unique_ptr<Asset>> {
        const std::string file = resources.FindFile(path, {".wav"});
        if (file.empty())
          return Error{.what = path + " not found"};
        Result<std::string> text = ReadRegularFile(file);
        if (!text)
          return text.GetError();
        auto clip = std::make_unique<AudioClip>();
        clip->file = file;
        clip->bytes.assign(text->begin(), text->end());
        clip->length = WavLength(clip->bytes);
        if (clip->length < 0)
          return Error{.file = file, .what = "not a PCM WAV file"};
        return std::unique_ptr<Asset>(std::move(clip));
      });
  return true;
}();

}  // namespace

}  // namespace engine
