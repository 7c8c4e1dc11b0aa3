/*
 * Edits one line of typed text and builds the command prompt around it. editLine fetches chunks of
 * keys and feeds them to Editor::take, which changes the text, the cursor and the unit marks
 * together with the echo on the screen. A line holding "==" leaves a standing prefix, shared
 * through standingPrefix(), which later prompts show and later top-level edits start from. For
 * such an edit writeCommandPrompt has to run first, because it puts the screen cursor where the
 * edit assumes it. readCommandLine repeats the edit until it ends without a status code.
 */
#include "frontend/line_editor.h"

#include <algorithm>
#include <cstdio>

#include "engine/context/view.h"
#include "engine/context/workspace_globals.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/session/message_output.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"

namespace engine {
namespace {

// These two codes work both ways: as keys that were read, and as output bytes that move the screen
// cursor by one cell.
constexpr uint8_t kLeftKey = 8;
constexpr uint8_t kRightKey = 28;
constexpr uint8_t kTabKey = 9;

bool isTerminator(uint8_t b) { return b == 3 || b == 10 || b == 29 || b == 30 || b == 31; }
// Decides where the word moves stop. The byte is compared unsigned, since char may be signed and b
// >= 128 would then never hold.
bool isDelimiter(char c) {
  const auto b = static_cast<uint8_t>(c);
  return c == ' ' || c == ',' || c == ':' || c == '+' || c == '*' || c == '-' || c == '/' || c == ';' || c == ']' ||
         c == '[' || b >= 128;
}
bool dropsLeadingBlank(char c) {
  return c == ' ' || c == '(' || c == '*' || c == '+' || c == ',' || c == '-' || c == '/' || c == '=';
}

// Positions are 1-based: the cursor runs from 1 to length() + 1, and the character at position p
// is text[p - 1]. unitEnds must keep one entry per character during the edit, non-zero where a
// unit ends; cursor moves and deletions go by units, so every change of text needs the same change
// there.
struct Editor {
  EngineGlobals& g;
  TextOutput& out;
  const EditorInput& input;
  EditedLine& line;
  bool echo = textScreen().echoTyped != 0;

  int length() const { return static_cast<int>(line.text.size()); }
  void bell() {
    if (echo) writeChar(out, static_cast<char>(kBellCode));
  }
  void moveTo(int position) {
    // The steps are counted from the old cursor, so line.cursor may change only after both loops.
    position = std::clamp(position, 1, length() + 1);
    if (echo) {
      for (int p = line.cursor; p > position; --p) writeChar(out, static_cast<char>(kLeftKey));
      for (int p = line.cursor; p < position; ++p) writeChar(out, static_cast<char>(kRightKey));
    }
    line.cursor = position;
  }
  // Writes the line from the cursor on, then blanks, and comes back.
  void rewriteRest(int blanks) {
    // The blanks wipe the cells that removed characters leave behind. Deleting "BC" from "ABCDE"
    // writes "DE" and two blanks, then four left steps, so the screen cursor ends where it began
    // and line.cursor stays true.
    if (!echo) return;
    const std::string rest = line.text.substr(static_cast<size_t>(line.cursor - 1));
    writeStdString(out, rest);
    for (int i = 0; i < blanks; ++i) writeChar(out, ' ');
    for (size_t i = 0; i < rest.size() + static_cast<size_t>(blanks); ++i) writeChar(out, static_cast<char>(kLeftKey));
  }
  // endMark only grows: it keeps the furthest end the line has had, even after deletions, so its
  // reader limits it to the present length.
  void noteShown() { line.endMark = std::max(line.endMark, length() + 1); }

