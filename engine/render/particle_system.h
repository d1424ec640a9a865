#pragma once
// A particle emitter: a burst of pieces at the start of each cycle and, where asked, a stream
// through it. Paper pieces tumble and fall (the confetti); sparks streak along their flight and
// shrink away (a contact's burst). Play, stop and clear act on its child systems too. The
// simulation runs each frame whether or not anything draws it, so a headless run knows what is on
// screen. Each emitter draws from a random stream of its own, seeded by its object's path, so an
// effect never changes the game's own draws.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {

struct Particle {
  Vector3 position{};  // world units
  Vector3 velocity{};  // world units per second
  Vector3 rotation{};  // degrees about each axis
  Vector3 spin{};      // degrees per second
  Color color{};
  float size = 0.1f;   // world units
  float age = 0;       // seconds
  float lifetime = 1;  // seconds
  float phase = 0;     // radians, where its flutter starts
};

class ParticleSystem : public Component {
 public:
  // How a particle is drawn.
  enum class Look {
    Paper,  // an oblong that tumbles, fading over the last quarter of its life
    Spark,  // a bright streak along its flight, facing the viewer, shrinking to nothing
  };

  // Emission, set in scene data.
  int burstCount = 60;     // particles at the start of each cycle
  float rateOverTime = 0;  // particles a second through each cycle, beside the burst
  float duration = 3;      // seconds of a cycle
  bool looping = false;
  bool playOnAwake = false;
  float startLifetime = 3;                     // seconds
  float startSpeedMin = 4, startSpeedMax = 8;  // world units per second
  float startSizeMin = 0.08f, startSizeMax = 0.16f;
  Vector3 emitBox{0, 0, 0};      // world units (local axes): pieces start anywhere in it; 0, here
  Vector3 direction{0, 1, 0};    // emission direction (local), spread by coneAngle
  float coneAngle = 30;          // degrees
  float gravityModifier = 0.4f;  // times world gravity
  float drag = 1.5f;             // per second, slows the pieces so they flutter
  float flutter = 0;             // world units per second of side-to-side sway
  Look look = Look::Paper;
  std::vector<Color> colors{{1, 0.3f, 0.3f, 1},
                            {1, 0.85f, 0.2f, 1},
                            {0.3f, 0.8f, 1, 1},
                            {0.5f, 1, 0.4f, 1},
                            {1, 0.5f, 0.9f, 1}};

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);   // no new particles; the living ones play out
  void Clear(bool withChildren = true);  // removes the living particles
  bool IsPlaying() const { return playing; }
  bool IsAlive() const { return playing || !particles.empty(); }
  const std::vector<Particle>& Particles() const { return particles; }

  void OnCreated() override;
  void OnFrame() override;

 private:
  std::vector<ParticleSystem*> WithChildren(bool withChildren);
  void Emit(int count);
  std::vector<Particle> particles;
  Random random;
  bool playing = false;
  float cycleTime = 0;
  float streamDue = 0;  // particles of the stream owed, fractions carried to the next frame
};

}  // namespace engine
