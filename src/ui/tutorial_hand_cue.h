#pragma once
// Shows a stage's tutorial hand the first time a kind of stage is played in a run, until the
// player's first touch or the end of the stage. It sits on the canvas that holds the hand; a tap
// is shown on an element of any canvas (`tapOn`, such as the tap button) or at `position`, a drag
// along `path`.
// Positions are reference pixels from the centre of this canvas.
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {
class RectTransform;
}
class TutrialHandController;

class TutorialHandCue : public engine::Component {
 public:
  enum class Gesture { Tap, Drag };

  engine::Ref<TutrialHandController> hand;
  std::string kind;  // the kind of stage; the hand shows once a run for each kind
  Gesture gesture = Gesture::Tap;
  engine::Ref<engine::RectTransform> tapOn;  // tapped near its centre when set
  engine::Vector3 position{0, 0, 0};         // the tap's place, or its offset from tapOn
  std::vector<engine::Vector3> path;         // the drag's points
  engine::Ease ease = engine::Ease::InOutSine;
  float duration = 1;  // seconds of one slide along the path
  int loops = -1;      // drags shown; -1 until the touch

  bool Showing() const { return showing; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Vector3 TapPlace() const;
  long long pressesBefore = 0;
  bool showing = false;
};

inline std::span<const engine::EnumName<TutorialHandCue::Gesture>> EnumNames(
    TutorialHandCue::Gesture) {
  static constexpr engine::EnumName<TutorialHandCue::Gesture> names[] = {
      {"Tap", TutorialHandCue::Gesture::Tap}, {"Drag", TutorialHandCue::Gesture::Drag}};
  return names;
}
