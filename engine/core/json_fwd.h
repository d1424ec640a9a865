#pragma once
// The parsed JSON document every reader and writer of the program's files takes: scene files,
// templates, settings records, clips and controllers, the preference store and the player record.
// Named once here so that the document's type can change in one place; this header declares it
// without the library's definitions (engine/core/json.h has them).
//
// It is the library's value with the members of an object in one sorted block
// (engine/core/json_object_map.h) rather than a tree node each: the same documents, walked in the
// same order, written the same, at a fraction of the allocations.
#include <functional>
#include <memory>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine {

template <class Key, class T, class IgnoredLess = std::less<>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap;

using Json = nlohmann::basic_json<JsonObjectMap>;

}  // namespace engine
