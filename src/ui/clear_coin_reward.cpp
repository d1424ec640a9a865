#include "src/ui/clear_coin_reward.h"

#include <climits>

#include "engine/core/type_table.h"
#include "engine/ui/graphic.h"
#include "src/core/save_data.h"
#include "src/core/save_data_manager.h"
#include "src/core/variables.h"
#include "src/ui/coin_get_anim.h"

void ClearCoinReward::OnActivated() {
  // The screen's object is also active for a moment when it is made, before it hides itself.
  if (Variables::screenState != ScreenState::Clear)
    return;
  const CoinSettingSO* settings = CoinSettingSO::Instance();
  const int coins = withheld ? 0 : settings ? settings->clearRewardCoins : 0;
  withheld = false;
  if (rewardText)
    rewardText->text = "+" + std::to_string(coins);
  if (coins <= 0)
    return;
  if (coinGetAnim) {
    coinGetAnim->Anim([this, coins] { Arrived(coins); });
  } else {
    Arrived(coins);
  }
}

void ClearCoinReward::Arrived(int coins) {
  SaveData& data = SaveData::i();
  // The total stops at the largest count the record can hold rather than wrapping round.
  data.coinCount = data.coinCount > INT_MAX - coins ? INT_MAX : data.coinCount + coins;
  if (SaveDataManager::i)
    SaveDataManager::i->Save();
}

static const engine::TypeRegistration<CoinSettingSO> coinSetting{
    "CoinSettingSO",
    [](auto& t) { t.Field("clearRewardCoins", &CoinSettingSO::clearRewardCoins); }};

static const engine::TypeRegistration<ClearCoinReward> clearCoinReward{
    "ClearCoinReward", [](auto& t) {
      t.Field("coinGetAnim", &ClearCoinReward::coinGetAnim);
      t.Field("rewardText", &ClearCoinReward::rewardText);
    }};
