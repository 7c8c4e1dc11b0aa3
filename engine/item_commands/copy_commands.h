#pragma once
// Copying items: "COPy" copies the selected items into the view's section
// (items inside sub-sections come one by one), "DUPlicate" reproduces them
// with their sections and, where there is room, their relative numbering,
// "TRAnsform" (and "KERf", which reaches it as a transform with an offset)
// replaces one range of items by transformed copies that take the same
// numbers. Each copy is placed by the transform of the command's position
// options; "TIMes" repeats it, each repeat turning and mirroring once more
// about the pivot and moving one more step; "REVerse" reverses odd repeats.
//
// Numbering: copies take the view's next item number, moving on by its step
// and narrowing the step before existing items; a "DUPlicate" that fits
// keeps its items' numbers relative to the first ("UILFUL" when nothing
// fits). "ITEMREF" puts the copies into a new group section at the
// reference ("C" or, with "TIMes", "CT" and the reference's whole number);
// without "TIMes" the items move into the group as lists, one section "I"
// plus its position per reference when there are several.
//
// Not built yet, refused with "UICSYS" rather than half done: "FILe",
// "PIPe", "PROcess", the dimension run of "DIMension", and the conversion
// options ("FONt", "STROKE", "CONVLP5", "REGROUP") of the list copy; the
// undo records and the drawing of the copies are left to the plotting side.
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct ItemTreeNode;
struct Transform2D;

// Handler of "COPy" and "DUPlicate"; also reached for "KERf" (under the code
// of "TRAnsform") and "DIMension".
void copyCommand(const CommandCall& call);
// Handler of "TRAnsform": the copy engine with neither group nor repeat.
void transformCommand(const CommandCall& call);
// The copy engine. wrap: "ITEMREF" was given; repeat: "TIMes" was given.
void copyItemsCommand(const CommandCall& call, bool wrap, bool repeat);
// Copies the item lists the command selects into the view's section as they
// are (their nesting kept), wrapped in a new group "C" (or "G" for "GROUP")
// at the "ITEMREF" reference when wrap is set; there the lists move unless
// the command is "DUPlicate". Source: null for the command's selection.
void copyItemListsIntoSection(const CommandCall& call, bool wrap, ItemTreeNode* source,
                              const Transform2D& placement);
// Handler of "GROUP" with "ITEMREF" (plain "GROUP" answers "UICSYS").
void groupCommand(const CommandCall& call);

}  // namespace engine
