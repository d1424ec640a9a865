#pragma once
// Runs the timing game of the cup level: it owns the row of cups, starts the closing circle as the
// ball comes down into the current cup, judges each tap by the ball's distance from the cup, turns
// it into the throw to the next cup and passes the cups' throw reports on to the shot effects. It
// never decides the outcome: the goal cup and the ground do.
#include <vector>

#include "engine/core/ref.h"
#include "engine/reactive/callback_list.h"
#include "src/cup/collidable_object_manager_base.h"

class CloseCircle;
class CollidableCup_0;
class CollidableCupGenerator_0;

namespace engine {
class RigidBody;
}

class CollidableCupManager_0 : public CollidableObjectManagerBase {
 public:
  int tappableDelayFrame = 2;            // physics steps from a fast rise to the end of tapping
  float ballVelYThreshold = 0.1f;        // world units/s: the circle starts only below this
  float deltaDistanceThreshold = -0.1f;  // world units: a rise of more than 0.1 ends tapping
  float correctThreshold = 0.2f;         // world units: a smaller error aims at the cup itself
  float shotAngle = 40;                  // degrees of elevation of the computed throw
  engine::Ref<CloseCircle> closeCircle;  // may be absent, which switches the timing off
  engine::Vector3 diffWeight{0, 0, 0};   // aim offset per world unit of error

  engine::CallbackList<bool, float> _onShot;  // the cups' throw reports, passed on

  void OnCreated() override;
  void OnTapped() override;
  void OnPrepare(const PrepareData& prepareData) override;
  void OnShot(bool isFail, float distance);

  engine::Vector3 GetWeightedPosition(const engine::Vector3& to, float distance) const;
  float GetDuration(const engine::Vector3& ballPos, const engine::Vector3& to,
                    const engine::RigidBody& ballRigidBody) const;

  bool IsTappable() const { return isTappable; }
  int Count() const { return count; }
  const std::vector<engine::Ref<CollidableCup_0>>& CupObjects() const { return cupObjects; }
  const std::vector<engine::Ref<engine::Transform>>& CupTransforms() const { return cupTransforms; }

 private:
  int CurrentIndex() const;
  int NextIndex() const;
  CollidableCup_0* CurrentCup() const;
  void CountUp() { ++count; }

  engine::Ref<CollidableCupGenerator_0> collidableCupGenerator_0;
  std::vector<engine::Ref<CollidableCup_0>> cupObjects;  // empty at the goal, which is no cup
  std::vector<engine::Ref<engine::Transform>> cupTransforms;
  bool isTappable = false;
  int count = 0;
  float deltaDistance = 0;
  engine::Vector3 positionBuf{0, 0, 0};
  engine::Ref<engine::Transform> ballTransform;
};
