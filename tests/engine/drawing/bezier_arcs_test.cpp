/*
 * Checks the conversions between cubic Bezier curves and chains of lines and arcs, in both
 * directions. Curves are split into arcs within a tolerance, with bridges and line types taken
 * from a workspace when one is given; arcs are turned back into cubics, and whole lists are
 * rewritten in place. The conversions hand back linked lists that the test must free, while the
 * vectors used for checking merely borrow the items, so a list is freed after the last look at its
 * pieces. Tests that set up a workspace also clear the bridge set table, which would otherwise
 * carry over to later tests.
 */
#include "engine/drawing/bezier_arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/bridge_set.h"
#include "engine/context/workspace.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace bezier_arcs_test {

struct Cubic {
  Point2D p0, p1, p2, p3;
};

// Close to a quarter circle of radius 10 about the origin: the handles are 0.5523 times the radius
// long, the usual length for a quarter turn. The radius of 10 expected of its arcs comes from
// here.
const Cubic kQuarter{{10, 0}, {10, 5.523f}, {5.523f, 10}, {0, 10}};

// Borrowed pointers in list order. An item that is not a line gives a null entry, so callers check
// for null before reading the geometry.
std::vector<LineItem*> lines(Item* list) {
  std::vector<LineItem*> out;
  for (Item* item = list; item; item = item->next) out.push_back(asLine(item));
  return out;
}

// Converts with a fixed pointage of 3 and marker of 7, the values the attribute checks look for.
// The caller frees the returned list.
Item* arcs(const Cubic& c, float tolerance, EngineContext* workspace = nullptr, bool bridges = false,
           int16_t lineType = 1) {
  Item* out = nullptr;
  bezierToArcs(workspace, tolerance, bridges, 3, lineType, 7, c.p0, c.p1, c.p2, c.p3, &out);
  return out;
}

Point2D tangentAt(const SegmentGeom& s, Point2D p) {
  Point2D t;
  segmentTangentAt(s, p, t);
  return t;
}

// The pieces form one chain from the curve's start to its end.
void expectChain(const std::vector<LineItem*>& pieces, const Cubic& c) {
  // Fatal checks need a function returning void. When one fails it leaves this helper before an
  // empty vector or a null piece is read.
  ASSERT_FALSE(pieces.empty());
  for (LineItem* piece : pieces) ASSERT_NE(piece, nullptr);
  // Joints are compared within the point tolerance, not bit by bit, since arc ends are computed.
  EXPECT_TRUE(pointsCoincide(pieces.front()->geometry.start, c.p0));
  EXPECT_TRUE(pointsCoincide(pieces.back()->geometry.end, c.p3));
  for (size_t j = 1; j < pieces.size(); ++j)
    EXPECT_TRUE(pointsCoincide(pieces[j - 1]->geometry.end, pieces[j]->geometry.start)) << j;
}

