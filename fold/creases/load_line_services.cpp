/*
 * Geometry and classification helpers that work on item lists and on sections met during a walk.
 * The list functions read their input as const, do their work on copies and hand results back as
 * owning pointers, null meaning failure or nothing left. Offsetting is layered: the general offset
 * falls back to the open one in partial steps, and the open one retries on progressively reduced
 * copies. Calls to the section mapper must follow the walk's order, because a level it stores at
 * one section decides how later sections are treated.
 */
#include "fold/creases/load_line_services.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/type_params.h"
#include "engine/context/view.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/layers/board_record.h"
#include "engine/plot_output/style_sets.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "fold/creases/fold_queries.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int16_t kPrintImageType = 14;
constexpr float kTightCaliperShare = 1.5f;
constexpr float kStraightenShare = 0.1f;
constexpr float kFirstRemoval = 0.4f;
// Colours (0xBBGGRR) of a load's marked sections without a view.
constexpr uint32_t kLayerColourStandIn = 0xFF00;
constexpr uint32_t kPrintAreaColourStandIn = 0xFF0000;
constexpr int16_t kPrintAreaLineType = 20;
constexpr float kLayerStrokeWidth = 0.712f;

// Arcs and straight segments share the Line kind; a radius above zero is what tells them apart, so
// the kind must be tested before the cast.
bool isArc(const Item* item) {
  return item->kind == engine::ItemKind::Line && static_cast<const LineItem*>(item)->geometry.radius > 0.0f;
}

// A copy of the item with a Bezier replaced by its arcs.
engine::ItemListPtr copyAsArcs(const Item* item) {
  if (item->kind != engine::ItemKind::Bezier) return engine::ItemListPtr(engine::copyItem(item));
  const auto* curve = static_cast<const engine::BezierItem*>(item);
  engine::ItemListPtr arcs;
  engine::bezierToArcs(nullptr, kPointTolerance, false, curve->pointage, curve->typeCode, curve->marker, curve->start,
                       curve->control1, curve->control2, curve->end, arcs.head());
  return arcs;
}

// The copy's first item made the straight segment from the copy's start to
// its end; the others freed.
void straightenToFirst(Item** copy) {
  // Both ends are read before the tail is freed, since the end point belongs to the last item.
  const Point2D start = engine::itemListStart(*copy);
  const Point2D end = engine::itemListEnd(*copy);
  Item* rest = (*copy)->next;
  (*copy)->next = nullptr;
  engine::freeItemList(&rest);
  if ((*copy)->kind != engine::ItemKind::Line) {
    LineItem* line = engine::makeLine(start, end);
    line->typeCode = (*copy)->typeCode;
    engine::freeItemList(copy);
    *copy = line;
    return;
  }
  // An item that is already a line is rewritten in place, so its type code and marker survive;
  // only the geometry changes.
  auto* line = static_cast<LineItem*>(*copy);
  (void)engine::segmentFromPoints(start, end, &line->geometry);
}

// offsetOpenList on a copy; null when it fails or leaves nothing.
engine::ItemListPtr plainOpenOffset(float x, const Item* list) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  if (engine::offsetOpenList(x, engine::kOffsetSharpCorners, 0, copy.head()) != engine::kOffsetDone) return nullptr;
  return copy;
}

// A copy without items shorter than the limit, its ends trimmed as
// offsetOpenWithFallback tells, offset by x.
engine::ItemListPtr reducedOpenOffset(float x, float limit, const Item* list) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  removeShortItems(limit, copy.head());
  // The limit is measured after the short items are gone. For x = 2 and a remaining length of 2 it
  // is min(1, 0.8) = 0.8, so a short list is trimmed less eagerly than a long one.
  const float endLimit = std::min(std::fabs(x) / 2.0f, kFirstRemoval * engine::itemListLength(copy.get()));
  if (copy && copy->next && engine::itemLength(copy.get()) < endLimit) engine::deleteFirstItem(copy.head());
  // Tested again because dropping the first item may have left a single one, which must stay
  // whatever its length.
  if (copy && copy->next) {
    Item* last = nullptr;
    engine::lastItem(copy.get(), &last);
    if (engine::itemLength(last) < endLimit) engine::deleteLastItem(copy.head());
  }
  return copy ? plainOpenOffset(x, copy.get()) : nullptr;
}

// The first item below the node (its lowest-numbered leaf's first).
const Item* firstItemBelow(const engine::ItemTreeNode* node) {
  // Descends through first children only and stops at the first node that has leaves of its own.
  while (node) {
    if (engine::leafCount(node) > 0) return engine::leafItem(node, 0);
    node = node->first;
  }
  return nullptr;
}

// The section's colour class for the line type as the view draws it, or for
// the stand-in colour without a view.
int16_t colourClassOfType(engine::EngineContext* workspace, engine::EngineView* view, int16_t lineType,
                          uint32_t standIn) {
  const uint32_t rgb = view ? uint32_t(engine::lineTypeScreenColour(view->display1.plotStyles, lineType, false)) : standIn;
  return colourNumberForRgb(workspace, rgb);
}

}  // namespace

