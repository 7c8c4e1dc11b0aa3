/*
 * Draws the marks that go round a section plot (hand-hole discs, grid numbers, temporary
 * dimensions, rule-path markers) and adjusts the plot's view box for a die. Each drawing function
 * looks its section up under the workspace root, brings what it finds there under the placement
 * and answers a count. The discs take the longest path: holeLines collects lines, closedChains
 * joins them, chainBox gives the centre, and fillOutlinesInColour paints the clipped circle.
 * Walked items are copies that the loops here free, apart from those handed to the item plotter.
 * Functions that paint straight on the surface first test for a screen device.
 */
#include "engine/design_plot/plot_overlays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/selection_grips.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kChainTolerance = kPointTolerance;
constexpr int16_t kClearanceLineType = 14;
constexpr int32_t kTemporaryDimensionPen = 4;
constexpr int32_t kGridNumberPen = 1;
constexpr int kLastGridNumber = 9999;

BoundingBox intersection(const BoundingBox& a, const BoundingBox& b) {
  return BoundingBox{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                     std::min(a.ymax, b.ymax)};
}

// Boxes that only touch count as overlapping. Only edges are compared, so a caller has to rule out
// an empty box beforehand, as drawTemporaryDimensions does.
bool overlaps(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// The square root of the determinant's size is the length scale, whatever the rotation or
// mirroring: a = d = 2 with b = c = 0 gives sqrt(4) = 2. Unequal scales give their geometric mean,
// so 2 and 8 give 4.
float placementScale(const Transform2D& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); }

// A walk over a section of the workspace yielding copies under the transform.
ItemWalk* startSectionWalk(EngineContext* workspace, ItemTreeNode* section, const Transform2D& t) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  // The pointer starts as null and the callers test it before each step, so a walk that was not
  // started reads as an empty section. The caller closes the walk with endItemWalk.
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kChainTolerance, nullptr, false, t, true, &walk);
  return walk;
}

// Lines joined end to start into chains (a line may be turned round to
// continue one); only chains that close within the tolerance are kept.
std::vector<std::vector<SegmentGeom>> closedChains(std::vector<SegmentGeom> lines) {
  // Each pass takes the first remaining line as a seed and extends the chain at its end only.
  // Lines leave the list as they are used, so every pass shortens it and a line belongs to one
  // chain at most; the lines of a chain that stays open are dropped with it.
  std::vector<std::vector<SegmentGeom>> chains;
  while (!lines.empty()) {
    std::vector<SegmentGeom> chain{lines.front()};
    lines.erase(lines.begin());
    for (bool grown = true; grown;) {
      grown = false;
      for (size_t k = 0; k < lines.size(); ++k) {
        SegmentGeom next = lines[k];
        const Point2D end = chain.back().end;
        // A line is turned round only when its end fits and its start does not. With the chain
        // ending at (10, 0), a line from (10, 5) to (10, 0) is reversed and then continues the
        // chain to (10, 5).
        if (pointDistance(next.end, end) <= kChainTolerance && pointDistance(next.start, end) > kChainTolerance)
          reverseSegment(next);
        if (pointDistance(next.start, end) > kChainTolerance) continue;
        chain.push_back(next);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
        grown = true;
        // The erase has shifted the list and the chain has a new end, so the search starts again
        // from the first remaining line.
        break;
      }
    }
    // A chain of one line can pass as well: a full circle starts and ends at the same point.
    if (pointDistance(chain.front().start, chain.back().end) <= kChainTolerance) chains.push_back(std::move(chain));
  }
  return chains;
}

BoundingBox chainBox(const std::vector<SegmentGeom>& chain) {
  BoundingBox box;
  for (const SegmentGeom& s : chain) {
    // itemBox works on items, so the bare geometry is wrapped in a temporary line just to be
    // measured.
    LineItem line;
    line.kind = ItemKind::Line;
    line.geometry = s;
    BoundingBox one;
    itemBox(&line, &one);
    unionBox(one, &box);
  }
  return box;
}

