/*
 * Listens to the button's own click, locks the button and plays a short scale punch. The end of
 * the punch does not unlock it: ButtonReMove() has to be called before the next click.
 */
#include "src/ui/button_tap.h"

#include "engine/core/type_table.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/value_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_codec.h"

static const engine::TypeRegistration<ButtonTap> buttonTap{
    "ButtonTap", [](auto& t) {
      t.Field("interactable", &ButtonTap::interactable);
      t.Field("onClick", &ButtonTap::onClick);
      t.Operation("Click", &ButtonTap::Click);
      t.Operation("Press", &ButtonTap::Press);
      t.Operation("ButtonReMove", &ButtonTap::ButtonReMove);
    }};

namespace {

const engine::Vector3 kPunch{0.1f, 0.1f, 0.1f};
constexpr float kPunchSeconds = 0.2f;

}  // namespace

void ButtonTap::OnFirstFrame() {
  btn = this;
  Button::OnFirstFrame();
  onClick.AddListener([this] { OnTapped(); });
}

void ButtonTap::OnTapped() {
  if (!btn)
    return;
  // Locked before the rect is looked up, so a button without one is locked too.
  btn->interactable = false;
  auto* rect = Object().GetComponent<engine::RectTransform>();
  if (!rect)
    return;
  if (tweener.IsActive()) {
    // A killed punch leaves the scale partway; without the reset that scale would become the new
    // start and the button would drift in size.
    tweener.Kill();
    tweener = {};
    rect->localScale = {1, 1, 1};
  }
  // The drawing's scale swings out once and back (one vibration, full elasticity); the punch
  // ends exactly where it started.
  const engine::Vector3 start = rect->localScale;
  // The tween runs a progress value from 0 to 1 and the scale is computed from it: where the shape
  // is 1, a start of 1 gives 1.1.
  tweener = engine::TweenTo<float>(
                GetEngine(), *this, [] { return 0.0f; },
                [rect, start](float progress) {
                  rect->localScale = start + kPunch * engine::PunchShape(progress, 1, 1.0f);
                },
                1.0f, kPunchSeconds)
                .SetEase(engine::Ease::OutExpo);
}

void ButtonTap::ButtonReMove() {
  if (btn)
    btn->interactable = true;
}
