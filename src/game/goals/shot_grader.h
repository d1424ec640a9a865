#pragma once
// Grades a stage's shot by how well it met its target: how far the shot (the ball, the fruit, the
// marker on the gauge) was from the middle of the target (the gap, the green, the basket, the
// bin, the gauge's zone) at the decisive moment, counted along `axes` only. The moment is the
// shot's crossing of the target's plane across `crossing` (the ball reaching the wall, the green,
// the bin's rim); with no crossing set or none seen, the moment the stage ends; or the moment
// Measure() is called (bound to the tap of a gauge's stop button).
//
// When the stage ends it reports the grade: a clear within perfectDistance is PERFECT, within
// greatDistance GREAT, else GOOD. A failed stage whose shot was taken is EARLY when the target
// was still coming towards where the shot met it, LATE when it had passed (from the two objects'
// movement at the moment), MISS when neither moved. A stage whose tap button was never pressed
// (the stage's own time-out locks it as it ends the stage: that is no shot), or without a button
// one never touched (the batter, the bin), took no shot and gets no grade. The result panels'
// texts are set to match.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"
#include "src/core/shot_grades.h"

class ShotGrader : public engine::Component {
 public:
  engine::Ref<engine::Transform> shot;     // what is graded
  engine::Ref<engine::Transform> target;   // the middle of what it should meet
  engine::Vector3 axes{1, 0, 1};           // the directions the distance is counted along
  engine::Vector3 crossing{0, 0, 0};       // the target's plane's normal; zero for none
  float perfectDistance = 0.25f;           // world units
  float greatDistance = 0.6f;              // world units
  bool tellsEarlyFromLate = true;          // false: every miss is MISS
  engine::Ref<engine::Selectable> button;  // the tap button; ready means no shot was taken
  // The panels' texts: a clear by grade, a fail by what went wrong.
  std::string perfectText = "PERFECT!";
  std::string greatText = "Great shot!";
  std::string goodText = "Nice shot!";
  std::string earlyText = "Too early! Try again.";
  std::string lateText = "Too late! Try again.";
  std::string missText = "So close! Try again.";
  std::string noShotText = "Tap to take your shot!";

  // Takes the measure now (the shot's offset from the target and how the two move).
  void Measure();

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void StageEnding(bool cleared);
  engine::Vector3 Offset() const;
  bool ShotTaken() const;

  bool measured = false;
  engine::Vector3 offset{};   // shot minus target, along the axes, at the measure
  engine::Vector3 closing{};  // the target's velocity relative to the shot, along the axes
  engine::Vector3 lastShot{}, lastTarget{};
  engine::Vector3 shotVelocity{}, targetVelocity{};
  float lastSide = 0;  // which side of the target's plane the shot was on last frame
  bool started = false;
  bool touched = false;  // a press on the play seen (for a stage without a button)
  bool pressed = false;  // the tap button seen locked in a frame before the stage's end
};
