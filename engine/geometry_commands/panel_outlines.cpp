/*
 * Traces the closed loop round a point, tests it, and combines or offsets such loops as plain item
 * lists. A trace is accepted once it has no gaps and encloses enough area for its length. The sign
 * of that area then tells whether it ran round the outside, in which case it is traced again from
 * just inside. The tracing routines clear the engine status after each try, so callers learn of a
 * failure from the result alone. Two lookups of layer classes close the file.
 */
#include "engine/geometry_commands/panel_outlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/trace_at_point.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

constexpr float kJoinTolerance = kPointTolerance;
// Both are lengths in drawing units: how far a foot must lie from an item's ends, and how far the
// new trace point is moved off the item.
constexpr float kRetraceEndMargin = 0.02f;
constexpr float kRetraceInset = 0.02f;

bool isPath(const Item* item) {
  return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
}

}  // namespace

// Only neighbours in list order are compared, so a run is not tested for closing on itself. The
// rest is saved before the link is cut, as the next run starts there.
std::vector<Item*> splitClosedRuns(Item* list) {
  std::vector<Item*> runs;
  Item* head = list;
  while (head) {
    Item* last = head;
    while (last->next && pointsWithin(pathEnd(*last), pathStart(*last->next), kJoinTolerance))
      last = last->next;
    Item* rest = last->next;
    last->next = nullptr;
    runs.push_back(head);
    head = rest;
  }
  return runs;
}

bool isCoatingLineType(int16_t lineType) {
  return lineType == kOutsideCoatingType || lineType == kInsideCoatingType;
}

double listSignedArea(const Item* list) {
  return list ? itemListSignedArea(list) : 0.0;
}

float listLength(const Item* list) {
  return list ? itemListLength(list) : 0.0f;
}

// Items of other kinds are passed over, so the path items either side of one are compared
// directly. Three joined lines that do not return to their start count one break, from the closing
// pair.
int countListBreaks(const Item* list) {
  int breaks = 0;
  const Item* first = nullptr;
  const Item* last = nullptr;
  for (const Item* item = list; item; item = item->next) {
    if (!isPath(item)) continue;
    if (!first) first = item;
    if (last && !pointsWithin(pathEnd(*last), pathStart(*item), kJoinTolerance)) ++breaks;
    last = item;
  }
  if (first && last && !pointsWithin(pathEnd(*last), pathStart(*first), kJoinTolerance)) ++breaks;
  return breaks;
}

// The absolute area lets clockwise loops pass too. A strip 100 by 0.05 has area 5 against 0.03 *
// 200.1 = 6.003 and is degenerate; at 100 by 2 it has 200 against 6.12 and is kept.
bool isDegenerateOutline(const Item* list) {
  if (!list) return true;
  return std::fabs(listSignedArea(list)) < 0.03 * double(listLength(list));
}

// A half circle of radius 10 gives 20 + 10 = 30, since its middle point is counted. A Bezier
// counts by its ends alone, so its bulge may be missed.
float boxMeasure(const Item* list) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  bool any = false;
  for (const Item* item = list; item; item = item->next) {
    if (!isPath(item)) continue;
    // Ends and the middle: enough for the measure the acceptance tests use.
    Point2D pts[3] = {pathStart(*item), pathEnd(*item), pathEnd(*item)};
    if (const LineItem* line = asLine(item))
      pointAtDistanceOnSegment(line->geometry, line->geometry.length * 0.5f, pts[2]);
    for (const Point2D& p : pts) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    any = true;
  }
  return any ? (x1 - x0) + (y1 - y0) : 0.0f;
}

Item* traceLoopAroundPoint(EngineContext* workspace, ItemTreeNode* section, Point2D point,
                           const ItemFilter* filter) {
  EngineGlobals& g = engineGlobals();
  for (float gap : kLoopTraceGaps) {
    // Each gap starts from the caller's point, whatever the previous try did to its copy.
    Point2D start = point;
    Item* loop = followPathAtPoint(workspace, section, start, filter, gap, true);
    clearStatus(g);
    if (loop && countListBreaks(loop) == 0 && !isDegenerateOutline(loop)) return loop;
    freeItemList(&loop);
  }
  return nullptr;
}

