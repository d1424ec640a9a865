#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

constexpr float kMinMass = 1e-7f;

// Collision groups. Static colliders and kinematic bodies need no pairs among themselves, and
// triggers only watch what moves.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kStaticMask = kDynamicGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup;
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup;

btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(glm::normalize(t.Rotation())), ToBt(t.Position()));
}

// Bullet damps by (1 - d)^dt per step; a drag D of 1/s should slow by 1 / (1 + D dt) per step.
float DampingFromDrag(float drag, float dt) {
  if (drag <= 0 || dt <= 0)
    return 0;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Materials meet as the average of the two, as designers expect of a "bounciness".
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

bool Usable(const Component* c) {
  return c && !c->IsBeingDestroyed() && c->IsActiveAndEnabled();
}

// Where a transform stood when the world last synchronised with it. Comparing local values (and
// the parent's placement) avoids round-off: a body written back and read again is not "moved".
struct PoseMark {
  const Transform* parent = nullptr;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  Matrix4 parentWorld{1};
  bool operator==(const PoseMark&) const = default;
};

PoseMark MarkOf(const Transform& t) {
  PoseMark m;
  m.parent = t.Parent();
  m.position = t.localPosition;
  m.rotation = t.localRotation;
  m.scale = t.localScale;
  if (m.parent)
    m.parentWorld = m.parent->LocalToWorld();
  return m;
}

// MarkOf(t) == m, without building the mark: the check runs for every object every step.
bool StillAt(const PoseMark& m, const Transform& t) {
  const Transform* parent = t.Parent();
  if (parent != m.parent || t.localPosition != m.position || t.localRotation != m.rotation ||
      t.localScale != m.scale) {
    return false;
  }
  return !parent || parent->LocalToWorld() == m.parentWorld;
}

enum class ShapeKind { None, Sphere, Box, Capsule, Cylinder, Mesh };

// What a collider's shape was built from; a change rebuilds the shape.
struct ShapeKey {
  ShapeKind kind = ShapeKind::None;
  Vector3 dims{0, 0, 0};
  Vector3 center{0, 0, 0};
  Vector3 scale{1, 1, 1};
  const void* meshVertices = nullptr;
  size_t meshVertexCount = 0;
  size_t meshIndexCount = 0;
  float friction = 0;
  float bounciness = 0;
  bool isTrigger = false;
  bool operator==(const ShapeKey&) const = default;
};

ShapeKind KindOf(const Collider& c) {
  if (dynamic_cast<const SphereCollider*>(&c))
    return ShapeKind::Sphere;
  if (dynamic_cast<const BoxCollider*>(&c))
    return ShapeKind::Box;
  if (dynamic_cast<const CapsuleCollider*>(&c))
    return ShapeKind::Capsule;
  if (dynamic_cast<const CylinderCollider*>(&c))
    return ShapeKind::Cylinder;
  if (dynamic_cast<const MeshCollider*>(&c))
    return ShapeKind::Mesh;
  return ShapeKind::None;
}

// `kind` must be KindOf(c); a collider's kind never changes, so callers that check every step
// keep it rather than asking again.
ShapeKey KeyOf(const Collider& c, ShapeKind kind) {
  ShapeKey k;
  k.kind = kind;
  k.center = c.center;
  k.scale = c.GetTransform().LossyScale();
  k.friction = c.friction;
  k.bounciness = c.bounciness;
  k.isTrigger = c.isTrigger;
  switch (kind) {
    case ShapeKind::Sphere:
      k.dims = {static_cast<const SphereCollider&>(c).radius, 0, 0};
      break;
    case ShapeKind::Box:
      k.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case ShapeKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      k.dims = {cap.radius, cap.height, static_cast<float>(cap.direction)};
      break;
    }
    case ShapeKind::Cylinder: {
      const auto& cyl = static_cast<const CylinderCollider&>(c);
      k.dims = {cyl.radius, cyl.height, static_cast<float>(cyl.direction)};
      break;
    }
    case ShapeKind::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      k.meshVertices = m.vertices.data();
      k.meshVertexCount = m.vertices.size();
      k.meshIndexCount = m.triangles.size();
      break;
    }
    case ShapeKind::None:
      break;
  }
  return k;
}

