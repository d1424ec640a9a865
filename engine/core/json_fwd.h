#pragma once
// The parsed JSON document every reader and writer of the program's files takes: scene files,
// templates, settings records, clips and controllers, the preference store and the player record.
// Named once here so that the document's type can change in one place; this header declares it
// without the library's definitions (engine/core/json.h has them).
//
// It is the library's value with the members of an object in one sorted block
// (engine/core/json_object_map.h) rather than a tree node each, and its blocks (a string, an
// array, an object and its members) from the engine's pool (engine/core/block_pool.h), since a
// scene's load makes and the next frees tens of thousands of them: the same documents, walked in
// the same order and written the same, at a fraction of the allocations' cost. Like the pool,
// documents are the main thread's.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

template <class T>
struct PoolAllocator;
template <class Key, class T, class IgnoredLess = std::less<>,
          class Allocator = PoolAllocator<std::pair<const Key, T>>>
class JsonObjectMap;

using Json = nlohmann::basic_json<JsonObjectMap, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, double, PoolAllocator>;

}  // namespace engine
