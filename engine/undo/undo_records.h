#pragma once
// The undo history of a workspace: steps (undo groups) of records, one per
// command that ran in the step, each saying which items the command created,
// copies of the items it changed as they were before, the section and view
// state it ran in and its command text, so that a step taken back can be run
// again. A record can instead keep a variable's old value. The journal is an
// interpreter channel open for writing: the command texts of steps that leave
// the history go there, oldest first.
//
// Groups, records and item references come from three free lists and go back
// to them; resetUndoPools empties the lists at engine start and the release
// functions free their blocks at engine stop. Everything runs on the engine
// thread under the engine lock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/context/cursor.h"
#include "engine/context/undo_state.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Command codes the history treats specially.
inline constexpr uint32_t kUndoOpenRecordCode = 392;  // the record that opens a group
inline constexpr uint32_t kUndoLogCode = 173;         // LOG
inline constexpr uint32_t kUndoLogGeomCode = 174;     // LOGGEOM
inline constexpr uint32_t kUndoLogPrefCode = 177;     // LOGPREF
inline constexpr uint32_t kUndoOldVarCode = 253;      // OLDVAR
inline constexpr uint32_t kUndoRebuildCode = 133;     // a text beginning "ZUVAZEDI"
inline constexpr uint32_t kUndoSaveCode = 321;        // SAVe

// View numbers with a meaning of their own.
inline constexpr int16_t kUndoNoView = 30001;
inline constexpr int16_t kUndoKeepViewState = 30002;

// One range of items of one section.
struct UndoItemRef {
  std::string sectionPath;  // from the workspace root, always beginning ":"
  int16_t first = 0;        // 0: from the beginning of the section
  int16_t last = 0;
  int16_t sectionNumber = 0;  // the section's own number in its parent
  // Old-item references: copies of the range in number order; a section is
  // kept as its SECTION item, its contents when asked, and an END item.
  Item* copies = nullptr;
  UndoItemRef* next = nullptr;
};

// A variable's value kept by a step: a number, a text or a whole group (its
// member table, with cells of the same store).
struct SavedVariableValue {
  int32_t kind = kNumberVariable;
  float number = 0.0f;
  std::string text;
  VariableTable group;
};

struct UndoRecord {
  UndoRecord* next = nullptr;
  bool hasText = false;
  std::string commandText;
  uint32_t commandCode = 0;
  uint8_t savedVariable = 0;  // 1: a saved-variable record
  // 1: read back from a file (a design's stored command lines or an undo
  // log): its text is outside input, replayed under the file-text guard.
  uint8_t fromFile = 0;
  UndoItemRef* newItems = nullptr;
  UndoItemRef* oldItems = nullptr;
  BoundingBox box = emptyBox();
  VariableName name;  // saved-variable records
  bool hasSectionPath = false;
  std::string sectionPath;  // relative to the base section; none: the base section
  SavedVariableValue saved;
  int16_t viewNumber = 0;
  int16_t viewStep = 0;
  float pointX = 0.0f;
  float pointY = 0.0f;
  float angle = 0.0f;
  float length = 0.0f;
};

struct UndoGroup {
  UndoRecord* records = nullptr;      // command records newest first, saved values at the tail
  UndoRecord* journalOnly = nullptr;  // logged preference lines of this step
  std::vector<std::string> selectionTexts;
  int16_t complete = 0;
  int16_t blockDepth = 0;
  int16_t partNumber = 0;
  uint8_t changed = 0;
  UndoGroup* previous = nullptr;  // newer neighbour, where kept
  UndoGroup* next = nullptr;      // older group (redo list: the one after)
};

// The text with a..z upper-cased; every other byte keeps its place, so
// positions found in the copy hold in the text.
std::string upperCased(std::string_view text);

// The cursor at the workspace's root: the base of the history's section paths.
SectionCursor undoBaseCursor(EngineContext* workspace);
// A line for the command trace while commands are traced (the trace file when
// one is open, else the text output).
void writeUndoTrace(const std::string& line);

// --- pools and start values ---
void initUndoState(UndoState* state);
void resetUndoPools();
void releaseUndoRecordPool();
void releaseUndoGroupPool();
void releaseUndoItemRefPool();
UndoGroup* allocUndoGroup();
UndoRecord* allocUndoRecord();
UndoItemRef* allocUndoItemRef();
// Blocks waiting on the three free lists (records, groups, references).
int undoPoolSize(int which);

