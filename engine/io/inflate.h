#pragma once
// Inflating a zlib stream (deflate's compressed blocks in zlib's frame), handing the output on in
// pieces as it is made: what the inflater holds is the 32 KB window that deflate refers back
// into, never the whole output, so a picture's pixels can be dealt with row by row as they come.
// The browser build has no zlib of its own, and the pictures are the only compressed data read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/result.h"

namespace engine {

// Takes each piece of output in turn (at most 64 KB, valid only during the call); a refusal stops
// the inflating and is what it returns.
using InflateSink = std::function<Status(const std::uint8_t* data, size_t size)>;

// Inflates `data`, one whole zlib stream, into `sink`. A stream that is cut short, malformed, or
// whose check value is not its output's is refused with an Error whose `what` says what is wrong
// and at which byte of `data` (the caller names the file and the place). Bytes after the stream's
// end are left alone.
Status InflateZlib(std::span<const std::uint8_t> data, const InflateSink& sink);

}  // namespace engine
