#pragma once
// What the physics world's parts share: the records of simulated objects and the world's
// private state. Only the physics layer includes this (and with it Bullet).
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/transform.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

// Shared by the physics world's sources only.
namespace physics_detail {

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

inline btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

inline btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(glm::normalize(t.Rotation())), ToBt(t.Position()));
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

inline PoseMark MarkOf(const Transform& t) {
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
inline bool StillAt(const PoseMark& m, const Transform& t) {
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

ShapeKind KindOf(const Collider& c);
// `kind` must be KindOf(c); a collider's kind never changes, so callers that check every step
// keep it rather than asking again.
ShapeKey KeyOf(const Collider& c, ShapeKind kind);
ShapeKey KeyOf(const Collider& c);
// KeyOf(c, k.kind) == k, without building the key: the check runs for every collider every step.
bool SameKey(const Collider& c, const ShapeKey& k);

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

BodyConfig ConfigOf(const RigidBody& b);
bool SameConfig(const RigidBody& b, const BodyConfig& c);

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
  btTransform before;  // pose at the start of the step
  // Body: linear velocity at the start of this step and of the one before.
  Vector3 velocityBefore{0, 0, 0};
  Vector3 velocityEarlier{0, 0, 0};
  float innerRadius = 0;  // half the smallest extent of the shape, world units
  bool inWorld = false;
  bool leaving = false;  // its member left; see PhysicsWorld::Impl::leaving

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
  // The velocity it went into the step just taken with (or, `earlier`, the one before): a
  // dynamic body's from before the solver answered its touches, a kinematic body's its motion.
  Vector3 MeetingVelocity(bool earlier) const {
    if (!rigid)
      return Vector3(0);
    if (applied.isKinematic)
      return earlier ? velocityBefore : Velocity();
    return earlier ? velocityEarlier : velocityBefore;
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

}  // namespace physics_detail

using namespace physics_detail;

// Keeps bodies told to ignore each other (RigidBody::ignoreCollisionsWith) from ever becoming a
// pair; otherwise Bullet's own test of groups and masks.
struct IgnoredPairsFilter : btOverlapFilterCallback {
  std::set<std::pair<const RigidBody*, const RigidBody*>> pairs;  // lower address first
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's default pools (4,096 contact manifolds and as many collision algorithms) are made and
// cleared whole with the world, a few megabytes, for stages that hold 68 manifolds and 79
// algorithms at the most (every stage played by the built-in player, cleared and failed); a pool
// that runs out takes more from the heap, so a smaller one changes nothing but that cost.
inline btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 128;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

struct PhysicsWorld::Impl {
  Engine& engine;
  btDefaultCollisionConfiguration configuration{CollisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  float stepLength;
  IgnoredPairsFilter ignoredPairs;

  // Members in the order they joined, each with its joining number. Leaving takes a member out
  // of its map at once and out of its list at the next rebuild, so joining and leaving cost the
  // same however many members there are; a list entry whose number is no longer the map's is
  // one that left (or left and joined again later).
  template <class T>
  struct Joined {
    T* member;
    unsigned long long number;
  };
  std::vector<Joined<RigidBody>> bodies;
  std::vector<Joined<Collider>> colliders;
  std::unordered_map<const RigidBody*, unsigned long long> memberBodies;
  struct ColliderMembership {
    unsigned long long number;
    unsigned long long serial;  // tells a collider that left from a new one made in its place
  };
  std::unordered_map<const Collider*, ColliderMembership> memberColliders;
  unsigned long long nextJoin = 1;
  std::vector<Joint*> joints;
  unsigned long long nextSerial = 1;
  bool structureDirty = false;

  std::unordered_map<const void*, std::unique_ptr<Entry>> entries;  // by RigidBody* or Collider*
  std::vector<Entry*> order;  // bodies first, then static colliders and triggers
  bool anyTrigger = false;    // a trigger volume is in order (or was, until the next rebuild)
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  // Records whose members left, still in Bullet's world until the next rebuild takes them all
  // out at once; until then this step's touches may still name them while their reports go out.
  // Taking them out must not look at their components, which may be gone by then.
  std::vector<std::unique_ptr<Entry>> leaving;

  // Touching pairs, keyed by the serials of their colliders (lower first).
  struct Touch {
    unsigned long long sa = 0, sb = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Entry* ea = nullptr;
    Entry* eb = nullptr;
    bool trigger = false;
    // Both sides at rest (asleep or static): the touch goes on without staying reports, as a
    // sleeping body costs next to nothing in Bullet either.
    bool resting = false;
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

  explicit Impl(Engine& e);
  ~Impl();

  // Membership and structure (physics_world.cpp).
  void DropConstraints();
  void Link(Entry& e);
  void Unlink(Entry& e);
  void WakeTouching(const std::unordered_set<const btCollisionObject*>& gone);
  void TakeOutLeaving();
  void DestroyEntry(const void* key);
  void CompactMembers();
  RigidBody* OwnerOf(const Collider& c) const;
  void Rebuild();
  Entry* BodyEntry(RigidBody* b) const;
  void BuildJoints();
  // Gathers the pairs of members that ignore each other, for ignoredPairs.
  void IgnorePairs();
  void Step(float dt);

  // Shapes (world_shapes.cpp).
  std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const ShapeKey& k, bool moving,
                                              Entry& e);
  void BuildShapes(Entry& e, const Transform& frame);
  btTransform PlacementOf(const Entry& e) const;
  void RebuildShape(Entry& e);
  // A body's colliders point back at its record (Collider::bodyHandle) while they are its.
  void ClaimColliders(Entry& e);
  void ReleaseColliders(Entry& e);

  // Bodies and their components (world_body_sync.cpp).
  void ApplyConfig(Entry& e, const BodyConfig& c);
  Entry& MakeBody(RigidBody& b, std::vector<Collider*> cols);
  Entry& MakeLone(Collider& c, RigidBody* attached);
  void Push(Entry& e);
  void Pull(Entry& e);

  // Triggers and contacts (world_reports.cpp).
  size_t TouchFor(Entry* ea, Collider* a, Entry* eb, Collider* b, bool& swapped);
  void CollectTouches();
  void SweepTriggers();
  void Tell(Event ev, bool trigger, Collider& self, Entry* selfEntry, Collider& other,
            Entry* otherEntry, const Touch* touch, bool flip);
  Entry* EntryOf(Collider* c) const;
  void Report();
};

}  // namespace engine
