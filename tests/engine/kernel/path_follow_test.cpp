// Tracing a path through the items of a tree: junction choice by turn side,
// items crossing in their middles, gaps bridged up to the gap and
// joined where the items on either side meet, dead ends, slivers, repeats,
// and construction items traced as lines.
#include "engine/kernel/path_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace path_follow_test {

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
  void con(Point2D point, Point2D vector) {
    auto* item = newItemOf<ConItem>();
    item->point = point;
    item->vector = vector;
    appendNumberedItem(item, &tree, &counter);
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
  ASSERT_NE(trace({40, 20}, 1.5707964f, 0, engine::kPointTolerance), nullptr);
  EXPECT_NEAR(itemListSignedArea(traced), 800.0, 0.01);
  EXPECT_EQ(countItems(traced), 5);  // the right side in two, the top half, the divider, the bottom half
  // Rightmost turns keep to the outline.
  ASSERT_NE(trace({40, 20}, 1.5707964f, 1, engine::kPointTolerance), nullptr);
  EXPECT_NEAR(itemListSignedArea(traced), 1600.0, 0.01);
  // Copies keep the numbers of the items they come from.
  for (const Item* i = traced; i; i = i->next) EXPECT_GT(i->number, 0);
}

TEST_F(PathFollowTest, StartsOnTheItemNearestTheHeadingAndMovesTheStartOntoIt) {
  square(40);
  Point2D from{40.02f, 10.0f};  // within the widest search tolerance
  Point2D to{40, 10};
  traced = followPathFromSection(tree, from, -1.5707964f, to, 1, engine::kPointTolerance);
  ASSERT_NE(traced, nullptr);
  EXPECT_FLOAT_EQ(from.x, 40.0f);
  EXPECT_NEAR(itemListSignedArea(traced), -1600.0, 0.01);  // downwards: clockwise
  Point2D far{45, 10};
  Point2D end = far;
  EXPECT_EQ(followPathFromSection(tree, far, 1.5707964f, end, 0, engine::kPointTolerance),
            nullptr);  // nothing there
}

TEST_F(PathFollowTest, GapsAreBridgedOnlyWithinTheGap) {
  square(40, 0.1f);
  EXPECT_EQ(trace({40, 20}, 1.5707964f, 0, engine::kPointTolerance), nullptr);  // back from the gap: a sliver
  EXPECT_EQ(trace({40, 20}, 1.5707964f, 0, 0.09f), nullptr);   // the junction search does not reach
  ASSERT_NE(trace({40, 20}, 1.5707964f, 0, 0.11f), nullptr);   // it does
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
  EXPECT_EQ(traceTo({40, 20}, {100, 100}, 1.5707964f, 0, engine::kPointTolerance), nullptr);
  EXPECT_NE(traceTo({40, 20}, {0, 30}, 1.5707964f, 0, engine::kPointTolerance),
            nullptr);  // an open path to a point on it
  EXPECT_EQ(countItems(traced), 3);
}

TEST_F(PathFollowTest, ASliverClosesButIsDropped) {
  line({0, 0}, {10, 0});
  line({10, 0}, {0, 0.05f});
  line({0, 0.05f}, {0, 0});
  EXPECT_EQ(trace({5, 0}, 0.0f, 0, engine::kPointTolerance), nullptr);
}

TEST(PathRepeats, SameGeometryOrALongRunOfTheNoRepeatType) {
  Item* list = nullptr;
  Item* tail = nullptr;
  appendWithTail(testkit::line({0, 0}, {1, 0}), &list, &tail);
  appendWithTail(testkit::line({1, 0}, {1, 1}), &list, &tail);
  LineItem* again = testkit::line({0.003f, 0}, {1, 0.003f});  // the first one within 0.005
  LineItem* backwards = testkit::line({1, 0}, {0, 0});
  EXPECT_TRUE(pathRepeats(list, again));
  EXPECT_FALSE(pathRepeats(list, backwards));
  // An arc over the same ends is another item unless its sweep agrees.
  LineItem* arc = testkit::line({0, 0}, {1, 0});
  arc->geometry.radius = 0.5f;
  arc->geometry.sweep = 3.1415927f;
  EXPECT_FALSE(pathRepeats(list, arc));
  LineItem* other = testkit::line({0, 0}, {1, 0});
  other->geometry.radius = 0.5f;
  other->geometry.sweep = -3.1415927f;
  appendWithTail(other, &list, &tail);
  EXPECT_FALSE(pathRepeats(list, arc));
  other->geometry.sweep = 3.1415927f;
  EXPECT_TRUE(pathRepeats(list, arc));
  EXPECT_FALSE(pathRepeats(list, tail));  // the item itself is not an earlier one
  // Ten items of the no-repeat type in a row pass, the eleventh repeats;
  // another type between them starts the count again.
  Item* run = nullptr;
  Item* runTail = nullptr;
  for (int k = 0; k < 10; ++k)
    appendWithTail(testkit::line({float(k), 5}, {float(k + 1), 5}, kNoRepeatType), &run, &runTail);
  EXPECT_FALSE(pathRepeats(run, runTail));
  LineItem* eleventh = testkit::line({10, 5}, {11, 5}, kNoRepeatType);
  EXPECT_TRUE(pathRepeats(run, eleventh));
  asLine(run->next)->typeCode = 1;
  EXPECT_FALSE(pathRepeats(run, eleventh));
  for (LineItem* item : {again, backwards, arc, eleventh}) {
    Item* i = item;
    freeItem(&i);
  }
  freeItemList(&list);
  freeItemList(&run);
}

