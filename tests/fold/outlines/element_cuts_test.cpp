// Cutting steps on element lists: an element split at a point, splits where
// chains start, an outline cut at a point chosen by the other point, a
// stretch marked as cut line, and a notch into a hole strip taken out.
#include "fold/outlines/element_cuts.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/model/fold_check.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace element_cuts_test {

using engine::Item;
using engine::Point2D;

struct Owned {
  Item* list = nullptr;
  explicit Owned(Item* l) : list(l) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { engine::freeItemList(&list); }
};

std::vector<Point2D> vertices(const Item* list) {
  std::vector<Point2D> out;
  for (const Item* e = list; e; e = e->next) out.push_back(engine::curveItemStart(*e));
  if (list) {
    const Item* last = list;
    while (last->next) last = last->next;
    out.push_back(engine::curveItemEnd(*last));
  }
  return out;
}

void expectVertices(const Item* list, const std::vector<Point2D>& expected) {
  const std::vector<Point2D> got = vertices(list);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x, expected[k].x, engine::kPointTolerance) << k;
    EXPECT_NEAR(got[k].y, expected[k].y, engine::kPointTolerance) << k;
  }
}

TEST(SplitElementAt, LineAndArcKeepTheirFirstPartAndLinkTheSecond) {
  Owned line(testkit::path({{0, 0}, {10, 0}, {10, 5}}));
  Item* second = splitElementAt(line.list, {4, 0});
  EXPECT_EQ(line.list->next, second);
  expectVertices(line.list, {{0, 0}, {4, 0}, {10, 0}, {10, 5}});
  EXPECT_NEAR(engine::itemLength(line.list), 4.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::itemLength(second), 6.0f, testkit::kComputedTolerance);

  // A half circle of radius 5 about the origin, split at its top: two
  // quarter arcs of 5 pi / 2 each.
  Owned arc(engine::makeHalfCircle({5, 0}, {-5, 0}));
  Item* rest = splitElementAt(arc.list, {0, 5});
  EXPECT_NEAR(engine::itemLength(arc.list), 7.853982f, testkit::kChainedTolerance);
  EXPECT_NEAR(engine::itemLength(rest), 7.853982f, testkit::kChainedTolerance);
  EXPECT_NEAR(engine::curveItemEnd(*arc.list).y, 5.0f, testkit::kChainedTolerance);
}

TEST(SplitAtChainStarts, SplitsOnlyAwayFromElementEnds) {
  Owned list(testkit::path({{0, 0}, {10, 0}, {10, 10}}));
  engine::Chain* chains = engine::newChain();
  // Starts at (3, 0) on the first element, at (10, 0) on an element end and
  // at (10, 6) on the second element; (5, 5) lies on neither.
  chains->items = testkit::path({{3, 0}, {3, -4}});
  chains->next = engine::newChain();
  chains->next->items = testkit::path({{10, 0}, {14, 0}, {10, 6}, {5, 5}, {6, 6}});
  splitAtChainStarts(chains, list.list);
  engine::freeChainList(chains);
  expectVertices(list.list, {{0, 0}, {3, 0}, {10, 0}, {10, 6}, {10, 10}});
}

// An open list (0,0)-(10,0)-(10,10)-(5,-5) whose last element crosses the
// first at (20/3, 0): 10 + 10 + sqrt(10^2 + 5^2 / 9 ...) by hand below.
TEST(CutOutlineBetween, ThePointsTouchNearestTheOtherPointIsCut) {
  const Point2D p{20.0f / 3.0f, 0.0f};
  struct Case {
    const char* name;
    Point2D other;
    float keptLength;  // the list before the cut
  } cases[] = {
      // Nearest along the list to the start: the touch on the first element.
      {"near the start", {0, 0}, 20.0f / 3.0f},
      // Nearest to the far end: the touch on the last element, at
      // 20 + |(10,10)-(20/3,0)| = 20 + 10.5409.
      {"near the end", {5, -5}, 30.5409f},
  };
  for (const Case& c : cases) {
    Item* list = testkit::path({{0, 0}, {10, 0}, {10, 10}, {5, -5}});
    const float total = engine::itemListLength(list);
    const engine::ItemListPtr rest = cutOutlineBetween(p, c.other, &list);
    EXPECT_NEAR(engine::itemListLength(list), c.keptLength, testkit::kChainedTolerance) << c.name;
    EXPECT_NEAR(engine::itemListLength(rest.get()), total - c.keptLength, testkit::kChainedTolerance) << c.name;
    EXPECT_NEAR(engine::curveItemStart(*rest).x, p.x, testkit::kChainedTolerance) << c.name;
    engine::freeItemList(&list);
  }
}

