// Winding measures, point classification, loop builders and region cuts.
#include "engine/kernel/loop_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace {
namespace loop_queries_test {

using namespace engine;

constexpr float kTwoPi = 6.2831853f;

Item* polyline(std::vector<Point2D> points, bool closed, int16_t type = 1) {
  return closed ? testkit::polygon(points, type) : testkit::path(points, type);
}

Item* square(float x, float y, float side, bool clockwise = false) {
  return testkit::square(x, y, side, clockwise);
}

float winding(Point2D p, Item* list, bool* boundary = nullptr) {
  WindingRecord r = makeWindingRecord(p, engine::kPointTolerance, list);
  windingAngle(&r);
  EXPECT_EQ(r.items, nullptr);
  if (boundary) *boundary = r.onBoundary;
  return r.angle;
}

TEST(WindingAngleTest, SquareInsideOutsideAndOnAnEdge) {
  bool boundary = true;
  EXPECT_NEAR(winding({5, 5}, square(0, 0, 10), &boundary), kTwoPi, testkit::kComputedTolerance);
  EXPECT_FALSE(boundary);
  EXPECT_NEAR(winding({15, 5}, square(0, 0, 10), &boundary), 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(winding({5, 5}, square(0, 0, 10, true)), -kTwoPi, testkit::kComputedTolerance);
  winding({10, 5}, square(0, 0, 10), &boundary);
  EXPECT_TRUE(boundary);
}

TEST(WindingAngleTest, CircleAndBezierOutlines) {
  // A full counterclockwise circle of radius 2 about the origin.
  LineItem* circle = makeLine({2, 0}, {2, 0});
  circle->geometry.radius = 2.0f;
  circle->geometry.centre = {0, 0};
  circle->geometry.sweep = kTwoPi;
  circle->geometry.length = 2.0f * kTwoPi;
  EXPECT_NEAR(winding({0.5f, 0.5f}, copyItem(circle)), kTwoPi, testkit::kChainedTolerance);
  EXPECT_NEAR(winding({3, 0}, copyItem(circle)), 0.0f, testkit::kChainedTolerance);
  bool boundary = false;
  winding({0, 2}, circle, &boundary);
  EXPECT_TRUE(boundary);
  // A lens: a Bezier bulging up from (0,0) to (10,0), closed by a line.
  auto lens = [] {
    Item* list = testkit::bezier({0, 0}, {3, 6}, {7, 6}, {10, 0}, 0);
    appendItem(&list, makeLine({10, 0}, {0, 0}));
    return list;
  };
  EXPECT_NEAR(winding({5, 2}, lens()), -kTwoPi, testkit::kChainedTolerance);  // clockwise
  EXPECT_NEAR(winding({5, 5}, lens()), 0.0f, testkit::kChainedTolerance);     // above the bulge
  winding({5, 4.5f}, lens(), &boundary);               // on the curve's top
  EXPECT_TRUE(boundary);
}

TEST(ClassifyPointTest, NestedRunsAndEmptyOutlines) {
  // Outer square counterclockwise, hole clockwise.
  Item* list = square(0, 0, 10);
  appendItemChain(square(3, 3, 4, true), &list);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 1, &tree);
  float angle = 0.0f;
  uint8_t gap = 0;
  EXPECT_EQ(classifyPointInSection({1, 1}, tree, engine::kPointTolerance, &angle, &gap), 1);
  EXPECT_NEAR(angle, kTwoPi, testkit::kChainedTolerance);
  EXPECT_EQ(gap, 1);  // two runs
  EXPECT_EQ(classifyPointInSectionTol({5, 5}, tree, engine::kPointTolerance), 2);
  EXPECT_EQ(classifyPointInSectionTol({3, 5}, tree, engine::kPointTolerance), 0);
  freeItemTree(&tree);
  EXPECT_EQ(classifyPointInSection({1, 1}, nullptr, engine::kPointTolerance, &angle, &gap), 3);
  EXPECT_EQ(angle, 0.0f);
  // Both runs counterclockwise: 4 pi inside the inner one, still inside.
  list = square(0, 0, 10);
  appendItemChain(square(3, 3, 4), &list);
  EXPECT_EQ(classifyPointInList({5, 5}, list, engine::kPointTolerance), 1);
  freeItemList(&list);
}

TEST(ClassifyPointTest, FarSubtreesCountByTheirChords) {
  // A star-shaped outline of 400 pieces: points in its arms, in the notches
  // between them and on it classify as against the plain list.
  std::vector<Point2D> points;
  for (int k = 0; k < 400; ++k) {
    const double a = k * 2.0 * M_PI / 400.0;
    const double r = 10.0 + 4.0 * std::sin(a * 8.0);
    points.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  Item* list = polyline(points, true);
  Item* copy = copyItemList(list);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&copy, 0, &tree);
  const Point2D probes[] = {{0, 0}, {13.5f, 0}, {0, 20}, {-11, 1}, {8, 8}, {6.5f, 0.1f}, points[17], points[233]};
  for (const Point2D& p : probes) {
    float angle = 0.0f;
    uint8_t gap = 9;
    const int16_t expected = classifyPointInList(p, list, engine::kPointTolerance);
    EXPECT_EQ(classifyPointInSection(p, tree, engine::kPointTolerance, &angle, &gap), expected)
        << p.x << "," << p.y;
    EXPECT_EQ(gap, 0);
    if (expected == 1) EXPECT_NEAR(std::fabs(angle), kTwoPi, testkit::kChainedTolerance);
  }
  freeItemTree(&tree);
  freeItemList(&list);
}

TEST(ItemsEqualGeometryTest, ReverseAndSharedEnd) {
  LineItem* a = makeLine({0, 0}, {5, 0});
  LineItem* b = makeLine({5, 0}, {0, 0});
  LineItem* c = makeLine({3, 1}, {0, 0});  // only shares a's start as its end
  LineItem* d = makeLine({0, 0}, {5, 0});
  EXPECT_TRUE(itemsEqualGeometry(*a, *b));
  EXPECT_TRUE(itemsEqualGeometry(*a, *c));
  EXPECT_FALSE(itemsEqualGeometry(*a, *d));
  BezierItem* e = testkit::bezier({0, 0}, {1, 1}, {2, 1}, {3, 0}, 0);
  BezierItem* f = testkit::bezier({3, 0}, {2, 1}, {1, 1}, {0, 0}, 0);
  EXPECT_TRUE(itemsEqualGeometry(*e, *f));
  EXPECT_FALSE(itemsEqualGeometry(*e, *a));
  for (Item* item : std::vector<Item*>{a, b, c, d, e, f}) freeItem(&item);
}

TEST(ParameterTest, BezierMaxXAndItemParameter) {
  float t = -1.0f;
  const float bulge[4] = {0, 10, 10, 0};
  bezierMaxXParam(bulge, &t);
  EXPECT_NEAR(t, 0.5f, testkit::kComputedTolerance);
  const float rising[4] = {0, 1, 2, 3};
  bezierMaxXParam(rising, &t);
  EXPECT_EQ(t, 1.0f);
  LineItem* line = makeLine({0, 0}, {10, 0});
  EXPECT_NEAR(itemParameterAt({2.5f, 3}, *line, 0.01f, &t), 0.25f, testkit::kRoundingTolerance);
  BezierItem* curve = testkit::bezier({0, 0}, {0, 0}, {10, 0}, {10, 0}, 0);
  Point2D q;
  CurveForm form;
  itemToCurve(*curve, form);
  evalCurvePoint(form, 0.3f, q);
  EXPECT_NEAR(itemParameterAt(q, *curve, 0.05f, &t), 0.3f, testkit::kChainedTolerance);
  Item* on = makeLine(q, {20, 20});
  Item* off = makeLine({5, 3}, {20, 20});
  EXPECT_TRUE(pointWithinItem(*on, *curve, 0.01f));
  EXPECT_FALSE(pointWithinItem(*off, *curve, 0.01f));
  EXPECT_TRUE(pointWithinItem(*off, *line, 3.5f));
  Item* l = line;
  Item* c = curve;
  for (Item** item : {&l, &c, &on, &off}) freeItem(item);
}

TEST(ChainTest, AppendMarkedSetsTypeAndBrokenFlag) {
  Chain* chain = newChain();
  appendToChainMarked(makeLine({0, 0}, {1, 0}), chain);
  appendToChainMarked(makeLine({1, 0}, {1, 1}), chain);
  EXPECT_EQ(chain->flag, 0);
  appendToChainMarked(makeLine({5, 5}, {6, 6}), chain);
  EXPECT_EQ(chain->flag, 1);
  EXPECT_EQ(countItems(chain->items), 3);
  for (const Item* item = chain->items; item; item = item->next) EXPECT_EQ(item->typeCode, 82);
  freeChainList(chain);
}

TEST(CoincidentChainsTest, SameWayKeepsOneOppositeWayNone) {
  auto run = [](bool secondClockwise) {
    PieceChain* chains = newPieceChain(square(0, 0, 5));
    chains->next = newPieceChain(square(0, 0, 5, secondClockwise));
    chains->next->next = newPieceChain(polyline({{0, 0}, {9, 9}}, false));  // open: stays
    PieceChain* out = nullptr;
    cancelCoincidentClosedChains(&out, &chains);
    int kept = 0;
    for (PieceChain* c = out; c; c = c->next) ++kept;
    int left = 0;
    for (PieceChain* c = chains; c; c = c->next) ++left;
    freePieceChains(&out);
    freePieceChains(&chains);
    return std::pair{kept, left};
  };
  EXPECT_EQ(run(false), (std::pair{1, 1}));
  EXPECT_EQ(run(true), (std::pair{0, 1}));
}

TEST(LoopFromTwoPathsTest, FlagsGiveKindAndRankAndTheStripIsClosed) {
  Loop* out = nullptr;
  loopFromTwoPaths(polyline({{0, 0}, {10, 0}}, false), polyline({{0, 2}, {10, 2}}, false), nullptr, 2, false,
                   true, false, false, OutlineSigns{}, &out);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->kind, 2);
  EXPECT_EQ(out->rank, 1);  // flags XORed (1), inverted (0), plus 1
  EXPECT_EQ(countItems(out->items), 4);
  EXPECT_GT(itemListSignedArea(out->items), 0.0);
  EXPECT_NE(out->tree, nullptr);
  EXPECT_EQ(out->items->typeCode, 2);
  freeLoopList(&out);
}

