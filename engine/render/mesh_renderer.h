#pragma once
// Draws a mesh with a material. The mesh comes from a MeshFilter on the same object when there is
// one (generated meshes), otherwise from the built-in shape named in `mesh`.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// Holds the mesh of its object for a MeshRenderer: a built-in shape or one made in code.
class MeshFilter : public Component {
 public:
  std::string shape;  // a built-in shape by name (see PrimitiveShapeFromName), or empty

  // The mesh drawn: the one set in code, else the named shape, else null.
  std::shared_ptr<const Mesh> GetMesh() const;
  void SetMesh(std::shared_ptr<Mesh> made) { mesh = std::move(made); }
  Mesh* EditableMesh() const { return mesh.get(); }

 private:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Component {
 public:
  std::string mesh = "Box";  // the built-in shape when there is no MeshFilter
  Ref<Material> material;    // the shared material (an asset), or none: white, lit
  Color color{1, 1, 1, 1};   // multiplies the material's colour; per renderer

  // The mesh this renderer draws, or null.
  std::shared_ptr<const Mesh> GetMesh() const;
  // The renderer's own material: made on first use as a copy of the shared one, so changing it
  // changes this renderer alone.
  Material& GetMaterial();
  // What is drawn: the own material when there is one, else the shared one (may be null).
  const Material* DrawnMaterial() const;
  Color DrawnColor() const;

 private:
  std::unique_ptr<Material> own;
};

}  // namespace engine
