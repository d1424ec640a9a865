// Particle emitters and the hit effect that replays them: where pieces start, how many a stream
// gives, and that an effect never draws on the game's own random numbers.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/project_fixture.h"
#include "engine/core/random.h"
#include "engine/render/hit_effect.h"

namespace engine::test_support {
namespace {

EngineDef Quiet() {
  EngineDef def;
  def.echoLog = false;
  return def;
}

TEST(ParticleSystem, PiecesStartInTheEmitBoxAndAStreamGivesItsRateThroughTheCycle) {
  Engine engine(Quiet());
  SceneObject& o = engine.CreateObject("Rain");
  o.GetTransform().localPosition = {1, 10, 0};
  auto& rain = o.AddComponent<ParticleSystem>();
  rain.burstCount = 10;
  rain.rateOverTime = 60;
  rain.duration = 1;
  rain.startLifetime = 5;
  rain.startSpeedMin = rain.startSpeedMax = 0;
  rain.gravityModifier = 0;
  rain.emitBox = {4, 0.5f, 2};
  rain.Play();
  for (const Particle& p : rain.Particles()) {
    EXPECT_LE(std::abs(p.position.x - 1), 2.0f);
    EXPECT_LE(std::abs(p.position.y - 10), 0.25f);
    EXPECT_LE(std::abs(p.position.z), 1.0f);
  }
  float spreadX = 0;
  for (const Particle& p : rain.Particles())
    spreadX = std::max(spreadX, std::abs(p.position.x - 1));
  EXPECT_GT(spreadX, 0.5f);     // not all at the middle
  for (int k = 0; k < 90; ++k)  // one and a half seconds
    engine.Frame(kFrame);
  // The burst and a second of the stream, give or take the frame the cycle ends in.
  EXPECT_NEAR(static_cast<int>(rain.Particles().size()), 10 + 60, 2);
  EXPECT_FALSE(rain.IsPlaying());
}

TEST(ParticleSystem, AnEffectLeavesTheGamesRandomNumbersAsTheyWere) {
  auto drawsAfterABurst = [](bool burst) {
    Engine engine(Quiet());
    engine.GetRandom().Seed(7);
    if (burst) {
      auto& sparks = engine.CreateObject("Sparks").AddComponent<ParticleSystem>();
      sparks.emitBox = {1, 1, 1};
      sparks.Play();
      engine.Frame(kFrame);
    }
    return engine.GetRandom().Range(0.0f, 1.0f);
  };
  EXPECT_EQ(drawsAfterABurst(true), drawsAfterABurst(false));
}

TEST(HitEffect, BurstAtMovesShowsAndReplaysTheBurstsBelowIt) {
  Engine engine(Quiet());
  SceneObject& o = engine.CreateObject("Burst");
  auto& effect = o.AddComponent<HitEffect>();
  auto& sparks = o.AddComponent<ParticleSystem>();
  sparks.burstCount = 5;
  sparks.startLifetime = 0.3f;
  SceneObject& child = engine.CreateObject("Glints", &o.GetTransform());
  auto& glints = child.AddComponent<ParticleSystem>();
  glints.burstCount = 3;
  glints.startLifetime = 0.3f;
  o.SetActive(false);
  engine.Frame(kFrame);

  effect.BurstAt({2, 1, 3});
  EXPECT_TRUE(o.ActiveSelf());
  EXPECT_EQ(o.GetTransform().Position(), Vector3(2, 1, 3));
  engine.Frame(kFrame);
  EXPECT_EQ(sparks.Particles().size(), 5u);
  EXPECT_EQ(glints.Particles().size(), 3u);
  EXPECT_NEAR(sparks.Particles().front().position.x, 2, 0.2f);

  // A second contact while the first still burns: a new burst there, the old pieces play out.
  effect.BurstAt({-4, 1, 3});
  engine.Frame(kFrame);
  EXPECT_EQ(sparks.Particles().size(), 10u);
  EXPECT_NEAR(sparks.Particles().back().position.x, -4, 0.2f);
  for (int k = 0; k < 30; ++k)
    engine.Frame(kFrame);
  EXPECT_TRUE(sparks.Particles().empty());
}

}  // namespace
}  // namespace engine::test_support
