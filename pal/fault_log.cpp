#include "pal/fault_log.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

namespace pal {

namespace {

constexpr std::size_t kVersionChars = 9;
constexpr std::size_t kReportBytes = 16384;  // 30 frames of long symbol names still fit
constexpr std::size_t kSymbolChars = 2000;
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// The handlers in place before ours, for faults outside any guard.
struct sigaction previousActions[sizeof kFaultSignals / sizeof kFaultSignals[0]];

char versionText[kVersionChars + 1] = "";
char buildText[kVersionChars + 1] = "";

// Seconds east of UTC of local time, refreshed whenever a guard is armed so
// that the signal path need not read the time zone.
std::atomic<long> localOffset{0};

std::mutex& logLock() {
  static std::mutex lock;
  return lock;
}

// The innermost armed guard of this thread. Initial-exec storage: reading it
// in the signal handler allocates nothing.
__attribute__((tls_model("initial-exec"))) thread_local FaultGuard* armedGuard = nullptr;

// Bounded text building with no library formatting (usable in the handler).
struct Text {
  char* data;
  std::size_t size;  // capacity including the terminator
  std::size_t length = 0;

  void add(const char* text) {
    if (!text) return;
    while (*text && length + 1 < size) data[length++] = *text++;
    data[length] = '\0';
  }
  void addHex(std::uint64_t value) {
    char digits[17];
    int n = 0;
    do {
      digits[n++] = "0123456789ABCDEF"[value & 0xF];
      value >>= 4;
    } while (value);
    char text[17];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\0';
    add(text);
  }
  void addUnsigned(std::uint64_t value, int width = 0) {
    char digits[21];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
    while (n < width) digits[n++] = '0';
    char text[21];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\0';
    add(text);
  }
  // "%p": "0x" and lower-case hex; "(nil)" for null, as the C library prints it.
  void addPointer(const void* pointer) {
    if (!pointer) return add("(nil)");
    char upper[17];
    Text digits{upper, sizeof upper};
    digits.addHex(reinterpret_cast<std::uintptr_t>(pointer));
    for (char& c : upper)
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    add("0x");
    add(upper);
  }
};

// The C library's ctime form, "Thu Dec 17 06:21:58 2026\n", computed from the
// clock and a fixed offset with calendar arithmetic only.
void addCtime(Text& out, std::time_t now, long offset) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const long long local = static_cast<long long>(now) + offset;
  long long days = local / 86400;
  long long seconds = local % 86400;
  if (seconds < 0) seconds += 86400, --days;
  const int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Days to civil date (proleptic Gregorian).
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  out.add(kDays[weekday]);
  out.add(" ");
  out.add(kMonths[month - 1]);
  out.add(day < 10 ? "  " : " ");
  out.addUnsigned(static_cast<std::uint64_t>(day));
  out.add(" ");
  out.addUnsigned(static_cast<std::uint64_t>(seconds / 3600), 2);
  out.add(":");
  out.addUnsigned(static_cast<std::uint64_t>(seconds / 60 % 60), 2);
  out.add(":");
  out.addUnsigned(static_cast<std::uint64_t>(seconds % 60), 2);
  out.add(" ");
  out.addUnsigned(static_cast<std::uint64_t>(year));
  out.add("\n");
}

long currentLocalOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

void addFrame(Text& out, std::uint64_t address, bool lookupSymbols) {
  Dl_info info{};
  out.add("       ");
  if (lookupSymbols && dladdr(reinterpret_cast<void*>(address), &info) && info.dli_sname) {
    char name[kSymbolChars + 1];
    Text symbol{name, sizeof name};
    symbol.add(info.dli_sname);
    out.add(name);
    out.add("() - ");
  } else {
    out.add("Unknown function - ");
  }
  out.addHex(address);
  out.add("()\n");
}

int openLog(const char* path) {
  return ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// One write for the whole report; a short write (full disk) is continued.
void writeAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

std::uint64_t faultingInstruction(const void* context) {
#if defined(__x86_64__)
  return static_cast<std::uint64_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<std::uint64_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.pc);
#else
  (void)context;
  return 0;
#endif
}

}  // namespace

void clearCommandCrashRecord(CommandCrashRecord* record) { *record = CommandCrashRecord{}; }

