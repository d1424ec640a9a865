// The player record and the settings records, through the real start-up.
#include <gtest/gtest.h>

#include "src/core/save_data_manager.h"
#include "src/core/settings_assets.h"
#include "support/game_fixture.h"

using namespace testing_support;

namespace {

// Compared as exact text, so the order of the members and the lack of spaces matter.
constexpr const char* kDefaultRecord = R"({"isOffSE":false,"isOffVibration":false,"coinCount":0})";

// The tests follow the player record from the store file through start-up and back. The first
// frame reads the default record, lays the stored members over it, and writes the result back to
// preferences.json, where the tests read it again. The settings tests ask each record for its
// Instance and check what was loaded, cached or logged. Changes to the store and the default
// record come before Start, since start-up reads them.
class SaveAndSettings : public GameFixture {
 protected:
  // An empty text writes no file at all, which makes a first run. The one frame after Start is
  // enough for the record to be loaded and saved.
  void StartWithStore(const std::string& storeText) {
    dataDir = root / "data";
    if (!storeText.empty())
      WriteFile(dataDir / "preferences.json", storeText);
    Start({.dataDir = dataDir.string()});
    Frames(1);
  }
  // The record is JSON text held as a string inside the store's own JSON, so only the outer layer
  // is parsed here. A store without the member gives an empty string.
  std::string StoredRecord() {
    const auto store = engine::Json::parse(ReadFile(dataDir / "preferences.json"));
    return store.value("save", "");
  }
  // Has to be set before StoredRecord is called, by StartWithStore or by the test itself.
  fs::path dataDir;
};

TEST_F(SaveAndSettings, FirstRunStoresTheDefaultRecord) {
  StartWithStore("");
  EXPECT_EQ(StoredRecord(), kDefaultRecord);
  ASSERT_EQ(Events("save").size(), 1u);
  EXPECT_EQ(Events("save")[0]["text"], kDefaultRecord);
}

TEST_F(SaveAndSettings, StoredMembersWinOverTheDefaultsAndUnknownMembersAreDropped) {
  // These values differ from the usual default record, so a true or a 5 in the result can only
  // have come from this file.
  WriteFile(assets / "Data" / "DefaultSaveData.json",
            R"({"isOffSE":false,"isOffVibration":true,"coinCount":5})");
  StartWithStore(R"({"save": "{\"isOffSE\":true,\"gems\":3}"})");
  EXPECT_TRUE(SaveData::i().isOffSE);
  EXPECT_TRUE(SaveData::i().isOffVibration);
  EXPECT_EQ(SaveData::i().coinCount, 5);
  // isOffSE comes from the store, the other two from the defaults, and gems is gone from the text
  // written back.
  EXPECT_EQ(StoredRecord(), R"({"isOffSE":true,"isOffVibration":true,"coinCount":5})");
}

TEST_F(SaveAndSettings, AnUnreadableStoredRecordCountsAsAbsent) {
  // The store file itself is valid in each case; the record inside is no JSON, then an array
  // instead of an object, then an object with a member of the wrong type.
  for (const char* bad : {R"({"save": "{not json"})", R"({"save": "[1,2]"})",
                          R"({"save": "{\"coinCount\":\"many\"}"})"}) {
    SCOPED_TRACE(bad);
    TearDown();
    SetUp();
    StartWithStore(bad);
    EXPECT_EQ(StoredRecord(), kDefaultRecord);
    EXPECT_EQ(LogTexts("warning").size(), 1u);
  }
}

TEST_F(SaveAndSettings, AStoreFileThatCannotBeReadIsKeptAsideAndStartUpGoesOn) {
  // Here the outer file is cut off, so the whole store is unreadable and not just the record in
  // it.
  const std::string cutShort = R"({"save": "{\"isOffSE\":tr)";
  StartWithStore(cutShort);
  EXPECT_EQ(StoredRecord(), kDefaultRecord);
  // The old text is kept, byte for byte, under a new name before the new store takes its place.
  EXPECT_EQ(ReadFile(dataDir / "preferences.json.unreadable-1"), cutShort);
  ASSERT_EQ(LogTexts("warning").size(), 1u);
  EXPECT_NE(LogTexts("warning")[0].find("preferences.json"), std::string::npos);
  // The splash is on in this fixture, so stage 1 loads just after 3 s.
  Until(3.1);
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1) << "start-up went on to stage 1";
}

TEST_F(SaveAndSettings, SavingTwiceWritesTheWholeRecordEachTime) {
  StartWithStore("");
  SaveData::i().isOffSE = true;
  SaveDataManager::i->Save();
  EXPECT_EQ(StoredRecord(), R"({"isOffSE":true,"isOffVibration":false,"coinCount":0})");
  SaveData::i().isOffSE = false;
  SaveDataManager::i->Save();
  EXPECT_EQ(StoredRecord(), kDefaultRecord);
  // One save at start-up and one for each of the two calls.
  EXPECT_EQ(Events("save").size(), 3u);
}

TEST_F(SaveAndSettings, WithoutADefaultRecordNothingIsStored) {
  SetSceneField("00_startup.json", "SaveDataManager", "defaultSaveDataJson", nullptr);
  StartWithStore("");
  SaveDataManager::i->Save();
  const auto infos = LogTexts("info");
  // Logged once at start-up and once by the call to Save, and neither goes on to write a file.
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "セーブデータの初期値がありません"), 2);
  EXPECT_FALSE(fs::exists(dataDir / "preferences.json"));
  EXPECT_TRUE(Events("save").empty());
}