TEST(PathGapBridges, ABridgeIsAPlainStraightCopyAndMarksTheLineItReaches) {
  Item* traced = nullptr;
  Item* tail = nullptr;
  LineItem* current = testkit::line({0, 0}, {10, 0}, 5);
  current->pointage = 3;
  current->number = 700;
  appendWithTail(current, &traced, &tail);
  LineItem* reached = testkit::line({10.1f, 0.1f}, {20, 0}, 7);
  PathGapStep step{&traced, &tail, current, {10, 0}, {10.1f, 0.1f}, reached};
  addGapBridge(step);
  const LineItem* bridge = asLine(current->next);
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(tail, bridge);
  EXPECT_EQ(bridge->typeCode, kGapBridgeType);
  EXPECT_EQ(bridge->pointage, 3);
  EXPECT_EQ(bridge->number, 700);
  EXPECT_EQ(bridge->bridges, nullptr);
  EXPECT_FLOAT_EQ(bridge->geometry.radius, -1.0f);
  EXPECT_NEAR(bridge->geometry.length, 0.141421f, testkit::kRoundingTolerance);
  EXPECT_EQ(reached->typeCode, kBridgedReachType);
  // A reached line of the no-repeat type keeps it; a construction item the
  // bridge leaves is a line first.
  reached->typeCode = kNoRepeatType;
  auto* cons = newItemOf<ConItem>();
  cons->vector = {1, 0};
  PathGapStep fromCon{&traced, &tail, cons, {100, 0}, {100, 3}, reached};
  addGapBridge(fromCon);
  EXPECT_EQ(reached->typeCode, kNoRepeatType);
  EXPECT_EQ(tail->kind, ItemKind::Line);
  EXPECT_EQ(tail->typeCode, kGapBridgeType);
  EXPECT_FLOAT_EQ(asLine(tail)->geometry.length, 3.0f);
  Item* c = cons;
  freeItem(&c);
  Item* r = reached;
  freeItem(&r);
  freeItemList(&traced);
}

TEST(PathConstructionItems, BecomeLinesWithTheWorkspaceDefaults) {
  auto makeCon = [](int16_t form, Point2D point, Point2D vector) {
    auto* item = newItemOf<ConItem>();
    item->form = form;
    item->point = point;
    item->vector = vector;
    item->number = 300;
    return item;
  };
  // Without a workspace: line type 1, pointage 2; a line is a piece of 100.
  Item* item = makeCon(0, {1, 2}, {0, 1});
  Item* follower = makeCon(0, {0, 0}, {1, 0});
  item->next = follower;
  conToLineItem(&item);
  const LineItem* line = asLine(item);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->typeCode, 1);
  EXPECT_EQ(line->pointage, 2);
  EXPECT_EQ(line->number, 300);
  EXPECT_EQ(line->next, follower);
  EXPECT_FLOAT_EQ(line->geometry.end.y, 102.0f);
  EXPECT_FLOAT_EQ(line->geometry.length, 100.0f);
  freeItemList(&item);
  // With one: its defaults; a circle is the full circle.
  EngineContext workspace{engine::engineServices()};
  workspace.textDefaults.lineType = 9;
  workspace.textDefaults.pointage = 4;
  CurrentContextScope scope(&workspace, nullptr);
  Item* circle = makeCon(1, {0, 0}, {2, 0});
  conToLineItem(&circle);
  ASSERT_EQ(circle->kind, ItemKind::Line);
  EXPECT_EQ(circle->typeCode, 9);
  EXPECT_EQ(asLine(circle)->pointage, 4);
  EXPECT_NEAR(asLine(circle)->geometry.length, 4 * 3.1415927f, testkit::kComputedTolerance);
  freeItemList(&circle);
}

