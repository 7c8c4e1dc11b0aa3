#pragma once
// GArray: a growable array on the library's allocator whose walks
// (GArrayCursor) survive inserts and removals made while they run, as when
// the receivers of a signal disconnect while it is being delivered.
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/allocator.h"
#include "foundation/exceptions.h"

namespace foundation {

template <class T>
class GArray;

// A walk over an array, living in the frame of whoever walks. It links itself
// into the array's list of walks when made and unlinks itself when it ends.
template <class T>
class GArrayCursor {
 public:
  enum State : int { kActive = 0, kFinished = 1, kRemoved = 2 };

  explicit GArrayCursor(GArray<T>& array, bool backward = false)
      : array_(&array), backward_(backward), index_(backward ? array.Count() : -1) {
    next_ = array.cursors_;
    array.cursors_ = this;
  }
  ~GArrayCursor() { unlink(); }
  GArrayCursor(const GArrayCursor&) = delete;
  GArrayCursor& operator=(const GArrayCursor&) = delete;

  // Steps to the next element: true while there is one, its place in Index().
  bool Next() {
    if (state_ == kFinished || !array_) return false;
    const int32_t count = array_->Count();
    index_ += backward_ ? -1 : 1;
    if (index_ < -1) index_ = -1;
    if (index_ > count) index_ = count;
    state_ = kActive;
    return index_ >= 0 && index_ < count;
  }
  int32_t Index() const { return index_; }
  int State() const { return state_; }
  T& Current() { return (*array_)[index_]; }

 private:
  friend class GArray<T>;
  void unlink() {
    if (!array_) return;
    for (GArrayCursor** link = &array_->cursors_; *link; link = &(*link)->next_) {
      if (*link == this) {
        *link = next_;
        break;
      }
    }
    array_ = nullptr;
  }

