#pragma once
// Crash records of guarded calls and the exception log they are written to.
//
// A guarded call keeps one CommandCrashRecord in its own frame. A C++
// exception that escapes the call is caught by the caller's guard, recorded
// and logged, and the call returns its failure value. A hardware fault
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL) inside an armed guard is recorded with
// the faulting address and the call stack, logged, and then ends the process
// with the signal's default action: the state the fault left behind cannot
// be trusted, so nothing continues after it.
//
// The signal path uses only async-signal-safe calls: the report is composed
// in a fixed buffer (long texts are cut, never overrun) and written with one
// write() to a file opened O_APPEND. Reports of several threads are
// serialised by a lock on the normal path; the single appending write keeps
// a report of the signal path whole.
#include <csignal>
#include <cstddef>
#include <cstdint>

namespace pal {

inline constexpr int kCrashFrames = 30;
// The code recorded for a C++ exception caught by a guard.
inline constexpr std::uint32_t kCppExceptionCode = 0xE06D7363u;

struct CommandCrashRecord {
  const char* entryName = nullptr;
  std::uint32_t line = 0;
  std::uint32_t exceptionCode = 0;  // the signal number for a hardware fault
  const void* exceptionAddress = nullptr;
  std::uint64_t frames[kCrashFrames] = {};  // innermost first
  std::int32_t frameCount = 0;              // 0..30
};

// Every field zero or null.
void clearCommandCrashRecord(CommandCrashRecord* record);

// Fills the record: name, line and code, the address null. Without signal
// information returns 1 (the guard's handler runs). With it, the address is
// the fault's; a hardware fault cannot be continued, so the result is 0.
// With a processor context (ucontext_t) the call stack from the faulting
// instruction outward is walked into the frames, at most 30.
int reportCommandException(CommandCrashRecord* record, const char* entryName, std::uint32_t line,
                           std::uint32_t code, const siginfo_t* info, const void* context);

// Stores the first 9 characters of each text for the "Version:" line.
void setVersionText(const char* version, const char* build);

// Appends one report to the log at path: the banner, the version, the local
// time, where it was caught, the message (when given), the code, the address
// and the call stack. The file is opened O_WRONLY|O_APPEND|O_CREAT|O_NOFOLLOW|
// O_CLOEXEC (mode 0644); no folder is created. Returns close()'s result, or 0
// when path is null or empty or the file cannot be opened.
int writeFaultLog(const char* path, const CommandCrashRecord* record, const char* message);

// The report's text as writeFaultLog writes it, into out (cut to size, always
// terminated); returns the length. Symbol names are looked up when
// lookupSymbols is set (never on the signal path).
std::size_t formatFaultReport(char* out, std::size_t size, const CommandCrashRecord* record, const char* message,
                              bool lookupSymbols);

// Installs the process's handlers of SIGSEGV, SIGBUS, SIGFPE and SIGILL once.
// A fault on a thread with no armed guard ends the process as it would
// without the handlers.
void installFaultHandlers();

// The process's handler of the four fault signals.
void handleFault(int signal, siginfo_t* info, void* context);

// Arms a hardware-fault guard on this thread for one guarded call; disarmed
// when it goes. The record, entry name, message and log path must outlive it.
// Guards nest: the innermost armed one reports.
class FaultGuard {
 public:
  FaultGuard(CommandCrashRecord* record, const char* entryName, std::uint32_t line, const char* message,
             const char* logPath);
  ~FaultGuard();
  FaultGuard(const FaultGuard&) = delete;
  FaultGuard& operator=(const FaultGuard&) = delete;

 private:
  CommandCrashRecord* record_;
  const char* entryName_;
  std::uint32_t line_;
  const char* message_;
  const char* logPath_;
  FaultGuard* outer_;
  friend void handleFault(int, siginfo_t*, void*);
};

}  // namespace pal
