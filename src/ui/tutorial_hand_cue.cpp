#include "src/ui/tutorial_hand_cue.h"

#include <set>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "src/core/variables.h"
#include "src/ui/tutrial_hand_controller.h"

static const engine::TypeRegistration<TutorialHandCue> tutorialHandCue{
    "TutorialHandCue", [](auto& t) {
      t.Field("hand", &TutorialHandCue::hand);
      t.Field("kind", &TutorialHandCue::kind);
      t.Field("gesture", &TutorialHandCue::gesture);
      t.Field("tapOn", &TutorialHandCue::tapOn);
      t.Field("position", &TutorialHandCue::position);
      t.Field("path", &TutorialHandCue::path);
      t.Field("ease", &TutorialHandCue::ease);
      t.Field("duration", &TutorialHandCue::duration);
      t.Field("loops", &TutorialHandCue::loops);
    }};

namespace {

// The kinds of stage whose hand has been shown in this run; it lives as long as the engine.
class ShownTutorials : public engine::EngineSystem {
 public:
  explicit ShownTutorials(engine::Engine&) {}
  bool FirstShowing(const std::string& kind) { return shown.insert(kind).second; }

 private:
  std::set<std::string> shown;
};

}  // namespace

void TutorialHandCue::OnCreated() {
  // Counted before this scene's first frame reads its input, so a touch in that frame counts.
  pressesBefore = GetEngine().GetSystem<engine::InputSystem>().PointerPressCount();
}

void TutorialHandCue::OnFirstFrame() {
  if (!hand || !GetEngine().GetSystem<ShownTutorials>().FirstShowing(kind))
    return;
  if (gesture == Gesture::Drag) {
    if (path.empty()) {
      GetEngine().GetLog().Warning(Object().Path() + ": TutorialHandCue: a drag needs a path");
      return;
    }
    hand->DragAnim(path, ease, duration, loops, nullptr);
  } else {
    hand->TapAnim(TapPlace());
  }
  showing = true;
}

void TutorialHandCue::OnFrame() {
  if (!showing)
    return;
  // A stage that ends untouched (its shot clock ran out) takes its lesson away with it.
  const bool touched =
      GetEngine().GetSystem<engine::InputSystem>().PointerPressCount() != pressesBefore;
  if (!touched && Variables::screenState == ScreenState::Game)
    return;
  showing = false;
  if (hand)
    hand->Kill();
}

engine::Vector3 TutorialHandCue::TapPlace() const {
  const auto* frame = Object().GetComponent<engine::RectTransform>();
  if (!tapOn || !frame)
    return position;
  const float scale = frame->ScaleFactor();
  if (scale <= 0)
    return position;
  const engine::Vector2 offset = (tapOn->Rect().Center() - frame->Rect().Center()) / scale;
  return {offset.x + position.x, offset.y + position.y, 0};
}
