#pragma once
// GHashMap: an open-addressing hash map on the library's allocator, with
// prime table sizes and, in each bucket, a count of the entries whose home
// it is (in place of tombstones: a probe stops once it has seen them all,
// and an erase never moves another entry).
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/allocator.h"
#include "foundation/exceptions.h"

namespace foundation {

// The table sizes: 7, then each the smallest prime at least twice the one
// before plus 3, and last the largest 31-bit value.
inline constexpr std::array<uint32_t, 29> kHashTableSizes = {
    7u,         17u,        37u,        79u,        163u,        331u,       673u,       1361u,
    2729u,      5471u,      10949u,     21911u,     43853u,     87719u,      175447u,    350899u,
    701819u,    1403641u,   2807303u,   5614657u,   11229331u,   22458671u,  44917381u,  89834777u,
    179669557u, 359339171u, 718678369u, 1437356741u, 2147483647u};

// The first table size of at least n; GMemoryException past the largest.
inline uint32_t hashTableSizeFor(uint64_t n) {
  for (uint32_t size : kHashTableSizes)
    if (size >= n) return size;
  throw GMemoryException();
}

// Hash and equality of a key type; the library's value types add their own.
template <class K, class Enable = void>
struct GHashTraits;
template <class K>
struct GHashTraits<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>> {
  static uint32_t Hash(K key) { return static_cast<uint32_t>(key); }
  static bool Equal(K a, K b) { return a == b; }
};
template <class K>
struct GHashTraits<K*> {
  static uint32_t Hash(K* key) {
    const auto bits = reinterpret_cast<uintptr_t>(key);
    return static_cast<uint32_t>(bits ^ (bits >> 32));
  }
  static bool Equal(K* a, K* b) { return a == b; }
};

// What putting an existing key does: the value is replaced, or the first
// one is kept.
enum class GPutRule { Replace, Keep };

template <class K, class V, GPutRule Put = GPutRule::Replace, class Traits = GHashTraits<K>>
class GHashMap {
  struct Entry {
    uint32_t flags;  // bit 0 occupied; bits 1..31 the entries whose home this is
    K key;
    V value;
  };

 public:
  struct Slot {
    bool found = false;
    uint32_t bucket = 0;
    uint32_t home = 0;
  };

  GHashMap() = default;
  // Sized for n entries: the first table size of at least 2n.
  explicit GHashMap(uint32_t expected) {
    if (expected > 0) allocate(hashTableSizeFor(2 * static_cast<uint64_t>(expected)));
  }
  GHashMap(const GHashMap& other) { copyFrom(other); }
  GHashMap& operator=(const GHashMap& other) {
    if (this != &other) {
      GHashMap copy(other);
      swap(copy);
    }
    return *this;
  }
  ~GHashMap() {
    Clear();
    freeBuckets(buckets_, capacity_);
  }

  uint32_t Capacity() const { return capacity_; }
  uint32_t Size() const { return used_; }

  const V* Find(const K& key) const {
    const auto at = probe(key);
    return at ? &buckets_[*at].value : nullptr;
  }
  V* Find(const K& key) {
    const auto at = probe(key);
    return at ? &buckets_[*at].value : nullptr;
  }

  Slot FindSlot(const K& key) {
    if (capacity_ == 0) allocate(kHashTableSizes[0]);
    for (;;) {
      Slot slot;
      slot.home = Traits::Hash(key) % capacity_;
      bool haveFree = false;
      uint32_t last = slot.home;
      const Entry& first = buckets_[slot.home];
      if (!(first.flags & 1)) {
        haveFree = true;
        slot.bucket = slot.home;
      } else if (Traits::Equal(first.key, key)) {
        slot.found = true;
        slot.bucket = slot.home;
        return slot;
      }
      uint32_t seen = (first.flags & 1) && homeOf(first.key) == slot.home ? 1 : 0;
      const uint32_t wanted = first.flags >> 1;
      for (uint32_t step = 1; step < capacity_ && seen < wanted; ++step) {
        const uint32_t b = (slot.home + step) % capacity_;
        last = b;
        const Entry& e = buckets_[b];
        if (!(e.flags & 1)) {
          if (!haveFree) {
            haveFree = true;
            slot.bucket = b;
          }
          continue;
        }
        if (Traits::Equal(e.key, key)) {
          slot.found = true;
          slot.bucket = b;
          return slot;
        }
        if (homeOf(e.key) == slot.home) ++seen;
      }
      // Not found: keep the load at three quarters, but never rehash under
      // a walk (its place would lose its meaning).
      if (used_ >= static_cast<uint64_t>(capacity_) * 3 / 4 && iterations_ == 0) {
        Rehash(used_);
        continue;
      }
      if (!haveFree) {
        for (uint32_t step = 1; step <= capacity_ && !haveFree; ++step) {
          const uint32_t b = (last + step) % capacity_;
          if (!(buckets_[b].flags & 1)) {
            haveFree = true;
            slot.bucket = b;
          }
        }
        // Full under a walk: the walk must end before the map can grow.
        if (!haveFree) throw GSimpleException(kInvalidParameterCode);
      }
      return slot;
    }
  }

