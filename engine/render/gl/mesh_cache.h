#pragma once
// Meshes uploaded to the GPU, kept while the mesh lives and uploaded again when it changes.
#include <map>
#include <memory>

#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCache {
 public:
  explicit MeshCache(const Gl& gl) : gl(gl) {}
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  // A mesh's vertex array: position in attribute 0, normal in 1, indexed triangles.
  struct Uploaded {
    GLuint vao = 0;
    GLsizei indexCount = 0;
  };
  // The mesh on the GPU, uploaded now if it is new or changed; null when it has no triangles.
  const Uploaded* Prepare(const std::shared_ptr<const Mesh>& mesh);
  // Frees the uploads of meshes that no longer exist.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    Uploaded uploaded;
    GLuint vbo = 0, ibo = 0;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  void Free(Entry& entry);

  const Gl& gl;
  std::map<const Mesh*, Entry> entries;
};

}  // namespace engine
