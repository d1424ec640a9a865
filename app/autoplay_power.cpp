// The power stages: the marker runs along the gauge and one tap on the stop button picks the
// power. The player works out which zone's power clears the stage (the bounce kick that lands in
// the goal, or the jump whose path passes between the obstacles) and taps while the marker is
// well inside that zone, or inside one that fails.
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/selectable.h"
#include "src/game/goals/goal_object.h"
#include "src/game/power/change_power.h"
#include "src/game/power/power_controller.h"
#include "src/game/power/select_ui_move.h"
#include "src/game/runner/collision_to_jump.h"
#include "src/game/runner/level14_move_controller.h"

namespace {

using engine::Vector3;
using MyAssets::Scripts::GameScene::Goal::GoalObject;

struct Box {
  Vector3 min, max;
  bool Contains(const Vector3& p) const {
    return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
  }
};

// The world box of a box collider (its object's rotation ignored: stage blocks stand square).
Box WorldBox(const engine::BoxCollider& c) {
  const engine::Transform& t = c.GetTransform();
  const Vector3 half = glm::abs(c.size * t.LossyScale()) * 0.5f;
  const Vector3 centre = t.TransformPoint(c.center);
  return {centre - half, centre + half};
}

class PowerStage : public AutoplayStage {
 public:
  int Priority() const override { return 20; }

  bool Claims(engine::Engine& engine) override {
    const auto markers = engine.FindComponents<SelectUIMove>();
    if (markers.empty())
      return false;
    marker = markers.front();
    for (engine::Button* b : engine.FindComponents<engine::Button>()) {
      for (const auto& binding : b->onClick.bindings) {
        if (binding.operation == "StopBar")
          stop = b;
      }
    }
    zones = engine.FindComponents<ChangePower>();
    if (!stop || zones.empty())
      return false;
    for (ChangePower* z : zones)
      clears[z] = ClearsWith(engine, z->powertype);
    return true;
  }

  void Play(Autoplay& player, bool clear) override {
    if (tapped)
      return;
    // The zone aimed at: the first that clears, or for a miss the first that does not.
    ChangePower* aim = nullptr;
    for (ChangePower* z : zones) {
      if (clears[z] == clear) {
        aim = z;
        break;
      }
    }
    if (!aim || !marker->moveRectTransform)
      return;
    const engine::Transform& moved = *marker->moveRectTransform;
    const engine::Transform* gauge = moved.Parent();
    const auto along = [&](const Vector3& world) {
      return gauge ? gauge->InverseTransformPoint(world).y : world.y;
    };
    const engine::Transform& zt = aim->GetTransform();
    const float centre = along(zt.Position());
    const float half = std::abs(along(zt.TransformPoint({0, 0.5f, 0})) - centre);
    // Where the marker will be when the click lands (the touch goes down this frame and up the
    // next, a few physics steps), kept clear of the zone's edges by the marker's own half height.
    const float ahead = (marker->moveToUp ? 1.0f : -1.0f) * 3 * marker->move;
    const float edge = 0.02f;
    if (std::abs(along(moved.Position()) + ahead - centre) < half - edge &&
        std::abs(along(moved.Position()) - centre) < half - edge && player.TapButton(*stop))
      tapped = true;
  }

 private:
  bool ClearsWith(engine::Engine& engine, PowerType::Type power) {
    const auto controllers = engine.FindComponents<PowerController>();
    if (!controllers.empty())
      return KickScores(engine, *controllers.front(), power);
    const auto runners = engine.FindComponents<Level14MoveController>();
    if (!runners.empty())
      return JumpClears(engine, *runners.front(), power);
    return false;
  }

  // The bounce's kick for this power aims inside a goal's volume.
  static bool KickScores(engine::Engine& engine, const PowerController& pc, PowerType::Type power) {
    const KickController* kick = nullptr;
    switch (power) {
      case PowerType::Type::STRONG:
        kick = pc.strongKickController.Get();
        break;
      case PowerType::Type::LITTLESTRONG:
        kick = pc.littleStrongKickController.Get();
        break;
      case PowerType::Type::NORMAL:
        kick = pc.normalKickController.Get();
        break;
      case PowerType::Type::LITTLEWEEK:
        kick = pc.littleWeekKickController.Get();
        break;
      case PowerType::Type::WEEK:
        kick = pc.weekKickController.Get();
        break;
      default:
        break;
    }
    if (!kick || !kick->targetObject)
      return false;
    const Vector3 target = kick->targetObject->GetTransform().Position();
    for (GoalObject* goal : engine.FindComponents<GoalObject>()) {
      if (auto* box = goal->Object().GetComponent<engine::BoxCollider>();
          box && WorldBox(*box).Contains(target))
        return true;
    }
    return false;
  }

  // The runner's body, flown from the jump point with this power's impulse, meets no block.
  static bool JumpClears(engine::Engine& engine, const Level14MoveController& runner,
                         PowerType::Type power) {
    float impulse = 0;
    switch (power) {
      case PowerType::Type::STRONG:
        impulse = runner.strongJumpPower;
        break;
      case PowerType::Type::LITTLESTRONG:
        impulse = runner.littleStrongJumpPower;
        break;
      case PowerType::Type::NORMAL:
        impulse = runner.normalJumpPower;
        break;
      case PowerType::Type::LITTLEWEEK:
        impulse = runner.littleWeekJumpPower;
        break;
      case PowerType::Type::WEEK:
        impulse = runner.weekJumpPower;
        break;
      default:
        return false;
    }
    const auto* body = runner.Object().GetComponent<engine::RigidBody>();
    const auto* hull = runner.Object().GetComponent<engine::CapsuleCollider>();
    const auto jumps = engine.FindComponents<CollisionToJump>();
    if (!body || !hull || jumps.empty())
      return false;
    std::vector<Box> blocks;
    for (engine::BoxCollider* c : engine.FindComponents<engine::BoxCollider>()) {
      if (c->CompareTag("Block") ||
          (c->Object().GetTransform().Parent() &&
           c->Object().GetTransform().Parent()->Object().CompareTag("Block")))
        blocks.push_back(WorldBox(*c));
    }
    const float step = engine.GetClock().PhysicsStep();
    const float g = -engine.GetSystem<engine::PhysicsWorld>().Gravity().y;
    const float r = hull->radius;
    const float height = hull->height;
    float x = WorldBox(*jumps.front()->Object().GetComponent<engine::BoxCollider>()).min.x - r;
    float y = runner.GetTransform().Position().y, vy = 0;
    // Both are positive, so adding a half rounds to the nearest step.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const int waitSteps = static_cast<int>(runner.waitTime / step + 0.5f) + 1;
    const int flightSteps = static_cast<int>(1.2f / step);
    for (int i = 0; i < waitSteps + flightSteps; ++i) {
      if (i == waitSteps)
        vy = impulse / std::max(body->mass, 1e-3f);
      x += runner.moveJumpSpeed;
      if (i >= waitSteps) {
        vy -= g * step;
        y = std::max(0.0f, y + vy * step);
      }
      for (const Box& b : blocks) {
        if (x + r > b.min.x && x - r < b.max.x && y + height > b.min.y && y < b.max.y)
          return false;
      }
    }
    return true;
  }

  SelectUIMove* marker = nullptr;
  engine::Button* stop = nullptr;
  std::vector<ChangePower*> zones;
  std::map<ChangePower*, bool> clears;
  bool tapped = false;
};

const AutoplayStageRegistration<PowerStage> registration;

}  // namespace
