/*
 * Each frame centres the object under its target at groundHeight and derives its x and z scale
 * from the target's height.
 */
#include "engine/render/ground_shadow.h"

#include <algorithm>

#include "engine/core/type_table.h"

namespace engine {

static const TypeRegistration<GroundShadow> groundShadowType{
    "GroundShadow", [](auto& t) {
      t.Field("target", &GroundShadow::target);
      t.Field("groundHeight", &GroundShadow::groundHeight);
      t.Field("size", &GroundShadow::size);
      t.Field("halfSizeHeight", &GroundShadow::halfSizeHeight);
    }};

void GroundShadow::OnFrame() {
  const Transform* followed = target.Get();
  if (!followed)
    return;
  const Vector3 at = followed->Position();
  Transform& own = GetTransform();
  own.SetPosition({at.x, groundHeight, at.z});
  const float above = std::max(0.0f, at.y - groundHeight);
  // With size 1 and halfSizeHeight 8, a target 8 above gives 1 / (1 + 1) = 0.5; the 1e-3 floor
  // prevents division by zero.
  const float diameter = size / (1.0f + above / std::max(halfSizeHeight, 1e-3f));
  own.localScale.x = diameter;
  own.localScale.z = diameter;
}

}  // namespace engine
