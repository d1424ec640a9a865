#pragma once
// A burst where a ball meets this object: as it enters the object's trigger (a catch in the bin,
// the basket or the bucket) or touches its colliders fast enough (the net, a wall). The effect is
// one object of the scene moved to each meeting and replayed there.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/hit_effect.h"

class ContactBurst : public engine::Component {
 public:
  engine::Ref<engine::HitEffect> effect;  // absent: nothing is shown
  bool onTrigger = true;                  // a ball entering this object's trigger
  bool onContact = false;                 // a ball touching this object's colliders
  std::string ballTag = "SoccerBall";     // what counts as a ball
  float minSpeed = 1.0f;                  // world units/s the two close at, for contacts
  bool once = true;                       // only the first meeting bursts (a catch, a goal)

  void OnTriggerEntered(engine::Collider& other) override;
  void OnContactBegan(const engine::Contact& contact) override;

 private:
  void BurstAt(const engine::Vector3& position);
  bool burst = false;
};
