#pragma once
// The undo history of a workspace as a plain text file, written and read back
// by LOG and LOGP with OUTput or GET. Lines end in CR LF when written (a
// reader takes CR, LF, CR LF or LF CR); "!BEGINUNDO" opens a step, each other
// line that does not start with "!" is one command text in the order the
// commands ran, and "!EOF" ends the file. Other "!" lines and empty lines are
// ignored by the reader. Reading replaces the history and runs nothing.
#include <cstdint>
#include <string_view>

namespace engine {

struct EngineContext;

// Longest command line written; a reader takes lines in pieces of at most
// 4096 characters, the rest of a longer line counting as a further line.
inline constexpr int kUndoLogLineLength = 4095;

// Results of readUndoLog.
inline constexpr int kUndoLogUnreadable = 0;
inline constexpr int kUndoLogRead = 1;
inline constexpr int kUndoLogBadLine = 2;

// Writes the history, pruned first (engine/undo/history_walk), oldest step
// first. False when the name is refused or the file cannot be opened, when
// nothing is left to walk (the file is then left empty), and when a write,
// the flush or the close fails.
bool writeUndoLog(EngineContext* workspace, std::string_view fileName);
// Checks every command line of the file by parsing it, then replaces the
// history with the file's steps (newest at the head, none to redo, the
// undo-group count 0). kUndoLogBadLine with the line number (counted from 1,
// every line counted) of the first command that does not parse, the history
// left as it was; kUndoLogUnreadable when the file cannot be opened.
int readUndoLog(EngineContext* workspace, std::string_view fileName, int32_t* errorLine);
// The status of a line that does not parse: "L00000" with the line number
// right-aligned over its last digits ("L00012"); numbers above 99999 keep
// their last five digits.
void setUndoLogLineStatus(int32_t line);

}  // namespace engine
