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

}  // namespace fold
