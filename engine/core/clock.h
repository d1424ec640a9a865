#pragma once
// The clock is a pure function of the time that passed: Advance() turns a frame's elapsed time
// into the physics steps due and the frame time, so tests can feed it made-up times.

namespace engine {

struct FrameSteps {
  int physicsSteps = 0;    // 0.02 s steps to run this frame
  float frameTime = 0.0f;  // seconds this frame stands for, after clamping
};

struct ClockDef {
  float physicsStep = 0.02f;        // seconds per physics step
  float maxFrameTime = 1.0f / 3;    // a longer frame (a stall) is clamped to this, in seconds
  int maxPhysicsStepsPerFrame = 8;  // a stalled frame catches up at most this many steps
};

class Clock {
 public:
  explicit Clock(ClockDef def = {}) : def(def) {}

  FrameSteps Advance(float elapsedSeconds);

  float PhysicsStep() const { return def.physicsStep; }
  // Game seconds since the start, at the current frame; while a physics step runs, the time the
  // step brings the world to, which is within one step of the frame's.
  float Time() const { return static_cast<float>(PreciseTime()); }
  double PreciseTime() const { return inPhysicsStep ? physicsTime : time; }
  // Game seconds at the current frame, also while a physics step runs.
  double TimeAtFrame() const { return time; }
  // The frame's length, or the physics step's while one runs.
  float DeltaTime() const { return inPhysicsStep ? def.physicsStep : frameTime; }
  long long FrameCount() const { return frameCount; }

  // The frame loop brackets each physics step with these.
  void BeginPhysicsStep() {
    inPhysicsStep = true;
    physicsTime += def.physicsStep;
  }
  void EndPhysicsStep() { inPhysicsStep = false; }

 private:
  ClockDef def;
  double time = 0;
  double physicsTime = 0;  // how far the world has been simulated
  float frameTime = 0;
  double accumulator = 0;
  long long frameCount = 0;
  bool inPhysicsStep = false;
};

}  // namespace engine
