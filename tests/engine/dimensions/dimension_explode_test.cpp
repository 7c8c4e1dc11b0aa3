/*
 * Checks how distance, angle, radius and diameter dimensions are broken into extension lines,
 * heads, dimension lines, leaders and text, piece by piece and in output order. A dimension is
 * built with fixed sizes, exploded into a list, and the list is compared first by a string of
 * piece letters and then by coordinates. Head mode 0 draws heads as separate lines, and mode 2
 * gives whole arrow items. Extension lines already drawn are remembered in a ring in the
 * workspace, so the order in which dimensions are exploded affects the result. The ring is
 * therefore cleared before a test that relies on it.
 */
#include "engine/dimensions/dimension_explode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/geometry/item_list.h"
#include "testkit/expect_geometry.h"
#include "text_fixtures.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace dimension_explode_test {

using testing_text::makeDimension;

// Frees the pieces on leaving the scope. The pointers from items() are valid only while this
// object lives.
struct Pieces {
  Item* list = nullptr;
  ~Pieces() { freeItemList(&list); }
  std::vector<Item*> items() const {
    std::vector<Item*> out;
    for (Item* i = list; i; i = i->next) out.push_back(i);
    return out;
  }
  // One letter per piece: L line, A arrow, T text, in order.
  std::string kinds() const {
    std::string s;
    for (Item* i = list; i; i = i->next)
      s += i->kind == ItemKind::Line ? 'L' : i->kind == ItemKind::Arrow ? 'A' : i->kind == ItemKind::Text ? 'T' : '?';
    return s;
  }
};

// Size 1 with head-size class 0 makes the arrow unit 1; style 3 is a closed
// triangle with straight sides (three pieces: two sides and the base).
DimensionItem dimension(int kind, Point2D p1, Point2D p2, Point2D p3, Point2D p4, Point2D text, int16_t placement,
                        float length1, float length2) {
  DimensionItem dim = makeDimension(kind, p1, p2, p3, p4, text, "A");
  dim.placement.size = 1.0f;
  dim.placement.width = 1.0f;
  dim.placement.height = 1.0f;
  dim.settings[2] = placement;
  // These are the lengths of the dimension line parts measured from each point. A positive length
  // runs inward between the points, a negative one outward: -3 at x = 0 reaches x = -3.
  dim.offsets = {length1, length2};
  dim.head = 3;
  dim.typeCode = 2;
  return dim;
}

// Start and end are compared separately, so a line drawn in the opposite direction fails. The
// ASSERT leaves just this helper, and the calling test goes on.
void expectSegment(const Item* item, Point2D start, Point2D end, const char* what) {
  const LineItem* line = asLine(item);
  ASSERT_NE(line, nullptr) << what;
  EXPECT_NEAR(line->geometry.start.x, start.x, testkit::kChainedTolerance) << what;
  EXPECT_NEAR(line->geometry.start.y, start.y, testkit::kChainedTolerance) << what;
  EXPECT_NEAR(line->geometry.end.x, end.x, testkit::kChainedTolerance) << what;
  EXPECT_NEAR(line->geometry.end.y, end.y, testkit::kChainedTolerance) << what;
}

// The tip of the head whose three pieces start at index first: where its two
// sides meet.
Point2D headTip(const std::vector<Item*>& items, size_t first) {
  // The first side runs toward the tip, so its end is the tip. The index must be that of a head's
  // first side.
  return asLine(items[first])->geometry.end;
}

// The middle of the base (the third piece) of a closed head.
Point2D headBaseMiddle(const std::vector<Item*>& items, size_t first) {
  // Relies on the order first side, second side, base, which holds for a closed head of style 3
  // that is not filled.
  const SegmentGeom& base = asLine(items[first + 2])->geometry;
  return {0.5f * (base.start.x + base.end.x), 0.5f * (base.start.y + base.end.y)};
}

struct Case {
  const char* name;
  DimensionItem dim;
  int32_t headMode;
  const char* kinds;
};

