// The coin counter, the flying coin and the coins a cleared stage awards.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "src/core/clear_canvas_manager.h"
#include "src/core/shot_grades.h"
#include "src/ui/clear_coin_reward.h"
#include "src/ui/coin_count_view.h"
#include "src/ui/coin_get_anim.h"
#include "support/player_fixture.h"

using namespace testing_support;

namespace {

class Coins : public PlayerFixture {
 protected:
  // Reads the total from the saved record and not from memory. The fallback of -1 keeps a record
  // without the field from passing as a total of 0.
  int StoredCoins() { return StoredRecord().value("coinCount", -1); }
  // Picks the first counter whose object path contains "GameCanvas", because the search runs over
  // the whole engine and may return counters from other canvases. The result is null if none
  // matches.
  CoinCountView* GameCounter() {
    for (CoinCountView* view : engine->FindComponents<CoinCountView>(true)) {
      if (view->Object().Path().find("GameCanvas") != std::string::npos)
        return view;
    }
    return nullptr;
  }
  // Takes the first match without a check, so the loaded scene must contain at least one flying
  // coin.
  CoinGetAnim* FlyingCoin() { return engine->FindComponents<CoinGetAnim>(true).front(); }
};

TEST_F(Coins, TheCounterCountsUpFromZeroToTheStoredTotalThenToEachNewTotal) {
  // The save is a JSON text stored as a string inside another JSON object, which is why its inner
  // quotes are escaped.
  WriteFile(dataDir / "preferences.json",
            R"({"save": "{\"isOffSE\":false,\"isOffVibration\":false,\"coinCount\":120}"})");
  Run();
  CoinCountView* view = GameCounter();
  ASSERT_NE(view, nullptr);
  std::vector<int> shown;
  // Steps frame by frame and notes a value only when it differs from the last one noted, so shown
  // holds the sequence of distinct numbers on display. Adding 0.5 rounds to whole frames: 0.6 s
  // gives 36 and 0.25 s gives 15.
  auto follow = [&](double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
      Frames(1);
      if (shown.empty() || shown.back() != view->coinCount)
        shown.push_back(view->coinCount);
    }
  };
  follow(0.6);
  EXPECT_EQ(view->coinCount, 120);
  EXPECT_EQ(view->coinCountText->text, "120");
  EXPECT_GT(shown.size(), 5u) << "passes through whole numbers on the way";
  // A sorted sequence means the count never stepped back on its way up to 120.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));

  struct Case {
    int total;
  };
  // The first total makes the counter climb from 120 to 150 and the second makes it fall from 150
  // to 90, so both directions are covered.
  for (const Case c : {Case{150}, Case{90}}) {
    SCOPED_TRACE(c.total);
    const int from = view->coinCount;
    // Only the saved total is changed; the view has to notice the difference by itself during the
    // following frames.
    SaveData::i().coinCount = c.total;
    shown.clear();
    follow(0.25);
    EXPECT_NE(view->coinCount, c.total);  // on the way, not there yet
    EXPECT_TRUE(from < c.total ? view->coinCount > from : view->coinCount < from);
    follow(0.3);
    EXPECT_EQ(view->coinCount, c.total);
    EXPECT_EQ(view->coinCountText->text, std::to_string(c.total));
  }
}

TEST_F(Coins, TheCoinGrowsAtItsRestingPlaceThenFliesOntoTheTargetAndReportsOnce) {
  Run();
  CoinGetAnim* coin = FlyingCoin();
  engine::RectTransform* rt = coin->rectTransform.Get();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->localScale.x, 0);
  // Copied before the flight, so the landing place is compared with where the target stood at the
  // start.
  const engine::Vector2 target = coin->targetRT->anchoredPosition;
  // The second flight begins with the coin lying on the target at scale 0. It passes only if Anim
  // puts the coin back at startPos and calls the new callback once.
  for (int flight = 0; flight < 2; ++flight) {
    SCOPED_TRACE(flight);
    int arrived = 0;
    coin->Anim([&] { ++arrived; });
    Seconds(0.5);
    EXPECT_NEAR(rt->localScale.x, 1.8f, 0.05f);
    EXPECT_NEAR(rt->anchoredPosition.x, coin->startPos.x, 1);
    EXPECT_NEAR(rt->anchoredPosition.y, coin->startPos.y, 1);
    EXPECT_EQ(arrived, 0);
    // This brings the flight to 1.05 s. The coin must have landed, shrunk to nothing and reported
    // by then.
    Seconds(0.55);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(rt->localScale.x, 0);
    EXPECT_NEAR(rt->anchoredPosition.x, target.x, 0.01);
    EXPECT_NEAR(rt->anchoredPosition.y, target.y, 0.01);
  }
}

