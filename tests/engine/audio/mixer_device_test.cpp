// The mixer device opening on its own thread, on SDL's silent "dummy" output (a real one where
// there is none) and on an output that does not exist.
#include "engine/audio/sdl_mixer_device.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"

namespace {

using engine::Status;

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
  const Status played = mixer.Play(tap, 0.5f);
  EXPECT_TRUE(played) << played.GetError().Text();
  EXPECT_TRUE(mixer.OpeningEnded());
  const Status opened = mixer.FinishOpening();
  EXPECT_TRUE(opened) << opened.GetError().Text();
  EXPECT_TRUE(mixer.IsOpen());
  // A second start changes nothing; the open device goes on playing.
  mixer.StartOpening();
  const Status playedAgain = mixer.Play(tap, 1.0f);
  EXPECT_TRUE(playedAgain) << playedAgain.GetError().Text();
}

TEST(MixerDevice, NoOutputIsToldWhenTheOpeningEndsAndNothingPlays) {
  AudioDriver driver("no-such-output");
  engine::MixerDevice mixer;
  mixer.StartOpening();
  const Status opened = mixer.FinishOpening();
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.GetError().Text().rfind("audio: ", 0), 0u) << opened.GetError().Text();
  EXPECT_FALSE(mixer.IsOpen());
  engine::AudioClip tap;
  ReadClip(tap, "tap");
  const Status played = mixer.Play(tap, 1.0f);
  ASSERT_FALSE(played);
  EXPECT_EQ(played.GetError().Text(), "audio: the output is not open");
  // A device whose opening was never started is not open either.
  EXPECT_FALSE(engine::MixerDevice().FinishOpening());
}

TEST(MixerDevice, ClosingWhileTheDeviceOpensWaitsForTheOpeningFirst) {
  AudioDriver driver("dummy");
  for (int i = 0; i < 3; ++i) {
    engine::MixerDevice mixer;
    mixer.StartOpening();
  }
  engine::MixerDevice mixer;
  const Status opened = mixer.Open();
  EXPECT_TRUE(opened) << opened.GetError().Text();
}

}  // namespace
