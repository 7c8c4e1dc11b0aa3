/*
 * Closes a corner by moving line ends to the point where two items meet. The handler reads both
 * items, settles which ends move and computes the point; only when that has succeeded does it
 * change the items and put them back, one after the other. The ends to move come from a table
 * indexed by the KEEp value, after that value has been adapted to construction items.
 */
#include "engine/geometry_commands/intersect_command.h"

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry_commands/congruent_editing.h"
#include "engine/geometry_commands/adjust_commands.h"
#include "engine/geometry_commands/corner_items.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {


bool blank() { return engineStatus().statusCode.isBlank(); }

// Which ends move for each keep choice: item 1 (0 none, 1 end, 2 start) and
// item 2 likewise.
struct EndMoves {
  int first;
  int second;
};
// Indexed by keep, so the order must stay: row 0 is the default and rows 1 to 4 are the KEEp
// values. KEEp 3 gives {1, 1}, the end of both items.
constexpr EndMoves kMoves[] = {{1, 2}, {0, 2}, {1, 0}, {1, 1}, {2, 2}};

SegmentGeom segmentOf(const Item& item) {
  SegmentGeom s;
  if (const ConItem* con = asCon(&item)) {
    conToSegment(*con, &s);
  } else {
    s = static_cast<const LineItem&>(item).geometry;
  }
  return s;
}

}  // namespace

void intersectCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !currentView()) return g.statusCode.set(status::UWSCUR);
  int16_t keep = 0;
  if (optionPresent(g, kOptionKeep)) {
    if (!getCountParam(g, kOptionKeep, keep)) return;
    if (keep < 1 || keep > 4) return g.statusCode.set(status::UIDINV);
  }
  NamedCopy one;
  NamedCopy two;
  if (!readLeadingItem(1, 0, keep != 1, &one) || !readLeadingItem(2, 0, keep != 2, &two)) return;
  for (const Item* item : {one.item, two.item}) {
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Con) return g.statusCode.set(status::UILDAT);
  }
  const bool con1 = one.item->kind == ItemKind::Con;
  const bool con2 = two.item->kind == ItemKind::Con;
  // A construction item cannot change, so these choices shrink to moving the other item alone. Two
  // construction items give keep 1, which would still move the second, and so end in UILDAT below.
  if (keep == 0 || keep == 3 || keep == 4) {
    if (con1) keep = 1;
    else if (con2) keep = 2;
  }
  const EndMoves moves = kMoves[keep];
  if ((moves.first != 0 && con1) || (moves.second != 0 && con2)) return g.statusCode.set(status::UILDAT);
  // EXTend adds 2 and LASt adds 1, so both give 3. LEFt or RIGht replaces the sum, and LEFt wins
  // over RIGht.
  int mode = 2 * (optionPresent(g, kOptionExtend) ? 1 : 0) + (optionPresent(g, kOptionLast) ? 1 : 0);
  if (optionPresent(g, kOptionLeft)) mode = 4;
  else if (optionPresent(g, kOptionRight)) mode = 5;
  Point2D point;
  segmentIntersectionOrNearest(segmentOf(*one.item), segmentOf(*two.item), con1, con2, mode, point);
  if (!blank()) return;
  if (moves.first != 0) {
    moveLineEndTo(*asLine(one.item), moves.first == 2, point);
    Item* changed = one.item;
    one.item = nullptr;
    if (!putBackNoted(changed, one.cursor)) return g.statusCode.set(status::UILNEX);
  }
  if (moves.second != 0) {
    moveLineEndTo(*asLine(two.item), moves.second == 2, point);
    Item* changed = two.item;
    two.item = nullptr;
    if (!putBackNoted(changed, two.cursor)) return g.statusCode.set(status::UILNEX);
  }
  replicateIfCongruent(workspace);
}

void addIntersectCommandHandler(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("INTersect")), &intersectCommand);
}

}  // namespace engine
