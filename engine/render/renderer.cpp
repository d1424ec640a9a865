/*
 * Loads the OpenGL entry points, draws each frame as cameras first and interface after, and can
 * read the result back in bands. Init stores the context as its last step, and until then
 * SetFrameSize, EndFrame and ReadFrame return early, as they do again after Shutdown. SetFrameSize
 * keeps the whole frame's size apart from the picture's rectangle, and EndFrame compares them to
 * decide whether to black out the bars.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/font_lookup.h"
#include "engine/render/gl/render_context.h"

namespace engine {

Renderer::Renderer(Engine& engine, RenderDef def) : engine(engine), def(std::move(def)) {}

Renderer::~Renderer() = default;

Status Renderer::Init(void* (*getProc)(const char*)) {
  ownedGl = std::make_unique<Gl>();
  const char* missing = nullptr;
  if (!ownedGl->Load(getProc, missing))
    return Error{.what = std::string("OpenGL 3.3 entry point missing: ") + missing};
  gl = ownedGl.get();
  auto c = std::make_unique<RenderContext>(
      *gl, engine,
      FindFontFiles(def.fontFile, def.boldFontFile, engine.GetResources().AssetsDir()));
  // The interface program draws the first frame; building it here also finds out whether this
  // context can compile the renderer's shaders at all. The scene's waits for its first use.
  if (Status built = c->ui.Build(*gl); !built)
    return built;
  c->width = c->frameWidth = engine.ScreenWidth();
  c->height = c->frameHeight = engine.ScreenHeight();
  context = std::move(c);
  return {};
}

void Renderer::SetFrameSize(int width, int height, const PictureRect& picture) {
  if (!context)
    return;
  context->frameWidth = std::max(1, width);
  context->frameHeight = std::max(1, height);
  context->x = picture.x;
  context->y = picture.y;
  context->width = std::max(1, picture.width);
  context->height = std::max(1, picture.height);
}

void Renderer::Shutdown() {
  context.reset();
}

void Renderer::EndFrame() {
  if (!context)
    return;
  const Gl& g = *gl;
  context->sprites.StartFrame();
  const RenderContext& c = *context;
  if (c.x != 0 || c.y != 0 || c.width != c.frameWidth || c.height != c.frameHeight) {
    // A clear is limited to the scissor box, so the test goes off first to reach the bars; a
    // 1920x1080 picture in a 1920x1200 frame comes through here.
    g.Disable(GL_SCISSOR_TEST);
    g.Viewport(0, 0, c.frameWidth, c.frameHeight);
    g.ClearColor(0, 0, 0, 1);
    g.Clear(GL_COLOR_BUFFER_BIT);
  }
  g.Enable(GL_SCISSOR_TEST);
  DrawCameras(*context);
  DrawInterface(*context);
  g.Disable(GL_SCISSOR_TEST);
}

bool Renderer::ReadFrame(int& width, int& height, const FrameBand& band) const {
  if (!context)
    return false;
  width = context->frameWidth;
  height = context->frameHeight;
  if (width <= 0 || height <= 0)
    return false;
  const size_t row = static_cast<size_t>(width) * 3;
  constexpr size_t kBandBytes = 64 * 1024;
  // At 1920 pixels wide a row is 5760 bytes, so a band holds 11 rows; a row over 64 KB divides to
  // 0, raised to 1 so the loop still advances.
  const int bandRows =
      static_cast<int>(std::clamp<size_t>(kBandBytes / row, 1, static_cast<size_t>(height)));
  std::vector<std::uint8_t> rows(row * bandRows);
  // The default alignment of 4 would pad a 1001-pixel row from 3003 bytes to 3004 and overrun the
  // buffer.
  gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl->ReadBuffer(GL_BACK);
  for (int top = 0; top < height; top += bandRows) {
    const int count = std::min(bandRows, height - top);
    // GL counts rows from the bottom: the band's lowest row is the frame's row top + count - 1.
    gl->ReadPixels(0, height - top - count, width, count, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < count / 2; ++y) {
      std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * row),
                       rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                       rows.begin() + static_cast<std::ptrdiff_t>((count - 1 - y) * row));
    }
    band(rows.data(), count);
  }
  // The bands have already been handed over here, so on false the caller must discard what it
  // received.
  return gl->GetError() == GL_NO_ERROR;
}

}  // namespace engine
