#pragma once
// The undo block of a workspace: its history of steps (undo groups, newest
// first), the steps taken back and waiting to be redone, the journal that
// receives the command texts of steps leaving the history, and the state of a
// step being recorded or replayed. The groups, records and item references
// are defined and managed in engine/undo; this record only holds them.
//
// Ownership: the workspace owns both lists and its journal-only records; the
// member initialisers are the start values (10,000 steps kept, undo on), so
// a new or cloned workspace starts with an empty history. Releasing a
// workspace frees both lists (engine/workspace).
#include <cstdint>

namespace engine {

struct UndoGroup;
struct UndoRecord;
struct UndoItemRef;
struct ImportRange;
struct ItemTreeNode;

inline constexpr int32_t kDefaultUndoGroupsKept = 10000;

struct UndoState {
  int32_t groupsKept = kDefaultUndoGroupsKept;  // 0 or less: recording off
  int32_t undoCount = 0;                        // groups counted onto the undo list
  int32_t redoCount = 0;
  ImportRange* openImport = nullptr;
  int32_t importDepth = 0;
  ImportRange** importStack = nullptr;
  int16_t journalUnit = 0;         // interpreter channel of the journal; 0 or less: none
  uint32_t loggedCommandCode = 0;  // LOGGEOM or LOGPREF being recorded
  uint8_t groupOpen = 0;
  uint8_t recording = 0;
  uint8_t undoOn = 1;
  uint8_t lastReferenceKind = 0;  // 0 new items, 1 old items
  ItemTreeNode* lastReferenceSection = nullptr;
  int16_t nextExpectedNumber = 0;  // -1: the first-item rule is off
  UndoItemRef* lastOldReference = nullptr;
  UndoItemRef* lastNewReference = nullptr;
  UndoGroup* undoList = nullptr;
  UndoGroup* redoList = nullptr;
  uint8_t replayPending = 0;
  uint8_t redoRunning = 0;
  UndoRecord* replayRecords = nullptr;
  UndoRecord* journalOnlyRecords = nullptr;
  uint32_t replayReturnPosition = 0;
  uint8_t rebuildRedoMode = 0;
  UndoGroup* compactionMark = nullptr;
};

}  // namespace engine
