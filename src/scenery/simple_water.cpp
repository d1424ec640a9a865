/*
 * Builds a flat grid mesh: vertices row by row, then two triangles per cell, then bounds and
 * normals derived from them. Both loops rely on the same vertex numbering, so a change to the row
 * length affects the triangle indices too.
 */
#include "src/scenery/simple_water.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/render/mesh_renderer.h"

void SimpleWater::Generate() {
  engine::MeshFilter* filter = Object().GetComponent<engine::MeshFilter>();
  if (!filter)
    filter = &Object().AddComponent<engine::MeshFilter>();
  mesh = std::make_shared<engine::Mesh>();
  filter->SetMesh(mesh);
  mesh->name = "Procedural Grid";

  // A row has one more vertex than cells: 2 by 1 cells need 3 columns and 6 vertices.
  const int columns = xSize + 1;
  vertices.assign(static_cast<size_t>(columns) * static_cast<size_t>(ySize + 1), {});
  std::vector<engine::Vector2> uv(vertices.size());
  std::vector<engine::Vector4> tangents(vertices.size(), {1, 0, 0, -1});
  for (int y = 0, i = 0; y <= ySize; ++y) {
    for (int x = 0; x <= xSize; ++x, ++i) {
      vertices[static_cast<size_t>(i)] = {static_cast<float>(x), 0, static_cast<float>(y)};
      // Runs from 0 to 1 across the whole grid, so a texture is stretched over it once and not per
      // cell.
      uv[static_cast<size_t>(i)] = {static_cast<float>(x) / static_cast<float>(xSize),
                                    static_cast<float>(y) / static_cast<float>(ySize)};
    }
  }
  mesh->SetVertices(vertices);

  std::vector<int> triangles;
  triangles.reserve(static_cast<size_t>(xSize) * static_cast<size_t>(ySize) * 6);
  for (int y = 0; y < ySize; ++y) {
    for (int x = 0; x < xSize; ++x) {
      const int v = y * columns + x;
      // With 3 columns, cell 0 gives 0, 3, 1 and 1, 3, 4; both are wound alike, so their computed
      // normals agree.
      triangles.insert(triangles.end(),
                       {v, v + columns, v + 1, v + 1, v + columns, v + columns + 1});
    }
  }
  mesh->SetTriangles(std::move(triangles));
  mesh->SetUv(std::move(uv));
  mesh->SetTangents(std::move(tangents));
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
}

static const engine::TypeRegistration<SimpleWater> simpleWater{
    "SimpleWater", [](auto& t) {
      t.Field("xSize", &SimpleWater::xSize);
      t.Field("ySize", &SimpleWater::ySize);
    }};
