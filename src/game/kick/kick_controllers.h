#pragma once
// The kick of KickController with every reference fixed in scene data; started only from scene
// data (an interface or animation event bound to KickBall).
#include "engine/core/component.h"
#include "engine/core/type_table.h"
#include "src/game/kick/kick_settings.h"

class KickControllers : public engine::Component {
 public:
  void KickBall();
  engine::Vector3 CalculateVelocity(const engine::Vector3& pointA, const engine::Vector3& pointB,
                                    float angle);
  float CalculateCurveGravityRatio(float angle);

 private:
  // A member, so that its description may name the kick's fields, which only scene data sets.
  static const engine::TypeRegistration<KickControllers> type;
  KickSettings kick;
};
