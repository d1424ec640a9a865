/*
 * Builds tweens that move, turn or scale a transform. Plain changes wrap a getter and a setter in
 * a PropertyTween, while paths and punches have states of their own that read the start in Begin
 * and write the transform in Render. Each is handed to Launch with the transform's life token,
 * which guards the bare pointers and references the states hold, and with its address as the key
 * for finding its tweens.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/property_tween.h"

namespace engine {

namespace {

Engine& EngineOf(Transform& transform) {
  return transform.Object().GetEngine();
}

template <class T>
Tween TransformTween(Transform& transform, std::function<T()> get, std::function<void(T)> set,
                     T end, float seconds) {
  auto state =
      std::make_shared<PropertyTween<T>>(EngineOf(transform), std::move(get), std::move(set), end);
  return Launch(std::move(state), seconds, TokenOfTransform(transform), &transform);
}

// Local position along a polyline that starts where the transform is.
class PathTween final : public TweenState {
 public:
  PathTween(Engine& engine, Transform& transform, std::vector<Vector3> points)
      : TweenState(engine), transform(transform), points(std::move(points)) {}

 protected:
  // Relative points are each measured from the start, not from the point before: from (1,0,0), the
  // points (0,2,0) and (3,0,0) become (1,2,0) and (4,0,0).
  void Begin() override {
    const Vector3 start = transform.localPosition;
    path.assign(1, start);
    for (const Vector3& p : points)
      path.push_back(relative ? start + p : p);
    // Running totals with one entry per path point: segments of 3 and 4 give 0, 3, 7.
    lengths.assign(1, 0.0f);
    for (size_t i = 1; i < path.size(); ++i) {
      lengths.push_back(lengths.back() + glm::length(path[i] - path[i - 1]));
    }
  }

  void Render(int loop, double progress) override {
    Vector3 offset(0);
    // Each loop is shifted by the whole start-to-end change, so a path from 0 to 4 begins its
    // third loop at 8.
    if (loopType == LoopType::Incremental)
      offset = (path.back() - path.front()) * float(loop);
    transform.localPosition = PointAt(EaseValue(ease, static_cast<float>(progress))) + offset;
  }

 private:
  // Eased shares outside 0 to 1 stop at the path's ends, so an overshooting ease does not leave
  // the path.
  Vector3 PointAt(float share) const {
    const float total = lengths.back();
    // A zero total covers coinciding points and an empty point list, where path[1] below would not
    // exist.
    if (share >= 1.0f || total <= 0.0f)
      return path.back();
    if (share <= 0.0f)
      return path.front();
    const float at = share * total;
    size_t i = 1;
    // Finds the segment holding `at`. With lengths 0, 3, 7 and a share of 0.5, `at` is 3.5, so i
    // stops at 2 and t is 0.5 / 4 = 0.125.
    while (i + 1 < path.size() && lengths[i] < at)
      ++i;
    const float segment = lengths[i] - lengths[i - 1];
    // A repeated point makes a segment of no length, which must not be divided by.
    const float t = segment > 0 ? (at - lengths[i - 1]) / segment : 1.0f;
    return path[i - 1] + (path[i] - path[i - 1]) * t;
  }

  Transform& transform;  // alive while the tween is: its object's life is the tween's target
  std::vector<Vector3> points;
  std::vector<Vector3> path;
  std::vector<float> lengths;  // distance along the path to each point
};

// Offsets the scale captured in Begin rather than the current one, so the swings do not add up
// from frame to frame.
class PunchTween final : public TweenState {
 public:
  PunchTween(Engine& engine, Transform& transform, Vector3 punch, int vibrato, float elasticity)
      : TweenState(engine),
        transform(transform),
        punch(punch),
        vibrato(vibrato),
        elasticity(elasticity) {}

 protected:
  void Begin() override { start = transform.localScale; }

  void Render(int /*loop*/, double progress) override {
    const float share =
        PunchShape(EaseValue(ease, static_cast<float>(progress)), vibrato, elasticity);
    transform.localScale = share == 0.0f ? start : start + punch * share;
  }

 private:
  Transform& transform;
  Vector3 punch;
  int vibrato;
  float elasticity;
  Vector3 start{1};
};

}  // namespace

// With 4 swings at progress 0.375, x is 1.5: halfway through swing 1, whose size is 0.75, so full
// elasticity gives -0.75. The sine is zero where swings meet, which keeps the motion continuous.
float PunchShape(float progress, int vibrato, float elasticity) {
  // Written as a negation so that NaN also gives 0, as do eases that overshoot the range.
  if (!(progress > 0.0f && progress < 1.0f))
    return 0.0f;
  // At least one swing, since the count is a divisor below.
  const int swings = std::max(vibrato, 1);
  const float x = progress * static_cast<float>(swings);
  // Just under progress 1 the product can round up to the full count, which would start an extra
  // swing.
  const int swing = std::min(static_cast<int>(x), swings - 1);
  // Each swing is a half sine, out on even swings and back on odd ones, shrinking to nothing.
  const float size = 1.0f - static_cast<float>(swing) / static_cast<float>(swings);
  const float sign = swing % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
  return size * sign * std::sin((x - static_cast<float>(swing)) * kPi);
}

// Reads and writes through the accessors, unlike MoveLocalTo, which assigns the local field
// directly.
Tween MoveTo(Transform& transform, const Vector3& worldEnd, float seconds) {
  Transform* t = &transform;
  return TransformTween<Vector3>(
      transform, [t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, worldEnd,
      seconds);
}

Tween MoveLocalTo(Transform& transform, const Vector3& localEnd, float seconds) {
  Transform* t = &transform;
  return TransformTween<Vector3>(
      transform, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; },
      localEnd, seconds);
}

Tween MoveLocalPath(Transform& transform, std::vector<Vector3> localPoints, float seconds) {
  auto state = std::make_shared<PathTween>(EngineOf(transform), transform, std::move(localPoints));
  return Launch(std::move(state), seconds, TokenOfTransform(transform), &transform);
}

Tween ScaleTo(Transform& transform, const Vector3& localScale, float seconds) {
  Transform* t = &transform;
  return TransformTween<Vector3>(
      transform, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, localScale,
      seconds);
}

Tween ScaleTo(Transform& transform, float uniformScale, float seconds) {
  return ScaleTo(transform, Vector3(uniformScale), seconds);
}

// The angles become one orientation up front, so full turns are lost: 450 degrees about an axis
// ends as 90.
Tween RotateTo(Transform& transform, const Vector3& eulerDegrees, float seconds) {
  Transform* t = &transform;
  return TransformTween<Quaternion>(
      transform, [t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
      QuaternionFromEuler(eulerDegrees), seconds);
}

Tween RotateLocalTo(Transform& transform, const Vector3& eulerDegrees, float seconds) {
  Transform* t = &transform;
  return TransformTween<Quaternion>(
      transform, [t] { return t->localRotation; }, [t](Quaternion q) { t->localRotation = q; },
      QuaternionFromEuler(eulerDegrees), seconds);
}

// Vibrato and elasticity are passed on as given; PunchShape limits them each time it is evaluated.
Tween PunchScale(Transform& transform, const Vector3& punch, float seconds, int vibrato,
                 float elasticity) {
  auto state =
      std::make_shared<PunchTween>(EngineOf(transform), transform, punch, vibrato, elasticity);
  return Launch(std::move(state), seconds, TokenOfTransform(transform), &transform);
}

}  // namespace engine
