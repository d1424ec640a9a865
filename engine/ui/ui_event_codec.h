#pragma once
// How scene files write an interface event, for every type with one among its fields.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/ui/selectable.h"

namespace engine {

// An interface event in a scene file: a list of {"target": path, "operation": name}.
template <>
struct FieldCodec<UiEvent> {
  static std::string Form() { return "array of {\"target\": object path, \"operation\": name}"; }
  static std::string Read(UiEvent& out, const Json& v, ReferenceResolver& refs);
};

}  // namespace engine
