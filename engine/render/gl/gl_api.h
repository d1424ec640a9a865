/*
 * Declares a table of OpenGL function pointers from a single macro list. The list is expanded
 * twice: here, to declare one member of Gl for each entry, and in Gl::Load, to look each one up by
 * name and store it. Because both come from the same list, a member cannot be declared without
 * also being loaded. The pointers are null until Load has run, so it has to come before the first
 * call through the table, and its result tells whether the whole table was filled.
 */
#pragma once
// OpenGL 3.3 core entry points (in the browser the same calls of OpenGL ES 3.0, WebGL 2), fetched
// from the context once it exists. Only the renderer's own files include this; nothing else of the
// engine sees GL. Every entry point listed here is in both, so one table serves both.
#include <GL/glcorearb.h>

namespace engine {

// Each entry gives the pointer type and the function's name without its gl prefix. Load builds the
// lookup string from that name, so Clear is fetched as "glClear"; a misspelt name still compiles
// and shows up only as a missing entry at run time. The type has to belong to the same function,
// since Load casts the address to whatever is written here and the compiler cannot notice a
// mismatch. X supplies its own semicolons, so the entries have none between them. Every line but
// the last needs its closing backslash, and a line comment inside the list would swallow the
// entries after it.
#define STADIUM_GL_FUNCTIONS(X)                                                        \
  X(PFNGLCLEARPROC, Clear)                                                             \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                                   \
  X(PFNGLVIEWPORTPROC, Viewport)                                                       \
  X(PFNGLSCISSORPROC, Scissor)                                                         \
  X(PFNGLENABLEPROC, Enable)                                                           \
  X(PFNGLDISABLEPROC, Disable)                                                         \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                     \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                                     \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                     \
  X(PFNGLCULLFACEPROC, CullFace)                                                       \
  X(PFNGLFRONTFACEPROC, FrontFace)                                                     \
  X(PFNGLGETERRORPROC, GetError)                                                       \
  X(PFNGLGETSTRINGPROC, GetString)                                                     \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                                   \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                                   \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                 \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                   \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                             \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                   \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                   \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                         \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                   \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                         \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                 \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                           \
  X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f)                                           \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                   \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                               \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                             \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                 \
  X(PFNGLCREATESHADERPROC, CreateShader)                                               \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                               \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                               \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                             \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                 \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                       \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                             \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                             \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                               \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                 \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                               \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                     \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                   \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                   \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                     \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                     \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                                     \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                                     \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                                     \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                       \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                       \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                                 \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                           \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                                 \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                             \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                   \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                             \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                 \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                         \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                         \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                               \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                           \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                       \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                 \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                       \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                 \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// The entry points of one context; `gl.Clear(...)` calls glClear.
struct Gl {
// Turns an entry into a member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear = nullptr;
// and the call gl.Clear(mask) then goes through that pointer. Leaving out the gl prefix keeps the
// members apart from the global names of the API. The null default lets Load's result be told from
// an entry not yet fetched, but calling through a null member is undefined, so nothing may be
// drawn before Load succeeds.
#define STADIUM_GL_MEMBER(type, name) type name = nullptr;
  // Members appear in the order of the list, which is also the order Load searches in, so the name
  // it reports is the first absent one in that order. It goes on after a miss: the entries that
  // were found are set even when it returns false. The helper macro is dropped right after use,
  // while the list itself has to stay defined because gl_api.cpp expands it again. The struct
  // holds plain pointers and owns nothing, so copying or destroying it leaves the context
  // untouched.
  STADIUM_GL_FUNCTIONS(STADIUM_GL_MEMBER)
#undef STADIUM_GL_MEMBER

  // Fetches every entry point through `getProc` (SDL_GL_GetProcAddress); false names the first
  // one missing in `missing`.
  bool Load(void* (*getProc)(const char*), const char*& missing);
};

}  // namespace engine
