/*
 * Toggles a fly camera on the stage camera's own object. The key is polled each frame, and
 * `flying` decides the direction: empty means find a camera and start, set means remove the fly
 * camera and give the object back to its movers.
 */
#include "src/dev/fly_camera_switch.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "src/dev/fly_camera.h"
#include "src/game/catch/target_chaser.h"

static const engine::TypeRegistration<FlyCameraSwitch> flyCameraSwitchType{"FlyCameraSwitch",
                                                                           [](auto&) {}};

namespace {
// The camera's own movers stand aside while it flies.
void EnableMovers(engine::SceneObject& camera, bool enabled) {
  for (TargetChaser* chaser : camera.GetComponents<TargetChaser>())
    chaser->SetEnabled(enabled);
  for (engine::FollowCamera* follow : camera.GetComponents<engine::FollowCamera>())
    follow->SetEnabled(enabled);
}
}  // namespace

void FlyCameraSwitch::OnCreated() {
  // Switched off here, the component no longer polls the key.
  if (!GetEngine().IsDevelopment())
    SetEnabled(false);
}

void FlyCameraSwitch::OnFrame() {
  if (GetEngine().GetSystem<engine::InputSystem>().KeyDown(kKey))
    Toggle();
}

void FlyCameraSwitch::Toggle() {
  // If the camera object has gone, with its scene for example, the reference is empty and the
  // press starts a new flight instead of ending the old one.
  if (engine::SceneObject* camera = flying.Get()) {
    flying = nullptr;
    for (FlyCamera* fly : camera->GetComponents<FlyCamera>())
      GetEngine().Destroy(*fly);
    EnableMovers(*camera, true);
    return;
  }
  // The stage's own camera: the first one in the active scene (the interface camera lives in the
  // scene that survives loads).
  for (engine::SceneObject* root : GetEngine().ActiveScene().Roots()) {
    const auto cameras = root->GetComponentsInChildren<engine::Camera>();
    // Roots without a camera beneath them are passed over; if none has one, the press changes
    // nothing and `flying` stays empty.
    if (cameras.empty())
      continue;
    engine::SceneObject& camera = cameras.front()->Object();
    // The movers go off before the fly camera comes on; left enabled, they would move the same
    // object against it.
    EnableMovers(camera, false);
    camera.AddComponent<FlyCamera>();
    flying = &camera;
    return;
  }
}
