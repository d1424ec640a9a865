// The quick JSON reader against the library's parser, given any bytes: what the quick reader
// accepts, the library reads to the same tree (numbers of the same kind and value), and what the
// library refuses, the quick reader refuses too. And the document, whose objects are sorted blocks,
// holds and writes what the library's own document, whose objects are ordered maps, does. A clip
// read straight from the text is the clip ReadClip reads from its document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/core/json.h"
#include "engine/core/json_quick_reader.h"
#include "tests/support/clip_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Json quick;
  const bool quickRead = engine::QuickReadJson(text, quick, 64);
  const engine::Json library = engine::Json::parse(text, nullptr, false);
  const nlohmann::json mapped = nlohmann::json::parse(text, nullptr, false);
  if (library.is_discarded() != mapped.is_discarded())
    __builtin_trap();
  engine::AnimationClip direct;
  const bool clipRead = engine::ReadClipText(text, direct);
  if (library.is_discarded()) {
    if (quickRead || clipRead)
      __builtin_trap();
    return 0;
  }
  engine::AnimationClip parsed;
  if (clipRead && (!engine::ReadClip(library, parsed) ||
                   !testing_support::ClipDifference(direct, parsed).empty()))
    __builtin_trap();
  // dump() tells an integer from a double of the same value, which == does not.
  if (quickRead && (quick != library || quick.dump() != library.dump()))
    __builtin_trap();
  // (Within the quick reader's depth: writing a document recurses once a level.)
  if (quickRead && library.dump() != mapped.dump())
    __builtin_trap();
  return 0;
}
