#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// Every pair goes: the whole world is leaving.
struct EveryPair : btOverlapCallback {
  bool processOverlap(btBroadphasePair&) override { return true; }
};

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
  // Everything goes, so the pairs go in one pass first; Bullet would otherwise walk all the
  // remaining pairs for each object it takes out. Bodies are taken from the front of Bullet's
  // list, where its search for them starts.
  EveryPair everyPair;
  broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&everyPair, &dispatcher);
  auto& bodiesInWorld = world.getNonStaticRigidBodies();
  while (bodiesInWorld.size() > 0)
    world.removeRigidBody(bodiesInWorld[0]);
  auto& objects = world.getCollisionObjectArray();
  while (objects.size() > 0)
    world.removeCollisionObject(objects[objects.size() - 1]);
  for (auto& e : leaving)
    e->inWorld = false;
  for (auto& [key, e] : entries)
    e->inWorld = false;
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
  WakeTouching({e.Co()});
  if (e.rigid) {
    world.removeRigidBody(e.rigid.get());
  } else {
    world.removeCollisionObject(e.object.get());
  }
  e.inWorld = false;
}

// Bodies asleep on something that goes away must fall.
void PhysicsWorld::Impl::WakeTouching(const std::unordered_set<const btCollisionObject*>& gone) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const bool first = gone.count(m->getBody0()) > 0;
    const bool second = gone.count(m->getBody1()) > 0;
    if (first != second)
      const_cast<btCollisionObject*>(first ? m->getBody1() : m->getBody0())->activate(true);
  }
}

// Takes the records of members that left out of Bullet's world, waking what rested on them with
// one look at the contacts for all of them.
void PhysicsWorld::Impl::TakeOutLeaving() {
  if (leaving.empty())
    return;
  std::unordered_set<const btCollisionObject*> gone;
  for (const auto& e : leaving) {
    if (e->inWorld)
      gone.insert(e->Co());
  }
  WakeTouching(gone);
  for (const auto& e : leaving) {
    if (!e->inWorld)
      continue;
    if (e->rigid) {
      world.removeRigidBody(e->rigid.get());
    } else {
      world.removeCollisionObject(e->object.get());
    }
    e->inWorld = false;
  }
  leaving.clear();
}

void PhysicsWorld::Impl::DestroyEntry(const void* key) {
  auto it = entries.find(key);
  if (it == entries.end())
    return;
  Entry* e = it->second.get();
  // Joints may hold the body; they are made again at the next rebuild.
  if (e->rigid)
    DropConstraints();
  if (e->kind == Entry::Kind::Body) {
    if (e->body->handle == e)
      e->body->handle = nullptr;
    ReleaseColliders(*e);
  }
  e->leaving = true;
  leaving.push_back(std::move(it->second));
  entries.erase(it);
  structureDirty = true;
}

// Drops the list entries of members that left.
void PhysicsWorld::Impl::CompactMembers() {
  std::erase_if(bodies, [&](const Joined<RigidBody>& j) {
    auto it = memberBodies.find(j.member);
    return it == memberBodies.end() || it->second != j.number;
  });
  std::erase_if(colliders, [&](const Joined<Collider>& j) {
    auto it = memberColliders.find(j.member);
    return it == memberColliders.end() || it->second.number != j.number;
  });
}

