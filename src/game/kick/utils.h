#pragma once
// The launch velocity of a ballistic shot, shared by the kick controllers and the cup level.
#include <stdexcept>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
}

class Utils {
 public:
  // The velocity that carries a body leaving `from` at `angle` degrees of elevation onto `to`
  // under the gravity of `engine`'s physics world; zero when no such velocity exists.
  static engine::Vector3 GetShootSpeed(engine::Engine& engine, const engine::Vector3& from,
                                       const engine::Vector3& to, float angle);
  // The same with the vertical gravity given (world units/s², negative downwards).
  static engine::Vector3 GetShootSpeed(const engine::Vector3& from, const engine::Vector3& to,
                                       float angle, float gravityY);
};

// The target of a reference the scene must set; a missing one stops the calling chain with an
// error the engine logs, rather than crashing.
template <class T>
T& Required(const engine::Ref<T>& ref, const char* owner, const char* field) {
  if (T* target = ref.Get())
    return *target;
  throw std::runtime_error(std::string(owner) + "." + field + " is not set");
}
