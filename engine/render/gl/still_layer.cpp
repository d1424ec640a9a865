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
  built = slowBuilt = false;
  Free();
}

void StillLayer::Free(Buffers& b) const {
  if (b.framebuffer)
    gl.DeleteFramebuffers(1, &b.framebuffer);
  if (b.color)
    gl.DeleteTextures(1, &b.color);
  if (b.depth)
    gl.DeleteRenderbuffers(1, &b.depth);
  b = {};
}

void StillLayer::Free() {
  Free(still);
  Free(slow);
  bufferWidth = bufferHeight = 0;
}

StillLayer::Plan StillLayer::Sort(const StillView& view, const std::vector<OpaqueDraw>& draws) {
  Plan plan;
  plan.place.assign(draws.size(), kInFrame);
  if (broken)
    return plan;
  ++frame;
  ++framesSinceBuild;
  viewStillFrames = SameView(view, lastView) ? viewStillFrames + 1 : 0;
  lastView = view;
  bool valid = built && SameView(view, builtView);
  bool slowValid = true;

  int held = 0, ready = 0;
  for (const OpaqueDraw& d : draws) {
    auto [it, added] = entries.try_emplace(d.owner);
    Entry& e = it->second;
    const bool followed = !added && e.seen + 1 == frame;
    e.changed = !(followed && e.mesh == d.mesh && e.version == d.mesh->Version() &&
                  e.mirrored == d.mirrored && SameInstance(e.instance, d.instance));
    if (!e.changed) {
      ++e.stillFrames;
    } else {
      // Moved, changed, new, or drawn twice this frame: whatever of it the pictures show is stale.
      if (e.held)
        valid = false;
      e.gap = followed ? e.stillFrames : 0;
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
    if (it->second.slow)
      slowValid = false;
    it = entries.erase(it);
  }

  const bool keep = valid && held > 0 && (ready == 0 || framesSinceBuild < kJoinGap);
  const bool rebuild = !keep && viewStillFrames >= kStillFrames && held + ready > 0;
  if (!keep && !rebuild) {
    built = slowBuilt = false;
    for (auto& [owner, e] : entries)
      e.held = e.slow = false;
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
  SortSlow(plan, slowValid && !rebuild);
  for (size_t i = 0; i < draws.size(); ++i) {
    const Entry& e = entries.find(draws[i].owner)->second;
    plan.place[i] = e.held ? kInStill : e.slow ? kInSlow : kInFrame;
  }
  return plan;
}

// The slow picture takes what is not in the still one and changes only now and then: it has
// stood still a while, now or before its last change. It is stale when one of them changed, came
// or went, or the still picture under it did.
void StillLayer::SortSlow(Plan& plan, bool valid) {
  bool stale = !slowBuilt || !valid;
  int count = 0;
  for (auto& [owner, e] : entries) {
    const bool now = !e.held && (e.stillFrames >= kSlowFrames || e.gap >= kSlowFrames);
    if (now != e.slow || (now && e.changed))
      stale = true;
    e.slow = now;
    count += now ? 1 : 0;
  }
  plan.slow = slowBuilt = count > 0;
  plan.slowRedraw = plan.slow && stale;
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

bool StillLayer::Make(Buffers& b) {
  gl.GenTextures(1, &b.color);
  gl.BindTexture(GL_TEXTURE_2D, b.color);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
#ifdef __EMSCRIPTEN__
  // WebGL 2 copies between buffers of one format: the page's canvas is RGBA.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bufferWidth, bufferHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                nullptr);
#else
  // A desktop window keeps its pixels blue first. Left to choose its own format for pixels given
  // so, the driver can take the window's, and then copy the picture into it as memory: Mesa's
  // software rasteriser otherwise draws every pixel of the copy through a shader, which cost more
  // than anything else in a frame but the interface.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bufferWidth, bufferHeight, 0, GL_BGRA,
                GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
#endif
  gl.BindTexture(GL_TEXTURE_2D, 0);
  gl.GenRenderbuffers(1, &b.depth);
  gl.BindRenderbuffer(GL_RENDERBUFFER, b.depth);
  gl.RenderbufferStorage(GL_RENDERBUFFER, depthFormat, bufferWidth, bufferHeight);
  gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
  gl.GenFramebuffers(1, &b.framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
  gl.FramebufferRenderbuffer(
      GL_FRAMEBUFFER,
      depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
      GL_RENDERBUFFER, b.depth);
  const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && gl.GetError() == GL_NO_ERROR)
    return true;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return false;
}

bool StillLayer::BeginRedraw(int width, int height) {
  if (broken)
    return false;
  if (!still.framebuffer || width != bufferWidth || height != bufferHeight) {
    Free();
    DrainErrors();
    if (!MatchDepthAndStencil(depthFormat)) {
      GiveUp("its window's depth buffer has no format a picture of its own can copy");
      return false;
    }
    bufferWidth = width;
    bufferHeight = height;
    if (!Make(still)) {
      GiveUp("it cannot draw into a picture of its own");
      return false;
    }
    copyChecked = false;
  } else {
    gl.BindFramebuffer(GL_FRAMEBUFFER, still.framebuffer);
  }
  gl.Viewport(0, 0, width, height);
  gl.Scissor(0, 0, width, height);
  return true;
}

bool StillLayer::BeginSlowRedraw() {
  if (broken || !still.framebuffer)
    return false;
  if (!slow.framebuffer) {
    DrainErrors();
    if (!Make(slow)) {
      GiveUp("it cannot draw into a second picture of its own");
      return false;
    }
    slowCopyChecked = false;
  }
  // The same size and formats, the same way up, no scissor: a copy of memory.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, still.framebuffer);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, slow.framebuffer);
  gl.Disable(GL_SCISSOR_TEST);
  gl.BlitFramebuffer(0, 0, bufferWidth, bufferHeight, 0, 0, bufferWidth, bufferHeight,
                     GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  gl.Enable(GL_SCISSOR_TEST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, slow.framebuffer);
  if (!CheckFirst(slowCopyChecked, "it cannot copy a picture of its own into another"))
    return false;
  gl.Viewport(0, 0, bufferWidth, bufferHeight);
  gl.Scissor(0, 0, bufferWidth, bufferHeight);
  return true;
}

void StillLayer::EndRedraw() {
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The first copy of a kind into buffers just made is checked once: asking for errors every frame
// would wait for the driver in a browser.
bool StillLayer::CheckFirst(bool& checked, const char* why) {
  if (checked)
    return true;
  if (gl.GetError() != GL_NO_ERROR) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    GiveUp(why);
    return false;
  }
  checked = true;
  return true;
}

bool StillLayer::CopyTo(int x, int y, bool fromSlow) {
  const Buffers& from = fromSlow ? slow : still;
  if (broken || !from.framebuffer)
    return false;
  if (!copyChecked)
    DrainErrors();
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Same size, same depth format, no scissor: a driver can copy the depth as it is, where a
  // scissored copy draws every pixel through a shader. The copy covers only the picture.
  // The pictures are drawn upside down and turned over here: drivers that keep a window's rows
  // from the top (Mesa does) then copy rows as they are, where a copy the right way up would
  // have to turn every row over.
  gl.Disable(GL_SCISSOR_TEST);
  gl.BlitFramebuffer(0, bufferHeight, bufferWidth, 0, x, y, x + bufferWidth, y + bufferHeight,
                     GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  gl.Enable(GL_SCISSOR_TEST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!CheckFirst(copyChecked, "it cannot copy a picture of its own into the window"))
    return false;
  if (!announced)
    log.Info("renderer: the meshes that stand still are drawn once, and copied into each frame");
  announced = true;
  return true;
}

}  // namespace engine
