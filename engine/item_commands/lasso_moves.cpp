/*
 * Carries out the lasso move on three item lists: whole items, items moved by their start and
 * items moved by their end. The command reads its options and lists, refuses rubber pieces, saves
 * the listed items for undo, moves them, then notes and redraws them. The move itself either goes
 * to the stretching code or takes one item at a time out of its section, edits it and puts it
 * back. Errors travel through the global status code, which the steps test before going on.
 */
#include "engine/item_commands/lasso_moves.h"

#include <functional>
#include <string>

#include "engine/base/bridge_layout.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/view_marks.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/rubber_edit_target.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/item_commands/lasso_stretch.h"
#include "engine/kernel/list_editing.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

bool has(const EngineGlobals& g, const char* spelling) { return optionGivenBySpelling(g, spelling); }

// The filter's kinds for the lasso: lines, arcs, Beziers, texts,
// dimensions, arrows, fills, strokes and graphics.
void lassoKinds(ItemFilter* filter) {
  clearFilterFlags(filter);
  filter->straightLines = filter->arcs = filter->beziers = 1;
  filter->texts = filter->dimensions = filter->arrows = 1;
  filter->fills = filter->strokes = filter->graphics = 1;
}

// Calls visit with the cursor and number of every entry of the list that
// lies in the workspace's own sections (not shown through an external
// section of another design).
void forEachListed(const EngineContext* workspace, const ItemListEntry* list,
                   const std::function<void(const SectionCursor&, int16_t)>& visit) {
  // An entry without a workspace in its cursor counts as belonging to this one. Ranges may start
  // below 1 and may have gaps: the walk begins at 1 at the lowest and steps from one existing
  // number to the next. The next number is looked up after the visit, so a visit may replace the
  // item under its number.
  for (const ItemListEntry* entry = list; entry != nullptr; entry = entry->next) {
    const ItemTreeNode* section = entry->cursor.section;
    if (section == nullptr || (entry->cursor.workspace != nullptr && entry->cursor.workspace != workspace)) continue;
    for (const NumberRange* r = entry->ranges; r != nullptr; r = r->next)
      for (int n = itemNumberAtOrAfter(section, r->first < 1 ? 1 : r->first); n < kNoItemNumber && n <= r->last;
           n = nextItemNumber(section, n))
        visit(entry->cursor, static_cast<int16_t>(n));
  }
}

Point2D moved(const Transform2D& t, Point2D p) {
  Point2D out;
  transformPoint(p, t, out);
  return out;
}

// Moves one end of an item by the transform: the start, or (atEnd) the end.
void moveOneEnd(EngineContext* workspace, Item* item, bool atEnd, const Transform2D& move) {
  if (DimensionItem* dim = asDimension(item)) {
    Point2D& p = dim->points[atEnd ? 1 : 0];
    p = moved(move, p);
    layoutDimension(workspace, *dim, kLayoutTransformed, true, false, false);
    return;
  }
  if (ArrowItem* arrow = asArrow(item)) {
    Point2D& p = atEnd ? arrow->end : arrow->start;
    p = moved(move, p);
    return;
  }
  LineItem* line = asLine(item);
  // Taken before the end moves, because the bridges are laid out again from the old length to the
  // new one.
  const float oldLength = line ? line->geometry.length : 0.0f;
  // The geometry call moves a start point, so for the end the item is turned round, moved and
  // turned back. The bridges come after the second turn, when the item has its own direction
  // again.
  if (atEnd) reverseItem(*item);
  moveItemStartPoint(moved(move, itemStartPointValue(item)), *item);
  if (atEnd) reverseItem(*item);
  if (line) distributeBridges(atEnd ? 2 : 3, oldLength, *line);
}

// The items a whole-item list moves, and those of the start and end lists.
bool movesWhole(const Item& item, bool keepGiven) {
  // Section brackets hold no geometry of their own to move and stay in place; a text needs "KEEp"
  // to be given, even as "KEEp 0".
  if (item.kind == ItemKind::End || item.kind == ItemKind::Section) return false;
  return item.kind != ItemKind::Text || keepGiven;
}
bool movesStart(const Item& item) {
  return item.kind == ItemKind::Line || item.kind == ItemKind::Arrow || item.kind == ItemKind::Distance ||
         item.kind == ItemKind::Bezier;
}

}  // namespace