TEST(DimensionExplosion, PiecesByKind) {
  // In the first case the letters stand for extension line, three head lines, text, dimension
  // line, three head lines and extension line. The angle has one more because its dimension line
  // is two arcs, one on each side of the text in the list.
  const std::vector<Case> cases = {
      {"distance, arrows inside",
       dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {5, 0.5f}, 1, 2, 2), 0, "LLLLTLLLLL"},
      {"distance, text outside close arrows",
       dimension(5, {0, 0}, {2, 0}, {0, -5}, {2, -5}, {-5, 0.5f}, 1, -3, -3), 0, "LLLLLTLLLLLL"},
      {"distance, ARROW items", dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {5, 0.5f}, 1, 2, 2), 2,
       "LTAAL"},
      {"angle", dimension(6, {10, 0}, {0, 10}, {5, 0}, {0, 5}, {7, 7}, 1, 3, 3), 0, "LLLLLTLLLLL"},
      {"radius from the centre", dimension(7, {0.5f, 0}, {10, 0}, {0, 0}, {0, 0}, {5, 0.5f}, 1, 3, 4), 0,
       "LLLTLLLL"},
      {"diameter", dimension(8, {-10, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 0.5f}, 1, 8, 8), 0, "LLLLTLLLL"},
      {"radius with an outside leader", dimension(7, {20, 5}, {10, 0}, {15, 5}, {0, 0}, {22, 5}, 1, 5, 5), 0,
       "TLLLLL"},
  };
  for (const Case& c : cases) {
    // The engine status is shared, so it is cleared to keep one case from affecting the next.
    clearStatus(engineStatus());
    // The explosion takes a pointer it may write through, so it gets a copy and the table stays
    // unchanged.
    DimensionItem dim = c.dim;
    Pieces p;
    explodeDimension(nullptr, nullptr, &dim, c.headMode, 0.0f, &p.list);
    EXPECT_EQ(p.kinds(), c.kinds) << c.name;
  }
}

TEST(DimensionExplosion, DistanceWithArrowsInsideJoinsTheHeadBases) {
  DimensionItem dim = dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {5, 0.5f}, 1, 2, 2);
  Pieces p;
  explodeDistanceDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  const auto items = p.items();
  ASSERT_EQ(items.size(), 10u);
  expectSegment(items[0], {0, 0.25f}, {0, -5}, "first extension line, overshooting a quarter unit");
  EXPECT_NEAR(headTip(items, 1).x, 0.0f, testkit::kComputedTolerance);
  // A head of length 1 has its base 1.1 behind the tip, here at x = 1.1 and at the far end at 10 -
  // 1.1 = 8.9.
  EXPECT_NEAR(headBaseMiddle(items, 1).x, 1.1f, testkit::kComputedTolerance);
  EXPECT_EQ(items[1]->pen, kOutlineHeadPen);
  // The line stops at the head bases, so it does not run through the open triangles.
  expectSegment(items[5], {1.1f, 0}, {8.9f, 0}, "one line between the two head bases");
  EXPECT_NEAR(headTip(items, 6).x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(headBaseMiddle(items, 6).x, 8.9f, testkit::kComputedTolerance);
  expectSegment(items[9], {10, 0.25f}, {10, -5}, "second extension line");
}

TEST(DimensionExplosion, DistanceWithTextOutsideDrawsOuterPartsAndAJoiningLine) {
  DimensionItem dim = dimension(5, {0, 0}, {2, 0}, {0, -5}, {2, -5}, {-5, 0.5f}, 1, -3, -3);
  Pieces p;
  explodeDistanceDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  const auto items = p.items();
  ASSERT_EQ(items.size(), 12u);
  // Heads point inward from outside: their bases lie beyond the points.
  EXPECT_NEAR(headBaseMiddle(items, 1).x, -1.1f, testkit::kComputedTolerance);
  // It starts at the head's base, 1.1 outside point 1, and ends at the full length of 3.
  expectSegment(items[4], {-1.1f, 0}, {-3, 0}, "outer part at point 1, running outward");
  EXPECT_EQ(items[5]->kind, ItemKind::Text);
  // The same lengths from point 2 at x = 2 give 2 + 3 = 5 and 2 + 1.1 = 3.1. This part runs
  // inward, toward its head.
  expectSegment(items[6], {5, 0}, {3.1f, 0}, "outer part at point 2");
  // With both heads outside, nothing else would cover the stretch between the points.
  expectSegment(items[7], {0, 0}, {2, 0}, "line from point 1 to point 2");
  EXPECT_NEAR(headBaseMiddle(items, 8).x, 3.1f, testkit::kComputedTolerance);
}

