#pragma once
// Loads the player record at start-up over the defaults of a text asset, and writes it back to
// the preference store.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class SaveDataManager : public engine::Component {
 public:
  static inline engine::Ref<SaveDataManager> i;  // the last one made; empty once it is gone

  engine::Ref<engine::TextAsset> defaultSaveDataJson;

  void OnCreated() override;

  void LoadSaveData();
  void Save();
  std::string GetDefaultJsonStr();
};