ShapeKey KeyOf(const Collider& c) {
  return KeyOf(c, KindOf(c));
}

struct BodyConfig {
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0;
  float angularDrag = 0;
  Vector3 linearFactor{1, 1, 1};
  Vector3 angularFactor{1, 1, 1};
  float friction = 0;
  float bounciness = 0;
  bool continuous = true;
  bool operator==(const BodyConfig&) const = default;
};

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

struct MeshData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// One object of the simulation: a rigid body with all its colliders, or one static collider, or
// one trigger volume.
struct Entry {
  enum class Kind { Body, Static, Trigger } kind = Kind::Static;
  RigidBody* body = nullptr;         // Body: the owner; Trigger: the body it moves with, if any
  Collider* own = nullptr;           // Static and Trigger: the collider
  std::vector<Collider*> colliders;  // Body: compound children in order; else { own }
  std::vector<ShapeKind> kinds;      // of each of colliders
  std::vector<ShapeKey> keys;        // as the shapes were built
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<MeshData>> meshes;
  btCollisionShape* root = nullptr;
  bool compound = false;
  std::unique_ptr<btRigidBody> rigid;         // Body
  std::unique_ptr<btCollisionObject> object;  // Static and Trigger
  PoseMark mark;
  BodyConfig applied;
  Vector3 readVelocity{0, 0, 0};
  Vector3 readAngular{0, 0, 0};
  btTransform before;     // pose at the start of the step
  float innerRadius = 0;  // half the smallest extent of the shape, world units
  bool inWorld = false;

  btCollisionObject* Co() const { return rigid ? rigid.get() : object.get(); }
  Collider* ColliderAt(int childIndex) const {
    if (colliders.empty())
      return nullptr;
    if (!compound)
      return colliders.front();
    return childIndex >= 0 && childIndex < static_cast<int>(colliders.size())
               ? colliders[childIndex]
               : colliders.front();
  }
  Vector3 Velocity() const { return rigid ? FromBt(rigid->getLinearVelocity()) : Vector3(0); }
};

// Collects every trigger volume a sweep passes.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
  std::vector<const btCollisionObject*> hits;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    if (std::find(hits.begin(), hits.end(), r.m_hitCollisionObject) == hits.end()) {
      hits.push_back(r.m_hitCollisionObject);
    }
    return m_closestHitFraction;
  }
};

// Which touch of the step a pair of collider serials has, rebuilt every step. Open addressing in
// one array that is emptied by moving on to a new generation, so a step neither allocates nor
// clears anything once the table is big enough.
class PairTable {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  void Clear() {
    used = 0;
    if (++generation == 0) {  // wrapped: forget every slot for real
      for (Slot& s : slots)
        s.generation = 0;
      generation = 1;
    }
  }

  // The value stored for (a, b); or, if there is none, stores `value` for it and returns kNone.
  size_t FindOrAdd(unsigned long long a, unsigned long long b, size_t value) {
    if ((used + 1) * 2 > slots.size())
      Grow();
    const size_t mask = slots.size() - 1;
    for (size_t i = Hash(a, b) & mask;; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (s.generation != generation) {
        s = {a, b, value, generation};
        ++used;
        return kNone;
      }
      if (s.a == a && s.b == b)
        return s.value;
    }
  }

 private:
  struct Slot {
    unsigned long long a = 0, b = 0;
    size_t value = 0;
    unsigned generation = 0;
  };

  static size_t Hash(unsigned long long a, unsigned long long b) {
    const unsigned long long h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 29));
  }

  void Grow() {
    std::vector<Slot> old(std::max<size_t>(64, slots.size() * 2));
    std::swap(old, slots);
    const unsigned live = generation;
    generation = 1;
    used = 0;
    for (const Slot& s : old) {
      if (s.generation == live)
        FindOrAdd(s.a, s.b, s.value);
    }
  }

  std::vector<Slot> slots;
  size_t used = 0;
  unsigned generation = 1;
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

