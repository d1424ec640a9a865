#pragma once
// What the cup-level ball reports to a cup it is inside of, once per physics step: made anew for
// each report and read during the call only.
#include "engine/core/math.h"

namespace engine {
class RigidBody;
}

class PrepareData {
 public:
  PrepareData(const engine::Vector3& ballPos, engine::RigidBody* ballRigidBody)
      : ballPos(ballPos), ballRigidBody(ballRigidBody) {}

  engine::Vector3 ballPos;           // the ball's world position at the report
  engine::RigidBody* ballRigidBody;  // read for the ball's velocity and transform
};
