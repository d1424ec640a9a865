/*
 * Listens for shot grades from creation to destruction and passes the label at the grade's index
 * to the pop; the labels start hidden.
 */
#include "src/ui/grade_label_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"

static const engine::TypeRegistration<GradeLabelView> gradeLabelView{
    "GradeLabelView", [](auto& t) { t.Field("labels", &GradeLabelView::labels); }};

void GradeLabelView::OnCreated() {
  for (const auto& label : labels) {
    if (label)
      label->Object().SetActive(false);
  }
  ShotGrades::i().onGraded.Add(engine::Callback<ShotGrade>::Of(this, &GradeLabelView::Show));
}

void GradeLabelView::OnDestroyed() {
  ShotGrades::i().onGraded.Remove(engine::Callback<ShotGrade>::Of(this, &GradeLabelView::Show));
}

void GradeLabelView::Show(ShotGrade grade) {
  // With four labels, grade 5 fails the size check below and leaves the label already showing
  // untouched.
  const auto index = static_cast<size_t>(grade);
  if (index < labels.size() && labels[index])
    pop.Show(GetEngine(), *labels[index]);
}
