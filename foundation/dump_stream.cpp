/*
 * Collects diagnostic text in one string buffer and, at each flush, copies it to the outputs whose
 * bits are set in the buffer's sinks. The option parser sets those bits and attaches the buffer to
 * the stream; when the last bit is cleared, the stream loses its buffer and drops what is written
 * to it. The dump file is opened and closed within a single flush, so no handle stays open between
 * messages. The buffer and the stream are shared by the whole process, and no lock guards them
 * here.
 */
#include "foundation/dump_stream.h"

#include <chrono>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "foundation/assert_settings.h"
#include "foundation/exceptions.h"
#include "foundation/file.h"
#include "foundation/file_system.h"
#include "foundation/streams.h"
#include "pal/debug_console.h"
#include "pal/private_folder.h"

namespace GDump {

namespace {

using foundation::GEncoding;
using foundation::GPathName;
using foundation::GString;

// The default dump file's folder, below the temporary folder, and its name.
const char* const kDumpFolderName = "Dump";
const char* const kDumpFileName = "NagelDumpfile.log";

// The buffer's default file lies in a folder that must stay the user's own.
bool gDefaultFileFolder = false;

class SystemWaitClock : public DumpWaitClock {
 public:
  int64_t nowNanoseconds() override {
    // The steady clock doesn't jump when the system time is set, so a deadline computed from it
    // holds.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void sleepMilliseconds(int64_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

SystemWaitClock& systemClock() {
  static SystemWaitClock clock;
  return clock;
}

// Null stands for systemClock(). The pointer is not owned, so an installed clock must live until
// it is replaced.
DumpWaitClock* gWaitClock = nullptr;

struct DumpObjects {
  GDump_StreamBuf<char> buffer;
  GDumpStream<char> stream;
};

// Made before the program's entry point and never destroyed, so a write
// during the process's exit still finds them.
DumpObjects& objects() {
  static DumpObjects* made = new DumpObjects();
  return *made;
}
[[maybe_unused]] const DumpObjects& kMadeAtStart = objects();

}  // namespace

template <>
void GDump_StreamBuf<char>::writeFile(const std::string& text) {
  try {
    if (dumpFile.IsEmpty()) return;
    // Checked before writing, so the file can pass the limit by one flush: with a limit of 1000
    // and 990 written, 50 more units make 1040, and the next flush starts anew. written counts
    // what this buffer wrote, not what the file held before.
    if (maximumFileSize > 0 && written >= maximumFileSize) {
      dumpFile.Delete();
      written = 0;
    }
    if (!dumpFile.IsRelative()) {
      const std::string native = dumpFile.GetNativeText();
      // startDumpFile checked this folder once; the check is repeated at each flush because the
      // folder can have been replaced since.
      if (gDefaultFileFolder && !pal::isCallersOwnFolder(dumpFile.GetParent().GetNativeText())) return;
      // Another user's file, or a link, is never written.
      if (!pal::isMissingOrCallersFile(native)) return;
    }
    foundation::GFileOutStream file(dumpFile, false, foundation::kFileNoFollow);
    // Moves behind the existing content, so each flush appends.
    file.Skip(file.GetSize());
    foundation::GText2BinStream out(file, fileEncoding ? fileEncoding : GEncoding::ASCII(), false);
    GString unicode(text.data(), static_cast<int32_t>(text.size()), GEncoding::UTF8());
    unicode.MakeUnicode();
    out.WriteText(unicode);
    file.Close();
    // Length() counts bytes, two to a UTF-16 unit.
    written += unicode.Length() / 2;
  } catch (const foundation::GException&) {
    // The file is left out of this flush only.
  }
}

template <>
void GDump_StreamBuf<char>::writeConsole(const std::string& text) {
  static pal::HANDLE console = pal::INVALID_HANDLE_VALUE;
  // Fails without effect when the process already has a console, so it can run on each call. It
  // comes before GetStdHandle because a new console brings its own standard handles.
  pal::AllocConsole();
  if (console == pal::INVALID_HANDLE_VALUE) console = pal::GetStdHandle(pal::STD_OUTPUT_HANDLE);
  GString unicode(text.data(), static_cast<int32_t>(text.size()), GEncoding::UTF8());
  unicode.MakeUnicode();
  const auto* units = reinterpret_cast<const char16_t*>(unicode.Data());
  pal::DWORD done = 0;
  pal::WriteConsoleW(console, units, static_cast<pal::DWORD>(unicode.Length() / 2), &done);
}

template <>
int GDump_StreamBuf<char>::sync() {
  // A message above dumpLevel is dropped, not kept: with dumpLevel 3, a level 4 message reaches no
  // output, yet the buffer is emptied below as for any other. Without that emptying, the next
  // flush would repeat the text.
  const std::string text = this->str();
  if (sinks != 0 && messageLevel <= dumpLevel && !text.empty()) {
    if ((sinks & kDumpStandardOutput) != 0) std::cout << text << std::flush;
    if ((sinks & kDumpLog) != 0) std::clog << text << std::flush;
    if ((sinks & kDumpDebugger) != 0) pal::OutputDebugStringA(text.c_str());
    if ((sinks & kDumpFile) != 0) writeFile(text);
    if ((sinks & kDumpConsole) != 0) writeConsole(text);
  }
  this->str(std::string());
  // The level changes only after the flush, so the text just handled was still judged by the old
  // one.
  if (pendingLevel != -1) {
    messageLevel = pendingLevel;
    pendingLevel = -1;
  }
  return 0;
}

GDumpStream<char>& DumpStream() { return objects().stream; }
GDump_StreamBuf<char>& DumpBuffer() { return objects().buffer; }

void AttachDumpBuffer() {
  // rdbuf() also resets the stream's error state. Without a buffer the stream carries badbit,
  // which is why earlier writes went nowhere.
  if (DumpStream().rdbuf() == nullptr) DumpStream().rdbuf(&DumpBuffer());
}

DumpWaitClock* SetDumpWaitClock(DumpWaitClock* clock) {
  DumpWaitClock* previous = gWaitClock;
  gWaitClock = clock;
  return previous;
}

void DumpWait(int64_t seconds) {
  if (seconds < 1) return;
  DumpWaitClock& clock = gWaitClock ? *gWaitClock : systemClock();
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  constexpr int64_t kPerSecond = 1000000000;
  constexpr int64_t kLongestSleep = 86400000;  // one day in milliseconds
  const int64_t start = clock.nowNanoseconds();
  int64_t deadline = kLargest;
  // Both tests avoid overflow: seconds times 1000000000 must fit in 64 bits, and so must the sum
  // with start. A longer wait keeps the largest value as its deadline.
  if (seconds < kLargest / kPerSecond && start <= kLargest - seconds * kPerSecond) {
    deadline = start + seconds * kPerSecond;
  }
  for (;;) {
    const int64_t now = clock.nowNanoseconds();
    if (now >= deadline) return;
    const int64_t left = deadline - now;
    // Rounds up, so 1500000 ns left gives 2 ms. Rounding down would turn the last fraction of a
    // millisecond into sleeps of 0 and a busy loop. Sleeps longer than a day are split, and the
    // loop reads the clock again after each.
    int64_t milliseconds = left / 1000000 + (left % 1000000 != 0 ? 1 : 0);
    if (milliseconds > kLongestSleep) milliseconds = kLongestSleep;
    clock.sleepMilliseconds(milliseconds);
  }
}

}  // namespace GDump

namespace foundation {

namespace {

// With an empty predicate, whatever token follows counts as an argument.
bool hasArgument(const DumpOptionPredicate& isOption, const GArray<GString>& tokens, int32_t index) {
  return index + 1 < tokens.Count() && !(isOption && isOption(tokens[index + 1]));
}

void switchOff(uint32_t bit) {
  GDump::GDump_StreamBuf<char>& buffer = GDump::DumpBuffer();
  buffer.sinks &= ~bit;
  // Detaches only this buffer; another one set on the stream by a caller stays.
  if (buffer.sinks == 0 && GDump::DumpStream().rdbuf() == &buffer) GDump::DumpStream().rdbuf(nullptr);
}

void switchOn(uint32_t bit) {
  GDump::DumpBuffer().sinks |= bit;
  GDump::AttachDumpBuffer();
}

// Switches the file output on first and takes it back when no usable path or folder results. When
// it takes a path, index is left on that argument; parseDumpArguments then steps past it.
void startDumpFile(const DumpOptionPredicate& isOption, const GArray<GString>& tokens, int32_t& index) {
  GDump::GDump_StreamBuf<char>& buffer = GDump::DumpBuffer();
  switchOn(GDump::kDumpFile);
  bool defaultFile = false;
  if (hasArgument(isOption, tokens, index)) {
    ++index;
    buffer.dumpFile = GPathName(tokens[index]);
  } else {
    GPathName path;
    path.SetToTempFolder();
    if (!path.IsEmpty()) {
      path.AppendComponent(GString(GDump::kDumpFolderName));
      path.AppendComponent(GString(GDump::kDumpFileName));
    }
    buffer.dumpFile = path;
    defaultFile = true;
  }
  // writeFile reads this to know whether the folder needs its ownership check.
  GDump::gDefaultFileFolder = defaultFile;
  if (buffer.fileEncoding == nullptr) buffer.fileEncoding = GEncoding::ASCII();
  if (buffer.dumpFile.IsEmpty()) {
    switchOff(GDump::kDumpFile);
    return;
  }
  // A relative path gets no folder made for it.
  if (buffer.dumpFile.IsRelative()) return;
  const GPathName folder = buffer.dumpFile.GetParent();
  try {
    if (defaultFile) {
      // The shared temporary folder holds one folder per user's dumps:
      // made private, or used only while it is the user's own.
      if (!pal::makeCallersOwnFolder(folder.GetNativeText())) switchOff(GDump::kDumpFile);
    } else if (!folder.FolderExists()) {
      folder.CreateFolder();
    }
  } catch (const GException&) {
    switchOff(GDump::kDumpFile);
  }
}

}  // namespace

bool IsDumpArgument(const GString& token) {
  static const char* const kWords[] = {"-c",  "-da", "-dt", "-dc", "-dd", "-de",
                                       "-df", "-ds", "-dlog", "-dw", "-dl", "-dsoap"};
  for (const char* word : kWords) {
    if (token == GString(word)) return true;
  }
  return false;
}

bool parseDumpArguments(const DumpOptionPredicate& isOption, const GArray<GString>& tokens, int32_t& index,
                        bool& callerFlag) {
  // An index out of range is left unchanged. An unknown token also answers false, but the index
  // moves past it.
  if (index < 0 || index >= tokens.Count()) return false;
  const GString& token = tokens[index];
  GDump::GDump_StreamBuf<char>& buffer = GDump::DumpBuffer();
  bool handled = true;
  if (token == GString("-c")) {
    callerFlag = false;
  } else if (token == GString("-da")) {
  } else if (token == GString("-dt")) {
    if (GAssertSettings* settings = GetAssertSettings()) settings->handler = std::make_unique<GDebugAssertHandler>();
  } else if (token == GString("-dc")) {
    switchOn(GDump::kDumpConsole);
    callerFlag = false;
  } else if (token == GString("-dd")) {
    switchOn(GDump::kDumpDebugger);
  } else if (token == GString("-de")) {
    switchOn(GDump::kDumpEnabled);
  } else if (token == GString("-df")) {
    startDumpFile(isOption, tokens, index);
  } else if (token == GString("-ds")) {
    switchOn(GDump::kDumpStandardOutput);
    callerFlag = false;
  } else if (token == GString("-dlog")) {
    switchOn(GDump::kDumpLog);
  } else if (token == GString("-dw")) {
    int64_t seconds = 30;
    if (hasArgument(isOption, tokens, index)) {
      ++index;
      seconds = tokens[index].ToInt();
    }
    GDump::DumpWait(seconds);
  } else if (token == GString("-dl")) {
    if (hasArgument(isOption, tokens, index)) {
      ++index;
      const int32_t level = tokens[index].ToInt();
      // A level outside 0 to 6 becomes 3, so "-dl 9" sets 3; "-dl" without an argument keeps the
      // current level.
      buffer.dumpLevel = level >= 0 && level <= 6 ? level : 3;
    }
  } else if (token == GString("-dsoap")) {
    switchOn(GDump::kDumpSoap);
  } else {
    handled = false;
  }
  // Steps past the option, or past its argument where one was taken: "-dl" at 2 with "5" at 3
  // leaves 4.
  ++index;
  return handled;
}

}  // namespace foundation
