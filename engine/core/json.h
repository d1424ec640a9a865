#pragma once
// The document type (engine/core/json_fwd.h) with the library's definitions.
#include <nlohmann/json.hpp>

#include "engine/core/block_pool.h"
#include "engine/core/json_fwd.h"
#include "engine/core/json_object_map.h"
