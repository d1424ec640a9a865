#pragma once
// Pictures read from their files at the size they are shown at, on a thread of their own. A
// picture is decoded, then halved (as its mipmap chain would be) while a half still covers the
// size asked, so the texture made from it holds only the levels drawing can use.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/gl/mip_chain.h"

namespace engine {

struct PictureLevels {
  int fileWidth = 0, fileHeight = 0;  // the picture's own size
  int channels = 0;                   // 3 (RGB) or 4 (RGBA)
  std::vector<MipLevel> levels;       // the largest first, then each half of the one before
  std::string error;                  // why the file could not be read; empty when it was
};

// Reads `file` and keeps its largest halving that is still at least `width` x `height` (the
// file's own size when it is smaller, or when either is 0), with every smaller level down to
// 1 x 1.
PictureLevels ReadPicture(const std::string& file, int width, int height);

// Reads pictures one at a time, in the order asked, on a thread started with the first (in the
// browser, which has none, each at once as it is asked for).
class PictureReader {
 public:
  PictureReader() = default;
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;
  // Waits for the picture being read; those not started are dropped.
  ~PictureReader();

  std::future<PictureLevels> Read(std::string file, int width, int height);

 private:
  void Work();

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::packaged_task<PictureLevels()>> queue;
  bool stopping = false;
  std::thread worker;
};

}  // namespace engine
