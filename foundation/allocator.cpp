/*
 * Serves each request by its rounded size: a small block is popped from a slab's free list, a
 * medium one from the list for its granule, and anything larger comes from the heap. Freeing makes
 * the same choice from the caller's size, so both calls must reach the same granule. One recursive
 * lock guards lists, cursors, counters and reserve. When the heap runs out, the new-handler can
 * re-enter under that lock and purge, so the pools must be consistent before each heap request.
 */
#include "foundation/allocator.h"

#include <atomic>
#include <cstring>

#include "foundation/exceptions.h"
#include "foundation/signals.h"

namespace foundation {

struct GAllocator::Slab {
  char* base = nullptr;
  void* freeList = nullptr;
  size_t blockSize = 0;
  size_t freeCount = 0;
  size_t blockCount = 0;
  Slab* next = nullptr;

  bool holds(const void* block) const {
    const char* p = static_cast<const char*>(block);
    return p >= base && p < base + kSlabBytes;
  }
};

namespace {

// A free block holds the address of the next free block in its first bytes.
void* nextOf(void* block) {
  void* next = nullptr;
  std::memcpy(&next, block, sizeof next);
  return next;
}
void setNext(void* block, void* next) { std::memcpy(block, &next, sizeof next); }

// 1 while the handler is not running; below 0 when it was entered again
// from within itself.
std::atomic<int> handlerNesting{1};

#if defined(ZOREZA_FOUNDATION_PLAIN_ALLOC)
constexpr bool kPlainAllocation = true;
#else
constexpr bool kPlainAllocation = false;
#endif

}  // namespace

GAllocator::GAllocator() {
  // Class i serves (i + 1) * 8 bytes: 8 at index 0, 128 at index 15. Lookups invert this with
  // granule / 8 - 1.
  for (size_t i = 0; i < classes_.size(); ++i) classes_[i].blockSize = (i + 1) * 8;
}

GAllocator::GAllocator(Process) : GAllocator() {
  process_ = true;
  plain_ = kPlainAllocation;
  // The reserve comes before the handler is installed: a failure here would otherwise enter
  // OnOutOfMemory, which calls Instance() while its static is still being initialised.
  takeReserveLocked();
  previousHandler_ = std::set_new_handler(&GAllocator::OnOutOfMemory);
}

GAllocator::~GAllocator() {
  // Only allocators of their own end; whatever they still hold goes back.
  std::lock_guard<std::recursive_mutex> guard(lock_);
  purgeLocked(-1);
  for (SizeClass& c : classes_) {
    for (Slab* s = c.slabs; s;) {
      Slab* next = s->next;
      ::operator delete(s->base);
      delete s;
      s = next;
    }
    c = SizeClass{c.blockSize};
  }
  releaseReserveLocked();
}

GAllocator& GAllocator::Instance() {
  // Never destroyed: blocks handed out stay valid to the end of the process.
  static GAllocator* const instance = new GAllocator(Process{});
  return *instance;
}

void* GAllocator::heapBlock(size_t size) {
  ++heapRequests_;
  return ::operator new(size);
}

void* GAllocator::Allocate(size_t size) {
  // Zero becomes 1 so that the granule is 8; a granule of 0 would make the class index wrap
  // around. Free makes the same change to match.
  if (size == 0) size = 1;
  if (plain_) return ::operator new(size);
  std::lock_guard<std::recursive_mutex> guard(lock_);
  const size_t granule = GranuleSize(size);
  if (granule <= kLargestSmall) return allocateSmall(granule);
  if (granule <= kLargestMedium) {
    void*& head = medium_[granule / 8];
    if (head) {
      void* block = head;
      head = nextOf(block);
      return block;
    }
    // Asks for the whole granule, not the size, because the block may later serve any request that
    // rounds to it: 130 and 136 share slot 17.
    return heapBlock(granule);
  }
  return heapBlock(size);
}

void* GAllocator::allocateSmall(size_t granule) {
  SizeClass& c = classes_[granule / 8 - 1];
  if (!c.allocationCursor || c.allocationCursor->freeCount == 0) {
    c.allocationCursor = nullptr;
    for (Slab* s = c.slabs; s; s = s->next) {
      if (s->freeCount > 0) {
        c.allocationCursor = s;
        break;
      }
    }
  }
  if (!c.allocationCursor) {
    Slab* slab = new Slab;
    ++heapRequests_;
    try {
      // The new slab is not linked yet, so if the heap runs out here, the handler's purge can
      // delete other slabs of this class without meeting a half-built one. The list head is read
      // only afterwards.
      slab->base = static_cast<char*>(heapBlock(kSlabBytes));
    } catch (...) {
      delete slab;
      throw;
    }
    slab->blockSize = granule;
    // Granule 24 gives 43690 blocks and leaves the last 16 bytes unused.
    slab->blockCount = kSlabBytes / granule;
    slab->freeCount = slab->blockCount;
    // Chained in address order, the last holding null.
    for (size_t i = 0; i < slab->blockCount; ++i) {
      char* block = slab->base + i * granule;
      setNext(block, i + 1 < slab->blockCount ? block + granule : nullptr);
    }
    slab->freeList = slab->base;
    slab->next = c.slabs;
    c.slabs = slab;
    c.allocationCursor = slab;
  }
  Slab* slab = c.allocationCursor;
  void* block = slab->freeList;
  slab->freeList = nextOf(block);
  --slab->freeCount;
  return block;
}

void GAllocator::Free(void* block, size_t size) {
  if (!block) return;
  if (size == 0) size = 1;
  if (plain_) {
    ::operator delete(block);
    return;
  }
  std::lock_guard<std::recursive_mutex> guard(lock_);
  const size_t granule = GranuleSize(size);
  if (granule <= kLargestSmall) {
    freeSmall(block, granule);
  } else if (granule <= kLargestMedium) {
    void*& head = medium_[granule / 8];
    setNext(block, head);
    head = block;
  } else {
    ::operator delete(block);
  }
  // Counted after the block is filed, so a purge can give that block back too. The counter must
  // exceed the limit, so the purge comes with counted free 10,000,001. Null and plain frees are
  // not counted.
  if (++freeCounter_ > kFreesBetweenPurges) {
    freeCounter_ = 0;
    purgeLocked(-1);
  }
}

void GAllocator::freeSmall(void* block, size_t granule) {
  SizeClass& c = classes_[granule / 8 - 1];
  // The slab where the last search stopped is tried before the list is walked; the walk leaves the
  // cursor on the slab it finds.
  Slab* slab = c.freeCursor && c.freeCursor->holds(block) ? c.freeCursor : nullptr;
  for (Slab* s = c.slabs; !slab && s; s = s->next) {
    c.freeCursor = s;
    if (s->holds(block)) slab = s;
  }
  // A block in none of the class's slabs is the caller's error; it is not
  // taken back rather than written into memory the allocator does not own.
  if (!slab) return;
  setNext(block, slab->freeList);
  slab->freeList = block;
  ++slab->freeCount;
}

int64_t GAllocator::Purge(int limit) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return purgeLocked(limit);
}