// The LINE items of the section whose line type is neither 0 nor 18.
std::vector<SegmentGeom> holeLines(EngineContext* workspace, ItemTreeNode* section) {
  std::vector<SegmentGeom> lines;
  // The identity transform keeps the lines in section coordinates; drawHoleClearances hands the
  // placement to the clipping step later. Geometry is copied out by value, so it outlives the
  // freed items.
  ItemWalk* walk = startSectionWalk(workspace, section, identityTransform());
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    if (const LineItem* line = asLine(item); line && line->typeCode != 0 && line->typeCode != 18)
      lines.push_back(line->geometry);
    freeItem(&item);
  }
  endItemWalk(&walk);
  clearStatus(engineStatus());
  return lines;
}

// Marker shapes of rule paths, in device units, x along the path.
constexpr std::array<Point2D, 4> kStartMarker = {{{0, 0}, {3, -3}, {11, 0}, {3, 3}}};
constexpr std::array<Point2D, 4> kEndMarker = {{{-7, 0}, {-7, -3}, {0, 0}, {-7, 3}}};
constexpr float kShortestRule = kPointTolerance;

// A device unit in plot coordinates: a screen pixel is 0.29 mm; raster
// pictures plot in pixels.
float startAngle(const Item& item) {
  if (const BezierItem* b = asBezier(&item)) {
    // A control point lying on the start gives no direction, and atan2(0, 0) would answer 0
    // whatever the curve does, so the far end point stands in for it.
    const Point2D to = pointDistance(b->start, b->control1) > 0.0f ? b->control1 : b->end;
    return std::atan2(to.y - b->start.y, to.x - b->start.x);
  }
  return segmentStartTangentAngle(asLine(&item)->geometry);
}

float endAngle(const Item& item) {
  // Mirrors startAngle: the tangent runs from the second control point into the end, or from the
  // start point when that control point coincides with the end. Anything that is not a Bezier must
  // be a line, since asLine is used without a test; drawRulePaths lets only such items into a
  // path.
  if (const BezierItem* b = asBezier(&item)) {
    const Point2D from = pointDistance(b->control2, b->end) > 0.0f ? b->control2 : b->start;
    return std::atan2(b->end.y - from.y, b->end.x - from.x);
  }
  return segmentEndTangentAngle(asLine(&item)->geometry);
}

bool longEnough(const Item& item) {
  if (const LineItem* line = asLine(&item)) return line->geometry.length >= kShortestRule;
  // A Bezier that returns to its start has no chord, so the distance to its first control point
  // can keep it as well.
  if (const BezierItem* b = asBezier(&item)) return pointDistance(b->start, b->end) >= kShortestRule ||
                                                    pointDistance(b->start, b->control1) >= kShortestRule;
  return false;
}

// The markers of one path: its lines in order, already under the placement.
bool markRulePath(EngineView* view, PlotContext* plot, const std::vector<Item*>& path) {
  if (path.empty()) return false;
  const Item& first = *path.front();
  const Item& last = *path.back();
  const Point2D start = asLine(&first) ? asLine(&first)->geometry.start : asBezier(&first)->start;
  const Point2D end = asLine(&last) ? asLine(&last)->geometry.end : asBezier(&last)->end;
  // On other devices nothing is drawn, yet the path still counts as marked; only an empty path
  // answers false.
  if (plot->mode != kDeviceModeScreen || !plot->surface) return true;
  const float a = startAngle(first);
  const float b = endAngle(last);
  drawRotatedMarker(*plot->surface, view, start, Point2D{std::cos(a), std::sin(a)}, kRulePathStartColour, kStartMarker);
  drawRotatedMarker(*plot->surface, view, end, Point2D{std::cos(b), std::sin(b)}, kRulePathEndColour, kEndMarker);
  return true;
}

}  // namespace

float dieWasteMargin(EngineContext* workspace) {
  float value = 0.0f;
  if (workspace)
    getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "DPRS.WASEFR", value);
  clearStatus(engineStatus());
  // The unit factor is applied before the limit is tested: 0.05 with a factor of 25.4 gives 1.27
  // and is kept, while with a factor of 1 it falls back to the default. A missing variable leaves
  // 0 and falls back too. The default itself is not multiplied by the factor.
  const float scaled = workspace ? value * workspace->unitFactor : 0.0f;
  return scaled < 0.1f ? kDefaultWasteMargin : scaled;
}

