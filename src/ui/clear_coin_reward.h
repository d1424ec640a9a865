#pragma once
// Coins for a cleared stage: when the clear screen shows, a coin flies from the panel to the
// counter and, once it has arrived, the player's total grows by the amount of CoinSettingSO and
// the record is saved. Until then nothing of the record changes, so a run that ends during the
// flight loses that stage's coins and nothing else.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/core/singleton_settings_asset.h"

namespace engine {
class Text;
}
class CoinGetAnim;

class CoinSettingSO : public SingletonSettingsAsset<CoinSettingSO> {
 public:
  static constexpr const char* kClassName = "CoinSettingSO";
  int clearRewardCoins = 10;  // coins a cleared stage awards
};

class ClearCoinReward : public engine::Component {
 public:
  engine::Ref<CoinGetAnim> coinGetAnim;
  engine::Ref<engine::Text> rewardText;  // shows "+10"; optional

  // The reward's object is the clear screen's: shown means the clear screen has come up.
  void OnActivated() override;
  // The coming clear was forced from the debug screen: it shows "+0" and awards nothing.
  void WithholdThisClear() { withheld = true; }

 private:
  void Arrived(int coins);
  bool withheld = false;
};
