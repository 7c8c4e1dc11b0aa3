#pragma once
// The foundation library's exceptions: every failure it reports is thrown as
// one of these, carrying a number of the library's message catalogue and the
// message of what the library was working on when it was made (the
// innermost exception context of the thread).
#include <cstdint>
#include <new>

namespace foundation {

class GErrorMessage;  // error_message.h

// Catalogue numbers the library raises itself.
inline constexpr int32_t kGeneralExceptionCode = 2450;
inline constexpr int32_t kOutOfMemoryCode = 2451;
inline constexpr int32_t kAbortCode = 2459;
inline constexpr int32_t kNotFoundCode = 40010;
inline constexpr int32_t kInvalidParameterCode = 40017;
inline constexpr int32_t kPathNotRelativeCode = 40066;
inline constexpr int32_t kInvalidPathCode = 40068;
inline constexpr int32_t kHResultErrorCode = 40071;
inline constexpr int32_t kShellErrorCode = 40072;
inline constexpr int32_t kWin32SystemErrorCode = 40073;
inline constexpr int32_t kBufferTooLongCode = 40290;

class GException {
 public:
  // Stores the code and, unless it is the out-of-memory code, captures the
  // message of the thread's innermost exception context (an allocation
  // failure while doing so leaves the context empty).
  explicit GException(int32_t code);
  // Copies the code; the context is captured anew from the context stack.
  GException(const GException& other);
  GException& operator=(const GException& other);
  virtual ~GException();

  // The exception's own message: here its code, without text.
  virtual GErrorMessage GetMessage() const;
  // The own message, behind the context and ": " when there is a context.
  virtual GErrorMessage GetFullMessage() const;
  virtual int32_t GetCode() const { return code_; }

  // The context captured when the exception was made; null when none.
  const GErrorMessage* Context() const { return context_; }

 private:
  void captureContext();

  int32_t code_;
  GErrorMessage* context_ = nullptr;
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

// A system error value, read with the system's own text.
class PWin32SystemException : public GException {
 public:
  explicit PWin32SystemException(uint32_t error) : GException(kWin32SystemErrorCode), error_(error) {}
  GErrorMessage GetMessage() const override;
  uint32_t GetError() const { return error_; }

 private:
  uint32_t error_;
};

// Nothing for 0; otherwise throws PWin32SystemException with the value.
void ThrowIfWin32Error(uint32_t error);
// Nothing for 0; a result of the Win32 facility (7) throws
// PWin32SystemException with the whole result, any other GSimpleException
// 40071.
void ThrowIfFailedHResult(int32_t result);

}  // namespace foundation
