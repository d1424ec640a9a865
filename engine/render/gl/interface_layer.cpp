/*
 * Compares each frame's commands with the previous frame's, draws those that have stayed the same
 * into an offscreen texture, and blends that texture into later frames in their stead. Draw runs
 * the whole of it: it counts how long each command has stood still, drops a stale picture, has
 * Build make a new one, and asks PlaceOf where it goes among the rest. Commands are matched by
 * index alone, so one inserted early shifts those behind it and usually resets their counts.
 */
#include "engine/render/gl/interface_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/gl/render_context.h"

namespace engine {

namespace {

using PixelRect = InterfaceLayer::PixelRect;

// Plain members, no padding: the bytes compared are the members'.
static_assert(sizeof(UiDrawVertex) == 20, "UiDrawVertex has padding");

// The vertex counts are compared first, so memcmp is reached only when both arrays have the same
// length. It compares bytes: 0.0 and -0.0 in a vertex count as a change.
bool Same(const UiCommand& a, const UiCommand& b) {
  return a.vertices.size() == b.vertices.size() && a.texture == b.texture && a.circle == b.circle &&
         a.radius == b.radius && a.size[0] == b.size[0] && a.size[1] == b.size[1] &&
         std::equal(a.tint, a.tint + 4, b.tint) &&
         std::memcmp(a.vertices.data(), b.vertices.data(),
                     a.vertices.size() * sizeof(UiDrawVertex)) == 0;
}

// Rectangles that overlap none of the others and cover every pixel of `rects`: each pixel of the
// picture must be blended in once.
std::vector<PixelRect> Apart(std::vector<PixelRect> rects) {
  for (size_t i = 0; i < rects.size(); ++i) {
    for (size_t j = i + 1; j < rects.size(); ++j) {
      if (!rects[i].Overlaps(rects[j]))
        continue;
      PixelRect& a = rects[i];
      const PixelRect& b = rects[j];
      // The box around both: {0,0,4,4} and {2,2,6,6} give {0,0,6,6}. Pixels it takes in where no
      // command drew are zero in the picture and blend in as no change. `b` lies in the vector, so
      // it is read before the erase.
      a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
      // Grown, it may overlap one passed over already.
      j = i;
    }
  }
  return rects;
}

}  // namespace

bool InterfaceLayer::Bounds(const UiCommand& c, int width, int height, PixelRect& out) {
  if (c.vertices.empty())
    return false;
  float left = c.vertices[0].x, right = left, bottom = c.vertices[0].y, top = bottom;
  for (const UiDrawVertex& v : c.vertices) {
    left = std::min(left, v.x);
    right = std::max(right, v.x);
    bottom = std::min(bottom, v.y);
    top = std::max(top, v.y);
  }
  // Rounded outwards, so a pixel touched in part counts: x from 10.3 to 20.2 becomes [10, 21). A
  // shape wholly off the screen ends with x0 >= x1 or y0 >= y1 and gives false.
  out.x0 = std::max(0, static_cast<int>(std::floor(left)));
  out.y0 = std::max(0, static_cast<int>(std::floor(bottom)));
  out.x1 = std::min(width, static_cast<int>(std::ceil(right)));
  out.y1 = std::min(height, static_cast<int>(std::ceil(top)));
  return out.x0 < out.x1 && out.y0 < out.y1;
}

int InterfaceLayer::PlaceOf(const std::vector<int>& held, const std::vector<PixelRect>& heldBounds,
                            const std::vector<UiCommand>& commands, int width, int height) {
  // After every command that was under a held shape it overlaps, before every one that was over.
  int after = 0, before = static_cast<int>(commands.size());
  size_t k = 0;  // the first held index not passed yet
  for (int i = 0; i < static_cast<int>(commands.size()); ++i) {
    if (k < held.size() && held[k] == i) {
      ++k;
      continue;
    }
    PixelRect r{};
    if (!Bounds(commands[i], width, height, r))
      continue;
    for (size_t h = 0; h < held.size(); ++h) {
      if (!r.Overlaps(heldBounds[h]))
        continue;
      // A held shape with the lower index was under command i, so the picture must go in before i;
      // otherwise after it. With held {1, 3}, a command 2 that overlaps both gives before 2 and
      // after 3, so no place; overlapping only 3, it gives place 3.
      if (held[h] < i)
        before = std::min(before, i);
      else
        after = std::max(after, i + 1);
    }
  }
  return after <= before ? after : -1;
}

void DrawCommand(RenderContext& context, ShaderProgram& s, const UiCommand& c) {
  if (c.vertices.empty())
    return;
  const Gl& gl = context.gl;
  gl.Uniform4f(s.Uniform("uTint"), c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
  gl.Uniform2f(s.Uniform("uSize"), c.size[0], c.size[1]);
  gl.Uniform1f(s.Uniform("uRadius"), c.radius);
  gl.Uniform1i(s.Uniform("uCircle"), c.circle ? 1 : 0);
  gl.Uniform1i(s.Uniform("uTextured"), c.texture ? 1 : 0);
  if (c.texture)
    gl.BindTexture(GL_TEXTURE_2D, c.texture);
  context.uiStream.Draw(gl, c.vertices.data(), c.vertices.size() * sizeof(UiDrawVertex),
                        static_cast<int>(c.vertices.size()), GL_TRIANGLES);
}

InterfaceLayer::~InterfaceLayer() {
  Free();
}

void InterfaceLayer::Free() {
  if (framebuffer)
    gl.DeleteFramebuffers(1, &framebuffer);
  if (color)
    gl.DeleteTextures(1, &color);
  framebuffer = color = 0;
  width = height = 0;
  built = false;
}

void InterfaceLayer::Draw(RenderContext& context, ShaderProgram& program,
                          const std::vector<UiCommand>& commands, std::uint64_t textures) {
  const int n = static_cast<int>(commands.size());
  stable.resize(commands.size());
  std::vector<int> still;  // what has stayed the same and shows
  for (int i = 0; i < n; ++i) {
    const bool same = i < static_cast<int>(last.size()) && Same(commands[i], last[i]);
    // A new or changed command starts at 0, so with kStillFrames at 8 it becomes a candidate on
    // the ninth frame in a row that shows it.
    stable[i] = same ? stable[i] + 1 : 0;
    PixelRect r{};
    if (stable[i] >= kStillFrames && Bounds(commands[i], context.width, context.height, r))
      still.push_back(i);
  }
  last = commands;
  ++framesSinceBuild;

  if (built) {
    bool valid = textures == builtTextures && width == context.width && height == context.height;
    // `h < n` has to come first, as `stable` was just resized to this frame's count. A count above
    // 0 means unchanged since the last call; tested at every call, that keeps the picture equal to
    // its commands. Same sees only texture names, so changed contents are caught by `textures`.
    for (int h : held)
      valid = valid && h < n && stable[h] > 0;
    built = valid;
  }
  // While the picture is valid, each held command is also in `still`, so a larger `still` means
  // there are more to take in. A missing picture is made as soon as enough commands are still.
  const bool more = !built || (still.size() > held.size() && framesSinceBuild >= kJoinGap);
  if (!broken && more && static_cast<int>(still.size()) >= kFewestCommands) {
    built = Build(context, program, commands, still);
    if (built) {
      builtTextures = textures;
      framesSinceBuild = 0;
    }
  }

  const int place = built ? PlaceOf(held, heldBounds, commands, width, height) : -1;
  if (place < 0) {
    // No picture, or what moves has come between its shapes: drawn as it comes.
    for (const UiCommand& c : commands)
      DrawCommand(context, program, c);
    return;
  }
  size_t k = 0;
  // With held {1, 3} of five commands and place 3, this draws 0 and 2, then the picture, then 4.
  for (int i = 0; i <= n; ++i) {
    if (i == place)
      Composite(context, program);
    if (i == n)
      break;
    if (k < held.size() && held[k] == i)
      ++k;
    else
      DrawCommand(context, program, commands[i]);
  }
}

bool InterfaceLayer::Build(RenderContext& context, ShaderProgram& program,
                           const std::vector<UiCommand>& commands, const std::vector<int>& take) {
  if (!framebuffer || width != context.width || height != context.height) {
    Free();
    width = context.width;
    height = context.height;
    gl.GenTextures(1, &color);
    gl.BindTexture(GL_TEXTURE_2D, color);
    // The texture has a single level; under GL's default minifying filter, which wants mipmaps, it
    // would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log.Info(
          "renderer: the interface is drawn whole every frame: it cannot draw into a "
          "picture of its own");
      broken = true;
      gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
      Free();
      context.UsePicture();
      return false;
    }
  } else {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  gl.Viewport(0, 0, width, height);
  // glClear is bounded by the scissor, so without the full rectangle parts of an earlier picture
  // could remain.
  gl.Scissor(0, 0, width, height);
  gl.ClearColor(0, 0, 0, 0);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  // Blended over nothing with the interface's own blending, the picture holds each pixel's colour
  // already multiplied by its coverage, and the coverage: what the commands add to any frame.
  held.clear();
  heldBounds.clear();
  // `take` ascends, which keeps the drawing order and leaves `held` sorted, as PlaceOf and Draw
  // need it. Bounds cannot fail here: Draw chose these commands with the same size.
  for (int i : take) {
    PixelRect r{};
    Bounds(commands[i], width, height, r);
    DrawCommand(context, program, commands[i]);
    held.push_back(i);
    heldBounds.push_back(r);
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  context.UsePicture();

  picture = {};
  picture.texture = color;
  picture.size[0] = static_cast<float>(width);
  picture.size[1] = static_cast<float>(height);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  for (const PixelRect& r : Apart(heldBounds)) {
    // The interface program turns v round for pictures kept from the top; this one is not.
    auto corner = [&](int x, int y) {
      const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      // At height 600, y 150 gets v 0.75, which the program turns into 0.25, that is 150 / 600 up
      // the texture.
      return UiDrawVertex{fx, fy, fx / w, 1 - fy / h, 255, 255, 255, 255};
    };
    for (const UiDrawVertex& v : {corner(r.x0, r.y0), corner(r.x0, r.y1), corner(r.x1, r.y1),
                                  corner(r.x1, r.y1), corner(r.x1, r.y0), corner(r.x0, r.y0)})
      picture.vertices.push_back(v);
  }
  return true;
}

void InterfaceLayer::Composite(RenderContext& context, ShaderProgram& program) {
  // The picture's colours are multiplied by their coverage already.
  gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // A half-covered white pixel is stored as 0.5 with alpha 0.5; GL_SRC_ALPHA would scale it again,
  // to 0.25. The usual blending is put back because the commands after the picture, and the next
  // Build, rely on it.
  DrawCommand(context, program, picture);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
