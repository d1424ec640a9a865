#pragma once
// Small shooting scenes built in code: a ball with its rigid body, collider and trail, kick
// controllers aimed at targets, and a stand-in power controller.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/trail_renderer.h"
#include "src/game/kick/ball.h"
#include "src/game/kick/kick_controller.h"
#include "src/game/power/i_power_controller.h"
#include "support/engine_steps.h"

namespace shooting_testing {

using engine::Engine;
using engine::SceneObject;
using engine::Vector3;
using MyAssets::Scripts::GameScene::Ball::Ball;
using MyAssets::Scripts::GameScene::Ball::SoccerBall;

using testing_support::QuietEngine;

using testing_support::RunSeconds;

// A soccer ball that counts its shots.
class CountingBall : public SoccerBall {
 public:
  int shots = 0;
  void StartShoot() override {
    ++shots;
    SoccerBall::StartShoot();
  }
};

// Writes down where its object was at every physics step.
class PathRecorder : public engine::Component {
 public:
  std::vector<Vector3> path;
  void OnPhysicsStep() override { path.push_back(GetTransform().Position()); }
};

// A ball of radius `radius` held still (kinematic) at `at`, tagged "SoccerBall".
template <class B = CountingBall>
B& MakeBall(Engine& engine, const std::string& name, const Vector3& at, float radius = 0.11f,
            float mass = 0.43f) {
  SceneObject& o = engine.CreateObject(name);
  o.tag = "SoccerBall";
  o.GetTransform().localPosition = at;
  o.AddComponent<engine::SphereCollider>().radius = radius;
  auto& body = o.AddComponent<engine::RigidBody>();
  body.mass = mass;
  body.isKinematic = true;
  auto& trail = o.AddComponent<engine::TrailRenderer>();
  trail.SetEnabled(false);
  B& ball = o.AddComponent<B>();
  ball.trailRenderer = &trail;
  return ball;
}

inline SceneObject& MakeTarget(Engine& engine, const std::string& name, const Vector3& at) {
  SceneObject& o = engine.CreateObject(name);
  o.GetTransform().localPosition = at;
  return o;
}

// A kick controller on its own object, aimed from `ball` at `target`.
inline KickController& MakeKick(Engine& engine, Ball& ball, SceneObject& target, float angle) {
  SceneObject& o = engine.CreateObject("Kick");
  auto& kick = o.AddComponent<KickController>();
  kick.setBall(ball);
  kick.targetObject = &target;
  kick.kickingAngle = angle;
  return kick;
}

inline SceneObject& MakeTrigger(Engine& engine, const std::string& name, const Vector3& at,
                                const Vector3& size) {
  SceneObject& o = engine.CreateObject(name);
  o.GetTransform().localPosition = at;
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.isTrigger = true;
  return o;
}

class FixedPowerController : public engine::Component,
                             public MyAssets::Scripts::GameScene::level11::IPowerController {
 public:
  PowerType::Type power = PowerType::Type::NORMAL;
  void ChangeGoal() override {}
  PowerType::Type GetPowerType() override { return power; }
  void SetPowerType(PowerType::Type p) override { power = p; }
};

// The closest the polyline `path` comes to `point`.
inline float ClosestApproach(const std::vector<Vector3>& path, const Vector3& point) {
  float best = 1e30f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const Vector3 a = path[i], ab = path[i + 1] - path[i];
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(a + t * ab, point));
  }
  return best;
}

}  // namespace shooting_testing
