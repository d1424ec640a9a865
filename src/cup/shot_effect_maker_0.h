#pragma once
// Answers every throw: a failed one makes the ball flash the fail colour and puts out its trail;
// any other places the hit effect at the ball and feeds the fire trail, which burns after a run of
// top-grade throws. The reports then go on to the grade label.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/callback_list.h"

class Ball_0;
class CollidableCupManager_0;
class DistanceEvaluater_0;

class ShotEffectMaker_0 : public engine::Component {
 public:
  engine::Ref<Ball_0> ball;
  engine::Ref<CollidableCupManager_0> collidableCupManager_0;
  engine::Color shotFailColor{1, 0.2f, 0.2f, 1};
  float colorDuration = 0.15f;                     // seconds of each half of the flash
  engine::Ref<engine::Transform> effectTransform;  // the hit effect; may be absent
  engine::Ref<DistanceEvaluater_0> distanceEvaluater_0;
  int maxLevelOffset = -1;  // added to the best level to give the lowest top grade
  int fireCount = 2;        // top-grade throws in a row that light the trail
  float time = 1;           // seconds of trail while it burns

  engine::CallbackList<bool, float> _onShot;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnShot(bool isFail, float distance);
  void TrailEffect(float distance);

  int MaxCount() const { return maxCount; }

 private:
  engine::Ref<engine::Transform> ballTransform;
  int maxCount = 0;
};
