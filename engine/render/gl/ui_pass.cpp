// The interface part of a frame, over the cameras' picture: every root canvas by ascending sorting
// order, and within one its objects in hierarchy order (parents under their children), skipping
// inactive objects and disabled graphics.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/gl/render_context.h"
#include "engine/render/ui_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The alpha of every enabled canvas group above (and on) an object.
float GroupAlpha(const SceneObject& object) {
  float alpha = 1;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const CanvasGroup* group : t->Object().GetComponents<CanvasGroup>()) {
      if (group->Enabled())
        alpha *= group->alpha;
    }
  }
  return alpha;
}

// A point of an element after the scales of the element and its parents, each about its own pivot.
Vector2 ScalePoint(const RectTransform& element, Vector2 p) {
  for (const Transform* t = &element.GetTransform(); t; t = t->Parent()) {
    const auto* rt = t->Object().GetComponent<RectTransform>();
    if (!rt)
      continue;
    if (rt->localScale.x == 1 && rt->localScale.y == 1)
      continue;
    const ScreenRect r = rt->Rect();
    const Vector2 pivot{r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
    p = pivot + (p - pivot) * Vector2(rt->localScale.x, rt->localScale.y);
  }
  return p;
}

struct ShapeStyle {
  float radius = 0;  // screen pixels
  bool circle = false;
  const Texture* texture = nullptr;
  Color tint{1, 1, 1, 1};
};

// Walks the canvases, queueing each graphic's drawing, then draws the queue. A flat, opaque
// rectangle over the whole frame hides everything queued before it (the camera picture too), so
// drawing starts from the last one, which becomes a clear: a frame that shows only such a fill
// (the splash screen's backdrop) runs no shader at all.
class InterfacePass {
 public:
  explicit InterfacePass(RenderContext& context) : context(context), gl(context.gl) {}

  void DrawTree(Transform& t) {
    SceneObject& object = t.Object();
    if (!object.ActiveInHierarchy())
      return;
    if (const auto* rt = object.GetComponent<RectTransform>())
      DrawObject(object, *rt);
    for (Transform* child : t.Children())
      DrawTree(*child);
  }

  void Finish() {
    size_t first = 0;
    for (size_t i = queue.size(); i-- > 0;) {
      if (queue[i].fill) {
        const Color32 c = *queue[i].fill;
        gl.ClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        first = i + 1;
        break;
      }
    }
    if (first == queue.size())
      return;
    program = context.ui.Get(gl, context.engine.GetLog());
    if (!program)
      return;
    program->Use();
    gl.Uniform2f(program->Uniform("uScreen"), static_cast<float>(context.width),
                 static_cast<float>(context.height));
    gl.Uniform1i(program->Uniform("uTexture"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    // Each graphic gives its shapes; the layer draws them, the still ones from its picture.
    for (size_t i = first; i < queue.size(); ++i)
      queue[i].draw();
    context.interfaceLayer.Draw(context, *program, commands,
                                context.texts.Changes() + context.sprites.Changes());
  }

 private:
  struct Queued {
    std::function<void()> draw;
    std::optional<Color32> fill;  // set when the drawing covers the frame in this one colour
  };

  void DrawObject(SceneObject& object, const RectTransform& rt) {
    bool hasImage = false;
    for (const auto& c : object.Components()) {
      if (c->IsDestroyed() || !c->Enabled())
        continue;
      if (auto* image = dynamic_cast<Image*>(c.get())) {
        queue.push_back({[this, &object, &rt, image] { DrawImage(object, rt, *image); },
                         FrameFill(object, rt, *image)});
        hasImage = true;
      } else if (auto* text = dynamic_cast<Text*>(c.get())) {
        queue.push_back(
            {[this, &object, &rt, text] { DrawText(rt, *text, text->text, GroupAlpha(object)); },
             std::nullopt});
      }
    }
    if (hasImage)
      return;
    if (auto* toggle = object.GetComponent<Toggle>())
      queue.push_back(
          {[this, &object, &rt, toggle] { DrawSwitch(object, rt, *toggle); }, std::nullopt});
    if (auto* dropdown = object.GetComponent<Dropdown>())
      queue.push_back(
          {[this, &object, &rt, dropdown] { DrawDropdown(object, rt, *dropdown); }, std::nullopt});
  }

  // The colour of an image drawn as one untinted, opaque colour over the whole frame; such an
  // image leaves exactly that colour in every pixel, as a clear does.
  std::optional<Color32> FrameFill(const SceneObject& object, const RectTransform& rt,
                                   const Image& image) const {
    if (!image.sprite.empty() || image.circle || image.cornerRadius * rt.ScaleFactor() > 0)
      return std::nullopt;
    const Color32 bottom = ToColor32(image.color);
    if (bottom.a != 255 || ToColor32(Multiply(image.color, image.gradientTop)) != bottom)
      return std::nullopt;
    const Color tint = SelectableTint(object);
    if (tint.r != 1 || tint.g != 1 || tint.b != 1 || tint.a != 1 || GroupAlpha(object) != 1)
      return std::nullopt;
    for (const auto& c : object.Components()) {
      if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<const UiMeshModifier*>(c.get()))
        return std::nullopt;
    }
    const ScreenRect r = rt.Rect();
    const Vector2 a = ScalePoint(rt, {r.x, r.y});
    const Vector2 b = ScalePoint(rt, {r.x + r.width, r.y + r.height});
    const auto w = static_cast<float>(context.width), h = static_cast<float>(context.height);
    if (std::min(a.x, b.x) > 0 || std::min(a.y, b.y) > 0 || std::max(a.x, b.x) < w ||
        std::max(a.y, b.y) < h)
      return std::nullopt;
    return bottom;
  }

  // How a selectable's own image shows its state: darker while held, faded when it cannot be used.
  static Color SelectableTint(const SceneObject& object) {
    const Selectable* s = object.GetComponent<Selectable>();
    if (!s || !s->Enabled())
      return {1, 1, 1, 1};
    if (!s->IsInteractable())
      return {0.85f, 0.85f, 0.85f, 0.5f};
    if (s->pressed)
      return {0.78f, 0.78f, 0.8f, 1};
    return {1, 1, 1, 1};
  }

  std::vector<UiVertex> Quad(const RectTransform& rt, const ScreenRect& r, const Color& bottom,
                             const Color& top) {
    return Quad(&rt, r, bottom, top);
  }
  // Without an element the rectangle is drawn as it is, unscaled.
  std::vector<UiVertex> Quad(const RectTransform* rt, const ScreenRect& r, const Color& bottom,
                             const Color& top) {
    auto place = [rt](Vector2 p) { return rt ? ScalePoint(*rt, p) : p; };
    const Vector2 a = place({r.x, r.y});
    const Vector2 b = place({r.x, r.y + r.height});
    const Vector2 c = place({r.x + r.width, r.y + r.height});
    const Vector2 d = place({r.x + r.width, r.y});
    auto v = [](Vector2 p, float u, float w, const Color& color) {
      UiVertex vertex;
      vertex.position = {p.x, p.y, 0};
      vertex.uv0 = {u, w, 0, 0};
      vertex.color = ToColor32(color);
      return vertex;
    };
    return {v(a, 0, 0, bottom), v(b, 0, 1, top),    v(c, 1, 1, top),
            v(c, 1, 1, top),    v(d, 1, 0, bottom), v(a, 0, 0, bottom)};
  }

  void DrawStream(const std::vector<UiVertex>& stream, const ScreenRect& r,
                  const ShapeStyle& style) {
    if (stream.empty())
      return;
    UiCommand& c = commands.emplace_back();
    c.vertices.reserve(stream.size());
    for (const UiVertex& v : stream) {
      c.vertices.push_back({v.position.x, v.position.y, v.uv0.x, v.uv0.y, v.color.r, v.color.g,
                            v.color.b, v.color.a});
    }
    c.tint[0] = style.tint.r;
    c.tint[1] = style.tint.g;
    c.tint[2] = style.tint.b;
    c.tint[3] = style.tint.a;
    c.size[0] = std::max(r.width, 1.0f);
    c.size[1] = std::max(r.height, 1.0f);
    c.radius = std::min(style.radius, std::min(r.width, r.height) * 0.5f);
    c.circle = style.circle;
    c.texture = style.texture ? style.texture->id : 0;
  }

  void DrawImage(SceneObject& object, const RectTransform& rt, const Image& image) {
    const ScreenRect r = rt.Rect();
    const float alpha = GroupAlpha(object);
    if (alpha <= 0 || r.width <= 0 || r.height <= 0)
      return;
    ShapeStyle style;
    style.tint = SelectableTint(object);
    style.tint.a *= alpha;
    style.radius = image.cornerRadius * rt.ScaleFactor();
    style.circle = image.circle;
    UiVertexHelper helper;
    helper.AddUIVertexTriangleStream(
        Quad(rt, r, image.color, Multiply(image.color, image.gradientTop)));
    for (const auto& c : object.Components()) {
      if (c->IsDestroyed() || !c->Enabled())
        continue;
      if (auto* modifier = dynamic_cast<UiMeshModifier*>(c.get())) {
        context.engine.CallHook(*c, [&] { modifier->ModifyMesh(helper); });
      }
    }
    // Every fragment's alpha is the vertex alpha times the tint's, so an image faded right out
    // leaves the frame as it was: it is not drawn until it shows, but its picture is read
    // meanwhile, at the size it has on the screen, and drawn once when it is ready, unseen.
    int width = 0, height = 0;
    ShownSize(helper.Stream(), width, height);
    if (style.tint.a <= 0 || !AnyVisible(helper.Stream())) {
      if (!image.sprite.empty()) {
        style.texture = context.sprites.Prepare(image.sprite, width, height);
        if (style.texture)
          DrawStream(helper.Stream(), r, style);
      }
      return;
    }
    if (!image.sprite.empty())
      style.texture = context.sprites.Get(image.sprite, width, height);
    DrawStream(helper.Stream(), r, style);
  }

  static bool AnyVisible(const std::vector<UiVertex>& stream) {
    return std::any_of(stream.begin(), stream.end(),
                       [](const UiVertex& v) { return v.color.a > 0; });
  }

  // The pixels the vertices span, rounded up.
  static void ShownSize(const std::vector<UiVertex>& stream, int& width, int& height) {
    if (stream.empty())
      return;
    float left = stream[0].position.x, right = left;
    float bottom = stream[0].position.y, top = bottom;
    for (const UiVertex& v : stream) {
      left = std::min(left, v.position.x);
      right = std::max(right, v.position.x);
      bottom = std::min(bottom, v.position.y);
      top = std::max(top, v.position.y);
    }
    width = static_cast<int>(std::ceil(right - left));
    height = static_cast<int>(std::ceil(top - bottom));
  }

  void DrawText(const RectTransform& rt, const Text& text, const std::string& content,
                float groupAlpha) {
    DrawText(rt, rt.Rect(), text, content, groupAlpha);
  }
  // The same within `r`, a part of the element's rectangle.
  void DrawText(const RectTransform& rt, const ScreenRect& r, const Text& text,
                const std::string& content, float groupAlpha) {
    if (content.empty() || groupAlpha <= 0 || text.color.a <= 0)
      return;
    TextRequest request;
    request.text = content;
    request.pixelSize = static_cast<int>(std::lround(text.fontSize * rt.ScaleFactor()));
    request.bold = text.bold;
    request.wrapWidth = std::max(0, static_cast<int>(std::floor(r.width)));
    request.ellipsis = text.ellipsis;
    request.alignment = static_cast<int>(text.alignment);
    const Texture* glyphs = context.texts.Get(request);
    if (!glyphs)
      return;
    const float x = AlignX(r, text.alignment, static_cast<float>(glyphs->width));
    const float y = std::round(r.y + (r.height - static_cast<float>(glyphs->height)) * 0.5f);
    const Texture* outline = nullptr;
    float ox = x, oy = y;
    if (text.outlineColor.a > 0) {
      request.outline = std::max(1, request.pixelSize / 14);
      if ((outline = context.texts.Get(request))) {
        // The outlined glyphs are larger; centre them on the plain ones.
        ox = x + std::round((glyphs->width - outline->width) * 0.5f);
        oy = y + std::round((glyphs->height - outline->height) * 0.5f);
      }
    }
    if (text.shadowColor.a > 0) {
      // The shadow is the outermost shape (the outline where there is one), moved.
      const float dx = std::round(text.shadowOffset.x * rt.ScaleFactor());
      const float dy = std::round(text.shadowOffset.y * rt.ScaleFactor());
      DrawTexture(rt, outline ? *outline : *glyphs, (outline ? ox : x) + dx,
                  (outline ? oy : y) + dy, text.shadowColor, groupAlpha);
    }
    if (outline)
      DrawTexture(rt, *outline, ox, oy, text.outlineColor, groupAlpha);
    const auto* label = dynamic_cast<const Label*>(&text);
    DrawTexture(rt, *glyphs, x, y, text.color, groupAlpha,
                label ? Multiply(text.color, label->gradientTop) : text.color);
  }

 public:
  // World labels, under the canvases: each at its point as the lowest camera that draws its
  // layer sees it, its height in pixels from its world size at that distance.
  void DrawWorldLabels() {
    std::vector<Camera*> cameras;
    for (Camera* camera : context.engine.FindComponents<Camera>()) {
      if (camera->Enabled())
        cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (WorldLabel* label : context.engine.FindComponents<WorldLabel>()) {
      if (!label->Enabled() || label->text.empty() || label->color.a <= 0)
        continue;
      const auto camera = std::find_if(cameras.begin(), cameras.end(), [&](const Camera* c) {
        return c->DrawsLayer(label->Object().layer);
      });
      if (camera == cameras.end())
        continue;
      const Matrix4 projection = (*camera)->ProjectionMatrix();
      const Vector4 clip =
          projection * (*camera)->ViewMatrix() * Vector4(label->GetTransform().Position(), 1);
      if (clip.w <= 0)
        continue;
      const float perUnit = projection[1][1] / clip.w * static_cast<float>(context.height) * 0.5f;
      const int pixelSize = static_cast<int>(
          std::lround(label->fontSize * label->GetTransform().LossyScale().y * perUnit));
      if (pixelSize < 2 || pixelSize > 4 * context.height)
        continue;
      const Vector2 at{(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(context.width),
                       (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(context.height)};
      queue.push_back(
          {[this, label, pixelSize, at] { DrawWorldLabel(*label, pixelSize, at); }, std::nullopt});
    }
  }

 private:
  static float AlignX(const ScreenRect& r, Text::Alignment alignment, float width) {
    switch (alignment) {
      case Text::Alignment::Left:
        return std::round(r.x);
      case Text::Alignment::Right:
        return std::round(r.x + r.width - width);
      case Text::Alignment::Center:
        break;
    }
    return std::round(r.x + (r.width - width) * 0.5f);
  }

  void DrawTexture(const RectTransform& rt, const Texture& texture, float x, float y,
                   const Color& color, float alpha, std::optional<Color> top = std::nullopt) {
    const ScreenRect r{x, y, static_cast<float>(texture.width), static_cast<float>(texture.height)};
    ShapeStyle style;
    style.texture = &texture;
    style.tint.a = alpha;
    DrawStream(Quad(rt, r, color, top.value_or(color)), r, style);
  }

  void DrawWorldLabel(const WorldLabel& label, int pixelSize, const Vector2& at) {
    TextRequest request;
    request.text = label.text;
    request.pixelSize = pixelSize;
    request.bold = label.bold;
    // Centred on its point, unscaled: the world size already set the pixel size.
    auto draw = [&](const Texture& texture, const Color& bottom, const Color& top) {
      const ScreenRect r{std::round(at.x - texture.width * 0.5f),
                         std::round(at.y - texture.height * 0.5f),
                         static_cast<float>(texture.width), static_cast<float>(texture.height)};
      ShapeStyle style;
      style.texture = &texture;
      DrawStream(Quad(nullptr, r, bottom, top), r, style);
    };
    if (label.outlineColor.a > 0) {
      TextRequest outlined = request;
      outlined.outline = std::max(1, pixelSize / 14);
      if (const Texture* outline = context.texts.Get(outlined))
        draw(*outline, label.outlineColor, label.outlineColor);
    }
    if (const Texture* glyphs = context.texts.Get(request))
      draw(*glyphs, label.color, Multiply(label.color, label.gradientTop));
  }

  // A toggle without a picture of its own draws as a switch: a rounded track and a knob.
  void DrawSwitch(const SceneObject& object, const RectTransform& rt, const Toggle& toggle) {
    const ScreenRect r = rt.Rect();
    const float alpha = GroupAlpha(object);
    ShapeStyle track;
    track.radius = r.height * 0.5f;
    track.tint = SelectableTint(object);
    track.tint.a *= alpha;
    const Color on{0.30f, 0.78f, 0.47f, 1}, off{0.72f, 0.74f, 0.78f, 1};
    const Color trackColor = toggle.isOn ? on : off;
    DrawStream(Quad(rt, r, trackColor, trackColor), r, track);
    const float d = r.height * 0.8f, inset = r.height * 0.1f;
    const ScreenRect knob{toggle.isOn ? r.x + r.width - inset - d : r.x + inset, r.y + inset, d, d};
    ShapeStyle round;
    round.circle = true;
    round.tint.a = alpha;
    DrawStream(Quad(rt, knob, Color{0.93f, 0.94f, 0.96f, 1}, Color{1, 1, 1, 1}), knob, round);
  }

  // A drop-down without a picture of its own: a white box with its chosen option on one line
  // (cut short where it is too long) and an arrow.
  void DrawDropdown(const SceneObject& object, const RectTransform& rt, const Dropdown& dropdown) {
    const ScreenRect r = rt.Rect();
    const float alpha = GroupAlpha(object);
    ShapeStyle box;
    box.radius = std::min(r.height * 0.25f, 24 * rt.ScaleFactor());
    box.tint = SelectableTint(object);
    box.tint.a *= alpha;
    DrawStream(Quad(rt, r, Color{0.95f, 0.95f, 0.97f, 1}, Color{1, 1, 1, 1}), r, box);
    if (dropdown.options.empty())
      return;
    Text label;
    label.fontSize = r.height / rt.ScaleFactor() * 0.5f;
    label.color = {0.16f, 0.18f, 0.24f, 1};
    label.alignment = Text::Alignment::Left;
    label.ellipsis = true;
    const std::string& shown =
        dropdown
            .options[std::clamp(dropdown.value, 0, static_cast<int>(dropdown.options.size()) - 1)];
    const float inset = r.height * 0.3f, arrowWidth = r.height * 0.6f;
    DrawText(rt,
             ScreenRect{r.x + inset, r.y, std::max(0.0f, r.width - inset - arrowWidth), r.height},
             label, shown, alpha);
    Text arrow;
    arrow.fontSize = label.fontSize;
    arrow.color = label.color;
    DrawText(rt, ScreenRect{r.x + r.width - arrowWidth, r.y, arrowWidth * 0.8f, r.height}, arrow,
             dropdown.IsExpanded() ? "\u25B4" : "\u25BE", alpha);
  }

  RenderContext& context;
  const Gl& gl;
  std::vector<Queued> queue;
  std::vector<UiCommand> commands;   // the queue's shapes, as it is drawn
  ShaderProgram* program = nullptr;  // while the queue is drawn
};

}  // namespace

void DrawInterface(RenderContext& context) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : context.engine.FindComponents<Canvas>()) {
    if (!canvas->Enabled())
      continue;
    // A canvas inside another is drawn with its parent's.
    const Transform* parent = canvas->GetTransform().Parent();
    if (parent && parent->Object().GetComponentInParent<Canvas>())
      continue;
    canvases.push_back(canvas);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  const Gl& gl = context.gl;
  context.UsePicture();
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  InterfacePass pass(context);
  pass.DrawWorldLabels();
  for (Canvas* canvas : canvases)
    pass.DrawTree(canvas->GetTransform());
  pass.Finish();
  context.texts.EndFrame();
}

}  // namespace engine