TEST_F(PathFollowTest, ConstructionLinesAreTracedAsLines) {
  // Three sides of a square; a construction line closes it along the bottom.
  line({40, 0}, {40, 40});
  line({40, 40}, {0, 40});
  line({0, 40}, {0, 0});
  con({-30, 0}, {1, 0});  // from (-30, 0) to (70, 0)
  ASSERT_NE(trace({40, 20}, 1.5707964f, 0, engine::kPointTolerance), nullptr);
  EXPECT_NEAR(itemListSignedArea(traced), 1600.0, 0.01);
  int fromCon = 0;
  for (const Item* i = traced; i; i = i->next)
    if (std::fabs(asLine(i)->geometry.start.y) < 1e-4f && std::fabs(asLine(i)->geometry.end.y) < 1e-4f) {
      ++fromCon;
      EXPECT_EQ(i->typeCode, 1);
      EXPECT_EQ(asLine(i)->pointage, 2);
    }
  EXPECT_EQ(fromCon, 1);
}

TEST_F(PathFollowTest, ItemsEitherSideOfAGapMeetWhereTheirLinesCross) {
  // Both sides at the origin corner stop 0.02 short of it: the bridge is
  // 0.028 long; the corner lies 0.02 from both ends.
  struct Case {
    float gap;
    int items;         // traced items, the start's item in two
    bool bridgeKept;
  };
  for (const Case& k : {Case{0.02f, 0, false}, Case{0.05f, 6, true}, Case{0.1f, 5, false}}) {
    freeItemTree(&tree);
    line({0.02f, 0}, {40, 0});
    line({40, 0}, {40, 40});
    line({40, 40}, {0, 40});
    line({0, 40}, {0, 0.02f});
    Item* result = trace({40, 20}, 1.5707964f, 0, k.gap);
    if (k.items == 0) {
      EXPECT_EQ(result, nullptr) << k.gap;  // 0.026 does not reach
      continue;
    }
    ASSERT_NE(result, nullptr) << k.gap;
    EXPECT_EQ(countItems(traced), k.items) << k.gap;
    bool corner = false, bridge = false;
    for (const Item* i = traced; i; i = i->next) {
      const LineItem* l = asLine(i);
      EXPECT_EQ(l->typeCode, 1) << k.gap;  // bridges and reached items in their neighbours' types
      if (std::fabs(l->geometry.length - 0.0282843f) < 1e-4f) bridge = true;
      if (std::hypot(l->geometry.start.x, l->geometry.start.y) < 1e-5f) corner = true;
    }
    EXPECT_EQ(bridge, k.bridgeKept) << k.gap;
    EXPECT_EQ(corner, !k.bridgeKept) << k.gap;
    EXPECT_NEAR(itemListSignedArea(traced), k.bridgeKept ? 1600.0 - 0.0002 : 1600.0, 2e-3) << k.gap;
  }
}

TEST_F(PathFollowTest, AnArcAndALineEitherSideOfAGapMeetOnTheCircle) {
  // A half circle of radius 10 right of the origin, closed by a line down
  // the y axis that stops 0.02 above the arc's start.
  for (auto [gap, items] : {std::pair{0.05f, 4}, std::pair{0.1f, 3}}) {
    freeItemTree(&tree);
    auto* arc = newItemOf<LineItem>();
    arc->typeCode = 1;
    arc->geometry.start = {0, -10};
    arc->geometry.end = {0, 10};
    arc->geometry.centre = {0, 0};
    arc->geometry.radius = 10.0f;
    arc->geometry.sweep = 3.1415927f;
    arc->geometry.length = 10 * 3.1415927f;
    appendNumberedItem(arc, &tree, &counter);
    line({0, 10}, {0, -9.98f});
    ASSERT_NE(trace({10, 0}, 1.5707964f, 0, gap), nullptr) << gap;
    EXPECT_EQ(countItems(traced), items) << gap;  // with the bridge, or met on the circle
    EXPECT_NEAR(itemListSignedArea(traced), 50 * 3.1415927, 0.05) << gap;
    if (items == 3) {
      const LineItem* down = asLine(traced->next);
      EXPECT_NEAR(down->geometry.end.y, -10.0f, testkit::kComputedTolerance);
    }
  }
}

TEST_F(PathFollowTest, ATraceThatStartsAnItemASecondTimeEnds) {
  // A unit square halved by a wall, traced with the gap 0.79375: every
  // junction lies closer than 1.3 x the gap, and the trace goes to and fro
  // between the two sides, reaching each through a gap bridge by way of
  // connector circles that never meet the traced list the same way twice.
  // It ends when it makes an item it made before: without a path in mode
  // 0, with the path so far in mode 3 (it went on to the 20,000-step limit
  // before, searching the whole traced list at every step: minutes).
  square(1);
  line({0.5f, 0}, {0.5f, 1});
  EXPECT_EQ(trace({0.25f, 0}, 0.0f, 0, 0.79375f), nullptr);
  Point2D from{0.25f, 0}, to = from;
  traced = followPathFromSectionMode(tree, from, 0.0f, to, 0, 0.79375f, kFollowUntilRepeat);
  ASSERT_NE(traced, nullptr);
  EXPECT_LT(countItems(traced), 40);
}

}  // namespace path_follow_test
}  // namespace
}  // namespace engine
