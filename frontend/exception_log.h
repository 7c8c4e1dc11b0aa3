#pragma once
// The exception log of the risky 3D entry points, and the guard those entry
// points run their engine call in.
//
// runGuardedEntry clears the entry's crash record and runs the call with a
// hardware-fault guard armed. It is the one boundary of the fold engine's
// fault (fold/model/fold_check.h): a FoldFault escaping the call is recorded
// with its code 0xE0000001, any other C++ exception with kCppExceptionCode
// (no address, no call stack either way); a report is appended to the log
// when the entry has a message, and the entry's failure handler gives the
// result; the entry then goes on with its normal closing steps. The records
// the call held are released by their owners while the fault unwinds. A
// hardware fault is recorded with its call stack and logged, and ends the
// process (pal/fault_log.h).
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "fold/model/fold_check.h"
#include "pal/fault_log.h"

namespace engine {

using pal::CommandCrashRecord;
using pal::clearCommandCrashRecord;
using pal::reportCommandException;
using pal::setVersionText;

// A guarded entry point: the name written to the record, its fixed line
// number, and the message logged when the guard fires (null: none).
struct GuardedEntry {
  const char* name;
  std::uint32_t line;
  const char* message;
};

inline constexpr GuardedEntry kDraw3D{"Draw3D", 2810, nullptr};
inline constexpr GuardedEntry kDeleteMateEntry{"iDeleteMate", 17523, "Crash in delete mate"};
inline constexpr GuardedEntry kGlueFacesEntry{"iGlueFaces", 17491, "Trying to do a Mate"};
inline constexpr GuardedEntry kUnGlueFacesEntry{"iUnGlueFaces", 17507, "Trying to do an undoMate"};
inline constexpr GuardedEntry kAddUnfoldedEntry{"iaddunfolded", 1083, "Trying to add an unfolded design"};
inline constexpr GuardedEntry kDestroyDocEntry{"idestroydoc", 786, nullptr};
inline constexpr GuardedEntry kDestroyViewEntry{"idestroyview", 801, nullptr};
inline constexpr GuardedEntry kGet3DPlotTransEntry{"iget3dplottrans", 16868, nullptr};
inline constexpr GuardedEntry kMateAllEntry{"imateall", 17579, "Trying to do a MateAll"};
inline constexpr GuardedEntry kRestoreFoldedEntry{"irestorefolded", 925, "Trying to restore an X3Q"};
inline constexpr GuardedEntry kSaveFoldVarsEntry{"isavefoldvars", 947, nullptr};
inline constexpr GuardedEntry kScaleToFit3DEntry{"iscaleToFit3D2", 2088, nullptr};
inline constexpr GuardedEntry kSetBaseFaceEntry{"isetbaseface", 1191, "Trying to set the base face"};
inline constexpr GuardedEntry kOpenWorkspaceFileEntry{"iopenworkspacefile", 1160, "Trying to open an X3Q"};

// The log's path: the setting "VADADEDEZ" followed by
// "\Common\logs\VAVExceptionLog.txt" as a native path, computed once per
// process; "" while
// the setting is empty (each call then looks again).
const char* exceptionLogPath();

// Appends one report of the record to the log. The close result, or 0 when
// there is no path or the file cannot be opened.
int writeExceptionLog(const CommandCrashRecord* record, const char* message);

// Records an exception of that code caught by the entry's guard and logs it
// when the entry has a message.
inline void reportGuardedException(CommandCrashRecord& record, const GuardedEntry& entry, std::uint32_t code) {
  if (reportCommandException(&record, entry.name, entry.line, code, nullptr, nullptr) == 1 && entry.message)
    writeExceptionLog(&record, entry.message);
}

// Runs call() under the entry's guard. On the fold engine's fault or another
// C++ exception: records it, logs it when the entry has a message, and
// returns onFailure() (nothing for a call without a result).
template <class Call, class Failure>
auto runGuardedEntry(CommandCrashRecord& record, const GuardedEntry& entry, Call&& call, Failure&& onFailure)
    -> decltype(call()) {
  clearCommandCrashRecord(&record);
  pal::FaultGuard guard(&record, entry.name, entry.line, entry.message, exceptionLogPath());
  try {
    return call();
  } catch (const fold::FoldFault& fault) {
    reportGuardedException(record, entry, fault.code());
  } catch (...) {
    reportGuardedException(record, entry, pal::kCppExceptionCode);
  }
  if constexpr (std::is_void_v<decltype(call())>) {
    onFailure();
  } else {
    return onFailure();
  }
}

}  // namespace engine