TEST_F(SaveAndSettings, AStoreThatCannotBeWrittenReportsAnErrorAndTheGameGoesOn) {
  // A folder that can never be made, even by root: its parent is a plain file.
  WriteFile(root / "plain-file", "x");
  dataDir = root / "plain-file" / "data";
  Start({.dataDir = dataDir.string()});
  Frames(1);
  EXPECT_FALSE(LogTexts("error").empty());
  // The event marks a record that was written, so a failed write leaves none.
  EXPECT_TRUE(Events("save").empty());
  Until(3.1);
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1);
}

TEST_F(SaveAndSettings, SettingsLoadOnceAndDebugSwitchesStartOff) {
  // All three switches are on in the file, so finding them off shows that loading turns them off.
  WriteFile(assets / "ScriptableObjects" / "DebugSettingSO.json",
            R"({"isDelayScreenTrans": true, "hideGameCanvas": true, "hideConfetti": true})");
  Start();
  DebugSettingSO* first = DebugSettingSO::Instance(*engine);
  ASSERT_NE(first, nullptr);
  // The second access returns the same object, so a switch set through one pointer is seen by
  // every later access.
  EXPECT_EQ(DebugSettingSO::Instance(*engine), first);
  EXPECT_FALSE(first->isDelayScreenTrans);
  EXPECT_FALSE(first->hideGameCanvas);
  EXPECT_FALSE(first->hideConfetti);
  first->hideConfetti = true;
  first->OnClickResetButton();
  EXPECT_FALSE(first->hideConfetti);
}

TEST_F(SaveAndSettings, AMissingSettingsAssetIsLoggedAtEveryAccess) {
  fs::remove(assets / "ScriptableObjects" / "TemplatePropertySO.json");
  Start();
  EXPECT_EQ(TemplatePropertySO::Instance(*engine), nullptr);
  // A failed load is not remembered: the second access tries again and logs again. The exact count
  // of two also shows that start-up does not ask for this record.
  EXPECT_EQ(TemplatePropertySO::Instance(*engine), nullptr);
  const auto errors = LogTexts("error");
  EXPECT_EQ(
      std::count(errors.begin(), errors.end(), "ScriptableObjects/TemplatePropertySO not found"),
      2);
}

// A bad settings record, or a bad file it refers to, is one error in the log naming the file; a
// sound that cannot be had leaves its entry empty and the rest of the record loads.
TEST_F(SaveAndSettings, ABadSettingsFileIsOneErrorNamingIt) {
  Start();
  const std::string record = (assets / "ScriptableObjects" / "SoundResourceSO.json").string();
  const std::string wav = (assets / "sounds" / "broken.wav").string();
  WriteFile(wav, "RIFF, but not a wave");
  struct Case {
    const char* what;
    const char* text;  // of the record; null for none
    // Only the beginning of the expected error, as a parser may add its own details after it.
    std::string message;
    // A record that cannot be read gives no object, while one with a bad sound still loads.
    bool loads;
  };
  const Case cases[] = {
      {"missing", nullptr, "ScriptableObjects/SoundResourceSO not found", false},
      {"bad JSON", "{\"resources\": [", record + ":1:15: syntax error", false},
      {"wrong field type", R"({"resources": 3})",
       record + ": SoundResourceSO.resources: expected an array", false},
      {"a sound that is no WAV", R"({"resources": [{"audioClip": "sounds/broken"}]})",
       record + ": " + wav + ": not a PCM WAV file; that reference stays empty", true},
      {"a missing sound", R"({"resources": [{"audioClip": "sounds/none"}]})",
       record + ": sounds/none not found; that reference stays empty", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text)
      WriteFile(record, c.text);
    else
      fs::remove(record);
    // Drops the record cached by the case before, so that Instance reads the file again.
    engine->GetResources().Clear();
    // Captures from here on, so errors of earlier cases are not counted.
    engine::LogCapture capture(engine->GetLog());
    SoundResourceSO* sounds = SoundResourceSO::Instance(*engine);
    const std::vector<std::string> errors = capture.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    ASSERT_EQ(sounds != nullptr, c.loads);
    if (sounds) {
      ASSERT_EQ(sounds->resources.size(), 1u);
      // The entry keeps its place in the list with an empty clip, so the indexes of other sounds
      // would not shift.
      EXPECT_FALSE(sounds->resources[0].audioClip);
    }
  }
}

TEST_F(SaveAndSettings, StageEntriesNameThemselvesByPosition) {
  WriteFile(assets / "ScriptableObjects" / "StageSettingSO.json",
            R"({"stageDatas": [{"data": "a"}, {"data": "b"}, {}]})");
  Start();
  auto& entries = StageSettingSO::Instance(*engine)->stageDatas;
  ASSERT_EQ(entries.size(), 3u);
  // Names count from 1, so the entry at index 1 is stage 2.
  EXPECT_EQ(entries[1].stageNum(*engine), "stage 2");
  // The empty object in the file leaves the member's default text in place.
  EXPECT_EQ(entries[2].data, "ここはゲームの設計によって任意に変更(csvなど)");
  // An entry that is not in the list has no position and gets 0.
  EXPECT_EQ(StageData{}.stageNum(*engine), "stage 0");
}

TEST_F(SaveAndSettings, DeletingTheSaveDataEmptiesTheStoreButNotTheRecord) {
  StartWithStore("");
  SaveData::i().isOffSE = true;
  DebugSettingSO::Instance(*engine)->OnClickDeleteSaveDataButton(*engine);
  EXPECT_FALSE(engine->GetPreferences().HasKey("save"));
  // Only the stored key goes. The record in memory keeps its values, and a later Save would write
  // them back.
  EXPECT_TRUE(SaveData::i().isOffSE);
  const auto infos = LogTexts("info");
  EXPECT_NE(std::find(infos.begin(), infos.end(), "セーブデータを削除しました。"), infos.end());
}

}  // namespace
