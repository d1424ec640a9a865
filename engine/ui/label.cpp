/*
 * Keeps a label's scale on its rectangle, with no copy in the label, and registers the world
 * label's fields under their names.
 */
#include "engine/ui/label.h"

#include "engine/core/type_table.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Vector3 Label::Scale() const {
  const RectTransform* rect = Rect();
  return rect ? rect->localScale : Vector3(1);
}

// Without a rectangle the new scale is dropped, and Scale still reads 1.
void Label::SetScale(const Vector3& scale) {
  if (RectTransform* rect = Rect())
    rect->localScale = scale;
}

static const TypeRegistration<WorldLabel> worldLabel{
    "WorldLabel", [](auto& t) {
      t.Field("text", &WorldLabel::text);
      t.Field("fontSize", &WorldLabel::fontSize);
      t.Field("bold", &WorldLabel::bold);
      t.Field("color", &WorldLabel::color);
      t.Field("gradientTop", &WorldLabel::gradientTop);
      t.Field("outlineColor", &WorldLabel::outlineColor);
    }};

}  // namespace engine
