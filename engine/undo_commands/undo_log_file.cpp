/*
 * Turns the undo history into command lines and back. Writing walks the records from a prepared
 * history walk and puts a marker line before each step. Reading loads the whole file into memory,
 * parses every command line, and only then frees the old steps and builds new ones, so a bad line
 * costs nothing. While rebuilding, each command's place between the markers decides how its group
 * is opened.
 */
#include "engine/undo_commands/undo_log_file.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/files/stored_commands.h"
#include "engine/undo/history_walk.h"
#include "engine/undo/undo_records.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kReadPiece = 4096;

// The text is cut to kUndoLogLineLength before the cast, so the length fits an int16_t.
void writeLine(platform::FileUnit& unit, std::string_view text) {
  const auto n = static_cast<int16_t>(std::min<size_t>(text.size(), kUndoLogLineLength));
  platform::writeFileUnitLine(unit, text.data(), n);
}

// A prefix test: text after the marker is allowed, and a shorter line does not match.
bool isBeginLine(const std::string& line) { return line.compare(0, 10, "!BEGINUNDO") == 0; }
bool isCommandLine(const std::string& line) { return !line.empty() && line[0] != '!'; }

// Every line of the file, longer lines in pieces of kReadPiece characters.
std::vector<std::string> readLines(platform::FileUnit& unit) {
  std::vector<std::string> lines;
  std::array<char, kReadPiece + 1> buffer{};
  for (;;) {
    const int32_t n = platform::readFileUnitLineMax(unit, kReadPiece, buffer);
    const bool overflow = unit.status == status::OVRFLW;
    if (!unit.status.isBlank() && !overflow) break;
    lines.emplace_back(buffer.data(), static_cast<size_t>(std::max(n, 0)));
    // An overfull line is no failure: the status is cleared so that the next read can go on with
    // the rest of that line. A piece without characters ends the loop, since it would bring no
    // progress.
    if (overflow) {
      unit.status.clear();
      unit.errorState = platform::kUnitOk;
      if (n <= 0) break;
    }
  }
  return lines;
}

}  // namespace

bool writeUndoLog(EngineContext* workspace, std::string_view fileName) {
  platform::ScopedFileUnit log;
  platform::StatusWord status;
  if (!log.open(fileName, true, status)) return false;
  HistoryWalk walk;
  if (prepareHistoryWalk(workspace, &walk, true) == 0) return false;
  int place = 0;
  while (const UndoRecord* record = nextHistoryRecord(&walk, &place)) {
    // The marker depends on the record's place only, so a step that starts with a saved variable
    // still gets its marker although that record writes no line.
    if (place == kHistoryFirstOfSeveral || place == kHistoryOnly) writeLine(*log, "!BEGINUNDO");
    if (record->savedVariable == 0 && record->hasText && !record->commandText.empty())
      writeLine(*log, record->commandText);
  }
  writeLine(*log, "!EOF");
  platform::flushFileUnit(*log);
  // A write, the flush or the close that failed (a full disk) leaves a log
  // that is not the history: the caller is told.
  const bool written = (*log).errorState == platform::kUnitOk && (*log).status.isBlank();
  // The close reports into its own status, so the unit's state is taken before it and both must be
  // good.
  platform::closeFileUnit(*log, status);
  return written && status.isBlank();
}

int readUndoLog(EngineContext* workspace, std::string_view fileName, int32_t* errorLine) {
  std::vector<std::string> lines;
  {
    // The block closes the file before the history is changed.
    platform::ScopedFileUnit log;
    platform::StatusWord status;
    if (!log.open(fileName, false, status)) return kUndoLogUnreadable;
    lines = readLines(*log);
  }
  // Checking: every command must parse before the history is touched.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!isCommandLine(lines[i])) continue;
    if (!checkCommandLine(lines[i])) {
      engineStatus().statusCode.clear();
      *errorLine = static_cast<int32_t>(i + 1);
      return kUndoLogBadLine;
    }
  }
  clearRedoList(workspace, true);
  freeUndoGroups(workspace, &workspace->undo.undoList);
  bool begun = false;  // a "!BEGINUNDO" since the previous command
  for (size_t i = 0; i < lines.size(); ++i) {
    if (isBeginLine(lines[i])) begun = true;
    if (!isCommandLine(lines[i])) continue;
    bool last = true;
    // Looks ahead to the next marker or command, passing over empty lines and other "!" lines.
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (isBeginLine(lines[j])) break;
      if (isCommandLine(lines[j])) {
        last = false;
        break;
      }
    }
    // With marker, A, B, C, marker, D the modes are A 1 (first), B 4 (middle), C 2 (last) and D 3
    // (alone in its step).
    const int mode = begun && last ? 3 : begun ? 1 : last ? 2 : 4;
    begun = false;
    openGroupForStoredCommand(workspace, mode);
    newStoredUndoRecord(workspace, lines[i], commandCodeOfLine(lines[i]));
  }
  UndoState& st = workspace->undo;
  st.undoCount = 0;
  st.groupOpen = 0;
  st.recording = 0;
  return kUndoLogRead;
}

void setUndoLogLineStatus(int32_t line) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(line % 100000));
  engineStatus().statusCode.set(std::string("L") + digits);
}

}  // namespace engine