void mapLoadSectionClass(engine::EngineContext* workspace, engine::EngineView* view, engine::SectionItem* section,
                         const engine::ItemWalk* walk, int16_t* level, int16_t* colourClass) {
  if (!section || !walk || !level) return;
  int16_t& cls = section->typeCode;
  if (cls == 24 || cls == 25) {
    cls = 8;
    return;
  }
  // Marks the level directly below this section as the one to recolour: met at walk level 2, it
  // stores 3, and sections at other levels then fall out at the level test further down.
  if (cls == 908 || cls == 909) {
    *level = int16_t(walk->level + 1);
    cls = 0;
    return;
  }
  if (walk->level != *level) return;
  // The colour comes from the first item below the section, or from line type 0 when there is
  // none. This branch returns early, so colourClass is left untouched.
  if (section->name[0] == 'L') {
    const Item* first = firstItemBelow(engine::walkCurrentSection(walk));
    cls = colourClassOfType(workspace, view, first ? first->typeCode : int16_t(0), kLayerColourStandIn);
    section->marginMode = 1;
    section->margin = kLayerStrokeWidth;
    return;
  }
  // Exactly 1000 is replaced first, so the test after it sees the new class; a section that
  // already carried a class above 1000 is reported unchanged.
  if (cls == 1000) cls = colourClassOfType(workspace, view, kPrintAreaLineType, kPrintAreaColourStandIn);
  if (cls > 1000 && colourClass) *colourClass = cls;
}

engine::ItemListPtr splitTightArcs(engine::EngineContext* workspace, int designNumber, const Item* item,
                                   Item** slot) {
  if (!item) return nullptr;
  engine::ItemListPtr copy = copyAsArcs(item);
  if (!copy) return nullptr;
  engine::BoardRecord board;
  (void)engine::getBoardAllowancesScaled(workspace, designNumber > 0 ? designNumber : 0, &board);
  const float caliper = board.caliper;
  const Item* firstArc = copy.get();
  while (firstArc && !isArc(firstArc)) firstArc = firstArc->next;
  if (!firstArc) return copy;
  // The first arc's line type sets the offset for the whole list; later arcs are compared with the
  // same limit.
  const float offset = std::fabs(engine::lineTypeOffset(workspace, caliper, firstArc));
  // With an offset of 0.5 and a caliper of 0.4 the limit is 0.5 + 0.6 = 1.1 less the point
  // tolerance, so an arc of radius 1.0 counts as tight.
  const float limit = offset + kTightCaliperShare * caliper - kPointTolerance;
  const float total = engine::itemListLength(copy.get());
  bool straighten = false;
  for (const Item* piece = copy.get(); piece; piece = piece->next) {
    if (!isArc(piece)) continue;
    const float radius = static_cast<const LineItem*>(piece)->geometry.radius;
    if (radius >= limit) continue;
    // The whole list's length is compared, not the arc's: at radius 1.0 a list shorter than 0.1 is
    // nearly flat and gets straightened. Otherwise the slot receives a copy, and the arc itself
    // stays in the returned list.
    if (total < kStraightenShare * radius)
      straighten = true;
    else if (slot)
      engine::appendItem(slot, engine::copyItem(piece));
  }
  // Left until the loop has ended, because straightening frees the pieces being walked.
  if (straighten) straightenToFirst(copy.head());
  return copy;
}

bool creaseRunsStraight(engine::EngineContext* workspace, const engine::ItemTreeNode* section, const Item* list,
                        Point2D point) {
  if (!section || !list) return false;
  Point2D foot;
  const Item* nearest = nullptr;
  // A distance of 1e29 or more means that no nearest point was found.
  if (engine::nearestPointOnList(list, point, &foot, nullptr, &nearest) >= 1e29f || !nearest) return false;
  const int16_t base = engine::itemBaseLineType(workspace, nearest);
  if (base != 2 && base != 5 && base != 6) return false;
  // Guards the cast below: a curve of an accepted line type still answers false.
  if (nearest->kind != engine::ItemKind::Line) return false;
  Point2D tangent;
  engine::segmentTangentAt(static_cast<const LineItem*>(nearest)->geometry, foot, tangent);
  // From the point round the section back to it, leaving against the
  // crease's tangent.
  engine::ItemListPtr path = engine::followPathBetween(section, point, point, std::atan2(-tangent.y, -tangent.x));
  if (!path) return false;
  // Pieces are merged first so that a straight stretch made of several segments can be judged as
  // one run.
  engine::mergeAndCloseList(path.head(), kPointTolerance, 0);
  engine::SegmentGeom run;
  return nearestStraightRun(workspace, path.get(), point, &run);
}

bool anyMidpointOnList(const Item* a, const Item* b) {
  if (!a) return false;
  for (const Item* item = b; item; item = item->next) {
    if (item->typeCode == kPrintImageType) continue;
    if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    Point2D foot;
    if (engine::nearestPointOnList(a, middle, &foot, nullptr, nullptr) >= 1e29f) continue;
    // The tolerance applies to x and y separately, and one matching midpoint is enough.
    if (std::fabs(foot.x - middle.x) < kPointTolerance && std::fabs(foot.y - middle.y) < kPointTolerance) return true;
  }
  return false;
}

engine::ItemListPtr offsetOpenWithFallback(float x, const Item* list) {
  if (!list) return nullptr;
  if (engine::ItemListPtr out = plainOpenOffset(x, list)) return out;
  if (engine::ItemListPtr out = reducedOpenOffset(x, kFirstRemoval * std::fabs(x), list)) return out;
  return reducedOpenOffset(x, std::fabs(x), list);
}

engine::ItemListPtr offsetWithFallback(float x, const Item* list) {
  if (!list) return nullptr;
  if (engine::ItemListPtr out = engine::offsetListSafe(x, engine::kOffsetSharpCorners, 1, list)) return out;
  // The steps add up to x: for x = 5 they are 2, 2 and 1, each applied to the previous result.
  // Smaller steps also lower the removal limits, and a failed step gives null, never a partly
  // offset list.
  const engine::ItemListPtr first = offsetOpenWithFallback(0.4f * x, list);
  const engine::ItemListPtr second = first ? offsetOpenWithFallback(0.4f * x, first.get()) : nullptr;
  return second ? offsetOpenWithFallback(0.2f * x, second.get()) : nullptr;
}

}  // namespace fold
