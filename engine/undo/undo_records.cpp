/*
 * Keeps a workspace's undo history as groups, newest first, whose records hold a command's text,
 * ranges of changed items or a saved variable. beginUndoCommand opens a group, beginUndoGroup
 * turns recording on and supplies a record, recordUndoItem files item ranges in it, and
 * endUndoGroup closes the step. An old range must be recorded before the change, because its items
 * are copied at that moment; a new range holds numbers only. The undo state remembers the latest
 * references so that adjoining ranges can be joined. Groups retired at the old end send their
 * texts to the journal, and freed blocks return to shared pools.
 */
#include "engine/undo/undo_records.h"

#include <cctype>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/part_stamps.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "engine/undo/import_brackets.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// A free list of blocks of one kind; a block handed out is reset to its start
// values, a block given back keeps its memory until the pool is released.
template <typename T>
struct BlockPool {
  // Blocks in here belong to the pool; a block handed out belongs to the list it is linked into.
  std::vector<T*> spare;
  T* take() {
    if (spare.empty()) return new T;
    T* block = spare.back();
    spare.pop_back();
    *block = T{};
    return block;
  }
  // Nothing inside the block is freed here. take later overwrites it with start values, so owned
  // lists and item copies must be released before the block is given back.
  void give(T* block) {
    if (block != nullptr) spare.push_back(block);
  }
  void release() {
    for (T* block : spare) delete block;
    spare.clear();
    spare.shrink_to_fit();
  }
};

BlockPool<UndoRecord>& recordPool() {
  // Never destroyed: its blocks stay reachable until the engine releases them.
  static BlockPool<UndoRecord>& pool = *new BlockPool<UndoRecord>;
  return pool;
}
BlockPool<UndoGroup>& groupPool() {
  // Never destroyed: its blocks stay reachable until the engine releases them.
  static BlockPool<UndoGroup>& pool = *new BlockPool<UndoGroup>;
  return pool;
}
BlockPool<UndoItemRef>& refPool() {
  // Never destroyed: its blocks stay reachable until the engine releases them.
  static BlockPool<UndoItemRef>& pool = *new BlockPool<UndoItemRef>;
  return pool;
}

VariableStore& storeOf(EngineContext* workspace) {
  return workspace->variables.store;
}

bool engineHasStarted() {
  return engineInitialised() != 0;
}

// The cursor's section as a path from the workspace's root, beginning ":".
std::string pathFromRoot(EngineContext* workspace, const SectionCursor& cursor) {
  // The root itself gives an empty relative path, which becomes a lone colon. A becomes :A, and a
  // path that already begins with a colon is returned as it is.
  std::string relative;
  relativeSectionPath(cursor, undoBaseCursor(workspace), &relative);
  if (!relative.empty() && relative[0] == ':') return relative;
  return ":" + relative;
}

// Walks to the tail, so copies keep the order in which they are added. The item must not be null,
// and a link it still carries is cut.
void appendCopy(Item** list, Item* item) {
  Item** link = list;
  while (*link != nullptr) link = &(*link)->next;
  item->next = nullptr;
  *link = item;
}

Item* newEndItem() {
  Item* end = nullptr;
  if (!newItem(&end, static_cast<int32_t>(ItemKind::End))) return nullptr;
  end->number = 0;
  return end;
}

// Declared ahead because it and copyEntry call each other for nested sections.
void copySectionContents(ItemTreeNode* section, Item** copies);

// Appends the copy of one entry: an item, or a section as its SECTION item,
// its contents when asked and an END item.
void copyEntry(const SectionEntry& entry, bool copyNested, Item** copies) {
  if (entry.item != nullptr) {
    appendCopy(copies, copyItem(entry.item));
    return;
  }
  ItemTreeNode* node = entry.section;
  if (node == nullptr) return;
  SectionItem* item = sectionNodeToItem(node);
  if (item == nullptr) return;
  // External nodes and sections whose record has a ref are saved without their contents even when
  // nesting is asked for. The END item still follows, so SECTION and END stay paired.
  const bool placed = node->kind == kExternalNode || (node->record && node->record->ref);
  appendCopy(copies, item);
  if (copyNested && !placed) copySectionContents(node, copies);
  if (Item* end = newEndItem()) appendCopy(copies, end);
}

// Adds only what lies inside; copyEntry puts SECTION before and END after it. A nested section
// with two items thus stands flat in the list as SECTION, item, item, END.
void copySectionContents(ItemTreeNode* section, Item** copies) {
  for (int16_t n = itemNumberAtOrAfter(section, kFirstItemNumber); n != kNoItemNumber;
       n = nextItemNumber(section, n)) {
    copyEntry(findEntry(section, n), true, copies);
  }
}

// A group variable's cells live in the workspace's store and must be freed there before the
// record's own tables are cleared. With a null workspace only the record is cleared.
void freeSavedValue(EngineContext* workspace, UndoRecord* record) {
  if (record->saved.kind == kGroupVariable && workspace != nullptr)
    freeVariableTables(storeOf(workspace), 0, record->saved.group);
  record->saved.group.clear();
  record->saved.text.clear();
}

UndoRecord* lastRecord(UndoRecord* list) {
  while (list != nullptr && list->next != nullptr) list = list->next;
  return list;
}

void appendRecord(UndoRecord** list, UndoRecord* record) {
  record->next = nullptr;
  UndoRecord** link = list;
  while (*link != nullptr) link = &(*link)->next;
  *link = record;
}

}  // namespace

// Only a to z change and the length stays the same, so a position found in the result can be used
// in the original text.
std::string upperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

SectionCursor undoBaseCursor(EngineContext* workspace) {
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  return cursor;
}

