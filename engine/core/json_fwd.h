#pragma once
// The parsed JSON document every reader and writer of the program's files takes: scene files,
// templates, settings records, clips and controllers, the preference store and the player record.
// Named once here so that the document's type can change in one place; this header declares it
// without the library's definitions (engine/core/json.h has them).
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

}  // namespace engine
