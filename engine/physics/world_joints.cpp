// The physics world's joints and the body pairs that ignore each other, made again at every
// rebuild of the simulation's objects.
#include "engine/core/log.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {
btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(physics_detail::ToBt(rotation), physics_detail::ToBt(position));
}
}  // namespace

void PhysicsWorld::Impl::BuildJoints() {
  for (Joint* j : joints) {
    Entry* own = BodyEntry(j->Object().GetComponent<RigidBody>());
    if (!own || !j->TakeFrames()) {
      engine.GetLog().Warning("Joint on " + j->Object().Path() + " needs a rigid body there");
      continue;
    }
    RigidBody* other = j->connectedBody.Get();
    Entry* connected = BodyEntry(other);
    if (other && !connected)
      continue;  // the connected body is not simulated now
    const Joint::Frames& f = *j->TakenFrames();
    std::unique_ptr<btTypedConstraint> made = j->MakeConstraint(
        *own->rigid, connected ? *connected->rigid : btTypedConstraint::getFixedBody(),
        ToBt(f.pivotInOwn, f.axesInOwn), ToBt(f.pivotInConnected, f.axesInConnected));
    world.addConstraint(made.get(), true);
    constraints.push_back(std::move(made));
  }
}

bool IgnoredPairsFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
    return false;
  }
  if (pairs.empty())
    return true;
  const auto bodyOf = [](const btBroadphaseProxy* p) -> const RigidBody* {
    const auto* object = static_cast<const btCollisionObject*>(p->m_clientObject);
    const auto* e = object ? static_cast<const Entry*>(object->getUserPointer()) : nullptr;
    return e && e->kind == Entry::Kind::Body ? e->body : nullptr;
  };
  const RigidBody* x = bodyOf(a);
  const RigidBody* y = bodyOf(b);
  if (!x || !y)
    return true;
  return !pairs.count(std::minmax(x, y));
}

// New bodies join the simulation only in a rebuild, so the pairs never name a body gone since.
void PhysicsWorld::Impl::IgnorePairs() {
  ignoredPairs.pairs.clear();
  for (const auto& [b, number] : bodies) {
    for (const Ref<RigidBody>& ignored : b->ignoreCollisionsWith) {
      const RigidBody* other = ignored.Get();
      if (other && other != b && memberBodies.count(other))
        ignoredPairs.pairs.insert(std::minmax<const RigidBody*>(b, other));
    }
  }
}

}  // namespace engine
