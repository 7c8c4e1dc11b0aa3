#pragma once
// Repeating items drawn inside one window into its sibling windows: every
// window of the same sort that sits in the same outer window gets a copy at
// the same place relative to it, and the texts that carry the source
// window's number carry each window's own. The copies are gathered in a new
// group "ASR<n>" holding one section "C1", "C2", ... per window; the source
// items (or an earlier repeat group that was named) go, and old repeats that
// the new copies cover are cleaned away. FILEWIN's REPrint option runs it.
#include <cstdint>

#include "engine/dispatch/dispatcher.h"
#include "engine/item_commands/window_drags.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_tree.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The window the listed items lie in: the items collected into a tree of
// copies (null when they are empty), their box shrunk by a quarter of its
// size on each side; the class-910 sections overlapping that inner box, of
// which a nested one replaces the one around it and any other adds to the
// count; without any, the file-window items of file type 9 overlapping it
// (each counts, the last is taken).
SelectionWindow findEnclosingWindow(EngineContext* workspace, const ItemListEntry* list, int* count,
                                    ItemTreePtr* collected);

// Runs the repeat on the current command's item-list parameter in the
// view's current section. 0 on success (status blank); otherwise "WILNON"
// (nothing listed), "INCDUP" (the items lie in two windows) or "UILNEX" (in
// none), the workspace unchanged, and 1.
int repeatIntoSiblingWindows(EngineContext* workspace, EngineView* view);

}  // namespace engine
