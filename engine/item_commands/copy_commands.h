#pragma once
// Copying items: "COPy" copies the selected items into the view's section
// (items inside sub-sections come one by one), "DUPlicate" reproduces them
// with their sections and, where there is room, their relative numbering,
// "TRAnsform" (and "KERf", which reaches it as a transform with an offset)
// replaces one range of items by transformed copies that take the same
// numbers. "FILe" copies from a section of another design file. Each copy
// is placed by the transform of the command's position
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
// "PIPe" and "PROcess" run the scan's items through their stages before
// they are copied (a selection so processed is restricted: no kept
// numbers). Stages that cannot run in this edition (tool paths, loops,
// congruent copies, resequencing) answer "UICSYS" and change nothing.
// "DIMension" puts the automatic-dimension stage in front: its copies are
// the dimensions of the selected geometry ("EXTend" a point their lines
// prefer, "WINdow" the box whose positions are dimensioned).
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct ItemTreeNode;
struct Transform2D;

// Handler of "COPy" and "DUPlicate"; also reached for "KERf" (under the code
// of "TRAnsform") and "DIMension".
void copyCommand(const CommandCall& call);
// The copy engine. wrap: "ITEMREF" was given; repeat: "TIMes" was given.
// "TRAnsform" with a copy option runs it with neither
// (engine/item_commands/transform_commands.h).
void copyItemsCommand(const CommandCall& call, bool wrap, bool repeat);
// Copies ready-made item lists into a section as they are (their nesting and
// numbers kept; numbers already taken move to the view's next number).
// Without wrap: one list of the command's selection (or, with source, of all
// the items of that section) into the view's section (with source: into
// destination, which becomes current). With wrap and no source: one list per
// item reference, in a new group "C" (or "G", class 1000, for "GROUP") at
// the "ITEMREF" place; there the lists move unless the command is
// "DUPlicate"; several lists go into sections "I1", "I2", ...; the bridge
// sets among them are numbered afresh.
void copyItemListsIntoSection(const CommandCall& call, bool wrap, ItemTreeNode* source, ItemTreeNode* destination,
                              const Transform2D& placement);
void copyItemListsIntoSection(const CommandCall& call, bool wrap, ItemTreeNode* source,
                              const Transform2D& placement);
// Handler of "GROUP": without "ITEMREF" the selected items move into a new
// group section; with it the referenced lists do (as above). "CLAss" or "SC"
// then set the group's class ("SC": 1000 when its lines form one chain, else
// 0).
void groupCommand(const CommandCall& call);

}  // namespace engine