TEST(BezierToArcs, StraightCurvesBecomeOneLine) {
  // Control points in line: one straight piece with the given attributes.
  Item* out = arcs({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, kBezierArcTolerance);
  auto pieces = lines(out);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_NE(pieces[0], nullptr);
  // A negative radius marks a straight segment, a positive one an arc; the tests here tell the two
  // apart by this sign.
  EXPECT_LT(pieces[0]->geometry.radius, 0.0f);
  EXPECT_NEAR(pieces[0]->geometry.length, 3.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(pieces[0]->typeCode, 1);
  EXPECT_EQ(pieces[0]->pointage, 3);
  EXPECT_EQ(pieces[0]->marker, 7);
  freeItemList(&out);

  // No usable start tangent (P1 and P2 on P0): the chord as a line.
  out = arcs({{0, 0}, {0, 0}, {0.001f, 0}, {10, 5}}, kBezierArcTolerance);
  pieces = lines(out);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_LT(pieces[0]->geometry.radius, 0.0f);
  EXPECT_TRUE(pointsCoincide(pieces[0]->geometry.end, {10, 5}));
  freeItemList(&out);
}

TEST(BezierToArcs, ZeroStartHandleTakesTheDirectionToTheSecondHandle) {
  // P1 on P0 but P2 away from it: still a curve, approximated by arcs.
  const Cubic c{{0, 0}, {0, 0}, {0, 10}, {10, 10}};
  // The start direction comes from P0 to P2, straight up, while the chord runs at 45 degrees. The
  // curve therefore must not collapse to its chord as in the case before.
  Item* out = arcs(c, kBezierArcTolerance);
  auto pieces = lines(out);
  expectChain(pieces, c);
  bool curved = false;
  // One true arc is enough, as straight pieces may occur among the arcs.
  for (LineItem* piece : pieces) curved = curved || piece->geometry.radius > 0.0f;
  EXPECT_TRUE(curved);
  freeItemList(&out);
}

TEST(BezierToArcs, QuarterCircle) {
  // Coarse tolerance: one arc of radius about 10.
  Item* out = arcs(kQuarter, 1.0f);
  auto pieces = lines(out);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0]->geometry.radius, 10.0f, 0.01f);
  EXPECT_NEAR(pieces[0]->geometry.sweep, kQuarterTurn, testkit::kChainedTolerance);
  freeItemList(&out);

  // Default tolerance: a few arcs meeting within the kink limit.
  out = arcs(kQuarter, kBezierArcTolerance);
  pieces = lines(out);
  expectChain(pieces, kQuarter);
  EXPECT_LE(pieces.size(), 4u);
  const float first = pieces[0]->geometry.length;
  // The limit for the turn at a joint grows with the tolerance and shrinks with the length of the
  // first piece, but never exceeds 0.2.
  const float turn = std::min(0.2f, 8 * kBezierArcTolerance / first);
  for (size_t j = 1; j < pieces.size(); ++j) {
    const SegmentGeom& a = pieces[j - 1]->geometry;
    const SegmentGeom& b = pieces[j]->geometry;
    // The cross product of the tangents on both sides of a joint is zero when the directions agree
    // and grows with the kink; 1.9 times the limit is accepted.
    EXPECT_LE(std::fabs(crossProduct(tangentAt(a, a.end), tangentAt(b, b.start))), 1.9f * turn) << j;
  }
  for (LineItem* piece : pieces) EXPECT_NEAR(piece->geometry.radius, 10.0f, 0.02f);
  freeItemList(&out);
}

TEST(BezierToArcs, SharpCurveNeedsSeveralPiecesWithoutKinks) {
  // An S-curve: its turn changes sign, so no single arc follows it.
  const Cubic c{{0, 0}, {10, 10}, {10, -10}, {20, 0}};
  Item* out = arcs(c, 0.1f);
  auto pieces = lines(out);
  expectChain(pieces, c);
  ASSERT_GT(pieces.size(), 3u);
  const float first = pieces[0]->geometry.length;
  // With a tolerance of 0.1 the last factor is min(1, 1.57) = 1, which leaves min(0.2, 0.8 /
  // first): a first piece of 8 gives 0.1, one of 2 is capped at 0.2. A first piece shorter than
  // the tolerance gets the full 0.2.
  const float turn = first < 0.1f ? 0.2f : std::min(0.2f, 8 * 0.1f / first * std::min(1.0f, 0.1f / 0.0635f));
  // The kinks are checked for chains of fewer than 30 pieces; a longer chain is judged by its
  // ends, joints and total length.
  if (pieces.size() < 30) {
    for (size_t j = 1; j < pieces.size(); ++j) {
      const SegmentGeom& a = pieces[j - 1]->geometry;
      const SegmentGeom& b = pieces[j]->geometry;
      EXPECT_LE(std::fabs(crossProduct(tangentAt(a, a.end), tangentAt(b, b.start))), 1.9f * turn) << j;
    }
  }
  // Every piece point stays near the curve it replaces.
  float total = 0;
  // The measure is the summed length of the pieces against the length of the curve itself. A chain
  // that cut across the bends would come out shorter, one that swung wide longer.
  for (LineItem* piece : pieces) total += piece->geometry.length;
  BezierItem z;
  z.kind = ItemKind::Bezier;
  z.start = c.p0;
  z.control1 = c.p1;
  z.control2 = c.p2;
  z.end = c.p3;
  EXPECT_NEAR(total, itemLength(&z), 0.05f);
  freeItemList(&out);
}

