#include "engine/render/renderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/font_lookup.h"
#include "engine/render/gl/render_context.h"

namespace engine {

Renderer::Renderer(Engine& engine, RenderDef def) : engine(engine), def(std::move(def)) {}

Renderer::~Renderer() = default;

bool Renderer::Init(void* (*getProc)(const char*), std::string& error) {
  ownedGl = std::make_unique<Gl>();
  const char* missing = nullptr;
  if (!ownedGl->Load(getProc, missing)) {
    error = std::string("OpenGL 3.3 entry point missing: ") + missing;
    return false;
  }
  gl = ownedGl.get();
  auto c = std::make_unique<RenderContext>(
      *gl, engine,
      FindFontFiles(def.fontFile, def.boldFontFile, engine.GetResources().AssetsDir()));
  // The interface program draws the first frame; building it here also finds out whether this
  // context can compile the renderer's shaders at all. The scene's waits for its first use.
  if (!c->ui.Build(*gl, error))
    return false;
  c->width = engine.ScreenWidth();
  c->height = engine.ScreenHeight();
  context = std::move(c);
  return true;
}

void Renderer::SetFrameSize(int width, int height) {
  if (!context)
    return;
  context->width = std::max(1, width);
  context->height = std::max(1, height);
}

void Renderer::Shutdown() {
  context.reset();
}

void Renderer::EndFrame() {
  if (!context)
    return;
  DrawCameras(*context);
  DrawInterface(*context);
}

bool Renderer::ReadFrame(std::vector<std::uint8_t>& rgb, int& width, int& height) const {
  if (!context)
    return false;
  width = context->width;
  height = context->height;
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
