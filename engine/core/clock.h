#pragma once
// The clock is a pure function of the time that passed: Advance() turns a frame's elapsed time
// into the physics steps due and the frame time, so tests can feed it made-up times. Game time
// may run slower than the time that passes for a moment (a hit-stop, a slow motion): SlowFor sets
// that up, and Advance takes it into account, so a run fed the same elapsed times is the same.

namespace engine {

struct FrameSteps {
  int physicsSteps = 0;    // 0.02 s steps to run this frame
  float frameTime = 0.0f;  // game seconds this frame stands for, after clamping and slowing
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

  // For the next `seconds` of passing time, game time runs at `scale` of it (0 stops it, 0.3 is
  // a slow motion); a later call replaces an earlier one. Paused frames pass no time.
  void SlowFor(float seconds, float scale);
  // The share of the passing time that game time runs at now: 1 but while slowed.
  float TimeScale() const { return slowLeft > 0 ? slowScale : 1.0f; }
  // The time this frame passed before slowing (after clamping): what a recording keeps, so a
  // replay slows where the run did.
  float PassedTime() const { return passedTime; }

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
  float passedTime = 0;
  double slowLeft = 0;  // passing seconds still slowed
  float slowScale = 1;
  double accumulator = 0;
  long long frameCount = 0;
  bool inPhysicsStep = false;
};

}  // namespace engine