// Silent unless command tracing is on. The line goes to the trace channel, cut at 4095 characters,
// or to the general output when there is no such channel.
void writeUndoTrace(const std::string& line) {
  EngineGlobals& g = engineGlobals();
  if (g.interpreter.trace.traceCommands == 0) return;
  if (g.output.traceChannel != nullptr) {
    platform::writeFileUnitLine(*g.output.traceChannel, line.data(),
                                static_cast<int16_t>(std::min<size_t>(line.size(), 4095)));
  } else {
    writeLine(g.output, line.c_str());
  }
}

// --- pools and start values ---

void initUndoState(UndoState* state) {
  *state = UndoState{};
}

// Deletes only the spare blocks; groups and records still linked in a history are not touched.
void resetUndoPools() {
  releaseUndoRecordPool();
  releaseUndoGroupPool();
  releaseUndoItemRefPool();
}
void releaseUndoRecordPool() {
  recordPool().release();
}
void releaseUndoGroupPool() {
  groupPool().release();
}
void releaseUndoItemRefPool() {
  refPool().release();
}
UndoGroup* allocUndoGroup() {
  return groupPool().take();
}
UndoRecord* allocUndoRecord() {
  return recordPool().take();
}
UndoItemRef* allocUndoItemRef() {
  return refPool().take();
}

// 0 asks for records and 1 for groups; other numbers count the item references.
int undoPoolSize(int which) {
  if (which == 0) return static_cast<int>(recordPool().spare.size());
  if (which == 1) return static_cast<int>(groupPool().spare.size());
  return static_cast<int>(refPool().spare.size());
}

// --- opening groups and records ---

void pushUndoGroup(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  UndoGroup* group = allocUndoGroup();
  // Journal-only records collected while no group was open move into the new group. The waiting
  // list is cleared at once, so that they have a single owner.
  group->journalOnly = st.journalOnlyRecords;
  st.journalOnlyRecords = nullptr;
  // The nesting level at opening. discardBlockUndoGroup compares it with the present one and
  // leaves groups from a lower level alone.
  group->blockDepth = static_cast<int16_t>(engineGlobals().interpreter.control.controlLevelCount);
  group->next = st.undoList;
  st.undoList = group;
  st.undoCount += 1;
  st.groupOpen = 1;
  // An open group does not record by itself; beginUndoGroup, for one, switches recording on
  // afterwards.
  st.recording = 0;
}

// Types 1 and 3 open a new group even when one exists. Types 2 and 4 open one only for an empty
// history, and 2 also marks the newest group complete. Other types do nothing.
void openGroupForStoredCommand(EngineContext* workspace, int type) {
  UndoState& st = workspace->undo;
  if (type == 1 || type == 3) {
    pushUndoGroup(workspace);
  } else if (type == 2) {
    if (st.undoList == nullptr) pushUndoGroup(workspace);
    st.undoList->complete = 1;
  } else if (type == 4) {
    if (st.undoList == nullptr) pushUndoGroup(workspace);
  }
}

void saveGraphicStateInUndo(const EngineView* view, UndoRecord* record) {
  if (view == nullptr || record == nullptr) return;
  // kUndoKeepViewState is a marker set by beginUndoGroupMarked and must survive; step, position,
  // angle and length are refreshed all the same.
  if (record->viewNumber != kUndoKeepViewState) record->viewNumber = view->viewItemNumber;
  record->viewStep = view->viewNumberStep;
  record->pointX = view->currentPoint.x;
  record->pointY = view->currentPoint.y;
  record->angle = view->currentAngle;
  record->length = view->currentDistance;
}

// Turns the record into an empty open record for the current section: references and saved value
// are released, and path, box and view state are set anew. The command code is overwritten too, so
// a caller wanting another code must store it afterwards.
void setUndoSection(EngineContext* workspace, UndoRecord* record) {
  EngineView* view = currentView();
  std::string path;
  if (view != nullptr && workspace->root != nullptr) {
    const SectionCursor base = undoBaseCursor(workspace);
    // A target cursor without a section or section record is set back to the root in the view
    // itself, since the path is built from it next.
    if (view->targetCursor.section == nullptr || view->targetCursor.section->record == nullptr)
      view->targetCursor = base;
    relativeSectionPath(view->targetCursor, base, &path);
  }
  if (parserState().commandCode != static_cast<CommandCode>(kUndoSaveCode))
    writeUndoTrace(path.empty() ? std::string("!set undo section :") : "!set undo section " + path);
  freeUndoItemRefs(workspace, &record->newItems);
  freeUndoItemRefs(workspace, &record->oldItems);
  freeSavedValue(workspace, record);
  record->savedVariable = 0;
  record->commandCode = kUndoOpenRecordCode;
  record->box = emptyBox();
  record->hasSectionPath = !path.empty();
  record->sectionPath = path;
  if (view != nullptr) {
    saveGraphicStateInUndo(view, record);
  } else if (record->viewNumber != kUndoKeepViewState) {
    record->viewNumber = kUndoNoView;
  }
}

namespace {

UndoRecord* pushNewRecord(EngineContext* workspace, bool hasText, std::string_view text) {
  UndoState& st = workspace->undo;
  UndoGroup* group = st.undoList;
  // Without a group there is nothing to link the record into, so none is allocated and null is
  // returned.
  if (group == nullptr) return nullptr;
  UndoRecord* record = allocUndoRecord();
  record->hasText = hasText;
  record->commandText.assign(text);
  record->next = group->records;
  group->records = record;
  setUndoSection(workspace, record);
  // Has to follow setUndoSection, which has just stored kUndoOpenRecordCode here.
  record->commandCode = static_cast<uint32_t>(parserState().commandCode);
  // The remembered references belong to the previous record. Clearing them makes the next
  // recordUndoItem start a reference in this record instead of extending an old one.
  st.lastOldReference = nullptr;
  st.lastNewReference = nullptr;
  st.lastReferenceSection = nullptr;
  st.nextExpectedNumber = 0;
  st.lastReferenceKind = 1;
  return record;
}

}  // namespace

