// Pictures in the world for one camera: every sprite on the camera's layers as a quad, see-through,
// from far to near, over the depth the meshes left and without writing it.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl/render_context.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

struct Placed {
  const SpriteRenderer* sprite;
  float distance;
  Vector3 centre, right, up;  // half extents, world space
};

// How many pixels tall the sprite shows, for reading its picture at that size.
int PixelHeight(const Camera& camera, const RenderContext& context, float worldHeight,
                float distance) {
  float viewHeight = 2 * camera.orthographicSize;
  if (!camera.orthographic) {
    const float halfFov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f;
    viewHeight = 2 * std::max(distance, camera.nearClipPlane) * std::tan(halfFov);
  }
  const float pixels = worldHeight / std::max(viewHeight, 1e-4f) * context.height;
  return std::clamp(static_cast<int>(std::ceil(pixels)), 1, 4096);
}

}  // namespace

void DrawSprites(RenderContext& context, const Camera& camera,
                 const std::vector<SpriteRenderer*>& sprites) {
  const Vector3 eye = camera.GetTransform().Position();
  std::vector<Placed> placed;
  for (const SpriteRenderer* s : sprites) {
    if (!camera.DrawsLayer(s->Object().layer) || s->color.a <= 0)
      continue;
    const Transform& t = s->GetTransform();
    const Matrix4 m = t.LocalToWorld();
    const Vector3 centre = Vector3(m * Vector4(0, 0, 0, 1));
    Vector3 right = Vector3(m * Vector4(s->size.x * 0.5f, 0, 0, 0));
    Vector3 up = Vector3(m * Vector4(0, s->size.y * 0.5f, 0, 0));
    if (s->facesCamera) {
      // The camera's own axes, at the lengths the object's scale gives.
      const Transform& c = camera.GetTransform();
      right = glm::normalize(c.Right()) * glm::length(right);
      up = glm::normalize(c.Up()) * glm::length(up);
    }
    if (s->flipX)
      right = -right;
    placed.push_back({s, glm::length(centre - eye), centre, right, up});
  }
  if (placed.empty())
    return;
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.distance > b.distance; });

  const Gl& gl = context.gl;
  ShaderProgram* program = context.sprite.Get(gl, context.engine.GetLog());
  if (!program)
    return;
  program->Use();
  const Matrix4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  gl.UniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE,
                      glm::value_ptr(viewProjection));
  gl.Uniform1i(program->Uniform("uTexture"), 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  for (const Placed& p : placed) {
    const SpriteRenderer& s = *p.sprite;
    const Texture* texture = nullptr;
    if (!s.sprite.empty()) {
      const int h = PixelHeight(camera, context, 2 * glm::length(p.up), p.distance);
      const int w =
          std::max(1, static_cast<int>(std::lround(h * s.size.x / std::max(s.size.y, 1e-4f))));
      texture = context.sprites.Get(s.sprite, w, h);
      if (!texture)
        continue;  // the picture cannot be read; the cache has said so
    }
    gl.Uniform1i(program->Uniform("uTextured"), texture ? 1 : 0);
    if (texture)
      gl.BindTexture(GL_TEXTURE_2D, texture->id);
    const Color& c = s.color;
    const Vector3 corners[4] = {p.centre - p.right - p.up, p.centre + p.right - p.up,
                                p.centre + p.right + p.up, p.centre - p.right + p.up};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SpriteVertex quad[6];
    int n = 0;
    for (int i : {0, 1, 2, 2, 3, 0}) {
      quad[n++] = {corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1],
                   c.r,          c.g,          c.b,          c.a};
    }
    context.spriteStream.Draw(gl, quad, sizeof(quad), 6, GL_TRIANGLES);
  }
  gl.DepthMask(GL_TRUE);
}

}  // namespace engine
