/*
 * Measures geometry for the front end, from single segments up to whole designs. Segment questions
 * are computed straight from the arguments, and the nearest-crossing variants all go through
 * nearestCrossing, so they share one tolerance. Functions that walk a design run inside callEntry
 * and clear the status code afterwards, so a failed step does not linger for later calls. Items
 * that a walk or an outline hands back are held by owning pointers and freed unless they are
 * passed on.
 */
#include "frontend/measure_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/rule_lengths.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/kernel/loops.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/walks/item_walk.h"
#include "frontend/entry_forms.h"
#include "frontend/layer_dialog_entries.h"
#include "frontend/selection_move_entries.h"

namespace engine {

namespace {
constexpr float kCrossingTolerance = kPointTolerance;
}  // namespace

void engineLineBridgeLayout(const Item* item, BridgeLayout& out) {
  if (item == nullptr) {
    // A null item overwrites the output with a default layout, so nothing from an earlier call
    // remains.
    out = BridgeLayout{};
    return;
  }
  lineBridgeLayout(item, out);
}

bool engineIsReservedLineType(EngineContext* workspace, int16_t lineType) {
  EngineLockGuard lock(engineLock());
  int16_t base = lineType;
  if (lineType >= 41 && lineType <= 79) {
    const LineTypeEntry* entry = workspace ? findLineType(workspace, lineType) : nullptr;
    // A user type without an entry, or asked about without a workspace, is judged as type 1: an
    // undefined 45 gives the same answer as 1.
    base = entry ? entry->baseType : int16_t(1);
  } else {
    base = baseLineType(lineType);
  }
  return isReservedLineType(base);
}

float engineSegmentStartAngle(const SegmentGeom& segment) { return segmentStartTangentAngle(segment); }

float engineSegmentEndAngle(const SegmentGeom& segment) { return segmentEndTangentAngle(segment); }

// The output needs room for two points; the return value tells how many were filled.
int engineIntersectSegments(const SegmentGeom& a, const SegmentGeom& b, Point2D out[2]) {
  return intersectSegmentsBounded(a, b, kCrossingTolerance, out);
}

namespace {

// The crossing nearest the point, within the window when one is given.
int nearestCrossing(const SegmentGeom& a, const SegmentGeom& b, Point2D near, float window, Point2D* out) {
  Point2D hits[2];
  const int count = engineIntersectSegments(a, b, hits);
  // Minus one means no crossing yet. The strict comparison below keeps the first of two equally
  // near crossings.
  int best = -1;
  for (int i = 0; i < count; ++i)
    if (best < 0 || pointDistance(hits[i], near) < pointDistance(hits[best], near)) best = i;
  // A negative window sets no limit, and a distance equal to the window still counts. With
  // crossings 3 and 5 away, a window of 3 accepts the first and a window of 2 gives 0, leaving the
  // output untouched.
  if (best < 0 || (window >= 0.0f && pointDistance(hits[best], near) > window)) return 0;
  if (out) *out = hits[best];
  return 1;
}

constexpr float kNoWindow = -1.0f;

}  // namespace

int engineIntersectSegmentsAt(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out) {
  return nearestCrossing(a, b, near, kNoWindow, out);
}

int engineIntersectAtPoint(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out) {
  return nearestCrossing(a, b, near, kNoWindow, out);
}

int engineIntersectCurvesAt(SegmentGeom a, SegmentGeom b, Point2D near, float window, Point2D* out) {
  // A negative window from the caller would read as no limit, so it is raised to 0: -2 then
  // accepts only a crossing exactly at the point.
  return nearestCrossing(a, b, near, window < 0.0f ? 0.0f : window, out);
}

void engineItemLengths(EngineContext* workspace, const Item* list, std::vector<float>* lengths) {
  if (!lengths) return;
  lengths->clear();
  callEntry(kContext, workspace, nullptr, [&] {
    // One length per item in list order, so index i belongs to the i-th item; a null list leaves
    // the vector empty.
    for (const Item* item = list; item; item = item->next) lengths->push_back(itemLength(item));
  });
}

namespace {

bool isTextOrDimension(const Item* item) {
  // The range test relies on the order of the enumeration: a kind inserted between Distance and
  // Diameter would count as a dimension.
  return item->kind == ItemKind::Text || (item->kind >= ItemKind::Distance && item->kind <= ItemKind::Diameter);
}

}  // namespace

// Makes one walk from the cursor serve several results: the returned box covers every item with a
// box, while text and dimensions also feed their own box, the number list and a list of copies
// used for marking.
BoundingBox engineCollectTextItems(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                                   BoundingBox* textBox, std::vector<int16_t>* marked, ItemList* record) {
  BoundingBox box;
  resetBox(&box);
  if (textBox) resetBox(textBox);
  if (marked) marked->clear();
  callEntry(kContext, workspace, view, [&] {
    EngineStatus& g = engineStatus();
    // A status left from before skips the walk; it is cleared, and the caller gets empty boxes and
    // no numbers.
    if (!g.statusCode.isBlank()) {
      g.statusCode.clear();
      return;
    }
    ItemFilter all;
    initItemFilter(&all);
    ItemWalk* walk = nullptr;
    ItemListPtr copies;
    Item* last = nullptr;
    (void)startItemWalk(cursor, nullptr, kPointTolerance, &all, true, identityTransform(), true, &walk);
    while (walk) {
      Item* item = nextWalkItem(&walk);
      if (!item) break;
      // Takes ownership at once, so the item is freed on each way out of this pass unless it is
      // released into the copies below.
      ItemPtr owned(item);
      if (item->kind == ItemKind::End) continue;
      BoundingBox one;
      itemBox(item, &one);
      // Items without an extent are left out of the union.
      if (!isBoxEmpty(one)) unionBox(one, &box);
      if (isTextOrDimension(item)) {
        if (textBox && !isBoxEmpty(one)) unionBox(one, textBox);
        if (marked) marked->push_back(item->number);
        // The walk's copy joins the list of copies.
        Item* copy = owned.release();
        copy->next = nullptr;
        if (last) last->next = copy; else copies.reset(copy);
        last = copy;
      }
      // An error ends the walk early, but what was gathered so far is kept and the copies are
      // still marked.
      if (!g.statusCode.isBlank()) break;
    }
    // nextWalkItem gets the address of the walk and may clear it; only a walk that is still open
    // needs ending.
    if (walk) endItemWalk(&walk);
    resetItemFilter(&all);
    g.statusCode.clear();
    // Runs after the status is cleared, so marking does not start with an error from the walk. The
    // copies remain owned here and are freed afterwards.
    if (record) (void)engineMarkItemsInRecord(workspace, view, copies.get(), cursor, record);
  });
  return box;
}

bool engineDesignRuleLengths(EngineContext* workspace, EngineView* view, std::string_view path, double* length) {
  if (length) *length = 0.0;
  if (!workspace || !length) return false;
  return callEntry(kContext, workspace, view, [&] {
    SectionCursor design;
    platform::StatusWord status;
    // The path is looked up from the current section and passed with its length, so it needs no
    // terminator. A failure lands in the local status word and leaves the length at 0.
    resolveSectionPathTo(path.data(), static_cast<int>(path.size()), workspace->currentSection, &design, &status);
    if (!status.isBlank() || !design.section) return false;
    ItemFilter all;
    initItemFilter(&all);
    *length = ruleLengthSum(design, &all, 0, 0, false, 0);
    resetItemFilter(&all);
    engineStatus().statusCode.clear();
    return true;
  });
}

namespace {

// The gap the highlight loops of a measured design close.
constexpr float kHighlightLoopGap = 0.254f;
constexpr int16_t kOuterHighlight = 22;
constexpr int16_t kHoleHighlight = 23;

// The view's highlight loops become the closed loops of the lines, arcs and
// curves of the workspace's current item type.
void highlightTypeLoops(EngineContext* workspace, EngineView* view) {
  // The old loops go first, so a workspace without a root leaves the view with no highlight. The
  // view itself must not be null, which the caller checks.
  freePartHighlightLoops(view);
  if (!workspace || !workspace->root) return;
  const int type = engineGetCurrentItemType(workspace);
  engineStatus().statusCode.clear();
  ItemListPtr paths(collectDesignPaths(workspace, workspace->root, -1, nullptr, identityTransform()));
  Item* ofType = nullptr;
  // The tail is the address of the pointer to fill next, which keeps the order without a special
  // case for the first item. With current type 1, a list of types 1, 2, 1 keeps the first and
  // third items and frees the second.
  Item** tail = &ofType;
  for (Item* item = paths.release(); item;) {
    // Read before the link is cut, since the item may be freed in this pass.
    Item* next = item->next;
    item->next = nullptr;
    if (item->typeCode == type) {
      *tail = item;
      tail = &item->next;
    } else {
      ItemPtr dropped(item);
    }
    item = next;
  }
  LoopSearch search;
  (void)findLoops(7, kHighlightLoopGap, &ofType, &search, servicesOf(workspace).selfOverlapCheck);
  // The search hands back its gap lines as a separate list; the owner frees them on return.
  ItemListPtr gaps(search.gapLines);
  for (const Loop* loop = search.loops; loop; loop = loop->next) {
    // Other kinds of loop, which are not closed outlines or holes, get no highlight.
    if (loop->kind != kLoopOuter && loop->kind != kLoopHole) continue;
    PartHighlightLoop highlight;
    highlight.part = 0;
    highlight.kind = loop->kind == kLoopOuter ? kOuterHighlight : kHoleHighlight;
    // Copied because the loops are freed below while the view keeps its highlights.
    highlight.items = copyItemList(loop->items);
    view->partHighlightLoops.push_back(highlight);
  }
  freeLoopList(&search.loops);
  engineStatus().statusCode.clear();
}

}  // namespace

bool enginePartAreaAndLength(EngineContext* workspace, EngineView* view, float* area, float* netArea,
                             float* cutLength, Item** loops) {
  if (loops) *loops = nullptr;
  float gross = 0.0f, net = 0.0f;
  Item* outline = nullptr;
  const bool closed = callEntry(kContext, workspace, view, [&] {
    const bool result = partAreaAndLength(workspace, 0, &gross, &net, &outline);
    // A caller that asks for the loops gets them and the view's highlights stay as they are;
    // otherwise the highlights are rebuilt.
    if (!loops && view) highlightTypeLoops(workspace, view);
    return result;
  });
  // Frees the outline at the end unless the caller asked for it, in which case ownership passes
  // on.
  ItemListPtr owned(outline);
  float length = 0.0f;
  // The length adds up every item of the outline, whether or not the part turned out closed.
  for (const Item* item = owned.get(); item; item = item->next) length += itemLength(item);
  if (area) *area = gross;
  if (netArea) *netArea = net;
  if (cutLength) *cutLength = length;
  if (loops) *loops = owned.release();
  return closed;
}

}  // namespace engine
