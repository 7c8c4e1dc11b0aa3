#pragma once
// The foundation library's exceptions: every failure it reports is thrown as
// one of these, carrying a number of the library's message catalogue.
#include <cstdint>
#include <new>

namespace foundation {

// Catalogue numbers the library raises itself.
inline constexpr int32_t kOutOfMemoryCode = 2451;
inline constexpr int32_t kAbortCode = 2459;
inline constexpr int32_t kInvalidParameterCode = 40017;
inline constexpr int32_t kBufferTooLongCode = 40290;

class GException {
 public:
  explicit GException(int32_t code) : code_(code) {}
  GException(const GException&) = default;
  GException& operator=(const GException&) = default;
  virtual ~GException() = default;
  virtual int32_t GetCode() const { return code_; }

 private:
  int32_t code_;
};

// Any catalogue number, given by the thrower.
class GSimpleException : public GException {
 public:
  explicit GSimpleException(int32_t code) : GException(code) {}
};

// An operation cancelled through the progress centre.
class GAbortException : public GException {
 public:
  GAbortException() : GException(kAbortCode) {}
};

// Out of memory: also the standard bad-allocation exception, so that code
// catching std::bad_alloc catches it too. Making it allocates nothing.
class GMemoryException : public GException, public std::bad_alloc {
 public:
  GMemoryException() : GException(kOutOfMemoryCode) {}
  const char* what() const noexcept override { return "bad allocation"; }
};

}  // namespace foundation
