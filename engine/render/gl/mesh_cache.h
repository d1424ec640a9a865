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

  // Binds the mesh's vertex array and draws its triangles.
  void Draw(const std::shared_ptr<const Mesh>& mesh);
  // Frees the uploads of meshes that no longer exist.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  void Free(Entry& entry);

  const Gl& gl;
  std::map<const Mesh*, Entry> entries;
};

}  // namespace engine
