/*
 * Reads an interface event from scene data in two steps. Each entry's shape is checked and its
 * operation name stored at once, while the search for the component is handed to the resolver.
 */
#include "engine/ui/ui_event_codec.h"

#include "engine/core/json.h"

namespace engine {

std::string FieldCodec<UiEvent>::Read(UiEvent& out, const Json& v, ReferenceResolver& refs) {
  if (!v.is_array())
    return "expected an array of {\"target\", \"operation\"}";
  out.bindings.clear();
  // Sized once, before any callback is deferred: each callback keeps a reference to its element,
  // which a later resize could leave dangling.
  out.bindings.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const Json& b = v[i];
    const std::string where = "[" + std::to_string(i) + "]: ";
    if (!b.is_object() || !b.contains("target") || !b["target"].is_string() ||
        !b.contains("operation") || !b["operation"].is_string()) {
      return where + "expected {\"target\": path, \"operation\": name}";
    }
    OperationBinding& binding = out.bindings[i];
    binding.operation = b["operation"].get<std::string>();
    const std::string path = b["target"].get<std::string>();
    refs.Defer(path, [&binding, path](SceneObject& target) -> std::string {
      // The first component with the operation wins, so the order on the object decides between
      // two that offer it.
      for (const auto& c : target.Components()) {
        if (c->Type() && c->Type()->FindOperation(binding.operation)) {
          binding.target = c.get();
          return {};
        }
      }
      return path + " has no component with the operation " + binding.operation;
    });
  }
  return {};
}

}  // namespace engine