// ------------------------------------------------------------ region cuts

struct Piece {
  float x0, x1;
  int16_t mark, type;
};

std::vector<Piece> pieces(const Item* list) {
  std::vector<Piece> out;
  for (const Item* item = list; item; item = item->next) {
    const auto& g = static_cast<const LineItem*>(item)->geometry;
    out.push_back({g.start.x, g.end.x, item->number, item->typeCode});
  }
  return out;
}

TEST(RegionSplitTest, FilteringKeepsTheMiddleOfACrossingLine) {
  Item* region = square(0, 0, 10);
  Item* list = polyline({{-5, 5}, {15, 5}}, false);
  splitListByRegionSection(region, true, false, 0, false, 0.02f, &list);
  const auto kept = pieces(list);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(kept[0].x0, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(kept[0].x1, 10.0f, testkit::kComputedTolerance);
  EXPECT_EQ(kept[0].mark, kPieceInside);
  freeItemList(&list);
  // Outside: the two ends.
  list = polyline({{-5, 5}, {15, 5}}, false);
  splitListByRegionSection(region, false, false, 0, false, 0.02f, &list);
  EXPECT_EQ(pieces(list).size(), 2u);
  freeItemList(&list);
  freeItemList(&region);
}

// A 10 x 10 square with a hole (3,3)-(7,7) reached by a bridge along y = 5
// that the outline runs out and back. A piece on the bridge lies in the
// material on both sides: inside; one on the outer edge stays on the
// outline.
TEST(RegionSplitTest, PiecesOnABridgeIntoAHoleAreInside) {
  Item* region = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {3, 5}, {3, 7}, {7, 7}, {7, 3}, {3, 3},
                           {3, 5}, {0, 5}},
                          true);
  const struct {
    Point2D a, b;
    int16_t mark;
  } cases[] = {{{1, 5}, {2, 5}, kPieceInside},
               {{2, 5}, {1, 5}, kPieceInside},
               {{1, 0}, {2, 0}, kPieceOnOutline},
               {{4, 5}, {5, 5}, kPieceOutside},
               {{1, 1}, {2, 1}, kPieceInside}};
  for (const auto& k : cases) {
    Item* piece = polyline({k.a, k.b}, false);
    markPieces(piece, region);
    EXPECT_EQ(piece->number, k.mark) << k.a.x << "," << k.a.y;
    freeItemList(&piece);
  }
  freeItemList(&region);
}

