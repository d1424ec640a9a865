#pragma once
// The game-wide settings records, edited as data under assets/ScriptableObjects/.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "src/core/singleton_settings_asset.h"

namespace engine {
// Declared only by name, as the Ref below needs no more here; settings_assets.cpp includes the
// full type.
class AudioClip;
}

struct StageData {
  static constexpr bool isFieldRecord = true;
  std::string data = "ここはゲームの設計によって任意に変更(csvなど)";
  // "stage " and this entry's 1-based position in the stage list of `engine`'s settings (0 when
  // not in it).
  std::string stageNum(engine::Engine& engine) const;
};

class StageSettingSO : public SingletonSettingsAsset<StageSettingSO> {
 public:
  // Completes the path Instance() loads, here "ScriptableObjects/StageSettingSO", so it has to
  // match the name of the resource.
  static constexpr const char* kClassName = "StageSettingSO";
  // Entries are held by value, and stageNum looks for them by address. Adding or removing entries
  // can move them, after which a kept pointer or reference to one is no longer valid.
  std::vector<StageData> stageDatas;
};

struct SoundResource {
  static constexpr bool isFieldRecord = true;
  engine::Ref<engine::AudioClip> audioClip;
  std::string name;
};

class SoundResourceSO : public SingletonSettingsAsset<SoundResourceSO> {
 public:
  static constexpr const char* kClassName = "SoundResourceSO";
  std::vector<SoundResource> resources;
};

struct SystemSound {
  static constexpr bool isFieldRecord = true;
  int systemSoundID = 0;
  std::string name;
  // Milliseconds of vibration and of stillness in turn, starting with vibration; empty gives the
  // one 45 ms pulse.
  std::vector<int> pattern;
};

class VibrateSettingSO : public SingletonSettingsAsset<VibrateSettingSO> {
 public:
  static constexpr const char* kClassName = "VibrateSettingSO";
  std::vector<SystemSound> systemSounds;
};

class DebugSettingSO : public SingletonSettingsAsset<DebugSettingSO> {
 public:
  static constexpr const char* kClassName = "DebugSettingSO";
  std::string document =
      "・開発中のデバッグ用の変数をまとめたアセットです。\n"
      "・このアセットファイルはバージョン管理から除外されているので、値は自由に変更して構いません。"
      "\n"
      "・ビルドは必ず本番用の設定で書き出してください。\n"
      "・アセットが有効になると本番用の初期値に戻ります。\n"
      "・デバッグ画面にこれらの値が表示されるとは限りません。";
  // OnLoaded only sets the starting point: code can turn a switch on later, and it then holds
  // until it is set again, for example by OnClickResetButton.
  bool isDelayScreenTrans = false;
  bool hideGameCanvas = false;
  bool hideConfetti = false;

  // The switches start off on every run outside the authoring tool, whatever the file says.
  void OnLoaded() override;
  void OnClickResetButton();
  void OnClickDeleteSaveDataButton(engine::Engine& engine);  // empties the engine's store
};

class TemplatePropertySO : public SingletonSettingsAsset<TemplatePropertySO> {
 public:
  static constexpr const char* kClassName = "TemplatePropertySO";
  // The getters return references into the asset, so a caller that may outlive it has to copy the
  // text.
  const std::string& Version() const { return version; }
  const std::string& DocumentURL() const { return documentURL; }
  const std::string& DocumentURL_android() const { return documentURL_android; }
  const std::string& DocumentURL_iOS() const { return documentURL_iOS; }
  const std::string& DocumentURL_facebookSDK() const { return documentURL_facebookSDK; }

  // Public because the registration in settings_assets.cpp takes the members' addresses.
  std::string version;
  std::string documentURL;
  std::string documentURL_android;
  std::string documentURL_iOS;
  std::string documentURL_facebookSDK;
};

// Fixed game constants.
struct Values {
  static constexpr float VERTICALVALUE = 0.8f;
  static constexpr int DELAYFRAME = 7;
  static constexpr float CUPINFINITY = 10.0f;
};