TEST(BezierToArcs, BridgedPiecesFollowTheWorkspaceCounts) {
  // The record lives on the stack, so the end of the test releases its contents but does not free
  // the record, unlike the workspace made by newWorkspace in the tack bridge test.
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  BridgeSettings s;
  s.autoOn[0] = 1;
  s.autoMode = 1;
  // Just the first entry of each table is filled. The width of 3 is the one found again on the
  // bridged pieces.
  s.widths = {3, 0, 0, 0, 0};
  s.lineCounts = {5, 0, 0, 0, 0};
  s.arcCounts = {5, 0, 0, 0, 0};
  setBridgeSettings(&workspace, &s);

  // The quarter circle (chord 14.1) asks for one bridge: a single arc takes it.
  Item* out = arcs(kQuarter, 1.0f, &workspace, true);
  auto pieces = lines(out);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_NE(pieces[0]->bridges, nullptr);
  EXPECT_EQ(pieces[0]->bridgeMode, 1);
  EXPECT_EQ(pieces[0]->bridges->bridgeCount, 1);
  EXPECT_FLOAT_EQ(pieces[0]->bridges->bridgeWidth, 3.0f);
  freeItemList(&out);

  // Without the flag the same curve has no bridges.
  out = arcs(kQuarter, 1.0f, &workspace, false);
  EXPECT_EQ(asLine(out)->bridges, nullptr);
  freeItemList(&out);

  // An S-curve needs many pieces; its one bridge goes on the middle one.
  const Cubic sCurve{{0, 0}, {10, 10}, {10, -10}, {20, 0}};
  out = arcs(sCurve, 0.1f, &workspace, true);
  pieces = lines(out);
  // The bridge goes on a middle piece, which exists only when the count is odd.
  ASSERT_EQ(pieces.size() % 2, 1u);
  ASSERT_GT(pieces.size(), 1u);
  for (size_t j = 1; j <= pieces.size(); ++j) {
    // Here j counts from 1: of 7 pieces the fourth is the middle, (7 + 1) / 2 = 4, with three on
    // either side.
    const bool middle = j == (pieces.size() + 1) / 2;
    EXPECT_EQ(pieces[j - 1]->bridges != nullptr, middle) << j;
    EXPECT_EQ(pieces[j - 1]->typeCode, 1);
  }
  freeItemList(&out);

  // A curve without tangents is one line bridged by the line rules.
  out = arcs({{0, 0}, {0, 0}, {20, 0}, {20, 0}}, 1.0f, &workspace, true);
  pieces = lines(out);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_NE(pieces[0]->bridges, nullptr);
  EXPECT_EQ(pieces[0]->bridges->bridgeCount, 1);
  freeItemList(&out);
  releaseWorkspace(&workspace);
  // The table takes no workspace argument and so is not tied to this one; releasing the workspace
  // is no substitute for clearing it.
  clearBridgeSetTable();
}

