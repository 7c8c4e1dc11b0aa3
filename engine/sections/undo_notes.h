#pragma once
// Notes for undo: what a command changes in a workspace, put into the
// workspace's open undo group (engine/context/undo_log.h). Commands note new
// item numbers after storing them and the old state of an item before
// changing it. Nothing is noted while no group is open; noting never fails.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Starts a new group (ending one that is open); the notes that follow go
// into it until endUndoGroup.
void openUndoGroup(EngineContext* workspace);
void endUndoGroup(EngineContext* workspace);

// The range first..last of the cursor's section was made new.
void noteNewItemRange(EngineContext* workspace, const SectionCursor& cursor, int16_t first, int16_t last);
// One new item of the cursor's section.
void noteNewItemNumber(EngineContext* workspace, const SectionCursor& cursor, int16_t number);
// One new item of a section of the workspace's own tree.
void noteNewSectionElement(EngineContext* workspace, ItemTreeNode* section, int16_t number);
// The item as it is before the caller changes it; a copy is kept.
void noteNewElementGraphic(EngineContext* workspace, const SectionCursor& cursor, const Item& item);

}  // namespace engine
