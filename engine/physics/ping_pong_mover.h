#pragma once
// Moves its object to and fro between two local positions, easing in and out at each end: from
// pointA to pointB and back once every `period` seconds of game time. The moves are made in the
// physics steps, so a kinematic body on the object sweeps along the path and its colliders report
// what they meet on the way. The path is a pure function of the time gone, so where the object
// will be can be asked ahead.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PingPongMover : public Component {
 public:
  Vector3 pointA{0, 0, 0};  // local position at the start of each cycle
  Vector3 pointB{0, 0, 0};  // local position half a cycle later
  float period = 2.0f;      // seconds for A to B and back; zero or less holds the object at A
  float phase = 0.0f;       // fraction of a cycle already gone when the object starts

  // The fraction of the cycle (0 to 1) reached `secondsAhead` from now.
  float PhaseAfter(float secondsAhead) const;
  // The local position at a fraction of the cycle, and `secondsAhead` from now.
  Vector3 PositionAtPhase(float cyclePhase) const;
  Vector3 PositionAfter(float secondsAhead) const;
  // Where PositionAfter puts the object, in world space.
  Vector3 WorldPositionAfter(float secondsAhead) const;

  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  double elapsed = 0;  // game seconds moved so far
};

}  // namespace engine
