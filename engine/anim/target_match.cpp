/*
 * Closes the gap between a bone and its target by moving the root. Set stores the target and
 * window, then repeated Apply calls each cover a share of the gap still left, with last carrying
 * the progress between them. Interrupt can finish early through Apply.
 */
#include "engine/anim/target_match.h"

#include <algorithm>

namespace engine {

void TargetMatch::Set(const LayerRun& run, float normalizedTime, Transform& part,
                      const Vector3& toPosition, const Quaternion& toRotation,
                      const MatchTargetWeightMask& mask, float startNormalizedTime,
                      float targetNormalizedTime) {
  const bool same = active && state == run.current && serial == run.serial;
  if (!same) {
    // Returning before the reset leaves an earlier match untouched.
    if (normalizedTime >= targetNormalizedTime)
      return;
    *this = {};
    active = true;
    state = run.current;
    serial = run.serial;
    last = normalizedTime;
  }
  bone = &part;
  boneToken = TokenOfTransform(part);
  position = toPosition;
  rotation = toRotation;
  weights = mask;
  start = startNormalizedTime;
  target = targetNormalizedTime;
}

void TargetMatch::Apply(Transform& root, const LayerRun& run, float nt) {
  if (!active)
    return;
  if (run.current != state || run.serial != serial || boneToken.expired()) {
    active = false;
    return;
  }
  if (nt < start)
    return;
  const float from = std::max(last, start);
  // The share is of what remains, not of the whole window: from 0.2 to 0.6, a step to 0.3 covers
  // 0.1/0.4 = 1/4, and the next to 0.4 covers 0.1/0.3 = 1/3.
  const float k =
      nt >= target || target <= from ? 1.0f : std::clamp((nt - from) / (target - from), 0.0f, 1.0f);
  const float rw = std::clamp(weights.rotationWeight, 0.0f, 1.0f) * k;
  if (rw > 0) {
    const Quaternion delta = rotation * glm::inverse(bone->Rotation());
    root.SetRotation(
        glm::normalize(glm::slerp(Quaternion(1, 0, 0, 0), delta, rw) * root.Rotation()));
  }
  // Measured after the turn, which may itself have moved the bone.
  const Vector3 gap = position - bone->Position();
  root.SetPosition(root.Position() + gap * weights.positionXYZWeight * k);
  last = nt;
  if (nt >= target)
    active = false;
}

void TargetMatch::Interrupt(Transform& root, const LayerRun& run, float nt, bool complete) {
  if (!active)
    return;
  if (complete && !boneToken.expired()) {
    start = 0;
    target = 0;  // brings the part all the way now
    Apply(root, run, nt);
  }
  active = false;
}

}  // namespace engine
