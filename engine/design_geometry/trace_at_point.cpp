// Tracing from a bare point (see trace_at_point.h).
#include "engine/design_geometry/trace_at_point.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/outline_trace.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/design_geometry/walked_items.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/path_tracer.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Also the slack within which two arcs count as sharing one centre and radius, and the tolerance
// handed to the merging of continuing items.
constexpr float kTraceTolerance = kPointTolerance;
constexpr float kTraceSmallest = 0.02f;
// Multiplied by the path's length this gives the least signed area a loop may have. A strip 100
// long and 0.01 wide has area 1 and length 200.02, so it stays below 2.0002 and counts as thin.
constexpr float kTraceThinFactor = 0.01f;
constexpr float kTraceCheckTolerance = 0.015f;
constexpr float kTraceUp = 1.5707964f;
constexpr float kTracePi = 3.14159265f;

// Gives null for a null item, another kind or a radius not above zero, so completesCircle can pass
// item->next at the end of a list unchecked.
const LineItem* arcOf(const Item* item) {
  const LineItem* line = item && item->kind == ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
  return line && line->geometry.radius > 0.0f ? line : nullptr;
}

// An arc and the next item that close one circle between them.
bool completesCircle(const Item* item) {
  const LineItem* a = arcOf(item);
  const LineItem* b = arcOf(item ? item->next : nullptr);
  if (!a || !b) return false;
  const SegmentGeom& g = a->geometry;
  const SegmentGeom& h = b->geometry;
  // With radius 10 the circumference is about 62.83: two half circles of 31.416 pass, a half and a
  // quarter (47.12) do not.
  return std::fabs(g.radius - h.radius) < kTraceTolerance &&
         std::fabs(g.centre.x - h.centre.x) < kTraceTolerance &&
         std::fabs(g.centre.y - h.centre.y) < kTraceTolerance &&
         g.length + h.length > 2.0f * kTracePi * g.radius - kTraceTolerance;
}

// Sums the lengths of the circles and of the rest first, and removes circles only when both sums
// count. A path that is nothing but a circle must survive, since it is then the loop itself.
void dropCircles(Item** path) {
  float circles = 0.0f;
  float others = 0.0f;
  bool splitCircle = false;
  for (const Item* item = *path; item; item = item->next) {
    if (isFullCircle(item)) {
      circles += itemLength(item);
    } else if (completesCircle(item)) {
      circles += itemLength(item) + itemLength(item->next);
      splitCircle = true;
      // Steps onto the second arc, which the loop header then passes, so that it is not counted
      // again among the others. completesCircle has already shown that it exists.
      item = item->next;
    } else {
      others += itemLength(item);
    }
  }
  if (circles <= kTraceSmallest || others < kTraceSmallest) return;
  // isFullCircle looks at a single item, so the two arcs of a split circle have to be joined
  // before the loop below can find them.
  if (splitCircle) mergeContinuingItemsFlag(*path, kTraceTolerance, 1);
  for (Item** slot = path; *slot;) {
    if (isFullCircle(*slot)) {
      // The link moves past the circle before the circle is freed, and slot stays where it is. Two
      // circles in a row are thus both removed, and one at the head updates *path.
      Item* circle = *slot;
      *slot = circle->next;
      freeItem(&circle);
    } else {
      slot = &(*slot)->next;
    }
  }
}

// The path traced by steps from the point, heading up with the leftmost
// turn; a point near no item starts where a probe to the right meets the
// nearest one, so that the path runs counterclockwise round the point. A
// trace that leaves a status gives null, the status cleared.
Item* traceInTree(EngineContext* workspace, ItemTreeNode* section, Point2D& start, const ItemFilter* filter,
                  float gap, bool closureCheck) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  auto& status = engineStatus().statusCode;
  // A status that is not blank after the trace is read as its failure, so one left by earlier work
  // would throw away a good path.
  status.clear();
  Point2D end = start;
  // The start goes in by reference and can come back moved, so a caller that tries again has to
  // pass a fresh copy of its point.
  Item* path = followPath(cursor, filter, start, kTraceUp, end, 0, 0, gap, true, &walkedTraceItems);
  if (!status.isBlank()) {
    freeItemList(&path);
    status.clear();
    return nullptr;
  }
  if (closureCheck && path && path->next) dropCircles(&path);
  return path;
}