TEST(RegionSplitTest, MarkingRetypesTheUnwantedSide) {
  Item* region = square(0, 0, 10);
  struct Case {
    int16_t type, forced, outerType;
  } cases[] = {{2, 0, 31}, {1, 0, 34}, {1, 40, 40}, {102, 40, 102}};
  for (const Case& c : cases) {
    Item* list = polyline({{-5, 5}, {15, 5}}, false, c.type);
    splitListByRegionSection(region, true, true, c.forced, false, 0.02f, &list);
    const auto kept = pieces(list);
    ASSERT_EQ(kept.size(), 3u) << c.type;
    EXPECT_EQ(kept[0].type, c.outerType);
    EXPECT_EQ(kept[1].type, c.type);
    EXPECT_EQ(kept[2].type, c.outerType);
    freeItemList(&list);
  }
  freeItemList(&region);
}

TEST(RegionSplitTest, OutlinePiecesAndLoopRegions) {
  Item* region = square(0, 0, 10);
  // Along the bottom edge: kept only for a fold line type or keepOutline.
  for (const auto& [type, keep, expected] : {std::tuple{1, false, 0u}, {2, false, 1u}, {1, true, 1u}}) {
    Item* list = polyline({{2, 0}, {8, 0}}, false, static_cast<int16_t>(type));
    splitListByRegionSection(region, true, false, 0, keep, 0.02f, &list);
    EXPECT_EQ(pieces(list).size(), expected) << type << keep;
    freeItemList(&list);
  }
  freeItemList(&region);
  // Two separate squares: a line through both keeps its two inner pieces.
  region = square(0, 0, 10);
  appendItemChain(square(20, 0, 10), &region);
  ItemListPtr list(polyline({{-5, 5}, {35, 5}}, false));
  const ItemListPtr out = splitListByLoopRegions(region, true, std::move(list));
  EXPECT_EQ(list.get(), nullptr);  // taken over
  EXPECT_EQ(pieces(out.get()).size(), 2u);
  EXPECT_NEAR(itemListLength(out.get()), 20.0f, testkit::kChainedTolerance);
  freeItemList(&region);
}