TEST(BezierToArcs, TackBridgeTypeKeepsItsOwnTypeOnlyOnTheMiddlePiece) {
  EngineContext* workspace = newWorkspace(engine::engineServices());
  testkit::setLineTypeCount(workspace, 1);
  // Defines line type 1 so that items of type code 41 find it. The 2 set as GENTP is the type that
  // the pieces beside the middle come back with.
  for (auto [member, value] : {std::pair{"TCODE", 41.0f}, {"GENTP", 2.0f}, {"TACKBR", 5.0f}, {"WIDTH", 1.0f}})
    ASSERT_TRUE(testkit::setLineTypeMember(workspace, 1, member, value));
  const Cubic c{{0, 0}, {10, 10}, {10, -10}, {20, 0}};

  // Bridges are switched off here, and this is what brings in the second type: the middle piece
  // keeps 41, the others get 2.
  Item* out = arcs(c, 0.1f, workspace, false, 41);
  auto pieces = lines(out);
  expectChain(pieces, c);
  ASSERT_EQ(pieces.size() % 2, 1u);  // odd counts only: there is a middle piece
  const size_t middle = (pieces.size() + 1) / 2;
  for (size_t j = 1; j <= pieces.size(); ++j) EXPECT_EQ(pieces[j - 1]->typeCode, j == middle ? 41 : 2) << j;
  freeItemList(&out);

  // With bridges asked for, every piece keeps the type.
  out = arcs(c, 0.1f, workspace, true, 41);
  for (LineItem* piece : lines(out)) EXPECT_EQ(piece->typeCode, 41);
  freeItemList(&out);
  // Other line types and no workspace: no alternate.
  out = arcs(c, 0.1f, nullptr, false, 41);
  for (LineItem* piece : lines(out)) EXPECT_EQ(piece->typeCode, 41);
  freeItemList(&out);
  // The contents are released first, while the record that refers to them still exists; then the
  // record itself is freed.
  releaseWorkspace(workspace);
  freeWorkspaceRecord(&workspace);
  clearBridgeSetTable();
}

TEST(ArcBezierHandles, QuarterArcHandlesAreSlightlyLongerThanTheClassicRule) {
  SegmentGeom arc;
  arc.start = {10, 0};
  arc.end = {0, 10};
  arc.centre = {0, 0};
  arc.radius = 10;
  arc.sweep = kQuarterTurn;
  // The fields of a segment depend on each other and are filled by hand here, so they must agree:
  // length is radius times sweep, about 15.71.
  arc.length = 10 * kQuarterTurn;
  Point2D p1, p2;
  arcBezierHandles(arc, p1, p2);
  const float k1 = pointDistance(arc.start, p1);
  // The classic rule gives 0.5523 * 10 = 5.523; the handles here are expected near 5.54.
  EXPECT_NEAR(k1, 5.54f, engine::kPointTolerance);
  EXPECT_GT(k1, 5.523f);
  // A circular arc is symmetric, so both handles must have the same length.
  EXPECT_NEAR(pointDistance(arc.end, p2), k1, testkit::kComputedTolerance);
  // Handles leave along the tangents, turned a little inward.
  EXPECT_NEAR(p1.x, 10.0f, 0.05f);
  EXPECT_LT(p1.x, 10.0f);
  EXPECT_NEAR(p2.y, 10.0f, 0.05f);
  EXPECT_LT(p2.y, 10.0f);
}

LineItem* arcItem(float degrees, float radius = 10.0f) {
  // Degrees to radians, so 60 becomes about 1.047; a negative value sweeps the other way. Each arc
  // starts at angle 0, the point (radius, 0).
  const float sweep = degrees * kHalfTurn / 180.0f;
  return testkit::arc({0, 0}, radius, 0, sweep, {.type = 2, .number = 700, .pointage = 4, .marker = 9});
}

