#pragma once
// A quick reader for the JSON the game's own files hold: well-formed documents are built straight
// into the tree, a few instructions a byte, where the library's parser copies every byte it reads
// into a token buffer and goes through a callback per value. It knows nothing of faults: on
// anything it does not accept it gives up, and the library reads the text again to name the
// fault (ParseJson does both).
#include <string_view>

#include "engine/core/json_fwd.h"

namespace engine {

// Builds `out` from `text` and returns true when `text` is one well-formed JSON document whose
// containers nest at most `maxDepth` levels; the tree is the library's to the bit (numbers of the
// same kind and value, the last value of a key met twice). Returns false, with `out` holding
// anything, for a fault, for nesting past `maxDepth`, and for the rare forms left to the library:
// a byte-order mark, a number a double rounds to zero or past its range, or a very long number.
bool QuickReadJson(std::string_view text, Json& out, int maxDepth);

}  // namespace engine
