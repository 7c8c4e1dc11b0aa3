/*
 * Exercises the laying of a line type's pattern along a chain of lines and arcs. A test writes the
 * members of a type, loads the table, hands its items to a PatternChain and flushes it, which
 * empties the chain and gives the finished pieces back as a list the caller owns. The expected
 * pieces are worked out from cut, gap and lands, or taken from a second flush without a box. The
 * table has to be loaded before the flush, because the pattern comes from its entry.
 */
#include "engine/drawing/pattern_stepping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/base/bridge_layout.h"
#include "engine/drawing/pattern_flush.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/drawing/pattern_fixture.h"

namespace engine {
namespace {
namespace pattern_stepping_test {

using testing::expectPieces;
using testing::lineOf;
using testing::Piece;
using testing::TypeWorkspace;

// Flushes a chain of the items in mode 101, with the pieces laid where they
// can reach the box when one is given.
ItemListPtr flushChain(TypeWorkspace& t, Item* items, bool keepArcs = false, BoundingBox reach = {}) {
  t.entry();
  PatternChain chain;
  // The chain takes over the items, so the caller must not free them; after the flush `pending`
  // has to be empty.
  chain.pending.reset(items);
  chain.keepArcs = keepArcs ? 1 : 0;
  chain.reach = reach;
  Item* out = nullptr;
  flushPatternChainPieces(t.ws, chain, "", kOutputExpand, &out);
  EXPECT_EQ(chain.pending, nullptr);
  return ItemListPtr(out);
}

// Cuts from (a, 0) to (b, 0).
std::vector<Piece> cuts(std::initializer_list<std::pair<float, float>> spans, int type = 1) {
  std::vector<Piece> out;
  for (auto [a, b] : spans) out.push_back({a, 0, b, 0, type});
  return out;
}

TEST(PatternStepping, PhaseCarriesAcrossTheJoint) {
  TypeWorkspace t;
  t.cutAndGap(10, 5, 0, 1);
  Item* items = lineOf({0, 0}, {40, 0});
  appendItem(&items, lineOf({40, 0}, {100, 0}));
  ItemListPtr out = flushChain(t, items);
  // The period is 10 + 5 = 15. The first line ends with the cut from 30 to 40, so the second
  // begins with a gap and its first cut is at 45; a pattern restarted at the joint would put one
  // at 40.
  expectPieces(out.get(), cuts({{0, 10}, {15, 25}, {30, 40}, {45, 55}, {60, 70}, {75, 85}, {90, 100}}));
}

struct LandCase {
  const char* what;
  float length, land;
  int landEnd, gapType;
  float land2;
  std::vector<Piece> want;
};

TEST(PatternStepping, LandsAtTheChainsEnds) {
  // Centred: 7 * 10 + 6 * 5 = 100. With land -3 the same 100 is laid on 97, so 1.5 is lost at
  // either end and the first cut is 8.5 long. End land 2 gives 5 + 6 * 15 = 95, with the gaps
  // drawn as type 3. In the last case the cut starting at 34 would reach 44 and is clipped at 40.
  const LandCase cases[] = {
      {"centred: seven cuts and six gaps fill the line", 100, 0, 0, 0, 0,
       cuts({{0, 10}, {15, 25}, {30, 40}, {45, 55}, {60, 70}, {75, 85}, {90, 100}})},
      {"negative land: the first and last cut reach the ends", 97, -3, 0, 0, 0,
       cuts({{0, 8.5f}, {13.5f, 23.5f}, {28.5f, 38.5f}, {43.5f, 53.5f}, {58.5f, 68.5f}, {73.5f, 83.5f},
             {88.5f, 97}})},
      {"end land 2: a piece of the first type, then a land of the gap type", 95, 0, 2, 3, 0,
       {{0, 0, 5, 0, 1}, {5, 0, 10, 0, 3}, {10, 0, 20, 0, 1}, {20, 0, 25, 0, 3}, {25, 0, 35, 0, 1},
        {35, 0, 40, 0, 3}, {40, 0, 50, 0, 1}, {50, 0, 55, 0, 3}, {55, 0, 65, 0, 1}, {65, 0, 70, 0, 3},
        {70, 0, 80, 0, 1}, {80, 0, 85, 0, 3}, {85, 0, 95, 0, 1}}},
      {"gap type 0: the lands are empty and the first cut starts at the start land", 40, 0, 3, 0, 4,
       cuts({{4, 14}, {19, 29}, {34, 40}})},
  };
  for (const LandCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh workspace per case, so no land or gap type carries over from the one before.
    TypeWorkspace t;
    t.cutAndGap(10, 5, c.land, c.landEnd, c.gapType);
    t.set("LAND2", c.land2);
    ItemListPtr out = flushChain(t, lineOf({0, 0}, {c.length, 0}));
    expectPieces(out.get(), c.want);
  }
}

TEST(PatternStepping, ArcItemsGiveArcPiecesOnTheirCentre) {
  TypeWorkspace t;
  t.cutAndGap(10, 5, 0, 1);
  LineItem* arc = lineOf({50, 0}, {0, 50});
  arc->geometry.centre = {0, 0};
  arc->geometry.radius = 50;
  arc->geometry.sweep = float(M_PI / 2);
  arc->geometry.length = float(25 * M_PI);
  // keepArcs is on, so the pieces stay arcs and can be checked for radius, centre and a sweep of
  // the same sign as the quarter circle.
  ItemListPtr out = flushChain(t, arc, true);
  int count = 0;
  for (const Item* p = out.get(); p; p = p->next, ++count) {
    const SegmentGeom& g = asLine(p)->geometry;
    EXPECT_NEAR(g.radius, 50.0f, 1e-2);
    EXPECT_NEAR(pointDistance(g.centre, {0, 0}), 0.0f, 1e-2);
    EXPECT_GT(g.sweep, 0.0f);
  }
  EXPECT_EQ(count, 6);  // 78.5 long: cuts at 0, 15, ..., 75 (the last one clipped)
  Item* last = nullptr;
  lastItem(out.get(), &last);
  // The last cut starts at 75 and would run to 85, past the arc's length of 78.54, so it must stop
  // at the arc's own end point.
  EXPECT_NEAR(asLine(last)->geometry.end.x, 0.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(asLine(last)->geometry.end.y, 50.0f, testkit::kChainedTolerance);
}

TEST(PatternStepping, BridgesMoveOntoThePieceUnderThem) {
  for (float width : {2.0f, 8.0f}) {
    SCOPED_TRACE(width);
    TypeWorkspace t;
    t.cutAndGap(10, 5, 0, 1);
    LineItem* line = lineOf({0, 0}, {100, 0});
    BridgeLayout layout;
    layout.mode = 3;
    layout.bridgeCount = 1;
    layout.bridgeWidth = width;
    // Measured along the line; on the cut from 45 to 55 it becomes 50 - 45 = 5.
    layout.bridgePositions[0] = 50;
    setLineBridges(&layout, line);
    ItemListPtr out = flushChain(t, line);
    // The bridge at 50 lies on the cut from 45 to 55.
    const Item* under = nullptr;
    int count = 0;
    for (const Item* p = out.get(); p; p = p->next, ++count)
      if (asLine(p)->geometry.start.x == 45.0f) under = p;
    // Width 2 is below 0.75 * 10 = 7.5, so the seven cuts stay and the one under the bridge
    // carries it.
    if (width < 7.5f) {
      ASSERT_NE(under, nullptr);
      BridgeLayout got;
      lineBridgeLayout(under, got);
      ASSERT_EQ(got.bridgeCount, 1);
      EXPECT_NEAR(got.bridgePositions[0], 5.0f, testkit::kChainedTolerance);
      EXPECT_FLOAT_EQ(got.bridgeWidth, width);
      EXPECT_EQ(count, 7);
    } else {
      EXPECT_EQ(under, nullptr);  // as wide as three quarters of the piece: the piece goes
      EXPECT_EQ(count, 6);
    }
  }
}

TEST(PatternStepping, ChainWithoutEntryIsDropped) {
  TypeWorkspace t;
  t.cutAndGap(10, 5, 0, 1);
  // The workspace defines code 41, so a line of code 42 has no entry to take a pattern from and
  // yields no pieces.
  LineItem* line = lineOf({0, 0}, {100, 0}, 42);
  ItemListPtr out = flushChain(t, line);
  EXPECT_EQ(out, nullptr);
}

}  // namespace pattern_stepping_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace pattern_stepping_test {

TEST(PatternFlush, WholeChainKinds) {
  struct Case {
    const char* what;
    const char* marker;
    int mode;
    std::vector<testing::Piece> want;
  };
  // Kinds that treat the chain as a whole and lay no cuts and gaps. GENTP 1 gives the type of the
  // final cut, and WIDTH 2 is how far the bevel line is set off, hence y = 2.
  const Case cases[] = {
      {"tear tape: the chain as type 260", "TEARTP", kOutputExpand, {{0, 0, 30, 0, 260}}},
      {"edge band: a type-261 copy, then the chain as a cut", "EDGEBD", kOutputExpand,
       {{0, 0, 30, 0, 261}, {0, 0, 30, 0, 1}}},
      {"side bevel: the offset line, then the chain as a cut", "SIDBEV", kOutputExpand,
       {{0, 2, 30, 2, 19}, {0, 0, 30, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeWorkspace t;
    t.set("GENTP", 1.0f);
    t.set(c.marker, 1.0f);
    t.set("WIDTH", 2.0f);
    t.entry();
    PatternChain chain;
    chain.pending.reset(lineOf({0, 0}, {30, 0}));
    Item* out = nullptr;
    flushPatternChainPieces(t.ws, chain, "", c.mode, &out);
    // Ownership is taken before the comparison, so the pieces are freed even when a check fails.
    ItemListPtr owned(out);
    expectPieces(out, c.want);
  }
}

TEST(PatternFlush, MirroredWalkTurnsTheOffsetSide) {
  TypeWorkspace t;
  t.set("GENTP", 1.0f);
  t.set("SIDBEV", 1.0f);
  t.set("WIDTH", 2.0f);
  t.entry();
  PatternChain chain;
  // Mirroring moves the offset line from y = 2 to y = -2; the cut itself stays on y = 0.
  chain.mirrored = true;
  chain.pending.reset(lineOf({0, 0}, {30, 0}));
  Item* out = nullptr;
  flushPatternChainPieces(t.ws, chain, "", kOutputExpand, &out);
  ItemListPtr owned(out);
  expectPieces(out, {{0, -2, 30, -2, 19}, {0, 0, 30, 0, 1}});
}

}  // namespace pattern_stepping_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace pattern_stepping_test {

// A period far below the point tolerance on a long line neither hangs nor
// loses the line: it is drawn whole in the base type.
TEST(PatternStepping, TinyPeriodOnALongLineEnds) {
  TypeWorkspace t;
  // The period is 0.0002, so stepping along a line of 200000 would take a thousand million
  // periods.
  t.cutAndGap(1e-4f, 1e-4f, -5e5f, 2);
  LineItem* line = lineOf({0, 0}, {2e5f, 0});
  PatternChain chain;
  chain.pending.reset(line);
  Item* out = nullptr;
  t.entry();
  flushPatternChainPieces(t.ws, chain, "", kOutputExpand, &out);
  ItemListPtr owned(out);
  expectPieces(out, {{0, 0, 2e5f, 0, 1}});
}


LineItem* arcOf(Point2D centre, float radius, double a0, double sweep) {
  // The end points are computed in double and rounded to float last. A full circle starts and ends
  // at nearly the same point, so the sweep is what tells it from an empty arc.
  LineItem* arc = lineOf({float(centre.x + radius * std::cos(a0)), float(centre.y + radius * std::sin(a0))},
                         {float(centre.x + radius * std::cos(a0 + sweep)), float(centre.y + radius * std::sin(a0 + sweep))});
  arc->geometry.centre = centre;
  arc->geometry.radius = radius;
  arc->geometry.sweep = float(sweep);
  arc->geometry.length = float(std::fabs(sweep) * radius);
  return arc;
}

bool samePiece(const Item* a, const Item* b) {
  const SegmentGeom &g = asLine(a)->geometry, &h = asLine(b)->geometry;
  // Compares start with start and end with end, so a piece laid in the opposite direction does not
  // match. The 0.01 leaves room for rounding along a long chain.
  return a->typeCode == b->typeCode && pointDistance(g.start, h.start) < 0.01f && pointDistance(g.end, h.end) < 0.01f;
}

bool listHolds(const Item* list, const Item* piece) {
  for (; list; list = list->next)
    if (samePiece(list, piece)) return true;
  return false;
}

// A chain reaching far beyond the box where its pieces can be seen (a
// plot's clip box) is laid only where it reaches the box, each piece where
// laying the whole chain puts it (the phase carried over the parts passed
// by), none that reaches the box missing; negative lands still bring the
// first and last cuts to the ends where those are in reach.
TEST(PatternStepping, OnlyThePartInReachIsLaidWithTheWholeChainsPhase) {
  const BoundingBox box{400, 700, -20, 20};
  // The circle starts at angle -1 and comes to its lowest point, (550, 0), after about 5.71
  // radians, so some 28560 of its length is passed by before the middle of the box. The pieces
  // there must still have the phase counted from the start.
  const struct {
    const char* what;
    float land;
    int landEnd;
    BoundingBox reach;
    // A function and not a ready list, because a flush consumes its chain and each case is flushed
    // twice.
    std::function<Item*()> chain;
  } cases[] = {
      {"two lines, the joint in reach", 0, 1, box,
       [] {
         Item* items = lineOf({0, 0}, {600, 0});
         appendItem(&items, lineOf({600, 0}, {3000, 0}));
         return items;
       }},
      {"a centred type with a negative land, the start in reach", -3, 0, BoundingBox{-50, 100, -20, 20},
       [] { return lineOf({0, 0}, {2997, 0}); }},
      {"the same, the end in reach", -3, 0, BoundingBox{2900, 3100, -20, 20}, [] { return lineOf({0, 0}, {2997, 0}); }},
      {"a circle whose bottom crosses the box", 0, 1, box, [] { return arcOf({550, 5000}, 5000, -1.0, 2 * M_PI); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TypeWorkspace t;
    t.cutAndGap(10, 5, c.land, c.landEnd);
    // Without a box the whole chain is laid; this list is the reference for the shorter one.
    ItemListPtr whole = flushChain(t, c.chain(), true);
    ItemListPtr shown = flushChain(t, c.chain(), true, c.reach);
    ASSERT_NE(shown, nullptr);
    // Fewer than a fifth of the pieces may remain, which shows that the part out of reach was
    // skipped.
    EXPECT_LT(countItems(shown.get()) * 5, countItems(whole.get()));
    for (const Item* p = shown.get(); p; p = p->next)
      EXPECT_TRUE(listHolds(whole.get(), p)) << asLine(p)->geometry.start.x << " to " << asLine(p)->geometry.end.x;
    for (const Item* p = whole.get(); p; p = p->next) {
      BoundingBox extent;
      // The end points are enough for the extent: an arc piece of 10 on radius 5000 bulges by
      // about 10 * 10 / (8 * 5000) = 0.0025.
      boxFromPoints(asLine(p)->geometry.start, asLine(p)->geometry.end, &extent);
      // Touching an edge of the box counts as reaching it.
      const bool reaches = extent.xmax >= c.reach.xmin && extent.xmin <= c.reach.xmax &&
                           extent.ymax >= c.reach.ymin && extent.ymin <= c.reach.ymax;
      if (reaches) EXPECT_TRUE(listHolds(shown.get(), p)) << asLine(p)->geometry.start.x;
    }
  }
}

// An arc of a damaged design (radius 1e8, or 8.2e13 from one changed byte)
// through the box: a bounded number of pieces, however long the arc.
TEST(PatternStepping, AHugeArcLaysOnlyWhatReachesTheBox) {
  // At 8.2e13 neighbouring floats lie 8388608 apart, so radius - 50 rounds back to the radius
  // itself.
  for (float radius : {1e8f, 8.2e13f}) {
    SCOPED_TRACE(radius);
    TypeWorkspace t;
    t.cutAndGap(10, 5, 0, 1);
    // The arc starts at its lowest point, inside the box, and turns full circle. With radius 1e8
    // it is about 6.28e8 long, or some 4.2e7 periods of 15, far too many to lay one by one.
    ItemListPtr shown = flushChain(t, arcOf({50, radius - 50}, radius, -M_PI / 2, 2 * M_PI), true,
                                   BoundingBox{0, 100, -100, 100});
    EXPECT_LT(countItems(shown.get()), 100);
    // The lower bound is asked of radius 1e8 alone; at the larger radius the coordinates are too
    // coarse to say how many pieces fall in the box.
    if (radius < 1e9f) EXPECT_GT(countItems(shown.get()), 2);
  }
}

}  // namespace pattern_stepping_test
}  // namespace
}  // namespace engine