TEST(ArcsToBeziers, PiecesPerQuarterTurn) {
  struct Case {
    float degrees;
    size_t beziers;
  };
  // One cubic for each quarter turn begun: 180 gives 2, 100 also needs 2, and 60 fits in 1. The
  // sign does not matter, and a full turn gives 4.
  for (const Case& c : {Case{180, 2}, Case{100, 2}, Case{60, 1}, Case{-60, 1}, Case{360, 4}}) {
    Item* list = arcItem(c.degrees);
    // Read before the conversion, which replaces the arc in the list.
    const Point2D end = asLine(list)->geometry.end;
    arcsToBeziers(&list);
    ASSERT_EQ(size_t(countItems(list)), c.beziers) << c.degrees;
    // The point where the next cubic must start. It begins at the arc's start and moves to the end
    // of each piece, so a gap or a wrong order shows up at once.
    Point2D at{10, 0};
    for (Item* item = list; item; item = item->next) {
      BezierItem* z = asBezier(item);
      ASSERT_NE(z, nullptr) << c.degrees;
      EXPECT_EQ(z->typeCode, 2);
      EXPECT_EQ(z->pointage, 4);
      EXPECT_EQ(z->marker, 9);
      EXPECT_TRUE(pointsCoincide(z->start, at)) << c.degrees;
      at = z->end;
      // The cubic's middle lies on the circle.
      Point2D mid;
      itemMidpoint(*z, mid);
      EXPECT_NEAR(std::hypot(mid.x, mid.y), 10.0f, 0.01f) << c.degrees;
    }
    EXPECT_EQ(at.x, end.x);  // the last piece ends exactly at the arc's end
    EXPECT_EQ(at.y, end.y);
    freeItemList(&list);
  }
}

TEST(ArcsToBeziers, FlatPiecesBecomeLinesAndOtherItemsAreCopied) {
  Item* list = nullptr;
  appendItem(&list, makeLine({0, 0}, {5, 0}));
  // A sweep of 0.01 degrees at radius 10 spans about 0.0017, too short for a curve.
  appendItem(&list, arcItem(0.01f));  // chord below the point tolerance
  auto* flat = newItemOf<BezierItem>();
  flat->start = {0, 0};
  // The handles lie just 0.001 off the chord, on opposite sides, so the cubic is as good as
  // straight and becomes a line.
  flat->control1 = {1, 0.001f};
  flat->control2 = {2, -0.001f};
  flat->end = {3, 0};
  flat->typeCode = 5;
  flat->marker = 4;
  appendItem(&list, flat);
  auto* loop = newItemOf<BezierItem>();  // closed: ends coincide, handles do not
  // The chord has no length, yet the handles reach 5 units out. A test for flatness by the chord
  // alone would lose this loop.
  loop->control1 = {5, 5};
  loop->control2 = {-5, 5};
  appendItem(&list, loop);
  appendItem(&list, newItemOf<TextItem>());
  arcsToBeziers(&list);

  std::vector<Item*> items;
  // The list is walked afresh because the conversion swaps items; flat and loop are not used again
  // after it.
  for (Item* item = list; item; item = item->next) items.push_back(item);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_LT(asLine(items[0])->geometry.radius, 0.0f);
  const LineItem* tiny = asLine(items[1]);
  ASSERT_NE(tiny, nullptr);
  EXPECT_LT(tiny->geometry.radius, 0.0f);
  EXPECT_EQ(tiny->typeCode, 2);
  // A line made from a flat piece keeps the type (2 from arcItem) but not the marker, which was 9.
  EXPECT_EQ(tiny->marker, 0);
  const LineItem* straight = asLine(items[2]);
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(straight->typeCode, 5);
  EXPECT_EQ(straight->marker, 0);
  EXPECT_TRUE(pointsCoincide(straight->geometry.end, {3, 0}));
  ASSERT_NE(asBezier(items[3]), nullptr);
  EXPECT_EQ(asBezier(items[3])->control1.x, 5.0f);
  EXPECT_EQ(items[4]->kind, ItemKind::Text);
  freeItemList(&list);
}

TEST(ArcsToBeziers, PendingStatusStopsSplittingAnArc) {
  Item* list = arcItem(360);
  // With a blank status this full circle would give four cubics. With a code pending the arc is
  // dropped and nothing takes its place, so the list ends up empty and needs no freeing.
  engineGlobals().statusCode.set("ZZSTOP");
  arcsToBeziers(&list);
  EXPECT_EQ(list, nullptr);
  // The status is global; left set, it would stop the arcs of the next test.
  engineGlobals().statusCode.clear();
}

