#pragma once
// The projectile of the shooting levels: it notices when it leaves its ready range, bends in
// flight under its curve acceleration until its first contact, and switches its trail.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_table.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/trail_renderer.h"

namespace MyAssets::Scripts::GameScene::Ball {

class Ball : public engine::Component {
 public:
  Ball();

  float ReadyRange = 0.5f;  // world units, horizontal radius around DefaultPosition
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Vector3 xCurveGravity{0, 0, 0};    // world units/s²
  engine::Vector3 DefaultPosition{0, 0, 0};  // where it stood when created, at height 0

  engine::RigidBody* rigidBody() const { return _rigidBody.Get(); }
  bool isCurving() const { return _isCurving; }
  bool isReady() const { return _isReady; }

  virtual void StartShoot();
  void StartCurve(const engine::Vector3& xcurveGravity);
  void OnTrailRenderer();
  void OffTrailRenderer();
  void EmittingOff();

  void OnCreated() override;
  void OnPhysicsStep() override;
  void OnContactBegan(const engine::Contact& contact) override;

 protected:
  engine::Ref<engine::RigidBody> _rigidBody;
  engine::Transform* _transform = nullptr;

 private:
  bool _isCurving = false;
  bool _isReady = true;
};

class SoccerBall : public Ball {};

// A ball held under a parent until the shot (a pitched ball, a thrown fruit): the shot gives
// it gravity and lets it go.
class BaseBall : public Ball {
 public:
  void StartShoot() override;
};

class Fruits : public Ball {
 public:
  void StartShoot() override;
};

}  // namespace MyAssets::Scripts::GameScene::Ball
