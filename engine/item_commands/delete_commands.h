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
// What is deleted is recorded for undo; deleting items of a canvas part
// keeps the part's recorded size. "EMBED" removes an embedded design file
// and the sections that place it; "GROUP" deletes the selected groups.
// A run of "DS" visits the sections below the base in order, nested ones
// included; a section taken goes with what it holds, so nothing inside it
// is asked for.
//
// Each item deleted is drawn once more where it is placed first, which
// wipes its picture from a view that draws in XOR mode.
#include "engine/dispatch/dispatcher.h"

namespace engine {

// Handler of "DL", "DELete" and "DELETEH": "EMBED" here, the rest through
// the selection driver (selection_driver.h).
void deleteCommand(const CommandCall& call);
// The driver's body: deletes the selected items of the target section and
// reports them.
void deleteItemsCommand(const CommandCall& call);
// Handler of "DS": texts 1 (the base section's path), 2 and 3 (one or two
// section names); options "EMPTY", "ALL" and "GROUP".
void deleteSectionCommand(const CommandCall& call);

}  // namespace engine
