/*
 * Carries state between components and their Bullet objects around each simulation step: Push
 * before it, Pull after it. An Entry remembers what the two sides last agreed on: `mark` for the
 * transform, `readVelocity` and `readAngular` for the velocities, `applied` for the fields. A
 * difference means the component was changed from outside, and only then is that state sent to
 * Bullet, so untouched bodies can fall asleep. MakeBody and MakeLone create the entries;
 * ApplyConfig brings a body in line with its fields.
 */
#include "engine/physics/world_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Bullet damps by (1 - d)^dt per step; a drag D of 1/s should slow by 1 / (1 + D dt) per step.
float DampingFromDrag(float drag, float dt) {
  if (drag <= 0 || dt <= 0)
    return 0;
  // This solves (1 - d)^dt = 1 / (1 + D dt) for d. With D = 2 and dt = 0.5, d = 1 - 2^-2 = 0.75,
  // and 0.25^0.5 gives back the wanted 0.5.
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

namespace physics_detail {

// A field added here must also go into SameConfig, or a later edit to it alone would not reach
// Bullet.
BodyConfig ConfigOf(const RigidBody& b) {
  BodyConfig c;
  c.mass = b.mass;
  c.useGravity = b.useGravity;
  c.isKinematic = b.isKinematic;
  c.drag = b.drag;
  c.angularDrag = b.angularDrag;
  c.linearFactor = {b.freezePositionX ? 0.f : 1.f, b.freezePositionY ? 0.f : 1.f,
                    b.freezePositionZ ? 0.f : 1.f};
  c.angularFactor = {b.freezeRotationX ? 0.f : 1.f, b.freezeRotationY ? 0.f : 1.f,
                     b.freezeRotationZ ? 0.f : 1.f};
  c.friction = b.friction;
  c.bounciness = b.bounciness;
  c.continuous = b.continuous;
  return c;
}

// ConfigOf(b) == c, without building the config: the check runs for every body every step.
bool SameConfig(const RigidBody& b, const BodyConfig& c) {
  const auto factor = [](bool frozen) { return frozen ? 0.f : 1.f; };
  return b.mass == c.mass && b.useGravity == c.useGravity && b.isKinematic == c.isKinematic &&
         b.drag == c.drag && b.angularDrag == c.angularDrag && b.friction == c.friction &&
         b.bounciness == c.bounciness && b.continuous == c.continuous &&
         factor(b.freezePositionX) == c.linearFactor.x &&
         factor(b.freezePositionY) == c.linearFactor.y &&
         factor(b.freezePositionZ) == c.linearFactor.z &&
         factor(b.freezeRotationX) == c.angularFactor.x &&
         factor(b.freezeRotationY) == c.angularFactor.y &&
         factor(b.freezeRotationZ) == c.angularFactor.z;
}

}  // namespace physics_detail

// Also links a body that is not yet in the world, which is how MakeBody gets its body in. A linked
// body is taken out first, because Bullet files a body as static or moving when it is added.
void PhysicsWorld::Impl::ApplyConfig(Entry& e, const BodyConfig& c) {
  const bool relink = e.inWorld;
  if (relink)
    Unlink(e);
  btRigidBody& r = *e.rigid;
  const float m = c.isKinematic ? 0.0f : std::max(c.mass, kMinMass);
  btVector3 inertia(0, 0, 0);
  if (m > 0) {
    // Without a shape there is nothing to compute inertia from, and zero would make Bullet ignore
    // torque; 0.1 m is the inertia of a solid sphere of radius 0.5.
    if (e.colliders.empty()) {
      inertia = btVector3(m, m, m) * 0.1f;
    } else {
      e.root->calculateLocalInertia(m, inertia);
    }
  }
  r.setMassProps(m, inertia);
  if (c.isKinematic) {
    r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because Bullet's plain setter refuses to leave DISABLE_DEACTIVATION, which a body
    // that was kinematic still has.
    r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
    // The component's velocity is the truth between steps (and after kinematic motion).
    r.setLinearVelocity(ToBt(e.body->velocity));
    r.setAngularVelocity(ToBt(e.body->angularVelocity));
    e.readVelocity = e.body->velocity;
    e.readAngular = e.body->angularVelocity;
  }
  r.updateInertiaTensor();
  if (c.useGravity) {
    r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(world.getGravity());
  } else {
    // The flag matters as well as the zero: Bullet gives a dynamic body without it the world's
    // gravity when it is added.
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(btVector3(0, 0, 0));
  }
  r.setDamping(DampingFromDrag(c.drag, stepLength), DampingFromDrag(c.angularDrag, stepLength));
  r.setLinearFactor(ToBt(c.linearFactor));
  r.setAngularFactor(ToBt(c.angularFactor));
  // Bullet only stops forces along a frozen axis; motion the body already has there must stop
  // too, or a body frozen in flight drifts on for ever.
  if (!c.isKinematic) {
    r.setLinearVelocity(r.getLinearVelocity() * ToBt(c.linearFactor));
    r.setAngularVelocity(r.getAngularVelocity() * ToBt(c.angularFactor));
    e.body->velocity = e.readVelocity = FromBt(r.getLinearVelocity());
    e.body->angularVelocity = e.readAngular = FromBt(r.getAngularVelocity());
  }
  r.setFriction(c.friction);
  r.setRestitution(c.bounciness);
  if (c.continuous && !c.isKinematic && e.innerRadius > 0) {
    // With an innerRadius of 0.5, a step that moves the body more than 0.25 is swept with a sphere
    // of radius 0.45; a threshold of 0 turns sweeping off.
    r.setCcdMotionThreshold(e.innerRadius * 0.5f);
    r.setCcdSweptSphereRadius(e.innerRadius * 0.9f);
  } else {
    r.setCcdMotionThreshold(0);
    r.setCcdSweptSphereRadius(0);
  }
  e.applied = c;
  Link(e);
}

Entry& PhysicsWorld::Impl::MakeBody(RigidBody& b, std::vector<Collider*> cols) {
  auto owned = std::make_unique<Entry>();
  Entry& e = *owned;
  e.kind = Entry::Kind::Body;
  e.body = &b;
  e.colliders = std::move(cols);
  BuildShapes(e, b.GetTransform());
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, e.root);
  info.m_startWorldTransform = PoseOf(b.GetTransform());
  e.rigid = std::make_unique<btRigidBody>(info);
  // Bullet, `handle` and `entries` all refer to this Entry, which keeps its address because only
  // the unique_ptr is moved.
  e.rigid->setUserPointer(&e);
  e.mark = MarkOf(b.GetTransform());
  ApplyConfig(e, ConfigOf(b));
  // ApplyConfig leaves these alone for a kinematic body, so they are set here for both kinds.
  e.readVelocity = b.velocity;
  e.readAngular = b.angularVelocity;
  e.velocityBefore = e.velocityEarlier = b.velocity;
  b.handle = &e;
  entries[&b] = std::move(owned);
  return e;
}