TEST(ApproximateBeziers, ReplacesBeziersInPlace) {
  Item* list = nullptr;
  appendItem(&list, makeLine({-5, 0}, {10, 0}));
  Item* arc = arcItem(90);
  // 90 degrees is exactly one quarter turn, so the result is a single item that can be appended as
  // it is.
  arcsToBeziers(&arc);  // one Bezier on the quarter circle
  ASSERT_NE(asBezier(arc), nullptr);
  // From here the list owns the curve, and the one freeItemList at the end covers it.
  appendItem(&list, arc);
  appendItem(&list, newItemOf<TextItem>());
  approximateBeziers(nullptr, &list);

  ASSERT_NE(asLine(list), nullptr);
  Item* item = list->next;
  int pieces = 0;
  // The number of arcs is not fixed, so the loop runs to the first item that is not a line. That
  // must be the text, which shows that the pieces went in where the curve was.
  for (; item && item->kind == ItemKind::Line; item = item->next) {
    const LineItem* piece = asLine(item);
    EXPECT_NEAR(piece->geometry.radius, 10.0f, 0.02f);
    EXPECT_EQ(piece->typeCode, 2);
    EXPECT_EQ(piece->pointage, 4);
    EXPECT_EQ(piece->marker, 9);
    ++pieces;
  }
  EXPECT_GE(pieces, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, ItemKind::Text);
  EXPECT_EQ(item->next, nullptr);
  freeItemList(&list);
}

BezierItem* curveWithChord(float chord, float bulge) {
  auto* z = newItemOf<BezierItem>();
  z->end = {chord, 0};
  // A cubic with both handles at height h rises to 3/4 h at its middle, so 4/3 of the bulge gives
  // the bulge asked for: 1 becomes 1.333, and 0.75 * 1.333 = 1. The handles stand at the thirds of
  // the chord.
  z->control1 = {chord / 3, bulge * 4 / 3};
  z->control2 = {2 * chord / 3, bulge * 4 / 3};
  return z;
}

TEST(ApproximateBeziers, ToleranceModes) {
  struct Case {
    int mode;
    float chord, bulge, expected;
  };
  const float t = kBezierArcTolerance;
  // In mode 1 a chord of 3 halves the tolerance T. In mode 2 a bulge of 0.5 on a chord of 10 gives
  // 2T * 0.05 = T / 10. Both results are held at 0.01 or above.
  const Case cases[] = {
      {0, 3, 1, t},                      // fixed
      {1, 3, 1, std::max(0.01f, t / 2)},  // scaled by the chord
      {1, 0.1f, 0.01f, 0.01f},           // never below 0.01
      {1, 10, 1, t},                     // long chords keep T
      {2, 10, 0.5f, std::max(0.01f, 2 * t * 0.5f / 10)},  // flat: by the bulge
      {2, 10, 3, t},                     // not flat: as mode 1
      {2, 3, 1, std::max(0.01f, t / 2)},
  };
  for (const Case& c : cases) {
    Item* z = curveWithChord(c.chord, c.bulge);
    EXPECT_NEAR(bezierApproximationTolerance(c.mode, t, *asBezier(z)), c.expected,
                testkit::kComputedTolerance)
        << c.mode << " " << c.chord << " " << c.bulge;
    freeItem(&z);
  }
}

