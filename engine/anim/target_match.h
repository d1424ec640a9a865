#pragma once
// A target match: over a window of normalised time of the base layer's state, the animated object
// is moved and turned so that one of its bones reaches a world position and rotation by the
// window's end, by a mask's weights. It ends at the window's end, or when its state is left.
#include "engine/anim/body_part.h"
#include "engine/anim/layer_run.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class TargetMatch {
 public:
  bool Active() const { return active; }

  // Starts a match of `bone` in the state `run` plays (at normalised time `normalizedTime`), or
  // retargets the one running in it. A window already over starts nothing.
  void Set(const LayerRun& run, float normalizedTime, Transform& bone, const Vector3& position,
           const Quaternion& rotation, const MatchTargetWeightMask& weights,
           float startNormalizedTime, float targetNormalizedTime);

  // Moves `root` the part of the way this animation update brings, `run` being the base layer
  // now at normalised time `normalizedTime` of its state.
  void Apply(Transform& root, const LayerRun& run, float normalizedTime);

  // Ends the match, first bringing the bone all the way when `complete`.
  void Interrupt(Transform& root, const LayerRun& run, float normalizedTime, bool complete);

  void Clear() { *this = {}; }

 private:
  bool active = false;
  Transform* bone = nullptr;
  LifeToken boneToken;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  MatchTargetWeightMask weights;
  float start = 0;
  float target = 1;
  float last = 0;  // normalised time matched up to
  int state = -1;
  long long serial = 0;
};

}  // namespace engine
