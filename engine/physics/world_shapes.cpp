/*
 * Turns colliders into Bullet shapes and detects when those shapes are out of date. A ShapeKey
 * captures the collider values a shape depends on, and SameKey compares a live collider with its
 * stored key. BuildShapes makes one shape per collider through MakeShape, then picks the entry's
 * root: a single shape, a compound, or an empty shape. The Entry owns the shapes and the mesh
 * buffers, while Bullet holds plain pointers to them. RebuildShape therefore takes an entry out of
 * the world before replacing them.
 */
#include "engine/physics/world_impl.h"

#include <algorithm>
#include <tuple>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace physics_detail {

// A class derived from one of these collider types counts as that type. Anything else is None, for
// which MakeShape returns null.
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
  // World scale belongs in the key because the pose given to Bullet holds only rotation and
  // position, so scale has to be built into the shape.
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
      // Capsules and cylinders pack radius, height and axis number into dims. SameKey packs them
      // the same way and MakeShape casts z back to an int, so all three must keep this layout.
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
      // The buffer's address and the two counts stand in for the mesh's contents, which keeps the
      // comparison independent of mesh size.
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

// k must have been built from a collider of the same kind, since k.kind alone decides the
// unchecked casts below. Exact float comparison works because the key holds plain copies of these
// values.
bool SameKey(const Collider& c, const ShapeKey& k) {
  if (c.center != k.center || c.friction != k.friction || c.bounciness != k.bounciness ||
      c.isTrigger != k.isTrigger || c.GetTransform().LossyScale() != k.scale) {
    return false;
  }
  switch (k.kind) {
    case ShapeKind::Sphere:
      return static_cast<const SphereCollider&>(c).radius == k.dims.x;
    case ShapeKind::Box:
      return static_cast<const BoxCollider&>(c).size == k.dims;
    case ShapeKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return Vector3(cap.radius, cap.height, static_cast<float>(cap.direction)) == k.dims;
    }
    case ShapeKind::Cylinder: {
      const auto& cyl = static_cast<const CylinderCollider&>(c);
      return Vector3(cyl.radius, cyl.height, static_cast<float>(cyl.direction)) == k.dims;
    }
    case ShapeKind::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      return m.vertices.data() == k.meshVertices && m.vertices.size() == k.meshVertexCount &&
             m.triangles.size() == k.meshIndexCount;
    }
    case ShapeKind::None:
      break;
  }
  return true;
}

}  // namespace physics_detail

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const Collider& c,
                                                                const ShapeKey& k, bool moving,
                                                                Entry& e) {
  // Sizes use the absolute scale, so a mirrored object still gets positive dimensions. The mesh
  // case uses the signed k.scale instead, so its vertices are mirrored.
  const Vector3 s = glm::abs(k.scale);
  // Radius follows the larger scale of the two cross axes, and height the scale along the axis.
  // With direction 1, radius 0.5, height 2 and scale (1, 3, 2), u is 2 and v is 0, giving radius 1
  // and height 6.
  const auto axisShape = [&](int dir, float radius, float height) {
    dir = std::clamp(dir, 0, 2);
    const int u = (dir + 1) % 3, v = (dir + 2) % 3;
    return std::tuple{dir, radius * std::max(s[u], s[v]), height * s[dir]};
  };
  switch (k.kind) {
    case ShapeKind::Sphere:
      // A sphere can't be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 1)
      // becomes 1. The floor keeps a zero radius from making a degenerate shape.
      return std::make_unique<btSphereShape>(std::max(1e-4f, k.dims.x * std::max({s.x, s.y, s.z})));
    case ShapeKind::Box: {
      // With a smallest half extent of 0.1 the margin below becomes 0.02; from 0.2 upwards it
      // stays at 0.04.
      const Vector3 half = glm::max(k.dims * s * 0.5f, Vector3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box; keep it small against small boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ShapeKind::Capsule: {
      auto [dir, r, h] = axisShape(static_cast<int>(k.dims.z), k.dims.x, k.dims.y);
      r = std::max(r, 1e-4f);
      // The collider's height includes both caps, but Bullet wants only the distance between the
      // cap centres. Height 6 with radius 1 gives 4; a height below the diameter gives 0, which is
      // a sphere.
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
      // Bullet's triangle mesh shape is meant for objects that don't move, so a moving mesh
      // becomes the convex hull of its vertices and its triangles are not used.
      if (moving) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point.
        for (const Vector3& v : mesh.vertices)
          hull->addPoint(ToBt(v * k.scale), false);
        hull->recalcLocalAabb();
        return hull;
      }
      // Leftover indices are ignored: 7 indices make 2 triangles, and only the first 6 are checked
      // and copied.
      const size_t triangles = mesh.triangles.size() / 3;
      if (triangles == 0)
        return nullptr;
      // Bullet would follow these indices straight into the vertex buffer, so one bad index
      // rejects the whole mesh.
      for (size_t i = 0; i < triangles * 3; ++i) {
        if (mesh.triangles[i] < 0 || mesh.triangles[i] >= static_cast<int>(mesh.vertices.size())) {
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
      // The array refers to the buffers in data without copying them, so they must be complete by
      // now and must not be resized later.
      data->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(triangles), data->indices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(mesh.vertices.size()), data->vertices.data(),
          3 * static_cast<int>(sizeof(btScalar)));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
      // The entry keeps the buffers because the shape reads them for as long as it exists. Moving
      // the unique_ptr leaves their addresses unchanged.
      e.meshes.push_back(std::move(data));
      return shape;
    }
    case ShapeKind::None:
      break;
  }
  return nullptr;
}

// Builds the entry's shape from its colliders, placed relative to `frame`.
void PhysicsWorld::Impl::BuildShapes(Entry& e, const Transform& frame) {
  e.shapes.clear();
  e.meshes.clear();
  e.keys.clear();
  e.root = nullptr;
  e.compound = false;
  // A trigger attached to a body moves with it, so its mesh needs a hull as well.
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
    // The collider's origin and axes coincide with the body's here, so the shape needs no offset
    // and no compound around it.
    e.root = built.front().second.get();
    e.shapes.push_back(std::move(built.front().second));
  } else {
    // This also takes a body for which no shape could be made; its compound is then empty, but
    // root is still set.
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
      // Expresses the collider's centre in the body's unscaled frame. For an unrotated body at (0,
      // 1, 0), a centre at world (1, 1, 0) becomes (1, 0, 0).
      const Vector3 local = inverse * (t.TransformPoint(c->center) - framePos);
      const Quaternion rot = inverse * glm::normalize(t.Rotation());
      compound->addChildShape(btTransform(ToBt(rot), ToBt(local)), shape.get());
      kept.push_back(c);
      keptKinds.push_back(
          e.kinds[std::find(e.colliders.begin(), e.colliders.end(), c) - e.colliders.begin()]);
      // The compound stores only raw child pointers, so the children must live in e.shapes beside
      // it.
      e.shapes.push_back(std::move(shape));
    }
    // Must run while e.colliders is still the full list, so that a collider dropped for lack of a
    // shape loses its handle. The kept ones are claimed again below.
    ReleaseColliders(e);
    e.colliders = kept;
    e.kinds = keptKinds;
    e.root = compound.get();
    e.shapes.push_back(std::move(compound));
  }
  if (e.kind == Entry::Kind::Body)
    ClaimColliders(e);
  // Reached only by a lone collider without a shape, as a body has a root by now. Its zero radius
  // marks it as having no extent.
  if (!e.root) {
    e.shapes.push_back(std::make_unique<btEmptyShape>());
    e.root = e.shapes.back().get();
    e.innerRadius = 0;
    return;
  }
  btVector3 lo, hi;
  // Half the smallest side of the bounds, so a box with half extents (1, 0.5, 2) gives 0.5.
  // SweepTriggers uses it as probe radius and as the distance a body must exceed before it is
  // swept.
  e.root->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = (hi - lo) * 0.5f;
  e.innerRadius = std::max(0.0f, std::min({extent.x(), extent.y(), extent.z()}));
}

