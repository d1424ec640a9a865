#include "engine/render/gl/still_layer.h"

#include <cstring>
#include <string>

namespace engine {

namespace {

// Compared bit for bit on purpose: any change of a bit is a change of the picture (a -0 for a 0
// only costs a redraw, and a NaN stays equal to itself). Both are plain 4-byte members with no
// padding between them, so every byte compared is a member's.
static_assert(sizeof(StillView) == 35 * 4, "StillView has padding");
static_assert(sizeof(MeshInstance) == 31 * sizeof(float), "MeshInstance has padding");

bool SameView(const StillView& a, const StillView& b) {
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bitwise on purpose, see above
  return std::memcmp(&a, &b, sizeof(StillView)) == 0;
}

bool SameInstance(const MeshInstance& a, const MeshInstance& b) {
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bitwise on purpose, see above
  return std::memcmp(&a, &b, sizeof(MeshInstance)) == 0;
}

}  // namespace

void StillLayer::DrainErrors() const {
  // Bounded: a lost context may go on reporting.
  for (int i = 0; i < 8 && gl.GetError() != GL_NO_ERROR; ++i) {
  }
}

StillLayer::~StillLayer() {
  Free();
}

void StillLayer::GiveUp(const char* why) {
  log.Info(std::string("renderer: every frame is drawn whole: ") + why);
  broken = true;
  built = false;
  Free();
}

void StillLayer::Free() {
  if (framebuffer)
    gl.DeleteFramebuffers(1, &framebuffer);
  if (color)
    gl.DeleteTextures(1, &color);
  if (depth)
    gl.DeleteRenderbuffers(1, &depth);
  framebuffer = color = depth = 0;
  bufferWidth = bufferHeight = 0;
}

StillLayer::Plan StillLayer::Sort(const StillView& view, const std::vector<OpaqueDraw>& draws) {
  Plan plan;
  plan.held.assign(draws.size(), 0);
  if (broken)
    return plan;
  ++frame;
  ++framesSinceBuild;
  viewStillFrames = SameView(view, lastView) ? viewStillFrames + 1 : 0;
  lastView = view;
  bool valid = built && SameView(view, builtView);

  int held = 0, ready = 0;
  for (const OpaqueDraw& d : draws) {
    auto [it, added] = entries.try_emplace(d.owner);
    Entry& e = it->second;
    const bool same = !added && e.seen + 1 == frame && e.mesh == d.mesh &&
                      e.version == d.mesh->Version() && e.mirrored == d.mirrored &&
                      SameInstance(e.instance, d.instance);
    if (same) {
      ++e.stillFrames;
    } else {
      // Moved, changed, new, or drawn twice this frame: whatever of it the picture shows is stale.
      if (e.held)
        valid = false;
      e.mesh = d.mesh;
      e.version = d.mesh->Version();
      e.mirrored = d.mirrored;
      e.instance = d.instance;
      e.stillFrames = 0;
      e.held = false;
    }
    e.seen = frame;
    if (e.held)
      ++held;
    else if (e.stillFrames >= kStillFrames)
      ++ready;
  }
  // What was drawn before and is not now (gone, hidden, out of the camera's layers) leaves.
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.seen == frame) {
      ++it;
      continue;
    }
    if (it->second.held)
      valid = false;
    it = entries.erase(it);
  }

  const bool keep = valid && held > 0 && (ready == 0 || framesSinceBuild < kJoinGap);
  const bool rebuild = !keep && viewStillFrames >= kStillFrames && held + ready > 0;
  if (!keep && !rebuild) {
    built = false;
    for (auto& [owner, e] : entries)
      e.held = false;
    return plan;
  }
  if (rebuild) {
    for (auto& [owner, e] : entries)
      e.held = e.stillFrames >= kStillFrames;
    built = true;
    builtView = view;
    framesSinceBuild = 0;
    plan.redraw = true;
  }
  plan.use = true;
  for (size_t i = 0; i < draws.size(); ++i)
    plan.held[i] = entries.find(draws[i].owner)->second.held ? 1 : 0;
  return plan;
}

