/*
 * Sends std::clog to a shared log file, can start each line with a header, and keeps the log
 * levels. redirectClogToLogFile opens or shares the file, swaps the stream's buffer and may put a
 * header buffer in front; restoreClog undoes this in reverse order. The file is counted, so it
 * closes with its last user. File, levels and thread numbers each have their own mutex, while
 * changes to std::clog's buffer itself are made without one.
 */
#include "platform/app_log.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "pal/settings_file.h"
#include "pal/win_error.h"
#include "platform/program_folders.h"
#include "platform/strings.h"

namespace platform {

namespace {

std::mutex g_logMutex;                    // guards the log file and its use count
std::unique_ptr<std::filebuf> g_logFile;  // the open log file
// Goes up with each successful openLogFile and down in restoreClog; g_logFile is set exactly while
// this is above 0.
int g_logUses = 0;

std::mutex g_levelMutex;
int g_defaultLevel = 0;
std::map<std::string, int> g_categoryLevels;

std::mutex g_threadMutex;
// Entries stay after their thread ends, so a later thread that is given the same id also gets the
// same number.
std::map<std::thread::id, int> g_threadNumbers;
int g_nextThread = 0;

// The stream's private slots of the header buffer, reserved at start-up: the
// buffer itself and whether it is installed.
const int g_headerSlot = std::ios_base::xalloc();
const int g_headerFlagSlot = std::ios_base::xalloc();

LineHeaderInserterStreamBuf* installedHeader(std::ios_base& stream) {
  // A slot never written reads as 0, so a stream without a header gives null here.
  return stream.iword(g_headerFlagSlot) != 0 ? static_cast<LineHeaderInserterStreamBuf*>(stream.pword(g_headerSlot))
                                             : nullptr;
}

void eraseHeader(std::ios_base::event event, std::ios_base& stream, int) {
  // The erase event comes when a stream is destroyed and also when copyfmt is about to overwrite
  // its slots, which would otherwise lose the only pointer to the buffer.
  if (event == std::ios_base::erase_event) removeClogLineHeader(stream);
}

// A log-levels file is a few lines: anything larger is no such file.
constexpr std::size_t kMaxLogLevelsFileBytes = 1 << 20;

// Cuts a file longer than maxBytes to its last maxBytes / 2 bytes; empties it
// for maxBytes 0.
void limitLogFile(const std::filesystem::path& file, uint64_t maxBytes) {
  std::error_code error;
  if (maxBytes == 0) {
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    return;
  }
  const uintmax_t length = std::filesystem::file_size(file, error);
  if (error || length <= maxBytes) return;
  // Keeping half leaves room to grow before the next cut: with a limit of 1000, a 1500-byte file
  // keeps its bytes from 1000 on, 500 in all. The first line kept may be a partial one.
  const uint64_t keep = maxBytes / 2;
  std::vector<char> tail(static_cast<size_t>(keep));
  {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(length - keep));
    in.read(tail.data(), static_cast<std::streamsize>(keep));
    // Only what was really read is written back, in case the file became shorter in between.
    tail.resize(static_cast<size_t>(in.gcount()));
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
}

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool toInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "-2" is taken, while "3x", "+3", an empty text and a
  // number too large for int are refused. Use value only when this is true, as "3x" still changes
  // it.
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Puts the header buffer in front of std::clog's buffer once and (each time)
// makes header the text every line starts with.
void putClogLineHeader(std::function<std::string()> header) {
  LineHeaderInserterStreamBuf* installed = installedHeader(std::clog);
  if (installed == nullptr) {
    // Owned through the stream's slot from here on; removeClogLineHeader deletes it.
    installed = new LineHeaderInserterStreamBuf(std::clog.rdbuf(), std::clog.widen('\n'));
    std::clog.pword(g_headerSlot) = installed;
    // A reinstalled header registers this again; the extra calls do no harm, because the first one
    // clears the flag.
    std::clog.register_callback(&eraseHeader, 0);
    std::clog.rdbuf(installed);
    std::clog.iword(g_headerFlagSlot) = 1;
  }
  installed->headerFunction = std::move(header);
}

}  // namespace

// ---- redirection ----

std::streambuf* openLogFile(uint64_t maxBytes) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  // The file is already open: its buffer is shared, and maxBytes has no effect until it has been
  // closed and opened again.
  if (g_logUses > 0) {
    ++g_logUses;
    return g_logFile.get();
  }
  const std::string path = wstringToUtf8(logFilePath());
  if (path.empty()) return nullptr;
  const std::filesystem::path file(path);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  } else {
    limitLogFile(file, maxBytes);
  }
  auto buffer = std::make_unique<std::filebuf>();
  // Append mode keeps what limitLogFile left; the use count is touched only after the open
  // succeeds.
  if (buffer->open(file, std::ios::out | std::ios::app) == nullptr) return nullptr;
  g_logFile = std::move(buffer);
  g_logUses = 1;
  return g_logFile.get();
}