UndoRecord* newUndoRecord(EngineContext* workspace, int length) {
  const ParserState& p = parserState();
  // A negative length counts as 0 and a long one stops at kCommandLineSize. The text itself is
  // read from index 1 of the parser's line.
  const int n = std::max(0, std::min(length, static_cast<int>(kCommandLineSize)));
  return pushNewRecord(workspace, n > 0, std::string_view(p.commandLine.data() + 1, static_cast<size_t>(n)));
}

UndoRecord* newUndoRecordWithText(EngineContext* workspace, std::string_view text) {
  return pushNewRecord(workspace, !text.empty(), text.substr(0, kCommandLineSize));
}

// Unlike pushNewRecord, this takes neither view nor section from the current state and leaves the
// remembered references alone. The command code comes from the caller, not from the parser.
UndoRecord* newStoredUndoRecord(EngineContext* workspace, std::string_view text, uint32_t commandCode) {
  UndoGroup* group = workspace->undo.undoList;
  if (group == nullptr) return nullptr;
  UndoRecord* record = allocUndoRecord();
  record->hasText = !text.empty();
  record->commandText.assign(text.substr(0, kCommandLineSize));
  record->commandCode = commandCode;
  record->viewNumber = kUndoNoView;
  record->fromFile = 1;
  record->next = group->records;
  group->records = record;
  return record;
}

UndoRecord* beginUndoGroup(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  // Outside a redo, a closed step is followed by a new group. beginUndoCommand opens none while
  // undo is off, so the list may still be empty afterwards.
  if (st.redoRunning == 0 && st.groupOpen == 0) beginUndoCommand(workspace);
  if (st.undoList == nullptr) return nullptr;
  st.recording = 1;
  UndoRecord* newest = st.undoList->records;
  // An open record already in front is used again, so calling twice in a row does not add a second
  // one. During a redo no record is added, and the result is null if the group is empty.
  if (st.redoRunning == 0 && (newest == nullptr || newest->commandCode != kUndoOpenRecordCode)) {
    newest = pushNewRecord(workspace, false, {});
    if (newest != nullptr) newest->commandCode = kUndoOpenRecordCode;
  }
  return st.undoList->records;
}

UndoRecord* beginUndoGroupMarked(EngineContext* workspace) {
  UndoRecord* record = beginUndoGroup(workspace);
  if (record != nullptr && record->commandCode == kUndoOpenRecordCode)
    record->viewNumber = kUndoKeepViewState;
  return record;
}

// Takes up the newest group again instead of opening another, and puts an open record in front of
// its records. An empty history gives false.
bool startUndoGroupRecord(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (st.undoList == nullptr) return false;
  st.groupOpen = 1;
  st.recording = 1;
  if (UndoRecord* record = pushNewRecord(workspace, false, {})) record->commandCode = kUndoOpenRecordCode;
  return true;
}

// A further record is needed only once the newest one holds new-item references; until then it can
// go on being used.
void splitUndoRecordIfUsed(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (st.recording == 0 || st.undoList == nullptr) return;
  UndoRecord* newest = st.undoList->records;
  if (newest != nullptr && newest->newItems != nullptr) pushNewRecord(workspace, false, {});
}

// A line logged under kUndoLogGeomCode becomes an undo record when a group is open and goes
// straight to the journal otherwise. Other lines matter only to the journal and switch recording
// off.
void recordCommandForUndo(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (st.undoOn == 0 || st.undoList == nullptr) return;
  const ParserState& p = parserState();
  const std::string_view line(p.commandLine.data() + 1,
                              static_cast<size_t>(std::max<int16_t>(p.lineLength, 0)));
  if (st.loggedCommandCode == kUndoLogGeomCode) {
    if (st.groupOpen != 0) {
      st.recording = 1;
      newUndoRecord(workspace, p.lineLength);
    } else {
      st.recording = 0;
      writeJournalText(workspace, line);
    }
    return;
  }
  // Without a journal unit these lines are dropped. Otherwise they wait in the open group, or in
  // the workspace's list until the next group takes them, which keeps their place among the steps.
  // With no groups kept there is nothing to wait for, so they are written at once.
  if (st.journalUnit > 0) {
    UndoRecord* record = nullptr;
    if (st.groupOpen != 0) {
      record = allocUndoRecord();
      appendRecord(&st.undoList->journalOnly, record);
    } else if (st.groupsKept == 0) {
      writeJournalText(workspace, line);
    } else {
      record = allocUndoRecord();
      appendRecord(&st.journalOnlyRecords, record);
    }
    if (record != nullptr) {
      record->hasText = !line.empty();
      record->commandText.assign(line);
      record->commandCode = static_cast<uint32_t>(p.commandCode);
    }
  }
  st.recording = 0;
}

// --- recording changes ---

void copyItemRangeToRef(ItemTreeNode* section, int16_t first, int16_t last, bool copyNested, Item** copies) {
  if (section == nullptr) return;
  // Visits only the numbers that exist from first to last, both included, and passes over gaps.
  for (int16_t n = itemNumberAtOrAfter(section, first); n != kNoItemNumber && n <= last;
       n = nextItemNumber(section, n)) {
    copyEntry(findEntry(section, n), copyNested, copies);
  }
}

