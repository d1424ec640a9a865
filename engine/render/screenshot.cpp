/*
 * Moves pictures between packed RGB rows and image files by way of SDL surfaces. Saving wraps the
 * caller's pixels in a surface, while loading decodes the file, converts it to 24-bit RGB and
 * copies the rows out. On failure both return false with the file's name in `error`.
 */
#include "engine/render/screenshot.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool SavePng(const std::string& file, const std::vector<std::uint8_t>& rgb, int width, int height,
             std::string& error) {
  // The product is taken in size_t, so it does not overflow int for a large picture.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
    error = file + ": no picture to save";
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG does not change them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgb.data()), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    error = file + ": " + SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok)
    error = file + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadPicture(const std::string& file, std::vector<std::uint8_t>& rgb, int& width, int& height,
                 std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    error = file + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  // The conversion made a surface of its own, so the loaded one can go now, before the failure
  // check.
  SDL_FreeSurface(loaded);
  if (!converted) {
    error = file + ": " + SDL_GetError();
    return false;
  }
  width = converted->w;
  height = converted->h;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Surface rows may be padded, so the source advances by pitch while the output stays packed: 5
    // pixels are 15 bytes, though the pitch may be 16.
    const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch;
    std::copy_n(row, static_cast<size_t>(width) * 3,
                rgb.begin() + static_cast<long>(y) * width * 3);
  }
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace engine