// One comparison covers both cases: a clockwise path has a negative signed area and so lies below
// the limit, however wide it is.
bool thinOrClockwise(const Item* path) {
  return itemListSignedArea(path) < kTraceThinFactor * itemListLength(path);
}

// Copies of the section's lines, arcs and Beziers that pass the filter,
// prepared for tracing (nearly straight arcs and straight Beziers made
// lines) and checked against themselves; null when there are none.
ItemTreeNode* checkedCopies(EngineContext* workspace, ItemTreeNode* section, const ItemFilter* filter,
                            bool* singleCircle) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  Item* copies = copyWalkedPathItems(cursor, filter, 0, false);
  engineStatus().statusCode.clear();
  // This exit leaves singleCircle unwritten, so the caller must set it beforehand. Otherwise it is
  // settled while the copies are still a plain list.
  if (!copies) return nullptr;
  straightenBeziersInList(&copies);
  flattenArcsInList(copies);
  *singleCircle = !copies->next && isFullCircle(copies);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&copies, 0, &tree);
  checkTreeAgainstItself(tree, kTraceCheckTolerance);
  return tree;
}

}  // namespace

Item* followPathAtPoint(EngineContext* workspace, ItemTreeNode* section, Point2D& start,
                        const ItemFilter* filter, float gap, bool closureCheck) {
  // A given section wins over the workspace's current one. With neither, no trace is tried and
  // start keeps its value.
  if (!section && workspace) section = workspace->currentSection.section;
  if (!section) return nullptr;
  return traceInTree(workspace, section, start, filter, gap, closureCheck);
}

Item* traceLoopAtPoint(EngineContext* workspace, ItemTreeNode* section, Point2D point,
                       const ItemFilter* filter) {
  if (!section && workspace) section = workspace->currentSection.section;
  Item* result = nullptr;
  for (float gap : kLoopTraceGaps) {
    if (!section) break;
    Point2D start = point;
    result = followPathAtPoint(workspace, section, start, filter, gap, true);
    // freeItemList has to leave result null here, because the next line takes a non-null result as
    // success and ends the search.
    if (result && thinOrClockwise(result)) freeItemList(&result);
    if (result) break;
  }
  if (!result && section) {
    bool singleCircle = false;
    // The second pass traces with this filter instead of the caller's, so it can take up items
    // that the first pass was told to leave out.
    ItemFilter generic;
    makeGenTypeFilter(16, false, &generic);
    ItemTreeNode* scratch = checkedCopies(workspace, section, &generic, &singleCircle);
    for (float gap : kLoopTraceGaps) {
      if (!scratch) break;
      Point2D start = point;
      // No workspace is passed, as the scratch tree belongs to no stored section. When the copies
      // are one full circle the closure check is left out, the circle being the loop itself.
      result = traceInTree(nullptr, scratch, start, &generic, gap, !singleCircle);
      if (result) break;
    }
    resetItemFilter(&generic);
    // The path is still used after this, so its items must not belong to the scratch tree. Both
    // releases also run when no copies were made.
    freeItemTree(&scratch);
  }
  if (!result) {
    engineStatus().statusCode.set(status::UINPTH);
    return nullptr;
  }
  // Rotation comes before merging: merging follows the next links, so a straight run cut by the
  // list's start would otherwise stay in two pieces, one at each end.
  rotateListToCorner(&result);
  if (result->next) mergeContinuingItemsFlag(result, kTraceTolerance, 1);
  return result;
}

}  // namespace engine
