#pragma once
// Engine objects (scene objects, components, assets) can be destroyed while others still point at
// them. A Ref reads as empty from the moment its target is destroyed, so "is it set and not
// destroyed" is one test, and nothing dangles.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/core/block_pool.h"

namespace engine {

using LifeToken = std::weak_ptr<const bool>;

class Destroyable {
 public:
  Destroyable() = default;
  Destroyable(const Destroyable&) = delete;
  Destroyable& operator=(const Destroyable&) = delete;
  virtual ~Destroyable() = default;

  // Made and freed by the thousand with every scene: from the block pool (block_pool.h). The
  // virtual destructor hands the freeing function the size of the object's own class.
  static void* operator new(std::size_t size) { return block_pool::Take(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    block_pool::Give(block, size);
  }
  // A class aligned past what the pool's blocks are goes to the ordinary allocator.
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

  // The life is made the first time something holds a Ref: most objects and components never
  // are, and a scene's load would otherwise make and free one block per object and component.
  LifeToken Token() const {
    if (!life && !ended)
      life = std::make_shared<const bool>(true);
    return life;
  }
  bool IsDestroyed() const { return ended; }

 protected:
  // Called once by the owner at the moment of destruction; every Ref to this object empties.
  void EndLife() {
    ended = true;
    life.reset();
  }

 private:
  mutable std::shared_ptr<const bool> life;
  bool ended = false;
};

class Transform;
LifeToken TokenOfTransform(const Transform& transform);

template <class T>
LifeToken TokenOf(const T* target) {
  if (target == nullptr)
    return {};
  if constexpr (std::is_base_of_v<Destroyable, T>) {
    return target->Token();
  } else if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
    return TokenOfTransform(*target);
  } else {
    // An interface implemented by a component: its life is the component's.
    const auto* owner = dynamic_cast<const Destroyable*>(target);
    return owner ? owner->Token() : LifeToken{};
  }
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target(target), token(TokenOf(target)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return token.expired() ? nullptr : target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* target = nullptr;
  LifeToken token;
};

}  // namespace engine