// --- opening groups and records ---
void pushUndoGroup(EngineContext* workspace);
// Types 1 and 3 push a group; 2 marks the newest complete (pushing one when
// there is none); 4 pushes only when there is none.
void openGroupForStoredCommand(EngineContext* workspace, int type);
// A record holding the first `length` characters of the command-line buffer
// (0: no text), pushed at the front of the newest group; null without one.
UndoRecord* newUndoRecord(EngineContext* workspace, int length);
// The same with a text of its own.
UndoRecord* newUndoRecordWithText(EngineContext* workspace, std::string_view text);
// A record read back from a design's stored command lines or an undo log:
// its text and command code, no section path and no view state (view number
// 30001), marked as file text.
UndoRecord* newStoredUndoRecord(EngineContext* workspace, std::string_view text, uint32_t commandCode);
void setUndoSection(EngineContext* workspace, UndoRecord* record);
void saveGraphicStateInUndo(const EngineView* view, UndoRecord* record);
// BEGINUNDO's body when no group is open, then an opening record (code 392)
// unless the newest record already is one. Null when nothing is recorded.
UndoRecord* beginUndoGroup(EngineContext* workspace);
UndoRecord* beginUndoGroupMarked(EngineContext* workspace);
bool startUndoGroupRecord(EngineContext* workspace);
void splitUndoRecordIfUsed(EngineContext* workspace);
// LOGGEOM and LOGPREF: the command-line buffer holds the logged line.
void recordCommandForUndo(EngineContext* workspace);

// --- recording changes ---
void recordUndoItem(EngineContext* workspace, const SectionCursor& cursor, int16_t first, int16_t last,
                    bool old, bool copyNested);
void recordUndoItemOf(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last, bool old,
                      bool copyNested);
// Appends copies of items first..last of the section (sections as SECTION,
// contents when asked, END) to the list's tail.
void copyItemRangeToRef(ItemTreeNode* section, int16_t first, int16_t last, bool copyNested, Item** copies);
// Change notes of commands: while a step is recording, the item of that
// number is kept as old, with a copy from the tree, before the command changes
// it (nothing otherwise).
void saveElementGraphic(EngineContext* workspace, const SectionCursor& cursor, const Item& item);
UndoRecord* saveUndoVariable(EngineContext* workspace, UndoGroup* group, const VariableName& name,
                             bool inGroup);
UndoRecord* saveUndoVariableOf(EngineContext* workspace, const VariableName& name);
void saveUndoVariableByName(EngineContext* workspace, std::string_view text);
// Keeps an item-list text (at most 3,800 characters) with the newest group.
void keepSelectionText(EngineContext* workspace, std::string_view itemListText);
void setUndoGroupSection(EngineContext* workspace, int16_t part);
void markUndoGroupChanged(EngineContext* workspace);
void dropNewestUndoRecord(EngineContext* workspace, bool keep);

// --- dropping and freeing ---
void dropOldestUndoGroup(EngineContext* workspace);
// dropOldestUndoGroup count times (while groups remain), in one pass.
void dropOldestUndoGroups(EngineContext* workspace, int32_t count);
void dropUndoGroupsUntil(EngineContext* workspace, UndoGroup* keep, UndoGroup* from);
void mergeUndoGroupIntoPrevious(EngineContext* workspace);
void removeUndoGroup(EngineContext* workspace, UndoGroup* group);
void freeUndoGroup(UndoGroup* group);
void freeUndoGroups(EngineContext* workspace, UndoGroup** list);
void freeUndoRecordContents(EngineContext* workspace, UndoRecord* record);
void freeUndoRecord(EngineContext* workspace, UndoRecord* record);
void freeUndoRecordList(EngineContext* workspace, UndoRecord** list);
void freeUndoItemRefs(EngineContext* workspace, UndoItemRef** list);
void releaseItemCopy(EngineContext* workspace, Item* item);
void clearRedoList(EngineContext* workspace, bool rescue);
void clearUndoHistory(EngineContext* workspace);
// FLUSHUNDO's body: the redo list freed, the counted groups dropped oldest
// first (their texts to the journal), the waiting journal-only records
// written and freed.
void flushUndoHistory(EngineContext* workspace);
void stripNewestGroupRefs(EngineContext* workspace);
void discardBlockUndoGroup(EngineContext* workspace);
void reverseUndoRecords(UndoGroup* group);
void linkUndoGroup(EngineContext* workspace, UndoGroup* group, UndoGroup* place, bool after);

// --- copying ---
UndoGroup* copyUndoGroup(EngineContext* source, EngineContext* destination, const UndoGroup* group);
UndoRecord* copyUndoRecord(EngineContext* source, EngineContext* destination, const UndoRecord* record);
UndoItemRef* copyUndoItemRefs(const UndoItemRef* list);

// --- journal ---
void journalUndoRecord(EngineContext* workspace, const UndoRecord* record);
void journalAndFreeRecords(EngineContext* workspace, UndoRecord** list);
// Written as lines of 79 characters ending "&", the last holding the rest
// (at most 80).
void writeJournalText(EngineContext* workspace, std::string_view text);

// --- the steps (BEGINUNDO and ENDUNDO bodies) ---
void beginUndoCommand(EngineContext* workspace);
// CONTinue merges the closed step into the one before it; a step without
// records is dropped.
void endUndoGroup(EngineContext* workspace, bool continueStep);
// The reference text after "ITEMREF (" up to ")" in the record's text.
bool findItemRefText(const UndoRecord* record, std::string* out);

// The newest group, or null.
inline UndoGroup* newestUndoGroup(EngineContext* workspace) {
  return workspace ? workspace->undo.undoList : nullptr;
}

}  // namespace engine
