#pragma once
// What the drawing passes share within one renderer: the GL entry points, programs, buffers and
// caches, and the size of the frame being drawn.
#include "engine/core/engine.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/shader.h"
#include "engine/render/gl/text_cache.h"
#include "engine/render/gl/texture_cache.h"

namespace engine {

struct RenderContext {
  RenderContext(const Gl& gl, Engine& engine, FontFiles fonts)
      : gl(gl),
        engine(engine),
        meshes(gl),
        sprites(gl, engine.GetLog(), engine.GetResources().AssetsDir()),
        texts(gl, engine.GetLog(), std::move(fonts)) {}

  const Gl& gl;
  Engine& engine;
  ShaderProgram scene;
  ShaderProgram ui;
  StreamBuffer sceneStream;  // SceneVertex
  StreamBuffer uiStream;     // UiDrawVertex
  MeshCache meshes;
  SpriteCache sprites;
  TextCache texts;
  int width = 1, height = 1;  // pixels of the frame
};

// Vertices streamed for lines, trails and particles.
struct SceneVertex {
  float x, y, z;
  float nx, ny, nz;
  float r, g, b, a;
};

// Vertices streamed for the interface.
struct UiDrawVertex {
  float x, y;
  float u, v;
  std::uint8_t r, g, b, a;
};

void DrawCameras(RenderContext& context);
void DrawInterface(RenderContext& context);

}  // namespace engine
