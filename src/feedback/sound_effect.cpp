#include "src/feedback/sound_effect.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "src/feedback/sound_manager.h"
#include "src/feedback/vibrate_manager.h"

static const engine::TypeRegistration<SoundEffect> soundEffect{
    "SoundEffect", [](auto& t) {
      t.Field("soundIndex", &SoundEffect::soundIndex);
      t.Field("playOnContact", &SoundEffect::playOnContact);
      t.Field("playOnTrigger", &SoundEffect::playOnTrigger);
      t.Field("ballTag", &SoundEffect::ballTag);
      t.Field("minSpeed", &SoundEffect::minSpeed);
      t.Field("minInterval", &SoundEffect::minInterval);
      t.Field("vibration", &SoundEffect::vibration);
      t.Operation("Play", &SoundEffect::Play);
    }};

// How hard the two met: their closing speed along the normal, so that a body rolling or sliding
// on past its touch is not taken for one striking it.
static float ImpactSpeed(const engine::Contact& contact) {
  if (contact.points.empty())
    return glm::length(contact.relativeVelocity);
  return std::max(0.0f, -glm::dot(contact.relativeVelocity, contact.points.front().normal));
}

void SoundEffect::Play() {
  if (soundIndex >= 0 && SoundManager::i)
    SoundManager::i->PlayOneShot(soundIndex);
  if (vibration >= 0)
    VibrateManager::Play(GetEngine(), vibration);
}

void SoundEffect::OnContactBegan(const engine::Contact& contact) {
  if (!playOnContact || !contact.otherObject || contact.otherObject->tag != ballTag)
    return;
  if (ImpactSpeed(contact) < minSpeed)
    return;
  // A ball that settles can touch and part several times a step apart: one sound for it.
  const double now = GetEngine().GetClock().PreciseTime();
  if (now - lastContact < minInterval)
    return;
  lastContact = now;
  Play();
}

void SoundEffect::OnTriggerEntered(engine::Collider& other) {
  if (playOnTrigger && other.CompareTag(ballTag))
    Play();
}
