#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

namespace {

// Materials meet as the average of the two, as designers expect of a "bounciness".
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int child = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

}  // namespace

PhysicsWorld::Impl::Impl(Engine& e) : engine(e), stepLength(e.GetClock().PhysicsStep()) {
  world.setGravity(btVector3(0, -9.81f, 0));
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  world.getPairCache()->setOverlapFilterCallback(&ignoredPairs);
}

PhysicsWorld::Impl::~Impl() {
  DropConstraints();
  for (auto& [key, e] : entries)
    Unlink(*e);
}

void PhysicsWorld::Impl::DropConstraints() {
  for (auto& c : constraints)
    world.removeConstraint(c.get());
  constraints.clear();
}

void PhysicsWorld::Impl::Link(Entry& e) {
  if (e.inWorld)
    return;
  if (e.kind == Entry::Kind::Body) {
    const bool kinematic = e.applied.isKinematic;
    world.addRigidBody(e.rigid.get(), kinematic ? kKinematicGroup : kDynamicGroup,
                       kinematic ? kKinematicMask : kDynamicMask);
    // addRigidBody sets the world's gravity on every body that takes it.
    if (!e.applied.useGravity)
      e.rigid->setGravity(btVector3(0, 0, 0));
  } else if (e.kind == Entry::Kind::Static) {
    world.addCollisionObject(e.object.get(), kStaticGroup, kStaticMask);
  } else {
    world.addCollisionObject(e.object.get(), kTriggerGroup, kTriggerMask);
  }
  e.inWorld = true;
}

void PhysicsWorld::Impl::Unlink(Entry& e) {
  if (!e.inWorld)
    return;
  WakeTouching(*e.Co());
  if (e.rigid) {
    world.removeRigidBody(e.rigid.get());
  } else {
    world.removeCollisionObject(e.object.get());
  }
  e.inWorld = false;
}

// Bodies asleep on something that goes away must fall.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject& gone) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &gone   ? m->getBody1()
                                     : m->getBody1() == &gone ? m->getBody0()
                                                              : nullptr;
    if (other)
      const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::Impl::DestroyEntry(const void* key) {
  auto it = entries.find(key);
  if (it == entries.end())
    return;
  Entry* e = it->second.get();
  // Joints may hold the body; they are made again at the next rebuild.
  if (e->rigid)
    DropConstraints();
  Unlink(*e);
  if (e->kind == Entry::Kind::Body && e->body->handle == e)
    e->body->handle = nullptr;
  std::erase(order, e);
  graveyard.push_back(std::move(it->second));
  entries.erase(it);
  structureDirty = true;
}

RigidBody* PhysicsWorld::Impl::OwnerOf(const Collider& c,
                                       const std::unordered_set<const RigidBody*>& members) const {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (const auto& comp : t->Object().Components()) {
      auto* body = dynamic_cast<RigidBody*>(comp.get());
      if (body && members.count(body))
        return body;
    }
  }
  return nullptr;
}

// Brings the simulation's objects in line with the members: who owns which collider, which
// bodies and static colliders exist, and the joints between them.
void PhysicsWorld::Impl::Rebuild() {
  structureDirty = false;
  DropConstraints();

  const std::unordered_set<const RigidBody*> bodySet(bodies.begin(), bodies.end());
  std::unordered_map<const RigidBody*, std::vector<Collider*>> groups;
  std::unordered_map<const Collider*, RigidBody*> lone;  // static or trigger, with its body
  for (Collider* c : colliders) {
    RigidBody* owner = OwnerOf(*c, bodySet);
    if (!c->isTrigger && owner) {
      groups[owner].push_back(c);
    } else {
      lone[c] = owner;
    }
  }
  // Drop what no longer fits: gone members, and lone colliders whose role changed.
  std::vector<const void*> stale;
  for (auto& [key, e] : entries) {
    if (e->kind == Entry::Kind::Body) {
      if (!bodySet.count(e->body))
        stale.push_back(key);
    } else {
      auto it = lone.find(e->own);
      const bool wantTrigger = it != lone.end() && e->own->isTrigger;
      const bool keep = it != lone.end() && (e->kind == Entry::Kind::Trigger) == wantTrigger &&
                        (e->body != nullptr) == (it->second != nullptr);
      if (!keep) {
        stale.push_back(key);
      } else {
        e->body = it->second;
        if (KeyOf(*e->own) != e->keys.front())
          RebuildShape(*e);
      }
    }
  }
  for (const void* key : stale)
    DestroyEntry(key);
  structureDirty = false;

  order.clear();
  for (RigidBody* b : bodies) {
    std::vector<Collider*> cols = groups[b];
    auto it = entries.find(b);
    if (it == entries.end()) {
      order.push_back(&MakeBody(*b, std::move(cols)));
      continue;
    }
    Entry& e = *it->second;
    std::vector<ShapeKey> keys;
    for (Collider* c : cols)
      keys.push_back(KeyOf(*c));
    if (cols != e.colliders || keys != e.keys) {
      e.colliders = std::move(cols);
      RebuildShape(e);
    }
    order.push_back(&e);
  }
  for (Collider* c : colliders) {
    auto it = lone.find(c);
    if (it == lone.end())
      continue;
    auto found = entries.find(c);
    order.push_back(found != entries.end() ? found->second.get() : &MakeLone(*c, it->second));
  }
  anyTrigger = std::any_of(order.begin(), order.end(),
                           [](const Entry* e) { return e->kind == Entry::Kind::Trigger; });
  // Previous touches whose collider left the world end without a report.
  std::erase_if(previous, [&](const Previous& p) {
    return !memberColliders.count(p.a) || !memberColliders.count(p.b);
  });
  BuildJoints();
  IgnorePairs();
}

