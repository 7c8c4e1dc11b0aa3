#pragma once
// Pools for the small records of the item store: items and section-tree
// nodes. Records of one size share 64 KiB slabs; a slab hands out its slots
// in order and takes freed ones back on its own free list, and a slab whose
// last record is freed goes back at once (the slab being filled stays): up
// to 16 MiB of empty slabs are kept for the next design, the rest goes to the
// heap. So a released design gives its memory back, and a design of a
// million items costs no heap block per record.
//
// Only sizes up to kLargestPooledRecord bytes are pooled; larger records and
// every record of a sanitizer build (so that use after free and leaks stay
// visible) come from the heap directly. Single-threaded, like the engine.
#include <cstddef>
#include <cstdint>

namespace engine {

constexpr size_t kLargestPooledRecord = 1024;

// Storage for one record of that size; never null. Free it with the same size.
void* allocateRecord(size_t bytes);
void freeRecord(void* record, size_t bytes);

// The pool serving records of that size, or null where such records come
// from the heap (sanitizer builds, sizes above kLargestPooledRecord). A
// caller allocating one record type often may keep the answer.
class RecordPool;
RecordPool* recordPoolFor(size_t bytes);

// Bytes the pools hold from the heap (slabs in use or kept), for measurements.
int64_t recordPoolBytes();
// The same without the kept empty slabs.
int64_t recordPoolBytesInUse();
// Gives the kept empty slabs back to the heap (engine shutdown).
void trimRecordPools();

// One size class: exposed so that the slab logic can be tested directly.
// Taking and giving back a record in the slab being filled is inline (the
// restore of a large design does it for every item and node); changing
// slabs is not.
class RecordPool {
 public:
  explicit RecordPool(size_t recordBytes);
  ~RecordPool();
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  void* allocate() {
    Slab* slab = current_;
    if (slab) {
      if (void* record = slab->freeSlots) {
        slab->freeSlots = *static_cast<void**>(record);
        ++slab->live;
        return record;
      }
      if (slab->used < slotsPerSlab_) {
        ++slab->live;
        return reinterpret_cast<char*>(slab) + Slab::kHeaderBytes + slab->used++ * recordBytes_;
      }
    }
    return allocateInNextSlab();
  }
  void free(void* record) {
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(record) & ~(uintptr_t{kSlabBytes} - 1));
    *static_cast<void**>(record) = slab->freeSlots;
    slab->freeSlots = record;
    --slab->live;
    if (slab != current_) freedInOtherSlab(slab);
  }
  int64_t slabCount() const { return slabs_; }

  static constexpr size_t kSlabBytes = 64 * 1024;

 private:
  // A slab: this header, then its slots. Freed slots are linked through
  // their first word.
  struct Slab {
    RecordPool* pool = nullptr;
    Slab* prevOpen = nullptr;
    Slab* nextOpen = nullptr;
    void* freeSlots = nullptr;
    size_t used = 0;  // slots handed out so far in order
    size_t live = 0;  // slots in use
    bool open = false;

    static constexpr size_t kHeaderBytes = (sizeof(RecordPool*) * 4 + sizeof(size_t) * 3 + 15) / 16 * 16;
  };
  void* allocateInNextSlab();
  void freedInOtherSlab(Slab* slab);
  Slab* newSlab();
  void releaseSlab(Slab* slab);
  void linkOpen(Slab* slab);
  void unlinkOpen(Slab* slab);

  size_t recordBytes_;
  size_t slotsPerSlab_;
  Slab* current_ = nullptr;  // the slab being filled
  Slab* open_ = nullptr;     // other slabs with free slots
  int64_t slabs_ = 0;
};

}  // namespace engine