  // Places a run whole or not at all, in which case it rings the bell and answers false. With
  // capacity 10 and the cursor at 9, overwriting takes two characters but not three; inserting
  // counts the whole length instead, so a line of 9 takes one.
  bool putRun(const std::string& run) {
    const int n = static_cast<int>(run.size());
    if (line.insert ? length() + n > line.capacity : line.cursor + n > line.capacity + 1) {
      bell();
      return false;
    }
    std::vector<uint8_t> ends(run.size(), 0);
    // A run that arrives in one piece is split at its blanks only: "AB CD" becomes the units "AB "
    // and "CD". Field edits and everyPositionEndsUnit make each character a unit.
    for (size_t i = 0; i < run.size(); ++i) ends[i] = input.fieldEdit || input.everyPositionEndsUnit || run[i] == ' ' || i + 1 == run.size();
    const auto at = static_cast<size_t>(line.cursor - 1);
    if (line.insert) {
      line.text.insert(at, run);
      line.unitEnds.insert(line.unitEnds.begin() + static_cast<long>(at), ends.begin(), ends.end());
    } else {
      // Overwriting may reach past the end, so text and marks grow first to keep the copies below
      // in range.
      if (at + run.size() > line.text.size()) {
        line.text.resize(at + run.size(), ' ');
        line.unitEnds.resize(line.text.size(), 0);
      }
      std::copy(run.begin(), run.end(), line.text.begin() + static_cast<long>(at));
      std::copy(ends.begin(), ends.end(), line.unitEnds.begin() + static_cast<long>(at));
    }
    if (echo) writeStdString(out, run);
    line.cursor += n;
    if (line.insert) rewriteRest(0);
    noteShown();
    return true;
  }
  void erase(int from, int to) {  // positions from..to-1
    if (to <= from) return;
    // The move comes before the removal, as rewriteRest writes from the cursor and the screen must
    // already stand there.
    moveTo(from);
    line.text.erase(static_cast<size_t>(from - 1), static_cast<size_t>(to - from));
    line.unitEnds.erase(line.unitEnds.begin() + (from - 1), line.unitEnds.begin() + (to - 1));
    rewriteRest(to - from);
  }
  // Finds the start of the unit left of the cursor, never going below line.start. With "AB CD" put
  // as one run, the marks are 0 0 1 0 1 and cursor 6 gives 4. Index p - 2 is the character just
  // before position p.
  int unitLeft() const {
    if (line.cursor <= line.start) return line.cursor;
    int p = line.cursor - 1;
    while (p > line.start && !line.unitEnds[static_cast<size_t>(p - 2)]) --p;
    return p;
  }
  // The counterpart to the right: in the same "AB CD", cursor 1 gives 4, the position after the
  // blank that ends the first unit.
  int unitRight() const {
    if (line.cursor > length()) return line.cursor;
    int p = line.cursor;
    while (p <= length() && !line.unitEnds[static_cast<size_t>(p - 1)]) ++p;
    return std::min(p + 1, length() + 1);
  }
  // The start of the line counts as following a blank, so the word moves stop there as at a
  // delimiter.
  char before() const { return line.cursor > 1 ? line.text[static_cast<size_t>(line.cursor - 2)] : ' '; }

