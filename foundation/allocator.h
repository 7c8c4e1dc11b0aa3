#pragma once
// The foundation library's allocator: small blocks (up to 128 bytes) from
// 1 MB slabs of equal blocks, medium blocks (up to 2048 bytes) recycled by
// size on free lists, larger ones straight from the heap. Freed blocks are
// kept for reuse and given back in purges: every 10,000,000 frees, at idle
// time, at library shutdown and when the heap runs out. Blocks carry no
// header: every free names the size given at allocation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace foundation {

class GAllocator {
 public:
  static constexpr size_t kSlabBytes = 0x100000;     // 1 MB
  static constexpr size_t kReserveBytes = 0xA00000;  // 10 MB
  static constexpr size_t kLargestSmall = 128;
  static constexpr size_t kLargestMedium = 2048;
  static constexpr uint32_t kFreesBetweenPurges = 10000000;
  static constexpr int kTrimLimit = 1000;

  // The process's allocator, made on first use and never destroyed: it takes
  // the 10 MB reserve and installs OnOutOfMemory as the process's new-handler.
  static GAllocator& Instance();

  // An allocator of its own, for code that measures or checks the pools: it
  // holds no reserve and leaves the process's new-handler alone.
  GAllocator();
  ~GAllocator();
  GAllocator(const GAllocator&) = delete;
  GAllocator& operator=(const GAllocator&) = delete;

  // An 8-byte-aligned block of at least size bytes (size at least 1).
  void* Allocate(size_t size);
  // Gives back a block of this allocator with the size it was allocated
  // with; null does nothing.
  void Free(void* block, size_t size);
  // Gives memory back to the heap: medium blocks from the largest size down,
  // at most limit of them (-1: no limit), then, when the limit was not
  // reached, every slab with no block in use. Answers the bytes given back.
  int64_t Purge(int limit);
  // Purge with a limit of 1000: what each idle step does.
  int64_t Trim() { return Purge(kTrimLimit); }

  // The process's new-handler: gives back the reserve, tells the low-memory
  // receiver, purges, asks the handler that was there before; lets the run
  // time retry when that one succeeded, else throws GMemoryException.
  static void OnOutOfMemory();

  // What the pools hold now.
  size_t SlabCount(size_t size) const;
  size_t FreeBlocksInSlabs(size_t size) const;
  size_t MediumCount(size_t size) const;
  uint32_t FreeCounter() const;
  bool HoldsReserve() const;
  // Heap requests made so far (slab records and blocks, medium and large
  // blocks, the reserve).
  uint64_t HeapRequests() const;

  // The size a request is served at: raised to the next multiple of 8.
  static constexpr size_t GranuleSize(size_t size) { return (size + 7) & ~size_t{7}; }

 private:
  struct Slab;
  struct SizeClass {
    size_t blockSize = 0;
    Slab* slabs = nullptr;
    Slab* allocationCursor = nullptr;
    Slab* freeCursor = nullptr;
  };
  struct Process {};
  explicit GAllocator(Process);

  void* heapBlock(size_t size);
  void* allocateSmall(size_t granule);
  void freeSmall(void* block, size_t granule);
  int64_t purgeLocked(int limit);
  void releaseReserveLocked();
  void takeReserveLocked();

  mutable std::recursive_mutex lock_;
  std::array<SizeClass, kLargestSmall / 8> classes_{};
  std::array<void*, kLargestMedium / 8 + 1> medium_{};
  uint32_t freeCounter_ = 0;
  void* reserve_ = nullptr;
  std::new_handler previousHandler_ = nullptr;
  uint64_t heapRequests_ = 0;
  bool plain_ = false;
  bool process_ = false;
};

// Allocation of the library's small objects on the process's allocator.
void* GFastAlloc(size_t size);
void GFastFree(void* block, size_t size);

// Base of the library's small objects: new and delete go through
// GFastAlloc and GFastFree with the object's size.
class GFastAllocatable {
 public:
  static void* operator new(size_t size) { return GFastAlloc(size); }
  static void operator delete(void* block, size_t size) { GFastFree(block, size); }

 protected:
  GFastAllocatable() = default;
  ~GFastAllocatable() = default;
};

}  // namespace foundation
