#pragma once
// The application log: std::clog redirected into the log file of the user's
// roaming application data (logFilePath, platform/program_folders.h), every
// line prefixed with a header (local time, thread number, seconds since the
// first header), and the log levels read from an INI-style file.
//
// Order at start-up: readLogLevelsFile, then redirectClogToLogFile (keeps
// std::clog's own buffer in the record and puts the line header in front of
// the log stream). At exit
// restoreClog gives std::clog its buffer back (taking the header out first)
// and closes the file when no record uses it any more. The levels are only
// stored; no output is filtered by them.
//
// Threads: the thread numbers, the levels and the start time are guarded;
// redirecting and restoring run on the user-interface thread.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <streambuf>
#include <string>

namespace platform {

// What redirectClogToLogFile replaced: std::clog's previous buffer.
struct SavedClogBuffer {
  std::streambuf* previous = nullptr;
  bool redirected = false;
};

// The log stream on logFilePath(), shared by every record (a use count):
// the first use creates the file's folders when it is missing, cuts an
// existing file longer than maxBytes to its last maxBytes / 2 bytes (maxBytes
// 0 empties it) and opens it for appending. Null when it cannot be opened.
std::streambuf* openLogFile(std::uint64_t maxBytes);
// Remembers std::clog's buffer in the record and makes std::clog write to the
// log stream, every line starting with header() when a header is given (a
// LineHeaderInserterStreamBuf in front of the stream, kept in private slots of
// std::clog and taken out again when the stream machinery erases it). On a
// record already redirected only a given header changes: the one header
// buffer stays, with the new text. False (std::clog untouched: its output
// still reaches the standard error) when the log file cannot be opened.
[[nodiscard]] bool redirectClogToLogFile(SavedClogBuffer& record, std::uint64_t maxBytes,
                                         std::function<std::string()> header = {});
// Gives std::clog the buffer the record kept; the last user closes the file.
void restoreClog(SavedClogBuffer& record);

// Takes the header buffer out of the stream again: the stream gets its
// wrapped buffer back only while the header buffer is still its buffer.
// Nothing when none is installed.
void removeClogLineHeader(std::ios_base& stream);

// "<date> <time> in thread <n> at <seconds>s: " (n from 1; seconds with three
// decimals since the first call).
std::string logLineHeader();
std::string logTimestamp();   // local "%Y-%m-%d %H:%M:%S"
int currentThreadLogState();  // the calling thread's number, 0 for the first
double secondsSinceStart();   // whole milliseconds since the first call, in seconds

// Log levels: "defaultlevel" at the top and the keys of section "levels"
// whose values are integers; a missing or malformed file changes nothing
// (levels read before stay). The file is read as a settings file
// (pal/settings_file.h): a FIFO, a device or a file over 1 MiB is refused.
void readLogLevelsFile(const std::string& path);
void readLogLevels(std::istream& in);
void setDefaultLogLevel(int level);
void setCategoryLogLevel(const std::string& category, int level);
int defaultLogLevel();
std::map<std::string, int> categoryLogLevels();

// A stream buffer that writes a header before the first character of every
// line; it keeps no characters of its own.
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
  bool m_atLineStart = true;
  char m_newline;
};

}  // namespace platform