TEST(DimensionExplosion, ArrowItemsHaveTheirTipsAtTheEnds) {
  DimensionItem dim = dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {5, 0.5f}, 1, 2, 2);
  Pieces p;
  explodeDistanceDimension(nullptr, nullptr, &dim, 2, 0.0f, &p.list);
  const auto items = p.items();
  // This must be an ASSERT: the casts below are valid only if the third and fourth pieces really
  // are arrows.
  ASSERT_EQ(p.kinds(), "LTAAL");
  const auto* a = static_cast<ArrowItem*>(items[2]);
  const auto* b = static_cast<ArrowItem*>(items[3]);
  // The shaft starts in the middle of the dimension, (0 + 10) / 2 = 5. The arrows carry the
  // dimension line themselves, so the list has no separate line for it.
  EXPECT_NEAR(a->start.x, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(a->end.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(b->end.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(a->size, 1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(a->head, 3);
}

TEST(DimensionExplosion, AngleArcsAndHeadsFollowTheArc) {
  DimensionItem dim = dimension(6, {10, 0}, {0, 10}, {5, 0}, {0, 5}, {7, 7}, 1, 3, 3);
  Pieces p;
  explodeAngleDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  const auto items = p.items();
  ASSERT_EQ(items.size(), 11u);
  // The extension line overshoots the arc of radius 10 by a quarter unit, as it does for a
  // distance dimension.
  expectSegment(items[0], {10.25f, 0}, {5, 0}, "first extension line");
  EXPECT_NEAR(headTip(items, 1).x, 10.0f, testkit::kComputedTolerance);
  // The head's base lies inside the arc, toward point 2.
  EXPECT_GT(headBaseMiddle(items, 1).y, 1.0f);
  const SegmentGeom& first = asLine(items[4])->geometry;
  EXPECT_NEAR(first.radius, 10.0f, testkit::kComputedTolerance);
  // The length 3 is measured along the arc, so the sweep is 3 / 10 = 0.3 radians, and the arc ends
  // at x = 10 * cos 0.3.
  EXPECT_NEAR(first.sweep, 0.3f, testkit::kRoundingTolerance);
  EXPECT_NEAR(first.end.x, 10.0f * std::cos(0.3f), testkit::kChainedTolerance);
  const SegmentGeom& second = asLine(items[6])->geometry;
  EXPECT_NEAR(second.sweep, 0.3f, testkit::kRoundingTolerance);
  // The second arc ends at point 2, and its sweep is also positive. Both arcs run
  // counter-clockwise from point 1 toward point 2.
  EXPECT_NEAR(second.end.y, 10.0f, testkit::kComputedTolerance);
  EXPECT_GT(headBaseMiddle(items, 7).x, 1.0f);
  expectSegment(items[10], {0, 10.25f}, {0, 5}, "second extension line");
}

TEST(DimensionExplosion, AngleWithVertexOnBothPointsYieldsNothing) {
  // The extension lines from (5, 0) and (0, 5) meet at the origin, where both dimension points
  // also lie. The arc would have radius 0, so not even extension lines are drawn.
  DimensionItem dim = dimension(6, {0, 0}, {0, 0}, {5, 0}, {0, 5}, {7, 7}, 1, 3, 3);
  Pieces p;
  explodeAngleDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  EXPECT_EQ(p.list, nullptr);
}

TEST(DimensionExplosion, RadiusFromTheCentreHasACrossAndAHeadOnTheArc) {
  DimensionItem dim = dimension(7, {0.5f, 0}, {10, 0}, {0, 0}, {0, 0}, {5, 0.5f}, 1, 3, 4);
  Pieces p;
  explodeRadialDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  const auto items = p.items();
  ASSERT_EQ(items.size(), 8u);
  // The cross is centred on the arc's centre and reaches 0.4 to each side.
  expectSegment(items[0], {-0.4f, 0}, {0.4f, 0}, "horizontal cross piece, 0.8 units");
  expectSegment(items[1], {0, -0.4f}, {0, 0.4f}, "vertical cross piece");
  // The part starts at point 1 and has length 3, so it ends at 0.5 + 3 = 3.5. No head belongs to
  // this end.
  expectSegment(items[2], {0.5f, 0}, {3.5f, 0}, "part at point 1");
  // Length 4 back from the arc gives 10 - 4 = 6. The gap from 3.5 to 6 holds the text at x = 5.
  expectSegment(items[4], {6, 0}, {10, 0}, "part at the arc");
  EXPECT_NEAR(headTip(items, 5).x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(headBaseMiddle(items, 5).x, 8.9f, testkit::kComputedTolerance);
}

TEST(DimensionExplosion, DiameterHasHeadsAtBothArcPoints) {
  DimensionItem dim = dimension(8, {-10, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 0.5f}, 1, 8, 8);
  Pieces p;
  explodeRadialDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  const auto items = p.items();
  ASSERT_EQ(items.size(), 9u);
  EXPECT_NEAR(headTip(items, 0).x, -10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(headBaseMiddle(items, 0).x, -8.9f, testkit::kComputedTolerance);
  // Length 8 from each side leaves a gap from -10 + 8 = -2 to 10 - 8 = 2 for the text at the
  // centre. Here the parts run the full way to the arc points, under the heads.
  expectSegment(items[3], {-10, 0}, {-2, 0}, "part at point 1");
  expectSegment(items[5], {2, 0}, {10, 0}, "part at the arc point");
  EXPECT_NEAR(headTip(items, 6).x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(headBaseMiddle(items, 6).x, 8.9f, testkit::kComputedTolerance);
}

TEST(DimensionExplosion, DiamondMarkersAndMissingHeads) {
  DimensionItem dim = dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {5, 0.5f}, 0, 3, 3);
  // The two flags act together: the first removes the head at point 1, the second puts a diamond
  // in its place. Point 2 keeps its normal head.
  dim.cleared[1] = kNoHeadAtFirst | kDiamondAtFirst;
  Pieces p;
  explodeDistanceDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  // Extension line, diamond (4), text, part at point 2, head (3), extension line.
  EXPECT_EQ(p.kinds(), "LLLLLTLLLLL");
  const auto items = p.items();
  // For arrow unit 1 the corners lie 0.17 from the point, so this edge joins the bottom corner to
  // the right one.
  expectSegment(items[1], {0, -0.17f}, {0.17f, 0}, "diamond's bottom-right edge");
  EXPECT_EQ(items[1]->pen, kFilledHeadPen);
}

TEST(DimensionExplosion, TextOffTheLineGetsALeader) {
  DimensionItem dim = dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {14, 6}, 1, 2, 2);
  Pieces p;
  explodeDistanceDimension(nullptr, nullptr, &dim, 0, 0.0f, &p.list);
  const auto items = p.items();
  // Extension line, head, dimension line, leader, shoulder, text, line, head, extension line.
  ASSERT_EQ(p.kinds(), "LLLLLLLTLLLLL");
  expectSegment(items[4], {0, 0}, {10, 0}, "the dimension line of the leader");
  // Placement 1: the leader stops half an arrow length (1.1) short of the text.
  expectSegment(items[5], {5, 0}, {12.9f, 6}, "leader from the middle");
  // The shoulder reaches 1.1 to each side of the text position: 14 - 1.1 = 12.9 and 14 + 1.1 =
  // 15.1.
  expectSegment(items[6], {12.9f, 6}, {15.1f, 6}, "shoulder under the text");
}

TEST(DimensionExplosion, InstalledIntoTheAnnotationExplosion) {
  testkit::editServices([](EngineServices& s) { s.dimensionExploder = &explodeDimension; });
  // Allocated, unlike in the other tests, because explodeItem takes over the dimension it
  // explodes.
  auto* dim = newDimensionItem(ItemKind::Distance);
  *dim = dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {5, 0.5f}, 1, 2, 2);
  Pieces p;
  // Keeping arrows whole, the third argument, reaches the installed function as head mode 2, hence
  // the same pieces as in the arrow item test.
  EXPECT_EQ(explodeItem(nullptr, nullptr, true, dim, &p.list), 0);
  EXPECT_EQ(p.kinds(), "LTAAL");
  testkit::editServices([](EngineServices& s) { s.dimensionExploder = nullptr; });
}

TEST(ExtensionLineRing, ShortLinesAreNotDrawn) {
  Point2D s;
  Point2D e;
  bool drawn = true;
  // The workspace may be null here: the length check does not depend on remembered lines.
  clipExtensionLine(nullptr, 0, {0, 0}, {0, 0.505f}, 1.0f, s, e, drawn);
  EXPECT_FALSE(drawn);
  clipExtensionLine(nullptr, 2, {0, 0}, {0, 0.51f}, 1.0f, s, e, drawn);
  EXPECT_TRUE(drawn);
  EXPECT_NEAR(s.y, 0.0f, 1e-6) << "mode 2 starts at the base";
}

TEST(ExtensionLineRing, ASharedExtensionLineIsDrawnOnce) {
  testing_text::Workspace w;
  clearExtensionLineRing(&w.ws);
  DimensionItem a = dimension(5, {0, 0}, {10, 0}, {0, -5}, {10, -5}, {5, 0.5f}, 1, 2, 2);
  DimensionItem b = dimension(5, {10, 5}, {20, 5}, {10, -5}, {20, -5}, {15, 5.5f}, 1, 2, 2);
  Pieces pa;
  Pieces pb;
  // The order matters. The first dimension must be exploded first so that its line at x = 10, from
  // 0.25 down to -5, is already in the ring.
  explodeDistanceDimension(&w.ws, nullptr, &a, 2, 0.0f, &pa.list);
  explodeDistanceDimension(&w.ws, nullptr, &b, 2, 0.0f, &pb.list);
  // Without the ring this line would run from 5.25 down to -5 and cover the first dimension's line
  // again. It is cut at 0.25, so just the new part is drawn.
  expectSegment(pb.items()[0], {10, 5.25f}, {10, 0.25f}, "stops where the first dimension's line begins");
  // Two dimensions with two extension lines each. The shortened line is remembered as well.
  EXPECT_EQ(extensionLineRingCount(&w.ws), 4);
  clearExtensionLineRing(&w.ws);
  EXPECT_EQ(extensionLineRingCount(&w.ws), 0);
}

TEST(ExtensionLineRing, TheRingKeepsTheNewestTwenty) {
  testing_text::Workspace w;
  clearExtensionLineRing(&w.ws);
  Point2D s;
  Point2D e;
  bool drawn = false;
  // The loop runs one step past the ring size on purpose, so that the last line has to replace the
  // first.
  for (int i = 0; i <= kExtensionLineRingSize; ++i)
    clipExtensionLine(&w.ws, 2, {float(i), 0}, {float(i), 10}, 1.0f, s, e, drawn);
  EXPECT_EQ(extensionLineRingCount(&w.ws), kExtensionLineRingSize);
  // The 21st overwrote the oldest (x = 0); x = 1 is still known.
  clipExtensionLine(&w.ws, 2, {1, -5}, {1, 20}, 1.0f, s, e, drawn);
  EXPECT_TRUE(drawn);
  // The remembered line at x = 1 starts at y = 0, so the new one from -5 is cut there in place of
  // running on to 20.
  EXPECT_NEAR(e.y, 0.0f, testkit::kComputedTolerance);
  clipExtensionLine(&w.ws, 2, {0, -5}, {0, 20}, 1.0f, s, e, drawn);
  EXPECT_TRUE(drawn);
  // Nothing is known at x = 0 any longer, so the line keeps its full length up to 20.
  EXPECT_NEAR(e.y, 20.0f, testkit::kComputedTolerance);
  clearExtensionLineRing(&w.ws);
}

TEST(DimensionUnits, ConvertsValueAndShownTolerances) {
  DimensionItem dim;
  dim.value = 1.0f;
  // A count of 1 means that just the upper tolerance is shown, and the conversion leaves the lower
  // one untouched.
  dim.toleranceCount = 1;
  dim.toleranceUpper = 0.1f;
  dim.toleranceLower = 0.2f;
  convertDimensionUnits(dim, 25.4f);
  EXPECT_NEAR(dim.value, 25.4f, testkit::kRoundingTolerance);
  EXPECT_NEAR(dim.toleranceUpper, 2.54f, testkit::kRoundingTolerance);
  EXPECT_NEAR(dim.toleranceLower, 0.2f, 1e-7) << "one-sided: the lower value stays";
  // The factor is 1 / 25.4, so converting back must return the first value within rounding.
  convertDimensionUnits(dim, 0.03937008f);
  EXPECT_NEAR(dim.value, 1.0f, 1e-6);
}

TEST(DimensionLayout, EnforceMinimumOffsetKeepsTheSide) {
  Point2D p{0, -0.2f};
  // The offset is measured from the base along the direction given. At -0.2 it is too small and is
  // pushed out to -0.5, not across to +0.5.
  enforceMinimumOffset({0, 0}, {0, 1}, 0.5f, p);
  EXPECT_NEAR(p.y, -0.5f, 1e-6);
  Point2D q{0, 2};
  // An offset of 2 already exceeds the minimum of 0.5, so the point does not move.
  enforceMinimumOffset({0, 0}, {0, 1}, 0.5f, q);
  EXPECT_NEAR(q.y, 2.0f, 1e-6);
}

}  // namespace dimension_explode_test
}  // namespace
}  // namespace engine
