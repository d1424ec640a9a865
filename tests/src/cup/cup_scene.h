#pragma once
// A cup level built in code: the tap receiver, a row of cups made by the generator from templates
// held here, the closing and model circles, and the ball, on the real physics world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/object_template.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/trail_renderer.h"
#include "src/cup/ball_0.h"
#include "src/cup/close_circle.h"
#include "src/cup/collidable_cup_0.h"
#include "src/cup/collidable_cup_generator_0.h"
#include "src/cup/collidable_cup_manager_0.h"
#include "src/cup/model_circle.h"
#include "src/cup/shot_data.h"
#include "src/cup/tap_manager.h"
#include "support/engine_steps.h"
#include "support/game_fixture.h"

namespace cup_testing {

using engine::Engine;
using engine::SceneObject;
using engine::Vector3;

using testing_support::QuietEngine;

// A ball that notes the velocity it left with at each throw, right after the throw.
class RecordingBall : public Ball_0 {
 public:
  std::vector<Vector3> thrown;  // the records' vectors
  std::vector<Vector3> after;   // the body's velocity right after
  void Shot(const ShotData& shotData) override {
    Ball_0::Shot(shotData);
    thrown.push_back(shotData.shotVector);
    after.push_back(rigidBody()->Velocity());
  }
};

inline engine::Json CupDescription(bool waits = false) {
  return engine::Json::parse(std::string(R"({"name": "Cup", "components": [
      {"type": "CollidableCup_0", "tweenDuration": 0.05,
       "defaultShotData": {"shotVector": [3, 6.5, 0], "doesWaitForInput": )") +
                             (waits ? "true" : "false") + R"(}},
      {"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, -0.3, 0]},
      {"type": "BoxCollider", "isTrigger": true, "size": [1.2, 3, 2.2], "center": [0, 1.2, 0.6]}]})");
}

struct CupScene {
  Engine engine{QuietEngine()};
  engine::LogCapture log{engine.GetLog()};
  engine::ObjectTemplate cupTemplate, goalTemplate;
  TapManager* tap = nullptr;
  CloseCircle* circle = nullptr;
  ModelCircle* model = nullptr;
  CollidableCupManager_0* manager = nullptr;
  RecordingBall* ball = nullptr;

  // `cups` generated cups every 2 units along -z from (0, 1, 0), then the goal; the ball resting
  // `ballHeight` above the first cup, held still until let go.
  explicit CupScene(int cups = 3, float ballHeight = 1.25f, bool withCircle = true,
                    bool cupsWait = false) {
    ResetSingletons();
    engine.GetSystem<engine::PhysicsWorld>().SetGravity({0, -10, 0});
    cupTemplate.Description() = CupDescription(cupsWait);
    goalTemplate.Description() = engine::Json::parse(R"({"name": "Goal"})");
    engine.BeginCreationBatch();
    tap = &engine.CreateObject("Tap").AddComponent<TapManager>();
    if (withCircle) {
      SceneObject& c = engine.CreateObject("CloseCircle");
      c.AddComponent<engine::LineRenderer>();
      circle = &c.AddComponent<CloseCircle>();
      circle->m_from = 3;
      circle->m_to = 1;
      circle->doesDisable = true;
      SceneObject& m = engine.CreateObject("ModelCircle");
      m.AddComponent<engine::LineRenderer>();
      model = &m.AddComponent<ModelCircle>();
      circle->modelCircle = model;
    }
    SceneObject& row = engine.CreateObject("Row");
    SceneObject& first = engine.CreateObject("First", &row.GetTransform());
    first.GetTransform().localPosition = {0, 1, 0};
    auto& generator = row.AddComponent<CollidableCupGenerator_0>();
    generator.cupObj = &cupTemplate;
    generator.goalObj = &goalTemplate;
    generator.cupNum = cups;
    generator.distance = 2;
    generator.firstPosTransform = &first.GetTransform();
    manager = &row.AddComponent<CollidableCupManager_0>();
    manager->closeCircle = circle;
    manager->diffWeight = {0, 0, 1};
    SceneObject& b = engine.CreateObject("Ball");
    b.GetTransform().localPosition = {0, 1 + ballHeight, 0};
    b.AddComponent<engine::SphereCollider>().radius = 0.2f;
    auto& body = b.AddComponent<engine::RigidBody>();
    body.mass = 0.3f;
    body.isKinematic = true;
    ball = &b.AddComponent<RecordingBall>();
    engine.EndCreationBatch();
    engine.Frame(0);
  }

  engine::RigidBody& Body() { return *ball->rigidBody(); }
  void LetGo() { Body().isKinematic = false; }
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i)
      engine.Frame(0.02f);
  }
  CollidableCup_0& Cup(int index) { return *manager->CupObjects()[static_cast<size_t>(index)]; }
  Vector3 RowPosition(int index) {
    return manager->CupTransforms()[static_cast<size_t>(index)]->Position();
  }
  // A report as the ball makes it, from `at` with vertical velocity `vy`.
  void Report(const Vector3& at, float vy) {
    ball->GetTransform().SetPosition(at);
    Body().SetVelocity({0, vy, 0});
    manager->OnPrepare(PrepareData(at, &Body()));
  }
};

// A contact as the cup hears it from the ball, its normal pointing from the ball into the cup.
inline engine::Contact TouchFrom(SceneObject& ball, const Vector3& normalIntoCup) {
  engine::Contact contact;
  contact.otherObject = &ball;
  contact.otherBody = ball.GetComponent<engine::RigidBody>();
  contact.points.push_back({ball.GetTransform().Position(), normalIntoCup, 0});
  return contact;
}

}  // namespace cup_testing
