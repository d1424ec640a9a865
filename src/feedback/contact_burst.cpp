/*
 * Filters trigger entries and contacts down to those of a ball, then moves the effect to the
 * meeting place and plays it. Both paths end in BurstAt, which holds the `once` rule, so a trigger
 * entry and a contact share one allowance.
 */
#include "src/feedback/contact_burst.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"

static const engine::TypeRegistration<ContactBurst> contactBurst{
    "ContactBurst", [](auto& t) {
      t.Field("effect", &ContactBurst::effect);
      t.Field("onTrigger", &ContactBurst::onTrigger);
      t.Field("onContact", &ContactBurst::onContact);
      t.Field("ballTag", &ContactBurst::ballTag);
      t.Field("minSpeed", &ContactBurst::minSpeed);
      t.Field("once", &ContactBurst::once);
    }};

void ContactBurst::BurstAt(const engine::Vector3& position) {
  if (once && burst)
    return;
  // Set even when no effect is assigned, and only after the callers' checks, so a touch that is
  // too slow does not use up the single burst.
  burst = true;
  if (engine::HitEffect* e = effect.Get())
    e->BurstAt(position);
}

void ContactBurst::OnTriggerEntered(engine::Collider& other) {
  if (onTrigger && other.CompareTag(ballTag))
    BurstAt(other.GetTransform().Position());
}

void ContactBurst::OnContactBegan(const engine::Contact& contact) {
  if (!onContact || !contact.otherObject || contact.otherObject->tag != ballTag)
    return;
  // How hard they met: the closing speed along the normal, as a bounce's sound measures it.
  const float speed =
      contact.points.empty()
          ? glm::length(contact.relativeVelocity)
          : std::max(0.0f, -glm::dot(contact.relativeVelocity, contact.points.front().normal));
  // With a normal of (0, 1, 0), a relative velocity of (3, -2, 0) closes at 2 and passes a
  // minSpeed of 1, while (3, 0.5, 0) is parting and counts as 0. Without contact points there is
  // no normal, so the full length is used.
  if (speed < minSpeed)
    return;
  BurstAt(contact.points.empty() ? contact.otherObject->GetTransform().Position()
                                 : contact.points.front().point);
}
