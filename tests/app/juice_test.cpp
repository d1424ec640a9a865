// What a player feels and sees at the moments that matter, through the real stages: the clear's
// and the miss's sounds and vibrations (none with the switches off), the tap and the hit felt
// apart, and the burst where the ball was struck or caught.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "src/core/save_data.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

constexpr int kCheer = 10, kMiss = 9;
const std::vector<int> kTap{18}, kHit{45}, kNope{70, 60, 70}, kClear{35, 45, 35, 45, 140};

class Juice : public StageFixture {
 protected:
  void Restart() {
    TearDown();
    SetUp();
  }
  // The vibrations' patterns from `from` seconds of game time on.
  std::vector<std::vector<int>> Patterns(double from = 0) {
    std::vector<std::vector<int>> out;
    for (const auto& e : Events("vibrate")) {
      if (e["t"].get<double>() >= from - 1e-9)
        out.push_back(e["pattern"].get<std::vector<int>>());
    }
    return out;
  }
  bool Sounded(int index, double from) {
    for (const auto& e : Events("sound")) {
      if (e["index"] == index && e["t"].get<double>() >= from - 1e-9)
        return true;
    }
    return false;
  }
};

// Every stage: a clear is heard (the cheer) and felt (the clear's pattern) at its moment; a miss
// of a stage that took its shot is heard and felt as a miss; with both switches off neither is.
TEST_F(Juice, AClearAndAMissAreHeardAndFeltAndTheSwitchesSilenceBoth) {
  for (size_t n = 1; n <= kStageFiles.size(); ++n) {
    for (Autoplay::Mode mode : {Autoplay::Mode::Clear, Autoplay::Mode::Fail}) {
      const bool clear = mode == Autoplay::Mode::Clear;
      for (bool off : {false, true}) {
        if (off && n % 5 != 1)
          continue;  // the switches are the same code in every stage: a few stages show it
        SCOPED_TRACE(kStageFiles[n - 1] + (clear ? " clear" : " fail") + (off ? " off" : ""));
        StartAtStage(static_cast<int>(n), mode);
        SaveData::i().isOffSE = off;
        SaveData::i().isOffVibration = off;
        ASSERT_EQ(RunToResult(12), clear ? "Clear" : "Failed");
        const double at = Events("stage_result").front()["t"];
        const auto grades = Events("shot_grade");
        const bool tookShot = !grades.empty();
        Frames(2);  // the clear screen plays its sounds in the frame after it opened at the latest
        const auto after = Patterns(at);
        if (off) {
          EXPECT_TRUE(Events("sound").empty());
          EXPECT_TRUE(Events("vibrate").empty());
        } else if (clear) {
          EXPECT_TRUE(Sounded(kCheer, at));
          // Later balls of a watching stage still pop into the bucket after it.
          EXPECT_NE(std::find(after.begin(), after.end(), kClear), after.end());
        } else if (tookShot) {
          EXPECT_TRUE(Sounded(kMiss, at));
          EXPECT_NE(std::find(after.begin(), after.end(), kNope), after.end());
        } else {
          EXPECT_FALSE(Sounded(kMiss, 0));
        }
        Restart();
      }
    }
  }
}

// A stage of each kind of strike: the tap is felt as a tap, the club, foot, bat or paddle meeting
// the ball as a hit, and the burst stands where the ball was struck.
TEST_F(Juice, TheTapAndTheHitFeelApartAndTheBurstIsAtTheBall) {
  for (const char* file :
       {"01_soccer.json", "02_baseball.json", "03_golf.json", "04_pingpong.json"}) {
    SCOPED_TRACE(file);
    StartAtStage(StageNumberOf(file), Autoplay::Mode::Clear);
    engine::SceneObject* burst = engine->FindObject("/ContactBurst");
    ASSERT_TRUE(burst);
    EXPECT_FALSE(burst->ActiveSelf());
    ASSERT_EQ(RunToResult(12), "Clear");
    const auto felt = Patterns();
    ASSERT_GE(felt.size(), 2u);
    // The batter is touched anywhere, with no button to press: its touch is felt in the hit.
    if (std::string(file) != "02_baseball.json") {
      EXPECT_EQ(felt.front(), kTap);
    }
    EXPECT_NE(std::find(felt.begin(), felt.end(), kHit), felt.end());
    EXPECT_TRUE(burst->ActiveSelf());
    Restart();
  }
}

// A catch: the burst goes off at the ball as it drops into the bin.
TEST_F(Juice, ACatchBurstsWhereTheBallLandsInTheBin) {
  StartAtStage(StageNumberOf("07_catch_drop.json"), Autoplay::Mode::Clear);
  ASSERT_EQ(RunToResult(12), "Clear");
  engine::SceneObject* burst = engine->FindObject("/ContactBurst");
  const engine::SceneObject* bin = engine->FindObject("/Bin/Goal");
  ASSERT_TRUE(burst && bin);
  EXPECT_TRUE(burst->ActiveSelf());
  const engine::Vector3 offset = burst->GetTransform().Position() - bin->GetTransform().Position();
  EXPECT_LT(glm::length(offset), 1.0f);
  EXPECT_FALSE(burst->GetComponent<engine::ParticleSystem>()->Particles().empty());
}

}  // namespace
}  // namespace stage_testing
