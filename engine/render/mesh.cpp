#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    // Without vertices the loop below would leave the inverted starting limits, so the box
    // collapses to the origin instead.
    boundsMin = boundsMax = Vector3(0);
    return;
  }
  // Starts inside out, so the first vertex replaces both corners.
  boundsMin = Vector3(std::numeric_limits<float>::max());
  boundsMax = Vector3(-std::numeric_limits<float>::max());
  for (const Vector3& v : vertices) {
    boundsMin = glm::min(boundsMin, v);
    boundsMax = glm::max(boundsMax, v);
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  const int count = static_cast<int>(vertices.size());
  // One or two indices left over at the end form no triangle and are ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // A triangle with an index outside the vertex array is skipped whole, before anything is read
    // through it.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
      continue;
    // Left unnormalized on purpose of weighting: its length is twice the triangle's area, so
    // larger triangles pull a shared vertex's normal further their way. For clockwise winding it
    // points out of the front.
    const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) {
    const float length = glm::length(n);
    // A vertex that no valid triangle uses, or whose contributions cancel out, gets straight up
    // rather than a division by zero.
    n = length > 0 ? n / length : Vector3(0, 1, 0);
  }
  Changed();
}

namespace {

// Adds the quad a-b-c-d (clockwise seen from its front) as two triangles.
void AddQuad(Mesh& m, int a, int b, int c, int d) {
  m.triangles.insert(m.triangles.end(), {a, b, c, c, d, a});
}

// Grows the three arrays together so one index fits all of them, and returns that index.
int AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<int>(m.vertices.size()) - 1;
}

// A surface of revolution about y: rings from bottom to top, each a radius and a height.
Mesh Revolve(const std::vector<Vector2>& profile, const std::vector<Vector3>& profileNormals,
             int segments) {
  Mesh m;
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    // The ring's last vertex repeats the position of its first, because the seam needs u = 1 on
    // one side and u = 0 on the other.
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(angle), sz = std::sin(angle);
      const Vector3 p{profile[r].x * cx, profile[r].y, profile[r].x * sz};
      const Vector3 n{profileNormals[r].x * cx, profileNormals[r].y, profileNormals[r].x * sz};
      // v runs from 0 at the bottom ring to 1 at the top, so a profile needs at least two rings.
      AddVertex(m, p, n,
                {static_cast<float>(s) / static_cast<float>(segments),
                 static_cast<float>(r) / static_cast<float>(rings - 1)});
    }
  }
  const int stride = segments + 1;
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = r * stride + s;
      // The angle runs from +x towards +z, so going up then along the ring is clockwise from
      // outside.
      AddQuad(m, a, a + stride, a + stride + 1, a + 1);
    }
  }
  return m;
}

// Segments round of the round shapes at their finest, and the coarser steps below it.
constexpr int kFinestSegments = 32;
constexpr int kSegmentSteps[] = {6, 8, 12, 16, 24, kFinestSegments};
constexpr int kStepCount = static_cast<int>(std::size(kSegmentSteps));

// Rings along a half circle match the segments' angle round, so the outline is as fine in
// profile as it is seen from above.
Mesh MakeSphere(int segments) {
  std::vector<Vector2> profile;
  std::vector<Vector3> normals;
  const int rings = segments / 2;
  for (int r = 0; r <= rings; ++r) {
    const float phi = -kPi / 2 + kPi * static_cast<float>(r) / rings;
    profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
    normals.push_back({std::cos(phi), std::sin(phi), 0});
  }
  return Revolve(profile, normals, segments);
}

Mesh MakeCapsule(int segments) {
  std::vector<Vector2> profile;
  std::vector<Vector3> normals;
  const int capRings = std::max(2, segments / 4);
  for (int r = 0; r <= capRings; ++r) {
    const float phi = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / capRings;
    profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi)});
    normals.push_back({std::cos(phi), std::sin(phi), 0});
  }
  for (int r = 0; r <= capRings; ++r) {
    const float phi = (kPi / 2) * static_cast<float>(r) / capRings;
    profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    normals.push_back({std::cos(phi), std::sin(phi), 0});
  }
  return Revolve(profile, normals, segments);
}

// A flat disc at height y facing up (+1) or down (-1), added to m.
void AddDisc(Mesh& m, float y, float facing, int segments) {
  // The disc has vertices of its own, since the rim of the side carries horizontal normals and the
  // cap needs vertical ones.
  const int centre = AddVertex(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  const int first = static_cast<int>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(m, {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)}, {0, facing, 0},
              {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
  }
  for (int s = 0; s < segments; ++s) {
    // The angle runs from +x towards +z, so the rim has to be taken backwards for the triangle to
    // face up.
    if (facing > 0) {
      m.triangles.insert(m.triangles.end(), {centre, first + s + 1, first + s});
    } else {
      m.triangles.insert(m.triangles.end(), {centre, first + s, first + s + 1});
    }
  }
}

Mesh MakeCylinder(int segments) {
  Mesh m = Revolve({{0.5f, -1}, {0.5f, 1}}, {{1, 0, 0}, {1, 0, 0}}, segments);
  AddDisc(m, 1, 1, segments);
  AddDisc(m, -1, -1, segments);
  return m;
}

// Each face has its own four corners, 24 vertices in all, so normals stay flat and edges sharp.
Mesh MakeBox() {
  Mesh m;
  // Each face: its outward normal and two axes across it.
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : faces) {
    const Vector3 n = f[0], u = f[1] * 0.5f, v = f[2] * 0.5f;
    const Vector3 c = n * 0.5f;
    const int a = AddVertex(m, c - u - v, n, {0, 0});
    const int b = AddVertex(m, c - u + v, n, {0, 1});
    const int d = AddVertex(m, c + u + v, n, {1, 1});
    const int e = AddVertex(m, c + u - v, n, {1, 0});
    // Going a, b, d, e turns about cross(v, u); keep the turn that faces out.
    if (glm::dot(glm::cross(v, u), n) > 0) {
      AddQuad(m, a, b, d, e);
    } else {
      // For the -x face u is along z and v along y, so cross(v, u) points to +x, against the
      // normal, and the order is reversed.
      AddQuad(m, a, e, d, b);
    }
  }
  return m;
}

