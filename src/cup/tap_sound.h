#pragma once
// Sounds each tap the cup level takes: a tap that the manager ignores (too early, a second one in
// the same hop) stays silent, so the sound tells the player the tap counted.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class CollidableObjectManagerBase;

class TapSound : public engine::Component {
 public:
  engine::Ref<CollidableObjectManagerBase> collidableObjectManager;  // the source of taps
  int soundIndex = -1;  // in SoundResourceSO; -1 plays nothing
  int vibration = -1;   // VibrateSettingSO entry felt at each accepted tap; -1 none

  void OnCreated() override;
  void OnDestroyed() override;
  void OnTapped(float distance);
};
