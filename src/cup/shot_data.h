#pragma once
// A cup's shot record: the throw it hands to the ball. Each cup owns one (its scene-set
// defaultShotData); the manager fills it in at a tap, the cup reads it when it throws. Nothing
// resets it: a cup's record serves that cup's one hop.
#include "engine/core/math.h"

class ShotData {
 public:
  static constexpr bool isFieldRecord = true;

  // World units per second with which the ball leaves the cup. A vector whose squared length is
  // below 1e-10 counts as zero: the record holds no shot.
  engine::Vector3 shotVector{0, 0, 0};
  // True: a landing without a tap ends in a neutral throw with the cup's own vector, and the
  // ball may land in the same cup again. False: it ends in a failed throw.
  bool doesWaitForInput = false;
  bool isShotDataSet = false;  // a tap produced this shot; the cup throws at once
  int delayFrame = 7;          // physics steps after a landing before a throw without a tap
  // World units of the tap's distance error; -1 when the cup waited and no tap came, 10 (the
  // cup level's infinity) when it did not wait and no tap came.
  float distance = 0;

  bool HasShot() const;
};
