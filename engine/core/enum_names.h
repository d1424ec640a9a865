#pragma once
// Names of enumeration values, for scene files, the trace and the log. A game enumeration makes
// its names known by an overload found through argument-dependent lookup:
//
//   inline std::span<const engine::EnumName<ScreenState>> EnumNames(ScreenState) { ... }
#include <optional>
#include <span>
#include <string>

namespace engine {

template <class E>
struct EnumName {
  const char* name;
  E value;
};

template <class E>
std::optional<E> EnumFromName(const std::string& name) {
  for (const auto& entry : EnumNames(E{})) {
    if (name == entry.name)
      return entry.value;
  }
  return std::nullopt;
}

template <class E>
std::string NameOf(E value) {
  for (const auto& entry : EnumNames(E{})) {
    if (entry.value == value)
      return entry.name;
  }
  return std::to_string(static_cast<long long>(value));
}

template <class E>
std::string EnumNameList() {
  std::string out;
  for (const auto& entry : EnumNames(E{})) {
    if (!out.empty())
      out += ", ";
    out += entry.name;
  }
  return out;
}

}  // namespace engine
