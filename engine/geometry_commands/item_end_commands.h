#pragma once
// Commands that move the ends of existing items or turn construction into
// real geometry at its ends:
// - ALIGNHOR and ALIGNVER move chosen ends onto the horizontal or vertical
//   line through POSition (the unnamed items both ends, STARTPT's their
//   start, ENDPT's their end);
// - EXTGEOM cuts a tangent construction into a line or arc between the
//   elements it touches;
// - TRIMCON replaces a construction item (or a line) by real geometry
//   ending at POSition;
// - EXTLINE lengthens or shortens a line or arc at one end;
// - MOVEEXT moves the outer ends of dimension extension lines.
#include "engine/base/point2d.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {
struct ItemListEntry;
}

namespace engine {

void alignEnds(int direction);  // 1 horizontal, 2 vertical
void extendGeometryCommand(const CommandCall& call);
void trimConstructionCommand(const CommandCall& call);
void extendLineCommand(const CommandCall& call);
void moveExtensionCommand(const CommandCall& call);
// The outer end of each listed DISTANCE or ANGLE item's first extension line
// (P3, start) or second (P4) moved along it to the foot of the point;
// extension lines shorter than 0.005 stay.
void moveDimensionExtensions(const ItemListEntry* list, bool start, Point2D point);

void addItemEndCommandHandlers(CommandHandlers& table);

}  // namespace engine