bool redirectClogToLogFile(SavedClogBuffer& record, uint64_t maxBytes, std::function<std::string()> header) {
  // A record already redirected does not count as a second use; such a call can only change the
  // header.
  if (!record.redirected) {
    std::streambuf* file = openLogFile(maxBytes);
    if (file == nullptr) return false;
    // The old buffer is kept in the record, so the record must last until restoreClog has put it
    // back.
    record.previous = std::clog.rdbuf(file);
    record.redirected = true;
  }
  if (header) putClogLineHeader(std::move(header));
  return true;
}

void restoreClog(SavedClogBuffer& record) {
  if (!record.redirected) return;
  // Flushed while the log file is still attached, so that pending text lands there.
  std::clog.flush();
  // The header in front of the log stream comes out first, so that a later
  // redirection puts a new one in front of the restored buffer.
  if (LineHeaderInserterStreamBuf* header = installedHeader(std::clog); header && std::clog.rdbuf() == header)
    removeClogLineHeader(std::clog);
  std::clog.rdbuf(record.previous);
  record.redirected = false;
  record.previous = nullptr;
  std::lock_guard<std::mutex> lock(g_logMutex);
  // By now std::clog no longer points at the file buffer, so the last user may destroy it.
  if (g_logUses > 0 && --g_logUses == 0) {
    g_logFile->close();
    g_logFile.reset();
  }
}

// ---- line headers ----

LineHeaderInserterStreamBuf::int_type LineHeaderInserterStreamBuf::overflow(int_type c) {
  // An end-of-file argument carries no character and is a request to flush; 0 reports success
  // because it differs from eof.
  if (traits_type::eq_int_type(c, traits_type::eof())) return m_wrapped->pubsync() == 0 ? 0 : traits_type::eof();
  // The header is made when a line's first character arrives, not when the previous line ends. Its
  // time is thus that of the new line, and a final newline leaves no stray header. An empty line
  // gets one too.
  if (m_atLineStart && headerFunction) {
    const std::string header = headerFunction();
    if (m_wrapped->sputn(header.data(), static_cast<std::streamsize>(header.size())) <
        static_cast<std::streamsize>(header.size()))
      return traits_type::eof();
  }
  // Set only once the header is out: if writing it failed, the next character tries it again.
  m_atLineStart = traits_type::to_char_type(c) == m_newline;
  return m_wrapped->sputc(traits_type::to_char_type(c));
}

int LineHeaderInserterStreamBuf::sync() { return m_wrapped->pubsync(); }


