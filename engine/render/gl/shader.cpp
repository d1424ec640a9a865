/*
 * Compiles and links GL programs and streams vertices to them. A LazyProgram builds its
 * ShaderProgram at the first request and remembers the outcome, so later requests cost nothing,
 * even after a failure. A StreamBuffer likewise makes its GL objects at its first real draw, then
 * refills them at each one. Programs and buffers keep a pointer to the Gl they were made with and
 * delete through it, so it must outlive them.
 */
#include "engine/render/gl/shader.h"

#include "engine/core/log.h"
#include "engine/render/gl/shaders.h"

namespace engine {

namespace {

Result<GLuint> Compile(const Gl& gl, GLenum kind, const char* source) {
  const GLuint shader = gl.CreateShader(kind);
  const char* parts[] = {shaders::kVersion, source};
  gl.ShaderSource(shader, 2, parts, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so the text ends properly even when the driver reports a log
    // length of 0.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    gl.GetShaderInfoLog(shader, length, nullptr, text.data());
    gl.DeleteShader(shader);
    return Error{.what = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                         " shader: " + text.data()};
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program)
    gl->DeleteProgram(program);
}

Status ShaderProgram::Build(const Gl& g, const char* vertexSource, const char* fragmentSource,
                            const std::vector<const char*>& attributes) {
  gl = &g;
  const Result<GLuint> vs = Compile(g, GL_VERTEX_SHADER, vertexSource);
  if (!vs)
    return vs.GetError();
  const Result<GLuint> fs = Compile(g, GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    g.DeleteShader(*vs);
    return fs.GetError();
  }
  program = g.CreateProgram();
  g.AttachShader(program, *vs);
  g.AttachShader(program, *fs);
  GLuint location = 0;
  // Locations follow the list's order (the third name gets 2) and must match the indices
  // StreamBuffer::Create counts up. They take effect only at linking, so they are bound before it.
  for (const char* name : attributes)
    g.BindAttribLocation(program, location++, name);
  g.LinkProgram(program);
  // The program still holds both shaders, so GL only marks them here and frees them along with it.
  g.DeleteShader(*vs);
  g.DeleteShader(*fs);
  GLint ok = 0;
  g.GetProgramiv(program, GL_LINK_STATUS, &ok);
  // The program's handle stays set after a failed link; the destructor deletes it.
  if (!ok) {
    char text[1024] = {};
    g.GetProgramInfoLog(program, sizeof text, nullptr, text);
    return Error{.what = std::string("shader link: ") + text};
  }
  return {};
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end())
    return it->second;
  // A name the program doesn't use gives -1, which is kept too; GL ignores values set at -1.
  const GLint location = gl->GetUniformLocation(program, name);
  uniforms.emplace(name, location);
  return location;
}

LazyProgram::LazyProgram(const char* vertexSource, const char* fragmentSource,
                         std::vector<const char*> attributes)
    : vertexSource(vertexSource),
      fragmentSource(fragmentSource),
      attributes(std::move(attributes)) {}

Status LazyProgram::Build(const Gl& gl) {
  if (state == State::Unbuilt) {
    outcome = program.Build(gl, vertexSource, fragmentSource, attributes);
    state = outcome ? State::Built : State::Failed;
  }
  return outcome;
}

ShaderProgram* LazyProgram::Get(const Gl& gl, Log& log) {
  // A failure is logged only by the call that did the building, so a missing program doesn't fill
  // the log frame after frame.
  if (state == State::Unbuilt) {
    if (const Status built = Build(gl); !built)
      log.Error("renderer: " + built.GetError().Text() + "; what it draws is left out");
  }
  return state == State::Built ? &program : nullptr;
}

StreamBuffer::~StreamBuffer() {
  if (vbo)
    gl->DeleteBuffers(1, &vbo);
  if (vao)
    gl->DeleteVertexArrays(1, &vao);
}

void StreamBuffer::Create(const Gl& g) {
  gl = &g;
  g.GenVertexArrays(1, &vao);
  g.GenBuffers(1, &vbo);
  g.BindVertexArray(vao);
  g.BindBuffer(GL_ARRAY_BUFFER, vbo);
  GLuint index = 0;
  for (const Attribute& a : attributes) {
    g.EnableVertexAttribArray(index);
    // Bytes are normalized, so 255 reaches the shader as 1.0; other types arrive as they are. The
    // call also ties the bound vbo to the vao.
    g.VertexAttribPointer(index, a.size, a.type, a.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                          stride, reinterpret_cast<const void*>(static_cast<intptr_t>(a.offset)));
    ++index;
  }
  g.BindVertexArray(0);
}

void StreamBuffer::Draw(const Gl& g, const void* data, size_t bytes, int vertexCount, GLenum mode) {
  // With no vertices, nothing is made or uploaded, so callers may pass an empty list.
  if (vertexCount <= 0)
    return;
  if (!vao)
    Create(g);
  g.BindVertexArray(vao);
  // Binding the vao doesn't restore GL_ARRAY_BUFFER, which BufferData writes to.
  g.BindBuffer(GL_ARRAY_BUFFER, vbo);
  g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
  g.DrawArrays(mode, 0, vertexCount);
  g.BindVertexArray(0);
}

}  // namespace engine
