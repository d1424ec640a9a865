// The smallest SDL2 + OpenGL program that does what the game's start-up must: open the same
// portrait window with a 3.3 core context, clear it, present one frame and exit. The start-up
// benchmark measures the game against it, up to the line this writes on standard error once the
// frame is on the screen (as the game's screenshot run writes one for its frame).
//
//   bare_window [--picture] [--window WxH] [--seconds S] [--rate FPS]
// With --picture the frame also draws one window-sized mipmapped RGB picture, blended, through a
// shader: what any program must add to show a picture, which on a software rasteriser costs
// compiling and loading the shader's code. The benchmark reports it beside the bare window, for
// reference only.
// With --seconds it goes on clearing and presenting frames for S seconds, paced to FPS frames a
// second (60 unless given) as the game paces its own, then writes how many it presented: the
// window cost benchmark's baseline. --window sets the window's size in points (414x736).
#define GL_GLEXT_PROTOTYPES 1
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

namespace {

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

void DrawPicture(int width, int height) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, R"(#version 330 core
in vec2 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
})"));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vec4(1.0, 1.0, 1.0, 0.5);
})"));
  glBindAttribLocation(program, 0, "aPosition");
  glLinkProgram(program);
  glUseProgram(program);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 200);
  for (int level = 0, w = width, h = height;; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (w == 1 && h == 1)
      break;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

struct Options {
  bool picture = false;
  int width = 414, height = 736;  // the window, points
  double seconds = 0;             // how long to go on presenting; 0 for one frame
  double rate = 60;               // frames a second while going on
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--picture") == 0) {
      o.picture = true;
    } else if (std::strcmp(argv[i], "--window") == 0 && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 1 || o.height < 1)
        return false;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
      o.seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--rate") == 0 && hasValue) {
      o.rate = std::atof(argv[++i]);
      if (!(o.rate > 0))
        return false;
    } else {
      return false;
    }
  }
  return true;
}

// Clears and presents frames until `seconds` have passed, each frame waiting out the rest of its
// share of a second as the game's loop does, and says how many it presented.
void PresentFor(SDL_Window* window, double seconds, double rate) {
  SDL_GL_SetSwapInterval(0);  // as the game: its own pacing, not the display's
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  long frames = 0;
  for (;;) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (static_cast<double>(frameStart - start) / frequency >= seconds)
      break;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    ++frames;
    const double wait =
        1.0 / rate - static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    if (wait > 0.001)
      SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  std::fprintf(stderr, "bare_window: %ld frames presented in %.3f s\n", frames,
               static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bare_window [--picture] [--window WxH] [--seconds S] [--rate FPS]\n");
    return 2;
  }
  const bool picture = options.picture;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(
      "Stadium", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  glClearColor(0.2f, 0.4f, 0.8f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (picture) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    DrawPicture(width, height);
  }
  SDL_GL_SwapWindow(window);
  std::fprintf(stderr, "bare_window: the frame is on the screen\n");
  if (options.seconds > 0)
    PresentFor(window, options.seconds, options.rate);
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
