#pragma once
// The engine's status words. Every engine operation reports through them: a
// blank first character is success, anything else the six-letter code of what
// went wrong. Only the first character is tested; clearing writes only that
// character, so the other five may still hold the letters of an earlier code.
//
// The record is part of the engine's global block; engineStatus() reaches it
// from code that needs nothing else of that block.
#include <utility>

#include "platform/status_word.h"

namespace engine {

struct EngineStatus {
  platform::StatusWord statusCode;
  platform::StatusWord pendingStatusCode;
};

// The status record of the engine's global block.
EngineStatus& engineStatus();

// Withdraws the current status by blanking its first character.
inline void clearStatus(EngineStatus& g) {
  g.statusCode.text[0] = ' ';
}

// Moves the current status aside into pendingStatusCode, for a step that must
// not stop the operation it belongs to; it is reported when the command ends.
inline void deferStatus(EngineStatus& g) {
  if (g.statusCode.isBlank()) return;
  g.pendingStatusCode = g.statusCode;
  clearStatus(g);
}

// A command succeeded when neither status word holds a code.
inline bool commandSucceeded(const EngineStatus& g) {
  return g.statusCode.isBlank() && g.pendingStatusCode.isBlank();
}

// The code a command leaves for the user interface: statusCode, replaced by
// pendingStatusCode when that holds one; both are cleared.
inline platform::StatusWord takeStatusCodes(EngineStatus& g) {
  platform::StatusWord code;
  if (!g.statusCode.isBlank()) code = g.statusCode;
  if (!g.pendingStatusCode.isBlank()) code = g.pendingStatusCode;
  clearStatus(g);
  g.pendingStatusCode.text[0] = ' ';
  return code;
}

// Hands the code an operation left in `from` (the word a lower layer reports
// into) on to `to`, the word its caller gave; `from` is withdrawn. Nothing
// happens when the two are one word or `from` is blank.
inline void handOverStatus(platform::StatusWord& from, platform::StatusWord& to) {
  if (&from == &to || from.isBlank()) return;
  to = from;
  from.text[0] = ' ';
}

// Runs an engine operation with the caller's status in the place of the
// engine's status record: the operation sees the caller's words on entry and
// leaves its own in them, and the record is as it was before, also when the
// operation throws. Code that keeps its own status (the fold library, the
// renderer) calls the engine through it and never touches the record; the
// operations below it that still report through the record keep working
// unchanged, and as they take the status as a parameter the lending goes.
class StatusLoan {
 public:
  explicit StatusLoan(EngineStatus& status) : status_(status), record_(engineStatus()) {
    std::swap(status_, record_);
  }
  ~StatusLoan() { std::swap(status_, record_); }
  StatusLoan(const StatusLoan&) = delete;
  StatusLoan& operator=(const StatusLoan&) = delete;
  // The caller's words while the loan lasts: what the operations report
  // into, for a caller that tests them between operations.
  EngineStatus& words() const { return record_; }

 private:
  EngineStatus& status_;
  EngineStatus& record_;
};

template <class Operation>
decltype(auto) withStatus(EngineStatus& status, Operation&& operation) {
  StatusLoan loan(status);
  return std::forward<Operation>(operation)();
}

}  // namespace engine
