#include "src/game/goals/shot_grader.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

static const engine::TypeRegistration<ShotGrader> shotGrader{
    "ShotGrader", [](auto& t) {
      t.Field("shot", &ShotGrader::shot);
      t.Field("target", &ShotGrader::target);
      t.Field("axes", &ShotGrader::axes);
      t.Field("crossing", &ShotGrader::crossing);
      t.Field("perfectDistance", &ShotGrader::perfectDistance);
      t.Field("greatDistance", &ShotGrader::greatDistance);
      t.Field("tellsEarlyFromLate", &ShotGrader::tellsEarlyFromLate);
      t.Field("button", &ShotGrader::button);
      t.Field("perfectText", &ShotGrader::perfectText);
      t.Field("greatText", &ShotGrader::greatText);
      t.Field("goodText", &ShotGrader::goodText);
      t.Field("earlyText", &ShotGrader::earlyText);
      t.Field("lateText", &ShotGrader::lateText);
      t.Field("missText", &ShotGrader::missText);
      t.Field("noShotText", &ShotGrader::noShotText);
      t.Operation("Measure", &ShotGrader::Measure);
    }};

namespace {

// A speed (world units a second) below which an object counts as standing still.
constexpr float kStill = 0.05f;

}  // namespace

void ShotGrader::OnCreated() {
  ShotGrades::i().onStageEnding.Add(engine::Callback<bool>::Of(this, &ShotGrader::StageEnding));
}

void ShotGrader::OnDestroyed() {
  ShotGrades::i().onStageEnding.Remove(engine::Callback<bool>::Of(this, &ShotGrader::StageEnding));
}

void ShotGrader::OnFirstFrame() {
  if (shot)
    lastShot = shot->Position();
  if (target)
    lastTarget = target->Position();
}

engine::Vector3 ShotGrader::Offset() const {
  if (!shot || !target)
    return {};
  return (shot->Position() - target->Position()) * axes;
}

void ShotGrader::OnFrame() {
  const auto* input = GetEngine().FindSystem<engine::InputSystem>();
  if (input && input->PointerDown() && !engine::PressTakenByInterface(GetEngine()))
    touched = true;
  if (const engine::Selectable* b = button.Get(); b && !b->interactable)
    pressed = true;
  if (!shot || !target)
    return;
  const float dt = GetEngine().GetClock().DeltaTime();
  const engine::Vector3 s = shot->Position();
  const engine::Vector3 g = target->Position();
  if (dt > 0) {
    shotVelocity = (s - lastShot) / dt;
    targetVelocity = (g - lastTarget) / dt;
  }
  lastShot = s;
  lastTarget = g;
  if (measured || glm::length(crossing) < 1e-6f)
    return;
  // The crossing counts only once the shot has moved: a ball resting short of the plane at the
  // start is on its near side.
  const float side = glm::dot(s - g, crossing);
  if (!started) {
    started = glm::length(shotVelocity) > kStill;
    lastSide = side;
    return;
  }
  if (lastSide < 0 && side >= 0)
    Measure();
  lastSide = side;
}

void ShotGrader::Measure() {
  if (measured)
    return;
  measured = true;
  offset = Offset();
  closing = (targetVelocity - shotVelocity) * axes;
}

bool ShotGrader::ShotTaken() const {
  return button ? pressed : touched;
}

void ShotGrader::StageEnding(bool cleared) {
  ShotGrades& grades = ShotGrades::i();
  // No shot, no grade: a stage ended without one (its time-out, the debug screen's clear).
  if (!ShotTaken()) {
    if (!cleared)
      grades.failText = noShotText;
    return;
  }
  if (!measured) {
    offset = Offset();
    closing = (targetVelocity - shotVelocity) * axes;
  }
  const float distance = glm::length(offset);
  ShotGrade grade;
  if (cleared) {
    grade = distance < perfectDistance ? ShotGrade::PERFECT
            : distance < greatDistance ? ShotGrade::GREAT
                                       : ShotGrade::GOOD;
    grades.clearText = grade == ShotGrade::PERFECT ? perfectText
                       : grade == ShotGrade::GREAT ? greatText
                                                   : goodText;
  } else {
    grade = ShotGrade::MISS;
    // The target still coming towards the shot's place: the shot was there before it.
    if (tellsEarlyFromLate && glm::length(closing) > kStill && distance > 1e-4f)
      grade = glm::dot(offset, closing) > 0 ? ShotGrade::EARLY : ShotGrade::LATE;
    grades.failText = grade == ShotGrade::EARLY  ? earlyText
                      : grade == ShotGrade::LATE ? lateText
                                                 : missText;
  }
  // The distance, to a tenth of a millimetre, goes into the trace for tuning the thresholds.
  grades.Report(GetEngine(), grade, std::round(double{distance} * 1e4) / 1e4);
}
