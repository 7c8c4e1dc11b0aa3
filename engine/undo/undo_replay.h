#pragma once
// Taking steps back and handing them on for redo. UNDO undoes the newest
// group's records newest first: new items are deleted, old items put back
// from their kept copies, saved variables get their old values back, and the
// section and view state of each command come back. What can be redone goes
// to the redo list. A redo replays a group: records with a command text are
// run again (the command reader asks nextReplayRecord for them), records
// without one are re-applied from their kept copies.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/context/cursor.h"
#include "engine/undo/undo_records.h"

namespace engine {

// Command codes with follow-ups while undoing.
inline constexpr uint32_t kUndoDrawingSizeCode = 95;  // DSIZE
inline constexpr uint32_t kUndoTextSizeCode = 371;    // TSIZE
inline constexpr uint32_t kUndoEmptyPartCode = 102;   // EMPTYPART
inline constexpr uint32_t kUndoCopyCode = 60;         // COPy
inline constexpr uint32_t kUndoDuplicateCode = 98;    // DUPlicate
inline constexpr uint32_t kUndoSideCode = 345;        // SIDE
inline constexpr uint32_t kUndoTransformCode = 364;   // TRAnsform
inline constexpr uint32_t kUndoTransformPartsCode = 365;  // TRANSPART
inline constexpr uint32_t kUndoHideLayerCode = 144;   // HIDELAYER
inline constexpr uint32_t kUndoShowLayerCode = 344;   // SHOWLAYER

// What the current UNDO changed: the union of the boxes of the items deleted
// or put back, and a section of another workspace that was touched.
struct UndoChanges {
  BoundingBox box = emptyBox();
  SectionCursor otherWorkspace{};
  bool otherWorkspaceSet = false;
};
UndoChanges& undoChanges();

// UNDO's body: continueStep 1 takes back one real step (a step of saved
// variables or of records that are not undone goes with the one before it);
// 0 takes back exactly the newest group, which always goes to redo. Unless
// forced (REPrint), a step that closes an import is undone only when the
// import is complete and nothing waits for redo. 1 when a record asked for
// the completed import to be cancelled as a whole (its step stays on the
// undo list for cancelImport, engine/undo_commands/import_commands), else 0.
int undoCommand(EngineContext* workspace, bool continueStep, bool forced = false);
// Undoes one command record; 1 when the record asks for the whole import to
// be cancelled, else 0.
int undoSectionRecord(EngineContext* workspace, UndoGroup* group, UndoRecord* record, bool forced);
// After "DSIZE" or "TSIZE" got its old value back the sizes derived from it
// follow through the engine's services (SizeRestoredHook,
// engine/context/engine_services.h).
// Swaps a saved variable's value back; partChanged is set when a part-record
// variable ("STDR.") was restored.
void undoVariableRecord(EngineContext* workspace, UndoGroup* group, UndoRecord* record, bool* partChanged);
void removeRecordedItems(EngineContext* workspace, uint32_t commandCode, UndoItemRef* reference,
                         bool keepCopies);
void restoreOldItems(EngineContext* workspace, UndoItemRef* reference);
// Undoing HIDELAYER (hide) gives the layer of the first old-item reference
// the class written after "CLASS" in the record's text (1..99, else nothing
// changes); undoing SHOWLAYER makes it hidden (99) again.
void undoLayerClassRecord(EngineContext* workspace, const UndoRecord* record, const UndoItemRef* oldItems,
                          bool hide);
// Hands on the next replay record: run = 1 when its text is now in the
// command-line buffer for the command reader to run.
void nextReplayRecord(EngineContext* workspace, int* run);
// Takes the first redo group back onto the undo list with its records as the
// replay records. False when there is no redo group.
bool startRedoGroup(EngineContext* workspace, bool recording);
void compactUndoGroup(EngineContext* workspace);
void setUndoFlag(int value);
int undoPartsChangedFlag();

}  // namespace engine
