#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

struct Block {
  void* at;
  std::size_t size;
  unsigned char mark;
};

bool Holds(const Block& b) {
  const auto* bytes = static_cast<const unsigned char*>(b.at);
  for (std::size_t i = 0; i < b.size; ++i) {
    if (bytes[i] != b.mark)
      return false;
  }
  return true;
}

}  // namespace

// Blocks of every size the pool keeps and past it, taken and given back in a shuffled order and
// taken again: each is aligned for any object and none overlaps another that is still held.
TEST(BlockPool, BlocksOfEverySizeStayApartThroughReuse) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> size(0, 700);
  std::vector<Block> held;
  unsigned char mark = 1;
  const auto take = [&] {
    const std::size_t n = size(random);
    void* at = engine::block_pool::Take(n);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u) << n;
    std::memset(at, mark, n);
    held.push_back({at, n, mark});
    mark = static_cast<unsigned char>(mark % 250 + 1);
  };
  for (int i = 0; i < 3000; ++i)
    take();
  for (int round = 0; round < 4; ++round) {
    std::shuffle(held.begin(), held.end(), random);
    for (size_t i = 0; i < held.size() / 2; ++i)
      engine::block_pool::Give(held[i].at, held[i].size);
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(held.size() / 2));
    for (int i = 0; i < 1500; ++i)
      take();
    for (const Block& b : held)
      ASSERT_TRUE(Holds(b)) << "a block of " << b.size << " bytes was overwritten";
  }
  for (const Block& b : held)
    engine::block_pool::Give(b.at, b.size);
  engine::block_pool::Give(nullptr, 16);
}

// A list on the pool keeps its items as it grows from a pooled block past the largest pooled
// size and shrinks again.
TEST(BlockPool, AListOnThePoolKeepsItsItemsThroughItsGrowth) {
  std::vector<int*, engine::PoolAllocator<int*>> list;
  std::vector<int> values(1000);
  for (size_t i = 0; i < values.size(); ++i) {
    list.push_back(&values[i]);
    ASSERT_EQ(list.front(), &values[0]);
    ASSERT_EQ(list.back(), &values[i]);
  }
  list.resize(3);
  list.shrink_to_fit();
  EXPECT_EQ(list,
            (std::vector<int*, engine::PoolAllocator<int*>>{&values[0], &values[1], &values[2]}));
}

// Two threads taking and giving blocks at once, and blocks made on one thread freed on the
// other: no block is handed out twice while it is held (ThreadSanitizer sees the lists too).
TEST(BlockPool, ThreadsTakeAndGiveBlocksAtOnce) {
  constexpr int kBlocks = 2000;
  std::vector<Block> made(kBlocks);
  const auto work = [](std::vector<Block>& mine, unsigned char mark) {
    for (Block& b : mine) {
      b = {engine::block_pool::Take(48), 48, mark};
      std::memset(b.at, mark, b.size);
    }
  };
  std::vector<Block> first(kBlocks), second(kBlocks);
  std::thread other([&] { work(second, 2); });
  work(first, 1);
  other.join();
  for (const Block& b : first)
    ASSERT_TRUE(Holds(b));
  for (const Block& b : second)
    ASSERT_TRUE(Holds(b));
  // The other thread's blocks are freed here, and this thread's there.
  std::thread giver([&] {
    for (const Block& b : first)
      engine::block_pool::Give(b.at, b.size);
  });
  for (const Block& b : second)
    engine::block_pool::Give(b.at, b.size);
  giver.join();
  work(made, 3);
  for (const Block& b : made)
    ASSERT_TRUE(Holds(b));
  for (const Block& b : made)
    engine::block_pool::Give(b.at, b.size);
}
