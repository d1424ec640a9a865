#pragma once
// The coin counter: shows the player's coin total, counting up (or down) to each new total in
// half a second. Coins already saved can be held back from the count while a coin flies to the
// counter, so the count goes up as the coin lands.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class CoinCountView : public engine::Component {
 public:
  engine::Ref<engine::Text> coinCountText;
  int coinCount = 0;  // the number shown; the count-up animates it

  // Starts the two watches; called once, by the engine when it creates the counter.
  void OnStart();
  void OnCreated() override { OnStart(); }

  // Shows `coins` fewer than the total until Release(), which counts up to the whole total.
  void Hold(int coins);
  void Release();

 private:
  void CountUpAnim();
  int held = 0;  // coins of the total not shown yet
};