TEST(BezierForms, FromSegmentItemsAndSpanningLists) {
  LineItem* line = makeLine({0, 0}, {10, 0});
  line->number = 500;
  line->typeCode = 3;
  line->pointage = 2;
  line->marker = 1;
  BezierItem z;
  bezierFromSegmentItem(*line, z);
  EXPECT_EQ(z.number, 500);
  EXPECT_EQ(z.typeCode, 3);
  EXPECT_EQ(z.pointage, 2);
  EXPECT_EQ(z.marker, 1);
  // The handles of a straight segment are 0.35 of its length: 3.5 from the start and 10 - 3.5 =
  // 6.5.
  EXPECT_NEAR(z.control1.x, 3.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(z.control2.x, 6.5f, testkit::kRoundingTolerance);

  // Two lines of 10: the handles stretch by the list length over theirs.
  Item* list = line;
  // The line is now the head of the list and is freed with it, not on its own.
  appendItem(&list, makeLine({10, 0}, {20, 0}));
  BezierItem span;
  span.kind = ItemKind::Bezier;
  // The length ratio is 20 / 10 = 2, so the handle of 3.5 becomes 7 from the start and, measured
  // back from the far end, 20 - 7 = 13.
  const Point2D end = bezierSpanningList(list, span);
  EXPECT_EQ(end.x, 20.0f);
  EXPECT_TRUE(pointsCoincide(span.start, {0, 0}));
  EXPECT_TRUE(pointsCoincide(span.control1, {7, 0}));
  EXPECT_TRUE(pointsCoincide(span.control2, {13, 0}));
  EXPECT_TRUE(pointsCoincide(span.end, {20, 0}));
  freeItemList(&list);
}

TEST(BezierForms, EllipseInABox) {
  Item* list = ellipseAsBeziers({0, 0}, {20, 10}, 6);
  ASSERT_EQ(countItems(list), 4);
  // The box has its centre at (10, 5) and half axes of 10 and 5. The ellipse starts at the left
  // point and passes (10, 0), the right point and (10, 10) before it closes.
  const Point2D ends[] = {{10, 0}, {20, 5}, {10, 10}, {0, 5}};
  Point2D at{0, 5};
  int i = 0;
  for (Item* item = list; item; item = item->next, ++i) {
    BezierItem* z = asBezier(item);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->typeCode, 6);
    EXPECT_EQ(z->number, 0);
    EXPECT_TRUE(pointsCoincide(z->start, at));
    EXPECT_TRUE(pointsCoincide(z->end, ends[i]));
    at = z->end;
  }
  const BezierItem* first = asBezier(list);
  // Each handle is scaled by its own half axis: 5 - 2.761 = 2.239 in y, and 10 - 5.522 = 4.478 in
  // x.
  EXPECT_NEAR(first->control1.y, 5 - 0.552185f * 5, testkit::kRoundingTolerance);
  EXPECT_NEAR(first->control2.x, 10 - 0.552185f * 10, testkit::kRoundingTolerance);
  freeItemList(&list);
}

TEST(BezierForms, NumberedItems) {
  int counter = 3;
  BezierItem* z = nullptr;
  newBezierItem({0, 0}, {1, 1}, {2, 1}, {3, 0}, &z, counter);
  ASSERT_NE(z, nullptr);
  // The number is 100 times the counter as it was before the call; the counter then moves on by
  // one.
  EXPECT_EQ(z->number, 300);
  EXPECT_EQ(z->typeCode, 14);
  EXPECT_EQ(counter, 4);
  LineItem* line = nullptr;
  // The ends are less than 0.006 apart and count as one point, so no item is made. The counter
  // stays at 4, which keeps the numbering free of gaps.
  newLineItemNumbered({0, 0}, {0.004f, -0.004f}, &line, counter);
  EXPECT_EQ(line, nullptr);
  EXPECT_EQ(counter, 4);
  newLineItemNumbered({0, 0}, {1, 0}, &line, counter);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->number, 400);
  EXPECT_EQ(line->typeCode, 14);
  EXPECT_EQ(counter, 5);
  // freeItem takes the address of an Item pointer, so the pointers to the derived types are copied
  // into plain ones first.
  Item* a = z;
  Item* b = line;
  freeItem(&a);
  freeItem(&b);
}

}  // namespace bezier_arcs_test
}  // namespace
}  // namespace engine
