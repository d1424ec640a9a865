#include "engine/anim/parameter_hash.h"

#include <cstdint>
#include <map>

namespace engine {

namespace {

// Filled as names are hashed; a function-local table, so static identifiers made before main
// find it ready.
std::map<int, std::string>& Names() {
  static std::map<int, std::string> names;
  return names;
}

}  // namespace

int NameHash(const std::string& name) {
  // FNV-1a, 32 bits.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  const int id = static_cast<int>(h);
  Names().emplace(id, name);
  return id;
}

std::string NameOfHash(int id) {
  const auto it = Names().find(id);
  return it == Names().end() ? std::string() : it->second;
}

}  // namespace engine