// A positive normal.y lays the grid in the xz plane, otherwise in xy, where the winding faces -z.
// It is centred on the origin and needs at least one cell: size 10 with 10 cells spans -5 to 5
// with 121 vertices.
Mesh MakeGrid(float size, int cells, const Vector3& normal) {
  Mesh m;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      const float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
      if (normal.y > 0) {
        AddVertex(m, {(fx - 0.5f) * size, 0, (fz - 0.5f) * size}, normal, {fx, fz});
      } else {
        AddVertex(m, {(fx - 0.5f) * size, (fz - 0.5f) * size, 0}, normal, {fx, fz});
      }
    }
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const int v = z * (cells + 1) + x;
      // Along the first axis, then the second: clockwise from the front for both layouts.
      AddQuad(m, v, v + cells + 1, v + cells + 2, v + 1);
    }
  }
  return m;
}

bool IsRound(PrimitiveShape shape) {
  return shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Capsule ||
         shape == PrimitiveShape::Cylinder;
}

std::shared_ptr<const Mesh> Make(PrimitiveShape shape, int segments) {
  Mesh m;
  switch (shape) {
    case PrimitiveShape::Sphere:
      m = MakeSphere(segments);
      m.name = "Sphere";
      break;
    case PrimitiveShape::Box:
      m = MakeBox();
      m.name = "Box";
      break;
    case PrimitiveShape::Capsule:
      m = MakeCapsule(segments);
      m.name = "Capsule";
      break;
    case PrimitiveShape::Cylinder:
      m = MakeCylinder(segments);
      m.name = "Cylinder";
      break;
    case PrimitiveShape::Plane:
      m = MakeGrid(10, 10, {0, 1, 0});
      m.name = "Plane";
      break;
    case PrimitiveShape::Quad:
      m = MakeGrid(1, 1, {0, 0, -1});
      m.name = "Quad";
      break;
  }
  m.RecalculateBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

constexpr int kShapeCount = 6;

// Every shape at every step of detail; shapes that are not round have their one mesh in the
// finest step's place.
std::shared_ptr<const Mesh> (&Made())[kShapeCount][kStepCount] {
  static std::shared_ptr<const Mesh> made[kShapeCount][kStepCount];
  return made;
}

// The mesh of a shape at a step, made when first asked for.
const std::shared_ptr<const Mesh>& Slot(PrimitiveShape shape, int step) {
  auto& slot = Made()[static_cast<int>(shape)][step];
  if (!slot)
    slot = Make(shape, kSegmentSteps[step]);
  return slot;
}

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveShape shape) {
  return Slot(shape, kStepCount - 1);
}

int PrimitiveSegmentsForSize(float pixelRadius) {
  // A chord across n segments of a circle of radius R misses it by R (1 - cos(pi / n)).
  constexpr float kMissPixels = 0.25f;
  if (!(pixelRadius > kMissPixels))
    return kSegmentSteps[0];
  const float needed = kPi / std::acos(1 - kMissPixels / pixelRadius);
  for (const int segments : kSegmentSteps) {
    if (static_cast<float>(segments) >= needed)
      return segments;
  }
  return kFinestSegments;
}

std::shared_ptr<const Mesh> PrimitiveMeshForSize(PrimitiveShape shape, float pixelRadius) {
  if (!IsRound(shape))
    return PrimitiveMesh(shape);
  const int segments = PrimitiveSegmentsForSize(pixelRadius);
  const int step =
      static_cast<int>(std::find(std::begin(kSegmentSteps), std::end(kSegmentSteps), segments) -
                       std::begin(kSegmentSteps));
  return Slot(shape, step);
}

bool FindPrimitiveShape(const Mesh& mesh, PrimitiveShape& shape) {
  for (int s = 0; s < kShapeCount; ++s) {
    if (Made()[s][kStepCount - 1].get() == &mesh) {
      shape = static_cast<PrimitiveShape>(s);
      return true;
    }
  }
  return false;
}

// Matching is exact, including case, and "Cube" is accepted for Box. On an unknown name shape
// keeps its old value.
bool PrimitiveShapeFromName(const std::string& name, PrimitiveShape& shape) {
  static const std::pair<const char*, PrimitiveShape> names[] = {
      {"Sphere", PrimitiveShape::Sphere},     {"Box", PrimitiveShape::Box},
      {"Cube", PrimitiveShape::Box},          {"Capsule", PrimitiveShape::Capsule},
      {"Cylinder", PrimitiveShape::Cylinder}, {"Plane", PrimitiveShape::Plane},
      {"Quad", PrimitiveShape::Quad}};
  for (const auto& [n, s] : names) {
    if (name == n) {
      shape = s;
      return true;
    }
  }
  return false;
}

}  // namespace engine
