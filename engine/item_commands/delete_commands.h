#pragma once
// Deleting items and sections: "DL", "DELete" and "DELETEH" (without
// "STYle", which the dispatcher sends to the plotting styles) remove the
// selected items of the view's section; "DS" removes whole sections, one by
// name or a run of them, asking before each when typed in.
//
// "DL" of plain item numbers in the view's section renumbers: the view's
// next item number becomes the first number freed, with a step that leaves
// room before the next existing item, so that what is drawn next fills the
// gap. Otherwise a count line is written ("  3 items deleted.") unless a
// program is running.
//
// Not done here yet: the undo records of what is deleted, wiping the
// deleted pictures from the view, and the canvas-part size boxes kept across
// a deletion. "EMBED" and "GROUP" answer "UICSYS" until the embedded files
// and group operations exist.
#include "engine/dispatch/dispatcher.h"

namespace engine {

// Handler of "DL", "DELete" and "DELETEH".
void deleteCommand(const CommandCall& call);
// Deletes the selected items of the target section and reports them.
void deleteItemsCommand(const CommandCall& call);
// Handler of "DS": texts 1 (the base section's path), 2 and 3 (one or two
// section names); options "EMPTY", "ALL" and "GROUP".
void deleteSectionCommand(const CommandCall& call);

}  // namespace engine