TEST(ClipListToLoopsTest, PiecesInsideEachLoop) {
  Loop* loops = newLoop();
  loops->items = square(0, 0, 10);
  loops->next = newLoop();
  loops->next->items = square(20, 0, 10);
  ItemListPtr list{polyline({{-5, 5}, {35, 5}}, false)};
  ItemListPtr out = clipListToLoops(&loops, std::move(list));
  EXPECT_EQ(loops, nullptr);
  EXPECT_EQ(list, nullptr);
  EXPECT_NEAR(itemListLength(out.get()), 20.0f, testkit::kChainedTolerance);
}

// ------------------------------------------------------ region combination

struct Combined {
  Loop* loops = nullptr;
  ~Combined() { freeLoopList(&loops); }
  int count() const { return countLoops(loops); }
  double area() const { return loops ? itemListSignedArea(loops->items) : 0.0; }
};

// A's list and tree (the tree over a copy), combined with B.
void combine(Item* a, Item* b, int16_t type, Combined& out, Item** bOut = nullptr) {
  Item* copy = copyItemList(a);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&copy, 0, &tree);
  Item* bCopy = b;
  ItemTreeNode* bTree = nullptr;
  Item* bHead = b;
  buildItemTree(&bCopy, 0, &bTree);
  if (bOut) *bOut = bHead;
  combineRegions(a, tree, bHead, bTree, type, &out.loops);
  freeItemTree(&tree);
  freeItemList(&a);
}

TEST(CombineRegionsTest, ShortcutsWithoutCrossings) {
  // Type 0, B inside A: B's own list in one loop.
  {
    Combined c;
    Item* b = nullptr;
    combine(square(0, 0, 10), square(2, 2, 3), 0, c, &b);
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c.loops->items, b);
    EXPECT_NEAR(c.area(), 9.0, testkit::kComputedTolerance);
  }
  // Type 0, A inside B: a copy of A; disjoint: nothing.
  {
    Combined c;
    combine(square(2, 2, 3), square(0, 0, 10), 0, c);
    ASSERT_EQ(c.count(), 1);
    EXPECT_NEAR(c.area(), 9.0, testkit::kComputedTolerance);
    Combined none;
    combine(square(0, 0, 1), square(5, 5, 1), 0, none);
    EXPECT_EQ(none.count(), 0);
  }
  // Type 2, disjoint: B's list; B inside A: the general way, nothing left.
  {
    Combined c;
    Item* b = nullptr;
    combine(square(0, 0, 1), square(5, 5, 2), 2, c, &b);
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c.loops->items, b);
    Combined none;
    combine(square(0, 0, 10), square(2, 2, 3), 2, none);
    EXPECT_EQ(none.count(), 0);
  }
}