bool retraceInsideLoop(EngineContext* workspace, ItemTreeNode* section, const ItemFilter* filter,
                       Point2D point, Item** loop) {
  EngineGlobals& g = engineGlobals();
  clearStatus(g);
  if (!loop || !*loop) return false;
  const LineItem* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Item* item = *loop; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    Point2D foot;
    float along = 0.0f, distance = 0.0f;
    nearestPointOnPath(*item, point, foot, along, distance);
    // A foot at an end means the point is nearest a corner, where a step to the side may miss the
    // region. On an item of length 10 the foot must lie between 0.02 and 9.98; items shorter than
    // 0.04 never qualify.
    if (along < kRetraceEndMargin || along > line->geometry.length - kRetraceEndMargin) continue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = line;
    }
  }
  if (!best) return false;
  const SegmentGeom geometry = best->geometry;
  for (float t : {0.5f, 0.3f, 0.7f}) {
    Point2D on, tangent;
    pointAtDistanceOnSegment(geometry, geometry.length * t, on);
    tangentAtDistance(geometry, geometry.length * t, tangent);
    // The region of a clockwise loop lies right of its travel.
    const Point2D inside{on.x + tangent.y * kRetraceInset, on.y - tangent.x * kRetraceInset};
    Item* again = traceLoopAroundPoint(workspace, section, inside, filter);
    clearStatus(g);
    if (again && listSignedArea(again) > 0.0) {
      // The old loop is freed only once its replacement is in hand, so after a failure the caller
      // still owns the unchanged clockwise loop.
      freeItemList(loop);
      *loop = again;
      return true;
    }
    freeItemList(&again);
  }
  return false;
}

Item* tracePanelAtPoint(EngineContext* workspace, ItemTreeNode* section, Point2D point,
                        const ItemFilter* filter) {
  Item* loop = traceLoopAroundPoint(workspace, section, point, filter);
  // The result of the retrace is not checked: if it fails, the clockwise loop is returned, and a
  // caller that needs a counterclockwise one must test the area's sign.
  if (loop && listSignedArea(loop) < 0.0) retraceInsideLoop(workspace, section, filter, point, &loop);
  return loop;
}

Item* combineOutlines(const Item* a, const Item* b, int16_t type) {
  // An empty operand gives null for every type, so a union or difference with nothing does not
  // return the other list.
  if (!a || !b) return nullptr;
  Loop* loops = nullptr;
  combineClosedLists(a, b, type, &loops);
  Item* out = nullptr;
  for (Loop* loop = loops; loop; loop = loop->next) {
    Item* items = nullptr;
    if (loop->tree) {
      collectItemNodes(loop->tree, &items);
      // The result is built from copies because the loops are freed below.
      items = copyItemList(items);
    } else {
      items = copyItemList(loop->items);
    }
    appendItemChain(items, &out);
  }
  freeLoopList(&loops);
  return out;
}

Item* offsetOutlineCopy(const Item* list, float d) {
  if (!list) return nullptr;
  Item* out = nullptr;
  for (Item* run : splitClosedRuns(copyItemList(list))) {
    // Each run is offset on its own, and a distance within the join tolerance leaves a plain copy.
    if (std::fabs(d) > kJoinTolerance) offsetClosedList(d, kOffsetSharpCorners, &run);
    appendItemChain(run, &out);
  }
  return out;
}

void orientCounterclockwise(Item** list) {
  if (list && *list && listSignedArea(*list) < 0.0) reverseItemChain(list);
}

}  // namespace engine

namespace engine {

int16_t layerSectionClass(EngineContext* workspace, int layer) {
  // Null workspace, missing section and missing record all give 0, the same value a section of
  // class 0 gives.
  ItemTreeNode* section = workspace ? findLayerSection(workspace, layer) : nullptr;
  return section && section->record ? section->record->sectionClass : 0;
}

int16_t currentLayerClass(EngineContext* workspace) {
  return workspace ? layerSectionClass(workspace, workspace->currentLayer) : 0;
}

}  // namespace engine
