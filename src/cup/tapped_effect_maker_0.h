#pragma once
// At an accepted tap, colours the timing circles by the tap's distance error and fades them out.
#include "engine/core/component.h"
#include "engine/core/gradient.h"
#include "engine/core/ref.h"
#include "src/cup/protocol_interfaces.h"

class CloseCircle;
class CollidableObjectManagerBase;

class TappedEffectMaker_0 : public engine::Component, public ITapEffecter {
 public:
  engine::Ref<CollidableObjectManagerBase> collidableObjectManager;
  engine::Ref<CloseCircle> closeCircle;
  engine::Gradient tappedGradient;  // from no error (0) to maxDistance (1)
  float maxDistance = 0.1f;         // world units of error at the gradient's end
  float fadeDuration = 0.3f;        // seconds of the model circle's fade

  void OnCreated() override;
  void TapEffect(float distance) override;
};
