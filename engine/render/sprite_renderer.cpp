/*
 * Registers SpriteRenderer with the type table during static initialisation, pairing each field's
 * name with its member, so changing a string changes the registered name.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/type_table.h"

namespace engine {

static const TypeRegistration<SpriteRenderer> spriteRendererType{
    "SpriteRenderer", [](auto& t) {
      t.Field("sprite", &SpriteRenderer::sprite);
      t.Field("color", &SpriteRenderer::color);
      t.Field("size", &SpriteRenderer::size);
      t.Field("facesCamera", &SpriteRenderer::facesCamera);
      t.Field("flipX", &SpriteRenderer::flipX);
    }};

}  // namespace engine