TEST(CombineRegionsTest, OverlappingSquaresByType) {
  // A (0,0)-(10,10) and B (5,5)-(15,15): every type gives one
  // counterclockwise loop of the expected area.
  const struct {
    int16_t type;
    double area;
  } cases[] = {{0, 25.0}, {1, 75.0}, {2, 75.0}, {3, 175.0}};
  for (const auto& t : cases) {
    Combined c;
    combine(square(0, 0, 10), square(5, 5, 10), t.type, c);
    ASSERT_EQ(c.count(), 1) << t.type;
    EXPECT_EQ(c.loops->kind, kLoopOuter) << t.type;
    EXPECT_NEAR(c.area(), t.area, testkit::kChainedTolerance) << t.type;
    EXPECT_FALSE(chainHasGap(c.loops->items)) << t.type;
  }
}

TEST(CombineRegionsTest, HoleCutOutIsBridgedIn) {
  // B without A where A lies inside B: a square ring, one keyhole outline.
  Combined c;
  combine(square(3, 3, 4), square(0, 0, 10), 1 + 1, c);
  ASSERT_EQ(c.count(), 1);
  EXPECT_NEAR(c.area(), 84.0, testkit::kChainedTolerance);
  int bridges = 0;
  for (const Item* item = c.loops->items; item; item = item->next) bridges += item->typeCode == 99;
  EXPECT_EQ(bridges, 2);
}

TEST(CombineRegionsTest, MissingInputsGiveNothing) {
  Loop* loops = nullptr;
  Item* b = square(0, 0, 1);
  combineRegions(nullptr, nullptr, b, nullptr, 0, &loops);
  EXPECT_EQ(loops, nullptr);
  freeItemList(&b);
}

TEST(UniteRegionsTest, OverlappingAndSeparateRegions) {
  // Three squares in a row, each overlapping the next by half: one outline
  // of 20 x 10.
  Loop* loops = nullptr;
  EXPECT_EQ(uniteRegions({square(0, 0, 10), square(5, 0, 10), square(10, 0, 10)}, false, &loops), 1);
  ASSERT_EQ(countLoops(loops), 1);
  EXPECT_NEAR(std::fabs(itemListSignedArea(loops->items)), 200.0, testkit::kChainedTolerance);
  EXPECT_FALSE(chainHasGap(loops->items));
  freeLoopList(&loops);
  // Regions that do not meet keep both outlines.
  EXPECT_EQ(uniteRegions({square(0, 0, 1), square(5, 5, 2)}, false, &loops), 2);
  ASSERT_EQ(countLoops(loops), 2);
  double total = 0.0;
  for (const Loop* loop = loops; loop; loop = loop->next) total += std::fabs(itemListSignedArea(loop->items));
  EXPECT_NEAR(total, 5.0, testkit::kComputedTolerance);
  freeLoopList(&loops);
  // Nested: the count is 0; a square inside another leaves the outer one.
  EXPECT_EQ(uniteRegions({square(0, 0, 10), square(2, 2, 3)}, true, &loops), 0);
  ASSERT_EQ(countLoops(loops), 1);
  EXPECT_NEAR(std::fabs(itemListSignedArea(loops->items)), 100.0, testkit::kChainedTolerance);
  freeLoopList(&loops);
}

TEST(UniteRegionsTest, LoopsCarryTreesOverTheirItems) {
  Loop* loops = nullptr;
  ASSERT_EQ(uniteRegions({square(0, 0, 1), square(5, 5, 2)}, false, &loops), 2);
  for (Loop* loop = loops; loop; loop = loop->next) {
    ASSERT_NE(loop->tree, nullptr);
    int n = 0;
    for (Item* item = loop->items; item; item = item->next, ++n) EXPECT_EQ(findItem(loop->tree, item->number), item);
    EXPECT_EQ(n, 4);
  }
  freeLoopList(&loops);
}

