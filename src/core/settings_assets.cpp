/*
 * Registers the settings records and their fields by name with the engine's type table during
 * static initialisation, and holds the few methods the records need. A stage entry works out its
 * number by looking itself up in the loaded StageSettingSO, while the debug record clears its
 * switches on load and on reset. The registered names are plain strings apart from the members, so
 * renaming a member does not rename its entry.
 */
#include "src/core/settings_assets.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/type_table.h"

// Matches by address, not by content, so two entries with equal data still get different numbers,
// and a copy of an entry gives "stage 0". The entry at index 2 gives "stage 3". When the settings
// cannot be loaded the result is also "stage 0", with an error logged on each call.
std::string StageData::stageNum(engine::Engine& engine) const {
  int position = 0;
  if (StageSettingSO* settings = StageSettingSO::Instance(engine)) {
    for (size_t i = 0; i < settings->stageDatas.size(); ++i) {
      if (&settings->stageDatas[i] == this) {
        position = static_cast<int>(i) + 1;
        break;
      }
    }
  }
  return "stage " + std::to_string(position);
}

void DebugSettingSO::OnLoaded() {
  // There is no authoring tool in this engine: every run is an installed app's.
  isDelayScreenTrans = false;
  hideGameCanvas = false;
  hideConfetti = false;
}

// Repeats the assignments of OnLoaded, so a new switch has to be added in both places.
void DebugSettingSO::OnClickResetButton() {
  isDelayScreenTrans = false;
  hideGameCanvas = false;
  hideConfetti = false;
}

// Touches only the stored preferences and the log; the switches above keep their values.
void DebugSettingSO::OnClickDeleteSaveDataButton(engine::Engine& engine) {
  engine.GetPreferences().DeleteAll();
  engine.GetLog().Info("セーブデータを削除しました。");
}

static const engine::TypeRegistration<StageData> stageData{
    "StageData", [](auto& t) { t.Field("data", &StageData::data); }};
static const engine::TypeRegistration<StageSettingSO> stageSetting{
    "StageSettingSO", [](auto& t) { t.Field("stageDatas", &StageSettingSO::stageDatas); }};
static const engine::TypeRegistration<SoundResource> soundResource{
    "SoundResource", [](auto& t) {
      t.Field("audioClip", &SoundResource::audioClip);
      t.Field("name", &SoundResource::name);
    }};
static const engine::TypeRegistration<SoundResourceSO> soundResources{
    "SoundResourceSO", [](auto& t) { t.Field("resources", &SoundResourceSO::resources); }};
static const engine::TypeRegistration<SystemSound> systemSound{
    "SystemSound", [](auto& t) {
      t.Field("systemSoundID", &SystemSound::systemSoundID);
      t.Field("name", &SystemSound::name);
      t.Field("pattern", &SystemSound::pattern);
    }};
static const engine::TypeRegistration<VibrateSettingSO> vibrateSetting{
    "VibrateSettingSO", [](auto& t) { t.Field("systemSounds", &VibrateSettingSO::systemSounds); }};
static const engine::TypeRegistration<DebugSettingSO> debugSetting{
    "DebugSettingSO", [](auto& t) {
      t.Field("document", &DebugSettingSO::document);
      t.Field("isDelayScreenTrans", &DebugSettingSO::isDelayScreenTrans);
      t.Field("hideGameCanvas", &DebugSettingSO::hideGameCanvas);
      t.Field("hideConfetti", &DebugSettingSO::hideConfetti);
      t.Operation("OnClickResetButton", &DebugSettingSO::OnClickResetButton);
    }};
static const engine::TypeRegistration<TemplatePropertySO> templateProperty{
    "TemplatePropertySO", [](auto& t) {
      t.Field("version", &TemplatePropertySO::version);
      t.Field("documentURL", &TemplatePropertySO::documentURL);
      t.Field("documentURL_android", &TemplatePropertySO::documentURL_android);
      t.Field("documentURL_iOS", &TemplatePropertySO::documentURL_iOS);
      t.Field("documentURL_facebookSDK", &TemplatePropertySO::documentURL_facebookSDK);
    }};
