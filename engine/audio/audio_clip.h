#pragma once
// A sound loaded from the assets ("sounds/clear" finds sounds/clear.wav). The samples are kept as
// the file's bytes; an audio device backend decodes them when it plays.
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  std::string file;                  // the file it came from
  std::vector<unsigned char> bytes;  // the whole WAV file
  float length = 0;                  // seconds, from the WAV header
};

}  // namespace engine
