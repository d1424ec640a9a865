/*
 * Two watches form a chain: a change of the saved total starts a tween on coinCount, and a change
 * of coinCount rewrites the text. Held coins are subtracted from the tween's goal, not from the
 * saved total.
 */
#include "src/ui/coin_count_view.h"

#include <string>

#include "engine/core/type_table.h"
#include "engine/reactive/watch.h"
#include "engine/tween/value_tweens.h"
#include "engine/ui/graphic.h"
#include "src/core/save_data.h"

void CoinCountView::OnStart() {
  engine::Watch<int>(
      *this, [] { return SaveData::i().coinCount; }, [this](const int&) { CountUpAnim(); });
  engine::Watch<int>(
      *this, [this] { return coinCount; },
      [this](const int& shown) {
        if (coinCountText)
          coinCountText->text = std::to_string(shown);
      });
}

// With a total of 110 and 10 held the count stops at 100; after Release() it goes on to 110.
void CoinCountView::CountUpAnim() {
  // A count-up already running goes on; the one started last ends last, on the newest total.
  engine::TweenTo<int>(
      GetEngine(), *this, [this] { return coinCount; }, [this](int v) { coinCount = v; },
      SaveData::i().coinCount - held, 0.5f);
}

void CoinCountView::Hold(int coins) {
  held += coins;
}

void CoinCountView::Release() {
  if (held == 0)
    return;
  // Cleared first, since CountUpAnim() subtracts it from the goal.
  held = 0;
  CountUpAnim();
}

static const engine::TypeRegistration<CoinCountView> coinCountView{
    "CoinCountView", [](auto& t) { t.Field("coinCountText", &CoinCountView::coinCountText); }};
