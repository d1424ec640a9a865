// The smallest page that does what the game's page must before its first picture: an SDL2
// window on the page's canvas with a WebGL 2 context, cleared and shown once. The web start-up
// benchmark measures the game's page against it.
#include <cstdio>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Window* window = nullptr;

void Frame() {
  glClearColor(0.2f, 0.4f, 0.8f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  emscripten_cancel_main_loop();
  EM_ASM({ console.log("first frame " + performance.now()); });
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_page: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window = SDL_CreateWindow("Stadium", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 414, 736,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window || !SDL_GL_CreateContext(window)) {
    std::fprintf(stderr, "bare_page: %s\n", SDL_GetError());
    return 1;
  }
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
