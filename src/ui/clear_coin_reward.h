#pragma once
// Coins for a cleared stage: at the moment of the clear the player's total grows by the reward
// for the stage's stars (CoinSettingSO) and the record is saved, so a run that ends at once still
// has them. The counters hold the new coins back until, with the clear screen up, a coin flies
// from the panel to the counter and lands: the flight and the count-up only show the saved coins.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/core/singleton_settings_asset.h"

namespace engine {
class Text;
}
class CoinGetAnim;
class CoinCountView;

class CoinSettingSO : public SingletonSettingsAsset<CoinSettingSO> {
 public:
  static constexpr const char* kClassName = "CoinSettingSO";
  int clearRewardCoins = 10;  // coins a cleared stage awards, for one star
  // Coins for one, two and three stars; when empty, clearRewardCoins for one star and one and a
  // half and two times it for two and three.
  std::vector<int> rewardCoinsByStars;
};

class ClearCoinReward : public engine::Component {
 public:
  engine::Ref<CoinGetAnim> coinGetAnim;
  engine::Ref<engine::Text> rewardText;                    // shows "+10"; optional
  std::vector<engine::Ref<CoinCountView>> coinCountViews;  // held back until the coin lands

  // Listens for the clear on the clear screen of its own object.
  void OnCreated() override;
  // The reward's object is the clear screen's: shown means the clear screen has come up.
  void OnActivated() override;
  void OnDeactivated() override { ReleaseCounters(); }
  // The coming clear was forced from the debug screen: it shows "+0" and awards nothing.
  void WithholdThisClear() { withheld = true; }

 private:
  void Award();
  void ReleaseCounters();
  bool withheld = false;
  int awarded = 0;  // the coins of the clear on screen, shown as "+N"
};
