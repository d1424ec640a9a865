/*
 * Sets up the confetti layer once, on the first frame, then shows, hides and plays the emitters on
 * request. PlayConfetti goes through ShowConfetti, so the debug setting that hides confetti
 * applies to both. Camera and emitters are each optional, and the trace records what was done.
 */
#include "src/ui/ui_camera_controller.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "src/core/settings_assets.h"

namespace {

void PutOnLayer(engine::ParticleSystem& emitter, int layer) {
  engine::SceneObject& object = emitter.Object();
  object.layer = layer;
  // Only one level down: deeper objects keep their own layer.
  for (engine::Transform* child : object.GetTransform().Children())
    child->Object().layer = layer;
}

}  // namespace

void UICameraController::OnFirstFrame() {
  const int layer = GetEngine().LayerFromName("Confetti");
  // Layer 5 gives the mask 32, that layer's bit alone; an unknown layer gives 0, so the camera
  // draws no layer.
  if (cam)
    cam->cullingMask = layer >= 0 ? (1u << layer) : 0u;
  if (layer < 0)
    return;
  if (confettiL)
    PutOnLayer(*confettiL, layer);
  if (confettiR)
    PutOnLayer(*confettiR, layer);
}

void UICameraController::ShowConfetti(bool show) {
  const DebugSettingSO* debug = DebugSettingSO::Instance(GetEngine());
  // Without a settings asset, the request alone decides.
  const bool visible = show && !(debug && debug->hideConfetti);
  bool changed = false;
  for (engine::ParticleSystem* emitter : {confettiL.Get(), confettiR.Get()}) {
    if (!emitter)
      continue;
    // Compared before SetActive, which would erase the difference; a repeated request therefore
    // writes no trace.
    changed |= emitter->Object().ActiveSelf() != visible;
    emitter->Object().SetActive(visible);
  }
  if (changed)
    GetEngine().GetTrace().Write("confetti", {{"action", visible ? "show" : "hide"}});
}

void UICameraController::PlayConfetti() {
  // Activates the emitters before they are told to play.
  ShowConfetti(true);
  bool played = false;
  for (engine::ParticleSystem* emitter : {confettiL.Get(), confettiR.Get()}) {
    if (!emitter)
      continue;
    emitter->Play();
    // One emitter is enough for the trace, even while the debug setting keeps it hidden.
    played = true;
  }
  if (played)
    GetEngine().GetTrace().Write("confetti", {{"action", "play"}});
}

static const engine::TypeRegistration<UICameraController> uiCameraController{
    "UICameraController", [](auto& t) {
      t.Field("confettiL", &UICameraController::confettiL);
      t.Field("confettiR", &UICameraController::confettiR);
      t.Field("cam", &UICameraController::cam);
      t.Operation("PlayConfetti", &UICameraController::PlayConfetti);
    }};
