#pragma once
// Fails a cup stage whose ball has stopped going anywhere. A cup throws the ball on within a few
// physics steps of catching it, so a ball that stays near one place for `seconds` has fallen back
// into a cup that has thrown for good (a throw that struck the far rim) or lies on a rim or the
// ground, where no tap can move it on. A cup that waits for the tap throws the ball up again and
// again with small hops of its own; each such throw starts the count again, so that ball is never
// failed here. Like the ground, it fails only a stage still in play. It sits on the ball's object.
#include "engine/core/component.h"
#include "engine/core/math.h"

class StuckBallFail : public engine::Component {
 public:
  float radius = 0.6f;   // world units the ball must leave to count as moving on
  float seconds = 1.5f;  // of game time within `radius` of one place

  // A cup that waits for the tap has thrown the ball without one: it is still in play.
  void HeldInPlay();

  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  engine::Vector3 anchor{0, 0, 0};  // where the ball was when it last moved on
  float stayed = 0;                 // seconds since then
};
