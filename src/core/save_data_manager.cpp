#include "src/core/save_data_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "src/core/save_data.h"

namespace {
constexpr const char* kNoDefault = "セーブデータの初期値がありません";
}

void SaveDataManager::OnCreated() {
  i = this;
}

void SaveDataManager::OnDestroyed() {
  if (i == this)
    i = nullptr;
}

std::string SaveDataManager::GetDefaultJsonStr() {
  SaveData& data = SaveData::i();
  if (!data.OverwriteFromJson(defaultSaveDataJson->text)) {
    GetLog().Error(defaultSaveDataJson->ResourcePath() +
                   ": the default record is not a JSON object of the record's members");
  }
  return data.ToJson();
}

void SaveDataManager::LoadSaveData() {
  if (!defaultSaveDataJson) {
    GetLog().Info(kNoDefault);
    return;
  }
  const std::string defaults = GetDefaultJsonStr();
  engine::Preferences& prefs = GetEngine().GetPreferences();
  std::string stored = prefs.HasKey(Strings::KEY_SAVE_DATA)
                           ? prefs.GetString(Strings::KEY_SAVE_DATA, defaults)
                           : defaults;
  // An unreadable record counts as absent: the defaults stand and are stored again. The text is
  // reported, as it is about to be replaced.
  if (!SaveData::i().OverwriteFromJson(stored)) {
    GetLog().Warning("The stored player record is not readable and was replaced by the defaults: " +
                     stored);
  }
  Save();
}

void SaveDataManager::Save() {
  if (!defaultSaveDataJson) {
    GetLog().Info(kNoDefault);
    return;
  }
  const std::string text = SaveData::i().ToJson();
  engine::Engine& engine = GetEngine();
  engine.GetPreferences().SetString(Strings::KEY_SAVE_DATA, text);
  if (engine.GetPreferences().Save())
    engine.GetTrace().Write("save", {{"text", text}});
}

static const engine::TypeRegistration<SaveDataManager> saveDataManager{
    "SaveDataManager", [](auto& t) {
      t.Field("defaultSaveDataJson", &SaveDataManager::defaultSaveDataJson);
      t.Operation("Save", &SaveDataManager::Save);
      t.Operation("LoadSaveData", &SaveDataManager::LoadSaveData);
    }};
