#include "engine/undo_commands/undo_commands.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/file_text_guard.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/interpreter/call_levels.h"
#include "engine/layouts/adjacent_designs.h"
#include "engine/layouts/part_box_updates.h"
#include "engine/sections/section_names.h"
#include "engine/session/channel_table.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "engine/session/parsed_command_state.h"
#include "engine/undo/import_brackets.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/undo_commands/import_commands.h"
#include "engine/undo_commands/undo_log_file.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kOptionContinue = 46;
constexpr int kOptionDelete = 65;
constexpr int kOptionFile = 107;
constexpr int kOptionGet = 124;
constexpr int kOptionOff = 178;
constexpr int kOptionOn = 182;
constexpr int kOptionOutput = 189;
constexpr int kOptionReprint = 216;

int roundHalfUp(float value) {
  return static_cast<int>(std::floor(static_cast<double>(value) + 0.5));
}

// A placed design edited with reference to a placement shows its
// neighbours again after its history moved.
void refreshNeighbours(const CommandCall& call) {
  if (call.workspace != nullptr && call.workspace->editedPlacement != 0) refreshAdjacentDesigns(call.workspace, call.view);
}

void beginUndoHandler(const CommandCall& call) {
  if (call.workspace != nullptr) beginUndoCommand(call.workspace);
}

void endUndoHandler(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  if (workspace != nullptr) {
    // The parts' boxes follow the step's changes before the step closes.
    if (call.view != nullptr && call.view->changeRegion != nullptr && engineInitialised() != 0 &&
        workspace->partCount > 0)
      updatePartBoxes(workspace, call.view, 1);
    endUndoGroup(workspace, optionPresent(engineGlobals(), kOptionContinue));
  }
  refreshNeighbours(call);
}

// NEWITEMS (old false) and OLDITEMS: section names each followed by the
// first and last item number of a range.
void recordCommandItems(const CommandCall& call, bool old) {
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (workspace == nullptr || view == nullptr) return;
  EngineGlobals& g = engineGlobals();
  beginUndoGroup(workspace);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  for (int j = 1; j <= slot.textCount && g.statusCode.isBlank(); ++j) {
    const std::string_view name = textAt(g, slot.firstText + j - 1);
    SectionCursor cursor;
    findSectionFrom(name.data(), static_cast<int>(name.size()), view->targetCursor, &cursor);
    if (!g.statusCode.isBlank() || cursor.section == nullptr) break;
    int16_t first = 0;
    int16_t last = 0;
    if (!getItemNumberOrZero(g, slot.firstNumber + 2 * j - 2, first)) break;
    if (!getItemNumberOrZero(g, slot.firstNumber + 2 * j - 1, last)) break;
    recordUndoItem(workspace, cursor, first, last, old, old);
  }
}

void newItemsHandler(const CommandCall& call) {
  recordCommandItems(call, false);
}

void oldItemsHandler(const CommandCall& call) {
  if (optionPresent(engineGlobals(), kOptionDelete)) {
    if (call.workspace != nullptr) dropNewestUndoRecord(call.workspace, false);
    return;
  }
  recordCommandItems(call, true);
}

void oldVarHandler(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr || workspace->undo.groupOpen == 0) return;
  EngineGlobals& g = engineGlobals();
  VariableName name;
  StatementNames& names = g.interpreter.names;
  if (names.nameSlotCount > 0) {
    // The statement's reference is the last name it left; the slots are
    // consumed here, as DEFine consumes its own.
    name = names.nameSlots[static_cast<size_t>(names.nameSlotCount - 1)];
    names.nameSlotCount = 0;
  } else {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    if (slot.textCount < 1) return (void)g.statusCode.set(status::UIVUND);
    const std::string_view text = textAt(g, slot.firstText);
    parseVariableName(engineStatus().statusCode, text, 1, static_cast<int>(text.size()), name);
    if (!g.statusCode.isBlank()) return;
  }
  saveUndoVariable(workspace, nullptr, name, true);
}

void beginImportHandler(const CommandCall& call) {
  if (call.workspace == nullptr) return;
  const EngineGlobals& g = engineGlobals();
  std::vector<double> numbers;
  if (optionPresent(g, kLeadingArgument)) {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    for (int i = 0; i < slot.numberCount; ++i) numbers.push_back(numberAt(g, slot.firstNumber + i));
  }
  beginImportCommand(call.workspace, call.view, numbers);
}

void endImportHandler(const CommandCall& call) {
  if (call.workspace == nullptr) return;
  updatePartBoxes(call.workspace, call.view, 0);
  endImportCommand(call.workspace, call.view);
}

// A journal unit is 0 or less (no journal) or a channel open for writing;
// otherwise "UIDVAL" for a number outside the channels, "UFWOPN" for a
// channel not open for writing.
bool journalUnitUsable(int unit) {
  if (unit <= 0) return true;
  EngineGlobals& g = engineGlobals();
  if (unit > kLastChannel) {
    g.statusCode.set(status::UIDVAL);
    return false;
  }
  if (g.channels.states[static_cast<size_t>(unit)] != kChannelWriting) {
    g.statusCode.set(status::UFWOPN);
    return false;
  }
  return true;
}