void recordUndoItem(EngineContext* workspace, const SectionCursor& cursor, int16_t first, int16_t last,
                    bool old, bool copyNested) {
  // The hooks run before the history is looked at, so they hear of changes even when there is no
  // group to record them in.
  if (workspace->congruent.instanceCount != 0 && cursor.section) {
    const CongruentEditHooks& hooks = workspace->services->congruentEdit;
    if (old && hooks.itemsChanging) hooks.itemsChanging(workspace, cursor.section, first, last);
    if (!old && hooks.itemsStored) hooks.itemsStored(workspace, cursor, first, last);
  }
  UndoState& st = workspace->undo;
  if (st.undoList == nullptr || cursor.section == nullptr) return;
  UndoRecord* record = st.undoList->records;
  if (record == nullptr) return;
  // A record with text takes the parser's present code, except that a text of more than eight
  // characters beginning with this word gets the rebuild code.
  if (record->hasText) {
    record->commandCode = static_cast<uint32_t>(parserState().commandCode);
    if (record->commandText.size() > 8 && record->commandText.compare(0, 8, "ZUVAZEDI") == 0)
      record->commandCode = kUndoRebuildCode;
  }
  const uint8_t kind = old ? 1 : 0;
  UndoItemRef* ref = nullptr;
  const bool samePlace = cursor.section == st.lastReferenceSection && kind == st.lastReferenceKind;
  // A range that starts where the last one of the same section and kind left off extends it. After
  // item 100 is recorded with 200 next in the section, a call for 200 moves the end of that
  // reference from 100 to 200.
  if (samePlace && first == st.nextExpectedNumber) ref = old ? st.lastOldReference : st.lastNewReference;
  if (ref == nullptr) {
    st.lastReferenceKind = kind;
    ref = allocUndoItemRef();
    ref->first = first;
    ref->last = last;
    ref->sectionNumber = cursor.section->firstNumber;
    ref->sectionPath = pathFromRoot(workspace, cursor);
    // New items change the part they lie in (the design outside the parts
    // in a workspace without any): its time stamp says so.
    if (!old) touchPartTime(workspace, workspace->partCount > 0 ? partNumberOfPath(ref->sectionPath) : 0);
    // On entering another section or changing between old and new, a range with no item before it
    // has its start widened to 0.
    if (!samePlace && st.nextExpectedNumber >= 0 && previousItemNumber(cursor.section, first) == 0)
      ref->first = 0;
    st.lastReferenceSection = cursor.section;
    // Old references go in front and new ones at the tail, so the two lists of a record run in
    // opposite orders.
    if (old) {
      ref->next = record->oldItems;
      record->oldItems = ref;
      st.lastOldReference = ref;
    } else {
      UndoItemRef** link = &record->newItems;
      // Starts at the remembered reference to shorten the walk to the tail. It must belong to this
      // record, which is why pushNewRecord and dropNewestUndoRecord clear it.
      if (st.lastNewReference != nullptr) {
        link = &st.lastNewReference->next;
      }
      while (*link != nullptr) link = &(*link)->next;
      *link = ref;
      st.lastNewReference = ref;
    }
  }
  ref->last = last;
  st.nextExpectedNumber = nextItemNumber(cursor.section, last);
  // An extended reference gets the further copies behind those it already holds, so they stay in
  // item order.
  if (old) copyItemRangeToRef(cursor.section, first, last, copyNested, &ref->copies);
}

void recordUndoItemOf(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last, bool old,
                      bool copyNested) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  recordUndoItem(workspace, cursor, first, last, old, copyNested);
}

// Takes a nested copy as the old state, so it has to be called before the item is altered.
void saveElementGraphic(EngineContext* workspace, const SectionCursor& cursor, const Item& item) {
  if (workspace == nullptr || workspace->undo.recording == 0) return;
  recordUndoItem(workspace, cursor, item.number, item.number, true, true);
}

// With inGroup the record goes into the given group, or the newest for null, and belongs to it.
// Without inGroup it is returned unlinked, and the caller has to free it.
UndoRecord* saveUndoVariable(EngineContext* workspace, UndoGroup* group, const VariableName& name,
                             bool inGroup) {
  EngineStatus& status = engineStatus();
  VariableStore& store = storeOf(workspace);
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(&store, engineStatus().statusCode, name, 0, block, position, cell);
  const bool failed = !status.statusCode.isBlank() || cell == 0;
  // Outside a group a failed lookup is no error: the status is cleared and null returned. Inside a
  // group the error status is left standing for the caller.
  if (failed && !inGroup) {
    clearStatus(status);
    return nullptr;
  }
  if (inGroup && engineGlobals().interpreter.trace.traceCommands != 0) {
    char text[kMaxVariableNameText + 1] = {};
    int16_t last = 0;
    variableNameToText(name, 1, last, text, sizeof text);
    writeUndoTrace(std::string(failed ? "!saveundovar error " : "!saveundovar ") + text);
  }
  if (!status.statusCode.isBlank()) return nullptr;
  if (cell == 0) {
    status.statusCode.set(status::UIVUND);
    return nullptr;
  }
  UndoGroup* target = nullptr;
  if (inGroup) {
    target = group != nullptr ? group : workspace->undo.undoList;
    if (target == nullptr) return nullptr;
    // A group keeps only the first value saved under a name. If X is 1 and a step sets it to 2 and
    // then to 3, saving before each change keeps just the 1, the value to go back to.
    for (UndoRecord* r = target->records; r != nullptr; r = r->next) {
      if (r->savedVariable != 0 && variableNamesEqual(r->name, name)) return nullptr;
    }
  }
  UndoRecord* record = allocUndoRecord();
  record->savedVariable = 1;
  record->commandCode = static_cast<uint32_t>(parserState().commandCode);
  record->name = name;
  record->saved.kind = name.kind;
  const VariableCell* value = cellAt(store, cell);
  if (value != nullptr) {
    // Text and numbers are held in the record itself. A group variable gets copies of its members
    // in the same store, and freeSavedValue has to free those again.
    if (name.kind == kTextVariable) {
      record->saved.text = value->text;
    } else if (name.kind == kGroupVariable) {
      (void)copyVariableGroup(store, engineStatus().statusCode, value->members, store, false,
                              record->saved.group);
    } else {
      record->saved.number = value->number;
    }
  }
  // Added behind the existing records, so a command record in front stays the one that
  // recordUndoItem writes into.
  if (inGroup) appendRecord(&target->records, record);
  return record;
}

