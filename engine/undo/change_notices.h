#pragma once
// Change notices: what a command that creates, changes or deletes stored
// items tells the undo history about each change. An item kept as old is
// copied before the change (undo puts it back); one recorded as new is
// noted after it (undo deletes it). Nothing is recorded unless the
// workspace's undo is recording.
//
// This edition gives the notices to the undo history only: the linked-item
// groups and the change region of the current view are not told yet, so a
// changed item is redrawn with its view.
//
// Engine thread only.
#include <cstdint>

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;

// Items first..last of the section kept as old, before they change.
void recordUndoSectionOld(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last);
// Items first..last of the section recorded as new, after they changed.
void recordUndoSectionRange(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last);
// The item of that number in the section recorded as new after it changed.
void noteElementChanged(EngineContext* workspace, ItemTreeNode* section, int16_t number);
// An item replaced in place (its number kept) recorded as new.
void noteElementReplaced(EngineContext* workspace, ItemTreeNode* section, const Item& item);

}  // namespace engine
