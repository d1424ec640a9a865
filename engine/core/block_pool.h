#pragma once
// Memory for the engine's many small objects of a few sizes: scene objects, components and
// assets (every Destroyable takes its memory here). A scene's load makes thousands of them and
// the next load frees them all; the C library's allocator keeps only a few freed blocks of each
// size at hand and sorts the others through its bins, some 200 instructions a block each way,
// where a free list per size takes a dozen.
//
// Blocks are kept for the process once made, ready for the next scene's objects. The pool is
// for the main thread, where every object and component is made and freed. Builds with
// AddressSanitizer take every block from the ordinary allocator instead, so that a block used
// after it was freed is still caught.
#include <cstddef>

namespace engine::block_pool {

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

}  // namespace engine::block_pool
