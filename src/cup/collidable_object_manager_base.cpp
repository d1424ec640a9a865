#include "src/cup/collidable_object_manager_base.h"

#include "engine/core/log.h"
#include "src/cup/tap_manager.h"

void CollidableObjectManagerBase::OnCreated() {
  if (TapManager* tap = TapManager::i())
    tap->AddListener(engine::Callback<>::Of(this, &CollidableObjectManagerBase::OnTapped));
  else
    GetLog().Error(Object().Path() + ": CollidableObjectManagerBase: no TapManager in the scene");
}

void CollidableObjectManagerBase::OnDestroyed() {
  if (TapManager* tap = TapManager::i())
    tap->RemoveListener(engine::Callback<>::Of(this, &CollidableObjectManagerBase::OnTapped));
  onTapped.Clear();
}
