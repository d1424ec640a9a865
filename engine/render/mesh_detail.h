#pragma once
// How large a built-in shape is drawn, to give it the detail that shows at that size (see
// PrimitiveMeshForSize).
#include <limits>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

// The most pixels that the radius of a unit primitive placed by `model` spans on a screen
// `pixelsHigh` tall, seen through `view` and `projection`: its largest half-axis at the depth of
// its nearest point. Infinite when it reaches the camera's plane or behind it.
float ShownPixelRadius(const Matrix4& model, const Matrix4& view, const Matrix4& projection,
                       float pixelsHigh);

// `mesh` at the detail that shows at its size, when it is one of the built-in shapes' finest
// meshes; any other mesh as it is.
std::shared_ptr<const Mesh> MeshAtShownDetail(const std::shared_ptr<const Mesh>& mesh,
                                              const Matrix4& model, const Matrix4& view,
                                              const Matrix4& projection, float pixelsHigh);

}  // namespace engine
