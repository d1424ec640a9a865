#pragma once
// The first camera's pictures of the opaque meshes that stand still, drawn into colour and depth
// buffers of their own and copied into each frame, so that a frame draws only what moved over
// them. On a software rasteriser the fill of the ground, the stands and the crowd is most of what
// a frame costs, and in a stage most of them never move.
//
// Two pictures: the still one holds what has stood still for a few frames and is drawn again
// only when the camera, the light, the picture's size or anything in it changes; the slow one is
// the still one with the meshes that change only now and then drawn over it (a crowd posed a few
// times a second), drawn again from the still one whenever one of them changes. What moves every
// frame is in neither. While the camera moves no picture is used at all.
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
  // Frames a mesh, and the camera, must stand still before the still picture takes them.
  static constexpr int kStillFrames = 8;
  // Frames between two redraws made only to take in meshes that have come to rest.
  static constexpr int kJoinGap = 30;
  // Frames a mesh must have stood still, now or before its last change, to be in the slow
  // picture: one that changes every frame or every other frame is drawn in the frame, as it
  // would cost a redraw of that picture nearly every frame.
  static constexpr int kSlowFrames = 2;

  StillLayer(const Gl& gl, Log& log) : gl(gl), log(log) {}
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;
  ~StillLayer();

  // Where a draw of the frame goes.
  enum Place : char {
    kInFrame = 0,  // drawn in the frame, over the picture
    kInStill = 1,  // in the still picture
    kInSlow = 2,   // in the slow picture
  };
  struct Plan {
    bool use = false;          // the frame starts from a picture
    bool redraw = false;       // the still picture must first be drawn again, from its draws
    bool slow = false;         // the frame starts from the slow picture rather than the still one
    bool slowRedraw = false;   // the slow picture must first be drawn again, from its draws
    std::vector<Place> place;  // per draw
  };
  // Sorts this frame's opaque draws of the first camera. Call once a frame.
  Plan Sort(const StillView& view, const std::vector<OpaqueDraw>& draws);

  // Makes the still picture's buffers the target, `width` x `height`, viewport and scissor on all
  // of them. False when this context cannot make them; the layer is then never used again.
  bool BeginRedraw(int width, int height);
  // Makes the slow picture's buffers the target, a copy of the still picture's, viewport and
  // scissor on all of them. Only after the still picture has been drawn at this size. False when
  // this context cannot; the layer is then never used again.
  bool BeginSlowRedraw();
  // Back to the window's framebuffer.
  void EndRedraw();
  // Copies the still picture's colour and depth, or the slow picture's when `slow`, into the
  // window's framebuffer with its bottom left at (`x`, `y`). False when this context cannot; the
  // layer is then never used again and the frame must be drawn the whole way.
  bool CopyTo(int x, int y, bool slow);

 private:
  struct Entry {
    std::shared_ptr<const Mesh> mesh;  // kept, so a new mesh cannot take its address
    std::uint64_t version = 0;
    bool mirrored = false;
    MeshInstance instance{};
    int stillFrames = 0;   // frames it has been drawn the same way
    int gap = 0;           // frames it had stood still before it last changed
    bool changed = false;  // this frame
    bool held = false;     // in the still picture
    bool slow = false;     // in the slow picture
    std::uint64_t seen = 0;
  };
  // A colour and depth buffer of the picture's size.
  struct Buffers {
    GLuint framebuffer = 0;
    GLuint color = 0;  // a texture
    GLuint depth = 0;  // a renderbuffer
  };
  // Marks the slow picture's entries; `valid` when what it was drawn from is all still there.
  void SortSlow(Plan& plan, bool valid);
  void Free();
  void Free(Buffers& b) const;
  bool Make(Buffers& b);
  void DrainErrors() const;
  void GiveUp(const char* why);
  GLint WindowBits(GLenum attachment, GLenum size) const;
  bool MatchDepthAndStencil(GLenum& format) const;
  bool CheckFirst(bool& checked, const char* why);

  const Gl& gl;
  Log& log;
  std::unordered_map<const void*, Entry> entries;
  std::uint64_t frame = 0;
  StillView lastView, builtView;
  int viewStillFrames = 0;
  bool built = false;      // the still picture holds the entries marked held, seen as builtView
  bool slowBuilt = false;  // the slow picture holds the still one and the entries marked slow
  int framesSinceBuild = 0;
  bool broken = false;           // this context cannot draw or copy the pictures
  bool copyChecked = false;      // a copy into the window from the buffers now held has worked
  bool slowCopyChecked = false;  // so has a copy of the still picture into the slow one
  bool announced = false;
  Buffers still, slow;
  GLenum depthFormat = 0;
  int bufferWidth = 0, bufferHeight = 0;
};

}  // namespace engine
