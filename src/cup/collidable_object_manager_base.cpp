/*
 * Ties the manager to the scene's TapManager for its lifetime. The callback names the virtual
 * OnTapped, so a tap runs the subclass's override.
 */
#include "src/cup/collidable_object_manager_base.h"

#include "engine/core/log.h"
#include "engine/core/type_table.h"
#include "src/cup/collidable_object_generator_base.h"
#include "src/cup/tap_manager.h"

// The scene field every cup level manager takes.
static const engine::BaseTypeRegistration<CollidableObjectManagerBase>
    collidableObjectManagerBaseType{
        "CollidableObjectManagerBase", [](auto& t) {
          t.Field("collidableObjectGeneratorBase",
                  &CollidableObjectManagerBase::collidableObjectGeneratorBase);
        }};

void CollidableObjectManagerBase::OnCreated() {
  if (TapManager* tap = TapManager::i(GetEngine()))
    tap->AddListener(engine::Callback<>::Of(this, &CollidableObjectManagerBase::OnTapped));
  else
    GetLog().Error(Object().Path() + ": CollidableObjectManagerBase: no TapManager in the scene");
}

void CollidableObjectManagerBase::OnDestroyed() {
  // The callback is built anew, so removal relies on an equal object and method; the TapManager
  // may already be gone by now.
  if (TapManager* tap = TapManager::i(GetEngine()))
    tap->RemoveListener(engine::Callback<>::Of(this, &CollidableObjectManagerBase::OnTapped));
  onTapped.Clear();
}
