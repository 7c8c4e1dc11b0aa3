#pragma once
// The fold engine's checks of its own internal state, and the fault they
// raise.
//
// The 3D folding engine has no status codes for broken internal state (a
// table overflow, an index out of range, a face or fold that should exist
// and does not): it stops the whole engine operation by throwing one
// software exception, FoldFault, with the code 0xE0000001 and the short
// label of the step that failed (such as "splittr1"). One boundary catches
// it: the guard the front end runs its 3D entries in, which logs it and
// answers the entry's failure (frontend/exception_log.h). While it
// unwinds, every record taken on the way is released by its owner (the
// owning handles of fold/model); nobody continues after it.
//
// The type is complete in this header, so the boundary needs nothing else of
// the fold library to catch it.
#include <array>
#include <cstddef>
#include <cstdint>

namespace fold {

inline constexpr std::uint32_t kFoldFaultCode = 0xE0000001u;

class FoldFault {
 public:
  // The label must outlive the fault (the checks pass literals).
  explicit FoldFault(const char* label) noexcept : label_(label ? label : "") {}
  std::uint32_t code() const noexcept { return kFoldFaultCode; }
  const char* label() const noexcept { return label_; }

 private:
  const char* label_;
};

// Throws FoldFault(stepLabel) when the condition holds; returns otherwise.
void foldCheck(bool condition, const char* stepLabel);
// Throws FoldFault(stepLabel) when the index is below 0 or not below count.
void indexCheck(int64_t index, int64_t count, const char* stepLabel);

// A work array of a fixed capacity whose every access is checked: an index
// outside it raises the fold fault with the array's label instead of
// reaching past its end. It lives where it is declared (no allocation).
template <class T, std::size_t N>
class FoldWorkArray {
 public:
  explicit FoldWorkArray(const char* stepLabel) : label_(stepLabel) {}
  T& operator[](int64_t index) {
    indexCheck(index, static_cast<int64_t>(N), label_);
    return values_[static_cast<std::size_t>(index)];
  }
  const T& operator[](int64_t index) const {
    indexCheck(index, static_cast<int64_t>(N), label_);
    return values_[static_cast<std::size_t>(index)];
  }
  static constexpr std::size_t capacity() { return N; }
  // The whole array, for a callee that checks its count against capacity().
  T* data() { return values_.data(); }
  const T* data() const { return values_.data(); }

 private:
  std::array<T, N> values_{};
  const char* label_;
};

}  // namespace fold