Entry& PhysicsWorld::Impl::MakeLone(Collider& c, RigidBody* attached) {
  auto owned = std::make_unique<Entry>();
  Entry& e = *owned;
  e.kind = c.isTrigger ? Entry::Kind::Trigger : Entry::Kind::Static;
  e.own = &c;
  e.body = attached;
  e.colliders = {&c};
  BuildShapes(e, c.GetTransform());
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.root);
  e.object->setUserPointer(&e);
  int flags =
      attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger)
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.object->setCollisionFlags(flags);
  e.object->setFriction(c.friction);
  e.object->setRestitution(c.bounciness);
  e.object->setWorldTransform(PlacementOf(e));
  e.mark = MarkOf(c.GetTransform());
  Link(e);
  entries[&c] = std::move(owned);
  return e;
}

void PhysicsWorld::Impl::Push(Entry& e) {
  if (e.kind != Entry::Kind::Body) {
    const Transform& t = e.own->GetTransform();
    if (!StillAt(e.mark, t)) {
      e.object->setWorldTransform(PlacementOf(e));
      e.mark = MarkOf(t);
    }
    if (!SameKey(*e.own, e.keys.front()))
      structureDirty = true;
    e.before = e.object->getWorldTransform();
    return;
  }
  RigidBody& b = *e.body;
  btRigidBody& r = *e.rigid;
  if (!SameConfig(b, e.applied))
    ApplyConfig(e, ConfigOf(b));
  const BodyConfig& c = e.applied;
  for (size_t i = 0; i < e.colliders.size(); ++i) {
    if (!e.colliders[i] || !SameKey(*e.colliders[i], e.keys[i]))
      structureDirty = true;
  }
  const Transform& t = b.GetTransform();
  if (!StillAt(e.mark, t)) {
    // A moved transform places its body; a kinematic body's move becomes its velocity.
    const btTransform pose = PoseOf(t);
    r.setWorldTransform(pose);
    // A kinematic body's interpolation pose stays at the old place, since Bullet takes its
    // velocity from the gap between the two: 0.1 units in a step of 0.02 s gives 5 units/s.
    if (!c.isKinematic)
      r.setInterpolationWorldTransform(pose);
    r.activate(true);
    e.mark = MarkOf(t);
  }
  if (!c.isKinematic) {
    if (b.velocity != e.readVelocity) {
      r.setLinearVelocity(ToBt(b.velocity));
      r.activate(true);
    }
    if (b.angularVelocity != e.readAngular) {
      r.setAngularVelocity(ToBt(b.angularVelocity));
      r.activate(true);
    }
    // Comes after the angular velocity is set, which would otherwise overwrite the impulse.
    if (b.torqueImpulse != Vector3(0)) {
      r.applyTorqueImpulse(ToBt(b.torqueImpulse));
      r.activate(true);
    }
    if (b.force != Vector3(0)) {
      r.applyCentralForce(ToBt(b.force));
      r.activate(true);
    }
    if (b.torque != Vector3(0)) {
      r.applyTorque(ToBt(b.torque));
      r.activate(true);
    }
  }
  // Cleared for kinematic bodies too, so nothing saved up acts when one becomes dynamic.
  b.force = b.torque = b.torqueImpulse = Vector3(0);
  e.before = r.getWorldTransform();
  // The older value shifts down first; the new one is read after the changes above, so it is the
  // velocity the step starts with.
  e.velocityEarlier = e.velocityBefore;
  e.velocityBefore = FromBt(r.getLinearVelocity());
}

void PhysicsWorld::Impl::Pull(Entry& e) {
  RigidBody& b = *e.body;
  btRigidBody& r = *e.rigid;
  Transform& t = b.GetTransform();
  // A resting body below a moving one is carried off by its parent's write; it stays put.
  if (r.isActive() || (t.Parent() && !StillAt(e.mark, t))) {
    const btTransform& pose = r.getWorldTransform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    // The mark must follow this write, or the next Push would take it for an outside move and keep
    // waking the body.
    if (t.Parent()) {
      e.mark = MarkOf(t);
    } else {
      // Push left the mark up to date and nothing else has run since: only the pose moved.
      e.mark.position = t.localPosition;
      e.mark.rotation = t.localRotation;
    }
  }
  // Both sides get the same value, for a sleeping body too, so Push can tell a later change.
  b.velocity = e.readVelocity = FromBt(r.getLinearVelocity());
  b.angularVelocity = e.readAngular = FromBt(r.getAngularVelocity());
}

}  // namespace engine