UndoRecord* saveUndoVariableOf(EngineContext* workspace, const VariableName& name) {
  return saveUndoVariable(workspace, nullptr, name, true);
}

// Works without reporting errors: whether the name cannot be parsed or is not found, the status is
// clear on return.
void saveUndoVariableByName(EngineContext* workspace, std::string_view text) {
  VariableName name;
  parseVariableName(engineStatus().statusCode, text, 1, static_cast<int>(text.size()), name);
  if (!engineStatus().statusCode.isBlank()) {
    clearStatus(engineStatus());
    return;
  }
  ParserState& p = parserState();
  const CommandCode saved = p.commandCode;
  // saveUndoVariable takes the record's code from the parser, so the code is exchanged for this
  // call and must be put back afterwards.
  p.commandCode = static_cast<CommandCode>(kUndoOldVarCode);
  saveUndoVariable(workspace, nullptr, name, true);
  p.commandCode = saved;
  clearStatus(engineStatus());
}

void keepSelectionText(EngineContext* workspace, std::string_view itemListText) {
  UndoGroup* group = workspace->undo.undoList;
  if (group == nullptr || itemListText.empty()) return;
  group->selectionTexts.emplace_back(itemListText.substr(0, 3800));
}

void setUndoGroupSection(EngineContext* workspace, int16_t part) {
  if (UndoGroup* group = workspace->undo.undoList) group->partNumber = part;
}

void markUndoGroupChanged(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  // A change made while recording is off does not mark the step.
  if (st.recording != 0 && st.undoList != nullptr) st.undoList->changed = 1;
}

void dropNewestUndoRecord(EngineContext* workspace, bool keep) {
  UndoGroup* group = workspace->undo.undoList;
  if (group == nullptr || group->records == nullptr) return;
  // With keep set, the record is dropped only as long as the engine has not started.
  if (keep && engineHasStarted()) return;
  // A redo with roll-back keeps the failing command's record: the roll-back
  // puts it back on the redo list with the rest of its step.
  if (workspace->undo.redoRunning != 0) return;
  UndoRecord* record = group->records;
  group->records = record->next;
  UndoState& st = workspace->undo;
  // These may point into the record about to be freed. As null they make recordUndoItem begin a
  // new reference.
  st.lastOldReference = nullptr;
  st.lastNewReference = nullptr;
  freeUndoRecord(workspace, record);
}

// --- dropping and freeing ---

void releaseItemCopy(EngineContext* /*workspace*/, Item* item) {
  // Image copies share their pixel record by reference count, which freeItem
  // gives back; nothing else holds a use here.
  freeItem(&item);
}

// Leaves the list empty and accepts a null workspace. Each copy is unlinked from its neighbours
// before it is freed.
void freeUndoItemRefs(EngineContext* workspace, UndoItemRef** list) {
  UndoState* st = workspace ? &workspace->undo : nullptr;
  while (*list != nullptr) {
    UndoItemRef* ref = *list;
    *list = ref->next;
    while (ref->copies != nullptr) {
      Item* item = ref->copies;
      ref->copies = item->next;
      item->next = nullptr;
      releaseItemCopy(workspace, item);
    }
    // The block goes back to the pool and may be handed out again; a pointer left here would let
    // recordUndoItem extend a reference that is no longer in the record.
    if (st != nullptr) {
      if (st->lastOldReference == ref) st->lastOldReference = nullptr;
      if (st->lastNewReference == ref) st->lastNewReference = nullptr;
    }
    ref->sectionPath.clear();
    refPool().give(ref);
  }
}

// savedVariable decides what is released: the saved value alone, or the text, the path and both
// reference lists.
void freeUndoRecordContents(EngineContext* workspace, UndoRecord* record) {
  if (record->savedVariable != 0) {
    freeSavedValue(workspace, record);
  } else {
    record->commandText.clear();
    record->hasText = false;
    record->sectionPath.clear();
    record->hasSectionPath = false;
    freeUndoItemRefs(workspace, &record->newItems);
    freeUndoItemRefs(workspace, &record->oldItems);
  }
}

// The caller must have unlinked the record already, since its next link is cleared and the block
// goes to the pool. Null is accepted.
void freeUndoRecord(EngineContext* workspace, UndoRecord* record) {
  if (record == nullptr) return;
  freeUndoRecordContents(workspace, record);
  record->next = nullptr;
  recordPool().give(record);
}

void freeUndoRecordList(EngineContext* workspace, UndoRecord** list) {
  while (*list != nullptr) {
    UndoRecord* record = *list;
    *list = record->next;
    freeUndoRecord(workspace, record);
  }
}

// Releases the selection texts and the block, but no records. Both record lists must be freed or
// moved first, or they are lost when the block is used again.
void freeUndoGroup(UndoGroup* group) {
  if (group == nullptr) return;
  group->selectionTexts.clear();
  group->next = nullptr;
  group->previous = nullptr;
  groupPool().give(group);
}

namespace {

// Frees the records without sending them to the journal. Unlinking the group and lowering the
// count stay with the caller; a resume mark on this group is cleared so it cannot dangle.
void freeWholeGroup(EngineContext* workspace, UndoGroup* group) {
  freeUndoRecordList(workspace, &group->records);
  freeUndoRecordList(workspace, &group->journalOnly);
  if (workspace->undo.compactionMark == group) workspace->undo.compactionMark = nullptr;
  freeUndoGroup(group);
}

}  // namespace

void freeUndoGroups(EngineContext* workspace, UndoGroup** list) {
  while (*list != nullptr) {
    UndoGroup* group = *list;
    *list = group->next;
    freeWholeGroup(workspace, group);
  }
}