RigidBody* PhysicsWorld::Impl::OwnerOf(const Collider& c) const {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (const auto& comp : t->Object().Components()) {
      auto* body = dynamic_cast<RigidBody*>(comp.get());
      if (body && memberBodies.count(body))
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
  CompactMembers();

  // Before any body joins: Bullet pairs a joining body with what it overlaps at once.
  IgnorePairs();
  std::unordered_map<const RigidBody*, std::vector<Collider*>> groups;
  std::unordered_map<const Collider*, RigidBody*> lone;  // static or trigger, with its body
  for (const auto& [c, number] : colliders) {
    RigidBody* owner = OwnerOf(*c);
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
      if (!memberBodies.count(e->body))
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
  TakeOutLeaving();
  structureDirty = false;

  order.clear();
  for (const auto& [b, number] : bodies) {
    std::vector<Collider*> cols = groups[b];
    auto it = entries.find(b);
    if (it == entries.end()) {
      order.push_back(&MakeBody(*b, std::move(cols)));
      continue;
    }
    Entry& e = *it->second;
    std::vector<ShapeKey> keys;
    keys.reserve(cols.size());
    for (Collider* c : cols)
      keys.push_back(KeyOf(*c));
    if (cols != e.colliders || keys != e.keys) {
      ReleaseColliders(e);
      e.colliders = std::move(cols);
      RebuildShape(e);
    }
    order.push_back(&e);
  }
  for (const auto& [c, number] : colliders) {
    auto it = lone.find(c);
    if (it == lone.end())
      continue;
    auto found = entries.find(c);
    order.push_back(found != entries.end() ? found->second.get() : &MakeLone(*c, it->second));
  }
  anyTrigger = std::any_of(order.begin(), order.end(),
                           [](const Entry* e) { return e->kind == Entry::Kind::Trigger; });
  // Previous touches whose collider left the world end without a report.
  const auto stillMember = [&](const Collider* c, unsigned long long serial) {
    auto it = memberColliders.find(c);
    return it != memberColliders.end() && it->second.serial == serial;
  };
  std::erase_if(previous, [&](const Previous& p) {
    return !stillMember(p.a, p.sa) || !stillMember(p.b, p.sb);
  });
  BuildJoints();
}

Entry* PhysicsWorld::Impl::BodyEntry(RigidBody* b) const {
  if (!b)
    return nullptr;
  auto it = entries.find(b);
  return it == entries.end() ? nullptr : it->second.get();
}

void PhysicsWorld::Impl::Step(float dt) {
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

void PhysicsWorld::RunSimulation(float dt) {
  impl->Step(dt);
}

Vector3 PhysicsWorld::Gravity() const {
  return FromBt(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  impl->world.setGravity(ToBt(gravity));
  for (Entry* e : impl->order) {
    if (e->rigid && !e->leaving)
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
  const unsigned long long number = impl->nextJoin;
  if (!impl->memberBodies.emplace(&body, number).second)
    return;
  ++impl->nextJoin;
  impl->bodies.push_back({&body, number});
  impl->structureDirty = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
  impl->memberBodies.erase(&body);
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
  const unsigned long long number = impl->nextJoin++;
  impl->memberColliders.emplace(&collider, Impl::ColliderMembership{number, collider.serial});
  impl->colliders.push_back({&collider, number});
  impl->structureDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  if (!impl->memberColliders.erase(&collider))
    return;
  impl->structureDirty = true;
  impl->DestroyEntry(&collider);
  // A body keeps a compound child of this collider until the next step rebuilds it; the body
  // must not name a collider that may be freed before then. Its touches end at the rebuild.
  if (auto* e = static_cast<Entry*>(collider.bodyHandle)) {
    std::replace(e->colliders.begin(), e->colliders.end(), &collider,
                 static_cast<Collider*>(nullptr));
    collider.bodyHandle = nullptr;
  }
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

std::string PhysicsWorld::PoseDigest() const {
  if (impl->structureDirty)
    impl->Rebuild();
  // FNV-1a over the bodies' poses, in the order they joined.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (const Entry* e : impl->order) {
    if (!e->rigid)
      continue;
    const btTransform& pose = e->rigid->getWorldTransform();
    const btQuaternion q = pose.getRotation();
    for (float v : {pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z(), q.x(), q.y(),
                    q.z(), q.w()}) {
      mix(v);
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

int PhysicsWorld::SimulatedObjectCount() const {
  if (impl->structureDirty)
    impl->Rebuild();
  return impl->world.getNumCollisionObjects();
}

}  // namespace engine
