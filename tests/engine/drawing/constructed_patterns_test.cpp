/*
 * Expands tack bridges, zippers and bevel types on a single line or arc and compares the pieces
 * with coordinates worked out by hand. The tack and zipper tests fill a LineTypeEntry directly and
 * need no type table; the bevel tests work with a TypeWorkspace. An expander takes the address of
 * the head pointer and may put another list there, so a test wraps that pointer in an ItemListPtr
 * after the call, not before. The PatternChain carries the surroundings of the expansion, such as
 * mirroring and the box in which pieces can be seen.
 */
#include "engine/drawing/constructed_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/drawing/pattern_fixture.h"

namespace engine {
namespace {
namespace constructed_patterns_test {

using testing::expectPieces;
using testing::lineOf;
using testing::TypeWorkspace;

LineTypeEntry tackBridge(float gap, float width, float left, float right) {
  LineTypeEntry e;
  e.kind = LineTypeKind::TackBridge;
  e.code = 41;
  e.baseType = 1;
  e.repeatLength = gap;
  e.width = width;
  e.valueA = left;
  e.valueB = right;
  return e;
}

// The gap of 10 is centred on the line of 100, so the base line stops at 45 and resumes at 55.
// With width 6 the arms reach (10 - 6) / 2 = 2 into the gap, to 47 and 53. On this line running in
// +x, left marks go to +y and right marks to -y.
TEST(TackBridge, MarksAtTheGapEnds) {
  struct Case {
    const char* what;
    float width, left, right;
    std::vector<testing::Piece> marks;
  };
  const Case cases[] = {
      {"width equal to the gap: a cross line at each end", 10, 2, 3, {{45, 2, 45, -3, 1}, {55, -3, 55, 2, 1}}},
      {"narrower: a V whose arms end 2 inside the gap", 6, 2, 3,
       {{47, 2, 45, 0, 1}, {45, 0, 47, -3, 1}, {53, -3, 55, 0, 1}, {55, 0, 53, 2, 1}}},
      {"left marks only", 6, 2, 0, {{45, 0, 47, 2, 1}, {53, 2, 55, 0, 1}}},
      {"a negative width swaps the sides", -6, 2, 0, {{45, 0, 47, -2, 1}, {53, -2, 55, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item* slot = lineOf({0, 0}, {100, 0});
    PatternChain chain;
    expandTackBridge(kOutputExpand, chain, &slot, tackBridge(10, c.width, c.left, c.right));
    ItemListPtr out(slot);
    std::vector<testing::Piece> want{{0, 0, 45, 0, 1}};
    want.insert(want.end(), c.marks.begin(), c.marks.end());
    want.push_back({55, 0, 100, 0, 1});
    expectPieces(out.get(), want);
  }
}

// The line is exactly as long as the gap, which leaves no base line on either side, so no marks
// are made.
TEST(TackBridge, ShortItemOnlyGetsItsBaseType) {
  Item* slot = lineOf({0, 0}, {10, 0});
  PatternChain chain;
  expandTackBridge(kOutputExpand, chain, &slot, tackBridge(10, 6, 2, 2));
  ItemListPtr out(slot);
  expectPieces(out.get(), {{0, 0, 10, 0, 1}});
}

// The arguments name the base before the run, but along the line the run comes first. With period
// 10, base 3 and run 4, a tooth slants from 0 to 4, lies on the line from 4 to 7 and leaves 7 to
// 10 open.
LineTypeEntry zipper(float period, float base, float run, float width, float land) {
  LineTypeEntry e;
  e.kind = LineTypeKind::Zipper;
  e.code = 41;
  e.baseType = 1;
  e.repeatLength = period;
  e.valueA = base;
  e.valueB = run;
  e.width = width;
  e.land = land;
  return e;
}

TEST(Zipper, TeethAlongAStraightLine) {
  Item* slot = lineOf({0, 0}, {100, 0});
  PatternChain chain;
  ASSERT_TRUE(expandZipper(chain, zipper(10, 3, 4, 2, 2), &slot));
  ItemListPtr out(slot);
  // Ten teeth of an edge and a base; the last base runs to the end.
  std::vector<testing::Piece> want;
  for (int k = 0; k < 10; ++k) {
    // x0 is where the base of tooth k normally ends. For k = 9 that would be 97, but no tooth
    // follows, so the base goes on to 100.
    const float x0 = 7.0f + 10.0f * float(k);
    want.push_back({x0 - 7, 2, x0 - 3, 0, 1});
    want.push_back({x0 - 3, 0, k == 9 ? 100.0f : x0, 0, 1});
  }
  expectPieces(out.get(), want);
}

// A width of 0 and a period of 0.05 are both refused. After a false result the slot still holds
// the item, whole and with code 41, and the caller has to free it just as after a success.
TEST(Zipper, UnbuildableZipperLeavesTheChain) {
  for (const LineTypeEntry& e : {zipper(10, 3, 4, 0, 2), zipper(0.05f, 3, 4, 2, 2)}) {
    Item* slot = lineOf({0, 0}, {100, 0});
    PatternChain chain;
    EXPECT_FALSE(expandZipper(chain, e, &slot));
    ItemListPtr out(slot);
    expectPieces(out.get(), {{0, 0, 100, 0, 41}});
  }
}

TEST(Zipper, TeethStayPerpendicularOnAnArc) {
  // The arc's fields are filled in by hand and must agree with each other: half a circle of radius
  // 50 is 50 * pi = 157.08 long.
  LineItem* arc = lineOf({50, 0}, {-50, 0});
  arc->geometry.centre = {0, 0};
  arc->geometry.radius = 50;
  arc->geometry.sweep = float(M_PI);
  arc->geometry.length = float(50 * M_PI);
  Item* slot = arc;
  PatternChain chain;
  ASSERT_TRUE(expandZipper(chain, zipper(10, 3, 4, 2, 2), &slot));
  ItemListPtr out(slot);
  // Every edge starts 2 inside the circle (the left of a counter-clockwise
  // arc) and every base lies on the circle.
  int k = 0;
  // Steps two items at a time, edge then base, so k counts complete teeth. A third piece per tooth
  // would shift which item each check sees.
  for (const Item* p = out.get(); p && p->next; p = p->next->next, ++k) {
    EXPECT_NEAR(pointDistance(asLine(p)->geometry.start, {0, 0}), 48.0f, 1e-2) << k;
    EXPECT_NEAR(pointDistance(asLine(p->next)->geometry.start, {0, 0}), 50.0f, 1e-2) << k;
    EXPECT_NEAR(asLine(p->next)->geometry.radius, 50.0f, 0.05f) << k;
  }
  EXPECT_EQ(k, 16);  // trunc((157.08 + 3 + 3 - 2) / 10)
}

TEST(Zipper, EndTrimDropsALastGroupInsideTheLand) {
  std::vector<SegmentGeom> pieces{straightSegment({0, 0}, {5, 0}), straightSegment({5, 0}, {5, 2}),
                                  straightSegment({9, 2}, {9, 0}), straightSegment({9, 0}, {12, 0})};
  trimZipperEnd(10.0f, 1.0f, 2.0f, pieces);
  ASSERT_EQ(pieces.size(), 2u);  // the group from 9 starts 1 before the end: inside the land of 2
  // With a land of 0 the last piece is shortened, not dropped. It climbs 4 over a run of 6, so at
  // x 9 it has reached 3 * 4 / 6 = 2.
  std::vector<SegmentGeom> crossing{straightSegment({0, 0}, {5, 0}), straightSegment({6, 0}, {12, 4})};
  trimZipperEnd(9.0f, 1.0f, 0.0f, crossing);
  ASSERT_EQ(crossing.size(), 2u);
  EXPECT_NEAR(crossing[1].end.x, 9.0f, testkit::kComputedTolerance);  // cut where it crosses the end
  EXPECT_NEAR(crossing[1].end.y, 2.0f, testkit::kComputedTolerance);
}

// Along a chain reaching far beyond the box where its pieces can be seen,
// only the teeth that reach the box are built, each where the whole zipper
// has it; a huge arc (radius 1e8) gives a bounded number of them.
TEST(Zipper, OnlyTheTeethInReachAreBuilt) {
  auto sameSegment = [](const SegmentGeom& a, const SegmentGeom& b) {
    return pointDistance(a.start, b.start) < 0.01f && pointDistance(a.end, b.end) < 0.01f;
  };
  auto holds = [&](const Item* list, const Item* piece) {
    for (; list; list = list->next)
      if (sameSegment(asLine(list)->geometry, asLine(piece)->geometry)) return true;
    return false;
  };
  Item* slot = lineOf({0, 0}, {5000, 0});
  PatternChain chain;
  ASSERT_TRUE(expandZipper(chain, zipper(10, 3, 4, 2, 2), &slot));
  ItemListPtr whole(slot);
  // The first list now belongs to whole, so the slot gets a new line. The chain differs from the
  // first call just in its reach.
  slot = lineOf({0, 0}, {5000, 0});
  chain.reach = BoundingBox{400, 600, -20, 20};
  ASSERT_TRUE(expandZipper(chain, zipper(10, 3, 4, 2, 2), &slot));
  ItemListPtr shown(slot);
  ASSERT_NE(shown, nullptr);
  // 5000 / 10 gives about 500 teeth, while the box from x 400 to 600 takes in about 20, well under
  // the tenth allowed here.
  EXPECT_LT(countItems(shown.get()) * 10, countItems(whole.get()));
  // The two loops check both directions: nothing is built that the whole zipper lacks, and no
  // piece reaching into x 400 to 600 is left out.
  for (const Item* p = shown.get(); p; p = p->next) EXPECT_TRUE(holds(whole.get(), p));
  for (const Item* p = whole.get(); p; p = p->next) {
    const SegmentGeom& g = asLine(p)->geometry;
    if (std::max(g.start.x, g.end.x) >= 400 && std::min(g.start.x, g.end.x) <= 600)
      EXPECT_TRUE(holds(shown.get(), p)) << g.start.x;
  }

  // Start and end coincide because the arc is a full circle, beginning at its lowest point. It is
  // about 6.28e8 long, some 63 million teeth at a period of 10. Near 1e8 a float moves in steps of
  // 8, so the start is rounded, but it stays inside the box.
  LineItem* arc = lineOf({50, -1e8f + 50}, {50, -1e8f + 50});
  arc->geometry.centre = {50, 50};
  arc->geometry.radius = 1e8f;
  arc->geometry.sweep = float(2 * M_PI);
  arc->geometry.length = float(2 * M_PI * 1e8);
  slot = arc;
  chain.reach = BoundingBox{0, 100, -1e8f - 100, -1e8f + 100};
  ASSERT_TRUE(expandZipper(chain, zipper(10, 3, 4, 2, 2), &slot));
  ItemListPtr huge(slot);
  EXPECT_LT(countItems(huge.get()), 100);
}

TEST(BevelLines, CreaseBevelGivesTwoOffsetLines) {
  TypeWorkspace t;
  t.top("CAL", 0.5f);
  LineItem* line = lineOf({0, 0}, {100, 0}, 267);
  line->pointage = 184;  // 30 degrees
  Item* list = line;
  PatternChain chain;
  // The offset lines come back as a new list while the original item stays in list, so each needs
  // its own ItemListPtr.
  ItemListPtr lines(expandBevelLineType(t.ws, chain, boardCaliper(t.ws, 0), &list));
  ItemListPtr kept(list);
  const float d = std::tan(float(M_PI) / 6.0f) * 0.5f;
  expectPieces(kept.get(), {{0, 0, 100, 0, 2}});
  // line points at the item that kept owns. Its angle has been turned into the offset lines, so
  // pointage goes back to 0.
  EXPECT_EQ(line->pointage, 0);
  // The offset is negative (the angle's sign): the -d copy on the left side
  // is reversed; both are extended at their end by d / 2.
  expectPieces(lines.get(), {{0, -d, 100 + d / 2, -d, 19}, {100, d, -d / 2, d, 19}});
}

TEST(BevelLines, ZeroAngleKeepsTheBevelType) {
  TypeWorkspace t;
  t.top("CAL", 0.5f);
  LineItem* line = lineOf({0, 0}, {100, 0}, 268);
  line->pointage = 124;  // 0 degrees
  Item* list = line;
  PatternChain chain;
  // Without an angle there is no offset to draw: the result is null and the item keeps code 268,
  // where an angled one becomes type 1.
  EXPECT_EQ(expandBevelLineType(t.ws, chain, 0.5f, &list), nullptr);
  ItemListPtr kept(list);
  expectPieces(kept.get(), {{0, 0, 100, 0, 268}});
}

TEST(BevelLines, MirrorTurnsTheOffsetSide) {
  TypeWorkspace t;
  for (bool mirrored : {false, true}) {
    LineItem* line = lineOf({0, 0}, {100, 0}, 268);
    line->pointage = 184;
    Item* list = line;
    PatternChain chain;
    chain.mirrored = mirrored;
    ItemListPtr lines(expandBevelLineType(t.ws, chain, 1.0f, &list));
    ItemListPtr kept(list);
    EXPECT_EQ(kept->typeCode, 1);
    ASSERT_NE(lines, nullptr);
    const float y = asLine(lines.get())->geometry.start.y;
    EXPECT_NEAR(std::fabs(y), std::tan(float(M_PI) / 6.0f), testkit::kComputedTolerance);
    // With a calliper of 1 the offset is tan(30 degrees) = 0.577: at -0.577 unmirrored and at
    // +0.577 mirrored.
    EXPECT_EQ(y > 0.0f, mirrored);
  }
}

TEST(BevelLines, ResolvedCodes) {
  TypeWorkspace t;
  t.cutAndGap(10, 5, 0, 1);
  t.set("GENTP", 5.0f);
  struct Case {
    int16_t code, want;
  };
  // Code 41 resolves to the GENTP of 5 set above, 267 to 270 have fixed results, and 7 passes
  // through unchanged.
  for (Case c : {Case{41, 5}, Case{267, 2}, Case{268, 1}, Case{269, 8}, Case{270, 1}, Case{7, 7}}) {
    ItemListPtr list(lineOf({0, 0}, {1, 0}, c.code));
    resolveLineTypeCodes(t.ws, list.get());
    EXPECT_EQ(list->typeCode, c.want) << c.code;
  }
  ItemListPtr unknown(lineOf({0, 0}, {1, 0}, 43));
  // Without a workspace there is no definition to look up, and the code falls back to 1.
  resolveLineTypeCodes(nullptr, unknown.get());
  EXPECT_EQ(unknown->typeCode, 1);
}

}  // namespace constructed_patterns_test
}  // namespace
}  // namespace engine
