/*
 * Carries out the statements that print text, choose a level's input source, set or list the
 * current records and delete variables. The commands take their arguments from the parsed
 * statement in the engine globals and report failure through the status code. Records and local
 * variables belong to the current program frame: recordCommand fills the frame's record list, and
 * deleteVariablesCommand later uses its first record for names written with a leading dot.
 * Deletion by pattern goes through splitVariableNames, which sorts the patterns by scope, and then
 * through one table search for each scope.
 */
#include "engine/base/engine_status.h"
#include "engine/program_commands/output_statements.h"

#include <algorithm>
#include <array>

#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/parser/text_utils.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_globals.h"
#include "engine/variables/variable_table.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kLongTextSize = 4096;
constexpr uint8_t kReverseCode = 137;
constexpr uint8_t kUnderlineCode = 138;

bool writtenAlone(uint8_t code) {
  return code == kClearScreenCode || code == kClearGraphicsCode || code == kReverseCode || code == kUnderlineCode;
}

bool hasCurrentPlot(const CommandCall& call) {
  return call.workspace != nullptr && call.view != nullptr && call.view->plot != nullptr;
}

ProgramFrame& currentFrame() {
  VariableGlobals& v = variableGlobals();
  return v.frames[static_cast<size_t>(v.currentFrame)];
}

// The positional texts of the statement.
std::vector<std::string> leadingTexts(const EngineGlobals& g) {
  std::vector<std::string> texts;
  // Tested first because the slot is only looked up for an option that was given.
  if (!optionPresent(g, kLeadingArgument)) return texts;
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  for (int k = 0; k < slot.textCount; ++k) texts.emplace_back(textAt(g, slot.firstText + k));
  return texts;
}

// What a table's key stands for in the scope it is searched in.
enum class Scope { kLocal, kRecord, kWorkspace };

VariableName nameOfKey(int32_t key, Scope scope) {
  VariableName name;
  name.count = 1;
  // The sign sets local names apart: a key of 500 stays 500 in a local name and becomes -500 in a
  // workspace or record name. A record name is also marked relative.
  name.parts[0] = scope == Scope::kLocal ? key : -key;
  name.relative = scope == Scope::kRecord ? 1 : 0;
  name.kind = variableKindOfPart(key);
  return name;
}

// Deletes the variables of the table whose first name part matches one of
// the patterns ("=" a run of characters, "?" one); answers how many went.
int deleteListedVariables(VariableWorkspace* ws, const VariableTable& table, const std::string& patterns,
                          Scope scope) {
  if (patterns.empty()) return 0;
  // Matches are collected first and removed afterwards, because removing a variable during the
  // walk could change the blocks being walked.
  std::vector<VariableName> matched;
  for (const VariableTableBlock* block = table.first(); block != nullptr; block = block->next.get()) {
    for (int i = 0; i < block->count; ++i) {
      const int32_t key = block->keys[static_cast<size_t>(i)];
      std::array<char, 16> text{};
      int16_t last = 0;
      // Unpacked as a workspace part: the text without the local mark.
      unpackNamePart(-key, 1, last, text.data(), static_cast<int>(text.size()));
      std::string word(text.data(), static_cast<size_t>(std::clamp<int>(last, 0, static_cast<int>(text.size()))));
      // Matching gets a fresh copy for each key, so nothing it does to the list can affect the
      // next key.
      std::string list = patterns;
      if (matchWordPatterns('=', list, word)) matched.push_back(nameOfKey(key, scope));
    }
  }
  EngineGlobals& g = engineGlobals();
  int deleted = 0;
  for (const VariableName& name : matched) {
    removeVariablePath(ws, engineStatus().statusCode, name);
    if (g.statusCode.isBlank()) ++deleted;
    // Cleared after each removal, so a variable that cannot be removed is left uncounted and does
    // not stop the others.
    g.statusCode.clear();
  }
  return deleted;
}

}  // namespace

// Sends the control codes at the head of the text one at a time, each flushed, and then the rest
// as one string. The first ordinary character ends this phase, so a code further on goes out as
// part of the string.
void printControlPrefixed(TextOutput& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto code = static_cast<uint8_t>(text[i]);
    if (code == kCursorAddressCode) {
      // The two bytes after the code belong to it and are not tested as codes themselves; a text
      // that ends early sends what there is.
      const size_t n = std::min<size_t>(3, text.size() - i);
      writeStdString(out, text.substr(i, n));
      i += n;
    } else if (writtenAlone(code)) {
      writeChar(out, text[i]);
      ++i;
    } else {
      break;
    }
    flushTextOutput(out);
  }
  // Asked only after the codes have gone out, since they can move the cursor to another row.
  if (textWindowRow(out) <= 1) writeNewLine(out);
  writeStdString(out, text.substr(i));
  flushTextOutput(out);
}

void printCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  TextOutput& out = textOutput();
  if (!optionPresent(g, kLeadingArgument)) return writeNewLine(out);
  std::array<char, kLongTextSize> text{};
  int16_t length = 0;
  if (!getLongTextParam(g, kLeadingArgument, text, length)) return;
  if (outputLineCount(out) <= 1) writeNewLine(out);
  // An empty text skips the free-text start and still gives the closing new line.
  if (length > 0) {
    beginFreeText(textScreen(), out, static_cast<uint8_t>(text[0]));
    printControlPrefixed(out, std::string_view(text.data(), static_cast<size_t>(length)));
  }
  writeNewLine(out);
}

void inputCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  int16_t n = 0;
  if (g.parsed.numberCount >= 1 && !numberToCount(g, 1, n)) return;
  CallLevels& calls = g.interpreter.calls;
  // The choice is kept in the executing level's record, so other program levels keep their own.
  LevelRecord& level = calls.levelRecords[static_cast<size_t>(calls.executionLevel)];
  if (n == 0) {
    level.inputSource = 0;
  } else if (n <= 2) {
    // Tested before the level is changed, so a refused statement leaves the former input source in
    // force.
    if (!hasCurrentPlot(call)) return (void)g.statusCode.set(status::UIPNOC);
    level.inputSource = static_cast<uint8_t>(n);
  } else if (n >= 10) {
    // Only the last digit counts: 11 gives source 1, 12 gives 2, 13 to 19 give 3, and 10 or 20 is
    // refused. Values 3 to 9 reach no branch and change nothing.
    const int digit = n % 10;
    if (digit == 0) return (void)g.statusCode.set(status::UDGDEV);
    level.graphicInputSource = digit <= 2 ? digit : 3;
  }
}

void recordCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  ProgramFrame& frame = currentFrame();
  const StatementNames& names = g.interpreter.names;
  if (names.nameSlotCount <= 0) {
    TextOutput& out = textOutput();
    if (frame.recordCount <= 0) return writeLine(out, "No current record.");
    writeText(out, "Current records:");
    for (int i = 0; i < frame.recordCount; ++i) {
      writeChar(out, ' ');
      writeVariableName(out, frame.recordNames[static_cast<size_t>(i)]);
    }
    writeNewLine(out);
    return;
  }
  if (call.workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  VariableWorkspace* ws = &call.workspace->variables.store;
  // Names beyond the frame's room for records are ignored without a status.
  const int count = std::min<int>(names.nameSlotCount, kMaxCurrentRecords);
  // All names are looked up before the frame is touched, so one that fails leaves the former set
  // of records whole.
  std::array<int32_t, kMaxCurrentRecords> cells{};
  for (int i = 0; i < count; ++i) {
    VariableTableBlock* block = nullptr;
    int position = 0;
    lookupVariableCell(ws, engineStatus().statusCode, names.nameSlots[static_cast<size_t>(i)], 0, block,
                       position, cells[static_cast<size_t>(i)]);
    if (!g.statusCode.isBlank()) return;
  }
  for (int i = 0; i < count; ++i) {
    // Cell and name share an index: the cell is what deletion by pattern works from, the name is
    // what the listing prints.
    frame.records[static_cast<size_t>(i)] = cells[static_cast<size_t>(i)];
    frame.recordNames[static_cast<size_t>(i)] = names.nameSlots[static_cast<size_t>(i)];
  }
  frame.recordCount = static_cast<int16_t>(count);
}

// The texts "&A= .B C?" and "D" give local "A=", record "B" and workspace "C? D". The marks are
// removed, because the table search compares names without them.
VariableNameLists splitVariableNames(const std::vector<std::string>& texts) {
  VariableNameLists lists;
  auto add = [](std::string& list, std::string_view word) {
    // A lone "&" or "." leaves nothing after its mark and is dropped here.
    if (word.empty()) return;
    if (!list.empty()) list += ' ';
    list += word;
  };
  for (const std::string& text : texts) {
    size_t p = 0;
    while (p < text.size()) {
      while (p < text.size() && text[p] == ' ') ++p;
      size_t end = p;
      while (end < text.size() && text[end] != ' ') ++end;
      const std::string_view word = std::string_view(text).substr(p, end - p);
      p = end;
      if (word.empty()) continue;
      if (word.front() == '&') {
        add(lists.local, word.substr(1));
      } else if (word.front() == '.') {
        add(lists.record, word.substr(1));
      } else {
        add(lists.workspace, word);
      }
    }
  }
  return lists;
}

void deleteVariablesCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  VariableWorkspace* ws = call.workspace != nullptr ? &call.workspace->variables.store : nullptr;
  int deleted = 0;
  const StatementNames& names = g.interpreter.names;
  for (int i = 0; i < names.nameSlotCount; ++i) {
    removeVariablePath(ws, engineStatus().statusCode, names.nameSlots[static_cast<size_t>(i)]);
    if (g.statusCode.isBlank()) ++deleted;
    // A named variable that cannot be removed does not end the statement; it only fails to add to
    // the count.
    g.statusCode.clear();
  }
  const std::vector<std::string> texts = leadingTexts(g);
  if (!texts.empty()) {
    const VariableNameLists lists = splitVariableNames(texts);
    if (!lists.workspace.empty()) {
      // Only workspace patterns need a workspace. This return comes after the named variables are
      // gone and before local and record patterns are tried.
      if (call.workspace == nullptr || call.workspace->root == nullptr) return (void)g.statusCode.set(status::UWSCUR);
      deleted += deleteListedVariables(ws, ws->root, lists.workspace, Scope::kWorkspace);
    }
    ProgramFrame& frame = currentFrame();
    // An empty pattern list answers 0 at once, so a scope without patterns needs no test here.
    deleted += deleteListedVariables(ws, frame.locals, lists.local, Scope::kLocal);
    if (frame.recordCount > 0 && ws != nullptr) {
      // Looked up after the other deletions and tested for null, so a record that no longer has a
      // cell is passed over. Only the first current record is searched.
      if (VariableCell* record = cellAt(variableStoreOf(*ws), frame.records[0])) {
        deleted += deleteListedVariables(ws, record->members, lists.record, Scope::kRecord);
      }
    }
  }
  // Set only when nothing at all was deleted; a single success hides the names and patterns that
  // found nothing.
  if (deleted == 0 && g.statusCode.isBlank()) g.statusCode.set(status::WIVSEL);
}

// The statement is accepted without effect, and the status stays as it was.
void xpendInitCommand(const CommandCall&) {}

}  // namespace engine
