#pragma once
// The base of the cup level's manager: it hears every tap on the play area from the scene's tap
// receiver, from its creation to its destruction.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/callback_list.h"
#include "src/cup/prepare_data.h"

class CollidableObjectGeneratorBase;

class CollidableObjectManagerBase : public engine::Component {
 public:
  // Kept for the scene; the manager finds its generator on its own object.
  engine::Ref<CollidableObjectGeneratorBase> collidableObjectGeneratorBase;
  // Raised with the distance error of each accepted tap.
  engine::CallbackList<float> onTapped;

  void OnCreated() override;
  void OnDestroyed() override;
  virtual void OnTapped() {}
  virtual void OnPrepare(const PrepareData& /*prepareData*/) {}
};
