#include "engine/base/record_pool.h"

#include <array>
#include <cstdlib>
#include <new>

namespace engine {

namespace {

constexpr size_t kSlabBytes = RecordPool::kSlabBytes;
constexpr size_t kGrain = 8;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolRecords = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolRecords = false;
#else
constexpr bool kPoolRecords = true;
#endif
#else
constexpr bool kPoolRecords = true;
#endif

int64_t gSlabBytes = 0;

// Empty slabs kept for reuse, at most kCachedSlabs (16 MiB): building and
// releasing designs one after another then costs no heap calls or fresh
// pages, and a released large design still gives all but these back.
constexpr int kCachedSlabs = 256;
void* gCachedSlabs = nullptr;  // linked through their first word
int gCachedCount = 0;

void* takeSlabMemory() {
  if (void* memory = gCachedSlabs) {
    gCachedSlabs = *static_cast<void**>(memory);
    --gCachedCount;
    return memory;
  }
  void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
  if (!memory) throw std::bad_alloc();
  gSlabBytes += static_cast<int64_t>(kSlabBytes);
  return memory;
}

void giveSlabMemory(void* memory) {
  if (gCachedCount < kCachedSlabs) {
    *static_cast<void**>(memory) = gCachedSlabs;
    gCachedSlabs = memory;
    ++gCachedCount;
    return;
  }
  std::free(memory);
  gSlabBytes -= static_cast<int64_t>(kSlabBytes);
}

}  // namespace

RecordPool::RecordPool(size_t recordBytes)
    : recordBytes_((recordBytes < sizeof(void*) ? sizeof(void*) : recordBytes + kGrain - 1) / kGrain * kGrain),
      slotsPerSlab_((kSlabBytes - Slab::kHeaderBytes) / recordBytes_) {}

RecordPool::~RecordPool() {
  // Records still in use keep their slabs: only empty ones can go.
  if (current_ && current_->live == 0) {
    Slab* slab = current_;
    current_ = nullptr;
    releaseSlab(slab);
  }
}

RecordPool::Slab* RecordPool::newSlab() {
  void* memory = takeSlabMemory();
  ++slabs_;
  Slab* slab = new (memory) Slab;
  slab->pool = this;
  return slab;
}

void RecordPool::releaseSlab(Slab* slab) {
  if (slab->open) unlinkOpen(slab);
  slab->~Slab();
  giveSlabMemory(slab);
  --slabs_;
}

void RecordPool::linkOpen(Slab* slab) {
  slab->open = true;
  slab->prevOpen = nullptr;
  slab->nextOpen = open_;
  if (open_) open_->prevOpen = slab;
  open_ = slab;
}

void RecordPool::unlinkOpen(Slab* slab) {
  if (slab->prevOpen) slab->prevOpen->nextOpen = slab->nextOpen;
  else open_ = slab->nextOpen;
  if (slab->nextOpen) slab->nextOpen->prevOpen = slab->prevOpen;
  slab->open = false;
  slab->prevOpen = slab->nextOpen = nullptr;
}

// The current slab is full: continue in a slab with free slots, or a new
// one, which the inline path then takes the record from.
void* RecordPool::allocateInNextSlab() {
  if (Slab* slab = open_) {
    unlinkOpen(slab);
    current_ = slab;
  } else {
    current_ = newSlab();
  }
  return allocate();
}

// A record went back to a slab other than the one being filled: the slab
// goes when it is empty, and is offered for reuse otherwise.
void RecordPool::freedInOtherSlab(Slab* slab) {
  if (slab->live == 0) {
    releaseSlab(slab);
  } else if (!slab->open) {
    linkOpen(slab);
  }
}

namespace {

constexpr size_t kClassCount = kLargestPooledRecord / kGrain;

// One pool per size class, made on first use and kept to the end.
RecordPool& poolFor(size_t bytes) {
  static std::array<RecordPool*, kClassCount + 1> pools{};
  const size_t index = (bytes + kGrain - 1) / kGrain;
  RecordPool*& pool = pools[index];
  if (!pool) pool = new RecordPool(index * kGrain);
  return *pool;
}

}  // namespace

RecordPool* recordPoolFor(size_t bytes) {
  if (!kPoolRecords || bytes > kLargestPooledRecord) return nullptr;
  return &poolFor(bytes);
}

void* allocateRecord(size_t bytes) {
  if (!kPoolRecords || bytes > kLargestPooledRecord) return ::operator new(bytes);
  return poolFor(bytes).allocate();
}

void freeRecord(void* record, size_t bytes) {
  if (!record) return;
  if (!kPoolRecords || bytes > kLargestPooledRecord) {
    ::operator delete(record);
    return;
  }
  poolFor(bytes).free(record);
}

int64_t recordPoolBytes() { return gSlabBytes; }

int64_t recordPoolBytesInUse() { return gSlabBytes - static_cast<int64_t>(gCachedCount) * static_cast<int64_t>(kSlabBytes); }

void trimRecordPools() {
  while (void* memory = gCachedSlabs) {
    gCachedSlabs = *static_cast<void**>(memory);
    std::free(memory);
    gSlabBytes -= static_cast<int64_t>(kSlabBytes);
  }
  gCachedCount = 0;
}

}  // namespace engine