void setJournalUnit(UndoState& st, int unit) {
  if (journalUnitUsable(unit)) st.journalUnit = static_cast<int16_t>(unit);
}

void setUndoHandler(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) return;
  UndoState& st = workspace->undo;
  EngineGlobals& g = engineGlobals();
  if (optionPresent(g, kOptionFile)) {
    // FILe's value is read as a text by the compiler; its number is the unit.
    const ParameterSlot& file = parameterSlot(g, kOptionFile);
    const ParameterSlot& lead = parameterSlot(g, kLeadingArgument);
    float unit = 0.0f;
    if (file.numberCount > 0) {
      unit = numberAt(g, file.firstNumber);
    } else if (file.textCount > 0) {
      const std::string text(textAt(g, file.firstText));
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || !(value > -32768.0 && value < 32768.0))
        return (void)g.statusCode.set(status::UIDVAL);
      unit = static_cast<float>(value);
    } else if (lead.numberCount > 0) {
      unit = numberAt(g, lead.firstNumber);
    }
    setJournalUnit(st, roundHalfUp(unit));
    return;
  }
  if (optionPresent(g, kOptionOff)) {
    st.undoOn = 0;
    return;
  }
  if (optionPresent(g, kOptionOn)) {
    st.undoOn = 1;
    return;
  }
  const ParameterSlot& lead = parameterSlot(g, kLeadingArgument);
  // A journal that cannot be written is refused before anything changes.
  if (lead.numberCount >= 3 && !journalUnitUsable(roundHalfUp(numberAt(g, lead.firstNumber + 2)))) return;
  if (lead.numberCount >= 1) st.groupsKept = roundHalfUp(numberAt(g, lead.firstNumber));
  if (lead.numberCount >= 3) setJournalUnit(st, roundHalfUp(numberAt(g, lead.firstNumber + 2)));
  if (st.groupsKept == 0) clearRedoList(workspace, true);
  if (st.groupsKept < st.undoCount) dropOldestUndoGroups(workspace, st.undoCount - st.groupsKept);
}

void flushUndoHandler(const CommandCall& call) {
  if (call.workspace != nullptr) flushUndoHistory(call.workspace);
}

void logHandler(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) return;
  EngineGlobals& g = engineGlobals();
  // GET reads an undo log file into the history, OUTput writes the history.
  for (const int option : {kOptionGet, kOptionOutput}) {
    if (!optionPresent(g, option)) continue;
    const ParameterSlot& slot = parameterSlot(g, option);
    if (slot.textCount <= 0) return (void)g.statusCode.set(status::UFANEX);
    const std::string name(textAt(g, slot.firstText));
    if (option == kOptionOutput) {
      if (!writeUndoLog(workspace, name)) g.statusCode.set(status::UIFWRT);
      return;
    }
    int32_t line = 0;
    const int read = readUndoLog(workspace, name, &line);
    if (read == kUndoLogUnreadable) g.statusCode.set(status::UFANEX);
    if (read == kUndoLogBadLine) setUndoLogLineStatus(line);
    return;
  }
  UndoState& st = workspace->undo;
  if (st.undoOn == 0) return;
  const ParameterSlot& lead = parameterSlot(g, kLeadingArgument);
  const std::string text(lead.textCount > 0 ? textAt(g, lead.firstText) : std::string_view());
  UndoGroup* group = st.undoList;
  if (group == nullptr || st.groupOpen == 0) return writeJournalText(workspace, text);
  UndoRecord* record = allocUndoRecord();
  record->hasText = !text.empty();
  record->commandText = text;
  record->commandCode = kUndoLogCode;
  record->viewNumber = 0;
  if (call.command == commandCodeOf("LOG")) {
    record->next = group->records;
    group->records = record;
  } else {
    UndoRecord** tail = &group->journalOnly;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = record;
  }
}

void undoHandler(const CommandCall& call) {
  if (call.workspace == nullptr) return;
  const int cancel = undoCommand(call.workspace, call.value != 0, optionPresent(engineGlobals(), kOptionReprint));
  // With a view collecting changes, the parts' boxes follow what came back
  // (read again when a part's variables were restored).
  if (call.view != nullptr && call.view->changeRegion != nullptr && engineInitialised() != 0 &&
      call.workspace->partCount > 0)
    updatePartBoxes(call.workspace, call.view, undoPartsChangedFlag() != 0 ? 0 : 2);
  if (cancel > 0) cancelImport(call.workspace, call.view);
  refreshNeighbours(call);
}

void redoHandler(const CommandCall& call) {
  if (call.workspace != nullptr) redoCommand(call.workspace);
  refreshNeighbours(call);
}

}  // namespace