void journalUndoRecord(EngineContext* workspace, const UndoRecord* record) {
  if (record->savedVariable == 0 && record->hasText && !record->commandText.empty())
    writeJournalText(workspace, record->commandText);
}

// Goes front to back, which is oldest first for journal-only lists because they grow at the tail.
void journalAndFreeRecords(EngineContext* workspace, UndoRecord** list) {
  const bool journal = workspace->undo.journalUnit > 0;
  while (*list != nullptr) {
    UndoRecord* record = *list;
    *list = record->next;
    if (journal) journalUndoRecord(workspace, record);
    freeUndoRecord(workspace, record);
  }
}

void writeJournalText(EngineContext* workspace, std::string_view text) {
  const int16_t unitNumber = workspace->undo.journalUnit;
  if (unitNumber <= 0 || unitNumber > kLastChannel) return;
  InterpreterChannels& channels = engineGlobals().channels;
  platform::FileUnit* unit = channels.units[static_cast<size_t>(unitNumber)];
  if (unit == nullptr || channels.states[static_cast<size_t>(unitNumber)] != kChannelWriting) return;
  const size_t n = text.size();
  // All lines but the last carry 79 characters and an &, while the last may have 80, so none is
  // wider than 80. For 80 characters (80 + 77) / 79 gives one line; for 81 it gives two, with 79
  // and 2 characters. Empty text still writes one empty line.
  const size_t lines = std::max<size_t>(1, (n + 77) / 79);
  size_t at = 0;
  for (size_t line = 1; line < lines; ++line) {
    std::string piece(text.substr(at, 79));
    piece += '&';
    platform::writeFileUnitLine(*unit, piece.data(), static_cast<int16_t>(piece.size()));
    at += 79;
  }
  const std::string_view rest = at < n ? text.substr(at) : std::string_view();
  platform::writeFileUnitLine(*unit, rest.data(), static_cast<int16_t>(rest.size()));
}

namespace {

// The oldest group, already unlinked from the undo list, leaves the history:
// its texts go to the journal, oldest first, and it is freed.
void retireOldestGroup(EngineContext* workspace, UndoGroup* group) {
  UndoState& st = workspace->undo;
  st.undoCount -= 1;
  journalAndFreeRecords(workspace, &group->journalOnly);
  // Its records stand newest first: the journal gets them oldest first.
  std::vector<UndoRecord*> records;
  for (UndoRecord* r = group->records; r != nullptr; r = r->next) records.push_back(r);
  // Detached before the loop, because freeing a record clears its next link; from here the vector
  // alone holds the order.
  group->records = nullptr;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (st.journalUnit > 0) journalUndoRecord(workspace, *it);
    freeUndoRecord(workspace, *it);
  }
  if (st.compactionMark == group) st.compactionMark = nullptr;
  freeUndoGroup(group);
  // Once the last group is gone, no step comes before the lines waiting for a next group, so they
  // are written as well.
  if (st.undoList == nullptr) journalAndFreeRecords(workspace, &st.journalOnlyRecords);
}

}  // namespace

void dropOldestUndoGroup(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (st.undoList == nullptr) return;
  // Stops at the link that holds the oldest group, which may be undoList itself, so one assignment
  // detaches it.
  UndoGroup** link = &st.undoList;
  while ((*link)->next != nullptr) link = &(*link)->next;
  UndoGroup* group = *link;
  *link = nullptr;
  if (group == st.undoList) st.groupOpen = 0;
  retireOldestGroup(workspace, group);
}

void dropOldestUndoGroups(EngineContext* workspace, int32_t count) {
  UndoState& st = workspace->undo;
  // The groups are gathered once, so dropping many from the old end does not walk the list again
  // for each. A count above the number of groups empties the history, and 0 or less drops nothing.
  std::vector<UndoGroup*> chain;
  for (UndoGroup* g = st.undoList; g != nullptr; g = g->next) chain.push_back(g);
  for (int32_t k = 0; k < count && !chain.empty(); ++k) {
    UndoGroup* group = chain.back();
    chain.pop_back();
    // undoList must be null before the group is retired, because retireOldestGroup reads it to
    // decide whether the waiting lines are written too.
    if (chain.empty()) {
      st.undoList = nullptr;
      st.groupOpen = 0;
    } else {
      chain.back()->next = nullptr;
    }
    retireOldestGroup(workspace, group);
  }
}

// Removes the groups strictly between from and keep. A null from starts at the newest group, and a
// null keep runs to the oldest end. Nothing goes to the journal, and undoCount is left for the
// caller to correct.
void dropUndoGroupsUntil(EngineContext* workspace, UndoGroup* keep, UndoGroup* from) {
  UndoState& st = workspace->undo;
  UndoGroup* group = from != nullptr ? from->next : st.undoList;
  while (group != nullptr && group != keep) {
    UndoGroup* next = group->next;
    freeWholeGroup(workspace, group);
    group = next;
  }
  if (from != nullptr) {
    from->next = keep;
  } else {
    st.undoList = keep;
  }
}

void mergeUndoGroupIntoPrevious(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  UndoGroup* newest = st.undoList;
  if (newest == nullptr) return;
  UndoGroup* older = newest->next;
  // With no older group to join, the step leaves the history altogether and its texts go to the
  // journal.
  if (older == nullptr) {
    dropOldestUndoGroup(workspace);
    return;
  }
  // Records stand newest first, so those of the newer group go in front of the older group's.
  if (UndoRecord* tail = lastRecord(newest->records)) {
    tail->next = older->records;
    older->records = newest->records;
  }
  newest->records = nullptr;
  // Journal-only records stand oldest first, so here the newer group's go behind. Both of its
  // lists are set to null after the move, since the emptied block is about to be reused.
  if (newest->journalOnly != nullptr) {
    if (UndoRecord* tail = lastRecord(older->journalOnly)) {
      tail->next = newest->journalOnly;
    } else {
      older->journalOnly = newest->journalOnly;
    }
    newest->journalOnly = nullptr;
  }
  st.undoList = older;
  if (older->previous == newest) older->previous = nullptr;
  // freeUndoGroup does not look at the mark, so it is moved to the group that took over the
  // records.
  if (st.compactionMark == newest) st.compactionMark = older;
  freeUndoGroup(newest);
  st.undoCount -= 1;
}

