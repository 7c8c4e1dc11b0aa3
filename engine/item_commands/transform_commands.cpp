/*
 * Moves, turns, scales or mirrors selected items where they stand. transformCommand turns the
 * options into a request and sets up the shared command filter, then either hands over to
 * copyItemsCommand or runs transformSelectedItems on the target section. That function gathers the
 * whole selection with a scan before it changes anything; plain items are transformed as copies
 * and put back, while sections are transformed inside the tree. Failures travel in the global
 * status code, which is tested before later steps rely on earlier results.
 */
#include "engine/item_commands/transform_commands.h"

#include <set>
#include <vector>

#include "engine/base/item_filter.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/view_marks.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/dimensions/dimension_maintenance.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/polygons.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/item_commands/copy_commands.h"
#include "engine/item_commands/image_use_hold.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

bool has(const EngineGlobals& g, const char* spelling) { return optionGivenBySpelling(g, spelling); }

// One of these is enough to send the whole command to the copy engine instead of the change in
// place.
constexpr const char* kCopyOptions[] = {"FONt",    "OFFset", "PIPe",  "STRetch", "PROcess",
                                        "REVerse", "GROUP",  "REGROUP", "CONVLP5"};
// A reference point fixes both the selection and the shift, so options that would set either in
// another way are turned down with it.
constexpr const char* kRefusedWithPoint[] = {"SCAle", "ROTate", "FROm", "NEGate", "ABOut", "WINdow"};

// The outline of a lasso section: the start points of its lines and
// curves in item order.
std::vector<Point2D> lassoRing(ItemTreeNode* lasso) {
  // Only start points are kept, so the lines have to follow one another round the outline, and a
  // curve counts as the straight edge from its start to the next start. Nested sections add
  // nothing.
  std::vector<Point2D> ring;
  forEachEntry(lasso, [&](const SectionEntry& e) {
    if (e.item && (e.item->kind == ItemKind::Line || e.item->kind == ItemKind::Bezier))
      ring.push_back(itemStartPointValue(e.item));
    return true;
  });
  return ring;
}

// Whether the item's points lie inside the ring: both ends of an item with
// ends, else its anchor point.
bool insideRing(const std::vector<Point2D>& ring, const Item* item) {
  Point2D start, end;
  // Only the ends are tested: an item that leaves the outline between them still counts as inside.
  if (itemEndPoints(item, &start, &end) != 0) return pointInPolygon(ring, start) && pointInPolygon(ring, end);
  return pointInPolygon(ring, itemStartPointValue(item));
}

// The placement as it acts inside a section reached through the cursor's
// placements: the cursor's transform undone, the placement, the cursor's
// transform again.
Transform2D insideCursor(const SectionCursor& cursor, const Transform2D& placement) {
  // Without a transform the section shares the outer coordinates. With one, a cursor that merely
  // shifts by (100, 0) leaves a shift of (5, 0) as it is, since 100 + 5 - 100 = 5, but a turned or
  // scaled cursor changes it.
  if (!cursor.hasTransform) return placement;
  Transform2D inverse, step, out;
  invertTransform(cursor.transform, inverse);
  composeTransform(cursor.transform, placement, step);
  composeTransform(step, inverse, out);
  return out;
}

// Holds one hit of the scan until the second pass. The item is owned here and has to be freed or
// handed on; the cursor is a copy because the scan's own cursor moves on.
struct Selected {
  Item* item = nullptr;  // a copy in the cursor's outer coordinates
  SectionCursor cursor;
};

// Climbs from the node through its parents, the node itself included, until a listed section or
// the top is reached.
bool below(const ItemTreeNode* node, const std::set<const ItemTreeNode*>& sections) {
  for (const ItemTreeNode* n = node; n != nullptr; n = n->record ? n->record->parentSection : nullptr)
    if (sections.count(n)) return true;
  return false;
}

}  // namespace

