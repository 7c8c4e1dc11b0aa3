// Tracing a path through the items of a tree: junction choice by turn side,
// items crossing in their middles, gaps bridged up to 1.3 x the gap, dead
// ends and slivers.
#include "engine/kernel/path_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

class PathFollowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    freeItemTree(&tree);
    freeItemList(&traced);
  }
  void line(Point2D a, Point2D b, int16_t type = 1) {
    auto* item = newItemOf<LineItem>();
    item->typeCode = type;
    item->geometry.start = a;
    item->geometry.end = b;
    item->geometry.radius = -1.0f;
    item->geometry.length = std::hypot(b.x - a.x, b.y - a.y);
    appendNumberedItem(item, &tree, &counter);
  }
  // A square of the size with its lower left corner at the origin; the
  // last side stops short of the start by the gap.
  void square(float size, float gap = 0.0f) {
    line({0, 0}, {size, 0});
    line({size, 0}, {size, size});
    line({size, size}, {0, size});
    line({0, size}, {0, gap});
  }
  Item* trace(Point2D from, float angle, int side, float gap) { return traceTo(from, from, angle, side, gap); }
  Item* traceTo(Point2D from, Point2D to, float angle, int side, float gap) {
    freeItemList(&traced);
    traced = followPathFromSection(tree, from, angle, to, side, gap);
    return traced;
  }

  ItemTreeNode* tree = nullptr;
  int16_t counter = 0;
  Item* traced = nullptr;
};

TEST(PathFollowKeys, PseudoAngleAndCurvature) {
  struct Case {
    float c, s, code;
  };
  for (const Case& k : {Case{1, 0, 0}, Case{0, 1, 2}, Case{-1, 0, 4}, Case{0, -1, 6}, Case{0.6f, 0.8f, 1.2f},
                        Case{0.6f, -0.8f, 6.8f}})
    EXPECT_FLOAT_EQ(pseudoAngle(k.c, k.s), k.code) << k.c << "," << k.s;
  SegmentGeom arc;
  arc.radius = 0.5f;
  arc.sweep = 1.0f;
  EXPECT_FLOAT_EQ(curvatureKey(arc, 1), 0.15f);
  EXPECT_FLOAT_EQ(curvatureKey(arc, 0), -0.15f);
  arc.radius = 2.0f;
  arc.sweep = -1.0f;
  EXPECT_FLOAT_EQ(curvatureKey(arc, 0), 0.05f);
  arc.radius = -1.0f;
  EXPECT_FLOAT_EQ(curvatureKey(arc, 0), 0.0f);
}

TEST_F(PathFollowTest, TheTurnSideChoosesTheCellOrTheOutline) {
  square(40);
  line({20, 0}, {20, 40});  // divides the square; both sides meet it mid-way
  // Leftmost turns from the middle of the right side going up: the right cell.
  ASSERT_NE(trace({40, 20}, 1.5707964f, 0, 0.005f), nullptr);
  EXPECT_NEAR(itemListSignedArea(traced), 800.0, 0.01);
  EXPECT_EQ(countItems(traced), 5);  // the right side in two, the top half, the divider, the bottom half
  // Rightmost turns keep to the outline.
  ASSERT_NE(trace({40, 20}, 1.5707964f, 1, 0.005f), nullptr);
  EXPECT_NEAR(itemListSignedArea(traced), 1600.0, 0.01);
  // Copies keep the numbers of the items they come from.
  for (const Item* i = traced; i; i = i->next) EXPECT_GT(i->number, 0);
}

TEST_F(PathFollowTest, StartsOnTheItemNearestTheHeadingAndMovesTheStartOntoIt) {
  square(40);
  Point2D from{40.02f, 10.0f};  // within the widest search tolerance
  Point2D to{40, 10};
  traced = followPathFromSection(tree, from, -1.5707964f, to, 1, 0.005f);
  ASSERT_NE(traced, nullptr);
  EXPECT_FLOAT_EQ(from.x, 40.0f);
  EXPECT_NEAR(itemListSignedArea(traced), -1600.0, 0.01);  // downwards: clockwise
  Point2D far{45, 10};
  Point2D end = far;
  EXPECT_EQ(followPathFromSection(tree, far, 1.5707964f, end, 0, 0.005f), nullptr);  // nothing there
}

TEST_F(PathFollowTest, GapsAreBridgedOnlyWithinTheJoinDistance) {
  square(40, 0.1f);
  EXPECT_EQ(trace({40, 20}, 1.5707964f, 0, 0.005f), nullptr);  // dead end at the gap
  EXPECT_EQ(trace({40, 20}, 1.5707964f, 0, 0.07f), nullptr);   // 0.091 does not reach
  ASSERT_NE(trace({40, 20}, 1.5707964f, 0, 0.08f), nullptr);   // 0.104 does
  // The bridge is a straight connector with its neighbour's line type.
  int bridges = 0;
  for (const Item* i = traced; i; i = i->next) {
    const LineItem* l = asLine(i);
    EXPECT_EQ(l->typeCode, 1);
    if (std::fabs(l->geometry.length - 0.1f) < 1e-4f) ++bridges;
  }
  EXPECT_EQ(bridges, 1);
}

TEST_F(PathFollowTest, APathThatComesBackOnItselfOrRunsOutFails) {
  line({0, 0}, {10, 0});
  EXPECT_EQ(trace({5, 0}, 0.0f, 0, 0.1f), nullptr);  // an isolated line ends nowhere
  // Round a square towards an end point off it: the trace comes back onto
  // its first piece.
  freeItemTree(&tree);
  square(40);
  EXPECT_EQ(traceTo({40, 20}, {100, 100}, 1.5707964f, 0, 0.005f), nullptr);
  EXPECT_NE(traceTo({40, 20}, {0, 30}, 1.5707964f, 0, 0.005f), nullptr);  // an open path to a point on it
  EXPECT_EQ(countItems(traced), 3);
}

TEST_F(PathFollowTest, ASliverClosesButIsDropped) {
  line({0, 0}, {10, 0});
  line({10, 0}, {0, 0.05f});
  line({0, 0.05f}, {0, 0});
  EXPECT_EQ(trace({5, 0}, 0.0f, 0, 0.005f), nullptr);
}

}  // namespace
}  // namespace engine
