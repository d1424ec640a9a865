/*
 * Runs one tween sequence on one label and remembers both, so that the next Show or Hide can end
 * them.
 */
#include "src/ui/grade_label_pop.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

void GradeLabelPop::Hide() {
  // Killed first: a sequence left running would keep writing the label's scale and colour, and
  // would hide it on completion.
  running.Kill();
  if (engine::Label* label = shown.Get())
    label->Object().SetActive(false);
  shown = nullptr;
}

void GradeLabelPop::Show(engine::Engine& e, engine::Label& label) {
  Hide();
  shown = &label;
  label.Object().SetActive(true);
  // Scale and colour are reset because the previous run left the label clear, or was cut off
  // partway.
  label.SetScale({0, 0, 0});
  label.color = {1, 1, 1, 1};
  engine::Label* l = &label;
  running = engine::MakeSequence(e)
                .Append(engine::TweenTo<engine::Vector3>(
                            e, label, [l] { return l->Scale(); },
                            [l](engine::Vector3 s) { l->SetScale(s); }, engine::Vector3(1), 0.5f)
                            .SetEase(engine::Ease::OutBounce))
                .Append(engine::TweenTo<engine::Color>(
                    e, label, [l] { return l->color; }, [l](engine::Color c) { l->color = c; },
                    engine::Color{0, 0, 0, 0}, 0.2f))
                .OnComplete([l] { l->Object().SetActive(false); })
                .SetLink(label);
}
