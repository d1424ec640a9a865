/*
 * Decodes PNG files into mipmap levels on the CPU, on a worker thread or on the caller's. Read
 * wraps ReadPicture in a task, queues it and returns its future; Work runs the tasks on the
 * worker, ReadAsked on the thread that calls it. The mutex guards the queue and `stopping`, and is
 * released while a task runs so that others can queue meanwhile. Under WhenAsked a bare get() on
 * the future would block until something calls ReadAsked, which Wait does itself.
 */
#include "engine/render/gl/picture_reader.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/core/json_reader.h"
#include "engine/io/png_reader.h"

namespace engine {

namespace {

// How many times a `fileWidth` x `fileHeight` picture halves and still covers `width` x `height`.
int HalvingsThatCover(int fileWidth, int fileHeight, int width, int height) {
  // A 4000 x 3000 file wanted at 1000 x 700 halves to 2000 x 1500 and 1000 x 750; the next, 500
  // wide, is too small, so the answer is 2. An unknown size, 0 or less, keeps the file's full
  // size.
  int times = 0;
  if (width <= 0 || height <= 0)
    return times;
  while (fileWidth > 1 || fileHeight > 1) {
    fileWidth = std::max(1, fileWidth / 2);
    fileHeight = std::max(1, fileHeight / 2);
    if (fileWidth < width || fileHeight < height)
      break;
    ++times;
  }
  return times;
}

}  // namespace

Result<PictureLevels> ReadPicture(const std::string& file, int width, int height) {
  // Read through the regular-file check first: a pipe in a picture's place would hold the reader,
  // and with it the frame that waits for the picture, for ever.
  const Result<std::string> bytes = ReadRegularFile(file);
  if (!bytes)
    return bytes.GetError();
  PictureLevels out;
  std::optional<RowHalving> halving;
  // The header callback creates `halving`, so it must have run before the first row and before
  // Take below.
  const Status read = ReadPngRows(
      file, *bytes,
      [&](const PngHeader& header) {
        out.fileWidth = header.width;
        out.fileHeight = header.height;
        out.channels = header.channels;
        halving.emplace(header.width, header.height, header.channels,
                        HalvingsThatCover(header.width, header.height, width, height));
      },
      [&](const std::uint8_t* row) { halving->AddRow(row); });
  if (!read)
    return read.GetError();
  out.levels.push_back(halving->Take());
  // Goes on down to 1 x 1, for which HalvePicture returns an empty level. `last` points into the
  // vector and must not be used after the push_back.
  for (;;) {
    const MipLevel& last = out.levels.back();
    MipLevel half = HalvePicture(last.pixels.data(), last.width, last.height,
                                 last.width * out.channels, out.channels);
    if (half.pixels.empty())
      break;
    out.levels.push_back(std::move(half));
  }
  return out;
}

#ifdef __EMSCRIPTEN__
PictureReader::PictureReader(Where /*where*/) : where(Where::WhenAsked) {}
#else
PictureReader::PictureReader(Where where) : where(where) {}
#endif

PictureReader::~PictureReader() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
    // Tasks not yet started are dropped, and get() on their futures throws a broken promise. One
    // already running is finished first, as the join waits for it.
    queue.clear();
  }
  wake.notify_all();
  if (worker.joinable())
    worker.join();
}

std::future<Result<PictureLevels>> PictureReader::Read(std::string file, int width, int height) {
  std::packaged_task<Result<PictureLevels>()> task(
      [file = std::move(file), width, height] { return ReadPicture(file, width, height); });
  std::future<Result<PictureLevels>> result = task.get_future();
  {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(std::move(task));
#ifndef __EMSCRIPTEN__
    // The thread starts with the first Read, under the mutex so that two callers cannot both start
    // it.
    if (where == Where::OwnThread && !worker.joinable())
      worker = std::thread([this] { Work(); });
#endif
  }
  wake.notify_one();
  return result;
}

void PictureReader::ReadAsked() {
  if (where != Where::WhenAsked)
    return;
  for (;;) {
    std::packaged_task<Result<PictureLevels>()> task;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (queue.empty())
        return;
      task = std::move(queue.front());
      queue.pop_front();
    }
    task();
  }
}

Result<PictureLevels> PictureReader::Wait(std::future<Result<PictureLevels>>& reading) {
  // A wait of zero only asks whether the result is there. get() then empties the future, so each
  // can be waited for once.
  if (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    ReadAsked();
  return reading.get();
}

void PictureReader::Work() {
  for (;;) {
    std::packaged_task<Result<PictureLevels>()> task;
    {
      std::unique_lock<std::mutex> lock(mutex);
      // The condition is checked before sleeping, so a notify sent before this wait is not lost.
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping)
        return;
      task = std::move(queue.front());
      queue.pop_front();
    }
    task();
  }
}

}  // namespace engine