int reportCommandException(CommandCrashRecord* record, const char* entryName, std::uint32_t line,
                           std::uint32_t code, const siginfo_t* info, const void* context) {
  record->entryName = entryName;
  record->line = line;
  record->exceptionCode = code;
  record->exceptionAddress = nullptr;
  if (!info) return 1;
  record->exceptionAddress = info->si_addr;
  const int result = 0;  // a hardware fault is never continued
  if (!context) return result;

  // The walk includes the handler's own frames; the stack proper starts at
  // the faulting instruction when the walk finds it.
  void* walked[kCrashFrames + 16];
  const int count = backtrace(walked, kCrashFrames + 16);
  const std::uint64_t pc = faultingInstruction(context);
  int first = 0;
  for (int i = 0; i < count; ++i) {
    if (pc && reinterpret_cast<std::uint64_t>(walked[i]) == pc) {
      first = i;
      break;
    }
  }
  record->frameCount = 0;
  for (int i = first; i < count && record->frameCount < kCrashFrames; ++i)
    record->frames[record->frameCount++] = reinterpret_cast<std::uint64_t>(walked[i]);
  return result;
}

void setVersionText(const char* version, const char* build) {
  Text v{versionText, sizeof versionText};
  v.add(version);
  Text b{buildText, sizeof buildText};
  b.add(build);
}

std::size_t formatFaultReport(char* out, std::size_t size, const CommandCrashRecord* record, const char* message,
                              bool lookupSymbols) {
  if (size == 0) return 0;
  Text text{out, size};
  text.data[0] = '\0';
  text.add("***********************Trevalix Exception*********************\n\n");
  text.add("Version: ");
  text.add(versionText);
  text.add(" - ");
  text.add(buildText);
  text.add("\nTime: ");
  addCtime(text, std::time(nullptr), lookupSymbols ? currentLocalOffset() : localOffset.load());
  if (record->entryName) {
    text.add("Caught In: ");
    text.add(record->entryName);
    text.add("() at line: ");
    text.addUnsigned(record->line);
    text.add("\n");
  }
  if (message) {
    text.add("Debug Message: ");
    text.add(message);
    text.add("\n");
  }
  text.add("Exception Code: ");
  text.addHex(record->exceptionCode);
  text.add("\nException Addr: ");
  text.addPointer(record->exceptionAddress);
  text.add("\n");
  if (record->frameCount <= 0) {
    text.add("No Call Stack Available\n");
  } else {
    text.add("Call Stack Dump:\n");
    for (int i = 0; i < record->frameCount && i < kCrashFrames; ++i) addFrame(text, record->frames[i], lookupSymbols);
  }
  text.add("\n**************************************************************\n\n");
  return text.length;
}

int writeFaultLog(const char* path, const CommandCrashRecord* record, const char* message) {
  if (!path || !*path) return 0;
  static char report[kReportBytes];  // under the lock
  std::lock_guard<std::mutex> hold(logLock());
  const int fd = openLog(path);
  if (fd < 0) return 0;
  writeAll(fd, report, formatFaultReport(report, sizeof report, record, message, true));
  return ::close(fd);
}

void handleFault(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (FaultGuard* guard = armedGuard) {
    reportCommandException(guard->record_, guard->entryName_, guard->line_, static_cast<std::uint32_t>(signal), info,
                           context);
    if (guard->logPath_ && *guard->logPath_) {
      char report[kReportBytes];
      const std::size_t length = formatFaultReport(report, sizeof report, guard->record_, guard->message_, false);
      const int fd = openLog(guard->logPath_);
      if (fd >= 0) {
        writeAll(fd, report, length);
        ::close(fd);
      }
    }
  } else {
    // Not ours: the handler that was there before gets the signal.
    for (std::size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i)
      if (kFaultSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  errno = savedErrno;
  // Our handler was reset on entry (SA_RESETHAND). A fault of the processor
  // happens again when the handler returns; a sent signal is raised again.
  // Either then ends the process with its default action, or goes to the
  // handler that was there before.
  if (!info || info->si_code <= 0) ::raise(signal);
}

void installFaultHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The first backtrace loads the unwinder; later ones, in the handler,
    // then allocate nothing.
    void* warm[2];
    backtrace(warm, 2);
    localOffset = currentLocalOffset();
    struct sigaction action {};
    action.sa_sigaction = handleFault;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i)
      sigaction(kFaultSignals[i], &action, &previousActions[i]);
  });
}

FaultGuard::FaultGuard(CommandCrashRecord* record, const char* entryName, std::uint32_t line, const char* message,
                       const char* logPath)
    : record_(record), entryName_(entryName), line_(line), message_(message), logPath_(logPath), outer_(armedGuard) {
  installFaultHandlers();
  localOffset = currentLocalOffset();
  armedGuard = this;
}

FaultGuard::~FaultGuard() { armedGuard = outer_; }

}  // namespace pal
