#pragma once
// For tests that open a real window: whether there is a display to open it on, a run that saves
// one frame, and the pixels of a saved screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/window_run.h"
#include "engine/render/screenshot.h"

namespace testing_support {

inline bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

// A window's run, without sound and at a fixed 60 frames a second, that saves the frame at `at`
// seconds into the temporary folder as `file`.
inline engine::WindowRunDef ScreenshotRun(const std::string& file, float at) {
  engine::WindowRunDef run;
  run.screenshotPath = (std::filesystem::temp_directory_path() / file).string();
  run.screenshotAt = at;
  run.fixedFrameTime = 1.0f / 60;
  run.audio = false;
  return run;
}

struct Rgb {
  int r, g, b;
};

// Each channel within `tolerance` of the wanted one: software GL rounds blends its own way.
inline bool Near(const Rgb& got, const Rgb& want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

struct Picture {
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  // Reads a saved picture; false, with the reason as a failure of the test, when it cannot.
  bool Load(const std::string& file) {
    engine::Result<engine::RgbPicture> loaded = engine::LoadPicture(file);
    if (!loaded) {
      ADD_FAILURE() << loaded.GetError().Text();
      return false;
    }
    rgb = std::move(loaded->rgb);
    width = loaded->width;
    height = loaded->height;
    return true;
  }
  Rgb At(int x, int y) const {  // y from the top
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// How many pixels of two pictures of one size differ by more than `tolerance` in a channel.
inline int CountDiffering(const Picture& a, const Picture& b, int tolerance) {
  int differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!Near(a.At(x, y), b.At(x, y), tolerance))
        ++differing;
    }
  }
  return differing;
}

}  // namespace testing_support