  GArray<T>* array_;
  bool backward_;
  int32_t index_;
  int state_ = kActive;
  GArrayCursor* next_ = nullptr;
};

template <class T>
class GArray {
 public:
  GArray() = default;
  GArray(const GArray& other) { AppendAll(other); }
  GArray& operator=(const GArray& other) {
    if (this != &other) {
      Clear();
      AppendAll(other);
    }
    return *this;
  }
  GArray(GArray&& other) noexcept { swapStorage(other); }
  GArray& operator=(GArray&& other) noexcept {
    if (this != &other) {
      Clear();
      swapStorage(other);
    }
    return *this;
  }
  ~GArray() {
    destroyAll();
    release();
    // Walks still running end at their next step.
    for (GArrayCursor<T>* c = cursors_; c;) {
      GArrayCursor<T>* next = c->next_;
      c->index_ = -1;
      c->state_ = GArrayCursor<T>::kFinished;
      c->array_ = nullptr;
      c->next_ = nullptr;
      c = next;
    }
    cursors_ = nullptr;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  T& operator[](int32_t i) { return data_[i]; }
  const T& operator[](int32_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

  // Inserts a copy of the element at index (0..count), the elements from
  // there moving up; answers the new element. An index outside 0..count
  // throws GSimpleException 40017 and changes nothing.
  T& Insert(int32_t index, const T& element) {
    if (index < 0 || index > count_) throw GSimpleException(kInvalidParameterCode);
    // The element may live in this array: copy it before the block moves.
    T copy(element);
    if (count_ == capacity_) grow(capacity_ <= 0 ? 2 : capacity_ * 2);
    shift(index, index + 1, count_ - index);
    ::new (static_cast<void*>(data_ + index)) T(std::move(copy));
    ++count_;
    for (GArrayCursor<T>* c = cursors_; c; c = c->next_) {
      if (c->state_ == GArrayCursor<T>::kFinished) continue;
      const int32_t landing = c->backward_ ? c->index_ : c->index_ + 1;
      if (c->state_ == GArrayCursor<T>::kRemoved && index == landing) {
        if (!c->backward_) ++c->index_;
      } else if (c->index_ >= index) {
        ++c->index_;
      }
    }
    return data_[index];
  }
  T& Append(const T& element) { return Insert(count_, element); }

  void AppendAll(const GArray& other) {
    const int32_t n = other.count_;
    if (n <= 0) return;
    if (cursors_ || &other == this) {
      const GArray copy = &other == this ? GArray(*this, CopyTag{}) : GArray();
      const GArray& source = &other == this ? copy : other;
      for (int32_t i = 0; i < n; ++i) Append(source.data_[i]);
      return;
    }
    if (count_ + n > capacity_) Reserve(count_ + n > capacity_ * 2 ? count_ + n : capacity_ * 2);
    for (int32_t i = 0; i < n; ++i) {
      ::new (static_cast<void*>(data_ + count_)) T(other.data_[i]);
      ++count_;
    }
  }

  // Removes the element at index (0..count-1); an index outside throws
  // GSimpleException 40017 and changes nothing.
  void RemoveAt(int32_t index) {
    if (index < 0 || index >= count_) throw GSimpleException(kInvalidParameterCode);
    data_[index].~T();
    shift(index + 1, index, count_ - index - 1);
    --count_;
    for (GArrayCursor<T>* c = cursors_; c; c = c->next_) {
      if (c->state_ == GArrayCursor<T>::kFinished) continue;
      if (c->index_ > index) {
        --c->index_;
      } else if (c->index_ == index) {
        c->state_ = GArrayCursor<T>::kRemoved;
        c->index_ = c->backward_ ? index : index - 1;
      }
    }
  }

  void Clear() {
    destroyAll();
    count_ = 0;
  }

  void Reserve(int32_t n) {
    if (capacity_ < n) grow(n);
  }

  // The place of an equal element: the elements walks stand on first, then
  // from the start; -1 when there is none.
  int32_t IndexOf(const T& element) const {
    for (const GArrayCursor<T>* c = cursors_; c; c = c->next_)
      if (c->state_ == GArrayCursor<T>::kActive && c->index_ >= 0 && c->index_ < count_ &&
          data_[c->index_] == element)
        return c->index_;
    for (int32_t i = 0; i < count_; ++i)
      if (data_[i] == element) return i;
    return -1;
  }

 private:
  friend class GArrayCursor<T>;
  struct CopyTag {};
  GArray(const GArray& other, CopyTag) { AppendAll(other); }

  static size_t bytesFor(int32_t places) { return static_cast<size_t>(places) * sizeof(T); }

  void grow(int32_t places) {
    if (places <= 0 || static_cast<uint64_t>(places) * sizeof(T) > 0x7FFFFFFFu) throw GMemoryException();
    T* block = static_cast<T*>(GFastAlloc(bytesFor(places)));
    relocate(data_, block, count_);
    if (data_) GFastFree(data_, bytesFor(capacity_));
    data_ = block;
    capacity_ = places;
  }
  // Moves n elements between places that may overlap.
  void shift(int32_t from, int32_t to, int32_t n) {
    if (n <= 0 || from == to) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(static_cast<void*>(data_ + to), data_ + from, bytesFor(n));
    } else if (to > from) {
      for (int32_t i = n - 1; i >= 0; --i) {
        ::new (static_cast<void*>(data_ + to + i)) T(std::move(data_[from + i]));
        data_[from + i].~T();
      }
    } else {
      for (int32_t i = 0; i < n; ++i) {
        ::new (static_cast<void*>(data_ + to + i)) T(std::move(data_[from + i]));
        data_[from + i].~T();
      }
    }
  }
  static void relocate(T* from, T* to, int32_t n) {
    if (n <= 0) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memcpy(static_cast<void*>(to), from, bytesFor(n));
    } else {
      for (int32_t i = 0; i < n; ++i) {
        ::new (static_cast<void*>(to + i)) T(std::move(from[i]));
        from[i].~T();
      }
    }
  }
  void destroyAll() {
    for (int32_t i = count_ - 1; i >= 0; --i) data_[i].~T();
  }
  void release() {
    if (data_) GFastFree(data_, bytesFor(capacity_));
    data_ = nullptr;
    capacity_ = 0;
    count_ = 0;
  }
  void swapStorage(GArray& other) {
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
    std::swap(count_, other.count_);
  }

  T* data_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  GArrayCursor<T>* cursors_ = nullptr;
};

}  // namespace foundation
