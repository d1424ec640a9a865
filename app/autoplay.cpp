#include "app/autoplay.h"

#include <limits>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/ping_pong_mover.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "src/core/clear_canvas_manager.h"
#include "src/core/variables.h"
#include "src/game/batting.h"
#include "src/game/goal_object.h"
#include "src/game/kick_controller.h"

namespace {

using MyAssets::Scripts::GameScene::Batting::Batting;
using MyAssets::Scripts::GameScene::Goal::GoalObject;

bool IsBelow(const engine::Transform* t, const engine::SceneObject& ancestor) {
  for (; t; t = t->Parent()) {
    if (&t->Object() == &ancestor)
      return true;
  }
  return false;
}

// The stage's tap button: a button bound to the player's tap operation.
const engine::Button* FindTapButton(engine::Engine& engine) {
  for (engine::Button* b : engine.FindComponents<engine::Button>()) {
    for (const auto& binding : b->onClick.bindings) {
      if (binding.operation == "TapToStartGolfAnimation" && binding.target)
        return b;
    }
  }
  return nullptr;
}

const engine::Component* TapTarget(const engine::Button& button) {
  for (const auto& binding : button.onClick.bindings) {
    if (binding.operation == "TapToStartGolfAnimation")
      return binding.target.Get();
  }
  return nullptr;
}

engine::InputEvent PointerEvent(engine::InputEvent::Kind kind, const engine::Vector2& at) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = at;
  return e;
}

float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
  return glm::distance(engine::Vector2(a.x, a.z), engine::Vector2(b.x, b.z));
}

// When a body moving at its present velocity passes closest to `target`; infinite when it is
// not moving or has passed already.
float SecondsToReach(const engine::RigidBody& body, const engine::Vector3& from,
                     const engine::Vector3& target) {
  const engine::Vector3 v = body.Velocity();
  const float speed2 = glm::dot(v, v);
  if (speed2 < 1e-6f)
    return std::numeric_limits<float>::infinity();
  const float t = glm::dot(target - from, v) / speed2;
  return t < 0 ? std::numeric_limits<float>::infinity() : t;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, Mode mode)
    : engine(engine), input(engine.GetSystem<engine::InputSystem>()), mode(mode) {
  engine.GetTrace().AddListener([this](const std::string& ev, const auto&) {
    if (ev == "scene_loaded") {
      ++stageLoads;
      holding = false;
    }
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

void Autoplay::BeginFrame() {
  if (releasePending) {
    // A tap goes up the frame after it went down, as a quick finger does.
    input.Push(PointerEvent(engine::InputEvent::Kind::Up, pointer));
    releasePending = false;
    return;
  }
  if (engine.IsLoadPending())
    return;
  const ScreenState screen = Variables::screenState;
  if (screen != ScreenState::Game && holding) {
    input.Push(PointerEvent(engine::InputEvent::Kind::Up, pointer));
    holding = false;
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

// Taps the middle of `button` if a tap there would reach it now (shown, on top, interactable).
bool Autoplay::TapButton(const engine::Button& button) {
  const auto* rect = button.Object().GetComponent<engine::RectTransform>();
  if (!rect || !button.IsActiveAndEnabled() || !button.IsInteractable())
    return false;
  const engine::Vector2 at = rect->Rect().Center();
  engine::EventSystem* events = nullptr;
  for (engine::EventSystem* e : engine.FindComponents<engine::EventSystem>()) {
    if (e->IsActiveAndEnabled()) {
      events = e;
      break;
    }
  }
  const engine::Graphic* hit = events ? events->Raycast(at) : nullptr;
  if (!hit || !IsBelow(&hit->GetTransform(), button.Object()))
    return false;
  Press(at, false);
  return true;
}

// Stage kinds by their mechanics: a bat and no tap button is the batter's stage (hold a touch
// to finish the swing); a tap button and a bat is a served ball to return; a tap button alone
// starts the shot; anything else plays itself.
void Autoplay::PlayStage() {
  if (stageActed == stageLoads)
    return;
  const bool clear = mode == Mode::Clear;
  const engine::Button* tap = FindTapButton(engine);
  const std::vector<Batting*> bats = engine.FindComponents<Batting>();

  if (!bats.empty()) {
    // The incoming ball: pitched or served once its trail is on.
    const Batting& bat = *bats.front();
    const auto* ball = bat.ball.Get();
    if (!ball || !ball->trailRenderer || !ball->trailRenderer->Enabled())
      return;
    if (!clear) {
      stageActed = stageLoads;  // let it go by
      return;
    }
    if (!tap) {
      if (ball->rigidBody() && SecondsToReach(*ball->rigidBody(), ball->GetTransform().Position(),
                                              bat.GetTransform().Position()) <= kSwingLeadSeconds) {
        stageActed = stageLoads;
        Press({engine.ScreenWidth() * 0.5f, engine.ScreenHeight() * 0.5f}, true);
      }
      return;
    }
    const engine::Component* player = TapTarget(*tap);
    if (player && ball->rigidBody() && ball->rigidBody()->Velocity().z < 0 &&
        HorizontalDistance(ball->GetTransform().Position(), player->GetTransform().Position()) <
            kReturnDistance &&
        TapButton(*tap)) {
      stageActed = stageLoads;
    }
    return;
  }
  // A tap that only starts the shot, once the stage has been seen for a moment and, where the
  // goal moves, when the shot will find it (or will not).
  if (tap && engine.TimeSinceSceneLoad() >= kStartTapDelay && ShotTimedNow(clear) &&
      TapButton(*tap))
    stageActed = stageLoads;
}

// Whether a shot started now lands on (clear) or well away from (fail) a goal that moves to and
// fro; true at once where no goal moves or the shot has no target.
bool Autoplay::ShotTimedNow(bool clear) {
  const engine::PingPongMover* mover = nullptr;
  const GoalObject* goal = nullptr;
  for (engine::PingPongMover* m : engine.FindComponents<engine::PingPongMover>()) {
    const auto goals = m->Object().GetComponentsInChildren<GoalObject>();
    if (!goals.empty()) {
      mover = m;
      goal = goals.front();
      break;
    }
  }
  const engine::SceneObject* target = nullptr;
  for (const KickController* k : engine.FindComponents<KickController>()) {
    if ((target = k->targetObject.Get()))
      break;
  }
  if (!mover || !target)
    return true;
  // The goal keeps its place on whatever the mover carries.
  const engine::Vector3 offset = goal->GetTransform().Position() - mover->GetTransform().Position();
  const float miss = HorizontalDistance(mover->WorldPositionAfter(kShotLeadSeconds) + offset,
                                        target->GetTransform().Position());
  return clear ? miss < kOnTargetDistance : miss > kOffTargetDistance;
}
