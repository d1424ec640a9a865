#pragma once
// How a surface looks: its colour, lit by the scene's light or flat. Materials are assets
// ("materials/grass" loads materials/grass.json) shared by every renderer that names them; a
// renderer asked for its own material gets a private copy (see MeshRenderer::GetMaterial).
#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

class Material : public Asset {
 public:
  Color color{1, 1, 1, 1};
  bool unlit = false;         // true draws the colour as it is, without light
  float rimStrength = 0.15f;  // brightens edges against the background, 0..1

  void CopyFrom(const Material& other) {
    color = other.color;
    unlit = other.unlit;
    rimStrength = other.rimStrength;
  }
};

}  // namespace engine
