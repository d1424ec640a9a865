#pragma once
// The interface's drawing, one command a shape, and a picture of the commands that have stayed the
// same for a few frames: drawn once into a see-through buffer of its own and blended into each
// frame over the rectangles they cover, at the place in the order where it leaves every shape
// that overlaps one of them on the side it was. A text's shadow, outline and glyphs, a button and
// its label, become one blend of a picture's pixels; on a software rasteriser the interface's
// layers of blended shapes cost as much as the rest of a frame.
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"

namespace engine {

struct RenderContext;
class ShaderProgram;

// Vertices streamed for the interface.
struct UiDrawVertex {
  float x, y;
  float u, v;
  std::uint8_t r, g, b, a;
};

// One shape of the interface, as the interface program draws it.
struct UiCommand {
  std::vector<UiDrawVertex> vertices;  // triangles, picture pixels from the bottom left
  float tint[4] = {1, 1, 1, 1};
  float size[2] = {1, 1};  // the shape's rectangle, pixels
  float radius = 0;        // its corners', pixels
  bool circle = false;
  GLuint texture = 0;  // none: 0
};

class InterfaceLayer {
 public:
  // Frames a command must stay the same before the picture takes it.
  static constexpr int kStillFrames = 8;
  // Fewest commands worth a picture: one alone costs as much to blend in as to draw.
  static constexpr int kFewestCommands = 2;
  // Frames between two redraws made only to take in more commands.
  static constexpr int kJoinGap = 30;

  InterfaceLayer(const Gl& gl, Log& log) : gl(gl), log(log) {}
  InterfaceLayer(const InterfaceLayer&) = delete;
  InterfaceLayer& operator=(const InterfaceLayer&) = delete;
  ~InterfaceLayer();

  // Draws this frame's commands in order with `program` in use (its screen and texture unit set)
  // into the picture's viewport of `context`. `textures` counts the changes of every texture the
  // commands name (TextCache::Changes, SpriteCache::Changes): a change makes the picture stale.
  void Draw(RenderContext& context, ShaderProgram& program, const std::vector<UiCommand>& commands,
            std::uint64_t textures);

  struct PixelRect {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1), pixels
    bool Overlaps(const PixelRect& o) const {
      return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
  };
  // Where among `commands` the picture of `held` (ascending indices, drawn with bounds
  // `heldBounds`) is blended in: before the command of the index returned, with every command not
  // held that overlaps a held one on the side of it it was; -1 when no place is.
  static int PlaceOf(const std::vector<int>& held, const std::vector<PixelRect>& heldBounds,
                     const std::vector<UiCommand>& commands, int width, int height);
  // The pixels a command's triangles may touch within `width` x `height`; false when none.
  static bool Bounds(const UiCommand& c, int width, int height, PixelRect& out);

 private:
  bool Build(RenderContext& context, ShaderProgram& program, const std::vector<UiCommand>& commands,
             const std::vector<int>& take);
  void Composite(RenderContext& context, ShaderProgram& program);
  void Free();

  const Gl& gl;
  Log& log;
  std::vector<UiCommand> last;  // the previous frame's
  std::vector<int> stable;      // per command: frames it has stayed the same
  bool built = false;           // the picture holds the commands of `held`
  std::vector<int> held;        // their indices, ascending
  std::vector<PixelRect> heldBounds;
  std::uint64_t builtTextures = 0;
  int framesSinceBuild = 0;
  int width = 0, height = 0;  // the picture's, pixels
  UiCommand picture;          // its rectangles, blended into the frame
  bool broken = false;        // this context cannot draw into a picture of its own
  GLuint framebuffer = 0, color = 0;
};

// Draws one command with `program` in use.
void DrawCommand(RenderContext& context, ShaderProgram& program, const UiCommand& command);

}  // namespace engine