TEST(CutOutlineBetween, AtACornerTheStartOrNowhere) {
  struct Case {
    const char* name;
    Point2D p;
    int keptElements;
    int restElements;
  } cases[] = {
      {"corner", {10, 0}, 1, 2},
      {"list start: everything is the rest", {0, 0}, 0, 3},
      {"off the list: its nearest element", {4, -1}, 1, 3},
  };
  for (const Case& c : cases) {
    Item* list = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const engine::ItemListPtr rest = cutOutlineBetween(c.p, {5, 10}, &list);
    EXPECT_EQ(engine::countItems(list), c.keptElements) << c.name;
    EXPECT_EQ(engine::countItems(rest.get()), c.restElements) << c.name;
    engine::freeItemList(&list);
  }
}

TEST(CutOutlineBetween, MoreThanTenTouchesRaiseTheFoldFault) {
  // Eleven elements all passing through the origin.
  std::vector<Point2D> zigzag;
  for (int k = 0; k < 12; ++k) zigzag.push_back(k % 2 ? Point2D{0, 0} : Point2D{float(k + 1), 5});
  Item* list = testkit::path(zigzag);
  EXPECT_THROW((void)cutOutlineBetween({0, 0}, {1, 5}, &list), FoldFault);
  engine::freeItemList(&list);
}

TEST(MarkStretchAsCut, TheStretchAlongTheListBecomesOneCutLine) {
  Owned other(testkit::path({{0, 0}, {10, 0}, {10, 5}}, 2));
  Owned along(testkit::path({{3, 0}, {7, 0}}, 5));
  markStretchAsCut(along.list, other.list);
  expectVertices(other.list, {{0, 0}, {3, 0}, {7, 0}, {10, 0}, {10, 5}});
  std::vector<int16_t> types;
  for (const Item* e = other.list; e; e = e->next) types.push_back(e->typeCode);
  EXPECT_EQ(types, (std::vector<int16_t>{2, 1, 2, 2}));
}

TEST(SubtractHoleStrip, TheNotchGoesWithTheChainsAndSquaresNearIt) {
  // A rectangle with a notch (4,0)-(5,1)-(6,0) running into the strip.
  const std::vector<Point2D> outlinePoints{{0, 0}, {4, 0}, {5, 1}, {6, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
  struct Case {
    const char* name;
    float stripLeft;
    Point2D joinedStart;  // of the element after the notch, or the end of the one before
    bool afterMoved;
  } cases[] = {
      // (4,0) is 0.3 from the strip and (6,0) 0.36: the element after moves.
      {"left end nearer", 3.8f, {4, 0}, true},
      // (4,0) is 0.36 away, (6,0) 0.3: the element before reaches (6,0).
      {"right end nearer", 4.2f, {6, 0}, false},
  };
  for (const Case& c : cases) {
    Item* outline = testkit::path(outlinePoints);
    Owned strip(testkit::path({{c.stripLeft, 0.3f}, {c.stripLeft + 2, 0.3f}, {c.stripLeft + 2, 1.5f},
                          {c.stripLeft, 1.5f}, {c.stripLeft, 0.3f}}));
    engine::Chain* chains = engine::newChain();
    chains->items = testkit::path({{4.5f, 0.51f}, {4.5f, 3}});  // passes 0.01 from the notch's midpoint
    engine::Chain* far = engine::newChain();
    far->items = testkit::path({{8, 2}, {8, 3}});
    chains->next = far;
    engine::Loop* square = engine::newLoop();
    square->items = testkit::path({{4.5f, 0.5f}, {4.6f, 0.5f}, {4.6f, 0.6f}, {4.5f, 0.6f}, {4.5f, 0.5f}});
    engine::Loop* triangle = engine::newLoop();
    triangle->items = testkit::path({{4.5f, 0.5f}, {4.6f, 0.5f}, {4.6f, 0.6f}, {4.5f, 0.5f}});
    square->next = triangle;
    engine::Loop* loops = square;

    subtractHoleStrip(strip.list, &chains, &loops, &outline);
    EXPECT_EQ(chains, far) << c.name;
    EXPECT_EQ(loops, triangle) << c.name;
    if (c.afterMoved)
      expectVertices(outline, {{0, 0}, {4, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}});
    else
      expectVertices(outline, {{0, 0}, {6, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}});
    EXPECT_EQ(engine::countItems(outline), 5) << c.name;
    engine::freeItemList(&outline);
    engine::freeChainList(chains);
    engine::freeLoopList(&loops);
  }
}

}  // namespace element_cuts_test
}  // namespace
}  // namespace fold
