/*
 * Checks how two chained distance dimensions that meet in a point share the arrowheads there. The
 * first test compares pairs directly through markSharedEnds, which writes its flags into
 * cleared[1] of each dimension. The second goes through a section and a workspace mark, which
 * keeps the work from being repeated until the mark is cleared.
 */
#include <gtest/gtest.h>

#include "engine/dimensions/dimension_explode.h"
#include "engine/dimensions/shared_dimension_ends.h"
#include "tests/engine/sections/tree_fixture.h"
#include "text_fixtures.h"

namespace engine {
namespace {
namespace shared_dimension_ends_test {

using testing_text::makeDimension;

// The dimension line runs 5 below the measured points. Both ends get the same offset; in the cases
// a negative one stands for heads outside and a positive one for heads inside.
DimensionItem chained(Point2D p1, Point2D p2, float length1) {
  DimensionItem dim = makeDimension(5, p1, p2, {p1.x, p1.y - 5}, {p2.x, p2.y - 5}, {}, "A");
  dim.placement.size = 1.0f;
  dim.offsets = {length1, length1};
  return dim;
}

// A dimension with outside heads loses its head at the shared point. Only if both are outside does
// a diamond take the place, and the first dimension of the pair carries it. Ends 0.02 apart, or
// lines at an angle, share nothing.
TEST(SharedDimensionEnds, FlagsByPair) {
  struct Case {
    const char* name;
    DimensionItem a;
    DimensionItem b;
    int16_t flagsA;
    int16_t flagsB;
  };
  const Case cases[] = {
      {"both outside, A's second end on B's first", chained({0, 0}, {2, 0}, -3), chained({2, 0}, {4, 0}, -3),
       kNoHeadAtSecond | kDiamondAtSecond, kNoHeadAtFirst},
      {"A's first end on B's second", chained({2, 0}, {4, 0}, -3), chained({0, 0}, {2, 0}, -3),
       kNoHeadAtFirst | kDiamondAtFirst, kNoHeadAtSecond},
      {"only B outside", chained({0, 0}, {2, 0}, 0.5f), chained({2, 0}, {4, 0}, -3), 0, kNoHeadAtFirst},
      {"only A outside: no diamond", chained({0, 0}, {2, 0}, -3), chained({2, 0}, {4, 0}, 0.5f),
       kNoHeadAtSecond, 0},
      {"ends apart along the line", chained({0, 0}, {2, 0}, -3), chained({2.02f, 0}, {4, 0}, -3), 0, 0},
      {"not parallel", chained({0, 0}, {2, 0}, -3), chained({2, 0}, {2, 2}, -3), 0, 0},
  };
  for (const Case& c : cases) {
    // Copies are marked, so the table itself stays unchanged.
    DimensionItem a = c.a;
    DimensionItem b = c.b;
    a.cleared[1] = kDiamondAtFirst;  // stale flags are replaced
    DimensionItem* dims[] = {&a, &b};
    markSharedEnds(dims, 2);
    EXPECT_EQ(a.cleared[1], c.flagsA) << c.name;
    EXPECT_EQ(b.cleared[1], c.flagsB) << c.name;
  }
}

TEST(SharedDimensionEnds, MarkedOncePerWorkspaceUntilCleared) {
  testing::TreeWorkspace t;
  auto* a = newDimensionItem(ItemKind::Distance);
  *a = chained({0, 0}, {2, 0}, -3);
  // The number is set after the assignment, which overwrites the whole item.
  a->number = 100;
  auto* b = newDimensionItem(ItemKind::Distance);
  *b = chained({2, 0}, {4, 0}, -3);
  b->number = 200;
  t.add(a);
  t.add(b);
  clearDimensionEndsMark(&t.workspace);
  markSharedDimensionEnds(t.workspace.currentSection, nullptr);
  EXPECT_TRUE(dimensionEndsMarked(&t.workspace));
  EXPECT_EQ(a->cleared[1], kNoHeadAtSecond | kDiamondAtSecond);
  EXPECT_EQ(b->cleared[1], kNoHeadAtFirst);
  // The flag is wiped by hand to show whether the next call computes it again: it stays 0 while
  // the mark is set and returns once the mark is cleared.
  b->cleared[1] = 0;
  markSharedDimensionEnds(t.workspace.currentSection, nullptr);
  EXPECT_EQ(b->cleared[1], 0) << "already marked";
  clearDimensionEndsMark(&t.workspace);
  markSharedDimensionEnds(t.workspace.currentSection, nullptr);
  EXPECT_EQ(b->cleared[1], kNoHeadAtFirst);
  clearDimensionEndsMark(&t.workspace);
}

}  // namespace shared_dimension_ends_test
}  // namespace
}  // namespace engine