// A 4 x 4 square whose sides are listed out of path order (each its own
// run); in a region listed before it a spur from (-1,-2) to the square's
// corner (0,0), in one listed after it a spur from (0,0) to (-3,0) (their
// other sides are of pen 32767 and count as inside; the kept pieces are
// reversed). Followed from the first spur, a loop goes round the square
// back to (0,0), then out along the second spur to nothing: without strict
// it is dropped and takes the square's sides with it; strict joins the
// square's sides first, so the square comes out.
TEST(UniteRegionsTest, StrictJoiningKeepsALoopADeadEndWouldTake) {
  auto regions = [] {
    Item* in = polyline({{0, 0}, {-1, -2}, {-2, -1}}, true);
    Item* sides = polyline({{4, 0}, {4, 4}}, false);
    appendItem(&sides, polyline({{0, 4}, {0, 0}}, false));
    appendItem(&sides, polyline({{4, 4}, {0, 4}}, false));
    appendItem(&sides, polyline({{0, 0}, {4, 0}}, false));
    Item* out = polyline({{-3, 0}, {0, 0}, {-3, 1}}, true);
    for (Item* spur : {in, out}) spur->next->pen = spur->next->next->pen = 32767;
    return std::vector<Item*>{in, sides, out};
  };
  for (bool strict : {false, true}) {
    UniteRegionsOptions options;
    options.penInside = true;
    options.closeAlways = true;
    options.strict = strict;
    Loop* loops = nullptr;
    EXPECT_EQ(uniteRegions(regions(), options, &loops), strict ? 1 : 0) << strict;
    if (strict && loops) {
      EXPECT_NEAR(std::fabs(itemListSignedArea(loops->items)), 16.0, testkit::kComputedTolerance);
    }
    freeLoopList(&loops);
  }
}

TEST(UniteRegionsTest, PenInsideClosingNearlyClosedRunsAndTheLoopName) {
  auto unite = [](std::vector<Item*> regions, const UniteRegionsOptions& options, double* area) {
    Loop* loops = nullptr;
    const int count = uniteRegions(std::move(regions), options, &loops);
    *area = 0.0;
    for (const Loop* loop = loops; loop; loop = loop->next) {
      *area += std::fabs(itemListSignedArea(loop->items));
      EXPECT_EQ(std::string(loop->name.data(), loop->name.size()), "H         ");
      EXPECT_EQ(loop->rank, 1000);
    }
    freeLoopList(&loops);
    return count;
  };
  double area = 0.0;
  // Items of pen 32767 count as inside: with penInside they are never kept.
  auto penned = [] {
    Item* region = square(0, 0, 2);
    for (Item* i = region; i; i = i->next) i->pen = 32767;
    return region;
  };
  UniteRegionsOptions options;
  EXPECT_EQ(unite({penned(), square(5, 0, 1)}, options, &area), 2);
  EXPECT_NEAR(area, 5.0, testkit::kComputedTolerance);
  options.penInside = true;
  EXPECT_EQ(unite({penned(), square(5, 0, 1)}, options, &area), 1);
  EXPECT_NEAR(area, 1.0, testkit::kComputedTolerance);
  // A square whose last side stops short of its start: dropped, unless
  // closeAlways is set and the gap is at most 0.015 in x and y.
  auto gapped = [](float gap) { return polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, gap}}, false); };
  struct Case {
    float gap;
    bool closeAlways, strict;
    int loops;
  };
  for (const Case& k : {Case{0.01f, false, false, 0}, Case{0.01f, true, false, 1}, Case{0.01f, true, true, 1},
                        Case{0.02f, true, false, 0}}) {
    UniteRegionsOptions o;
    o.closeAlways = k.closeAlways;
    o.strict = k.strict;
    EXPECT_EQ(unite({gapped(k.gap)}, o, &area), k.loops) << k.gap << k.closeAlways;
    if (k.loops) {
      EXPECT_NEAR(area, 16.0, 0.05) << k.gap;
    }
  }
  // The pre-test changes nothing but the work done.
  options = UniteRegionsOptions{};
  options.preTest = true;
  EXPECT_EQ(unite({square(0, 0, 10), square(5, 0, 10), square(40, 0, 1)}, options, &area), 2);
  EXPECT_NEAR(area, 151.0, testkit::kChainedTolerance);
}

}  // namespace loop_queries_test
}  // namespace
