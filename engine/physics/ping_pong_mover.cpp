/*
 * Turns the time added up over the physics steps into a cycle fraction, and that into a local
 * position written to the transform. Questions about later times take the same path without
 * changing `elapsed`.
 */
#include "engine/physics/ping_pong_mover.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/type_table.h"

namespace engine {

static const TypeRegistration<PingPongMover> pingPongMoverType{
    "PingPongMover", [](auto& t) {
      t.Field("pointA", &PingPongMover::pointA);
      t.Field("pointB", &PingPongMover::pointB);
      t.Field("period", &PingPongMover::period);
      t.Field("phase", &PingPongMover::phase);
    }};

float PingPongMover::PhaseAfter(float secondsAhead) const {
  if (!(period > 0))
    return 0;
  // floor keeps the fraction from 0 up to 1 even for a negative phase: phase 0.25, period 2 and 3
  // seconds elapsed give 1.75 cycles, so 0.75.
  const double cycles = static_cast<double>(phase) + (elapsed + secondsAhead) / period;
  const double f = cycles - std::floor(cycles);
  return static_cast<float>(f);
}

Vector3 PingPongMover::PositionAtPhase(float cyclePhase) const {
  // 0 at A, 1 at B, with no speed at either end.
  const float s = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * cyclePhase);
  return pointA + (pointB - pointA) * s;
}

Vector3 PingPongMover::PositionAfter(float secondsAhead) const {
  return PositionAtPhase(PhaseAfter(secondsAhead));
}

Vector3 PingPongMover::WorldPositionAfter(float secondsAhead) const {
  const Vector3 local = PositionAfter(secondsAhead);
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->TransformPoint(local) : local;
}

void PingPongMover::OnFirstFrame() {
  GetTransform().localPosition = PositionAfter(0);
}

void PingPongMover::OnPhysicsStep() {
  // Time advances first, so the position written already includes this step.
  elapsed += GetEngine().GetClock().DeltaTime();
  GetTransform().localPosition = PositionAfter(0);
}

}  // namespace engine
