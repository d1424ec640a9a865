#pragma once
// Tweens of a transform's position, scale and rotation. Each ends, silently, when the
// transform's scene object is destroyed, and KillTweensOf(transform) ends them. Start values are
// read when the tween starts (after its delay, or when a sequence reaches it); SetRelative makes
// the end an offset from that start (for rotations, a further turn by the given angles).
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

Tween MoveTo(Transform& transform, const Vector3& worldEnd, float seconds);
Tween MoveLocalTo(Transform& transform, const Vector3& localEnd, float seconds);
// From the local position at the start through `localPoints` in order, on straight segments,
// at a speed even along the whole path; the ease applies to the path as a whole.
Tween MoveLocalPath(Transform& transform, std::vector<Vector3> localPoints, float seconds);

Tween ScaleTo(Transform& transform, const Vector3& localScale, float seconds);
Tween ScaleTo(Transform& transform, float uniformScale, float seconds);

// To Euler angles in degrees (engine order: z, then x, then y), turning the shortest way.
Tween RotateTo(Transform& transform, const Vector3& eulerDegrees, float seconds);
Tween RotateLocalTo(Transform& transform, const Vector3& eulerDegrees, float seconds);

// The scale swings out by `punch` and back around its start value, `vibrato` swings in all
// (out, back past the start by `elasticity` (0..1) of the swing, out again, ...), each smaller
// than the last, and ends exactly on the start value.
Tween PunchScale(Transform& transform, const Vector3& punch, float seconds, int vibrato = 10,
                 float elasticity = 1.0f);

// The punch's offset as a share of `punch` at eased progress 0..1: 0 at both ends, +1 at the
// first peak.
float PunchShape(float progress, int vibrato, float elasticity);

}  // namespace engine
