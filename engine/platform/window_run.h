#pragma once
// The windowed run: a portrait window with an OpenGL 3.3 context, real-time frames, the mouse or a
// touch as the pointer, the speakers, and a controller's rumble for vibration.
#include <string>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace engine {

struct WindowRunDef {
  int width = 414;  // window size, in the desktop's points
  int height = 736;
  std::string title = "Stadium";
  bool resizable = true;
  std::string screenshotPath;  // when set: save the picture at screenshotAt, then stop
  float screenshotAt = 0;      // game seconds
  float secondsLimit = 0;      // game seconds after which the run stops; 0: no limit
  int frameRate = 60;          // frames per second when the game has not asked for a rate
  bool audio = true;           // open the audio device
  RenderDef render;            // fonts
};

// Opens the window and runs frames until the engine is asked to quit (the window closed, the
// screenshot taken, the time limit, or the game itself). Returns 0, or 1 when there is no display
// or no usable OpenGL (after one line on standard error), or when the screenshot cannot be saved.
int RunWindowed(Engine& engine, const WindowRunDef& def);

}  // namespace engine
