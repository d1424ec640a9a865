/*
 * Collects mesh instances, writes them into one instance buffer and makes one instanced call for
 * each run of neighbours that share mesh and winding. Draw may first reorder the queue through
 * Group, then copies the instances in queue order, so an index means the same instance in the
 * queue and in the buffer. The vertex arrays belong to MeshCache; PointAt aims their instance
 * attributes at a run's first instance before its call.
 */
#include "engine/render/gl/mesh_batches.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

struct InstanceAttribute {
  GLuint location;
  GLint floats;
  size_t offset;
};

// The instance's fields in the locations of kMeshAttributes; the 4 x 4 and 3 x 3 matrices are a
// column an attribute.
constexpr InstanceAttribute kInstanceAttributes[] = {
    {2, 4, offsetof(MeshInstance, model)},
    {3, 4, offsetof(MeshInstance, model) + 4 * sizeof(float)},
    {4, 4, offsetof(MeshInstance, model) + 8 * sizeof(float)},
    {5, 4, offsetof(MeshInstance, model) + 12 * sizeof(float)},
    {6, 3, offsetof(MeshInstance, normalMatrix)},
    {7, 3, offsetof(MeshInstance, normalMatrix) + 3 * sizeof(float)},
    {8, 3, offsetof(MeshInstance, normalMatrix) + 6 * sizeof(float)},
    {9, 4, offsetof(MeshInstance, color)},
    {10, 2, offsetof(MeshInstance, lit)}};

// Mirrored and unmirrored instances cannot share a call, because the front face is set once for
// the whole of it.
bool SameDraw(const std::shared_ptr<const Mesh>& a, bool aMirrored,
              const std::shared_ptr<const Mesh>& b, bool bMirrored) {
  return a == b && aMirrored == bMirrored;
}

}  // namespace

MeshBatches::~MeshBatches() {
  if (buffer)
    gl.DeleteBuffers(1, &buffer);
}

void MeshBatches::Add(std::shared_ptr<const Mesh> mesh, bool mirrored, float distance,
                      const MeshInstance& instance) {
  queue.push_back({std::move(mesh), mirrored, distance, instance});
}

// Sorting by mesh address only brings equal meshes together; the second sort gives the runs their
// real order. Mesh A at 5 and 1 with mesh B at 3 comes out as A1, A5, B3. The runs are indices
// into `queue`, so its items are moved out only once the runs are sorted.
void MeshBatches::Group() {
  // Each mesh's instances together from near to far, then the meshes by their nearest instance.
  std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) {
    if (a.mesh != b.mesh)
      return a.mesh < b.mesh;
    if (a.mirrored != b.mirrored)
      return a.mirrored < b.mirrored;
    return a.distance < b.distance;
  });
  struct Run {
    size_t first, count;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < queue.size(); ++i) {
    if (runs.empty() || !SameDraw(queue[i].mesh, queue[i].mirrored, queue[runs.back().first].mesh,
                                  queue[runs.back().first].mirrored))
      runs.push_back({i, 0});
    ++runs.back().count;
  }
  std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
    return queue[a.first].distance < queue[b.first].distance;
  });
  std::vector<Queued> sorted;
  sorted.reserve(queue.size());
  for (const Run& run : runs) {
    for (size_t i = run.first; i < run.first + run.count; ++i)
      sorted.push_back(std::move(queue[i]));
  }
  queue = std::move(sorted);
}

// A run is selected by byte offset: an instance is 31 floats, 124 bytes, so with `first` 3 the
// model's first column is read from byte 372 and its second from 388. Divisor 1 moves the
// attributes on once an instance instead of once a vertex.
void MeshBatches::PointAt(size_t first) const {
  for (const InstanceAttribute& a : kInstanceAttributes) {
    gl.EnableVertexAttribArray(a.location);
    gl.VertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                           reinterpret_cast<const void*>(first * sizeof(MeshInstance) + a.offset));
    gl.VertexAttribDivisor(a.location, 1);
  }
}

void MeshBatches::Draw(MeshCache& meshes, bool grouped, bool upsideDown) {
  if (queue.empty())
    return;
  if (grouped)
    Group();
  instances.clear();
  for (const Queued& q : queue)
    instances.push_back(q.instance);
  if (!buffer)
    gl.GenBuffers(1, &buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                instances.data(), GL_STREAM_DRAW);
  for (size_t first = 0; first < queue.size();) {
    size_t end = first + 1;
    while (end < queue.size() &&
           SameDraw(queue[end].mesh, queue[end].mirrored, queue[first].mesh, queue[first].mirrored))
      ++end;
    // An upload in here binds the mesh's own vertex buffer to GL_ARRAY_BUFFER, so the instance
    // buffer has to be bound again below. Null, for no mesh or no usable triangles, skips the run.
    const MeshCache::Uploaded* uploaded = meshes.Prepare(queue[first].mesh);
    if (uploaded) {
      gl.BindVertexArray(uploaded->vao);
      // The vertex array keeps the buffer each attribute was pointed into.
      gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
      PointAt(first);
      // A mirroring scale turns the winding round.
      gl.FrontFace(queue[first].mirrored != upsideDown ? GL_CCW : GL_CW);
      gl.DrawElementsInstanced(GL_TRIANGLES, uploaded->indexCount, GL_UNSIGNED_INT, nullptr,
                               static_cast<GLsizei>(end - first));
    }
    first = end;
  }
  gl.BindVertexArray(0);
  // Back to the winding of an unmirrored run in an upright picture.
  gl.FrontFace(GL_CW);
  queue.clear();
}

}  // namespace engine
