#include "src/game/catch/move_garbage_can.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "src/game/kick/utils.h"

namespace MyAssets::Scripts::GameScene::Move {

static const engine::TypeRegistration<MoveGarbageCan> moveGarbageCanType{
    "MoveGarbageCan", [](auto& t) {
      t.Field("goalObject", &MoveGarbageCan::goalObject);
      t.Field("rigidBody", &MoveGarbageCan::rigidBody);
      t.Field("preMouseX", &MoveGarbageCan::preMouseX);
      t.Field("preMouseZ", &MoveGarbageCan::preMouseZ);
      t.Field("deltaMouseX", &MoveGarbageCan::deltaMouseX);
      t.Field("deltaMouseZ", &MoveGarbageCan::deltaMouseZ);
      t.Field("speedX", &MoveGarbageCan::speedX);
      t.Field("speedZ", &MoveGarbageCan::speedZ);
      t.Field("pixelToUnitAdjustment", &MoveGarbageCan::pixelToUnitAdjustment);
      t.Field("speedXInterpolate", &MoveGarbageCan::speedXInterpolate);
      t.Field("speedZInterpolate", &MoveGarbageCan::speedZInterpolate);
    }};

namespace {
float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

float MoveGarbageCan::ResolutionAdjustment() const {
  return static_cast<float>(GetEngine().ScreenWidth()) / 1242.0f;
}

void MoveGarbageCan::OnPhysicsStep() {
  engine::RigidBody& body = Required(rigidBody, "MoveGarbageCan", "rigidBody");
  if (Required(goalObject, "MoveGarbageCan", "goalObject").IsGoal()) {
    body.freezePositionX = body.freezePositionY = body.freezePositionZ = true;
    body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
    // A moving body keeps its velocity across a change of constraints; passing it back through
    // the frozen axes stops the bin now.
    body.SetVelocity(body.Velocity());
    body.SetAngularVelocity(body.AngularVelocity());
    return;
  }
  const engine::InputSystem& input = GetEngine().GetSystem<engine::InputSystem>();
  const engine::Vector2 pointer = input.PointerPosition();
  // A press since the last step, even in a frame that had no physics step: measured from where
  // it went down, not from where the previous drag ended.
  if (input.PointerPressCount() != pressesSeen) {
    pressesSeen = input.PointerPressCount();
    preMouseX = pointer.x;
    preMouseZ = pointer.y;
  }
  // A drag that starts on the interface (a switch, retry, the coin counter) leaves the bin alone.
  if (input.PointerHeld() && !engine::PressTakenByInterface(GetEngine())) {
    // Pixels count as pixels of the 1242-wide design screen, so a drag across the same share of
    // any screen moves the bin as far.
    deltaMouseX = (pointer.x - preMouseX) / ResolutionAdjustment();
    deltaMouseZ = (pointer.y - preMouseZ) / ResolutionAdjustment();
    preMouseX = pointer.x;
    preMouseZ = pointer.y;
  } else {
    deltaMouseX = 0;
    deltaMouseZ = 0;
  }
  const engine::Clock& clock = GetEngine().GetClock();
  const float r = clock.PhysicsStep() / clock.DeltaTime();
  speedX = Lerp(speedX, r * deltaMouseX * pixelToUnitAdjustment, speedXInterpolate / r);
  speedZ = Lerp(speedZ, r * pixelToUnitAdjustment * deltaMouseZ, speedZInterpolate / r);
  body.SetVelocity({speedX, 0, speedZ});
}

}  // namespace MyAssets::Scripts::GameScene::Move
