#pragma once
// Memory for the engine's many small objects of a few sizes: scene objects, components and
// assets (every Destroyable takes its memory here). A scene's load makes thousands of them and
// the next load frees them all; the C library's allocator keeps only a few freed blocks of each
// size at hand and sorts the others through its bins, some 200 instructions a block each way,
// where a free list per size takes a dozen.
//
// Blocks are kept for the process once made, ready for the next scene's objects. Each thread
// keeps lists of its own (nearly every block is the main thread's), so no lock is taken. Builds
// with AddressSanitizer take every block from the ordinary allocator instead, so that a block used
// after it was freed is still caught.
#include <cstddef>

namespace engine {

namespace block_pool {

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

}  // namespace block_pool

// The same memory for the short lists an object keeps (its components, its children): nearly
// every object has one or two of each, made with it and freed with it.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(block_pool::Take(n * kElement)); }
  void deallocate(T* p, std::size_t n) noexcept { block_pool::Give(p, n * kElement); }
  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }

 private:
  // The lists hold pointers, whose size is what is meant here.
  static constexpr std::size_t kElement = sizeof(T);  // NOLINT(bugprone-sizeof-expression)
};

}  // namespace engine
