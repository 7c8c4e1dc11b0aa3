/*
 * Supplies the small decisions a path trace needs at junctions and gaps, and starts such a trace
 * over an item tree. Bridges and the lines reached through them are marked by reserved type codes
 * in the traced list itself, so the order of those codes matters to the tests here. The two tree
 * entry points end in followPath, which receives its gap as an argument; the stored follow gap is
 * separate state, reached only through its getter and setter.
 */
#include "engine/kernel/path_follow.h"

#include <cmath>

#include "engine/base/bridge_set.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/path_tracer.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;

float followGap = kPointTolerance;

// Two traced pieces that lie on each other the same way round.
bool sameTracedGeometry(const SegmentGeom& a, const SegmentGeom& b) {
  if (!pointsWithin(a.start, b.start, kTol) || !pointsWithin(a.end, b.end, kTol)) return false;
  if (std::fabs(a.radius - b.radius) > kTol) return false;
  // Radii already agree here, so straight pieces need no more. Arcs do: a 90 degree arc and the
  // -270 degree one on the same circle share both ends and the radius.
  return isStraight(a) || std::fabs(a.sweep - b.sweep) <= 1e-5f;
}

}  // namespace

bool joinAtCrossing(LineItem& before, LineItem& after, float reach) {
  SegmentIntersection cross;
  cross.segA = before.geometry;
  cross.segB = after.geometry;
  // Both segments are extended without limit, since across a gap they normally don't touch.
  cross.unboundedA = cross.unboundedB = 1;
  computeSegmentIntersection(cross);
  if (cross.count <= 0) return false;  // parallel, concentric or apart
  Point2D x = cross.hitA1;
  if (cross.count > 1 && pointDistance(cross.hitA2, before.geometry.end) < pointDistance(x, before.geometry.end))
    x = cross.hitA2;
  // With before from (0,0) to (10,0) and after from (10.1,0.1) to (10.1,5), the crossing is
  // (10.1,0), 0.1 from both ends, so a reach of 0.2 joins them.
  if (pointDistance(x, before.geometry.end) > reach || pointDistance(x, after.geometry.start) > reach) return false;
  if (pointDistance(before.geometry.start, x) <= kTol || pointDistance(x, after.geometry.end) <= kTol) return false;
  // Trimming is done on copies, so a refusal for a piece that became too short leaves both lines
  // untouched.
  SegmentGeom a = before.geometry, b = after.geometry;
  moveSegmentEnd(kMoveEnd, x, a);
  moveSegmentEnd(kMoveStart, x, b);
  if (a.length <= kTol || b.length <= kTol) return false;
  before.geometry = a;
  after.geometry = b;
  return true;
}

float currentFollowGap() { return followGap; }

bool pathRepeats(const Item* traced, const Item* current) {
  const LineItem* now = asLine(current);
  if (!now) return false;
  int run = 0;
  for (const Item* i = traced; i && i != current; i = i->next) {
    // Any other type resets the run. Ten such items directly before current, plus current itself,
    // make 11 and count as a repeat.
    run = i->typeCode == kNoRepeatType ? run + 1 : 0;
    const LineItem* earlier = asLine(i);
    if (earlier && sameTracedGeometry(earlier->geometry, now->geometry)) return true;
  }
  if (current->typeCode == kNoRepeatType) ++run;
  return run > 10;
}

void conToLineItem(Item** item) {
  if (!*item || (*item)->kind != ItemKind::Con) return;
  const auto* con = static_cast<const ConItem*>(*item);
  LineItem* line = newItemOf<LineItem>();
  conToSegment(*con, &line->geometry);
  const EngineContext* workspace = currentWorkspace();
  line->typeCode = workspace ? workspace->textDefaults.lineType : int16_t(1);
  line->pointage = workspace ? workspace->textDefaults.pointage : int16_t(2);
  line->number = con->number;
  line->subtype = con->subtype;
  // The link is copied before the old item is freed. Only the caller's pointer is redirected, so
  // another pointer to the old item, such as a list tail, would be left dangling.
  line->next = con->next;
  freeItem(item);
  *item = line;
}

void addGapBridge(PathGapStep& step) {
  Item* copy = copyItem(step.current);
  // The copy is unlinked, and converted if needed, so the traced item it came from stays as it is.
  copy->next = nullptr;
  conToLineItem(&copy);
  LineItem* line = asLine(copy);
  if (!line) {  // a curve: a plain line with its attributes
    line = newItemOf<LineItem>();
    line->number = copy->number;
    line->subtype = copy->subtype;
    if (copy->kind == ItemKind::Bezier) line->pointage = static_cast<const BezierItem*>(copy)->pointage;
    freeItem(&copy);
  }
  releaseBridgeSet(line->bridges);
  line->bridges = nullptr;
  line->bridgeMode = 0;
  segmentFromPoints(step.from, step.to, &line->geometry);
  line->typeCode = kGapBridgeType;
  appendWithTail(line, step.traced, step.tail);
  // The less-than test spares items of kNoRepeatType, which is one higher, so pathRepeats can
  // still count them.
  if (LineItem* reached = asLine(step.reached); reached && reached->typeCode < kBridgedReachType)
    reached->typeCode = kBridgedReachType;
}

void setCurrentFollowGap(float gap) { followGap = gap; }

// Orders directions without trigonometry: 45 degrees gives 1, 135 gives 3, 225 gives 5 and 315
// gives 7.
float pseudoAngle(float c, float s) {
  if (s >= 0.0f) return c >= 0.0f ? s + 1.0f - c : 3.0f - s - c;
  return c <= 0.0f ? 5.0f - s + c : s + 7.0f + c;
}

float curvatureKey(const SegmentGeom& g, int turnSide) {
  if (isStraight(g)) return 0.0f;
  // Both formulas give 1 at radius 1, so a tighter arc gets the larger key throughout: radius 4
  // gives 0.25, radius 0.5 gives 1.5. After scaling the size stays below 0.2.
  float k = g.radius <= 1.0f ? 2.0f - g.radius : 1.0f / g.radius;
  if (g.sweep < 0.0f) k = -k;
  return k * (turnSide ? 0.1f : -0.1f);
}

Item* followPathFromSection(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                            float gap) {
  return followPathFromSectionMode(tree, start, angle, end, turnSide, gap, kFollowToEnd);
}

Item* followPathFromSectionMode(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                                float gap, int mode) {
  if (!tree) return nullptr;
  SectionCursor cursor;
  cursor.workspace = currentWorkspace();
  cursor.section = const_cast<ItemTreeNode*>(tree);
  return followPath(cursor, nullptr, start, angle, end, turnSide, mode, gap);
}

}  // namespace engine
