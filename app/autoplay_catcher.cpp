// The catcher stages: a bin dragged under a falling ball. The player predicts where the ball will
// come down to the bin's rim and drags the bin there (or, to miss, away from it), with the same
// relative drag a finger makes.
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/autoplay.h"
#include "engine/physics/physics_world.h"
#include "src/game/catch/move_garbage_can.h"
#include "src/game/kick/ball.h"

namespace {

using MyAssets::Scripts::GameScene::Ball::Ball;
using MyAssets::Scripts::GameScene::Move::MoveGarbageCan;

// Seconds in which the bin is asked to close the gap to its goal, and its top speed (world
// units/s): a quick but human hand.
constexpr float kCloseSeconds = 0.2f;
constexpr float kTopSpeed = 9.0f;
// How far (world units, across the screen) a bin that is to miss is taken from the landing.
constexpr float kMissDistance = 2.5f;
// The share of the screen at each edge that the finger keeps off; nearer the edge it lifts and
// takes hold again in the middle.
constexpr float kEdge = 0.06f;
// The height above the bin's goal at which the ball counts as caught: the rim.
constexpr float kRimAboveGoal = 0.55f;

class CatcherStage : public AutoplayStage {
 public:
  int Priority() const override { return 20; }

  bool Claims(engine::Engine& engine) override {
    for (MoveGarbageCan* can : engine.FindComponents<MoveGarbageCan>()) {
      const auto* goal = can->goalObject.Get();
      if (goal && goal->ball && can->rigidBody) {
        bin = can;
        ball = goal->ball.Get();
        rimHeight = goal->GetTransform().Position().y + kRimAboveGoal;
        start = can->rigidBody->Position();
        gravity = engine.GetSystem<engine::PhysicsWorld>().Gravity().y;
        return true;
      }
    }
    return false;
  }

  void Play(Autoplay& player, bool clear) override {
    if (!bin || !ball || !ball->rigidBody())
      return;
    const std::optional<engine::Vector3> landing = Landing();
    if (!landing)
      return;
    engine::Vector3 goal = *landing;
    if (!clear) {
      const float side = landing->x >= start.x ? 1.0f : -1.0f;
      goal = {start.x - side * kMissDistance, 0, start.z};
    }
    Drag(player, goal);
  }

 private:
  // Where the ball will come down to the rim's height: under it while it is held high, on its
  // flight (gravity and its curve) once it is free; nothing while it waits on the ground.
  std::optional<engine::Vector3> Landing() const {
    const engine::RigidBody& body = *ball->rigidBody();
    const engine::Vector3 p = ball->GetTransform().Position();
    if (body.isKinematic) {
      if (p.y > rimHeight + 1)
        return engine::Vector3(p.x, 0, p.z);
      return std::nullopt;
    }
    const engine::Vector3 v = body.Velocity();
    const engine::Vector3 curve = ball->isCurving() ? ball->xCurveGravity : engine::Vector3(0);
    const float g = -gravity;
    const float above = p.y - rimHeight;
    const float disc = v.y * v.y + 2 * g * above;
    if (g <= 0 || disc < 0)
      return std::nullopt;
    const float t = std::max(0.0f, (v.y + std::sqrt(disc)) / g);
    return engine::Vector3(p.x + v.x * t + 0.5f * curve.x * t * t, 0,
                           p.z + v.z * t + 0.5f * curve.z * t * t);
  }

  // Moves the finger so that the bin heads for `goal` (world x and z) at a speed that closes the
  // gap in about kCloseSeconds.
  void Drag(Autoplay& player, const engine::Vector3& goal) {
    engine::Engine& engine = player.GetEngine();
    const engine::Vector3 at = bin->rigidBody->Position();
    engine::Vector2 velocity{goal.x - at.x, goal.z - at.z};
    velocity /= kCloseSeconds;
    const float speed = glm::length(velocity);
    if (speed > kTopSpeed)
      velocity *= kTopSpeed / speed;
    // The bin's speed is pixelToUnitAdjustment times the design-screen pixels the finger moves
    // in a physics step; a frame is a share of a step.
    const engine::Clock& clock = engine.GetClock();
    const float frame = clock.DeltaTime() > 0 ? clock.DeltaTime() : 1.0f / 60;
    const float designPixels =
        1.0f / std::max(bin->pixelToUnitAdjustment, 1e-4f) * (frame / clock.PhysicsStep());
    const float screenPixels = designPixels * static_cast<float>(engine.ScreenWidth()) / 1242.0f;
    const engine::Vector2 next = finger + velocity * screenPixels;
    const engine::Vector2 size{static_cast<float>(engine.ScreenWidth()),
                               static_cast<float>(engine.ScreenHeight())};
    const bool offEdge = next.x < size.x * kEdge || next.x > size.x * (1 - kEdge) ||
                         next.y < size.y * kEdge || next.y > size.y * (1 - kEdge);
    if (!player.IsHolding()) {
      finger = player.ScreenCenter();
      player.Hold(finger);
    } else if (offEdge) {
      player.Release();
    } else {
      finger = next;
      player.MoveTo(finger);
    }
  }

  const MoveGarbageCan* bin = nullptr;
  const Ball* ball = nullptr;
  float rimHeight = 0;
  float gravity = -9.81f;
  engine::Vector3 start{0};
  engine::Vector2 finger{0};
};

AutoplayStageRegistration<CatcherStage> registration;

}  // namespace
