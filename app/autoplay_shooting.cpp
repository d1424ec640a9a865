// The shooting stages: a tap button that starts the shot, a pitched or served ball to hit, or a
// stage that plays itself.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ping_pong_mover.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/selectable.h"
#include "src/game/bat/batting.h"
#include "src/game/goals/goal_object.h"
#include "src/game/goals/lose.h"
#include "src/game/kick/kick_controller.h"
#include "src/game/kick/utils.h"
#include "src/game/players/level13_player_watch_ping_pong_animation.h"
#include "src/game/players/player_animation.h"

namespace {

using MyAssets::Scripts::GameScene::Batting::Batting;
using MyAssets::Scripts::GameScene::Goal::GoalObject;
using MyAssets::Scripts::GameScene::Lose::Lose;
using MyAssets::Scripts::GameScene::Player::PlayerAnimation;
using MyAssets::Scripts::GameScene::Player::Animation::Level13PlayerWatchPingPongAnimation;

// The operations a stage's tap button binds to start the player's shot.
bool IsShotOperation(const std::string& operation) {
  return operation == "TapToStartGolfAnimation" || operation == "ShootAnim";
}

// How long (seconds) before the pitched ball reaches the bat the held touch completes the swing
// (the bat needs about a tenth of a second from the verge to the ball), and how close (world
// units, along the ground) the served ball comes to the player before the tap returns it.
constexpr float kSwingLeadSeconds = 0.11f;
constexpr float kReturnDistance = 0.9f;
// Seconds after a stage loads before a tap that only starts the shot.
constexpr double kStartTapDelay = 0.8;
// A shot at a moving goal: how far (world units, along the ground) from the kick's target the
// goal may be when the ball arrives for a tap that scores, and must be for one that misses.
constexpr float kOnTargetDistance = 0.15f;
constexpr float kOffTargetDistance = 1.0f;
// A shot past moving blockers: the room (world units) the ball's edge keeps from them, or the
// depth it runs into one by, for a miss.
constexpr float kClearMargin = 0.1f;
// How far (world units) a goal's mover must lift it for the shot to be judged in height too.
constexpr float kRiseThreshold = 0.05f;
// The height (world units) of the stages' ground, where a ball that missed comes to rest.
constexpr float kGroundHeight = 0.1f;
// A miss at a rising goal is a miss for a tap this much (seconds) earlier or later as well.
constexpr float kMissLeadSeconds = 0.12f;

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
        if (IsShotOperation(binding.operation) && binding.target) {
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
      if (!goals.empty() && !goalMover) {
        goalMover = m;
        movingGoal = goals.front();
      }
      for (const Lose* lose : m->Object().GetComponentsInChildren<Lose>()) {
        if (const auto* box = lose->Object().GetComponent<engine::BoxCollider>())
          blockers.push_back({m, box});
      }
    }
    // The player's own kick: the one its shot starter uses.
    if (const auto* player = dynamic_cast<const PlayerAnimation*>(tapTarget)) {
      if (const ShootBall* starter = player->shootBall.Get()) {
        shotDelay = starter->isWait ? starter->waitTime : 0;
        kick = starter->kickController.Get();
      }
    }
    // A player who lets balls fall: the shot is the drop of the first.
    if (const auto* watcher = dynamic_cast<const Level13PlayerWatchPingPongAnimation*>(tapTarget)) {
      if (!watcher->balls.empty())
        droppedBall = watcher->balls.front().Get();
    }
    if (kick)
      kickTarget = kick->targetObject.Get();
    for (const KickController* k : engine.FindComponents<KickController>()) {
      if (!kickTarget && (kickTarget = k->targetObject.Get()))
        kick = k;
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
  // The launch point and velocity of the player's kick if it started now.
  bool Launch(engine::Vector3& from, engine::Vector3& velocity) const {
    const engine::SceneObject* start = kick ? kick->startBallObject.Get() : nullptr;
    if (!start || !kickTarget)
      return false;
    from = start->GetTransform().Position();
    velocity = Utils::GetShootSpeed(kick->GetEngine(), from, kickTarget->GetTransform().Position(),
                                    kick->kickingAngle);
    return glm::length(velocity) > 1e-3f;
  }

  // Seconds from a tap now until the ball reaches `point` along the ground.
  float SecondsTo(const engine::Vector3& from, const engine::Vector3& velocity,
                  const engine::Vector3& point) const {
    const float speed = glm::length(engine::Vector2(velocity.x, velocity.z));
    return shotDelay + HorizontalDistance(from, point) / std::max(speed, 1e-3f);
  }

  // Whether a shot started now lands on (clear) or well away from (fail) a goal that moves to
  // and fro, and passes clear of (clear) or into (fail) blockers that do; true at once where
  // nothing moves or the shot has no target.
  bool ShotTimedNow(bool clear) const {
    if (droppedBall && goalMover)
      return DropTimedNow(clear);
    engine::Vector3 from, velocity;
    if ((!goalMover && blockers.empty()) || !Launch(from, velocity))
      return true;
    const engine::Vector3 target = kickTarget->GetTransform().Position();
    if (goalMover && RisesAndSinks(*goalMover)) {
      if (!FlightTimedNow(from, velocity, clear))
        return false;
    } else if (goalMover) {
      // The goal keeps its place on whatever the mover carries.
      const engine::Vector3 offset =
          movingGoal->GetTransform().Position() - goalMover->GetTransform().Position();
      const float lead = SecondsTo(from, velocity, target);
      const float miss = HorizontalDistance(goalMover->WorldPositionAfter(lead) + offset, target);
      // A wide goal (a green) is missed only well past its edge.
      float offTarget = kOffTargetDistance;
      if (const auto* box = movingGoal->Object().GetComponent<engine::BoxCollider>())
        offTarget = std::max(offTarget, box->size.x * 0.5f + kOffTargetDistance);
      if (clear ? miss > kOnTargetDistance : miss < offTarget)
        return false;
      // A wide goal still catches a ball that lands a little off its middle.
      if (!clear && !FlightTimedNow(from, velocity, false))
        return false;
    }
    if (blockers.empty())
      return true;
    // How far the ball passes from each blocker's sides while it crosses the blocker's depth
    // (from its front touching the blocker's front to its back leaving the blocker's back).
    const float radius = BallRadius();
    float room = std::numeric_limits<float>::infinity();
    for (const auto& [mover, box] : blockers) {
      const engine::Vector3 now = box->GetTransform().Position() + box->center;
      if (std::abs(velocity.z) < 1e-3f)
        continue;
      const float depth = box->size.z * 0.5f + radius;
      for (const float dz : {-depth, 0.0f, depth}) {
        const float along = (now.z + dz - from.z) / velocity.z;
        if (along < 0)
          continue;
        const engine::Vector3 moved =
            mover->WorldPositionAfter(shotDelay + along) - mover->GetTransform().Position();
        const float x = from.x + velocity.x * along;
        room = std::min(room, std::abs(x - (now.x + moved.x)) - box->size.x * 0.5f - radius);
      }
    }
    return clear ? room > kClearMargin : room < -kClearMargin;
  }

  // The radius (world units) of the kicked ball's sphere, zero when it has none.
  float BallRadius() const {
    const engine::SceneObject* ball = kick && kick->ball ? &kick->ball->Object() : nullptr;
    const auto* sphere = ball ? ball->GetComponent<engine::SphereCollider>() : nullptr;
    if (!sphere)
      return 0;
    const engine::Vector3 scale = glm::abs(ball->GetTransform().LossyScale());
    return sphere->radius * std::max({scale.x, scale.y, scale.z});
  }

  // A goal whose mover also lifts it: where the ball comes down depends on the goal's height as
  // it arrives, so the flight is followed step by step against the goal's volume.
  static bool RisesAndSinks(const engine::PingPongMover& mover) {
    return std::abs(mover.pointA.y - mover.pointB.y) > kRiseThreshold;
  }

  // Whether a shot launched `later` seconds from now enters the moving goal's volume, scaled by
  // `scale` about its centre.
  bool EntersMovingGoal(const engine::Vector3& from, const engine::Vector3& velocity, float scale,
                        float later) const {
    const auto* box = movingGoal->Object().GetComponent<engine::BoxCollider>();
    if (!box)
      return false;
    const engine::Transform& t = box->GetTransform();
    const engine::Vector3 whole = glm::abs(box->size * t.LossyScale()) * 0.5f;
    const engine::Vector3 half = whole * scale;
    const engine::Vector3 centre = t.TransformPoint(box->center);
    const engine::Vector3 moverNow = goalMover->GetTransform().Position();
    const engine::Vector3 g = box->GetEngine().GetSystem<engine::PhysicsWorld>().Gravity();
    constexpr float kStep = 0.01f, kLongest = 5.0f;
    for (float s = 0; s < kLongest; s += kStep) {
      const engine::Vector3 ball = from + velocity * s + 0.5f * g * s * s;
      const engine::Vector3 goal =
          centre + goalMover->WorldPositionAfter(later + shotDelay + s) - moverNow;
      // A goal whose floor is under the water then lets the ball fall on into it: that ball is
      // counted as entering (a shot that must miss stays clear of it) but it is no clean score.
      if (glm::all(glm::lessThanEqual(glm::abs(ball - goal), half)))
        return scale >= 1 || goal.y - whole.y > kGroundHeight;
      if (velocity.y + g.y * s < 0 && (ball.y < goal.y - half.y || ball.y < kGroundHeight))
        break;  // on its way down and below the goal or on the ground: it has gone by
    }
    return false;
  }

  // A shot that must score enters the goal's volume shrunk by a quarter; one that must miss
  // stays out of the whole volume, and would have a little earlier or later too.
  bool FlightTimedNow(const engine::Vector3& from, const engine::Vector3& velocity,
                      bool clear) const {
    if (clear)
      return EntersMovingGoal(from, velocity, 0.75f, 0);
    for (const float later : {-kMissLeadSeconds, 0.0f, kMissLeadSeconds}) {
      if (EntersMovingGoal(from, velocity, 1, later))
        return false;
    }
    return true;
  }

  const engine::Button* tap = nullptr;
  const engine::Component* tapTarget = nullptr;  // the player the tap button starts
  const Batting* bat = nullptr;
  const engine::PingPongMover* goalMover = nullptr;
  const GoalObject* movingGoal = nullptr;
  // Whether balls let go now fall into (clear) or well away from (fail) a goal moving below.
  bool DropTimedNow(bool clear) const {
    const engine::Vector3 from = droppedBall->GetTransform().Position();
    const engine::Vector3 goal = movingGoal->GetTransform().Position();
    const float g =
        std::abs(droppedBall->GetEngine().GetSystem<engine::PhysicsWorld>().Gravity().y);
    const float lead = std::sqrt(2 * std::max(0.0f, from.y - goal.y) / std::max(g, 1e-3f));
    const engine::Vector3 offset = goal - goalMover->GetTransform().Position();
    const float miss = HorizontalDistance(goalMover->WorldPositionAfter(lead) + offset, from);
    return clear ? miss < kOnTargetDistance * 0.5f : miss > kOffTargetDistance * 0.5f;
  }

  std::vector<std::pair<const engine::PingPongMover*, const engine::BoxCollider*>> blockers;
  const MyAssets::Scripts::GameScene::Ball::Ball* droppedBall = nullptr;
  const KickController* kick = nullptr;
  float shotDelay = 0;  // seconds from the tap to the kick
  const engine::SceneObject* kickTarget = nullptr;
  bool acted = false;  // this stage's shot input was given
};

AutoplayStageRegistration<ShootingStage> registration;

}  // namespace