struct PhysicsWorld::Impl {
  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  float stepLength;

  // Members in the order they joined.
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Joint*> joints;
  std::unordered_set<const Collider*> memberColliders;
  unsigned long long nextSerial = 1;
  bool structureDirty = false;

  std::unordered_map<const void*, std::unique_ptr<Entry>> entries;  // by RigidBody* or Collider*
  std::vector<Entry*> order;  // bodies first, then static colliders and triggers
  bool anyTrigger = false;    // a trigger volume is in order (or was, until the next rebuild)
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  // Records taken out of the world; kept until the next step, since this step's touches may
  // still name them while their reports go out.
  std::vector<std::unique_ptr<Entry>> graveyard;

  // Touching pairs, keyed by the serials of their colliders (lower first).
  struct Touch {
    unsigned long long sa = 0, sb = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Entry* ea = nullptr;
    Entry* eb = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> points;  // normals point from b to a
  };
  std::vector<Touch> touches;  // this step's; only the first touchCount are in use
  size_t touchCount = 0;
  PairTable touchIndex;
  // This step's touches in the order of their serials, which is the order of reports.
  struct Sorted {
    unsigned long long sa, sb;
    size_t touch;
  };
  std::vector<Sorted> sorted;
  // Plain pointers are safe here: a collider leaves the world (and these lists) before it can
  // be freed, and nothing is freed while a step runs.
  struct Previous {
    unsigned long long sa, sb;
    Collider* a;
    Collider* b;
    bool trigger;
  };
  std::vector<Previous> previous;
  std::vector<Previous> now;
  enum class Event { Began, Staying, Ended };
  struct Pending {
    Event ev;
    bool trigger;
    Collider* a;
    Collider* b;
    size_t touch;  // index into touches, or npos for an ending
  };
  std::vector<Pending> events;
  Contact contact;  // reused for every delivery

  explicit Impl(Engine& e) : engine(e), stepLength(e.GetClock().PhysicsStep()) {
    world.setGravity(btVector3(0, -9.81f, 0));
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
  }

  ~Impl() {
    DropConstraints();
    for (auto& [key, e] : entries)
      Unlink(*e);
  }

  void DropConstraints() {
    for (auto& c : constraints)
      world.removeConstraint(c.get());
    constraints.clear();
  }

  void Link(Entry& e) {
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

  void Unlink(Entry& e) {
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
  void WakeTouching(const btCollisionObject& gone) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* other = m->getBody0() == &gone   ? m->getBody1()
                                       : m->getBody1() == &gone ? m->getBody0()
                                                                : nullptr;
      if (other)
        const_cast<btCollisionObject*>(other)->activate(true);
    }
  }

  // ---- shapes ----

