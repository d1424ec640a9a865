#pragma once
// The coin counter: shows the player's coin total, counting up (or down) to each new total in
// half a second.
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

 private:
  void CountUpAnim();
};
