#pragma once
// The process's diagnostic output: one narrow stream whose buffer, on every
// flush, copies what was written to the outputs the dump options switched
// on (standard output, the standard log stream, the debugger, a dump file,
// the console). Options come as short words ("-df", "-dlog"...) that the
// shell reads at start-up from its preferences and hands over one by one.
#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>

#include "foundation/arrays.h"
#include "foundation/encoding.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace GDump {

// Output bits of the dump buffer.
inline constexpr uint32_t kDumpStandardOutput = 0x01;
inline constexpr uint32_t kDumpDebugger = 0x02;
inline constexpr uint32_t kDumpFile = 0x04;
inline constexpr uint32_t kDumpConsole = 0x08;
inline constexpr uint32_t kDumpLog = 0x10;
inline constexpr uint32_t kDumpEnabled = 0x20;
inline constexpr uint32_t kDumpSoap = 0x40;

template <class C>
class GDump_StreamBuf : public std::basic_stringbuf<C> {
 public:
  uint32_t sinks = 0;
  foundation::GPathName dumpFile;
  // 0: unlimited; else the file starts anew once this many units went in.
  int64_t maximumFileSize = 0;
  int64_t written = 0;
  foundation::GEncoding* fileEncoding = nullptr;
  int32_t dumpLevel = 3;
  int32_t messageLevel = 3;
  // Takes effect after the next flush; -1 none.
  int32_t pendingLevel = -1;

 protected:
  int sync() override;

 private:
  void writeFile(const std::basic_string<C>& text);
  void writeConsole(const std::basic_string<C>& text);
};

template <class C>
class GDumpStream : public std::basic_ostream<C> {
 public:
  GDumpStream() : std::basic_ostream<C>(nullptr) {}
};

// The narrow buffer's work (the only one the system makes).
template <>
int GDump_StreamBuf<char>::sync();
template <>
void GDump_StreamBuf<char>::writeFile(const std::string& text);
template <>
void GDump_StreamBuf<char>::writeConsole(const std::string& text);

// The one stream and its buffer, there for the whole process. The stream
// starts without its buffer: what is written before an option attaches it
// is dropped.
GDumpStream<char>& DumpStream();
GDump_StreamBuf<char>& DumpBuffer();
// Sets the buffer as the stream's when the stream has none.
void AttachDumpBuffer();

// The clock the "-dw" wait reads and sleeps on (tests give their own).
struct DumpWaitClock {
  virtual ~DumpWaitClock() = default;
  virtual int64_t nowNanoseconds() = 0;
  virtual void sleepMilliseconds(int64_t milliseconds) = 0;
};
// Installs a clock (null: the system's); returns the previous one.
DumpWaitClock* SetDumpWaitClock(DumpWaitClock* clock);
// Waits the given seconds as "-dw" does; below 1 returns at once.
void DumpWait(int64_t seconds);

}  // namespace GDump

namespace foundation {

using DumpOptionPredicate = std::function<bool(const GString&)>;

// Handles the token at index and moves the index past it (and past an
// argument it took); true when the token was a dump option. isOption says
// whether a token is an option of the caller's own (then it is never taken
// as an argument). "-c", "-dc" and "-ds" clear callerFlag.
bool parseDumpArguments(const DumpOptionPredicate& isOption, const GArray<GString>& tokens, int32_t& index,
                        bool& callerFlag);
// True for exactly the twelve dump words.
bool IsDumpArgument(const GString& token);

}  // namespace foundation
