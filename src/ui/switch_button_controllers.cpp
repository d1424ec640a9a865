/*
 * Ties a button and a picture to one flag of the save data. Each switch finds its parts in
 * OnCreated and calls Begin in OnFirstFrame. From then on a click runs Flip, which changes and
 * saves the flag, while the watch on Flag calls SetSprite.
 */
#include "src/ui/switch_button_controllers.h"

#include "engine/core/type_table.h"
#include "engine/reactive/watch.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "src/core/save_data.h"
#include "src/core/save_data_manager.h"

void SwitchButtonController::TakeOwnParts(engine::Ref<engine::Button>& button) {
  image = Object().GetComponent<engine::Image>();
  button = Object().GetComponent<engine::Button>();
}

void SwitchButtonController::Begin(engine::Button* button, std::function<void()> click) {
  if (button)
    button->onClick.AddListener(std::move(click));
  // The picture comes from the watch, never from the click, so a change made anywhere shows.
  engine::Watch<bool>(
      *this, [this] { return Flag(); }, [this](const bool&) { SetSprite(); });
}

// The flags mean "switched off", so true picks offSprite and false picks onSprite.
void SwitchButtonController::SetSprite() {
  if (image)
    image->sprite = Flag() ? offSprite : onSprite;
}

void SwitchButtonController::Flip() {
  // A reference into the save data itself: the change must be made through it, before Save, or the
  // old value would be written.
  bool& flag = Flag();
  flag = !flag;
  if (SaveDataManager::i)
    SaveDataManager::i->Save();
}

bool& SwitchSEButtonController::Flag() const {
  return SaveData::i().isOffSE;
}

bool& SwitchVibrationButtonController::Flag() const {
  return SaveData::i().isOffVibration;
}

// The pictures are registered once here; both switches below take them over by naming this type as
// their base.
static const engine::TypeRegistration<SwitchButtonController> switchButton{
    "SwitchButtonController", [](auto& t) {
      t.Field("onSprite", &SwitchButtonController::onSprite);
      t.Field("offSprite", &SwitchButtonController::offSprite);
    }};

static const engine::TypeRegistration<SwitchSEButtonController> switchSE{
    "SwitchSEButtonController", [](auto& t) { t.template Base<SwitchButtonController>(); }};

static const engine::TypeRegistration<SwitchVibrationButtonController> switchVibration{
    "SwitchVibrationButtonController", [](auto& t) { t.template Base<SwitchButtonController>(); }};