void moveLassoItems(EngineContext* workspace, const ItemListEntry* inside, const ItemListEntry* starts,
                    const ItemListEntry* ends, int keep, bool keepGiven, const Transform2D& move) {
  if (keep > 0) {
    // Everything is written back: nothing is left over to collect.
    ItemListPtr left(lassoMoveWithStretch(workspace, keep, inside, starts, ends, move));
    return;
  }
  EngineGlobals& g = engineGlobals();
  // Edits the listed items one by one. An item that can't be read is skipped and its status
  // cleared, so the others still move; a status set by an edit or a replacement stops the rest.
  // The item fetched here is freed unless replaceItem has taken it.
  const auto change = [&](const ItemListEntry* list, const std::function<bool(Item*)>& edit) {
    forEachListed(workspace, list, [&](const SectionCursor& cursor, int16_t n) {
      if (!g.statusCode.isBlank()) return;
      Item* item = nullptr;
      if (!getItemByNumber(cursor, n, &item).isBlank() || item == nullptr) {
        g.statusCode.clear();
        return;
      }
      if (!edit(item) || !replaceItem(item, cursor)) freeItem(&item);
    });
  };
  change(inside, [&](Item* item) {
    if (!movesWhole(*item, keepGiven)) return false;
    transformItem(move, item);
    if (DimensionItem* dim = asDimension(item)) layoutDimension(workspace, *dim, kLayoutTransformed, true, false, false);
    return true;
  });
  change(starts, [&](Item* item) {
    if (!movesStart(*item)) return false;
    moveOneEnd(workspace, item, false, move);
    return true;
  });
  // This pass reads the items as the start pass left them, so an item in both lists gets both of
  // its ends moved.
  change(ends, [&](Item* item) {
    if (!movesStart(*item)) return false;
    moveOneEnd(workspace, item, true, move);
    return true;
  });
}

void moveLassoCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  // Declared before the filter is built, so that the early returns below also pass through its
  // destructor.
  CommandFilterReset reset;
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Placement placement;
  if (!getPositionArgs(g, unit, placement)) return;
  const Transform2D move = placement.transform;
  if (!buildItemFilterWithLevel(g, workspace, 0)) return;
  // Comes after the filter is built, because it clears the kind flags set there and puts the
  // lasso's own kinds in their place.
  lassoKinds(&commandItemFilter());
  const bool keepGiven = has(g, "KEEp");
  int16_t keep = 0;
  if (keepGiven && !getCountParam(g, optionKeywordNumber("KEEp"), keep)) return;
  ItemRefListPtr inside, starts, ends;
  // An option that is not given leaves its list null, which the later steps accept as empty; after
  // a first error the remaining lists are not read.
  const auto read = [&](int option, ItemRefListPtr& out) {
    if (g.statusCode.isBlank() && optionPresent(g, option)) out.reset(getItemListParam(g, option, 0, view->targetCursor));
  };
  read(kLeadingArgument, inside);
  read(optionKeywordNumber("STARTPT"), starts);
  read(optionKeywordNumber("ENDPT"), ends);
  if (!g.statusCode.isBlank()) return;
  std::string piecePath;
  // Has to stand before the first undo note, so that a refusal leaves neither a changed item nor a
  // note behind.
  if (lassoRubberPiece(workspace, inside.get(), starts.get(), ends.get(), &piecePath))
    return (void)g.statusCode.set(status::UICSYS);
  CurrentContextScope scope(workspace, view);
  // Each changed item is kept as it was, moved, and noted as new.
  const auto note = [&](bool before) {
    for (const ItemListEntry* list : {inside.get(), starts.get(), ends.get()})
      forEachListed(workspace, list, [&](const SectionCursor& cursor, int16_t n) {
        Item* item = nullptr;
        if (!getItemByNumber(cursor, n, &item).isBlank() || item == nullptr) {
          g.statusCode.clear();
          return;
        }
        if (before) saveElementGraphic(workspace, cursor, *item);
        else if (cursor.section) noteElementChanged(workspace, cursor.section, n);
        freeItem(&item);
        if (!before) drawNewItemsInView(view, cursor, n, n);
      });
  };
  // The order matters: the first run must see the items before the move, the second must draw them
  // after it.
  note(true);
  moveLassoItems(workspace, inside.get(), starts.get(), ends.get(), keep, keepGiven, move);
  note(false);
}

}  // namespace engine
