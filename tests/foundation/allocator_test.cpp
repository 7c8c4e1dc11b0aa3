// The foundation allocator's pools: which blocks share a size, when the heap
// is asked, what purges give back and keep, the free-count purge, the
// out-of-memory handler, and the small objects on the process's allocator.
#include "foundation/allocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/signals.h"

namespace foundation {
namespace {

// Checks the allocator through its own counters. The first four tests each build a private pool,
// so slab, list, heap and free counts start from zero; the last two use the process's shared
// instance, whose state carries over between them. Requests round up to a multiple of 8. The
// blocks of up to 128 bytes are carved from slabs, those from 129 to 2000 go onto a list for their
// size when freed, and the one of 2049 returns to the heap. Free is given the size again, since
// that selects where the block goes.
TEST(Allocator, SizesShareTheirGranuleAndLargeBlocksComeFromTheHeap) {
  GAllocator pool;
  void* a = pool.Allocate(1);
  void* b = pool.Allocate(8);
  void* c = pool.Allocate(7);
  EXPECT_EQ(pool.SlabCount(8), 1u);
  // One slab serves all three requests: 131072 blocks of 8 bytes make 1048576 bytes, and three of
  // them are out.
  EXPECT_EQ(pool.FreeBlocksInSlabs(8), 131072u - 3);
  for (void* p : {a, b, c}) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);

  // 129 rounds up to 136, so the block freed under 129 must be the one that the later request for
  // 136 gets back.
  void* m = pool.Allocate(129);
  pool.Free(m, 129);
  EXPECT_EQ(pool.MediumCount(136), 1u);
  EXPECT_EQ(pool.Allocate(136), m) << "129 and 136 bytes share the 136-byte list";
  pool.Free(m, 136);

  const uint64_t before = pool.HeapRequests();
  void* large = pool.Allocate(2049);
  EXPECT_EQ(pool.HeapRequests(), before + 1);
  pool.Free(large, 2049);
  EXPECT_EQ(pool.MediumCount(2048), 0u) << "a large block goes back to the heap, not onto a list";
  for (void* p : {a, b, c}) pool.Free(p, 8);
}

TEST(Allocator, AFirstSmallBlockMakesOneSlabAndTheNextNeedsNoHeap) {
  GAllocator pool;
  void* first = pool.Allocate(128);
  EXPECT_EQ(pool.SlabCount(128), 1u);
  EXPECT_EQ(pool.FreeBlocksInSlabs(128), 8192u - 1);
  // Read after the first block, so the heap request that made the slab is not counted against the
  // second.
  const uint64_t heap = pool.HeapRequests();
  void* second = pool.Allocate(121);
  EXPECT_EQ(pool.HeapRequests(), heap);
  EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), 128) << "blocks are chained in address order";
  pool.Free(first, 128);
  pool.Free(second, 121);
  EXPECT_EQ(pool.FreeBlocksInSlabs(128), 8192u);
}

TEST(Allocator, PurgesGiveBackLargestMediumBlocksFirstThenFreeSlabs) {
  // 1500 medium blocks end up on three lists, and two small blocks decide the fate of their slabs.
  GAllocator pool;
  std::vector<std::pair<void*, size_t>> blocks;
  for (size_t size : {200u, 1000u, 2000u})
    for (int i = 0; i < 500; ++i) blocks.emplace_back(pool.Allocate(size), size);
  void* kept = pool.Allocate(16);    // keeps its slab in use
  void* dropped = pool.Allocate(64);  // its slab becomes entirely free
  pool.Free(dropped, 64);
  for (auto [p, size] : blocks) pool.Free(p, size);

  // The limit counts blocks while the result counts bytes: 500 blocks of 2000 and 500 of 1000 use
  // up the limit of 1000 and give 1500000 bytes. The 200-byte list is not reached.
  EXPECT_EQ(pool.Purge(1000), 500 * 2000 + 500 * 1000);
  EXPECT_EQ(pool.MediumCount(200), 500u);
  EXPECT_EQ(pool.SlabCount(64), 1u) << "a purge that stops at its limit leaves the slabs";

  // -1 sets no limit, so the purge takes the remaining 100000 bytes of medium blocks and then the
  // slab for 64 bytes, the only one with no block in use.
  EXPECT_EQ(pool.Purge(-1), 500 * 200 + static_cast<int64_t>(GAllocator::kSlabBytes));
  EXPECT_EQ(pool.MediumCount(200), 0u);
  EXPECT_EQ(pool.SlabCount(64), 0u);
  EXPECT_EQ(pool.SlabCount(16), 1u) << "a slab with a block in use survives";
  pool.Free(kept, 16);
}

