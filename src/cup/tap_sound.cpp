/*
 * Joins the manager's tap list on creation and leaves it on destruction; each tap reported in
 * between plays a sound and a vibration, either of which a negative index turns off.
 */
#include "src/cup/tap_sound.h"

#include "engine/core/log.h"
#include "engine/core/type_table.h"
#include "src/cup/collidable_object_manager_base.h"
#include "src/feedback/sound_manager.h"
#include "src/feedback/vibrate_manager.h"

void TapSound::OnCreated() {
  if (CollidableObjectManagerBase* manager = collidableObjectManager.Get())
    manager->onTapped.Add(engine::Callback<float>::Of(this, &TapSound::OnTapped));
  else
    GetLog().Error(Object().Path() + ": TapSound.collidableObjectManager is not set");
}

void TapSound::OnDestroyed() {
  // The manager may be gone by now, and its list with it. The callback is built from the same
  // object and method as the one added, so that Remove can match it.
  if (CollidableObjectManagerBase* manager = collidableObjectManager.Get())
    manager->onTapped.Remove(engine::Callback<float>::Of(this, &TapSound::OnTapped));
}

void TapSound::OnTapped(float) {
  // The sound manager may be absent; the vibration below does not depend on it.
  if (soundIndex >= 0 && SoundManager::i)
    SoundManager::i->PlayOneShot(soundIndex);
  if (vibration >= 0)
    VibrateManager::Play(GetEngine(), vibration);
}

static const engine::TypeRegistration<TapSound> tapSound{
    "TapSound", [](auto& t) {
      t.Field("collidableObjectManager", &TapSound::collidableObjectManager);
      t.Field("soundIndex", &TapSound::soundIndex);
      t.Field("vibration", &TapSound::vibration);
    }};
