#include "src/core/variables.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "src/core/shot_grades.h"
#include "src/core/stage_trans_manager.h"

namespace {

// A stage's end is traced where the screen state turns to it, with the seconds it took.
void TraceStageResult(engine::Engine& engine, ScreenState now) {
  if (now != ScreenState::Clear && now != ScreenState::Failed)
    return;
  const double seconds = std::round(engine.TimeSinceSceneLoad() * 1000.0) / 1000.0;
  engine.Events().Raise(engine::StageResultEvent{StageTransManager::i().currentStageNum,
                                                 now == ScreenState::Clear, seconds});
  engine.GetTrace().Write("stage_result",
                          {{"stage", StageTransManager::i().currentStageNum},
                           {"result", engine::NameOf(now)},
                           {"seconds", seconds},
                           {"digest", engine.GetSystem<engine::PhysicsWorld>().PoseDigest()}});
}

}  // namespace

template <>
void TracedState<ScreenState>::Changed(engine::Engine& engine, ScreenState) {
  // The stage's grader grades the shot that ended it before the end is told.
  ShotGrades::i().StageEnding(value);
  engine.GetTrace().Write(traceEvent, {{"value", engine::NameOf(value)}});
  TraceStageResult(engine, value);
}

template <>
void TracedState<GameState>::Changed(engine::Engine& engine, GameState) {
  engine.GetTrace().Write(traceEvent, {{"value", engine::NameOf(value)}});
}
