#include "engine/render/gl/picture_reader.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/json_reader.h"

namespace engine {

PictureLevels ReadPicture(const std::string& file, int width, int height) {
  PictureLevels out;
  // Read through the regular-file check first: a pipe in a picture's place would hold the reader,
  // and with it the frame that waits for the picture, for ever.
  const Result<std::string> read = ReadRegularFile(file);
  if (!read) {
    out.error = read.GetError().Text();
    return out;
  }
  const std::string& bytes = *read;
  SDL_Surface* surface =
      IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!surface) {
    out.error = IMG_GetError();
    return out;
  }
  // Pictures without alpha (most PNGs here) are kept as they are; others go through one
  // conversion.
  const bool rgb = surface->format->format == SDL_PIXELFORMAT_RGB24;
  SDL_Surface* pixels =
      rgb ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!pixels) {
    out.error = SDL_GetError();
    SDL_FreeSurface(surface);
    return out;
  }
  out.fileWidth = pixels->w;
  out.fileHeight = pixels->h;
  out.channels = rgb ? 3 : 4;
  // Without a size asked the picture is kept at its own.
  const auto covers = [width, height](const MipLevel& level) {
    return width > 0 && height > 0 && !level.pixels.empty() && level.width >= width &&
           level.height >= height;
  };
  const auto* data = static_cast<const std::uint8_t*>(pixels->pixels);
  MipLevel first = width > 0 && height > 0
                       ? HalvePicture(data, pixels->w, pixels->h, pixels->pitch, out.channels)
                       : MipLevel{};
  MipLevel second;
  if (!covers(first)) {
    // Shown at its own size or larger: kept whole, the half already made below it.
    second = std::move(first);
    first = MipLevel{};
    first.width = pixels->w;
    first.height = pixels->h;
    const size_t row = static_cast<size_t>(pixels->w) * out.channels;
    first.pixels.resize(row * pixels->h);
    for (int y = 0; y < pixels->h; ++y) {
      std::memcpy(first.pixels.data() + row * y, data + static_cast<size_t>(pixels->pitch) * y,
                  row);
    }
  }
  // The decoded picture is let go before the smaller levels are made.
  if (pixels != surface)
    SDL_FreeSurface(pixels);
  SDL_FreeSurface(surface);
  out.levels.push_back(std::move(first));
  if (!second.pixels.empty())
    out.levels.push_back(std::move(second));
  for (;;) {
    const MipLevel& last = out.levels.back();
    MipLevel half = HalvePicture(last.pixels.data(), last.width, last.height,
                                 last.width * out.channels, out.channels);
    if (half.pixels.empty())
      break;
    // While a half still covers the size asked, it takes the place of the level above.
    if (out.levels.size() == 1 && covers(half))
      out.levels.back() = std::move(half);
    else
      out.levels.push_back(std::move(half));
  }
  return out;
}

PictureReader::~PictureReader() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
    queue.clear();
  }
  wake.notify_all();
  if (worker.joinable())
    worker.join();
}

std::future<PictureLevels> PictureReader::Read(std::string file, int width, int height) {
  std::packaged_task<PictureLevels()> task(
      [file = std::move(file), width, height] { return ReadPicture(file, width, height); });
  std::future<PictureLevels> result = task.get_future();
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the picture is read at once.
  task();
#else
  {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(std::move(task));
    if (!worker.joinable())
      worker = std::thread([this] { Work(); });
  }
  wake.notify_one();
#endif
  return result;
}

void PictureReader::Work() {
  for (;;) {
    std::packaged_task<PictureLevels()> task;
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) {
        // SDL keeps an error text for each thread; this one is not SDL's own, so it frees it.
        SDL_TLSCleanup();
        return;
      }
      task = std::move(queue.front());
      queue.pop_front();
    }
    task();
  }
}

}  // namespace engine