void removeClogLineHeader(std::ios_base& stream) {
  LineHeaderInserterStreamBuf* header = installedHeader(stream);
  if (header == nullptr) return;
  // Cleared before anything else, so that a repeated call for this stream finds no header and
  // cannot delete the buffer twice.
  stream.iword(g_headerFlagSlot) = 0;
  // A stream that copied std::clog's format holds copies of the slots: they
  // are cleared, the buffer stays std::clog's.
  if (&stream != static_cast<std::ios_base*>(&std::clog)) {
    stream.pword(g_headerSlot) = nullptr;
    return;
  }
  // Given back only while the header buffer is still the stream's buffer, so
  // that a closed log file is never attached again.
  if (auto* ios = dynamic_cast<std::ios*>(&stream); ios && ios->rdbuf() == header) ios->rdbuf(header->wrapped());
  stream.pword(g_headerSlot) = nullptr;
  delete header;
}

std::string logTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

int currentThreadLogState() {
  std::lock_guard<std::mutex> lock(g_threadMutex);
  // Numbers count from 0 in the order in which threads first ask; try_emplace leaves a known
  // thread's number as it is.
  const auto [entry, added] = g_threadNumbers.try_emplace(std::this_thread::get_id(), g_nextThread);
  if (added) ++g_nextThread;
  return entry->second;
}

double secondsSinceStart() {
  // Time counts from the first call, not from the start of the process. The steady clock keeps the
  // difference right when the system time is changed.
  static const auto start = std::chrono::steady_clock::now();  // thread-safe first call
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return static_cast<double>(elapsed.count()) / 1000.0;
}

std::string logLineHeader() {
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.3fs", secondsSinceStart());
  // The stored number counts from 0 and the text from 1: the first thread reads " in thread 1 at
  // 1.234s: " after the time stamp.
  return logTimestamp() + " in thread " + std::to_string(currentThreadLogState() + 1) + " at " + seconds + ": ";
}

// ---- levels ----

void setDefaultLogLevel(int level) {
  std::lock_guard<std::mutex> lock(g_levelMutex);
  g_defaultLevel = level;
}

void setCategoryLogLevel(const std::string& category, int level) {
  std::lock_guard<std::mutex> lock(g_levelMutex);
  g_categoryLevels[category] = level;
}

int defaultLogLevel() {
  std::lock_guard<std::mutex> lock(g_levelMutex);
  return g_defaultLevel;
}

std::map<std::string, int> categoryLogLevels() {
  // The map is copied under the lock, so the caller can walk it while other threads set levels.
  std::lock_guard<std::mutex> lock(g_levelMutex);
  return g_categoryLevels;
}

void readLogLevels(std::istream& in) {
  // The whole text is read first: a malformed line sets nothing.
  std::vector<std::pair<std::string, std::string>> top;
  std::vector<std::pair<std::string, std::string>> levels;
  std::string section;
  bool sectionSeen = false;
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      // Also refuses a lone "[", so the line has at least two characters when its brackets are cut
      // off.
      if (line.back() != ']') return;
      section = trim(line.substr(1, line.size() - 2));
      sectionSeen = true;
      continue;
    }
    const size_t equals = line.find('=');
    // A line without "=" or without a key ends the reading before any level is set.
    if (equals == std::string::npos || equals == 0) return;
    std::pair<std::string, std::string> entry{trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
    // Entries before the first section are general settings, those under [levels] are categories,
    // and those of other sections are dropped.
    if (!sectionSeen) top.push_back(std::move(entry));
    else if (section == "levels") levels.push_back(std::move(entry));
  }
  int value = 0;
  // A value that is no number is skipped alone, unlike a malformed line. Of duplicate keys the
  // last valid one wins, and categories not named in the text keep their earlier levels.
  for (const auto& [key, text] : top)
    if (key == "defaultlevel" && toInt(text, value)) setDefaultLogLevel(value);
  for (const auto& [key, text] : levels)
    if (toInt(text, value)) setCategoryLogLevel(key, value);
}

void readLogLevelsFile(const std::string& path) {
  std::string text;
  // A file that cannot be read leaves the levels as they are, with no report to the caller.
  if (pal::readSettingsFile(path, kMaxLogLevelsFileBytes, text) != pal::ERROR_SUCCESS) return;
  std::istringstream in(text);
  readLogLevels(in);
}

}  // namespace platform