void removeUndoGroup(EngineContext* workspace, UndoGroup* group) {
  UndoState& st = workspace->undo;
  for (UndoGroup** link = &st.undoList; *link != nullptr; link = &(*link)->next) {
    if (*link != group) continue;
    *link = group->next;
    // next is the older neighbour and previous the newer one, so the older group's back link is
    // led past the removed group. undoCount is not lowered here; mergeRepeatedEdits does its own
    // counting.
    if (group->next != nullptr && group->next->previous == group) group->next->previous = group->previous;
    freeWholeGroup(workspace, group);
    return;
  }
}

void clearRedoList(EngineContext* workspace, bool rescue) {
  UndoState& st = workspace->undo;
  // Has to run while the redo groups still exist, as they are freed in the next step.
  if (rescue && st.redoList != nullptr) rescueImportEnd(workspace);
  freeUndoGroups(workspace, &st.redoList);
  st.redoCount = 0;
}

// Throws away undo and redo steps without writing to the journal, unlike flushUndoHistory, and
// resets the counters, flags and remembered pointers that referred to them.
void clearUndoHistory(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (st.redoList != nullptr) rescueImportEnd(workspace);
  freeUndoGroups(workspace, &st.redoList);
  freeUndoGroups(workspace, &st.undoList);
  freeUndoRecordList(workspace, &st.journalOnlyRecords);
  freeUndoRecordList(workspace, &st.replayRecords);
  st.redoCount = 0;
  st.undoCount = 0;
  st.groupOpen = 0;
  st.recording = 0;
  st.replayPending = 0;
  st.redoRunning = 0;
  st.lastOldReference = nullptr;
  st.lastNewReference = nullptr;
  st.lastReferenceSection = nullptr;
  st.compactionMark = nullptr;
}

void flushUndoHistory(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  clearRedoList(workspace, true);
  dropOldestUndoGroups(workspace, st.undoCount);
  // Covers a history that had no groups, where no retired group has written the waiting lines.
  journalAndFreeRecords(workspace, &st.journalOnlyRecords);
}

// Keeps the commands and saved variables of the newest group but gives up its item references and
// copies.
void stripNewestGroupRefs(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  UndoGroup* group = st.undoList;
  if (group == nullptr) return;
  for (UndoRecord* r = group->records; r != nullptr; r = r->next) {
    if (r->savedVariable != 0) continue;
    freeUndoItemRefs(workspace, &r->newItems);
    freeUndoItemRefs(workspace, &r->oldItems);
  }
  UndoRecord* newest = group->records;
  // The open record in front goes only if a command record follows it, so the group neither
  // becomes empty nor starts with a saved variable.
  if (newest != nullptr && newest->commandCode == kUndoOpenRecordCode && newest->next != nullptr &&
      newest->next->savedVariable == 0) {
    group->records = newest->next;
    freeUndoRecord(workspace, newest);
  }
  st.lastNewReference = nullptr;
}

void discardBlockUndoGroup(EngineContext* workspace) {
  UndoGroup* group = workspace->undo.undoList;
  if (group == nullptr) return;
  if (group->blockDepth < engineGlobals().interpreter.control.controlLevelCount) return;
  // With its records gone, endUndoGroup finds an empty group and, while undo is on, takes it out
  // of the history.
  freeUndoRecordList(workspace, &group->records);
  endUndoGroup(workspace, false);
}

void reverseUndoRecords(UndoGroup* group) {
  // Moves each record to the front of a new list, so 3, 2, 1 becomes 1, 2, 3 without a copy being
  // made.
  UndoRecord* reversed = nullptr;
  while (group->records != nullptr) {
    UndoRecord* r = group->records;
    group->records = r->next;
    r->next = reversed;
    reversed = r;
  }
  group->records = reversed;
}

// With after set, the group goes to the older side of place, otherwise to the newer side. For a
// null place, after makes it the only group, so the list should be empty, while the other form
// adds it at the oldest end.
void linkUndoGroup(EngineContext* workspace, UndoGroup* group, UndoGroup* place, bool after) {
  UndoState& st = workspace->undo;
  if (after) {
    if (place == nullptr) {
      group->next = nullptr;
      st.undoList = group;
    } else {
      group->next = place->next;
      place->next = group;
    }
  } else {
    group->next = place;
    UndoGroup** link = &st.undoList;
    while (*link != nullptr && *link != place) link = &(*link)->next;
    *link = group;
    if (place != nullptr) {
      group->previous = place->previous;
      place->previous = group;
    }
  }
  st.undoCount += 1;
}

// --- copying ---

UndoItemRef* copyUndoItemRefs(const UndoItemRef* list) {
  UndoItemRef* head = nullptr;
  // tail points at the last link, so the copies keep the order of the originals. The saved items
  // are copied too, and the two lists can be freed separately.
  UndoItemRef** tail = &head;
  for (const UndoItemRef* ref = list; ref != nullptr; ref = ref->next) {
    UndoItemRef* copy = allocUndoItemRef();
    copy->sectionPath = ref->sectionPath;
    copy->first = ref->first;
    copy->last = ref->last;
    copy->sectionNumber = ref->sectionNumber;
    for (const Item* item = ref->copies; item != nullptr; item = item->next)
      appendCopy(&copy->copies, copyItem(item));
    *tail = copy;
    tail = &copy->next;
  }
  return head;
}

