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

bool Renderer::ReadFrame(std::vector<std::uint8_t>& rgb, int& width, int& height) const {
  if (!context)
    return false;
  width = context->frameWidth;
  height = context->frameHeight;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl->ReadBuffer(GL_BACK);
  gl->ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // GL gives the rows from the bottom; they are turned round in place.
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(rgb.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgb.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  }
  return gl->GetError() == GL_NO_ERROR;
}

}  // namespace engine
