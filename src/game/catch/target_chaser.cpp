/*
 * Follows the target in the physics step: creation fixes the offset, then each step smooths
 * towards target plus offset and puts the held axes back.
 */
#include "src/game/catch/target_chaser.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "src/game/kick/utils.h"

static const engine::TypeRegistration<TargetChaser> targetChaserType{
    "TargetChaser", [](auto& t) {
      t.Field("target", &TargetChaser::target);
      t.Field("smoothTime", &TargetChaser::smoothTime);
      t.Field("constrain", &TargetChaser::constrain);
    }};

namespace {
// Whether every bit of `axis` is set in `held`.
bool Holds(TargetChaser::Constrain held, TargetChaser::Constrain axis) {
  const auto bits = static_cast<std::int32_t>(axis);
  // For x the mask is 0, and (held & 0) == 0 is true for every value. A combined value of 3 holds
  // y as well, since 3 & 1 is 1.
  return (static_cast<std::int32_t>(held) & bits) == bits;
}
}  // namespace

void TargetChaser::OnCreated() {
  _transform = &GetTransform();
  offset = _transform->Position() - Required(target, "TargetChaser", "target").Position();
}

void TargetChaser::OnPhysicsStep() {
  const engine::Vector3 saved = _transform->Position();
  const engine::Vector3 goal = Required(target, "TargetChaser", "target").Position() + offset;
  engine::Vector3 next =
      engine::SmoothDamp(saved, goal, speedBuf, smoothTime, GetEngine().GetClock().DeltaTime());
  // A held axis keeps this object's own current coordinate, so it ignores the target's movement
  // there.
  if (Holds(constrain, Constrain::x))
    next.x = saved.x;
  if (Holds(constrain, Constrain::y))
    next.y = saved.y;
  if (Holds(constrain, Constrain::z))
    next.z = saved.z;
  _transform->SetPosition(next);
}