  // Takes one byte; true when the line has ended.
  bool take(uint8_t b, std::string_view chunk, size_t& i) {
    if (isPrintableByte(b)) {
      size_t j = i;
      while (j < chunk.size() && isPrintableByte(static_cast<uint8_t>(chunk[j]))) ++j;
      const bool placed = putRun(std::string(chunk.substr(i, j - i)));
      // When the run does not fit, the rest of the chunk is dropped with it.
      i = placed ? j : chunk.size();
      return false;
    }
    ++i;
    if (isTerminator(b)) {
      line.terminator = b;
      // The cursor goes to the end so that later output follows the line instead of overwriting
      // it.
      moveTo(length() + 1);
      return true;
    }
    switch (b) {
      case kLeftKey: moveTo(unitLeft()); break;
      case kRightKey: moveTo(unitRight()); break;
      case 21: moveTo(line.start); break;
      case 22: moveTo(std::min(line.endMark, length() + 1)); break;
      // Word left: passes blanks, then goes back by units until a delimiter stands before the
      // cursor. In "MOVE A,B" typed key by key, position 9 goes to 8 and then to 6.
      case 24:
        while (line.cursor > line.start && before() == ' ') moveTo(line.cursor - 1);
        do moveTo(unitLeft());
        while (line.cursor > line.start && !isDelimiter(before()));
        break;
      // Word right: passes the next delimiter and then any blanks, so in "MOVE A,B" position 1
      // goes to 6, on the A.
      case 25:
        do moveTo(unitRight());
        while (line.cursor <= length() && !isDelimiter(before()));
        while (line.cursor <= length() && line.text[static_cast<size_t>(line.cursor - 1)] == ' ') moveTo(line.cursor + 1);
        break;
      case 20: erase(line.start, line.cursor); break;
      case 23: erase(line.cursor, length() + 1); break;
      case 26:
        line.insert = !line.insert;
        rewriteRest(0);
        break;
      case kDeleteKey:
        if (line.cursor <= line.start) bell();
        else erase(unitLeft(), line.cursor);
        break;
      case kTabKey:
        if (!input.fieldEdit) {
          bell();
          break;
        }
        // Tab ends a field edit with the same terminator as code 3; the tab added to the text
        // tells the caller which of them it was.
        line.terminator = 3;
        line.text += '\t';
        return true;
      case 1:
      case 2:
        // References read at the cursor: code 1 at pick level 0, code 2 at
        // the input level's (a pick level of 1 or 2 with a plot only).
        if (b == 2 && (input.level < 1 || input.level > 2 || !input.picks.havePlot())) {
          bell();
          break;
        }
        readReferences(b == 1 ? 0 : input.level);
        break;
      default:
        bell();
    }
    return false;
  }
  // A nested edit with typing off: its chunks go in at the cursor, every
  // blank ending a unit, until a terminator ends it.
  void readReferences(int level) {
    while (g.statusCode.isBlank()) {
      // At least 1 is asked for even when the line is full; putRun then refuses the run and the
      // nested edit ends.
      const int room = std::max(line.capacity - length(), 1);
      const std::string chunk = readLineChunk(g, out, input.keys, level, false, room, input.picks);
      size_t i = 0;
      while (i < chunk.size()) {
        const auto c = static_cast<uint8_t>(chunk[i]);
        // Ends the nested edit only: line.terminator is not set, so the outer line goes on.
        if (isTerminator(c) || c == kTabKey) return;
        size_t j = i;
        while (j < chunk.size() && isPrintableByte(static_cast<uint8_t>(chunk[j]))) ++j;
        if (j == i) {
          ++i;
          continue;
        }
        if (!putRun(std::string(chunk.substr(i, j - i)))) return;
        i = j;
      }
      if (chunk.empty()) return;
    }
  }
};

}  // namespace

// One prefix for the whole process. Callers take it as set only when its text is longer than 2: a
// line of just "==" is stored as "> " and so leaves no prefix.
StandingPrefix& standingPrefix() {
  static StandingPrefix prefix;
  return prefix;
}

void editLine(EngineGlobals& g, TextOutput& out, const EditorInput& input, EditedLine& line) {
  Editor e{g, out, input, line};
  StandingPrefix& prefix = standingPrefix();
  // After the line "LINE==,5" the prefix is "LINE> ,5" with position 7. The next edit starts from
  // "LINE  ,5" with the cursor on the comma, in insert mode, so typed text goes in between.
  const bool prefixed = input.topLevel && line.start == 1 && !input.fieldEdit && prefix.text.size() > 2;
  if (prefixed) {
    // The prompt showed the prefix; its ">" is a blank in the line run.
    line.text = prefix.text;
    line.text[static_cast<size_t>(prefix.position - 3)] = ' ';
    line.unitEnds.assign(line.text.size(), 1);
    line.cursor = prefix.position;
    line.insert = true;
  } else if (input.typing) {
    // A typed line keeps only what stands before line.start; without typing, text and cursor stay
    // as the caller gave them.
    line.text.resize(static_cast<size_t>(std::max(line.start - 1, 0)));
    line.unitEnds.resize(line.text.size(), 1);
    line.cursor = line.start;
  }
  line.terminator = 0;
  bool ended = false;
  while (!ended && g.statusCode.isBlank()) {
    // Several characters are asked for at once only with the cursor at the end of the line.
    // Elsewhere, and for the first key of an empty field, keys come singly, so each is handled
    // before the next is read.
    const int room = input.fieldEdit && line.text.empty()
                         ? 1
                         : line.cursor > e.length() ? std::max(line.capacity - e.length(), 1) : 1;
    std::string chunk = readLineChunk(g, out, input.keys, input.level, input.typing, room, input.picks);
    // A longer chunk such as " 25" loses its blank at the line start or after a character like
    // "(". A single blank is kept, since the user may have typed it.
    if (chunk.size() > 1 && chunk[0] == ' ' && (line.cursor == 1 || dropsLeadingBlank(e.before()))) chunk.erase(0, 1);
    size_t i = 0;
    while (i < chunk.size() && !ended && g.statusCode.isBlank()) ended = e.take(static_cast<uint8_t>(chunk[i]), chunk, i);
  }
  // A line no longer than the prefix counts as nothing added: the line comes back empty and the
  // prefix is dropped, so ending the prompt at once is the way out of it.
  if (prefixed && static_cast<int>(prefix.text.size()) >= e.length()) {
    line.text.clear();
    line.unitEnds.clear();
    prefix = StandingPrefix{};
  }
  if (input.topLevel && !input.fieldEdit) {
    // The last "==" marks the place where later input goes. The line itself comes back as blanks
    // of the same length, so its text serves only as the prefix.
    const size_t marks = line.text.rfind("==");
    if (marks != std::string::npos) {
      prefix.text = line.text;
      prefix.text.replace(marks, 2, "> ");
      prefix.position = static_cast<int>(marks) + 3;
      std::fill(line.text.begin(), line.text.end(), ' ');
    }
  }
}

std::string editLineWithFirstChar(EngineGlobals& g, TextOutput& out, const EditorKeyReader& keys, uint8_t first,
                                  int width, uint8_t* terminator) {
  bool firstGiven = false;
  EditorInput input;
  // The character already read is played back as the first key, so it passes through the same
  // checks as the keys after it.
  input.keys = [&]() -> uint8_t {
    if (!firstGiven) {
      firstGiven = true;
      return first;
    }
    return keys();
  };
  input.fieldEdit = true;
  EditedLine line;
  line.capacity = std::max(width, 1);
  editLine(g, out, input, line);
  if (terminator) *terminator = line.terminator;
  return line.text;
}

std::string commandPromptText(EngineContext* workspace, EngineView* view) {
  const StandingPrefix& prefix = standingPrefix();
  if (prefix.text.size() > 2) return prefix.text;
  std::string prompt;
  if (workspace && view && workspace->root && view->sectionCursor.section != workspace->root) {
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    std::string path;
    relativeSectionPath(view->sectionCursor, root, &path);
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits the path at its colons and skips empty parts; at the end of the text end equals the
    // size, and start = end + 1 then stops the loop.
    while (start <= path.size()) {
      const size_t end = std::min(path.find(':', start), path.size());
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    // Deep paths are shortened to their depth and last two parts: "A:B" shows as ":A:B:", "A:B:C"
    // as "[3]:B:C:".
    if (parts.size() < 3) {
      for (const std::string& part : parts) prompt += ":" + part;
    } else {
      prompt += "[" + std::to_string(parts.size()) + "]:" + parts[parts.size() - 2] + ":" + parts.back();
    }
    prompt += ":";
  }
  if (view && view->flags[1]) {
    char number[16];
    std::snprintf(number, sizeof number, "%.2f", view->viewItemNumber / 100.0);
    prompt += number;
  } else if (workspace) {
    prompt += "-";
  }
  return prompt + "> ";
}

void writeCommandPrompt(EngineGlobals&, TextOutput& out, EngineContext* workspace, EngineView* view) {
  const StandingPrefix& prefix = standingPrefix();
  writeStdString(out, commandPromptText(workspace, view));
  if (prefix.text.size() > 2) {
    // Steps back from the end of the shown prefix to its input position: for "LINE> ,5" with
    // position 7 that is two steps.
    for (size_t p = prefix.text.size() + 1; p > static_cast<size_t>(prefix.position); --p)
      writeChar(out, static_cast<char>(kLeftKey));
  }
  flushTextOutput(out);
}

bool readCommandLine(EngineGlobals& g, TextOutput& out, const EditorInput& input, std::string& text) {
  for (;;) {
    // The code must be blank before each try, because editLine reads keys only while it is. A
    // failed try shows its message and "? ", then starts over with an empty line; after an
    // interrupt the answer is false and text stays untouched.
    g.statusCode.clear();
    EditedLine line;
    editLine(g, out, input, line);
    if (g.statusCode.isBlank()) {
      text = line.text;
      writeNewLine(out);
      return true;
    }
    if (workspaceGlobals().interruptRequested) return false;
    const platform::StatusWord failed = g.statusCode;
    writeNewLine(out);
    writeMessage(g, out, failed);
    writeText(out, "? ");
    flushTextOutput(out);
  }
}

}  // namespace engine