  std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const ShapeKey& k, bool moving,
                                              Entry& e) {
    const Vector3 s = glm::abs(k.scale);
    const auto axisShape = [&](int dir, float radius, float height) {
      dir = std::clamp(dir, 0, 2);
      const int u = (dir + 1) % 3, v = (dir + 2) % 3;
      return std::tuple{dir, radius * std::max(s[u], s[v]), height * s[dir]};
    };
    switch (k.kind) {
      case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(
            std::max(1e-4f, k.dims.x * std::max({s.x, s.y, s.z})));
      case ShapeKind::Box: {
        const Vector3 half = glm::max(k.dims * s * 0.5f, Vector3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin lies inside the box; keep it small against small boxes.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        return box;
      }
      case ShapeKind::Capsule: {
        auto [dir, r, h] = axisShape(static_cast<int>(k.dims.z), k.dims.x, k.dims.y);
        r = std::max(r, 1e-4f);
        const float between = std::max(0.0f, h - 2 * r);
        if (dir == 0)
          return std::make_unique<btCapsuleShapeX>(r, between);
        if (dir == 2)
          return std::make_unique<btCapsuleShapeZ>(r, between);
        return std::make_unique<btCapsuleShape>(r, between);
      }
      case ShapeKind::Cylinder: {
        auto [dir, r, h] = axisShape(static_cast<int>(k.dims.z), k.dims.x, k.dims.y);
        r = std::max(r, 1e-4f);
        const float half = std::max(h * 0.5f, 1e-4f);
        if (dir == 0)
          return std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
        if (dir == 2)
          return std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
        return std::make_unique<btCylinderShape>(btVector3(r, half, r));
      }
      case ShapeKind::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(c);
        if (mesh.vertices.empty())
          return nullptr;
        if (moving) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const Vector3& v : mesh.vertices)
            hull->addPoint(ToBt(v * k.scale), false);
          hull->recalcLocalAabb();
          return hull;
        }
        const size_t triangles = mesh.triangles.size() / 3;
        if (triangles == 0)
          return nullptr;
        for (size_t i = 0; i < triangles * 3; ++i) {
          if (mesh.triangles[i] < 0 ||
              mesh.triangles[i] >= static_cast<int>(mesh.vertices.size())) {
            engine.GetLog().Error("MeshCollider on " + c.Object().Path() +
                                  ": triangle index out of range; the mesh is left out");
            return nullptr;
          }
        }
        auto data = std::make_unique<MeshData>();
        for (const Vector3& v : mesh.vertices) {
          const Vector3 p = v * k.scale;
          data->vertices.insert(data->vertices.end(), {p.x, p.y, p.z});
        }
        data->indices.assign(mesh.triangles.begin(), mesh.triangles.begin() + triangles * 3);
        data->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(triangles), data->indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh.vertices.size()), data->vertices.data(),
            3 * static_cast<int>(sizeof(btScalar)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
        e.meshes.push_back(std::move(data));
        return shape;
      }
      case ShapeKind::None:
        break;
    }
    return nullptr;
  }

  // Builds the entry's shape from its colliders, placed relative to `frame`.
  void BuildShapes(Entry& e, const Transform& frame) {
    e.shapes.clear();
    e.meshes.clear();
    e.keys.clear();
    e.root = nullptr;
    e.compound = false;
    const bool moving = e.kind == Entry::Kind::Body || e.body != nullptr;
    std::vector<std::pair<Collider*, std::unique_ptr<btCollisionShape>>> built;
    e.kinds.clear();
    for (Collider* c : e.colliders) {
      e.kinds.push_back(KindOf(*c));
      ShapeKey k = KeyOf(*c, e.kinds.back());
      e.keys.push_back(k);
      if (auto shape = MakeShape(*c, k, moving, e))
        built.emplace_back(c, std::move(shape));
    }
    if (e.kind != Entry::Kind::Body) {
      // A lone collider: its centre is part of the object's placement (see PlacementOf).
      if (!built.empty()) {
        e.root = built.front().second.get();
        e.shapes.push_back(std::move(built.front().second));
      }
    } else if (built.size() == 1 && &built.front().first->Object() == &frame.Object() &&
               built.front().first->center == Vector3(0)) {
      e.root = built.front().second.get();
      e.shapes.push_back(std::move(built.front().second));
    } else {
      e.compound = true;
      auto compound = std::make_unique<btCompoundShape>();
      const Quaternion frameRot = glm::normalize(frame.Rotation());
      const Quaternion inverse = glm::inverse(frameRot);
      const Vector3 framePos = frame.Position();
      // Children keep the order of e.colliders so contact points name the right collider.
      std::vector<Collider*> kept;
      std::vector<ShapeKind> keptKinds;
      for (auto& [c, shape] : built) {
        const Transform& t = c->GetTransform();
        const Vector3 local = inverse * (t.TransformPoint(c->center) - framePos);
        const Quaternion rot = inverse * glm::normalize(t.Rotation());
        compound->addChildShape(btTransform(ToBt(rot), ToBt(local)), shape.get());
        kept.push_back(c);
        keptKinds.push_back(
            e.kinds[std::find(e.colliders.begin(), e.colliders.end(), c) - e.colliders.begin()]);
        e.shapes.push_back(std::move(shape));
      }
      e.colliders = kept;
      e.kinds = keptKinds;
      e.root = compound.get();
      e.shapes.push_back(std::move(compound));
    }
    if (!e.root) {
      e.shapes.push_back(std::make_unique<btEmptyShape>());
      e.root = e.shapes.back().get();
      e.innerRadius = 0;
      return;
    }
    btVector3 lo, hi;
    e.root->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = (hi - lo) * 0.5f;
    e.innerRadius = std::max(0.0f, std::min({extent.x(), extent.y(), extent.z()}));
  }

  // The world placement of a static or trigger entry: its object's pose moved by the centre.
  btTransform PlacementOf(const Entry& e) const {
    const Transform& t = e.own->GetTransform();
    btTransform pose = PoseOf(t);
    if (e.own->center != Vector3(0))
      pose.setOrigin(ToBt(t.TransformPoint(e.own->center)));
    return pose;
  }

  // ---- bodies ----

  void ApplyConfig(Entry& e, const BodyConfig& c) {
    const bool relink = e.inWorld;
    if (relink)
      Unlink(e);
    btRigidBody& r = *e.rigid;
    const float m = c.isKinematic ? 0.0f : std::max(c.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (m > 0) {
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
      r.setCcdMotionThreshold(e.innerRadius * 0.5f);
      r.setCcdSweptSphereRadius(e.innerRadius * 0.9f);
    } else {
      r.setCcdMotionThreshold(0);
      r.setCcdSweptSphereRadius(0);
    }
    e.applied = c;
    Link(e);
  }

  Entry& MakeBody(RigidBody& b, std::vector<Collider*> cols) {
    auto owned = std::make_unique<Entry>();
    Entry& e = *owned;
    e.kind = Entry::Kind::Body;
    e.body = &b;
    e.colliders = std::move(cols);
    BuildShapes(e, b.GetTransform());
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, e.root);
    info.m_startWorldTransform = PoseOf(b.GetTransform());
    e.rigid = std::make_unique<btRigidBody>(info);
    e.rigid->setUserPointer(&e);
    e.mark = MarkOf(b.GetTransform());
    ApplyConfig(e, ConfigOf(b));
    e.readVelocity = b.velocity;
    e.readAngular = b.angularVelocity;
    b.handle = &e;
    entries[&b] = std::move(owned);
    return e;
  }

  Entry& MakeLone(Collider& c, RigidBody* attached) {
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

  void DestroyEntry(const void* key) {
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

  RigidBody* OwnerOf(const Collider& c, const std::unordered_set<const RigidBody*>& members) const {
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
  void Rebuild() {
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
  }

  void RebuildShape(Entry& e) {
    const bool relink = e.inWorld;
    if (relink)
      Unlink(e);
    if (e.kind == Entry::Kind::Body) {
      BuildShapes(e, e.body->GetTransform());
      e.rigid->setCollisionShape(e.root);
      BodyConfig c = e.applied;
      ApplyConfig(e, c);  // mass properties follow the new shape
    } else {
      BuildShapes(e, e.own->GetTransform());
      e.object->setCollisionShape(e.root);
      e.object->setFriction(e.own->friction);
      e.object->setRestitution(e.own->bounciness);
      if (relink)
        Link(e);
    }
  }

  Entry* BodyEntry(RigidBody* b) const {
    if (!b)
      return nullptr;
    auto it = entries.find(b);
    return it == entries.end() ? nullptr : it->second.get();
  }

  void BuildJoints() {
    for (Joint* j : joints) {
      Entry* a = BodyEntry(j->Object().GetComponent<RigidBody>());
      if (!a) {
        engine.GetLog().Warning("Joint on " + j->Object().Path() + " needs a rigid body there");
        continue;
      }
      RigidBody* other = j->connectedBody.Get();
      Entry* b = BodyEntry(other);
      if (other && !b)
        continue;  // the connected body is not simulated now
      const Transform& ta = j->GetTransform();
      const Vector3 pivotWorld = ta.TransformPoint(j->anchor);
      const btTransform poseA = a->rigid->getWorldTransform();
      const btVector3 pivotA = poseA.inverse() * ToBt(pivotWorld);
      std::unique_ptr<btTypedConstraint> made;
      if (auto* hinge = dynamic_cast<HingeJoint*>(j)) {
        const Vector3 axisWorld = glm::normalize(ta.Rotation() * hinge->axis);
        const btVector3 axisA = poseA.getBasis().transpose() * ToBt(axisWorld);
        if (b) {
          const btTransform poseB = b->rigid->getWorldTransform();
          made = std::make_unique<btHingeConstraint>(
              *a->rigid, *b->rigid, pivotA, poseB.inverse() * ToBt(pivotWorld), axisA,
              poseB.getBasis().transpose() * ToBt(axisWorld));
        } else {
          made = std::make_unique<btHingeConstraint>(*a->rigid, pivotA, axisA);
        }
      } else if (b) {
        made = std::make_unique<btPoint2PointConstraint>(
            *a->rigid, *b->rigid, pivotA,
            b->rigid->getWorldTransform().inverse() * ToBt(pivotWorld));
      } else {
        made = std::make_unique<btPoint2PointConstraint>(*a->rigid, pivotA);
      }
      world.addConstraint(made.get(), true);
      constraints.push_back(std::move(made));
    }
  }

  // ---- one step ----

  void Push(Entry& e) {
    if (e.kind != Entry::Kind::Body) {
      const Transform& t = e.own->GetTransform();
      if (!StillAt(e.mark, t)) {
        e.object->setWorldTransform(PlacementOf(e));
        e.mark = MarkOf(t);
      }
      if (KeyOf(*e.own, e.kinds.front()) != e.keys.front())
        structureDirty = true;
      e.before = e.object->getWorldTransform();
      return;
    }
    RigidBody& b = *e.body;
    btRigidBody& r = *e.rigid;
    const BodyConfig c = ConfigOf(b);
    if (!(c == e.applied))
      ApplyConfig(e, c);
    for (size_t i = 0; i < e.colliders.size(); ++i) {
      if (!e.colliders[i] || KeyOf(*e.colliders[i], e.kinds[i]) != e.keys[i])
        structureDirty = true;
    }
    const Transform& t = b.GetTransform();
    if (!StillAt(e.mark, t)) {
      // A moved transform places its body; a kinematic body's move becomes its velocity.
      const btTransform pose = PoseOf(t);
      r.setWorldTransform(pose);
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
    b.force = b.torque = b.torqueImpulse = Vector3(0);
    e.before = r.getWorldTransform();
  }

  void Pull(Entry& e) {
    RigidBody& b = *e.body;
    btRigidBody& r = *e.rigid;
    if (r.isActive()) {
      const btTransform& pose = r.getWorldTransform();
      Transform& t = b.GetTransform();
      t.SetPosition(FromBt(pose.getOrigin()));
      t.SetRotation(FromBt(pose.getRotation()));
      if (t.Parent()) {
        e.mark = MarkOf(t);
      } else {
        // Push left the mark up to date and nothing else has run since: only the pose moved.
        e.mark.position = t.localPosition;
        e.mark.rotation = t.localRotation;
      }
    }
    b.velocity = e.readVelocity = FromBt(r.getLinearVelocity());
    b.angularVelocity = e.readAngular = FromBt(r.getAngularVelocity());
  }

  // The index of this step's touch between a and b, made on first sight.
  size_t TouchFor(Entry* ea, Collider* a, Entry* eb, Collider* b, bool& swapped) {
    swapped = a->Serial() > b->Serial();
    if (swapped) {
      std::swap(a, b);
      std::swap(ea, eb);
    }
    const size_t found = touchIndex.FindOrAdd(a->Serial(), b->Serial(), touchCount);
    if (found != PairTable::kNone)
      return found;
    if (touchCount == touches.size())
      touches.emplace_back();
    Touch& t = touches[touchCount];
    t.sa = a->Serial();
    t.sb = b->Serial();
    t.a = a;
    t.b = b;
    t.ea = ea;
    t.eb = eb;
    t.trigger = a->isTrigger || b->isTrigger;
    t.points.clear();
    return touchCount++;
  }

  void CollectTouches() {
    touchCount = 0;
    touchIndex.Clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      // Most manifolds are of pairs that are near but not touching; skip those before reaching
      // for their objects.
      if (m->getNumContacts() == 0)
        continue;
      auto* ea = static_cast<Entry*>(m->getBody0()->getUserPointer());
      auto* eb = static_cast<Entry*>(m->getBody1()->getUserPointer());
      if (!ea || !eb)
        continue;
      // A body's own trigger volumes overlap it all the time.
      if (ea->body && ea->body == eb->body)
        continue;
      // Points of one manifold mostly name the same two colliders; look the pair up once.
      Collider* lastA = nullptr;
      Collider* lastB = nullptr;
      size_t touch = 0;
      bool swapped = false;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.getDistance() > kContactTolerance)
          continue;
        Collider* a = ea->ColliderAt(pt.m_index0);
        Collider* b = eb->ColliderAt(pt.m_index1);
        if (!a || !b)
          continue;
        if (a != lastA || b != lastB) {
          touch = TouchFor(ea, a, eb, b, swapped);
          lastA = a;
          lastB = b;
        }
        Touch& t = touches[touch];
        if (t.trigger)
          continue;
        // Bullet's normal is on body 1, pointing towards body 0.
        const Vector3 n = FromBt(pt.m_normalWorldOnB);
        const Vector3 at =
            (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        t.points.push_back({at, swapped ? -n : n, pt.getDistance()});
      }
    }
    SweepTriggers();
    sorted.resize(touchCount);
    for (size_t i = 0; i < touchCount; ++i)
      sorted[i] = {touches[i].sa, touches[i].sb, i};
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& x, const Sorted& y) {
      return std::tie(x.sa, x.sb) < std::tie(y.sa, y.sb);
    });
  }

  // A fast body can cross a thin trigger volume between two steps; sweep its path for them.
  void SweepTriggers() {
    if (!anyTrigger)
      return;
    for (Entry* e : order) {
      if (e->kind != Entry::Kind::Body || !e->applied.continuous || e->applied.isKinematic ||
          e->innerRadius <= 0 || e->colliders.empty() || !e->colliders.front()) {
        continue;
      }
      const btTransform& after = e->rigid->getWorldTransform();
      const btScalar moved = (after.getOrigin() - e->before.getOrigin()).length();
      if (moved <= e->innerRadius)
        continue;
      btSphereShape probe(e->innerRadius);
      TriggerSweep sweep;
      sweep.m_collisionFilterGroup = kDynamicGroup;
      sweep.m_collisionFilterMask = kTriggerGroup;
      btTransform from = e->before, to = after;
      from.setRotation(btQuaternion::getIdentity());
      to.setRotation(btQuaternion::getIdentity());
      world.convexSweepTest(&probe, from, to, sweep);
      for (const btCollisionObject* hit : sweep.hits) {
        auto* trigger = static_cast<Entry*>(hit->getUserPointer());
        if (!trigger || trigger->kind != Entry::Kind::Trigger || trigger->body == e->body)
          continue;
        bool swapped = false;
        TouchFor(e, e->colliders.front(), trigger, trigger->own, swapped);
      }
    }
  }

  // Tells the components of `self`'s object (and of its rigid body's object, when that is
  // another one) about `other`.
  void Tell(Event ev, bool trigger, Collider& self, Entry* selfEntry, Collider& other,
            Entry* otherEntry, const Touch* touch, bool flip) {
    if (!Usable(&self) || other.IsDestroyed())
      return;
    if (!trigger) {
      contact.collider = &other;
      contact.otherObject = &other.Object();
      contact.otherBody =
          otherEntry && otherEntry->kind == Entry::Kind::Body ? otherEntry->body : nullptr;
      contact.thisCollider = &self;
      contact.points.clear();
      if (touch) {
        for (const ContactPoint& p : touch->points) {
          contact.points.push_back({p.point, flip ? -p.normal : p.normal, p.separation});
        }
      }
      const Vector3 mine = selfEntry ? selfEntry->Velocity() : Vector3(0);
      const Vector3 theirs = otherEntry ? otherEntry->Velocity() : Vector3(0);
      contact.relativeVelocity = mine - theirs;
    }
    SceneObject* targets[2] = {&self.Object(), nullptr};
    RigidBody* body = selfEntry ? selfEntry->body : nullptr;
    if (body && &body->Object() != &self.Object())
      targets[1] = &body->Object();
    for (SceneObject* target : targets) {
      if (!target)
        continue;
      const auto& comps = target->Components();
      for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (!Usable(&c))
          continue;
        // A receiver may have made the reporting collider inactive; it hears no more.
        if (!Usable(&self))
          return;
        engine.CallHook(c, [&] {
          if (trigger) {
            if (ev == Event::Began)
              c.OnTriggerEntered(other);
            if (ev == Event::Staying)
              c.OnTriggerStaying(other);
            if (ev == Event::Ended)
              c.OnTriggerExited(other);
          } else {
            if (ev == Event::Began)
              c.OnContactBegan(contact);
            if (ev == Event::Staying)
              c.OnContactStaying(contact);
            if (ev == Event::Ended)
              c.OnContactEnded(contact);
          }
        });
      }
    }
  }

  Entry* EntryOf(Collider* c) const {
    if (!c || c->IsDestroyed())
      return nullptr;
    if (auto it = entries.find(c); it != entries.end())
      return it->second.get();
    if (RigidBody* b = c->AttachedRigidBody())
      return BodyEntry(b);
    return nullptr;
  }

  void Report() {
    CollectTouches();
    // The events of the step are fixed before any is told, so what the receivers change
    // (disabling, deactivating, destroying) only affects who still hears.
    events.clear();
    now.clear();
    constexpr size_t npos = static_cast<size_t>(-1);
    size_t i = 0, j = 0;
    while (i < previous.size() || j < sorted.size()) {
      const Previous* p = i < previous.size() ? &previous[i] : nullptr;
      const Touch* t = j < sorted.size() ? &touches[sorted[j].touch] : nullptr;
      const auto keyP = p ? std::pair(p->sa, p->sb) : std::pair(~0ull, ~0ull);
      const auto keyT = t ? std::pair(t->sa, t->sb) : std::pair(~0ull, ~0ull);
      if (t && (!p || keyT < keyP)) {
        events.push_back({Event::Began, t->trigger, t->a, t->b, sorted[j].touch});
        now.push_back({t->sa, t->sb, t->a, t->b, t->trigger});
        ++j;
      } else if (p && (!t || keyP < keyT)) {
        events.push_back({Event::Ended, p->trigger, p->a, p->b, npos});
        ++i;
      } else {
        events.push_back({Event::Staying, t->trigger, t->a, t->b, sorted[j].touch});
        now.push_back({t->sa, t->sb, t->a, t->b, t->trigger});
        ++i;
        ++j;
      }
    }
    std::swap(previous, now);
    for (size_t k = 0; k < events.size(); ++k) {
      const Pending ev = events[k];
      const Touch* touch = ev.touch == npos ? nullptr : &touches[ev.touch];
      Entry* ea = touch ? touch->ea : EntryOf(ev.a);
      Entry* eb = touch ? touch->eb : EntryOf(ev.b);
      Tell(ev.ev, ev.trigger, *ev.a, ea, *ev.b, eb, touch, false);
      Tell(ev.ev, ev.trigger, *ev.b, eb, *ev.a, ea, touch, true);
    }
  }

  void Step(float dt) {
    graveyard.clear();
    if (structureDirty)
      Rebuild();
    for (Entry* e : order)
      Push(*e);
    if (structureDirty)
      Rebuild();  // a shape or trigger flag changed while pushing
    world.stepSimulation(dt, 0, dt);
    for (Entry* e : order) {
      if (e->kind == Entry::Kind::Body && !e->applied.isKinematic)
        Pull(*e);
    }
    Report();
  }
};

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
