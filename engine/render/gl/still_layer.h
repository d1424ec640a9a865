#pragma once
// The first camera's picture of the opaque meshes that stand still: drawn once into a colour and
// depth buffer of its own and copied into each frame, so that a frame draws only what moved over
// it. On a software rasteriser the fill of the ground, the stands and the crowd is most of what a
// frame costs, and in a stage most of them never move.
//
// The picture is drawn again when the camera, the light, the picture's size or anything in it
// changes; a mesh joins it once it has stood still for a few frames, so what moves every frame is
// never in it. While the camera moves the picture is not used at all.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/mesh_batches.h"
#include "engine/render/mesh.h"

namespace engine {

// One opaque mesh of a camera's frame.
struct OpaqueDraw {
  const void* owner = nullptr;  // what draws it (its renderer), to know it again next frame
  std::shared_ptr<const Mesh> mesh;
  bool mirrored = false;  // its model turns the winding round
  float reach = 0;        // how far from the camera it reaches, for the order
  MeshInstance instance;
};

// What the picture shows besides its meshes; the same bits, the same picture.
struct StillView {
  float viewProjection[16] = {};
  float cameraPosition[3] = {};
  float light[9] = {};  // direction, colour, ambient
  float clear[4] = {};  // the camera's background colour, alpha 1
  std::int32_t clearFlags = 0;
  std::int32_t width = 0, height = 0;  // pixels
};

class StillLayer {
 public:
  // Frames a mesh, and the camera, must stand still before the picture takes them.
  static constexpr int kStillFrames = 8;
  // Frames between two redraws made only to take in meshes that have come to rest.
  static constexpr int kJoinGap = 30;

  StillLayer(const Gl& gl, Log& log) : gl(gl), log(log) {}
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;
  ~StillLayer();

  struct Plan {
    bool use = false;        // the frame starts from the picture
    bool redraw = false;     // the picture must first be drawn again, from the draws held
    std::vector<char> held;  // per draw: in the picture, not drawn on its own
  };
  // Sorts this frame's opaque draws of the first camera. Call once a frame.
  Plan Sort(const StillView& view, const std::vector<OpaqueDraw>& draws);

  // Makes the picture's buffers the target, `width` x `height`, viewport and scissor on all of
  // them. False when this context cannot make them; the layer is then never used again.
  bool BeginRedraw(int width, int height);
  // Back to the window's framebuffer.
  void EndRedraw();
  // Copies the picture's colour and depth into the window's framebuffer with its bottom left at
  // (`x`, `y`). False when this context cannot; the layer is then never used again and the frame
  // must be drawn the whole way.
  bool CopyTo(int x, int y);

 private:
  struct Entry {
    std::shared_ptr<const Mesh> mesh;  // kept, so a new mesh cannot take its address
    std::uint64_t version = 0;
    bool mirrored = false;
    MeshInstance instance{};
    int stillFrames = 0;  // frames it has been drawn the same way
    bool held = false;    // in the picture
    std::uint64_t seen = 0;
  };
  void Free();
  void DrainErrors() const;
  void GiveUp(const char* why);
  GLint WindowBits(GLenum attachment, GLenum size) const;
  bool MatchDepthAndStencil(GLenum& format) const;
  void MakeColor(int width, int height);

  const Gl& gl;
  Log& log;
  std::unordered_map<const void*, Entry> entries;
  std::uint64_t frame = 0;
  StillView lastView, builtView;
  int viewStillFrames = 0;
  bool built = false;  // the picture holds the entries marked held, seen as builtView
  int framesSinceBuild = 0;
  bool broken = false;       // this context cannot draw or copy the picture
  bool copyChecked = false;  // a copy into the buffers now held has been seen to work
  bool announced = false;
  GLuint framebuffer = 0;
  GLuint color = 0;  // a texture
  GLuint depth = 0;  // a renderbuffer
  int bufferWidth = 0, bufferHeight = 0;
};

}  // namespace engine
