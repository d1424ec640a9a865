#include "engine/render/screenshot.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/atomic_file.h"

namespace engine {

namespace {

// The PNG as it is encoded, kept in memory, so the file is written as a whole (or not at all) and
// every write to it is checked: SDL's own file writer does not tell a full disk.
size_t AppendToBuffer(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(context->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}

bool EncodePng(SDL_Surface* surface, std::string& out) {
  SDL_RWops* writer = SDL_AllocRW();
  if (!writer)
    return false;
  writer->type = SDL_RWOPS_UNKNOWN;
  writer->write = AppendToBuffer;
  writer->size = [](SDL_RWops*) -> Sint64 { return -1; };
  writer->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  writer->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  writer->close = [](SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
  };
  writer->hidden.unknown.data1 = &out;
  const bool encoded = IMG_SavePNG_RW(surface, writer, 1) == 0;
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  return encoded && out.compare(0, sizeof kSignature - 1, kSignature) == 0;
}

}  // namespace

Status SavePng(const std::string& file, const std::vector<std::uint8_t>& rgb, int width,
               int height) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3)
    return Error{.file = file, .what = "no picture to save"};
  // The surface only borrows the pixels; the encoder does not change them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgb.data()), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface)
    return Error{.file = file, .what = SDL_GetError()};
  std::string png;
  const bool encoded = EncodePng(surface, png);
  SDL_FreeSurface(surface);
  if (!encoded)
    return Error{.file = file,
                 .what = std::string("the picture could not be encoded (") + IMG_GetError() + ")"};
  if (const Status written = WriteFileAtomically(file, png); !written)
    return Error{.file = file, .what = "could not be written (" + written.GetError().what + ")"};
  return {};
}

Result<RgbPicture> LoadPicture(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded)
    return Error{.file = file, .what = IMG_GetError()};
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!converted)
    return Error{.file = file, .what = SDL_GetError()};
  RgbPicture picture;
  picture.width = converted->w;
  picture.height = converted->h;
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch;
    std::copy_n(row, static_cast<size_t>(picture.width) * 3,
                picture.rgb.begin() + static_cast<long>(y) * picture.width * 3);
  }
  SDL_FreeSurface(converted);
  return picture;
}

}  // namespace engine