  // Puts the key with the value; answers true when the key was new.
  bool Insert(const K& key, const V& value) {
    const Slot slot = FindSlot(key);
    if (slot.found) {
      if constexpr (Put == GPutRule::Replace) buckets_[slot.bucket].value = value;
      return false;
    }
    Entry& e = buckets_[slot.bucket];
    ::new (static_cast<void*>(&e.key)) K(key);
    try {
      ::new (static_cast<void*>(&e.value)) V(value);
    } catch (...) {
      e.key.~K();
      throw;
    }
    e.flags |= 1;
    buckets_[slot.home].flags += 2;
    ++used_;
    return true;
  }

  bool Erase(const K& key) {
    const auto at = probe(key);
    if (!at) return false;
    Entry& e = buckets_[*at];
    const uint32_t home = homeOf(e.key);
    e.key.~K();
    e.value.~V();
    e.flags &= ~1u;
    buckets_[home].flags -= 2;
    --used_;
    return true;
  }

  void Clear() {
    for (uint32_t b = 0; b < capacity_; ++b) {
      Entry& e = buckets_[b];
      if (e.flags & 1) {
        e.key.~K();
        e.value.~V();
      }
      e.flags = 0;
    }
    used_ = 0;
  }

  void Rehash(uint32_t n) {
    if (n < static_cast<uint64_t>(capacity_) * 3 / 4) return;
    const uint32_t size = hashTableSizeFor(2 * static_cast<uint64_t>(n < 7 ? 7 : n));
    Entry* old = buckets_;
    const uint32_t oldCapacity = capacity_;
    buckets_ = nullptr;
    capacity_ = 0;
    try {
      allocate(size);
    } catch (...) {
      buckets_ = old;
      capacity_ = oldCapacity;
      throw;
    }
    used_ = 0;
    for (uint32_t b = 0; b < oldCapacity; ++b) {
      Entry& e = old[b];
      if (!(e.flags & 1)) continue;
      const Slot slot = FindSlot(e.key);
      Entry& to = buckets_[slot.bucket];
      ::new (static_cast<void*>(&to.key)) K(std::move(e.key));
      ::new (static_cast<void*>(&to.value)) V(std::move(e.value));
      e.key.~K();
      e.value.~V();
      to.flags |= 1;
      buckets_[slot.home].flags += 2;
      ++used_;
    }
    freeBuckets(old, oldCapacity);
  }

  // A walk over the occupied buckets from 0 up; the map does not rehash
  // while one lives.
  class Iteration {
   public:
    explicit Iteration(GHashMap& map) : map_(map) { ++map_.iterations_; }
    ~Iteration() { --map_.iterations_; }
    Iteration(const Iteration&) = delete;
    Iteration& operator=(const Iteration&) = delete;
    bool Next() {
      while (++bucket_ < static_cast<int64_t>(map_.capacity_))
        if (map_.buckets_[bucket_].flags & 1) return true;
      return false;
    }
    const K& Key() const { return map_.buckets_[bucket_].key; }
    V& Value() { return map_.buckets_[bucket_].value; }

   private:
    GHashMap& map_;
    int64_t bucket_ = -1;
  };

  void swap(GHashMap& other) noexcept {
    std::swap(buckets_, other.buckets_);
    std::swap(capacity_, other.capacity_);
    std::swap(used_, other.used_);
  }

 private:
  uint32_t homeOf(const K& key) const { return Traits::Hash(key) % capacity_; }

  std::optional<uint32_t> probe(const K& key) const {
    if (capacity_ == 0) return std::nullopt;
    const uint32_t h = homeOf(key);
    const Entry& first = buckets_[h];
    if ((first.flags & 1) && Traits::Equal(first.key, key)) return h;
    uint32_t seen = (first.flags & 1) && homeOf(first.key) == h ? 1 : 0;
    const uint32_t wanted = first.flags >> 1;
    for (uint32_t step = 1; step < capacity_ && seen < wanted; ++step) {
      const uint32_t b = (h + step) % capacity_;
      const Entry& e = buckets_[b];
      if (!(e.flags & 1)) continue;
      if (Traits::Equal(e.key, key)) return b;
      if (homeOf(e.key) == h) ++seen;
    }
    return std::nullopt;
  }

  void allocate(uint32_t size) {
    const uint64_t bytes = static_cast<uint64_t>(size) * sizeof(Entry);
    if (bytes > 0x7FFFFFFFu) throw GMemoryException();
    buckets_ = static_cast<Entry*>(GFastAlloc(static_cast<size_t>(bytes)));
    for (uint32_t b = 0; b < size; ++b) buckets_[b].flags = 0;
    capacity_ = size;
  }
  static void freeBuckets(Entry* buckets, uint32_t capacity) {
    if (buckets) GFastFree(buckets, static_cast<size_t>(capacity) * sizeof(Entry));
  }
  void copyFrom(const GHashMap& other) {
    if (other.capacity_ == 0) return;
    allocate(other.capacity_);
    for (uint32_t b = 0; b < capacity_; ++b) {
      const Entry& from = other.buckets_[b];
      Entry& to = buckets_[b];
      if (from.flags & 1) {
        ::new (static_cast<void*>(&to.key)) K(from.key);
        ::new (static_cast<void*>(&to.value)) V(from.value);
      }
      to.flags = from.flags;
    }
    used_ = other.used_;
  }

  Entry* buckets_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
  uint32_t iterations_ = 0;
};

}  // namespace foundation
