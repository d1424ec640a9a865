#pragma once
// Identifiers of parameter and state names: a stable 32-bit hash, the same on every machine and
// run, so the game can keep them in static fields.
#include <string>

namespace engine {

int NameHash(const std::string& name);
// The name a hash was made from, for messages; empty when no name made it yet.
std::string NameOfHash(int id);

}  // namespace engine