// The coins are saved at the moment of the clear, so a run that ends at once keeps them; the
// counter holds them back until the flying coin lands, then counts up.
TEST_F(Coins, AClearSavesItsCoinsAtOnceAndTheCounterCountsThemAsTheCoinLands) {
  WriteFile(assets / "ScriptableObjects" / "CoinSettingSO.json", R"({"clearRewardCoins": 7})");
  Run();
  const size_t saves = Events("save").size();
  Variables::gameState.Set(*engine, GameState::Clear);
  Frames(2);
  EXPECT_EQ(SaveData::i().coinCount, 7);
  EXPECT_EQ(StoredCoins(), 7);
  EXPECT_EQ(Events("save").size(), saves + 1);
  Seconds(1.25);  // the clear screen shows after 1.2 s
  ASSERT_TRUE(ClearCanvasManager::i->Object().ActiveSelf());
  auto* reward = engine->FindComponents<ClearCoinReward>().front();
  EXPECT_EQ(reward->rewardText->text, "+7");
  Seconds(0.9);  // the coin is still on its way
  EXPECT_EQ(GameCounter()->coinCountText->text, "0");
  Seconds(0.8);
  EXPECT_EQ(GameCounter()->coinCountText->text, "7");
  EXPECT_EQ(Events("save").size(), saves + 1);
}

// The reward grows with the stars: the settings' amounts for one, two and three.
TEST_F(Coins, TheRewardGrowsWithTheStars) {
  const std::pair<ShotGrade, int> cases[] = {
      {ShotGrade::GOOD, 10}, {ShotGrade::GREAT, 15}, {ShotGrade::PERFECT, 20}};
  for (const auto& [grade, coins] : cases) {
    WriteFile(assets / "ScriptableObjects" / "CoinSettingSO.json",
              R"({"clearRewardCoins": 7, "rewardCoinsByStars": [10, 15, 20]})");
    UseStages(1);  // a plain stage, with no grader of its own to grade the clear
    Run();
    while (Events("scene_loaded").size() < 2)  // a stage's load starts its grades afresh
      Frames(1);
    ShotGrades::i().Report(*engine, grade);
    Variables::gameState.Set(*engine, GameState::Clear);
    Frames(2);
    EXPECT_EQ(StoredCoins(), coins) << engine::NameOf(grade);
    TearDown();
    SetUp();
  }
}

TEST_F(Coins, ThreeClearsInOneRunLeaveThirtyForTheNextRun) {
  UseStages(3);
  Run();
  for (int stage = 1; stage <= 3; ++stage) {
    Variables::gameState.Set(*engine, GameState::Clear);
    Seconds(2.5);  // screen, flight and count-up
    ClearCanvasManager::i->OnClickNextButton();
    Frames(2);
  }
  EXPECT_EQ(StoredCoins(), 30);
  Run();
  EXPECT_EQ(SaveData::i().coinCount, 30);
  Seconds(0.6);
  EXPECT_EQ(GameCounter()->coinCountText->text, "30");
}

TEST_F(Coins, TheTotalStopsAtTheLargestCountTheRecordHolds) {
  WriteFile(dataDir / "preferences.json",
            R"({"save": "{\"isOffSE\":false,\"isOffVibration\":false,\"coinCount\":2147483640}"})");
  Run();
  Variables::gameState.Set(*engine, GameState::Clear);
  Seconds(2.5);
  EXPECT_EQ(SaveData::i().coinCount, 2147483647);
  EXPECT_EQ(StoredCoins(), 2147483647);
}

}  // namespace
