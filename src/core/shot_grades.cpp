/*
 * Keeps the stage's latest grade and its worst passing one, and turns the latter into stars.
 * Report updates both before it writes the trace and calls the listeners, so a listener already
 * reads the new values. Clear empties grades and texts but leaves the listeners registered.
 */
#include "src/core/shot_grades.h"

#include "engine/core/engine.h"
#include "src/core/singletons.h"

int StarsOf(ShotGrade grade) {
  switch (grade) {
    case ShotGrade::PERFECT:
      return 3;
    case ShotGrade::GREAT:
      return 2;
    case ShotGrade::GOOD:
      return 1;
    default:
      return 0;
  }
}

ShotGrades& ShotGrades::i() {
  return RunSingleton<ShotGrades>();
}

void ShotGrades::Report(engine::Engine& engine, ShotGrade grade, std::optional<double> distance) {
  last = grade;
  // A greater value is a worse grade: PERFECT, GOOD, GREAT leaves GOOD, hence 1 star.
  if (IsPassing(grade) && (!worstPassing || grade > *worstPassing))
    worstPassing = grade;
  if (distance)
    engine.GetTrace().Write("shot_grade",
                            {{"grade", engine::NameOf(grade)}, {"distance", *distance}});
  else
    engine.GetTrace().Write("shot_grade", {{"grade", engine::NameOf(grade)}});
  onGraded.Call(grade);
}

void ShotGrades::Clear() {
  last.reset();
  worstPassing.reset();
  clearText.clear();
  failText.clear();
}

int ShotGrades::Stars() const {
  return worstPassing ? StarsOf(*worstPassing) : 1;
}

void ShotGrades::StageEnding(ScreenState result) {
  if (result == ScreenState::Clear || result == ScreenState::Failed)
    onStageEnding.Call(result == ScreenState::Clear);
}
