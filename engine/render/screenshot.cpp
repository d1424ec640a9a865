#include "engine/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/atomic_file.h"
#include "engine/core/json_reader.h"
#include "engine/io/png_reader.h"
#include "engine/platform/library_entries.h"

namespace engine {

namespace {

using SavePngRw = int (*)(SDL_Surface* surface, SDL_RWops* to, int closeTo);

// SDL_image's PNG writer. On the desktop its library (with the JPEG, TIFF and WebP libraries it
// brings) is opened by the first screenshot saved, so that a window that saves none never maps
// them; in the browser it is linked in.
Result<SavePngRw> PngWriter() {
#ifdef __EMSCRIPTEN__
  return IMG_SavePNG_RW;
#else
  static const Result<SavePngRw> writer = []() -> Result<SavePngRw> {
    constexpr const char* kImageSoname = "libSDL2_image-2.0.so.0";
    const Result<void*> opened = OpenLibrary(kImageSoname, "screenshot");
    if (!opened)
      return opened.GetError();
    SavePngRw save = nullptr;
    const char* missing = nullptr;
    if (!BindEntry(*opened, "IMG_SavePNG_RW", save, missing))
      return Error{.what = std::string("screenshot: ") + kImageSoname + " has no " + missing};
    return save;
  }();
  return writer;
#endif
}

// The PNG as it is encoded, kept in memory, so the file is written as a whole (or not at all) and
// every write to it is checked: SDL's own file writer does not tell a full disk.
size_t AppendToBuffer(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(context->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}

bool EncodePng(SavePngRw save, SDL_Surface* surface, std::string& out) {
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
  const bool encoded = save(surface, writer, 1) == 0;
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  return encoded && out.compare(0, sizeof kSignature - 1, kSignature) == 0;
}

}  // namespace

Status SavePng(const std::string& file, std::span<const std::uint8_t> rgb, int width, int height) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3)
    return Error{.file = file, .what = "no picture to save"};
  // The surface only borrows the pixels; the encoder does not change them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgb.data()), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface)
    return Error{.file = file, .what = SDL_GetError()};
  const Result<SavePngRw> save = PngWriter();
  if (!save) {
    SDL_FreeSurface(surface);
    return Error{.file = file, .what = save.GetError().what};
  }
  std::string png;
  const bool encoded = EncodePng(*save, surface, png);
  SDL_FreeSurface(surface);
  if (!encoded)
    return Error{.file = file,
                 .what = std::string("the picture could not be encoded (") + SDL_GetError() + ")"};
  if (const Status written = WriteFileAtomically(file, png); !written)
    return Error{.file = file, .what = "could not be written (" + written.GetError().what + ")"};
  return {};
}

Result<RgbPicture> LoadPicture(const std::string& file) {
  const Result<std::string> bytes = ReadRegularFile(file);
  if (!bytes)
    return bytes.GetError();
  RgbPicture picture;
  int channels = 0;
  const Status read = ReadPngRows(
      file, *bytes,
      [&](const PngHeader& header) {
        picture.width = header.width;
        picture.height = header.height;
        channels = header.channels;
        picture.rgb.reserve(static_cast<size_t>(header.width) * header.height * 3);
      },
      [&](const std::uint8_t* row) {
        // Alpha is dropped, as a screenshot has none.
        for (int x = 0; x < picture.width; ++x, row += channels)
          picture.rgb.insert(picture.rgb.end(), row, row + 3);
      });
  if (!read)
    return read.GetError();
  return picture;
}

}  // namespace engine
