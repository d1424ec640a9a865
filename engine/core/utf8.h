#pragma once
// Text that came from outside (file names, paths, file contents) may hold any bytes; what the
// program writes as text (the log, the trace) is valid UTF-8.
#include <string>
#include <string_view>

namespace engine {

// `text` with every byte that does not begin or continue a valid UTF-8 sequence (overlong
// forms, surrogates and code points past U+10FFFF included) replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
