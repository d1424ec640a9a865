#pragma once
// A linked GL program and its uniforms by name.
#include <map>
#include <string>

#include "engine/render/gl/gl_api.h"

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Attribute locations are bound in the order of `attributes` (0, 1, 2...).
  bool Build(const Gl& gl, const char* vertexSource, const char* fragmentSource,
             std::initializer_list<const char*> attributes, std::string& error);
  void Use() const { gl->UseProgram(program); }
  GLint Uniform(const char* name);

 private:
  const Gl* gl = nullptr;
  GLuint program = 0;
  std::map<std::string, GLint> uniforms;
};

// A vertex array with one buffer that is refilled every draw (lines, trails, particles, UI quads).
class StreamBuffer {
 public:
  struct Attribute {
    GLint size;   // floats, or bytes for normalised bytes
    GLenum type;  // GL_FLOAT or GL_UNSIGNED_BYTE (normalised)
    int offset;   // bytes into the vertex
  };
  StreamBuffer() = default;
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;
  ~StreamBuffer();

  void Create(const Gl& gl, int stride, std::initializer_list<Attribute> attributes);
  // Uploads `bytes` and draws them as `mode` (GL_TRIANGLES...).
  void Draw(const void* data, size_t bytes, int vertexCount, GLenum mode);

 private:
  const Gl* gl = nullptr;
  GLuint vao = 0, vbo = 0;
};

}  // namespace engine