void widenViewBoxForDie(EngineContext* workspace, PlotContext* plot, const SectionCursor& cursor,
                        const ItemListEntry* itemList, const Transform2D& placement) {
  if (!itemList) {
    growBox(plot->viewBox, dieWasteMargin(workspace) * placementScale(placement), &plot->viewBox);
    return;
  }
  BoundingBox listed;
  ItemScan* scan = nullptr;
  startItemScan(cursor, nullptr, itemList, false, placement, 2, &scan);
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    if (item->kind != ItemKind::End && item->kind != ItemKind::Section) {
      BoundingBox one;
      itemBox(item, &one);
      unionBox(one, &listed);
    }
    freeItem(&item);
  }
  endItemScan(&scan);
  clearStatus(engineStatus());
  // Only the listed items' area stays in view. The margin is not added on this path.
  plot->viewBox = intersection(plot->viewBox, listed);
}

int drawHoleClearances(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  if (!workspace || !workspace->root || isSectionEmptyByPath(workspace, "DIE:FIXED")) return 0;
  ItemTreeNode* fixed = lookupSection(workspace, workspace->root, "DIE:FIXED");
  ItemTreeNode* holes = lookupSection(workspace, workspace->root, "DIE:RHOLE");
  if (!fixed || !holes) return 0;
  BoundingBox fixedBox;
  transformBox(placement, fixed->box, &fixedBox);
  // The cut box is in placed coordinates, as the clip box is. If it has no width or no height, no
  // disc could show and the hole lines are not even read.
  const BoundingBox cutBox = intersection(fixedBox, plot->clipBox);
  if (cutBox.xmin >= cutBox.xmax || cutBox.ymin >= cutBox.ymax) return 0;
  // The margin stays unscaled here because the circle is built in section coordinates and
  // clipAreaToBox receives the placement along with it.
  const float radius = dieWasteMargin(workspace);
  int drawn = 0;
  for (const std::vector<SegmentGeom>& chain : closedChains(holeLines(workspace, holes))) {
    // The disc is centred on the middle of the chain's box: a hole spanning x 10 to 30 and y 0 to
    // 40 gets its disc at (20, 20), whatever its outline.
    const BoundingBox box = chainBox(chain);
    ItemListPtr circle(
        makeCircleItem(Point2D{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}, radius, kClearanceLineType));
    ItemListPtr area = clipAreaToBox(placement, cutBox, circle.get());
    // A disc with nothing left after the cut is not counted, so the double fill passes on to the
    // first one that is really drawn.
    if (!area) continue;
    // The first fill is drawn twice, as every overlay fill is.
    for (int k = drawn == 0 ? 2 : 1; k > 0; --k) fillOutlinesInColour(view, plot, area.get(), kHoleClearanceColour);
    ++drawn;
  }
  return drawn;
}

int drawGridNumbers(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                    const DisplaySettings& settings) {
  if (!workspace || !workspace->root) return 0;
  ItemTreeNode* grid = lookupSection(workspace, workspace->root, "BLKFRAME:GRID");
  if (!grid) return 0;
  int written = 0;
  for (int n = 1; n <= kLastGridNumber; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "N%d", n);
    ItemTreeNode* cell = lookupSection(workspace, grid, name);
    // Numbering has to run without a break: with N1, N2 and N4 present only 1 and 2 are written. A
    // cell with an empty box is passed over without ending the run.
    if (!cell) break;
    if (boxIsVoid(cell->box)) continue;
    BoundingBox placed;
    transformBox(placement, cell->box, &placed);
    const Point2D centre{(placed.xmin + placed.xmax) / 2, (placed.ymin + placed.ymax) / 2};
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    PlotTextStyle style;
    style.size = settings.gridNumberSize;
    drawPlotText(view, plot, text, centre, style, kGridNumberPen);
    ++written;
  }
  clearStatus(engineStatus());
  return written;
}

int drawTemporaryDimensions(EngineContext* workspace, EngineView* view, PlotContext* plot,
                            const Transform2D& placement) {
  if (!workspace || !workspace->root) return 0;
  ItemTreeNode* section = lookupSection(workspace, workspace->root, "TEMPDIMS");
  if (!section) {
    // Switching the view's flag off here is a lasting side effect, not just an early return.
    if (view) view->showTemporaryDimensions = 0;
    return 0;
  }
  int drawn = 0;
  ItemWalk* walk = startSectionWalk(workspace, section, placement);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    BoundingBox box;
    // END and SECTION items keep the empty starting box, so they fall through to the branch that
    // frees them.
    if (item->kind != ItemKind::End && item->kind != ItemKind::Section) itemBox(item, &box);
    if (!boxIsVoid(box) && overlaps(box, plot->viewBox)) {
      // On a non-zero answer the copy is freed here; on zero this loop does not touch it again.
      // The dimension is counted either way.
      if (drawItemByKind(workspace, view, plot, ClipRecord{}, true, item, kTemporaryDimensionPen, nullptr) != 0)
        freeItem(&item);
      ++drawn;
    } else {
      freeItem(&item);
    }
  }
  endItemWalk(&walk);
  return drawn;
}

