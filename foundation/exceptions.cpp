/*
 * Makes exceptions that carry a code and the message of the thread's innermost context, and turns
 * system error values into readable text. The context is captured at construction because the
 * scope that pushed it is gone once the stack has unwound to a handler. GetFullMessage later joins
 * it with the virtual GetMessage, so a system error brings its own text.
 */
#include "foundation/exceptions.h"

#include <cstdint>
#include <memory>
#include <new>

#include "foundation/error_message.h"
#include "foundation/strings.h"
#include "foundation/system_messages.h"

namespace foundation {

GException::GException(int32_t code) : code_(code) {
  if (code != kOutOfMemoryCode) captureContext();
}

GException::GException(const GException& other) : code_(other.code_) {
  if (code_ != kOutOfMemoryCode) captureContext();
}

GException& GException::operator=(const GException& other) {
  if (this != &other) {
    code_ = other.code_;
    delete context_;
    // captureContext assigns only when it finds a message, so the deleted pointer must be nulled
    // first.
    context_ = nullptr;
    if (code_ != kOutOfMemoryCode) captureContext();
  }
  return *this;
}

GException::~GException() { delete context_; }

void GException::captureContext() {
  // The library's out-of-memory handler must not run while an exception is
  // being made: a failure here only leaves the context empty.
  const std::new_handler previous = std::set_new_handler(nullptr);
  try {
    if (const GExceptionContext* context = InnermostExceptionContext()) {
      auto message = std::make_unique<GErrorMessage>(context->GetMessage());
      // An empty message is dropped, because a null context_ is what tells GetFullMessage to leave
      // out the ": ".
      if (!message->IsEmpty()) context_ = message.release();
    }
  } catch (const std::bad_alloc&) {
    context_ = nullptr;
  }
  std::set_new_handler(previous);
}

GErrorMessage GException::GetMessage() const { return GErrorMessage(code_); }

GErrorMessage GException::GetFullMessage() const {
  if (!context_) return GetMessage();
  GErrorMessage full(*context_);
  full.Append(GErrorMessage(GString(": ")));
  full.Append(GetMessage());
  return full;
}

GErrorMessage PWin32SystemException::GetMessage() const {
  const bool english = CurrentLanguageIsEnglish();
  GString text;
  uint32_t lookupError = 0;
  bool found = LookUpSystemMessage(error_, english ? kLanguageUSEnglish : kLanguageUserDefault, text, lookupError);
  // Only the English case needs this step; otherwise the user's language was already tried above.
  if (!found && english) found = LookUpSystemMessage(error_, kLanguageUserDefault, text, lookupError);
  if (!found) found = LookUpSystemMessage(error_, kLanguageSystemDefault, text, lookupError);
  if (!found) {
    GString fallback("Get system error string for error code %1 failed with error code %2");
    fallback.Format(GString(static_cast<int32_t>(error_)), GString(lookupError));
    return GErrorMessage(fallback);
  }
  TrimSystemLineEnd(text);
  return GErrorMessage(text);
}

void ThrowIfWin32Error(uint32_t error) {
  if (error != 0) throw PWin32SystemException(error);
}

void ThrowIfFailedHResult(int32_t result) {
  if (result == 0) return;
  // For 0x80070005 the shift gives 0x8007 and the mask drops the failure bit, leaving 7. Positive
  // results throw as well: 1 has facility 0.
  const uint32_t facility = (static_cast<uint32_t>(result) >> 16) & 0x1FFF;
  if (facility == 7) throw PWin32SystemException(static_cast<uint32_t>(result));
  throw GSimpleException(kHResultErrorCode);
}

}  // namespace foundation
