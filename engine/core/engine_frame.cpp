// The frame loop: one frame's phases, in their order.
#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void Engine::Frame(float elapsedSeconds) {
  const FrameSteps steps = clock.Advance(paused ? 0.0f : elapsedSeconds);
  LoadRequestedScene();
  ReadInput();
  DispatchInput();
  RunFirstFrameHooks();
  for (int step = 0; step < steps.physicsSteps; ++step)
    RunPhysicsStep();
  RunFrameHooks();
  RunWatches();
  RunDueDelayedCalls();
  RunTweens(steps.frameTime);
  RunAnimation(steps.frameTime);
  FlushDestroyed();  // objects destroyed during the frame go at its one safe point
  Render();
  trace.Flush();  // a reader of the trace sees whole frames
}

// 1. Before anything of the frame sees the old scene again.
void Engine::LoadRequestedScene() {
  if (pendingLoad >= 0)
    DoPendingLoad();
}

// 2. So every later phase sees this frame's pointer.
void Engine::ReadInput() {
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
}

// 2, continued. The pointer's events reach the interface's handlers (presses, clicks, drags) once
// every input system has applied its events and before any component's hook of the frame, so a
// handler's effect is seen by this frame's first-frame, physics-step and frame hooks alike,
// whatever order the components were made in.
void Engine::DispatchInput() {
  ForEachSystem([](EngineSystem& s) { s.DispatchInput(); });
}

// 3. Index loops in the hook phases: hooks may create components, which join at the end of the
// lists and get their turn in this same pass or the next frame. A component starts here whether or
// not its type has a first-frame hook: the frame and physics-step hooks wait for its start.
void Engine::RunFirstFrameHooks() {
  bool anyStarted = false;
  for (size_t i = 0; i < unstarted.size(); ++i) {
    Component& c = *unstarted[i];
    if (c.started || !c.created || c.pendingDestroy || !c.IsActiveAndEnabled())
      continue;
    c.started = true;
    anyStarted = true;
    if (c.frameHooks & kFirstFrameHook)
      CallHook(c, [&] { c.OnFirstFrame(); });
  }
  if (anyStarted)
    std::erase_if(unstarted, [](Component* c) { return c->started; });
}

// 4. Components first (they set forces), then the stream of physics steps, then the simulation
// and its reports.
void Engine::RunPhysicsStep() {
  clock.BeginPhysicsStep();
  const size_t count = physicsHooked.size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *physicsHooked[i];
    if (!c.started || c.pendingDestroy || !c.IsActiveAndEnabled())
      continue;
    CallHook(c, [&] { c.OnPhysicsStep(); });
  }
  const float dt = clock.PhysicsStep();
  ForEachSystem([dt](EngineSystem& s) { s.RunPhysicsStepStream(dt); });
  ForEachSystem([dt](EngineSystem& s) { s.RunSimulation(dt); });
  clock.EndPhysicsStep();
}

// 5. Frame hooks, then what reacts to them.
void Engine::RunFrameHooks() {
  const size_t count = frameHooked.size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *frameHooked[i];
    if (!c.started || c.pendingDestroy || !c.IsActiveAndEnabled())
      continue;
    CallHook(c, [&] { c.OnFrame(); });
  }
}

void Engine::RunWatches() {
  ForEachSystem([](EngineSystem& s) { s.RunWatches(); });
}

void Engine::RunDueDelayedCalls() {
  delayedCalls.RunDue(clock.PreciseTime());
}

void Engine::RunTweens(float frameSeconds) {
  ForEachSystem([frameSeconds](EngineSystem& s) { s.RunTweens(frameSeconds); });
}

// 6.
void Engine::RunAnimation(float frameSeconds) {
  ForEachSystem([frameSeconds](EngineSystem& s) { s.RunAnimation(frameSeconds); });
}

// 7. Windowed runs only; headless runs have no system that draws.
void Engine::Render() {
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

}  // namespace engine
