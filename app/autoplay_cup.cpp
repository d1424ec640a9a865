// The cup stages: a tap as the closing ring meets the cup's ring throws the ball on to the next
// cup; a tap as soon as the ring starts closing is a wide miss, whose throw lands off a cup, in the
// water, within a hop or two.
#include "app/autoplay.h"
#include "src/cup/close_circle.h"
#include "src/cup/collidable_cup_manager_0.h"

namespace {

// Seconds before the ring reaches its end size at which the touch goes down: the click is
// heard when it comes up, a frame later, within the steps after the ball lands in which the
// cup still takes the tap.
constexpr float kTapLeadSeconds = 0.01f;

class CupStage : public AutoplayStage {
 public:
  int Priority() const override { return 20; }

  bool Claims(engine::Engine& engine) override {
    const auto managers = engine.FindComponents<CollidableCupManager_0>();
    if (managers.empty())
      return false;
    manager = managers.front();
    circle = manager->closeCircle.Get();
    return circle != nullptr;
  }

  void Play(Autoplay& player, bool clear) override {
    if (!manager || manager->IsBeingDestroyed() || !circle || circle->IsBeingDestroyed())
      return;
    // One tap for each time the ring starts closing.
    if (!manager->IsTappable()) {
      tapped = false;
      return;
    }
    if (tapped || !circle->IsAnimationing() || !circle->Object().ActiveInHierarchy())
      return;
    const float remaining = circle->m_duration - circle->m_elapedTime;
    if (clear ? remaining <= kTapLeadSeconds : true) {
      player.Tap(player.ScreenCenter());
      tapped = true;
    }
  }

 private:
  const CollidableCupManager_0* manager = nullptr;
  const CloseCircle* circle = nullptr;
  bool tapped = false;
};

AutoplayStageRegistration<CupStage> registration;

}  // namespace
