/*
 * Moves and turns a camera after a target, in two stages. OnFirstFrame records the home pose and
 * the target's place; OnFrame then watches the target's depth until the follow starts, and from
 * there smooths the position towards Goal and, if asked, the rotation. Offsets are measured from
 * the recorded home pose, not from the last frame, so they do not build up.
 */
#include "engine/render/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

static const TypeRegistration<FollowCamera> followCameraType{
    "FollowCamera", [](auto& t) {
      t.Field("target", &FollowCamera::target);
      t.Field("startDistance", &FollowCamera::startDistance);
      t.Field("delay", &FollowCamera::delay);
      t.Field("follow", &FollowCamera::follow);
      t.Field("smoothTime", &FollowCamera::smoothTime);
      t.Field("look", &FollowCamera::look);
      t.Field("lookSmoothTime", &FollowCamera::lookSmoothTime);
      t.Field("minPosition", &FollowCamera::minPosition);
      t.Field("maxPosition", &FollowCamera::maxPosition);
    }};

namespace {
// The heading of a direction as the camera's Euler angles: pitch (down is positive), yaw.
Vector2 Heading(const Vector3& d) {
  // The length on the ground plane keeps pitch independent of yaw: (0, -1, 1) gives pitch 45 and
  // yaw 0.
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return {-std::atan2(d.y, flat) * kRadToDeg, std::atan2(d.x, d.z) * kRadToDeg};
}

// Brings an angle into -180 up to but not including 180, so 350 becomes -10; fmod keeps the sign
// of its input, hence the added 360.
float WrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  return (d < 0 ? d + 360.0f : d) - 180.0f;
}
}  // namespace

void FollowCamera::OnFirstFrame() {
  if (!target) {
    GetLog().Warning(Object().Path() + ": FollowCamera.target: not set; the camera stays");
    return;
  }
  homePosition = GetTransform().Position();
  homeRotation = GetTransform().Rotation();
  targetStart = target->Position();
  nearestDepth = glm::dot(targetStart - homePosition, homeRotation * Vector3(0, 0, 1));
  ready = true;
}

Vector3 FollowCamera::Goal() const {
  if (!started || !target)
    return GetTransform().Position();
  // The travel is scaled per axis before the limits apply, so a share of 0 holds that axis at home
  // unless the limits exclude it.
  const Vector3 wanted = homePosition + follow * (target->Position() - targetStart);
  return glm::clamp(wanted, minPosition, maxPosition);
}

void FollowCamera::OnFrame() {
  if (!ready || !target)
    return;
  const Clock& clock = GetEngine().GetClock();
  if (!started) {
    const Vector3 at = target->Position();
    const float depth = glm::dot(at - homePosition, homeRotation * Vector3(0, 0, 1));
    // An approaching target keeps moving the reference: coming from depth 10 to 4, with
    // startDistance 0.3, it starts the follow at about 4.3.
    if (depth < nearestDepth) {
      nearestDepth = depth;
      targetStart = at;
    }
    if (depth - nearestDepth < startDistance)
      return;
    started = true;
    startTime = clock.PreciseTime();
    // Starting from the reference point makes the first turn grow from nothing.
    lookPoint = targetStart;
  }
  if (clock.PreciseTime() - startTime < delay)
    return;
  const float dt = clock.DeltaTime();
  Transform& own = GetTransform();
  const Vector3 position = SmoothDamp(own.Position(), Goal(), velocity, smoothTime, dt);
  own.SetPosition(position);
  if (look <= 0)
    return;
  // The camera turns by a share of how far the target's heading, seen from where the camera now
  // is, has turned from its heading at the start, so the follow begins without a jump.
  lookPoint = SmoothDamp(lookPoint, target->Position(), lookVelocity, lookSmoothTime, dt);
  const Vector2 from = Heading(targetStart - homePosition);
  const Vector2 to = Heading(lookPoint - position);
  const float share = std::min(look, 1.0f);
  const Vector3 home = EulerFromQuaternion(homeRotation);
  // Wrapping takes the short way round: from yaw 170 to -170 is 20 degrees, not -340. Roll stays
  // as it was at home.
  own.SetRotation(QuaternionFromEuler({home.x + share * WrapDegrees(to.x - from.x),
                                       home.y + share * WrapDegrees(to.y - from.y), home.z}));
}

}  // namespace engine
