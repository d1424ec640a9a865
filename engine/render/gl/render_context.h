#pragma once
// What the drawing passes share within one renderer: the GL entry points, programs, buffers and
// caches, and the size of the frame being drawn. Programs and buffers are made when a frame first
// draws with them.
#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/interface_layer.h"
#include "engine/render/gl/mesh_batches.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/shader.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/gl/still_layer.h"
#include "engine/render/gl/text_cache.h"
#include "engine/render/gl/texture_cache.h"

namespace engine {

class Camera;
class SpriteRenderer;

// Vertices streamed for lines, trails and particles.
struct SceneVertex {
  float x, y, z;
  float nx, ny, nz;
  float r, g, b, a;
};

// Vertices streamed for pictures in the world.
struct SpriteVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

struct RenderContext {
  RenderContext(const Gl& gl, Engine& engine, FontFiles fonts)
      : gl(gl),
        engine(engine),
        meshes(gl),
        batches(gl),
        still(gl, engine.GetLog()),
        interfaceLayer(gl, engine.GetLog()),
        sprites(gl, engine.GetLog(), engine.GetResources().AssetsDir()),
        texts(gl, engine.GetLog(), std::move(fonts)) {}

  const Gl& gl;
  Engine& engine;
  LazyProgram mesh{shaders::kMeshVertex,
                   shaders::kMeshFragment,
                   {std::begin(kMeshAttributes), std::end(kMeshAttributes)}};
  LazyProgram stream{
      shaders::kStreamVertex, shaders::kStreamFragment, {"aPosition", "aNormal", "aColor"}};
  LazyProgram ui{shaders::kUiVertex, shaders::kUiFragment, {"aPosition", "aUv", "aColor"}};
  StreamBuffer sceneStream{sizeof(SceneVertex),
                           {{3, GL_FLOAT, offsetof(SceneVertex, x)},
                            {3, GL_FLOAT, offsetof(SceneVertex, nx)},
                            {4, GL_FLOAT, offsetof(SceneVertex, r)}}};
  StreamBuffer uiStream{sizeof(UiDrawVertex),
                        {{2, GL_FLOAT, offsetof(UiDrawVertex, x)},
                         {2, GL_FLOAT, offsetof(UiDrawVertex, u)},
                         {4, GL_UNSIGNED_BYTE, offsetof(UiDrawVertex, r)}}};
  LazyProgram sprite{
      shaders::kSpriteVertex, shaders::kSpriteFragment, {"aPosition", "aUv", "aColor"}};
  StreamBuffer spriteStream{sizeof(SpriteVertex),
                            {{3, GL_FLOAT, offsetof(SpriteVertex, x)},
                             {2, GL_FLOAT, offsetof(SpriteVertex, u)},
                             {4, GL_FLOAT, offsetof(SpriteVertex, r)}}};
  MeshCache meshes;
  MeshBatches batches;
  StillLayer still;
  InterfaceLayer interfaceLayer;
  SpriteCache sprites;
  TextCache texts;
  int width = 1, height = 1;            // pixels of the picture: the engine's screen
  int x = 0, y = 0;                     // the picture's place in the frame, from its bottom left
  int frameWidth = 1, frameHeight = 1;  // the whole drawable, bars included

  // Draws into the picture only, whatever the passes clear.
  void UsePicture() const {
    gl.Viewport(x, y, width, height);
    gl.Scissor(x, y, width, height);
  }
};

void DrawCameras(RenderContext& context);
// The sprites one camera draws, see-through, far to near; called within the camera's pass.
void DrawSprites(RenderContext& context, const Camera& camera,
                 const std::vector<SpriteRenderer*>& sprites);
void DrawInterface(RenderContext& context);

}  // namespace engine
