/*
 * Builds the player record in memory from two layers, the default text and then the stored one,
 * and writes the result back to the preference store as one text. Loading and saving only log a
 * message when no default asset is set.
 */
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

// Besides returning the text, this overwrites the shared record with the defaults. The asset must
// be set; LoadSaveData checks that first.
std::string SaveDataManager::GetDefaultJsonStr() {
  SaveData& data = SaveData::i();
  for (const std::string& problem :
       data.OverwriteFromJson(defaultSaveDataJson->text, defaultSaveDataJson->ResourcePath()))
    GetLog().Error(problem);
  return data.ToJson();
}

namespace {

std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts)
    out += (out.empty() ? "" : "; ") + t;
  return out;
}

}  // namespace

void SaveDataManager::LoadSaveData() {
  if (!defaultSaveDataJson) {
    GetLog().Info(kNoDefault);
    return;
  }
  // Called for its effect on the record. It must come before the stored text is read, since
  // members missing there keep what is in memory: {"coinCount":7} leaves both switches at their
  // defaults.
  GetDefaultJsonStr();
  engine::Preferences& prefs = GetEngine().GetPreferences();
  // Whatever of the stored record cannot be read keeps its default; the file as it was is kept
  // aside before the record is saved over it, so no coin is lost for good.
  const std::vector<std::string> problems =
      SaveData::i().OverwriteFromStored(prefs.Find(Strings::KEY_SAVE_DATA));
  if (!problems.empty())
    prefs.KeepFileAside(Joined(problems) + " (what could not be read keeps its default)");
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
  // Only a write the store reports as done is traced.
  if (engine.GetPreferences().Save())
    engine.GetTrace().Write("save", {{"text", text}});
}

static const engine::TypeRegistration<SaveDataManager> saveDataManager{
    "SaveDataManager", [](auto& t) {
      t.Field("defaultSaveDataJson", &SaveDataManager::defaultSaveDataJson);
      t.Operation("Save", &SaveDataManager::Save);
      t.Operation("LoadSaveData", &SaveDataManager::LoadSaveData);
    }};
