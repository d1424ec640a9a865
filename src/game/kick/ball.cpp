/*
 * Carries a ball through its shot: StartShoot prepares it, StartCurve stores an acceleration, and
 * the physics step applies that as a force until a contact clears the flag. Apart from the curve,
 * the step measures how far the ball has moved from where it was created and clears the ready flag
 * for good once it is out of range. BaseBall and Fruits replace StartShoot to free the ball from
 * its parent as well.
 */
#include "src/game/kick/ball.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace MyAssets::Scripts::GameScene::Ball {

namespace {
// A held ball goes free: trail on, gravity on, out of its parent where it stands.
void Release(Ball& ball, engine::Transform& transform) {
  // Goes first because it throws without a trail renderer; the ball then keeps its parent and its
  // gravity setting.
  ball.OnTrailRenderer();
  if (engine::RigidBody* body = ball.rigidBody())
    body->useGravity = true;
  transform.SetParent(nullptr, true);
}
}  // namespace

static const engine::TypeRegistration<Ball> ballType{
    "Ball", [](auto& t) {
      t.Field("ReadyRange", &Ball::ReadyRange);
      t.Field("trailRenderer", &Ball::trailRenderer);
      t.Field("xCurveGravity", &Ball::xCurveGravity);
      t.Operation("StartShoot", &Ball::StartShoot);
      t.Operation("OnTrailRenderer", &Ball::OnTrailRenderer);
      t.Operation("OffTrailRenderer", &Ball::OffTrailRenderer);
      t.Operation("EmittingOff", &Ball::EmittingOff);
    }};
static const engine::TypeRegistration<SoccerBall> soccerBallType{
    "SoccerBall", [](auto& t) { t.template Base<Ball>(); }};
static const engine::TypeRegistration<BaseBall> baseBallType{
    "BaseBall", [](auto& t) { t.template Base<Ball>(); }};
static const engine::TypeRegistration<Fruits> fruitsType{"Fruits",
                                                         [](auto& t) { t.template Base<Ball>(); }};

Ball::Ball() {
  ReadyRange = 0.5f;
  _isReady = true;
}

void Ball::OnCreated() {
  _rigidBody = Object().GetComponent<engine::RigidBody>();
  _transform = &GetTransform();
  const engine::Vector3 p = _transform->Position();
  // Height is dropped here and again in the step's check, so a ball that only rises or falls stays
  // ready.
  DefaultPosition = {p.x, 0, p.z};
}

void Ball::OnPhysicsStep() {
  if (_isCurving) {
    if (engine::RigidBody* body = _rigidBody.Get()) {
      // A force of mass times the curve gravity changes the velocity alike for every mass.
      body->AddForce(body->Mass() * xCurveGravity, engine::ForceMode::Force);
    }
  }
  if (_isReady) {
    engine::Vector3 p = _transform->Position();
    p.y = 0;
    // With a range of 0.5, a ball created at (2, 1, 3) and now at (2.6, 4, 3) is 0.6 away and no
    // longer ready; the 3 units of height do not count.
    if (glm::distance(p, DefaultPosition) > ReadyRange)
      _isReady = false;
  }
}

void Ball::OnContactBegan(const engine::Contact&) {
  _isCurving = false;
}

void Ball::StartShoot() {
  OnTrailRenderer();
}

void Ball::StartCurve(const engine::Vector3& xcurveGravity) {
  xCurveGravity = xcurveGravity;
  _isCurving = true;
}

void Ball::OnTrailRenderer() {
  engine::TrailRenderer* trail = trailRenderer.Get();
  if (!trail) {
    // Stops the shot here, as the engine's missing-reference error would.
    throw std::runtime_error("Ball.trailRenderer is not set on " + Object().Path());
  }
  trail->SetEnabled(true);
}

void Ball::OffTrailRenderer() {
  // Unlike switching on, switching off accepts a missing trail and does nothing.
  if (engine::TrailRenderer* trail = trailRenderer.Get())
    trail->SetEnabled(false);
}

void Ball::EmittingOff() {
  if (engine::TrailRenderer* trail = trailRenderer.Get())
    trail->emitting = false;
}

void BaseBall::StartShoot() {
  Release(*this, *_transform);
}

void Fruits::StartShoot() {
  Release(*this, *_transform);
}

}  // namespace MyAssets::Scripts::GameScene::Ball
