// The shooting stages: a tap button that starts the shot, a pitched or served ball to hit, or a
// stage that plays itself.
#include <limits>

#include "app/autoplay.h"
#include "engine/core/scene_object.h"
#include "engine/physics/ping_pong_mover.h"
#include "engine/ui/selectable.h"
#include "src/game/batting.h"
#include "src/game/goal_object.h"
#include "src/game/kick_controller.h"

namespace {

using MyAssets::Scripts::GameScene::Batting::Batting;
using MyAssets::Scripts::GameScene::Goal::GoalObject;

constexpr const char* kTapOperation = "TapToStartGolfAnimation";

// How long (seconds) before the pitched ball reaches the bat the held touch completes the swing
// (the bat needs about a tenth of a second from the verge to the ball), and how close (world
// units, along the ground) the served ball comes to the player before the tap returns it.
constexpr float kSwingLeadSeconds = 0.11f;
constexpr float kReturnDistance = 0.9f;
// Seconds after a stage loads before a tap that only starts the shot.
constexpr double kStartTapDelay = 0.8;
// A shot at a moving goal: seconds from the tap to the ball's arrival at the goal (the swing, the
// wait before the kick and the flight), and how far (world units, along the ground) from the
// kick's target the goal may then be for a tap that scores, and must be for one that misses.
constexpr float kShotLeadSeconds = 3.2f;
constexpr float kOnTargetDistance = 0.3f;
constexpr float kOffTargetDistance = 4.0f;

float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
  return glm::distance(engine::Vector2(a.x, a.z), engine::Vector2(b.x, b.z));
}

// When a body moving at its present velocity passes closest to `target`; infinite when it is not
// moving or has passed already.
float SecondsToReach(const engine::RigidBody& body, const engine::Vector3& from,
                     const engine::Vector3& target) {
  const engine::Vector3 v = body.Velocity();
  const float speed2 = glm::dot(v, v);
  if (speed2 < 1e-6f)
    return std::numeric_limits<float>::infinity();
  const float t = glm::dot(target - from, v) / speed2;
  return t < 0 ? std::numeric_limits<float>::infinity() : t;
}

class ShootingStage : public AutoplayStage {
 public:
  // The catch-all: every stage no other kind claims.
  int Priority() const override { return 0; }

  bool Claims(engine::Engine& engine) override {
    for (engine::Button* b : engine.FindComponents<engine::Button>()) {
      for (const auto& binding : b->onClick.bindings) {
        if (binding.operation == kTapOperation && binding.target) {
          tap = b;
          tapTarget = binding.target.Get();
        }
      }
      if (tap)
        break;
    }
    const std::vector<Batting*> bats = engine.FindComponents<Batting>();
    bat = bats.empty() ? nullptr : bats.front();
    for (engine::PingPongMover* m : engine.FindComponents<engine::PingPongMover>()) {
      const auto goals = m->Object().GetComponentsInChildren<GoalObject>();
      if (!goals.empty()) {
        goalMover = m;
        movingGoal = goals.front();
        break;
      }
    }
    for (const KickController* k : engine.FindComponents<KickController>()) {
      if ((kickTarget = k->targetObject.Get()))
        break;
    }
    return true;
  }

  // Stage kinds by their mechanics: a bat and no tap button is the batter's stage (hold a touch
  // to finish the swing); a tap button and a bat is a served ball to return; a tap button alone
  // starts the shot; anything else plays itself.
  void Play(Autoplay& player, bool clear) override {
    if (acted)
      return;
    engine::Engine& engine = player.GetEngine();
    if (bat) {
      // The incoming ball: pitched or served once its trail is on.
      const auto* ball = bat->ball.Get();
      if (!ball || !ball->trailRenderer || !ball->trailRenderer->Enabled())
        return;
      if (!clear) {
        acted = true;  // let it go by
        return;
      }
      if (!tap) {
        if (ball->rigidBody() &&
            SecondsToReach(*ball->rigidBody(), ball->GetTransform().Position(),
                           bat->GetTransform().Position()) <= kSwingLeadSeconds) {
          acted = true;
          player.Hold(player.ScreenCenter());
        }
        return;
      }
      if (tapTarget && ball->rigidBody() && ball->rigidBody()->Velocity().z < 0 &&
          HorizontalDistance(ball->GetTransform().Position(),
                             tapTarget->GetTransform().Position()) < kReturnDistance &&
          player.TapButton(*tap)) {
        acted = true;
      }
      return;
    }
    // A tap that only starts the shot, once the stage has been seen for a moment and, where the
    // goal moves, when the shot will find it (or will not).
    if (tap && engine.TimeSinceSceneLoad() >= kStartTapDelay && ShotTimedNow(clear) &&
        player.TapButton(*tap))
      acted = true;
  }

 private:
  // Whether a shot started now lands on (clear) or well away from (fail) a goal that moves to
  // and fro; true at once where no goal moves or the shot has no target.
  bool ShotTimedNow(bool clear) const {
    if (!goalMover || !kickTarget)
      return true;
    // The goal keeps its place on whatever the mover carries.
    const engine::Vector3 offset =
        movingGoal->GetTransform().Position() - goalMover->GetTransform().Position();
    const float miss = HorizontalDistance(goalMover->WorldPositionAfter(kShotLeadSeconds) + offset,
                                          kickTarget->GetTransform().Position());
    return clear ? miss < kOnTargetDistance : miss > kOffTargetDistance;
  }

  const engine::Button* tap = nullptr;
  const engine::Component* tapTarget = nullptr;  // the player the tap button starts
  const Batting* bat = nullptr;
  const engine::PingPongMover* goalMover = nullptr;
  const GoalObject* movingGoal = nullptr;
  const engine::SceneObject* kickTarget = nullptr;
  bool acted = false;  // this stage's shot input was given
};

AutoplayStageRegistration<ShootingStage> registration;

}  // namespace
