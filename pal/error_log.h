#pragma once
// The application's error log: std::clog redirected into a log file, every
// line prefixed with a header (time, thread number, seconds since start), and
// the log levels read from an INI-style file.
//
// Order at start-up: readLogLevelsFile, redirectErrorLog (keeps std::clog's
// own buffer in the holder), installClogLineHeader. At exit restoreErrorLog
// gives std::clog its buffer back and closes the file when no holder uses it.
// The levels are only stored; no output is filtered by them.
//
// Threads: the header's thread numbers, the levels and the start time are
// guarded; redirecting and restoring run on the user-interface thread.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <streambuf>
#include <string>

namespace pal {

// What redirectErrorLog replaced: std::clog's previous buffer.
struct ErrorLogHolder {
  std::streambuf* previous = nullptr;
  bool redirected = false;
};

// Opens the log file at path for appending (shared by all holders: a use
// count), creating its folders. An existing file longer than maxBytes is cut
// to its last maxBytes / 2 bytes first; maxBytes 0 empties it. Then std::clog
// writes into it. Answers false (std::clog untouched) when it cannot be opened.
[[nodiscard]] bool redirectErrorLog(ErrorLogHolder& holder, const std::string& path, uint64_t maxBytes);
// Gives std::clog the buffer the holder kept; the last user closes the file.
void restoreErrorLog(ErrorLogHolder& holder);

// Puts a header inserter in front of std::clog's buffer once per process and
// (each time) makes header the text every line starts with.
void installClogLineHeader(std::function<std::string()> header);
// Takes the header inserter out of std::clog again (nothing when not in).
void removeClogLineHeader();

// "<date> <time> in thread <n> at <seconds>s: " (n from 1; seconds with three
// decimals since the first call).
std::string formatLogLineHeader();
std::string logTimestamp();       // local "%Y-%m-%d %H:%M:%S"
int currentThreadLogState();      // the calling thread's number, 0 for the first
double secondsSinceStart();       // whole milliseconds since the first call, in seconds

// Log levels: "defaultlevel" at the top and the keys of section "levels"
// whose values are integers; a missing or malformed file changes nothing
// further (levels read so far stay). The file is read as a settings file
// (pal/settings_file.h): a FIFO, a device or a file over 1 MiB is refused.
void readLogLevelsFile(const std::string& path);
void readLogLevels(std::istream& in);
void setDefaultLogLevel(int level);
void setCategoryLogLevel(const std::string& category, int level);
int defaultLogLevel();
std::map<std::string, int> categoryLogLevels();

// A stream buffer that writes a header before the first character of every line.
class LineHeaderInserterStreamBuf : public std::streambuf {
 public:
  LineHeaderInserterStreamBuf(std::streambuf* wrapped, char newline) : m_wrapped(wrapped), m_newline(newline) {}
  std::streambuf* wrapped() const { return m_wrapped; }
  std::function<std::string()> headerFunction;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::streambuf* m_wrapped;
  char m_newline;
  bool m_atLineStart = true;
};

}  // namespace pal
