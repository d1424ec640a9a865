// Input scripts (JSON Lines of pointer and key events, and recorded runs) as `--input` reads them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)engine::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                 "fuzz.jsonl");
  return 0;
}
