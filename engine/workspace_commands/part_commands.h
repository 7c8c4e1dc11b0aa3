#pragma once
// Commands on the parts of a canvas and on the design's grain and side:
// "GRAIN" sets the grain direction of the design ("GRAIN") or of one part
// ("STDR.P<n>.GRAIN"), with "ROTate" also turning it; "SIDE" sets the design
// side "SIDE" and a board side ("DSIDE" or "DB<n>.BOARD.DSIDE"), with
// "NEGate" also turning the selected groups over; a change of the design side
// alone gives the design and every live part of a canvas the other board side.
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

void grainCommand(const CommandCall& call);
// "COPYPART s t BY x,y": on every layer where part s has geometry (layers of
// class 98 hold none), part t's section becomes a copy of part s's moved by
// the offset (made 0.10 above the layer's last item when missing); part t
// is live again, raises the part count when beyond it, and loses its
// recorded size.
void copyPartCommand(const CommandCall& call);
// "DELPART n": part n is marked deleted (its flag kept for undo), loses its
// recorded size, and hands the current part on to a live one; a multi-sheet
// layout part first leaves its chain of sheets ("STDR.P<n>.NSHEET",
// "MASTER", "LNAME$" go, "STDR.NSHEET" is one lower). A layout, hardware or
// product part stays while the design is rebuilt.
void deletePartCommand(const CommandCall& call);
// "EMPTYPART n FROm x,y BY w,h": the box from the corner with that size
// becomes part n's recorded size (kept for undo). With "LAYOUT" part n
// becomes a layout part whose sheet edge is the box (engine/layouts/
// sheet_edges); while the design is rebuilt a part that shows a box already
// keeps its size and only takes the corner. A part number outside 1..250
// with "LAYOUT" answers "UIDVAL", a sheet that cannot be made (no room for
// the parts container's layer) "UILSPA".
void emptyPartCommand(const CommandCall& call);
void sideCommand(const CommandCall& call);
// "TRANSPART with a list of parts and part ranges (a..b) and the position
// options": every part listed (once, however often it is named) is
// transformed in place on every layer
// that is not hidden (class 99), its sections kept for undo; a part that was
// touched loses its recorded size, one without geometry has its recorded
// size transformed. A mirroring transform turns over the side-bevelled types
// of those parts; in a part of type 1 the bevel-cut lines keep their
// direction. The part's placements on layout sheets keep their place (not
// while the design is rebuilt). Without part numbers "UIDMIS"; ranges of
// more than 252 part numbers in all "UITLIM" before anything moves. Its 3D
// placement is not followed here.
void transformPartsCommand(const CommandCall& call);

// Part n's section "P<n>" directly in the layer section; null when missing
// (the lookup's status is cleared).
ItemTreeNode* partSectionIn(EngineContext* workspace, ItemTreeNode* layer, int part);

// Keeps the old value of the variable for undo when the workspace records
// variables; a failure to keep it is dropped.
void saveVariableForUndo(EngineContext* workspace, std::string_view name);
// saveVariableForUndo, then the number is written.
bool setVariableWithUndo(EngineContext* workspace, std::string_view name, float value);

// The other side of the side-bevelled line types: "TYPES.TP<k>.WIDTH" is
// negated (its old value kept for undo) for every type k of 1.."TYPES.NTYPE"
// with "GENTP" 13 or "SIDBEV" (with halfNotched also "HNOTCH"); with a part
// filter only for the types no line outside its parts uses. The type tables
// are loaded again when a width changed. The status word is left as it was.
void flipSideBevelTypes(EngineContext* workspace, bool halfNotched);

// Adds "GRAIN", "SIDE", "COPYPART", "DELPART", "EMPTYPART" and
// "TRANSPART" to the command handlers.
void addPartCommandHandlers(CommandHandlers& table);

}  // namespace engine
