#pragma once
// Pictures read from their files at the size they are shown at, on a thread of their own. A
// picture is halved (as its mipmap chain would be) while a half still covers the size asked, row
// by row as it is decoded, so neither the picture at its own size nor its larger levels are ever
// held when it is shown smaller: the texture made holds only the levels drawing can use.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/gl/mip_chain.h"

namespace engine {

struct PictureLevels {
  int fileWidth = 0, fileHeight = 0;  // the picture's own size
  int channels = 0;                   // 3 (RGB) or 4 (RGBA)
  std::vector<MipLevel> levels;       // the largest first, then each half of the one before
};

// Reads the PNG `file` and keeps its largest halving that is still at least `width` x `height`
// (the file's own size when it is smaller, or when either is 0), with every smaller level down
// to 1 x 1; or the Error why it cannot, naming the file.
Result<PictureLevels> ReadPicture(const std::string& file, int width, int height);

// Reads pictures one at a time, in the order asked: on a thread started with the first, or (in
// the browser, which has no threads) on the caller's, each as the next ReadAsked or a Wait for it
// comes.
class PictureReader {
 public:
  enum class Where { OwnThread, WhenAsked };
  // The browser's reader reads when asked, whatever it is given.
  explicit PictureReader(Where where = Where::OwnThread);
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;
  // Waits for the picture being read; those not started are dropped.
  ~PictureReader();

  std::future<Result<PictureLevels>> Read(std::string file, int width, int height);
  // Reads, here and now, every picture asked for so far that waits for it (WhenAsked).
  void ReadAsked();
  // The result of `reading` (a future of Read), once it is read.
  Result<PictureLevels> Wait(std::future<Result<PictureLevels>>& reading);

 private:
  void Work();

  const Where where;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::packaged_task<Result<PictureLevels>()>> queue;
  bool stopping = false;
  std::thread worker;
};

}  // namespace engine
