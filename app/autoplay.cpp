/*
 * Turns the current screen state into pointer events, one decision per frame. BeginFrame either
 * finishes an earlier press, taps a result button, or hands the frame to the chosen stage object,
 * which calls back into the pointer methods here. Those methods share `pointer`, `holding` and
 * `releasePending`, so a press is completed before another begins on a later frame. A scene load
 * drops the stage object and raises a counter, which makes the next frame on the Game screen
 * choose again from the registered factories.
 */
#include "app/autoplay.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "src/core/clear_canvas_manager.h"
#include "src/core/variables.h"

namespace {

bool IsBelow(const engine::Transform* t, const engine::SceneObject& ancestor) {
  for (; t; t = t->Parent()) {
    if (&t->Object() == &ancestor)
      return true;
  }
  return false;
}

engine::InputEvent PointerEvent(engine::InputEvent::Kind kind, const engine::Vector2& at) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = at;
  return e;
}

}  // namespace

// The list is built on the first call, so factories can be added during static initialization
// whatever order the source files are initialized in.
std::vector<AutoplayStageFactory>& AutoplayStageKinds() {
  static std::vector<AutoplayStageFactory> kinds;
  return kinds;
}

Autoplay::Autoplay(engine::Engine& engine, Mode mode)
    : engine(engine), input(engine.GetSystem<engine::InputSystem>()), mode(mode) {
  engine.Events().Listen<engine::SceneLoadedEvent>([this](const engine::SceneLoadedEvent&) {
    ++stageLoads;
    // No Up event is pushed here; clearing the flag makes MoveTo and Release do nothing until the
    // next Hold. `releasePending` is kept, so a tap that spans the load still gets its Up.
    holding = false;
    stage.reset();
  });
}

std::optional<Autoplay::Mode> Autoplay::ModeFromName(const std::string& name) {
  if (name == "clear")
    return Mode::Clear;
  if (name == "fail")
    return Mode::Fail;
  return std::nullopt;
}

void Autoplay::Press(const engine::Vector2& at, bool hold) {
  pointer = at;
  input.Push(PointerEvent(engine::InputEvent::Kind::Down, at));
  holding = hold;
  releasePending = !hold;
}

void Autoplay::MoveTo(const engine::Vector2& at) {
  if (!holding)
    return;
  pointer = at;
  input.Push(PointerEvent(engine::InputEvent::Kind::Move, at));
}

void Autoplay::Release() {
  if (!holding)
    return;
  input.Push(PointerEvent(engine::InputEvent::Kind::Up, pointer));
  holding = false;
}

engine::Vector2 Autoplay::ScreenCenter() const {
  return {engine.ScreenWidth() * 0.5f, engine.ScreenHeight() * 0.5f};
}

void Autoplay::BeginFrame() {
  // Comes before the stop and load checks, so neither can leave a tap half done.
  if (releasePending) {
    // A tap goes up the frame after it went down, as a quick finger does.
    input.Push(PointerEvent(engine::InputEvent::Kind::Up, pointer));
    releasePending = false;
    return;
  }
  if (stopped) {
    if (holding)
      Release();
    return;
  }
  if (engine.IsLoadPending())
    return;
  const ScreenState screen = Variables::screenState;
  // A touch still held when play ends is lifted first; the result button waits for a later frame.
  if (screen != ScreenState::Game && holding) {
    Release();
    return;
  }
  if (screen == ScreenState::Clear && ClearCanvasManager::i) {
    if (const engine::Button* next = ClearCanvasManager::i->nextButton.Get())
      TapButton(*next);
  } else if (screen == ScreenState::Failed && FailedCanvasManager::i) {
    if (const engine::Button* restart = FailedCanvasManager::i->restartButton.Get())
      TapButton(*restart);
  } else if (screen == ScreenState::Game) {
    PlayStage();
  }
}

engine::EventSystem* Autoplay::ActiveEventSystem() {
  for (engine::EventSystem* e : engine.FindComponents<engine::EventSystem>()) {
    if (e->IsActiveAndEnabled())
      return e;
  }
  return nullptr;
}

bool Autoplay::TapButton(const engine::Button& button) {
  const auto* rect = button.Object().GetComponent<engine::RectTransform>();
  if (!rect || !button.IsActiveAndEnabled() || !button.IsInteractable())
    return false;
  const engine::Vector2 at = rect->Rect().Center();
  engine::EventSystem* events = ActiveEventSystem();
  const engine::Graphic* hit = events ? events->Raycast(at) : nullptr;
  // The topmost graphic may be a child of the button, such as its label, so ancestors are searched
  // too.
  if (!hit || !IsBelow(&hit->GetTransform(), button.Object()))
    return false;
  Press(at, false);
  return true;
}

// The stage's kind is chosen once per load, the first time the stage is on screen.
void Autoplay::PlayStage() {
  if (stageChosen != stageLoads) {
    // Recorded before the search, so a load that no kind claims is not searched again every frame.
    stageChosen = stageLoads;
    std::vector<std::unique_ptr<AutoplayStage>> kinds;
    for (const auto& make : AutoplayStageKinds())
      kinds.push_back(make());
    // Higher priorities are asked first, 20 before 0; equal ones keep their registration order.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
    for (auto& kind : kinds) {
      if (kind->Claims(engine)) {
        stage = std::move(kind);
        break;
      }
    }
  }
  if (stage)
    stage->Play(*this, mode == Mode::Clear);
}
