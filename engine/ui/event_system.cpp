#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

constexpr float kDragThreshold = 10.0f;  // screen pixels before a press becomes a drag

bool BlocksRaycasts(const Graphic& g) {
  for (Transform* t = &g.GetTransform(); t; t = t->Parent()) {
    for (CanvasGroup* group : t->Object().GetComponents<CanvasGroup>()) {
      if (group->Enabled() && !group->blocksRaycasts)
        return false;
    }
  }
  return true;
}

// The nearest component, from the object up through its parents, that handles H.
template <class H>
Component* FindHandler(SceneObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled())
        return c.get();
    }
  }
  return nullptr;
}

// The input phase's part of the interface: the frame's pointer events to the first active event
// system, in the order they happened.
class PointerDispatch : public EngineSystem {
 public:
  explicit PointerDispatch(Engine& engine) : engine(engine) {}
  void DispatchInput() override {
    auto* input = engine.FindSystem<InputSystem>();
    if (!input || input->FrameEvents().empty())
      return;
    for (EventSystem* events : engine.FindComponents<EventSystem>()) {
      if (events->IsActiveAndEnabled()) {
        events->Dispatch(input->FrameEvents());
        return;
      }
    }
  }

 private:
  Engine& engine;
};

}  // namespace

void EventSystem::OnCreated() {
  GetEngine().GetSystem<PointerDispatch>();
}

Graphic* EventSystem::Raycast(const Vector2& position) {
  std::vector<Canvas*> canvases = GetEngine().FindComponents<Canvas>();
  // Later canvases draw on top: the top-most hit is the last in drawing order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  Graphic* hit = nullptr;
  for (Canvas* canvas : canvases) {
    if (!canvas->IsActiveAndEnabled())
      continue;
    // Nested canvases are drawn with their root canvas.
    if (Transform* p = canvas->GetTransform().Parent();
        p && p->Object().GetComponentInParent<Canvas>()) {
      continue;
    }
    for (Graphic* g : canvas->Object().GetComponentsInActiveChildren<Graphic>()) {
      if (!g->IsActiveAndEnabled() || !g->raycastTarget)
        continue;
      RectTransform* rect = g->Rect();
      if (!rect || !rect->Rect().Contains(position) || !BlocksRaycasts(*g))
        continue;
      hit = g;
    }
  }
  return hit;
}

bool EventSystem::IsOverInterface(const Vector2& position) {
  Graphic* hit = Raycast(position);
  if (!hit)
    return false;
  return FindHandler<Selectable>(&hit->Object()) ||
         !FindHandler<PointerDownHandler>(&hit->Object());
}

bool PressTakenByInterface(Engine& engine) {
  auto* input = engine.FindSystem<InputSystem>();
  if (!input)
    return false;
  for (EventSystem* events : engine.FindComponents<EventSystem>()) {
    if (events->IsActiveAndEnabled())
      return events->IsOverInterface(input->PressPosition());
  }
  return false;
}

void EventSystem::Dispatch(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    data.delta = e.position - data.position;
    data.position = e.position;
    switch (e.kind) {
      case InputEvent::Kind::Down: {
        data.pressPosition = e.position;
        data.delta = {};
        dragStarted = false;
        Graphic* hit = Raycast(e.position);
        SceneObject* target = hit ? &hit->Object() : nullptr;
        if (Component* h = FindHandler<PointerDownHandler>(target)) {
          GetEngine().CallHook(*h,
                               [&] { dynamic_cast<PointerDownHandler*>(h)->OnPointerDown(data); });
        }
        pressed = FindHandler<PointerClickHandler>(target);
        if (!pressed)
          pressed = FindHandler<PointerUpHandler>(target);
        dragging = FindHandler<DragHandler>(target);
        if (!dragging)
          dragging = FindHandler<BeginDragHandler>(target);
        break;
      }
      case InputEvent::Kind::Move: {
        // Set only between a press and its release, so a press, move and release that all
        // fall in one frame still drag (the input's held flag is the frame's end state).
        Component* d = dragging.Get();
        if (!d)
          break;
        if (!dragStarted && glm::length(e.position - data.pressPosition) >= kDragThreshold) {
          dragStarted = true;
          if (auto* h = dynamic_cast<BeginDragHandler*>(d)) {
            GetEngine().CallHook(*d, [&] { h->OnBeginDrag(data); });
          }
        }
        if (dragStarted) {
          if (auto* h = dynamic_cast<DragHandler*>(d)) {
            GetEngine().CallHook(*d, [&] { h->OnDrag(data); });
          }
        }
        break;
      }
      case InputEvent::Kind::Up: {
        Component* p = pressed.Get();
        if (p) {
          if (auto* h = dynamic_cast<PointerUpHandler*>(p)) {
            GetEngine().CallHook(*p, [&] { h->OnPointerUp(data); });
          }
        }
        if (Component* d = dragging.Get(); d && dragStarted) {
          if (auto* h = dynamic_cast<EndDragHandler*>(d)) {
            GetEngine().CallHook(*d, [&] { h->OnEndDrag(data); });
          }
        }
        // A click when released over the element it went down on, without a drag.
        Graphic* hit = Raycast(e.position);
        Component* releasedOver = FindHandler<PointerClickHandler>(hit ? &hit->Object() : nullptr);
        if (p && releasedOver == p && !dragStarted) {
          GetEngine().CallHook(
              *p, [&] { dynamic_cast<PointerClickHandler*>(p)->OnPointerClick(data); });
        }
        pressed = nullptr;
        dragging = nullptr;
        dragStarted = false;
        break;
      }
      case InputEvent::Kind::Key:
      case InputEvent::Kind::KeyUp:
      case InputEvent::Kind::Pause:
      case InputEvent::Kind::Resume:
        break;
    }
  }
}

}  // namespace engine
