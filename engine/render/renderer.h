#pragma once
// Draws the engine's objects into the current OpenGL 3.3 context at the end of every frame:
// cameras (meshes, lines, trails, particles), then the interface. Made only by a windowed run;
// headless runs have no renderer and draw nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/picture_fit.h"
#include "engine/core/result.h"

namespace engine {

struct RenderDef {
  std::string fontFile;      // the interface's regular face; empty finds DejaVu Sans
  std::string boldFontFile;  // the bold face; empty finds DejaVu Sans Bold
};

struct RenderContext;
struct Gl;

class Renderer : public EngineSystem {
 public:
  Renderer(Engine& engine, RenderDef def);
  ~Renderer() override;

  // Needs the window's context current. `getProc` fetches GL entry points
  // (SDL_GL_GetProcAddress). The Error says why this context cannot draw.
  Status Init(void* (*getProc)(const char*));

  int Order() const override { return 1000; }
  void EndFrame() override;
  // The drawable's size in pixels and the picture's place in it; the window sets them on every
  // resize. Outside the picture the frame is black.
  void SetFrameSize(int width, int height, const PictureRect& picture);
  // Frees everything held in the context; call before the context goes. Draws nothing after.
  void Shutdown();

  // The frame just drawn (before it is presented), bars included, as 8-bit RGB rows from the top,
  // handed to `band` some 64 KB of rows at a time: a caller that writes them out as they come
  // never holds the whole frame. False when it cannot be read.
  using FrameBand = std::function<void(const std::uint8_t* rows, int count)>;
  bool ReadFrame(int& width, int& height, const FrameBand& band) const;

 private:
  Engine& engine;
  RenderDef def;
  Gl* gl = nullptr;
  std::unique_ptr<Gl> ownedGl;
  std::unique_ptr<RenderContext> context;
};

}  // namespace engine
