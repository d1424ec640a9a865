#pragma once
// One cup of the row: it catches the ball, pulses, waits a few physics steps for the player's tap
// and throws the ball on, with the launch velocity the manager computed from the tap or, without
// a tap, with its own throw from the scene.
#include "engine/core/type_table.h"
#include "engine/tween/ease.h"
#include "src/cup/collidable_object_base.h"
#include "src/cup/shot_data.h"

class CollidableCup_0 : public CollidableObjectBase {
 public:
  bool d_doesShot = true;  // false: the cup only records a landing; it neither pulses nor throws
  ShotData defaultShotData;
  engine::Ease easingType = engine::Ease::OutQuad;  // both halves of the pulse
  float tweenDuration = 0.1f;                       // seconds of each half of the pulse

  void Prepare(const PrepareData& prepareData) override;
  void AddOnShotListener(const engine::Callback<bool, float>& onShot) { _onShot.Add(onShot); }
  void RemoveOnShotListene(const engine::Callback<bool, float>& onShot) { _onShot.Remove(onShot); }

  bool WasCollided() const { return wasCollided; }
  bool WasShot() const { return wasShot; }
  // The record in use: the cup's defaultShotData whenever none with a shot is held.
  ShotData& shotData();
  void shotData(ShotData* record) { _shotData = record; }

  // The throw: once for good, unless the cup waits for input and no tap came.
  void Shot(IShotter& shotter);

  void OnContactBegan(const engine::Contact& contact) override;  // the landing
  void OnDestroyed() override;

 private:
  void Pulse();

  engine::CallbackList<bool, float> _onShot;
  bool wasCollided = false;
  bool wasShot = false;
  ShotData* _shotData = nullptr;
};
