#include "engine/core/block_pool.h"

#include <cstdlib>
#include <new>

namespace engine::block_pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Sizes go up by the alignment every block keeps; larger objects than the largest size are few
// (assets), and take their memory from the ordinary allocator.
constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 512;
constexpr std::size_t kSizes = kLargest / kGrain;
// Blocks of a size are cut from chunks of this many bytes as they are first needed, so that
// only what is used is touched.
constexpr std::size_t kChunk = 16384;

struct FreeBlock {
  FreeBlock* next;
};

// Nothing here has a destructor, so the pool outlives every object that may still be freed into
// it while the process ends. Each thread has lists of its own: a block made on one thread and
// freed on another joins the other's lists (a block has no header tying it to a thread), so
// a document read or an object made off the main thread is as safe as on it.
struct Pool {
  FreeBlock* freed[kSizes];
  char* cut[kSizes];  // the next block not yet cut from the size's newest chunk
  char* end[kSizes];
};
constinit thread_local Pool pool{};

std::size_t SizeIndex(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGrain;
}

}  // namespace

void* Take(std::size_t size) {
  if (!kPooled || size > kLargest)
    return ::operator new(size);
  const std::size_t i = SizeIndex(size);
  if (FreeBlock* block = pool.freed[i]) {
    pool.freed[i] = block->next;
    return block;
  }
  const std::size_t blockSize = (i + 1) * kGrain;
  if (pool.end[i] - pool.cut[i] < static_cast<std::ptrdiff_t>(blockSize)) {
    // The chunk is the process's for good: its blocks go round the free list.
    char* chunk = static_cast<char*>(std::malloc(kChunk));
    if (!chunk)
      throw std::bad_alloc();
    pool.cut[i] = chunk;
    pool.end[i] = chunk + kChunk;
  }
  void* block = pool.cut[i];
  pool.cut[i] += blockSize;
  return block;
}

void Give(void* block, std::size_t size) noexcept {
  if (!block)
    return;
  if (!kPooled || size > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t i = SizeIndex(size);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.freed[i];
  pool.freed[i] = freed;
}

}  // namespace engine::block_pool
