#pragma once
// MOVEOVER: moves the command's items into a die or stripping layer of a
// sheet layout, or out into a new one-up design file.
//
// With POSition the items go to the end of the section of that path (made
// when missing, a "U1" at 150.00, others after the last item of the section
// above) and the section is numbered again from 1.00; the path decides the
// line type and pointage of the moved lines ("DIE:FIXED" type 12 pointage 2,
// "DIE:HAN" 12 and 2, "DIE:BAL" 1 and 2, "FSTRIP:GEOM" 95 and 2,
// "MSTRIP:GEOM" 92 and 2, "STRIP" 93, "DIE:RHOLE" 12 and 2); TYPe and
// POIntage set them for other paths. Lines, arcs and Beziers take the type
// and pointage; other items move as they are.
//
// POSition "SINGLE KNIFE" moves the lines, arcs and Beziers (as type 1) into
// ":L1:KNIFE<n>" of the one-up "N<n>" whose box holds them, else of the one
// whose box centre is nearest; the knife section is made just after it.
//
// With ONEUP alone the name must be a plain file name ("UFANAM" otherwise);
// a file of that name, in the design search path or where it would be
// written, answers "UFAEXT" and is never overwritten; without the template
// "NEWDESDOC.XRQ" in the search path the answer is "UFANEX", and "UFWOPN"
// when it cannot be copied. The copy is opened, placed at the end of ":L1"
// (made when missing) as "N<n>" and takes the items (TYPe and POIntage
// applied) into its ":S:U:U1"; the layout counts it in "LAY.N1UPS" and
// describes it in "LAY.FIL<n>." with the area of its items. ONEUP with
// POSition names a placed one-up by its path below ":L1" (through one
// external section): the items, brought into its coordinates, go to the
// POSition section inside it (made when missing); a path that leads to no
// placed design changes nothing. Neither ONEUP nor POSition: "UIDMIS".
#include "engine/dispatch/dispatcher.h"

namespace engine {

void moveOverlayCommand(const CommandCall& call);

// OVERLAYRD with a record variable: the overlays of the layout into the
// record ("NOVER", and per entry "O<i>." with "NAME$", "SEC$", "ONEUP$" and
// "ON"), the record emptied first; with its "UPDATE" at 1 instead the item
// references of the entries that are on into "IREFS$" and the box of their
// sections into "MINX", "MINY", "MAXX" and "MAXY". "NOCREC" for a name that
// is no record.
void overlayRecordCommand(const CommandCall& call);

// Adds MOVEOVER and OVERLAYRD to the command handlers.
void addOverlayCommandHandlers(CommandHandlers& table);

}  // namespace engine
