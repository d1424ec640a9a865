#pragma once
// Keeps its object (a camera, say) at the offset it had from a target when created, following
// the target smoothly, with some axes held still.
#include <cstdint>
#include <span>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class TargetChaser : public engine::Component {
 public:
  // Which axes are held. x is held whatever the value (its value 0 is part of every value); y
  // adds y, z adds z.
  enum class Constrain : std::int32_t { x = 0, y = 1, z = 2 };

  engine::Ref<engine::Transform> target;
  float smoothTime = 0.2f;  // seconds
  Constrain constrain = Constrain::x;
  engine::Transform* _transform = nullptr;
  engine::Vector3 speedBuf{0, 0, 0};  // the smoothing's velocity, carried from step to step
  engine::Vector3 offset{0, 0, 0};    // own position minus the target's, when created

  void OnCreated() override;
  void OnPhysicsStep() override;
};

inline std::span<const engine::EnumName<TargetChaser::Constrain>> EnumNames(
    TargetChaser::Constrain) {
  using C = TargetChaser::Constrain;
  static constexpr engine::EnumName<C> names[] = {{"x", C::x}, {"y", C::y}, {"z", C::z}};
  return names;
}
