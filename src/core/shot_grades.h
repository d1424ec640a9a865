#pragma once
// How the stage's shots went. Every shot is graded once (a kick, a hit, a throw, a catch, each
// cup's throw): the grade is written to the trace as shot_grade where it is given, the label views
// show it, and the clear screen's stars and texts are read from here. A new stage starts with
// nothing graded. Reached as ShotGrades::i(), like the player record.
#include <optional>
#include <span>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/reactive/callback_list.h"
#include "src/core/screen_state.h"

namespace engine {
class Engine;
}

// Best first; the three passing grades come before the three misses.
enum class ShotGrade : int { PERFECT = 0, GREAT = 1, GOOD = 2, MISS = 3, EARLY = 4, LATE = 5 };

inline std::span<const engine::EnumName<ShotGrade>> EnumNames(ShotGrade) {
  static constexpr engine::EnumName<ShotGrade> names[] = {
      {"PERFECT", ShotGrade::PERFECT}, {"GREAT", ShotGrade::GREAT}, {"GOOD", ShotGrade::GOOD},
      {"MISS", ShotGrade::MISS},       {"EARLY", ShotGrade::EARLY}, {"LATE", ShotGrade::LATE}};
  return names;
}

inline bool IsPassing(ShotGrade grade) {
  return grade <= ShotGrade::GOOD;
}

// Stars for a clear of this grade: PERFECT 3, GREAT 2, GOOD 1; a miss none.
int StarsOf(ShotGrade grade);

class ShotGrades {
 public:
  static ShotGrades& i();

  // Grades a shot: traced (with the distance from its target it was graded by, where there is
  // one, for tuning the thresholds), kept as the stage's, and told to the listeners.
  void Report(engine::Engine& engine, ShotGrade grade,
              std::optional<double> distance = std::nullopt);
  // A new stage: no grade, no texts.
  void Clear();

  std::optional<ShotGrade> Last() const { return last; }
  // The stage's grade for its stars: the worst passing grade it was given (a cup stage's worst
  // hop), or none when no shot passed.
  std::optional<ShotGrade> StageGrade() const { return worstPassing; }
  // Stars for the stage's clear, 1 to 3 (1 for a clear no grader saw).
  int Stars() const;

  // Called by the screen state as it turns to Clear or Failed, before the result is traced, so
  // the stage's grader can grade the shot that ended it.
  void StageEnding(ScreenState result);

  // What the result panels say; set by the stage's grader, empty for the panels' own texts.
  std::string clearText;
  std::string failText;

  engine::CallbackList<ShotGrade> onGraded;  // every grade, as it is given
  engine::CallbackList<bool> onStageEnding;  // true for a clear

 private:
  std::optional<ShotGrade> last;
  std::optional<ShotGrade> worstPassing;
};