TEST(Allocator, TheTenMillionAndFirstFreeRunsAFullPurge) {
  GAllocator pool;
  void* keep = pool.Allocate(24);
  // These frees stop one short of the threshold, and the medium free after them brings the counter
  // exactly to it. Reaching the threshold does not purge; the next free does.
  for (uint32_t i = 0; i < GAllocator::kFreesBetweenPurges - 1; ++i) pool.Free(pool.Allocate(8), 8);
  pool.Free(pool.Allocate(1000), 1000);
  EXPECT_EQ(pool.FreeCounter(), GAllocator::kFreesBetweenPurges);
  EXPECT_EQ(pool.MediumCount(1000), 1u);
  pool.Free(pool.Allocate(8), 8);
  EXPECT_EQ(pool.FreeCounter(), 0u);
  EXPECT_EQ(pool.MediumCount(1000), 0u);
  // The 8-byte slab can only go if the block being freed is back in it before the purge runs.
  EXPECT_EQ(pool.SlabCount(8), 0u);
  EXPECT_EQ(pool.SlabCount(24), 1u);
  pool.Free(nullptr, 8);
  EXPECT_EQ(pool.FreeCounter(), 0u) << "a null free is not counted";
  pool.Free(keep, 24);
}

// Counts the deliveries of the low-memory signal while it lives.
struct LowMemoryCounter : GReceiver<GEmptyMessage> {
  LowMemoryCounter() { Connect(kLowMemorySignal); }
  // Any other signal number adds 100, so a wrong delivery cannot pass for the single one expected.
  void Receive(int32_t number, const GEmptyMessage&) override { calls += number == kLowMemorySignal ? 1 : 100; }
  int calls = 0;
};

TEST(Allocator, RunningOutWithNoEarlierHandlerThrowsTheLibrarysException) {
  GAllocator& process = GAllocator::Instance();
  ASSERT_EQ(std::get_new_handler(), &GAllocator::OnOutOfMemory);
  // Leaves a freed block for the handler's purge to find, or the last check would prove nothing.
  void* cached = GFastAlloc(1000);
  GFastFree(cached, 1000);
  auto counter = std::make_unique<LowMemoryCounter>();
  try {
    GAllocator::OnOutOfMemory();
    FAIL() << "the handler resolved nothing and must throw";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ(e.what(), "bad allocation");
    // The exception must be both a std::bad_alloc and a GException; a failed cast of a reference
    // throws instead of giving null.
    EXPECT_EQ(dynamic_cast<const GException&>(e).GetCode(), kOutOfMemoryCode);
  }
  EXPECT_EQ(counter->calls, 1);
  counter.reset();
  // This is the shared instance, so the reserve stays spent for tests that run later in the same
  // process.
  EXPECT_FALSE(process.HoldsReserve()) << "the reserve was given back and is not renewed";
  EXPECT_EQ(process.MediumCount(1000), 0u) << "the handler purged";
}

struct Small : GFastAllocatable {
  explicit Small(double v = 0) : value{v, 0, 0} {}
  double value[3];
};

TEST(Allocator, SmallObjectsAndThreadsShareTheProcessAllocator) {
  // Two threads at once: every block handed out is distinct and comes back.
  auto work = [] {
    std::vector<Small*> objects;
    for (int round = 0; round < 20; ++round) {
      for (int i = 0; i < 1000; ++i) objects.push_back(new Small(i));
      // Values are checked only after all 1000 objects exist, so a block handed out twice would
      // show up as an overwritten number.
      for (int i = 0; i < 1000; ++i) EXPECT_EQ(objects[i]->value[0], double(i));
      for (Small* s : objects) delete s;
      objects.clear();
    }
  };
  std::thread other(work);
  work();
  other.join();
#if !defined(ZOREZA_FOUNDATION_PLAIN_ALLOC)
  // The other thread has been joined, so the count cannot move between these reads. The blocks
  // deleted above leave at least one free, and the new object needs no further slab.
  GAllocator& process = GAllocator::Instance();
  const size_t free = process.FreeBlocksInSlabs(sizeof(Small));
  Small* s = new Small;
  EXPECT_EQ(process.FreeBlocksInSlabs(sizeof(Small)), free - 1);
  delete s;
  EXPECT_EQ(process.FreeBlocksInSlabs(sizeof(Small)), free);
#endif
}

}  // namespace
}  // namespace foundation
