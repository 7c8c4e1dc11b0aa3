// Change notices to the undo history (see change_notices.h).
#include "engine/undo/change_notices.h"

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {

bool undoRecording(const EngineContext* workspace) {
  return workspace && workspace->undo.recording != 0;
}

// The notices below all pass through here, so callers need not test whether undo is recording: a
// null workspace or section, or recording switched off, makes the call do nothing.
void record(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last, bool old) {
  if (!undoRecording(workspace) || !section) return;
  recordUndoItemOf(workspace, section, first, last, old, false);
}

}  // namespace

void recordUndoSectionOld(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last) {
  record(workspace, section, first, last, true);
}

void recordUndoSectionRange(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last) {
  record(workspace, section, first, last, false);
}

// A single item goes in as a range of one, so number 7 is recorded as 7 to 7.
void noteElementChanged(EngineContext* workspace, ItemTreeNode* section, int16_t number) {
  record(workspace, section, number, number, false);
}

// Only the number is read from item; the section and that number identify what is recorded.
void noteElementReplaced(EngineContext* workspace, ItemTreeNode* section, const Item& item) {
  record(workspace, section, item.number, item.number, false);
}

}  // namespace engine
