#pragma once
// Meshes drawn with as few calls as there are different meshes: each renderer's pose, colour and
// surface is one instance in a buffer refilled every frame, and a mesh (at each detail, each
// winding) is drawn once with all its instances. A stand full of spectators, a few hundred meshes
// of a handful of shapes, is a few dozen calls.
#include <memory>
#include <vector>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/mesh.h"

namespace engine {

// One drawing of a mesh, as the mesh program's per-instance attributes read it.
struct MeshInstance {
  float model[16];        // object to world, by columns
  float normalMatrix[9];  // the inverse transpose of the model's 3 x 3, by columns
  float color[4];         // the renderer's colour
  float lit;              // 0 the colour as it is, 1 lit by the scene's light
  float rim;              // the rim light's strength, 0..1
};

// The mesh program's attributes, in their locations: the vertex's (as MeshCache uploads them),
// then the instance's.
inline constexpr const char* kMeshAttributes[] = {"aPosition", "aNormal", "aModel0",  "aModel1",
                                                  "aModel2",   "aModel3", "aNormal0", "aNormal1",
                                                  "aNormal2",  "aTint",   "aSurface"};

class MeshBatches {
 public:
  explicit MeshBatches(const Gl& gl) : gl(gl) {}
  MeshBatches(const MeshBatches&) = delete;
  MeshBatches& operator=(const MeshBatches&) = delete;
  ~MeshBatches();

  // Queues `mesh` drawn as `instance`; `mirrored` when its model turns the winding round, and
  // `distance` from the camera, for the order.
  void Add(std::shared_ptr<const Mesh> mesh, bool mirrored, float distance,
           const MeshInstance& instance);
  bool Empty() const { return queue.empty(); }
  void Clear() { queue.clear(); }
  // Draws the queue with the mesh program in use, and empties it. Grouped: each mesh's
  // instances in one call, the meshes and each one's instances from near to far, so hidden
  // surfaces are mostly left unshaded (for what the depth test sorts out itself). Otherwise in
  // the order queued, neighbours of the same mesh still in one call. `upsideDown` when the
  // projection turns the picture over, which turns every winding round.
  void Draw(MeshCache& meshes, bool grouped, bool upsideDown = false);

 private:
  struct Queued {
    std::shared_ptr<const Mesh> mesh;
    bool mirrored;
    float distance;
    MeshInstance instance;
  };
  void Group();
  void PointAt(size_t first) const;

  const Gl& gl;
  GLuint buffer = 0;
  std::vector<Queued> queue;
  std::vector<MeshInstance> instances;
};

}  // namespace engine
