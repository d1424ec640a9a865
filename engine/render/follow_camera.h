#pragma once
// Takes its object (a stage's camera) along with a target once the target heads away from it, so
// that where a shot ends is in the picture. The follow starts when the target is `startDistance`
// farther along the camera's view than the nearest it came (a ball leaving the tee, or a pitched
// ball batted back; a pitch coming in does not start it), and its travel is counted from that
// nearest point. After `delay` the camera moves by a share of that travel along each axis, turns
// a share of the way towards the target, and stays within its limits. Both movements are
// smoothed; a frame that stands for no time (the clock stopped) moves nothing.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class FollowCamera : public Component {
 public:
  Ref<Transform> target;        // what is followed (the ball)
  float startDistance = 0.3f;   // world units the target goes away, past its nearest, to start
  float delay = 0;              // seconds from the start until the camera moves
  Vector3 follow{0, 0, 1};      // share (0 to 1) of the target's travel taken, per world axis
  float smoothTime = 0.5f;      // seconds the position takes to catch up, about
  float look = 0;               // share (0 to 1) of the turn towards the target
  float lookSmoothTime = 0.3f;  // seconds the turn takes to catch up, about
  Vector3 minPosition{-1e6f, -1e6f, -1e6f};  // the camera's position is kept within these
  Vector3 maxPosition{1e6f, 1e6f, 1e6f};

  // Whether the target has been set off (and the follow begun or waiting for its delay).
  bool Started() const { return started; }
  // Where the camera heads for now, before smoothing (its own place until it moves).
  Vector3 Goal() const;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Vector3 homePosition{0, 0, 0};
  Quaternion homeRotation{1, 0, 0, 0};
  Vector3 targetStart{0, 0, 0};  // the target where it came nearest
  float nearestDepth = 0;        // its distance along the camera's view then
  Vector3 velocity{0, 0, 0};
  Vector3 lookPoint{0, 0, 0};  // the smoothed point turned towards
  Vector3 lookVelocity{0, 0, 0};
  double startTime = 0;
  bool ready = false;  // the home pose and the target's start are taken
  bool started = false;
};

}  // namespace engine
