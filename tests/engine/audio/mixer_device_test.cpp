// The mixer device opening on its own thread, on SDL's silent "dummy" output (a real one where
// there is none) and on an output that does not exist.
#include "engine/audio/sdl_mixer_device.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"

namespace {

void ReadClip(engine::AudioClip& clip, const std::string& name) {
  clip.file = std::string(STADIUM_SOURCE_ASSETS_DIR) + "/sounds/" + name + ".wav";
  std::ifstream in(clip.file, std::ios::binary);
  clip.bytes.assign(std::istreambuf_iterator<char>(in), {});
}

// SDL reads the output's name when its audio starts.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* was = std::getenv("SDL_AUDIODRIVER"))
      previous = was;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (previous.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  }

 private:
  std::string previous;
};

TEST(MixerDevice, ASoundPlayedWhileTheDeviceOpensWaitsForItAndPlays) {
  AudioDriver driver("dummy");
  engine::AudioClip tap;
  ReadClip(tap, "tap");
  ASSERT_FALSE(tap.bytes.empty()) << tap.file;
  engine::MixerDevice mixer;
  mixer.StartOpening();
  std::string error;
  EXPECT_TRUE(mixer.Play(tap, 0.5f, error)) << error;
  EXPECT_TRUE(mixer.OpeningEnded());
  EXPECT_TRUE(mixer.FinishOpening(error)) << error;
  EXPECT_TRUE(mixer.IsOpen());
  // A second start changes nothing; the open device goes on playing.
  mixer.StartOpening();
  EXPECT_TRUE(mixer.Play(tap, 1.0f, error)) << error;
}

TEST(MixerDevice, NoOutputIsToldWhenTheOpeningEndsAndNothingPlays) {
  AudioDriver driver("no-such-output");
  engine::MixerDevice mixer;
  mixer.StartOpening();
  std::string error;
  EXPECT_FALSE(mixer.FinishOpening(error));
  EXPECT_NE(error.find("audio: "), std::string::npos) << error;
  EXPECT_FALSE(mixer.IsOpen());
  engine::AudioClip tap;
  ReadClip(tap, "tap");
  std::string playError;
  EXPECT_FALSE(mixer.Play(tap, 1.0f, playError));
}

TEST(MixerDevice, ClosingWhileTheDeviceOpensWaitsForTheOpeningFirst) {
  AudioDriver driver("dummy");
  for (int i = 0; i < 3; ++i) {
    engine::MixerDevice mixer;
    mixer.StartOpening();
  }
  engine::MixerDevice mixer;
  std::string error;
  EXPECT_TRUE(mixer.Open(error)) << error;
}

}  // namespace