// Works in two passes, so that items put back by the second are never met by the scan. Once the
// status is set, the rest of the selection is freed unchanged, while items already transformed
// stay so.
void transformSelectedItems(EngineContext* workspace, EngineView* view, const TransformRequest& request) {
  EngineGlobals& g = engineGlobals();
  ItemFilter& filter = commandItemFilter();
  // The command's item references: one list of one section.
  ItemRefListPtr list(optionPresent(g, kLeadingArgument) ? getItemListParam(g, kLeadingArgument, 0, request.target)
                                                        : nullptr);
  if (!g.statusCode.isBlank()) return;
  // All references must name the section of the first one, because the scan runs over a single
  // target.
  for (const ItemListEntry* e = list.get(); e != nullptr; e = e->next)
    if (e->cursor.section != list->cursor.section) return (void)g.statusCode.set(status::UISWRT);
  const std::vector<Point2D> ring = request.lasso ? lassoRing(request.lasso) : std::vector<Point2D>();
  const bool everyLevel = filter.level == 0;
  std::vector<Selected> selected;
  std::set<const ItemTreeNode*> wholeSections;
  {
    CurrentContextScope scope(workspace, view);
    ItemScan* scan = nullptr;
    startItemScan(request.target, &filter, list.get(), true, identityTransform(), request.byWindow ? 5 : 2, &scan);
    Item* item = nullptr;
    while (scan != nullptr) {
      nextScanItem(&scan, &item);
      if (item == nullptr) break;
      // The walk's cursor tells which nested section the item came from; without a walk it lies in
      // the target itself.
      const SectionCursor& at = scan->walk ? scan->walk->cursor : request.target;
      const bool section = item->kind == ItemKind::Section;
      // Items shown through an external section belong to another design.
      const bool own = at.workspace == nullptr || at.workspace == workspace;
      // At level 0 a section is passed over so that its items are taken singly. At other levels it
      // is taken whole, and whatever the scan then reports below it is dropped, or it would be
      // transformed twice. The lasso outline is not tested for sections.
      const bool take = own && item->kind != ItemKind::End && !(section && everyLevel) && !below(at.section, wholeSections) &&
                        (request.lasso == nullptr || section || insideRing(ring, item));
      if (!take) {
        freeItem(&item);
        continue;
      }
      Selected one;
      one.item = item;
      copySectionCursor(at, &one.cursor);
      // Remembered by node, since the test for later items climbs through parent nodes.
      if (section) wholeSections.insert(findSectionNode(at.section, item->number));
      selected.push_back(one);
    }
    if (scan) endItemScan(&scan);
  }
  CurrentContextScope scope(workspace, view);
  for (Selected& s : selected) {
    Item* item = s.item;
    s.item = nullptr;
    if (!g.statusCode.isBlank()) {
      freeItem(&item);
      continue;
    }
    const int16_t n = item->number;
    if (item->kind == ItemKind::Section) {
      freeItem(&item);
      // Found again by number, as the scan gave only an item that stands for the section.
      ItemTreeNode* node = findSectionNode(s.cursor.section, n);
      if (node == nullptr) continue;
      // The undo record before the change and the one after it form a pair around
      // transformSubtree; both depend on recording being on.
      if (workspace->undo.recording != 0) recordUndoItemOf(workspace, s.cursor.section, n, n, true, true);
      // The subtree keeps its own coordinates, so the placement is converted for it; the plain
      // items below are already in outer coordinates and take it directly.
      transformSubtree(node, insideCursor(s.cursor, request.placement));
      if (workspace->undo.recording != 0) recordUndoItemOf(workspace, s.cursor.section, n, n, false, false);
    } else {
      // Saving and erasing need the old geometry, so both come before the item is transformed.
      saveElementGraphic(workspace, s.cursor, *item);
      eraseItemInView(s.cursor, *item);
      transformItem(request.placement, item);
      // On success the item is no longer this function's to free; on failure it still is.
      if (!replaceItem(item, s.cursor)) {
        freeItem(&item);
        continue;
      }
      noteElementChanged(workspace, s.cursor.section, n);
    }
    // Dimension texts that read horizontally before the turn stay level.
    keepDimensionTextsLevel(workspace, request.placement, s.cursor, n, n);
    drawNewItemsInView(view, s.cursor, n, n);
  }
  for (Selected& s : selected) freeItem(&s.item);
}

