/*
 * Finds the outer outline of a section and the lines that would close its open ends, working on
 * copies of the section's path items where a filter or transform applies. The outline search picks
 * a point on the right edge of the bounding box, or on a line through its middle when no usable
 * item lies there, and hands it to the path tracer as both start and end. The gap search gives its
 * copies to the loop finder and keeps only the gap lines. Temporary trees and lists are released
 * here, while returned lists pass to the caller. Status codes left by the copying and curve steps
 * are cleared so that they don't reach later code.
 */
#include "engine/design_geometry/outline_trace.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kProbeTolerance = 0.01f;
constexpr float kHalfPi = 1.5707964f;
constexpr int kMostComparisons = 8;

// The tree to trace: the section itself, or a tree of filtered copies that
// the caller frees.
const ItemTreeNode* traceTree(const SectionCursor& cursor, const ItemFilter* filter, ItemTreeNode** owned) {
  *owned = nullptr;
  // With neither filter nor transform the stored section is traced directly and owned stays null,
  // so the caller has no temporary tree to release.
  if (!filter && !cursor.hasTransform) return cursor.section;
  Item* copies = copyWalkedPathItems(cursor, filter, 0, true);
  engineStatus().statusCode.clear();
  if (!copies) return nullptr;
  buildItemTreeIn(cursor.workspace, &copies, 0, owned);
  return *owned;
}

bool usable(const Item* item) {
  return (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && itemLength(item) > kTol;
}

// The pieces of an item as segments: a line or arc itself, a curve the
// arcs that approximate it.
std::vector<SegmentGeom> piecesOf(const Item* item) {
  std::vector<SegmentGeom> pieces;
  if (const LineItem* line = asLine(item)) {
    pieces.push_back(line->geometry);
  } else if (item->kind == ItemKind::Bezier) {
    // The approximation replaces the list it is given, so it gets a copy. Cutting next keeps the
    // items that follow in the source list out of the conversion.
    Item* arcs = copyItem(item);
    arcs->next = nullptr;
    approximateBeziersTol(nullptr, kBezierToleranceFixed, kBezierArcTolerance, &arcs);
    engineStatus().statusCode.clear();
    for (const Item* arc = arcs; arc; arc = arc->next)
      if (const LineItem* piece = asLine(arc)) pieces.push_back(piece->geometry);
    freeItemList(&arcs);
  }
  return pieces;
}

// The point of an item on the probe: a line lying at the right edge gives
// its middle; otherwise the crossing with the probe farthest right.
bool pointOnProbe(const Item* item, const SegmentGeom& probe, float xmax, Point2D& point) {
  if (const LineItem* line = asLine(item); line && isStraight(line->geometry)) {
    const SegmentGeom& g = line->geometry;
    const float limit = xmax - std::min(0.015f, 0.03f * g.length + kPointTolerance);
    if (g.start.x >= limit && g.end.x >= limit) {
      point = midPoint(g.start, g.end);
      return true;
    }
  }
  bool found = false;
  for (const SegmentGeom& piece : piecesOf(item)) {
    Point2D hits[2];
    const int count = intersectSegmentsBounded(probe, piece, kProbeTolerance, hits);
    for (int k = 0; k < count; ++k)
      if (!found || hits[k].x > point.x) {
        point = hits[k];
        found = true;
      }
  }
  return found;
}

}  // namespace

Item* copyWalkedPathItems(const SectionCursor& cursor, const ItemFilter* filter, int part, bool constructions) {
  if (!cursor.section) return nullptr;
  ItemWalk* walk = nullptr;
  const Transform2D t = cursor.hasTransform ? cursor.transform : identityTransform();
  // A cursor without a transform is walked with the identity, so the copies then keep the
  // section's own coordinates.
  startItemWalk(cursor, nullptr, kTol, filter, false, t, true, &walk);
  if (walk && part > 0) setWalkPart(part, walk, false);
  Item* copies = nullptr;
  Item* tail = nullptr;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier ||
        (constructions && item->kind == ItemKind::Con))
      appendWithTail(item, &copies, &tail);
    else freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  return copies;
}

Item* traceOuterOutline(const SectionCursor& cursor, const ItemFilter* filter, float gap) {
  if (!cursor.section) return nullptr;
  ItemTreeNode* owned = nullptr;
  const ItemTreeNode* tree = traceTree(cursor, filter, &owned);
  if (!tree || isBoxEmpty(tree->box)) {
    freeItemTree(&owned);
    return nullptr;
  }
  const BoundingBox box = tree->box;
  // Probe along the right edge: of the usable items there, the one whose
  // ends differ most in height.
  const SegmentGeom edge = straightSegment(Point2D{box.xmax, box.ymin}, Point2D{box.xmax, box.ymax});
  const BoundingBox edgeWindow{box.xmax - kProbeTolerance, box.xmax + kProbeTolerance, box.ymin - kProbeTolerance,
                               box.ymax + kProbeTolerance};
  const Item* kept = nullptr;
  float keptRise = -1.0f;
  int compared = 0;
  forEachItemMeeting(tree, edgeWindow, [&](const Item* item) {
    // The first usable item is kept without being counted, so at most nine are looked at: that one
    // and eight comparisons. On a tie in height the earlier one stays.
    if (!usable(item) || compared >= kMostComparisons) return;
    const float rise = std::fabs(pathEnd(*item).y - pathStart(*item).y);
    if (kept) ++compared;
    if (!kept || rise > keptRise) {
      kept = item;
      keptRise = rise;
    }
  });
  Point2D point{-1e11f, 0.0f};
  bool found = kept && pointOnProbe(kept, edge, box.xmax, point);
  // This second probe runs only when no usable item lay at the edge. If one was kept but gave no
  // point, the result is null. Here the first item that is crossed decides, and within that item
  // the crossing farthest right.
  if (!kept) {
    // Through the middle of the box from the left.
    const float y = (box.ymin + box.ymax) / 2.0f;
    const SegmentGeom middle = straightSegment(Point2D{box.xmin, y}, Point2D{box.xmax, y});
    const BoundingBox band{box.xmin, box.xmax, y - kProbeTolerance, y + kProbeTolerance};
    forEachItemMeeting(tree, band, [&](const Item* item) {
      if (!found && usable(item)) found = pointOnProbe(item, middle, box.xmax, point);
    });
  }
  Item* traced = nullptr;
  if (found && point.x > -1e10f) {
    // Start and target are the same point, so the path is asked to come back to where it began;
    // kHalfPi is the upward heading.
    Point2D from = point, to = point;
    traced = followPathInTree(tree, from, kHalfPi, to, 0, 1, gap).release();
  }
  freeItemTree(&owned);
  return traced;
}

Item* findGapItems(EngineContext* workspace, ItemTreeNode* tree, int part, const ItemFilter* filter, float tolerance) {
  if (!tree) return nullptr;
  SectionCursor cursor;
  setSectionCursor(workspace, tree, &cursor);
  Item* items = copyWalkedPathItems(cursor, filter, part, false);
  engineStatus().statusCode.clear();
  if (!items) return nullptr;
  LoopSearch search;
  findLoops(4, tolerance, &items, &search);
  // The loop search is used for its gap lines alone, so the remaining copies and the loops are
  // released before returning.
  freeItemList(&items);
  freeLoopList(&search.loops);
  return search.gapLines;
}

}  // namespace engine
