/*
 * Award() runs on the clear event and does the bookkeeping: it works out the coins, adds them to
 * the total, makes the counters hold them back and saves. OnActivated() only presents `awarded`,
 * so Award() has to come first for the text to be right. Releasing the counters is the last step,
 * after the coin's flight or directly when there is no coin to fly.
 */
#include "src/ui/clear_coin_reward.h"

#include <algorithm>
#include <climits>

#include "engine/core/type_table.h"
#include "engine/ui/graphic.h"
#include "src/core/clear_canvas_manager.h"
#include "src/core/save_data.h"
#include "src/core/save_data_manager.h"
#include "src/core/shot_grades.h"
#include "src/core/variables.h"
#include "src/ui/coin_count_view.h"
#include "src/ui/coin_get_anim.h"

void ClearCoinReward::OnCreated() {
  if (auto* screen = Object().GetComponent<ClearCanvasManager>())
    screen->onCleared.Add(engine::Callback<>::Of(this, &ClearCoinReward::Award));
}

void ClearCoinReward::Award() {
  const CoinSettingSO* settings = CoinSettingSO::Instance(GetEngine());
  const int stars = ShotGrades::i().Stars();
  int coins = 0;
  if (settings) {
    // Zero stars wrap to a huge index and so reach the fallback, as does an empty list: with
    // clearRewardCoins 10, stars 1, 2 and 3 give 10, 15 and 20.
    const auto index = static_cast<size_t>(stars - 1);
    coins = index < settings->rewardCoinsByStars.size()
                ? settings->rewardCoinsByStars[index]
                : settings->clearRewardCoins * (stars + 1) / 2;
  }
  if (withheld)
    coins = 0;
  // Used up here, so one request withholds a single clear.
  withheld = false;
  awarded = std::max(0, coins);
  if (awarded == 0)
    return;
  SaveData& data = SaveData::i();
  // The total stops at the largest count the record can hold rather than wrapping round.
  const int before = data.coinCount;
  data.coinCount = data.coinCount > INT_MAX - awarded ? INT_MAX : data.coinCount + awarded;
  for (const auto& view : coinCountViews) {
    // The real increase, not `awarded`: at a total 3 below INT_MAX a reward of 10 adds, and holds
    // back, only 3.
    if (view)
      view->Hold(data.coinCount - before);
  }
  if (SaveDataManager::i)
    SaveDataManager::i->Save();
}

void ClearCoinReward::OnActivated() {
  // The screen's object is also active for a moment when it is made, before it hides itself.
  if (Variables::screenState != ScreenState::Clear)
    return;
  if (rewardText)
    rewardText->text = "+" + std::to_string(awarded);
  if (awarded <= 0)
    return;
  if (coinGetAnim) {
    coinGetAnim->Anim([this] { ReleaseCounters(); });
  } else {
    ReleaseCounters();
  }
}

void ClearCoinReward::ReleaseCounters() {
  // This can run twice for one clear, after the flight and on deactivation; Release() does nothing
  // on a counter that holds no coins.
  for (const auto& view : coinCountViews) {
    if (view)
      view->Release();
  }
}

static const engine::TypeRegistration<CoinSettingSO> coinSetting{
    "CoinSettingSO", [](auto& t) {
      t.Field("clearRewardCoins", &CoinSettingSO::clearRewardCoins);
      t.Field("rewardCoinsByStars", &CoinSettingSO::rewardCoinsByStars);
    }};

static const engine::TypeRegistration<ClearCoinReward> clearCoinReward{
    "ClearCoinReward", [](auto& t) {
      t.Field("coinGetAnim", &ClearCoinReward::coinGetAnim);
      t.Field("rewardText", &ClearCoinReward::rewardText);
      t.Field("coinCountViews", &ClearCoinReward::coinCountViews);
    }};