Entry* PhysicsWorld::Impl::BodyEntry(RigidBody* b) const {
  if (!b)
    return nullptr;
  auto it = entries.find(b);
  return it == entries.end() ? nullptr : it->second.get();
}

void PhysicsWorld::Impl::Step(float dt) {
  graveyard.clear();
  if (structureDirty)
    Rebuild();
  for (Entry* e : order)
    Push(*e);
  if (structureDirty)
    Rebuild();  // a shape or trigger flag changed while pushing
  world.stepSimulation(dt, 0, dt);
  for (Entry* e : order) {
    if (e->kind != Entry::Kind::Body)
      continue;
    if (!e->applied.isKinematic) {
      Pull(*e);
    } else {
      // A kinematic body's velocity is that of its motion, kept when it is let go.
      e->body->velocity = e->readVelocity = FromBt(e->rigid->getLinearVelocity());
      e->body->angularVelocity = e->readAngular = FromBt(e->rigid->getAngularVelocity());
    }
  }
  Report();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float dt) {
  impl->Step(dt);
}

Vector3 PhysicsWorld::Gravity() const {
  return FromBt(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  impl->world.setGravity(ToBt(gravity));
  for (Entry* e : impl->order) {
    if (e->rigid)
      e->rigid->activate(true);
  }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit) {
  if (impl->structureDirty)
    impl->Rebuild();
  const float length = glm::length(direction);
  if (length <= 0 || maxDistance <= 0)
    return false;
  const Vector3 end = origin + direction / length * maxDistance;
  ClosestRay ray(ToBt(origin), ToBt(end));
  ray.m_collisionFilterGroup = kDynamicGroup;
  ray.m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ kTriggerGroup;
  impl->world.rayTest(ToBt(origin), ToBt(end), ray);
  if (!ray.hasHit())
    return false;
  const auto* e = static_cast<const Entry*>(ray.m_collisionObject->getUserPointer());
  hit.collider = e ? e->ColliderAt(ray.child) : nullptr;
  hit.point = FromBt(ray.m_hitPointWorld);
  hit.normal = FromBt(ray.m_hitNormalWorld);
  hit.distance = ray.m_closestHitFraction * maxDistance;
  return hit.collider != nullptr;
}

void PhysicsWorld::Add(RigidBody& body) {
  if (std::find(impl->bodies.begin(), impl->bodies.end(), &body) != impl->bodies.end())
    return;
  impl->bodies.push_back(&body);
  impl->structureDirty = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
  std::erase(impl->bodies, &body);
  impl->structureDirty = true;
  // Its record goes now: the component may be about to be freed.
  impl->DestroyEntry(&body);
  body.handle = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
  if (impl->memberColliders.count(&collider))
    return;
  if (collider.serial == 0)
    collider.serial = impl->nextSerial++;
  impl->colliders.push_back(&collider);
  impl->memberColliders.insert(&collider);
  impl->structureDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  if (!impl->memberColliders.erase(&collider))
    return;
  std::erase(impl->colliders, &collider);
  impl->structureDirty = true;
  impl->DestroyEntry(&collider);
  // A body keeps a compound child of this collider until the next step rebuilds it; the body
  // must not name a collider that may be freed before then.
  for (auto& [key, e] : impl->entries) {
    if (e->kind == Entry::Kind::Body)
      std::replace(e->colliders.begin(), e->colliders.end(), &collider,
                   static_cast<Collider*>(nullptr));
  }
  std::erase_if(impl->previous,
                [&](const Impl::Previous& p) { return p.a == &collider || p.b == &collider; });
}

void PhysicsWorld::Add(Joint& joint) {
  if (std::find(impl->joints.begin(), impl->joints.end(), &joint) != impl->joints.end())
    return;
  impl->joints.push_back(&joint);
  impl->structureDirty = true;
}

void PhysicsWorld::Remove(Joint& joint) {
  std::erase(impl->joints, &joint);
  impl->structureDirty = true;
}

void PhysicsWorld::ApplyTorqueImpulse(RigidBody& body, const Vector3& impulse) {
  Entry* e = impl->BodyEntry(&body);
  if (!e) {
    body.torqueImpulse += impulse;
    return;
  }
  // Bring Bullet up to date with velocity writes first, then read the result back at once.
  e->rigid->setAngularVelocity(ToBt(body.angularVelocity));
  e->rigid->applyTorqueImpulse(ToBt(impulse));
  e->rigid->activate(true);
  body.angularVelocity = e->readAngular = FromBt(e->rigid->getAngularVelocity());
}

bool PhysicsWorld::IsSleeping(const RigidBody& body) const {
  Entry* e = impl->BodyEntry(const_cast<RigidBody*>(&body));
  return e && e->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(RigidBody& body) {
  if (Entry* e = impl->BodyEntry(&body))
    e->rigid->activate(true);
}

int PhysicsWorld::SimulatedObjectCount() const {
  if (impl->structureDirty)
    impl->Rebuild();
  return impl->world.getNumCollisionObjects();
}

}  // namespace engine