// Reads the options in a fixed order: reference point, filter, lasso, position. The reference
// point comes first because its numbers must leave the leading argument before the filter is built
// from it.
void transformCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  CommandFilterReset reset;
  clearWorkspaceMarks(workspace);
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const bool window = has(g, "WINdow");
  const bool lasso = has(g, "LASSO");
  TransformRequest request;
  bool skipSelection = false;
  if (has(g, "COOrd")) {
    if (!window) {
      g.statusCode.set(status::UIKCON);
      skipSelection = true;
    } else {
      request.byWindow = true;
    }
  } else {
    request.byWindow = lasso;
  }
  bool pointGiven = false;
  Point2D refPoint;
  if (!skipSelection && optionPresent(g, kLeadingArgument)) {
    ParameterSlot& own = g.parsed.slots[kLeadingArgument];
    // The last number is a flag and is cut off whatever its value. With 120, 80, 1 the point is
    // (120, 80), and the slot is then emptied so that its numbers are not read as items. With 7,
    // 9, 0 the numbers 7 and 9 stay in the slot as the selection.
    if (own.numberCount > 0) {
      const int16_t last = static_cast<int16_t>(own.firstNumber + own.numberCount - 1);
      --own.numberCount;
      int16_t nonZero = 0;
      numberIsNonZero(g, last, nonZero);
      pointGiven = nonZero != 0;
      if (pointGiven) {
        if (!getPointParam(g, kLeadingArgument, unit, refPoint)) return;
        own.numberCount = 0;
        own.textCount = 0;
      }
    }
  }
  if (!skipSelection) {
    // Passes level 0 for a reference point or a lasso, and 1 otherwise; transformSelectedItems
    // reads level 0 as single items at every level.
    if (!buildItemFilterWithLevel(g, workspace, pointGiven || lasso ? 0 : 1)) return;
    ItemFilter& filter = commandItemFilter();
    if (window && filter.windows)
      request.window = BoundingBox{filter.windows->window[0], filter.windows->window[1], filter.windows->window[2],
                                   filter.windows->window[3]};
    if (lasso) {
      SectionCursor found;
      {
        CurrentContextScope scope(workspace, view);
        findSectionParam(g, parameterSlot(g, optionKeywordNumber("LASSO")).firstText, &found);
      }
      request.lasso = g.statusCode.isBlank() ? found.section : nullptr;
      // An empty lasso must stop the command here, because a null one in the request means no
      // outline at all and would let the whole selection through.
      if (g.statusCode.isBlank() && (request.lasso == nullptr || isNodeEmpty(request.lasso)))
        g.statusCode.set(status::WILNON);
    }
  }
  if (has(g, "FILe")) g.statusCode.set(status::UIKCON);
  Placement placement;
  if (g.statusCode.isBlank() && !getPositionArgs(g, unit, placement)) return;
  if (!g.statusCode.isBlank()) return;
  request.placement = placement.transform;
  if (has(g, "POSition")) {
    if (pointGiven) {
      // A reference point at (120, 80) and a target at (200, 100) give the offset (80, 20).
      request.placement.ox = placement.target.x - refPoint.x;
      request.placement.oy = placement.target.y - refPoint.y;
    } else {
      Point2D moved;
      // The from point is sent through the placement first, and the offset makes up the rest. If a
      // quarter turn takes (10, 0) to (0, 10) and the target is (50, 50), the offset grows by (50,
      // 40).
      transformPoint(placement.from, request.placement, moved);
      request.placement.ox += placement.target.x - moved.x;
      request.placement.oy += placement.target.y - moved.y;
    }
  }
  bool copyOption = false;
  for (const char* s : kCopyOptions) copyOption = copyOption || has(g, s);
  if (copyOption) {
    // The copy engine reads the filter and the selection afresh.
    resetCommandFilterState();
    // The range is replaced by its copies: its pictures keep an extra use
    // until the copies hold theirs.
    ImageUseHold pictures;
    pictures.take();
    copyItemsCommand(call, false, false);
    return;
  }
  if (pointGiven) {
    // A box without width or height, its bounds given as both x values and then both y values,
    // makes the window selection pick what lies at the point.
    request.window = BoundingBox{refPoint.x, refPoint.x, refPoint.y, refPoint.y};
    request.byWindow = true;
    bool refused = false;
    for (const char* s : kRefusedWithPoint) refused = refused || has(g, s);
    if (refused) return (void)g.statusCode.set(status::UIKCON);
    setFilterWindow(&commandItemFilter(), {refPoint.x, refPoint.x, refPoint.y, refPoint.y});
  }
  CurrentContextScope scope(workspace, view);
  if (!getTargetSection(g, true, request.target)) return;
  transformSelectedItems(workspace, view, request);
  // Runs whether or not the transform succeeded, so the target section is given back on both
  // outcomes.
  releaseTargetSection(request.target);
}

}  // namespace engine
