#pragma once
// The paste entries of a workspace: numbered sections "P<n>" of its "PASTE"
// section (engine/sections/paste_section).
//
// "COPYC ITEm n <items>" keeps copies of the selected item lists in entry n
// (tidied for pasting; in a layout workspace without construction items);
// "COPYD ITEm n <items>" keeps them split by layer, one section
// "LYR<layer>C<class>" per layer list. Neither changes the selection or the
// view's section and next number. An entry number of 0 answers "UIDVAL".
// These commands and "PASTE" keep the view's section path of at most 255
// characters: a longer one answers "UITBUF" before anything changes.
//
// "PASTE n ITEMREF (place,k)" copies entry n (0: the highest) into a new
// section "C<k>" at the place, under the position options (in a canvas the
// fold angles carried for that entry become the copy's fold state); with "ENDPT" the
// selected images take the entry's image ("UILDAT" when the entry does not
// begin with one), aligned by the justification. In a layout workspace the
// entry's external sections go into the main layer ":L1" as "N<i>" ("UILSPA"
// beyond 300 there) and the copy keeps none. "PASTED n SECtion name"
// (and "PASTEH" with "SECtion") copies one named section of the entry.
// "UIDMIS": "PASTE" without "ITEMREF", "PASTED" without "SECtion"; "WILNON"
// (a warning): no entry n, an empty "ENDPT" list, no such section.
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

void copyIntoPasteEntryCommand(const CommandCall& call);
void copyLayersIntoPasteEntryCommand(const CommandCall& call);
void pasteCommand(const CommandCall& call);
void pasteSectionCommand(const CommandCall& call);

// Moves the contents of the tree into a new paste entry one above the
// highest, drops its construction items unless they are kept and the
// sections left empty, and frees the emptied tree. The entry, or null (the
// tree freed all the same) when no entry number is left.
ItemTreeNode* pasteIntoBuffer(EngineContext* workspace, bool keepConstruction, ItemTreeNode* tree);

}  // namespace engine
