#include "engine/render/mesh_detail.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ShownPixelRadius(const Matrix4& model, const Matrix4& view, const Matrix4& projection,
                       float pixelsHigh) {
  // The unit shapes are at most 1 across in their round directions; a capsule's or a cylinder's
  // length counts too, which only errs towards more detail.
  const float radius =
      0.5f * std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                       glm::length(Vector3(model[2]))});
  // Clip space is y up for every projection; the scale from view units to pixels is the same
  // across, as pixels are square.
  const float pixelsPerUnit = std::abs(projection[1][1]) * pixelsHigh * 0.5f;
  const bool perspective = projection[3][3] == 0;
  if (!perspective)
    return radius * pixelsPerUnit;
  // GL's view looks down its -z.
  const float depth = -(view * model[3]).z - radius;
  if (!(depth > 1e-4f))
    return std::numeric_limits<float>::infinity();
  return radius * pixelsPerUnit / depth;
}

std::shared_ptr<const Mesh> MeshAtShownDetail(const std::shared_ptr<const Mesh>& mesh,
                                              const Matrix4& model, const Matrix4& view,
                                              const Matrix4& projection, float pixelsHigh) {
  PrimitiveShape shape;
  if (!mesh || !FindPrimitiveShape(*mesh, shape))
    return mesh;
  return PrimitiveMeshForSize(shape, ShownPixelRadius(model, view, projection, pixelsHigh));
}

}  // namespace engine