void PhysicsWorld::Impl::ClaimColliders(Entry& e) {
  for (Collider* c : e.colliders) {
    if (c)
      c->bodyHandle = &e;
  }
}

// Clears only handles that still name this entry, since another record may have claimed the
// collider in the meantime.
void PhysicsWorld::Impl::ReleaseColliders(Entry& e) {
  for (Collider* c : e.colliders) {
    if (c && c->bodyHandle == &e)
      c->bodyHandle = nullptr;
  }
}

// The world placement of a static or trigger entry: its object's pose moved by the centre.
btTransform PhysicsWorld::Impl::PlacementOf(const Entry& e) const {
  // Needs e.own, so it is not for body entries, whose centres go into the compound's child offsets
  // instead.
  const Transform& t = e.own->GetTransform();
  btTransform pose = PoseOf(t);
  if (e.own->center != Vector3(0))
    pose.setOrigin(ToBt(t.TransformPoint(e.own->center)));
  return pose;
}

void PhysicsWorld::Impl::RebuildShape(Entry& e) {
  const bool relink = e.inWorld;
  // BuildShapes frees the old shapes while the Bullet object still points at them, so the entry
  // has to be out of the world until setCollisionShape has replaced that pointer.
  if (relink)
    Unlink(e);
  if (e.kind == Entry::Kind::Body) {
    BuildShapes(e, e.body->GetTransform());
    e.rigid->setCollisionShape(e.root);
    // A copy, so that the argument doesn't alias e.applied inside ApplyConfig.
    BodyConfig c = e.applied;
    ApplyConfig(e, c);  // mass properties follow the new shape
  } else {
    BuildShapes(e, e.own->GetTransform());
    e.object->setCollisionShape(e.root);
    // Friction and bounciness are part of the key but live on the collision object, not the shape,
    // so a rebuild has to copy them too.
    e.object->setFriction(e.own->friction);
    e.object->setRestitution(e.own->bounciness);
    if (relink)
      Link(e);
  }
}

}  // namespace engine
