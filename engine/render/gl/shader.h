#pragma once
// Linked GL programs and their uniforms by name, and the vertex streams drawn with them.
#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/gl/gl_api.h"

namespace engine {

class Log;

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Attribute locations are bound in the order of `attributes` (0, 1, 2...). The Error gives the
  // driver's compile or link log.
  Status Build(const Gl& gl, const char* vertexSource, const char* fragmentSource,
               const std::vector<const char*>& attributes);
  void Use() const { gl->UseProgram(program); }
  GLint Uniform(const char* name);

 private:
  const Gl* gl = nullptr;
  GLuint program = 0;
  std::map<std::string, GLint> uniforms;
};

// A program built the first time a frame needs it, as a software rasteriser spends a good part of
// start-up on each one. One that does not build is reported once and not tried again.
class LazyProgram {
 public:
  LazyProgram(const char* vertexSource, const char* fragmentSource,
              std::vector<const char*> attributes);

  // Builds the program now if it is not yet, or says why it cannot be (again if asked again).
  Status Build(const Gl& gl);
  // The program, built on first use; null (logged the first time) when it cannot be.
  ShaderProgram* Get(const Gl& gl, Log& log);

 private:
  enum class State { Unbuilt, Built, Failed };
  const char* vertexSource;
  const char* fragmentSource;
  std::vector<const char*> attributes;
  State state = State::Unbuilt;
  Status outcome;  // of the one build tried
  ShaderProgram program;
};

// A vertex array with one buffer that is refilled every draw (lines, trails, particles, UI quads).
// The GL objects are made on the first draw, so a frame without such geometry costs nothing.
class StreamBuffer {
 public:
  struct Attribute {
    GLint size;   // floats, or bytes for normalised bytes
    GLenum type;  // GL_FLOAT or GL_UNSIGNED_BYTE (normalised)
    int offset;   // bytes into the vertex
  };
  StreamBuffer(int stride, std::initializer_list<Attribute> attributes)
      : stride(stride), attributes(attributes) {}
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;
  ~StreamBuffer();

  // Uploads `bytes` and draws them as `mode` (GL_TRIANGLES...).
  void Draw(const Gl& gl, const void* data, size_t bytes, int vertexCount, GLenum mode);

 private:
  void Create(const Gl& gl);

  int stride;
  std::vector<Attribute> attributes;
  const Gl* gl = nullptr;
  GLuint vao = 0, vbo = 0;
};

}  // namespace engine