namespace {

// Runs the replay records: the statement reader takes each off the replay
// queue and runs it, at the typed-input level, so that a failing command ends
// no program. Command lines read back from a file are outside input: while
// they run again they start no process and drive no device. With `failed`
// the replay stops at the first failure (a warning counts as success) and
// leaves its code there; without it the replay goes on with the next record.
void runReplayRecords(EngineContext* workspace, platform::StatusWord* failed) {
  UndoState& st = workspace->undo;
  std::optional<FileTextScope> fileText;
  for (const UndoRecord* record = st.replayRecords; record != nullptr && !fileText; record = record->next)
    if (record->fromFile != 0) fileText.emplace();
  EngineGlobals& g = engineGlobals();
  const int16_t level = g.interpreter.calls.executionLevel;
  g.interpreter.calls.executionLevel = 0;
  st.replayReturnPosition = static_cast<uint32_t>(runningLevel(g).position);
  while (st.replayPending != 0 && (failed == nullptr || failed->isBlank())) {
    clearCommandState(g);
    char result = ' ';
    platform::StatusWord reported;
    executeParsedCommand(result, &reported);
    if (failed != nullptr && !reported.isBlank() && reported.text[0] != 'W') *failed = reported;
    clearStatus(engineStatus());
  }
  g.interpreter.calls.executionLevel = level;
}

}  // namespace

void redoCommand(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (!startRedoGroup(workspace, false)) return;
  if (engineInitialised() == 0) return;
  UndoGroup* group = st.undoList;
  runReplayRecords(workspace, nullptr);
  st.groupOpen = 0;
  st.recording = 0;
  if (group != nullptr && group == st.undoList && group->complete != 0) compactUndoGroup(workspace);
}

namespace {

// Whether every command record of the group is a DSIZE record (a group
// without command records counts too).
bool onlyDrawingSizes(const UndoGroup* group) {
  for (const UndoRecord* record = group->records; record != nullptr; record = record->next)
    if (record->savedVariable == 0 && record->commandCode != kUndoDrawingSizeCode) return false;
  return true;
}

// A failed replay: the group goes back to the front of the redo list. Its
// replayed records (newest first, the failing one first of all) go back in
// front of the records not yet replayed, in their first order; all but the
// failing one are undone again.
void rollBackRedo(EngineContext* workspace, UndoGroup* group) {
  UndoState& st = workspace->undo;
  st.undoList = group->next;
  st.undoCount -= 1;
  UndoRecord* replayed = group->records;
  group->records = st.replayRecords;
  st.replayRecords = nullptr;
  bool failing = true;
  while (replayed != nullptr) {
    UndoRecord* record = replayed;
    replayed = record->next;
    if (!failing) {
      if (record->savedVariable != 0) {
        undoVariableRecord(workspace, group, record, nullptr);
      } else if (record->viewNumber > 0) {
        undoSectionRecord(workspace, group, record, true);
      }
    }
    failing = false;
    record->next = group->records;
    group->records = record;
  }
  group->next = st.redoList;
  st.redoList = group;
  st.redoCount += 1;
  clearStatus(engineStatus());
}

}  // namespace

void redoGroup(EngineContext* workspace, bool single, platform::StatusWord* statusOut) {
  UndoState& st = workspace->undo;
  statusOut->clear();
  if (!startRedoGroup(workspace, true)) return;
  UndoGroup* group = st.undoList;
  st.redoRunning = 1;
  clearStatus(engineStatus());
  if (engineInitialised() != 0) runReplayRecords(workspace, statusOut);
  if (!statusOut->isBlank()) {
    rollBackRedo(workspace, group);
  } else if (group->complete != 0) {
    compactUndoGroup(workspace);
  }
  st.replayPending = 0;
  st.redoRunning = 0;
  st.groupOpen = 0;
  st.recording = 0;
  // A step of drawing sizes only comes back with the step before it.
  if (statusOut->isBlank() && !single && st.redoList != nullptr && onlyDrawingSizes(st.redoList))
    redoGroup(workspace, false, statusOut);
}

void addUndoCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("BEGINUNDO")), &beginUndoHandler);
  table.set(handlerSlot(commandCodeOf("ENDUNDO")), &endUndoHandler);
  table.set(handlerSlot(commandCodeOf("NEWITEMS")), &newItemsHandler);
  table.set(handlerSlot(commandCodeOf("OLDITEMS")), &oldItemsHandler);
  table.set(handlerSlot(commandCodeOf("OLDVAR")), &oldVarHandler);
  table.set(handlerSlot(commandCodeOf("SETUNDO")), &setUndoHandler);
  table.set(handlerSlot(commandCodeOf("BEGINIMP")), &beginImportHandler);
  table.set(handlerSlot(commandCodeOf("ENDIMP")), &endImportHandler);
  table.set(handlerSlot(commandCodeOf("FLUSHUNDO")), &flushUndoHandler);
  table.set(handlerSlot(commandCodeOf("LOG")), &logHandler);
  table.set(handlerSlot(commandCodeOf("LOGP")), &logHandler);
  table.set(handlerSlot(commandCodeOf("UNDO")), &undoHandler);
  table.set(handlerSlot(commandCodeOf("REDO")), &redoHandler);
}

}  // namespace engine
