// Structural edits of item lists and element-wise list offsets.
#include "engine/kernel/list_editing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace list_editing_test {

// Makes one item fewer than there are points, each joined to the next. The caller owns the chain
// and frees it with freeItemList.
Item* polyline(const std::vector<Point2D>& points) {
  return testkit::path(points, testkit::kMadeLineType);
}

// Collects one start point per item, so the end of the last item is not in the result. Comparing
// these points shows the order of the items and the way each one runs.
std::vector<Point2D> starts(const Item* list) {
  std::vector<Point2D> out;
  for (; list; list = list->next) out.push_back(itemStartPointValue(list));
  return out;
}

TEST(ListEditing, ReversingItemsOfEachKind) {
  ItemPtrOf<BezierItem> curve(newItemOf<BezierItem>());
  curve->start = {0, 0};
  curve->control1 = {1, 2};
  curve->control2 = {3, 2};
  curve->end = {4, 0};
  // A reversed Bezier must swap its control points along with its ends. If only the ends changed
  // places, the curve would take another shape instead of being the same path run backwards.
  EXPECT_EQ(reverseItem(*curve), ItemKind::Bezier);
  testkit::expectNear(curve->start, {4, 0}, testkit::kComputedTolerance);
  testkit::expectNear(curve->control1, {3, 2}, testkit::kComputedTolerance);
  testkit::expectNear(curve->control2, {1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(curve->end, {0, 0}, testkit::kComputedTolerance);

  ItemPtrOf<ArrowItem> arrow(newItemOf<ArrowItem>());
  arrow->start = {0, 0};
  arrow->end = {5, 0};
  // The sweep is signed, so running the same arc backwards turns 0.5 into -0.5. With the sign
  // kept, the arc would bulge to the other side of its chord.
  arrow->sweep = 0.5f;
  reverseItem(*arrow);
  testkit::expectNear(arrow->start, {5, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(arrow->sweep, -0.5f);

  ItemPtrOf<LineItem> a(makeLine({0, 0}, {10, 0}));
  a->geometry = segmentWithSweep({0, 0}, {10, 0}, 1.0f);
  reverseCurveItem(*a);
  testkit::expectNear(a->geometry.start, {10, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(a->geometry.sweep, -1.0f);
}

TEST(ListEditing, RotateListStart) {
  Item* list = polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  Item* second = list->next;
  // The items ahead of the new first one move to the tail, so starts 0, 1, 2 become 1, 2, 0. The
  // points themselves stay put, and since this chain is open, the item moved to the tail no longer
  // joins the one before it. The head is passed by address because it changes.
  rotateListStart(second, &list);
  const std::vector<Point2D> order = starts(list);
  ASSERT_EQ(order.size(), 3u);
  testkit::expectNear(order[0], {1, 0}, testkit::kComputedTolerance);
  testkit::expectNear(order[1], {2, 0}, testkit::kComputedTolerance);
  testkit::expectNear(order[2], {0, 0}, testkit::kComputedTolerance);
  rotateListStart(list, &list);  // already first
  testkit::expectNear(itemStartPointValue(list), {1, 0}, testkit::kComputedTolerance);
  freeItemList(&list);
}

// A closed square starting at (0, 0) cut at (5, 0.001): five items from
// (5, 0) round to (5, 0).
TEST(ListEditing, SplitListAtNearestPointRestartsAClosedList) {
  Item* list = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // Only the bottom side is cut, into (0, 0)-(5, 0) and (5, 0)-(10, 0), which makes 4 + 1 = 5
  // items. The list then begins with the second piece and finishes with the first, and the old
  // start becomes an ordinary joint.
  splitListAtNearestPoint({5, 0.001f}, &list);
  ASSERT_EQ(countItems(list), 5);
  testkit::expectNear(itemStartPointValue(list), {5, 0}, testkit::kComputedTolerance);
  Item* last = list;
  while (last->next) last = last->next;
  testkit::expectNear(lineEndPointValue(last), {5, 0}, testkit::kComputedTolerance);
  EXPECT_FALSE(chainHasGap(list));
  freeItemList(&list);
}

TEST(ListEditing, SplitItemAtPoint) {
  Item* list = polyline({{0, 0}, {10, 0}});
  LineItem* line = asLine(list);
  splitItemAtPointUnlessEnd(*line, {9.996f, 0});  // within 0.005 of the end
  EXPECT_EQ(countItems(list), 1);
  // The item passed in keeps the part up to the cut, and a new item with the rest is linked in
  // after it. That is why line can still be used below as the first half.
  splitItemAtPointUnlessEnd(*line, {4, 0});
  ASSERT_EQ(countItems(list), 2);
  testkit::expectNear(line->geometry.end, {4, 0}, testkit::kComputedTolerance);
  // The stored length has to follow the cut ends: the 10 long line becomes 4 and 6.
  EXPECT_NEAR(line->geometry.length, 4.0f, testkit::kRoundingTolerance);
  testkit::expectNear(asLine(list->next)->geometry.start, {4, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(asLine(list->next)->geometry.length, 6.0f, testkit::kRoundingTolerance);
  freeItemList(&list);
}

TEST(ListEditing, SortLeftToRightReversesLeftwardItems) {
  Item* list = polyline({{20, 5}, {30, 5}});
  // This line runs leftward, from x = 10 to x = 0. Sorting turns it round, so it counts from its
  // left end at 0 and comes first, ahead of the lines starting at 12 and 20.
  appendItem(&list, makeLine({10, 0}, {0, 0}));
  appendItem(&list, makeLine({12, 1}, {15, 1}));
  sortItemsLeftToRight(&list);
  const std::vector<Point2D> order = starts(list);
  ASSERT_EQ(order.size(), 3u);
  testkit::expectNear(order[0], {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(lineEndPointValue(list), {10, 0}, testkit::kComputedTolerance);
  testkit::expectNear(order[1], {12, 1}, testkit::kComputedTolerance);
  testkit::expectNear(order[2], {20, 5}, testkit::kComputedTolerance);
  freeItemList(&list);
}

TEST(ListEditing, QuadrilateralRunsCounterclockwise) {
  Item* quad = nullptr;
  // The corners go up the left side first, which is clockwise. The signed area of the result is +3
  // x 4 = +12, and the plus sign is what shows that the order was turned round.
  makeQuadrilateral({0, 0}, {0, 4}, {3, 4}, {3, 0}, &quad);  // clockwise
  ASSERT_EQ(countItems(quad), 4);
  EXPECT_NEAR(itemListSignedArea(quad), 12.0, testkit::kComputedTolerance);
  for (const Item* at = quad; at; at = at->next) EXPECT_EQ(at->typeCode, 14);
  EXPECT_FALSE(chainHasGap(quad));
  freeItemList(&quad);
}

TEST(ListEditing, LineTypesPointagesAndMarkers) {
  Item* list = polyline({{0, 0}, {1, 0}, {2, 0}});
  asLine(list)->typeCode = 99;
  asLine(list)->pointage = 7;
  asLine(list)->marker = 3;
  asLine(list->next)->marker = 3;
  // An item of type 99 is passed over completely, keeping its pointage 7 and marker 3 as well as
  // its type. The second item takes pointage 2 and type 5, and the final true clears its marker to
  // 0.
  setListLineTypeKeep99(list, 2, 5, true);
  EXPECT_EQ(list->typeCode, 99);
  EXPECT_EQ(asLine(list)->pointage, 7);
  EXPECT_EQ(asLine(list)->marker, 3);
  EXPECT_EQ(list->next->typeCode, 5);
  EXPECT_EQ(asLine(list->next)->pointage, 2);
  EXPECT_EQ(asLine(list->next)->marker, 0);
  // The plain variant overwrites type 99 too. With false as the last argument the marker stays at
  // 3.
  setListLineType(list, 1, 8, false);
  EXPECT_EQ(list->typeCode, 8);
  EXPECT_EQ(asLine(list)->marker, 3);
  setListAttributes(list, 4, 9, 6);
  EXPECT_EQ(asLine(list->next)->marker, 6);
  EXPECT_EQ(asLine(list->next)->pointage, 4);
  // Both items had type 9 by now, so dropping that type empties the list and sets the head to
  // null. Nothing is left to free.
  dropItemsOfLineType(9, &list);
  EXPECT_EQ(list, nullptr);
}

TEST(ListEditing, SplitWideArcsByTurnAndLength) {
  EngineGlobals& g = engineGlobals();
  // splitLength is shared by the whole engine, so the old value is put back at the end. The checks
  // in between are EXPECT and not ASSERT, because a failing ASSERT would return early and leave 10
  // behind for later tests.
  const float saved = g.splitLength;
  g.splitLength = 10.0f;  // arcs of 2 or shorter stay whole
  Item* list = nullptr;
  LineItem* half = makeLine({5, 0}, {-5, 0});
  half->geometry = segmentWithSweep({5, 0}, {-5, 0}, kHalfTurn);
  appendItem(&list, half);
  LineItem* small = makeLine({0, 0}, {1, 0});
  // A half circle over a chord of 1 has length pi / 2, about 1.57. That is under 2, so it stays
  // whole although its turn of pi is far above the limit of 1 passed below.
  small->geometry = segmentWithSweep({0, 0}, {1, 0}, kHalfTurn);
  appendItem(&list, small);
  // Halving goes on while the turn is above 1: pi / 2 = 1.57 is still too wide, pi / 4 = 0.79 is
  // not. The pieces are then about 3.9 long, so it is the turn and not the length that ends the
  // splitting.
  splitWideArcs(1.0f, list);
  // The half circle (turn pi) splits twice over into four quarter-turn-or-less
  // pieces: pi/4 each; the small one stays.
  EXPECT_EQ(countItems(list), 5);
  // Stops before the last item, which is the small arc with its full half turn.
  for (const Item* at = list; at->next; at = at->next) {
    const SegmentGeom& s = asLine(const_cast<Item*>(at))->geometry;
    EXPECT_NEAR(std::fabs(s.sweep), kHalfTurn / 4.0f, testkit::kComputedTolerance);
  }
  testkit::expectNear(asLine(list)->geometry.start, {5, 0}, testkit::kComputedTolerance);
  testkit::expectNear(asLine(list->next->next->next)->geometry.end, {-5, 0}, testkit::kComputedTolerance);
  g.splitLength = saved;
  freeItemList(&list);
}

TEST(ListEditing, TrimProfileEnds) {
  Item* profile = polyline({{-2, 1}, {0, 2}, {4, 2}, {8, 3}, {10, 3}});
  // The limits 0 and 8 fall on joints, so the first and last items go as a whole and no item is
  // cut: (0, 2)-(4, 2) and (4, 2)-(8, 3) remain.
  trimProfileEnds(&profile, 0.0f, 8.0f);
  ASSERT_EQ(countItems(profile), 2);
  testkit::expectNear(itemStartPointValue(profile), {0, 2}, testkit::kComputedTolerance);
  Item* last = profile->next;
  testkit::expectNear(lineEndPointValue(last), {8, 3}, testkit::kComputedTolerance);
  freeItemList(&profile);
}

// A profile running on to the right only loses its short ends and, merged,
// its collinear joints.
TEST(ListEditing, MonotoneProfileThatNeverTurnsBack) {
  Item* profile = polyline({{-1, 0}, {0, 0}, {3, 0}, {6, 0}, {8, 2}, {12, 2}});
  // The item left of 0 goes, the two level ones from 0 to 6 become one, and the last is cut inside
  // its span, at x = 10. With the slope from 6 to 8 that leaves three items.
  makeMonotoneProfile(&profile, true, true, 0.0f, 10.0f);
  ASSERT_EQ(countItems(profile), 3);
  testkit::expectNear(itemStartPointValue(profile), {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(lineEndPointValue(profile), {6, 0}, testkit::kComputedTolerance);
  Item* last = profile->next->next;
  testkit::expectNear(lineEndPointValue(last), {10, 2}, testkit::kComputedTolerance);
  EXPECT_FALSE(chainHasGap(profile));
  freeItemList(&profile);
}

TEST(ListEditing, ScaledRotation) {
  Transform2D t;
  // The quarter turn takes (1, 0) to (0, 1), and the scale of 2 makes it (0, 2).
  scaledRotationTransform(2.0f, kQuarterTurn, false, t);
  Point2D p;
  transformPoint({1, 0}, t, p);
  testkit::expectNear(p, {0, 2}, testkit::kComputedTolerance);
  // With the flag set, (0, 1) lands on (2, 0), where a plain counterclockwise quarter turn would
  // send it to (-2, 0).
  scaledRotationTransform(2.0f, kQuarterTurn, true, t);
  transformPoint({0, 1}, t, p);
  testkit::expectNear(p, {2, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(t.ox, 0.0f);
}

// Offsets of a list: each element on its own, Beziers turned into arcs
// first, dropped elements left out.
TEST(ListOffsets, EveryElementOnItsOwn) {
  Item* list = polyline({{0, 0}, {10, 0}, {10, 10}});
  LineItem* shrinking = makeLine({0, 0}, {1, 0});
  shrinking->geometry = segmentWithSweep({12, 0}, {12, 2}, -kHalfTurn);  // clockwise, radius 1
  appendItem(&list, shrinking);
  // A positive distance moves each element to the right of its direction: the bottom line drops to
  // y = -1 and the upright one moves to x = 11. No corner is rebuilt, so (10, -1) and (11, 0) stay
  // apart. The clockwise arc has its centre on the right, and its radius becomes 1 - 1 = 0.
  const ItemListPtr offset = offsetItemList(nullptr, list, 1.0f, false, 0.0f);
  ASSERT_EQ(countItems(offset.get()), 2);  // the arc shrank onto its centre
  testkit::expectNear(asLine(offset.get())->geometry.start, {0, -1}, testkit::kComputedTolerance);
  testkit::expectNear(asLine(offset.get())->geometry.end, {10, -1}, testkit::kComputedTolerance);
  testkit::expectNear(asLine(offset->next)->geometry.start, {11, 0}, testkit::kComputedTolerance);
  testkit::expectNear(asLine(offset->next)->geometry.end, {11, 10}, testkit::kComputedTolerance);

  BezierItem* curve = newItemOf<BezierItem>();
  curve->start = {0, 0};
  curve->control1 = {0, 5};
  curve->control2 = {10, 5};
  curve->end = {10, 0};
  Item* curves = curve;
  const ItemListPtr moved = offsetItemList(nullptr, curves, -1.0f, false, 0.0f);
  // An empty result would let the loop below pass without checking anything.
  ASSERT_NE(moved.get(), nullptr);
  for (const Item* at = moved.get(); at; at = at->next) EXPECT_EQ(at->kind, ItemKind::Line);
  // The offsets are lists of their own, held by ItemListPtr, so both sources still have to be
  // freed here.
  freeItemList(&curves);
  freeItemList(&list);
}

}  // namespace list_editing_test
}  // namespace
}  // namespace engine
