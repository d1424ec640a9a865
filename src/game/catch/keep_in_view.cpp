#include "src/game/catch/keep_in_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

static const engine::TypeRegistration<KeepInView> keepInView{
    "KeepInView", [](auto& t) {
      t.Field("camera", &KeepInView::camera);
      t.Field("rigidBody", &KeepInView::rigidBody);
      t.Field("margin", &KeepInView::margin);
    }};

void KeepInView::OnPhysicsStep() {
  engine::Camera* view = camera.Get();
  engine::RigidBody* body = rigidBody.Get();
  if (!view || !body)
    return;
  const engine::Matrix4 toClip = view->ProjectionMatrix() * view->ViewMatrix();
  const engine::Vector3 p = body->Position();
  const engine::Vector4 at = toClip * engine::Vector4(p, 1);
  // Along world x the clip coordinates move linearly, so x / w = k is solved for the world x
  // of each side at the body's depth and height.
  const engine::Vector4 along = toClip * engine::Vector4(1, 0, 0, 0);
  if (at.w <= 0)
    return;
  const float limit = 1 - 2 * margin;  // of the view's -1..1 across
  float bound[2];
  for (int i = 0; i < 2; ++i) {
    const float k = i == 0 ? -limit : limit;
    const float denominator = along.x - k * along.w;
    if (std::abs(denominator) < 1e-6f)
      return;
    bound[i] = p.x + (k * at.w - at.x) / denominator;
  }
  const float low = std::min(bound[0], bound[1]);
  const float high = std::max(bound[0], bound[1]);
  const float x = std::clamp(p.x, low, high);
  if (x != p.x)
    body->MovePosition({x, p.y, p.z});
  // The speed is cut so that this step's move ends at the side at most.
  const float dt = GetEngine().GetClock().PhysicsStep();
  engine::Vector3 v = body->Velocity();
  const float next = std::clamp(x + v.x * dt, low, high);
  if (dt > 0 && next != x + v.x * dt) {
    v.x = (next - x) / dt;
    body->SetVelocity(v);
  }
}
