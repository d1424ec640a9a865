#pragma once
// The target circle: it stands still at its fixed size around the current cup.
#include "src/cup/circle_base.h"

class ModelCircle : public CircleBase {
 public:
  float defaultTime = 1;  // the moment of its cycle at which the circle is shown

  void InitLineRenderer(const engine::Vector3& position, const engine::Quaternion& rotation);
};
