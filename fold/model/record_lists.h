#pragma once
// Free lists of the folded model's small records, and the general-allocator
// blocks and texts the records own.
//
// The fold engine makes and drops faces, folds, mates and their kin at a high
// rate, so each record kind has one process-wide free list: a singly linked
// list of released records, linked through the record's own link field (a
// record on its list is never in use). Taking a record pops the head of its
// list, or takes a new record from the general allocator when the list is
// empty, and hands it out with every field zero; releasing pushes it at the
// head. Records go back to the general allocator only when the lists are
// purged as the engine stops (purgeCurveRecords, purgeFreeLists).
//
// A build with ZOREZA_REAL_FREE hands every released record back to the
// general allocator at once, so that the sanitizers see a use after release;
// the lists then stay empty (recordsReallyFreed says which build this is).
// A program can make the same choice at link time: the fold tests' second
// run links tests/fold/real_free/records_freed.cpp, whose definition of
// recordsReallyFreed replaces the library's.
//
// Larger records (a scene design, the closure blocks) and the records' texts
// and arrays come from the general allocator directly and are freed at once:
// newBlock, allocateBuffer, freeBuffer, copyText.
//
// Single-threaded, like the engine: every list is used by the engine's one
// calling thread.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace fold {

// True in a build that gives released records straight back to the general
// allocator (ZOREZA_REAL_FREE).
bool recordsReallyFreed();

// What every free list keeps: its counts and its place in the process-wide
// chain of lists that the purges walk.
class FreeListBase {
 public:
  FreeListBase(const FreeListBase&) = delete;
  FreeListBase& operator=(const FreeListBase&) = delete;

  // Records on the list now.
  int64_t size() const { return size_; }
  // Records taken and not yet released.
  int64_t inUse() const { return inUse_; }
  // Records that came from the general allocator since the program started.
  int64_t heapTaken() const { return heapTaken_; }

 protected:
  // curveRecords: the list that purgeCurveRecords empties (the others are
  // emptied by purgeFreeLists).
  explicit FreeListBase(bool curveRecords);
  ~FreeListBase() = default;
  virtual void purge() = 0;

  int64_t size_ = 0;
  int64_t inUse_ = 0;
  int64_t heapTaken_ = 0;

 private:
  friend void purgeCurveRecords();
  friend void purgeFreeLists();
  bool curveRecords_;
  FreeListBase* nextList_;
};

// The free list of record type T, linked through T's field Link. T holds only
// plain values and references (trivially destructible); a value-initialised T
// is all zero.
template <class T, T* T::*Link>
class FreeList final : public FreeListBase {
  // A record with members that own memory (a curve record's entry outlines)
  // lets them go as it is released and waits on the list as a blank record.
  static constexpr bool kOwning = !std::is_trivially_destructible_v<T>;

 public:
  explicit FreeList(bool curveRecords = false) : FreeListBase(curveRecords) {}

  // A record with every field zero: the head of the list, or a new one.
  T* take() {
    void* memory = head_;
    if (head_) {
      head_ = head_->*Link;
      --size_;
      if constexpr (kOwning) static_cast<T*>(memory)->~T();
    } else {
      memory = ::operator new(sizeof(T));
      ++heapTaken_;
    }
    ++inUse_;
    return ::new (memory) T();
  }
  // Pushes the record at the head of the list (or frees it in a build that
  // really frees). Null is ignored.
  void release(T* record) {
    if (!record) return;
    --inUse_;
    if constexpr (kOwning) record->~T();
    if (recordsReallyFreed()) {
      ::operator delete(record);
      return;
    }
    if constexpr (kOwning) ::new (record) T();
    record->*Link = head_;
    head_ = record;
    ++size_;
  }
  // The guarded release of records that carry an on-the-list flag: a record
  // whose flag is set is on the list already and stays there once; otherwise
  // the flag is set and the record pushed. False when nothing was done.
  bool releaseOnce(T* record, uint8_t T::*onList) {
    if (!record || record->*onList) return false;
    record->*onList = 1;
    release(record);
    return true;
  }
  // Gives every record on the list back to the general allocator.
  void empty() { purge(); }
  // Whether the record is on this list (a walk; for checks and tests).
  bool holds(const T* record) const {
    for (const T* r = head_; r; r = r->*Link)
      if (r == record) return true;
    return false;
  }

 private:
  void purge() override {
    while (T* record = head_) {
      head_ = record->*Link;
      if constexpr (kOwning) record->~T();
      ::operator delete(record);
    }
    size_ = 0;
  }

  T* head_ = nullptr;
};

// Empties the face-curve records' list into the general allocator.
void purgeCurveRecords();
// Empties every other free list into the general allocator. Both run once
// when the engine stops; the next record of any kind then comes from the
// general allocator.
void purgeFreeLists();

// --- blocks, buffers and texts of the general allocator ---

// bytes zeroed bytes from the general allocator (null for 0 bytes); throws
// std::bad_alloc when there are none.
void* allocateBuffer(size_t bytes);
// A block record of type T (plain values only) with every field zero.
template <class T>
T* newBlock() {
  static_assert(std::is_trivially_destructible_v<T>, "a block is freed without a destructor");
  return ::new (allocateBuffer(sizeof(T))) T();
}
// An array of count zeroed elements (null for none).
template <class T>
T* newArray(size_t count) {
  static_assert(std::is_trivially_destructible_v<T>, "an array is freed without destructors");
  return count ? static_cast<T*>(allocateBuffer(count * sizeof(T))) : nullptr;
}
// Frees the block the slot holds, when it holds one, and clears the slot.
template <class T>
void freeBuffer(T** slot) {
  std::free(*slot);
  *slot = nullptr;
}
// The same, for callers that name the release of a block they know is there.
template <class T>
void freeAndClear(T** slot) {
  freeBuffer(slot);
}

// A zero-terminated copy of the text (null for null), owned by the caller and
// freed with freeBuffer.
char* copyText(const char* text);

}  // namespace fold
