#pragma once
// A flat disc on the ground under a target (its mesh and colour are the renderer's on the same
// object): it stays under the target and shrinks the higher the target is, so the eye can tell
// where a falling object is over the ground.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class GroundShadow : public Component {
 public:
  Ref<Transform> target;
  float groundHeight = 0.01f;  // world height of the disc, just above the ground
  float size = 1.0f;           // diameter, world units, with the target on the ground
  float halfSizeHeight =
      8.0f;  // how high above the ground the target is when the disc is half size

  void OnFrame() override;
};

}  // namespace engine