// The result is not linked into a list and belongs to the caller.
UndoRecord* copyUndoRecord(EngineContext* source, EngineContext* destination, const UndoRecord* record) {
  UndoRecord* copy = allocUndoRecord();
  copy->hasText = record->hasText;
  copy->commandText = record->commandText;
  copy->commandCode = record->commandCode;
  copy->savedVariable = record->savedVariable;
  copy->fromFile = record->fromFile;
  copy->box = record->box;
  copy->name = record->name;
  copy->hasSectionPath = record->hasSectionPath;
  copy->sectionPath = record->sectionPath;
  copy->viewNumber = record->viewNumber;
  copy->viewStep = record->viewStep;
  copy->pointX = record->pointX;
  copy->pointY = record->pointY;
  copy->angle = record->angle;
  copy->length = record->length;
  if (record->savedVariable != 0) {
    copy->saved.kind = record->saved.kind;
    copy->saved.number = record->saved.number;
    copy->saved.text = record->saved.text;
    if (record->saved.kind == kGroupVariable && source != nullptr && destination != nullptr) {
      // The kept group's cells live in the source store: read them there and
      // give the copy cells of the destination store.
      (void)copyVariableGroupBetween(storeOf(source), storeOf(destination), engineStatus().statusCode,
                                     record->saved.group, copy->saved.group);
    }
  } else {
    copy->newItems = copyUndoItemRefs(record->newItems);
    copy->oldItems = copyUndoItemRefs(record->oldItems);
  }
  return copy;
}

UndoGroup* copyUndoGroup(EngineContext* source, EngineContext* destination, const UndoGroup* group) {
  UndoGroup* copy = allocUndoGroup();
  copy->selectionTexts = group->selectionTexts;
  copy->complete = group->complete;
  copy->blockDepth = group->blockDepth;
  copy->partNumber = group->partNumber;
  copy->changed = group->changed;
  // Still names the source group's neighbour, so it means nothing in the destination until the
  // group is linked there or the back links are rebuilt.
  copy->previous = group->previous;
  copy->next = nullptr;
  for (const UndoRecord* r = group->records; r != nullptr; r = r->next)
    appendRecord(&copy->records, copyUndoRecord(source, destination, r));
  for (const UndoRecord* r = group->journalOnly; r != nullptr; r = r->next)
    appendRecord(&copy->journalOnly, copyUndoRecord(source, destination, r));
  return copy;
}

// --- the steps ---

void beginUndoCommand(EngineContext* workspace) {
  UndoState& st = workspace->undo;
  if (st.groupsKept <= 0 || st.undoOn == 0) return;
  // A new command normally discards the steps that could be redone. A started engine with
  // rebuildRedoMode set keeps them, and endUndoGroup then removes them one at a time.
  if (!engineHasStarted() || st.rebuildRedoMode == 0) {
    // Noted before the list is emptied, since the closing hook below is called only if there were
    // steps to discard.
    const bool discarded = st.redoList != nullptr;
    clearRedoList(workspace, true);
    // Undone steps may have held the definition's groups: it is closed.
    const CongruentEditHooks& hooks = workspace->services ? workspace->services->congruentEdit : CongruentEditHooks{};
    if (discarded && engineHasStarted() && workspace->repeat.groupCount != 0 && hooks.repeatGroupsClosing)
      hooks.repeatGroupsClosing(workspace);
  }
  if (st.groupOpen == 0) pushUndoGroup(workspace);
}

bool findItemRefText(const UndoRecord* record, std::string* out) {
  if (record == nullptr || !record->hasText) return false;
  // The search ignores case, and the result is cut from the original text. CHANGE ITEMREF (2.5)
  // gives 2.5; the 9 below is the length of the searched text. Without a closing parenthesis the
  // rest of the command is taken.
  const std::string upper = upperCased(record->commandText);
  const size_t at = upper.find("ITEMREF (");
  if (at == std::string::npos) return false;
  const size_t start = at + 9;
  const size_t end = upper.find(')', start);
  *out = record->commandText.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

void endUndoGroup(EngineContext* workspace, bool continueStep) {
  UndoState& st = workspace->undo;
  st.groupOpen = 0;
  st.recording = 0;
  if (st.undoList == nullptr || st.undoOn == 0) return;
  UndoGroup* newest = st.undoList;
  // A step that recorded nothing leaves the history again. Its journal-only lines join the waiting
  // list, from which the next group or the journal gets them.
  if (newest->records == nullptr) {
    st.undoList = newest->next;
    st.undoCount -= 1;
    if (newest->journalOnly != nullptr) {
      if (UndoRecord* tail = lastRecord(st.journalOnlyRecords)) {
        tail->next = newest->journalOnly;
      } else {
        st.journalOnlyRecords = newest->journalOnly;
      }
      newest->journalOnly = nullptr;
    }
    if (st.compactionMark == newest) st.compactionMark = nullptr;
    freeUndoGroup(newest);
    return;
  }
  if (engineHasStarted() && st.rebuildRedoMode != 0 && st.redoList != nullptr) {
    std::string text;
    // Only the two answers count here, not the text. The step just finished replaces the first
    // redo step, except when that one has an ITEMREF and the new one has none.
    const bool newestHasRef = findItemRefText(newest->records, &text);
    const bool redoHasRef = findItemRefText(st.redoList->records, &text);
    if (newestHasRef || !redoHasRef) {
      UndoGroup* first = st.redoList;
      st.redoList = first->next;
      st.redoCount -= 1;
      freeWholeGroup(workspace, first);
    }
  }
  // A continued step hands its records to the group before it, so that the two form one step from
  // here on.
  if (continueStep) mergeUndoGroupIntoPrevious(workspace);
}

}  // namespace engine
