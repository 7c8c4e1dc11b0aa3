#pragma once
// Moving selected items into another place of the section tree.
//
// "MOVELAYER ITEMREF ..." puts the referenced item lists into a new group
// "ML<n>" of the view's section (several lists each in a section "I" plus its
// position); "TYPe" and "POIntage" give its lines and Beziers a new type and
// pointage. Without "ITEMREF": "UIDMIS". With "OUTput name" the group goes
// into the folded section of the open design of that name instead (the
// items brought back from where the main layer ":L1" places that design,
// which is linked into ":L1" when it is not placed there yet); no open
// design of that name: "UFANEX" and the items stay.
//
// "MOVEPART <sections> TIMes c ITEMREF (dest,k) ..." moves the listed
// sections of canvas parts, one list per section, into the unit of a
// destination part ("(:S:U:P3:U1,5)": the unit "U1" of part 3 on layer 0)
// under a new section "C<k>"; the part's size section goes, its boxes are
// recomputed, and with "TIMes" the destination part takes that copy count
// when it has a copy-count text. A move within the same part (units up to
// 500) changes nothing in the tree. The number of "ITEMREF" texts must be the
// number of moved sections ("UIDMIS"); a destination whose parent section is
// missing answers "UIDSEC" (sections moved before stay moved). A
// destination of 40 characters or more, or whose part or unit name has 20
// or more, answers "UIDSEC", and a moved section's path of 560 characters
// or more "UITBUF", before anything moves. The fold
// state's references follow the moved items (engine/item_commands/
// fold_references). Everything is kept for undo.
#include <string_view>

#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;

void moveLayerCommand(const CommandCall& call);
void movePartCommand(const CommandCall& call);

// The part number of a section path of a canvas: the layer is the number
// after its first two characters (layer 0 when the second character is "S");
// a path of layer 0 beginning with ":S:D" holds no part; otherwise a "P"
// just behind the layer's path (one further when the path begins with ":")
// and at most `digits` characters up to the next ":" give the number after
// "P" (0 when there is none). ":S:U:P3:U1" and ":O2:P3:U1" give 3.
int partNumberOfSectionPath(std::string_view path, int digits = 5);

// Takes the part's size section out of the design (kept for undo) and
// raises the undo flag; nothing without one.
void dropPartSizeWithUndo(EngineContext* workspace, int part);

}  // namespace engine