int64_t GAllocator::purgeLocked(int limit) {
  int64_t total = 0;
  int given = 0;
  for (size_t granule = kLargestMedium; granule > kLargestSmall; granule -= 8) {
    void*& head = medium_[granule / 8];
    while (head) {
      void* block = head;
      head = nextOf(block);
      ::operator delete(block);
      total += static_cast<int64_t>(granule);
      // Reaching the limit returns at once, so with 1000 or more medium blocks waiting, Trim does
      // not get to the slabs.
      if (limit != -1 && ++given >= limit) return total;
    }
  }
  for (SizeClass& c : classes_) {
    Slab** link = &c.slabs;
    bool removed = false;
    while (*link) {
      Slab* s = *link;
      if (s->freeCount == s->blockCount) {
        *link = s->next;
        ::operator delete(s->base);
        delete s;
        total += static_cast<int64_t>(kSlabBytes);
        removed = true;
      } else {
        link = &s->next;
      }
    }
    // Either cursor may point at a slab just deleted; later searches set them again.
    if (removed) c.allocationCursor = c.freeCursor = nullptr;
  }
  return total;
}

void GAllocator::releaseReserveLocked() {
  ::operator delete(reserve_);
  reserve_ = nullptr;
}

void GAllocator::takeReserveLocked() {
  if (reserve_) return;
  reserve_ = ::operator new(kReserveBytes, std::nothrow);
  ++heapRequests_;
}

void GAllocator::OnOutOfMemory() {
  struct Nesting {
    // The first entry takes the count from 1 to 0 and goes on; an entry made during it gets -1 and
    // throws, which stops endless recursion when a receiver or the earlier handler runs out too.
    // The destructor restores the count on throws as well.
    Nesting() { depth = handlerNesting.fetch_sub(1) - 1; }
    ~Nesting() { handlerNesting.fetch_add(1); }
    int depth;
  } nesting;
  if (nesting.depth < 0) throw GMemoryException();
  GAllocator& allocator = Instance();
  // The handler runs on whichever thread ran out; the lock keeps its purge
  // from racing the allocator's own work (the allocating thread may hold it
  // already: it is recursive).
  std::lock_guard<std::recursive_mutex> guard(allocator.lock_);
  // Released first, so that the signal's receivers and the earlier handler have this memory to
  // work with.
  allocator.releaseReserveLocked();
  // The low-memory signal reaches its receivers; with none connected no
  // signal is made here, where memory has run out.
  if (GSignal<GEmptyMessage>* signal = FindSignal(kLowMemorySignal)) signal->Emit(GEmptyMessage());
  allocator.purgeLocked(-1);
  bool resolved = false;
  if (allocator.previousHandler_) {
    try {
      allocator.previousHandler_();
      resolved = true;
    } catch (const std::bad_alloc&) {
      resolved = false;
    }
  }
  // Returning makes operator new try again, so that happens only when the earlier handler returned
  // normally. With no earlier handler this throws even if the purge freed memory, and the reserve
  // stays released.
  if (!resolved) throw GMemoryException();
  allocator.takeReserveLocked();
}

size_t GAllocator::SlabCount(size_t size) const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  size_t n = 0;
  for (const Slab* s = classes_[GranuleSize(size) / 8 - 1].slabs; s; s = s->next) ++n;
  return n;
}

size_t GAllocator::FreeBlocksInSlabs(size_t size) const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  size_t n = 0;
  for (const Slab* s = classes_[GranuleSize(size) / 8 - 1].slabs; s; s = s->next) n += s->freeCount;
  return n;
}

// Sizes up to 128 answer 0, since frees of that size go to slabs; above 2048 the index leaves the
// array.
size_t GAllocator::MediumCount(size_t size) const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  size_t n = 0;
  for (void* b = medium_[GranuleSize(size) / 8]; b; b = nextOf(b)) ++n;
  return n;
}

uint32_t GAllocator::FreeCounter() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return freeCounter_;
}

bool GAllocator::HoldsReserve() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return reserve_ != nullptr;
}

uint64_t GAllocator::HeapRequests() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return heapRequests_;
}

void* GFastAlloc(size_t size) { return GAllocator::Instance().Allocate(size); }
void GFastFree(void* block, size_t size) { GAllocator::Instance().Free(block, size); }

}  // namespace foundation
