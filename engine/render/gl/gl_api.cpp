#include "engine/render/gl/gl_api.h"

namespace engine {

bool Gl::Load(void* (*getProc)(const char*), const char*& missing) {
  missing = nullptr;
// `type` is a type, which cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define STADIUM_GL_LOAD(type, name)                   \
  name = reinterpret_cast<type>(getProc("gl" #name)); \
  if (!name && !missing)                              \
    missing = "gl" #name;
  STADIUM_GL_FUNCTIONS(STADIUM_GL_LOAD)
#undef STADIUM_GL_LOAD
  // NOLINTEND(bugprone-macro-parentheses)
  return missing == nullptr;
}

}  // namespace engine
