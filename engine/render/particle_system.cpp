/*
 * Simulates particles on the CPU: Emit appends them to a list, and OnFrame moves, ages and removes
 * them before it adds new ones. Play starts a cycle with a burst, OnFrame streams more until the
 * duration is over, and then the cycle either repeats or ends. Whether a system is playing governs
 * only this timed emission, so particles already in the air live out their time after Stop, while
 * Clear removes them at once.
 */
#include "engine/render/particle_system.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"

namespace engine {

namespace {

// FNV-1a: the same seed for the same object on every machine and in every build.
std::uint64_t SeedOf(const std::string& path) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

inline std::span<const EnumName<ParticleSystem::Look>> EnumNames(ParticleSystem::Look) {
  static constexpr EnumName<ParticleSystem::Look> names[] = {
      {"Paper", ParticleSystem::Look::Paper}, {"Spark", ParticleSystem::Look::Spark}};
  return names;
}

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
  if (!withChildren)
    return {this};
  return Object().GetComponentsInChildren<ParticleSystem>();
}

void ParticleSystem::OnCreated() {
  // Seeding comes before Play, whose burst already draws from this generator.
  random.Seed(SeedOf(Object().Path()));
  if (playOnAwake)
    Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : WithChildren(withChildren)) {
    // A system still playing is left alone, so replaying one midway takes a Stop first, as
    // HitEffect::Burst does.
    if (p->playing)
      continue;
    p->playing = true;
    p->cycleTime = 0;
    p->streamDue = 0;
    p->Emit(p->burstCount);
  }
}

void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* p : WithChildren(withChildren))
    p->playing = false;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : WithChildren(withChildren))
    p->particles.clear();
}

void ParticleSystem::Emit(int count) {
  const Transform& t = GetTransform();
  // The direction is in the emitter's own space and must not be zero, as it is normalised.
  const Vector3 axis = glm::normalize(t.Rotation() * glm::normalize(direction));
  // Any vector not along the axis gives the cone's two side directions.
  const Vector3 side = glm::normalize(
      glm::cross(axis, std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
  const Vector3 side2 = glm::cross(axis, side);
  const bool inBox = emitBox != Vector3(0, 0, 0);
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = t.Position();
    if (inBox) {
      const Vector3 at{random.Range(-0.5f, 0.5f) * emitBox.x, random.Range(-0.5f, 0.5f) * emitBox.y,
                       random.Range(-0.5f, 0.5f) * emitBox.z};
      p.position += t.Rotation() * at;
    }
    // Tilt leans away from the axis and turn goes round it. The three vectors are perpendicular
    // and of unit length, so dir is too, and the speed drawn below is the true one.
    const float tilt = random.Range(0.0f, coneAngle) * kDegToRad;
    const float turn = random.Range(0.0f, 360.0f) * kDegToRad;
    const Vector3 dir =
        axis * std::cos(tilt) + (side * std::cos(turn) + side2 * std::sin(turn)) * std::sin(tilt);
    p.velocity = dir * random.Range(startSpeedMin, startSpeedMax);
    p.rotation = {random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f),
                  random.Range(0.0f, 360.0f)};
    p.spin = {random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f),
              random.Range(-360.0f, 360.0f)};
    p.color = colors.empty() ? Color{} : colors[random.Range(0, static_cast<int>(colors.size()))];
    p.size = random.Range(startSizeMin, startSizeMax);
    // Lifetimes spread over 80 to 100 percent, so a burst thins out instead of vanishing in one
    // frame.
    p.lifetime = startLifetime * random.Range(0.8f, 1.0f);
    p.phase = random.Range(0.0f, 6.2831853f);
    particles.push_back(p);
  }
}

void ParticleSystem::OnFrame() {
  const float dt = GetEngine().GetClock().DeltaTime();
  const Vector3 gravity{0, -9.81f * gravityModifier, 0};
  // The sway is across the emitter's own sideways axis: confetti drifts left and right on screen.
  const Vector3 across = GetTransform().Rotation() * Vector3(1, 0, 0);
  // Exponential decay makes the drag independent of frame rate: two steps of half the time slow a
  // particle as much as one whole step.
  const float slow = std::exp(-drag * dt);
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.velocity *= slow;
    p.position += p.velocity * dt;
    // The sway moves the position directly, so drag does not damp it. A flutter of 1 swings about
    // 0.2 units to either side, once every 1.26 seconds.
    if (flutter != 0)
      p.position += across * (flutter * std::sin(p.phase + p.age * 5.0f) * dt);
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing)
    return;
  cycleTime += dt;
  if (rateOverTime > 0 && cycleTime <= duration) {
    // The fraction of a particle carries over to later frames: at 20 a second and 0.016 s a frame,
    // 0.32 is added each time, so the fourth frame reaches 1.28, emits one and keeps 0.28.
    streamDue += rateOverTime * dt;
    const int now = static_cast<int>(streamDue);
    streamDue -= static_cast<float>(now);
    Emit(now);
  }
  if (cycleTime >= duration) {
    if (looping) {
      cycleTime = 0;
      Emit(burstCount);
    } else {
      // Clearing this lets a later Play start a new cycle without a Stop.
      playing = false;
    }
  }
}

static const TypeRegistration<ParticleSystem> particleSystem{
    "ParticleSystem", [](auto& t) {
      t.Field("burstCount", &ParticleSystem::burstCount);
      t.Field("rateOverTime", &ParticleSystem::rateOverTime);
      t.Field("duration", &ParticleSystem::duration);
      t.Field("looping", &ParticleSystem::looping);
      t.Field("playOnAwake", &ParticleSystem::playOnAwake);
      t.Field("startLifetime", &ParticleSystem::startLifetime);
      t.Field("startSpeedMin", &ParticleSystem::startSpeedMin);
      t.Field("startSpeedMax", &ParticleSystem::startSpeedMax);
      t.Field("startSizeMin", &ParticleSystem::startSizeMin);
      t.Field("startSizeMax", &ParticleSystem::startSizeMax);
      t.Field("emitBox", &ParticleSystem::emitBox);
      t.Field("direction", &ParticleSystem::direction);
      t.Field("coneAngle", &ParticleSystem::coneAngle);
      t.Field("gravityModifier", &ParticleSystem::gravityModifier);
      t.Field("drag", &ParticleSystem::drag);
      t.Field("flutter", &ParticleSystem::flutter);
      t.Field("look", &ParticleSystem::look);
      t.Field("colors", &ParticleSystem::colors);
    }};

}  // namespace engine
