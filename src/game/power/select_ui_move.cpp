/*
 * Slides the gauge marker by a fixed distance each physics step and reverses it on contact with an
 * end collider.
 */
#include "src/game/power/select_ui_move.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/game/kick/utils.h"

static const engine::TypeRegistration<SelectUIMove> selectUIMoveType{
    "SelectUIMove", [](auto& t) {
      t.Field("moveToUp", &SelectUIMove::moveToUp);
      t.Field("move", &SelectUIMove::move);
      t.Field("isStop", &SelectUIMove::isStop);
      t.Field("moveRectTransform", &SelectUIMove::moveRectTransform);
      t.Operation("StopBar", &SelectUIMove::StopBar);
      t.Operation("ReMove", &SelectUIMove::ReMove);
    }};

void SelectUIMove::OnPhysicsStep() {
  if (isStop)
    return;
  engine::Transform& moved = Required(moveRectTransform, "SelectUIMove", "moveRectTransform");
  // With move 2 and moveToUp false the step is (0, -2, 0); the local rotation then turns it onto
  // the marker's own axis.
  const engine::Vector3 step{0, moveToUp ? move : -move, 0};
  moved.localPosition += moved.localRotation * step;
}

void SelectUIMove::OnTriggerEntered(engine::Collider& other) {
  // Flips once per entry, not while the colliders overlap.
  if (other.CompareTag("ChangeUI"))
    moveToUp = !moveToUp;
}
