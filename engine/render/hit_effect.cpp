#include "engine/render/hit_effect.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/render/particle_system.h"

namespace engine {

void HitEffect::OnActivated() {
  Burst();
}

void HitEffect::OnFrame() {
  // Moved since the last frame: a new hit.
  if (glm::length(GetTransform().Position() - lastPosition) > 1e-4f)
    Burst();
}

void HitEffect::Burst() {
  // Only a burst updates this, so slow drift adds up until it passes 1e-4.
  lastPosition = GetTransform().Position();
  for (ParticleSystem* system : Object().GetComponentsInChildren<ParticleSystem>()) {
    system->Stop(false);
    system->Play(false);
  }
}

void HitEffect::BurstAt(const Vector3& position) {
  GetTransform().SetPosition(position);
  // Showing it bursts (OnActivated); a shown one bursts now rather than at its next frame.
  if (Object().ActiveInHierarchy())
    Burst();
  else
    Object().SetActive(true);
}

static const TypeRegistration<HitEffect> hitEffect{"HitEffect", [](auto&) {}};

}  // namespace engine
