/*
 * Keeps a vertex array with its vertex and index buffers for each mesh, keyed by the mesh's
 * address and filled on demand. Prepare uploads when the entry is new, when its address has passed
 * to another mesh or when the mesh's version differs, and otherwise hands back what is there.
 * Entries hold weak pointers, so the cache keeps no mesh alive; a dead mesh's GPU objects stay
 * until Sweep, the destructor, or a new mesh at that address takes them over.
 */
#include "engine/render/gl/mesh_cache.h"

#include <vector>

namespace engine {

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries)
    Free(entry);
}

void MeshCache::Free(Entry& entry) {
  if (entry.vbo)
    gl.DeleteBuffers(1, &entry.vbo);
  if (entry.ibo)
    gl.DeleteBuffers(1, &entry.ibo);
  if (entry.uploaded.vao)
    gl.DeleteVertexArrays(1, &entry.uploaded.vao);
  entry.uploaded.vao = entry.vbo = entry.ibo = 0;
}

void MeshCache::Sweep() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
  // A changed mesh refills the objects it has, so its vertex array keeps its name.
  if (!entry.uploaded.vao) {
    gl.GenVertexArrays(1, &entry.uploaded.vao);
    gl.GenBuffers(1, &entry.vbo);
    gl.GenBuffers(1, &entry.ibo);
  }
  // Interleaved position and normal; a mesh without normals is shaded as facing up.
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * 6);
  // Normals that do not match the vertices one for one are ignored altogether, which also keeps
  // the loop from reading past their end.
  const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    const Vector3 n = hasNormals ? mesh.normals[i] : Vector3(0, 1, 0);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  std::vector<GLuint> indices;
  indices.reserve(mesh.triangles.size());
  const int count = static_cast<int>(mesh.vertices.size());
  // One or two indices left over at the end are dropped: 8 indices make 2 triangles.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    // A bad index would read past the buffer on the GPU; such triangles are left out.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
      continue;
    indices.insert(indices.end(),
                   {static_cast<GLuint>(a), static_cast<GLuint>(b), static_cast<GLuint>(c)});
  }
  // Bound before the buffers, because the vertex array records the index buffer bound while it is
  // current.
  gl.BindVertexArray(entry.uploaded.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                indices.data(), GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                         reinterpret_cast<const void*>(3 * sizeof(float)));
  gl.BindVertexArray(0);
  entry.uploaded.indexCount = static_cast<GLsizei>(indices.size());
  entry.version = mesh.Version();
}

const MeshCache::Uploaded* MeshCache::Prepare(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh)
    return nullptr;
  // A first lookup creates an empty entry, whose weak pointer locks to null and so forces the
  // upload. Map entries do not move, so the pointer returned holds until the entry is erased.
  Entry& entry = entries[mesh.get()];
  // The same address may now hold another mesh; the weak pointer tells.
  if (entry.mesh.lock() != mesh || entry.version != mesh->Version()) {
    entry.mesh = mesh;
    Upload(*mesh, entry);
  }
  return entry.uploaded.indexCount > 0 ? &entry.uploaded : nullptr;
}

}  // namespace engine