LineItem* makeCircleItem(Point2D centre, float radius, int16_t lineType) {
  // Start and end are the same point, so the line has no chord and the sweep has to say that it is
  // a full turn. The length is set to match: a radius of 10 gives about 62.8.
  LineItem* circle = makeLine(Point2D{centre.x + radius, centre.y}, Point2D{centre.x + radius, centre.y});
  SegmentGeom& g = circle->geometry;
  g.centre = centre;
  g.radius = radius;
  g.sweep = 2.0f * static_cast<float>(M_PI);
  g.length = radius * g.sweep;
  circle->typeCode = lineType;
  return circle;
}

void fillOutlinesInColour(EngineView* view, PlotContext* plot, const Item* list, pal::COLORREF colour) {
  if (!plot || plot->mode != kDeviceModeScreen || !plot->surface) return;
  PlotGlobals& g = plotGlobals();
  // The colour lock is shared by all plotting, so its earlier state is saved and put back after
  // the fill. The early return above comes before any of this is changed.
  const uint8_t locked = g.penColourLocked;
  const int16_t lockedNumber = g.lockedColourNumber;
  beginAreaFill(plot);
  plot->surface->SetPenColour(colour);
  g.penColourLocked = 1;
  g.lockedColourNumber = 0;
  for (const Item* item = list; item; item = item->next) {
    if (const LineItem* line = asLine(item)) {
      drawLineBuffered(view, plot, line->geometry, 1);
    } else if (const BezierItem* b = asBezier(item)) {
      drawBezierSegments(view, plot, {b->start, b->control1, b->control2, b->end}, 1);
    }
  }
  endAreaFill(plot);
  g.penColourLocked = locked;
  g.lockedColourNumber = lockedNumber;
  // The reset comes last, after the caller's own lock state is back in force.
  resetPlotColour(plot);
}

}  // namespace engine

namespace engine {

int drawRulePaths(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  if (!workspace || !workspace->root) return 0;
  ItemTreeNode* rules = lookupSection(workspace, workspace->root, "RULEPATH:RULE");
  if (!rules) return 0;
  ItemWalk* walk = startSectionWalk(workspace, rules, placement);
  // The window has to be set before the first item is taken, as it decides what the walk yields.
  if (walk) setWalkWindow(plot->viewBox, walk);
  int marked = 0;
  // If the rule section's own SECTION comes first, top is 1. A path's SECTION then raises depth to
  // 2 and its END brings it back to 1, which finishes the path. The rule section's END leaves
  // depth at 0 and finishes nothing. Sections nested deeper end above top, so their lines join the
  // path around them.
  int depth = 0;
  int top = -1;  // the depth of the paths
  std::vector<Item*> path;
  // The path holds its items until the markers are drawn, because both ends are read from them;
  // only then are they freed. Calling this with an empty path does nothing, so the call after the
  // loop needs no test.
  auto finish = [&]() {
    if (markRulePath(view, plot, path)) ++marked;
    for (Item* item : path) freeItem(&item);
    path.clear();
  };
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    // A windowed walk yields the rule section's own SECTION first: the paths
    // lie one level below it.
    if (top < 0) top = item->kind == ItemKind::Section ? 1 : 0;
    if (item->kind == ItemKind::Section) {
      ++depth;
      freeItem(&item);
      continue;
    }
    if (item->kind == ItemKind::End) {
      if (--depth == top) finish();
      freeItem(&item);
      continue;
    }
    if (isLineKind(item->kind) && longEnough(*item)) {
      path.push_back(item);
      if (depth == top) finish();  // a path of one item
    } else {
      freeItem(&item);
    }
  }
  endItemWalk(&walk);
  finish();
  clearStatus(engineStatus());
  return marked;
}

}  // namespace engine
