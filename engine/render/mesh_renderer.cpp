/*
 * Decides which mesh, material and colour a renderer draws, and registers the fields of the
 * drawing components by name. The mesh comes from a filter on the same object or from a built-in
 * shape name. The colour is that of the drawn material times the renderer's own. Asking for the
 * writable material moves the renderer from the shared material to a private copy, which is drawn
 * from then on.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/type_table.h"
#include "engine/render/light.h"

namespace engine {

std::shared_ptr<const Mesh> MeshFilter::GetMesh() const {
  if (mesh)
    return mesh;
  PrimitiveShape s;
  if (!shape.empty() && PrimitiveShapeFromName(shape, s))
    return PrimitiveMesh(s);
  return nullptr;
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
  // A filter decides alone: when it yields null, so does this, and the shape named in `mesh` is
  // not tried.
  if (const MeshFilter* filter = Object().GetComponent<MeshFilter>())
    return filter->GetMesh();
  PrimitiveShape s;
  if (PrimitiveShapeFromName(mesh, s))
    return PrimitiveMesh(s);
  return nullptr;
}

Material& MeshRenderer::GetMaterial() {
  if (!own) {
    own = std::make_unique<Material>();
    if (const Material* shared = material.Get())
      own->CopyFrom(*shared);
  }
  return *own;
}

const Material* MeshRenderer::DrawnMaterial() const {
  // Unlike GetMaterial this makes no copy, so reading what is drawn leaves the renderer on the
  // shared material.
  if (own)
    return own.get();
  return material.Get();
}

Color MeshRenderer::DrawnColor() const {
  const Material* m = DrawnMaterial();
  const Color base = m ? m->color : Color{};
  // Channels multiply, alpha included: a material red of 0.5 under a renderer red of 0.5 gives
  // 0.25.
  return {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

static const TypeRegistration<Material> materialType{"Material", [](auto& t) {
                                                       t.Field("color", &Material::color);
                                                       t.Field("unlit", &Material::unlit);
                                                       t.Field("rimStrength",
                                                               &Material::rimStrength);
                                                     }};

static const TypeRegistration<MeshFilter> meshFilterType{
    "MeshFilter", [](auto& t) { t.Field("shape", &MeshFilter::shape); }};

static const TypeRegistration<MeshRenderer> meshRendererType{
    "MeshRenderer", [](auto& t) {
      t.Field("mesh", &MeshRenderer::mesh);
      t.Field("material", &MeshRenderer::material);
      t.Field("color", &MeshRenderer::color);
    }};

static const TypeRegistration<Light> lightType{"Light", [](auto& t) {
                                                 t.Field("color", &Light::color);
                                                 t.Field("intensity", &Light::intensity);
                                                 t.Field("ambientColor", &Light::ambientColor);
                                               }};

}  // namespace engine
