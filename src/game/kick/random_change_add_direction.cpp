/*
 * Looks up the body and the ball on its own object once, on the first frame. Either may be absent:
 * the contact handler then skips the part that needs it.
 */
#include "src/game/kick/random_change_add_direction.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/physics/contact.h"

static const engine::TypeRegistration<RandomChangeAddDirection> randomChangeAddDirectionType{
    "RandomChangeAddDirection", [](auto&) {}};

void RandomChangeAddDirection::OnFirstFrame() {
  rigidbody = Object().GetComponent<engine::RigidBody>();
  ball = Object().GetComponent<MyAssets::Scripts::GameScene::Ball::Ball>();
}

void RandomChangeAddDirection::OnContactBegan(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Floor"))
    return;
  if (ball)
    ball->OffTrailRenderer();
  engine::Random& random = GetEngine().GetRandom();
  // The two axes are drawn separately, so the push ranges from nothing to about 141 towards a
  // corner. It is not scaled by mass, so a heavier ball is deflected less.
  const int x = random.Range(-100, 100);
  const int z = random.Range(-100, 100);
  if (rigidbody) {
    rigidbody->AddForce({static_cast<float>(x), 0, static_cast<float>(z)},
                        engine::ForceMode::Force);
  }
}
