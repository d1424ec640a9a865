#include "engine/core/result.h"

namespace engine {

std::string Error::Text() const {
  std::string text = file;
  if (line > 0) {
    text += ":" + std::to_string(line);
    if (column > 0)
      text += ":" + std::to_string(column);
  }
  for (const std::string* part : {&place, &what}) {
    if (part->empty())
      continue;
    if (!text.empty())
      text += ": ";
    text += *part;
  }
  return text;
}

}  // namespace engine
