#pragma once
// The base of the objects the cup-level ball lands in (the cups). A subclass forwards Prepare to
// the prepare listeners and tells the collide listeners when it throws the ball.
#include "engine/core/component.h"
#include "engine/reactive/callback_list.h"
#include "src/cup/prepare_data.h"
#include "src/cup/protocol_interfaces.h"

class CollidableObjectBase : public engine::Component, public IPreparer {
 public:
  void AddOnPrepareListener(const engine::Callback<const PrepareData&>& onPrepare) {
    _onPrepare.Add(onPrepare);
  }
  void RemoveOnPrepareListener(const engine::Callback<const PrepareData&>& onPrepare) {
    _onPrepare.Remove(onPrepare);
  }
  void AddOnCollideListener(const engine::Callback<>& onCollide) { _onCollide.Add(onCollide); }
  void RemoveOnCollideListener(const engine::Callback<>& onCollide) {
    _onCollide.Remove(onCollide);
  }

  // The creation step caches the transform; the destruction step drops both lists.
  void OnCreated() override { _transform = &GetTransform(); }
  void OnDestroyed() override {
    _onPrepare.Clear();
    _onCollide.Clear();
  }
  void OnContactBegan(const engine::Contact& contact) override = 0;
  void Prepare(const PrepareData& prepareData) override = 0;

 protected:
  engine::CallbackList<const PrepareData&> _onPrepare;
  engine::CallbackList<> _onCollide;
  engine::Transform* _transform = nullptr;
};