// Bits of `size` (a pname) in the window's `attachment`; 0 when it has none.
GLint StillLayer::WindowBits(GLenum attachment, GLenum size) const {
  GLint type = GL_NONE, bits = 0;
  gl.GetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                         GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type != GL_NONE)
    gl.GetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, size, &bits);
  return bits;
}

bool StillLayer::MatchDepthAndStencil(GLenum& format) const {
  // A copy of depth needs both buffers in the same format, so the picture's is the window's.
  const GLint depthBits = WindowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  const GLint stencilBits = WindowBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
  const GLint depthType = WindowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE);
  if (gl.GetError() != GL_NO_ERROR)
    return false;
  if (depthBits == 24 && stencilBits == 8)
    format = GL_DEPTH24_STENCIL8;
  else if (depthBits == 24 && stencilBits == 0)
    format = GL_DEPTH_COMPONENT24;
  else if (depthBits == 16 && stencilBits == 0)
    format = GL_DEPTH_COMPONENT16;
  else if (depthBits == 32 && stencilBits == 0)
    format = depthType == GL_FLOAT ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT32;
  else
    return false;
  return true;
}

void StillLayer::MakeColor(int width, int height) {
  gl.GenTextures(1, &color);
  gl.BindTexture(GL_TEXTURE_2D, color);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
#ifdef __EMSCRIPTEN__
  // WebGL 2 copies between buffers of one format: the page's canvas is RGBA.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
  // A desktop window keeps its pixels blue first. Left to choose its own format for pixels given
  // so, the driver can take the window's, and then copy the picture into it as memory: Mesa's
  // software rasteriser otherwise draws every pixel of the copy through a shader, which cost more
  // than anything else in a frame but the interface.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                nullptr);
#endif
  gl.BindTexture(GL_TEXTURE_2D, 0);
}

bool StillLayer::BeginRedraw(int width, int height) {
  if (broken)
    return false;
  if (!framebuffer || width != bufferWidth || height != bufferHeight) {
    Free();
    DrainErrors();
    GLenum depthFormat = 0;
    if (!MatchDepthAndStencil(depthFormat)) {
      GiveUp("its window's depth buffer has no format a picture of its own can copy");
      return false;
    }
    MakeColor(width, height);
    gl.GenRenderbuffers(1, &depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    gl.FramebufferRenderbuffer(
        GL_FRAMEBUFFER,
        depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
        GL_RENDERBUFFER, depth);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete || gl.GetError() != GL_NO_ERROR) {
      gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
      GiveUp("it cannot draw into a picture of its own");
      return false;
    }
    bufferWidth = width;
    bufferHeight = height;
    copyChecked = false;
  } else {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  gl.Viewport(0, 0, width, height);
  gl.Scissor(0, 0, width, height);
  return true;
}

void StillLayer::EndRedraw() {
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool StillLayer::CopyTo(int x, int y) {
  if (broken || !framebuffer)
    return false;
  if (!copyChecked) {
    DrainErrors();
  }
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Same size, same depth format, no scissor: a driver can copy the depth as it is, where a
  // scissored copy draws every pixel through a shader. The copy covers only the picture.
  // The picture is drawn upside down and turned over here: drivers that keep a window's rows
  // from the top (Mesa does) then copy rows as they are, where a copy the right way up would
  // have to turn every row over.
  gl.Disable(GL_SCISSOR_TEST);
  gl.BlitFramebuffer(0, bufferHeight, bufferWidth, 0, x, y, x + bufferWidth, y + bufferHeight,
                     GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  gl.Enable(GL_SCISSOR_TEST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!copyChecked) {
    // Checked once: asking for errors every frame would wait for the driver in a browser.
    if (gl.GetError() != GL_NO_ERROR) {
      GiveUp("it cannot copy a picture of its own into the window");
      return false;
    }
    if (!announced)
      log.Info("renderer: the meshes that stand still are drawn once, and copied into each frame");
    announced = true;
    copyChecked = true;
  }
  return true;
}

}  // namespace engine
