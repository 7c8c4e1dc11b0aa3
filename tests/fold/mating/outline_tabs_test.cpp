// Tabs, notches and hook tabs found along face outlines; every expected
// measure is worked out by hand from the outline's corners.
#include "fold/mating/outline_tabs.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/mating/snap_candidate.h"
#include "fold/mating/tab_measures.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace outline_tabs_test {

using engine::Point2D;
using testing::OwnedList;
using testing::polyline;

// The outline of a face 100 wide and 50 high, counter-clockwise, whose bottom
// edge between x = 0 and x = 100 runs through the given points.
engine::Item* faceWithBottom(const std::vector<Point2D>& bottom, const std::vector<int16_t>& types = {}) {
  std::vector<Point2D> points{{0, 0}};
  points.insert(points.end(), bottom.begin(), bottom.end());
  points.push_back({100, 0});
  points.push_back({100, 50});
  points.push_back({0, 50});
  return testkit::polygonOfTypes(points, types);
}

std::vector<SnapCandidate> tabsOf(const engine::Item* outline, int32_t room = kMaxSnapCandidates) {
  std::vector<SnapCandidate> table(kMaxSnapCandidates);
  int32_t count = 0;
  findOutlineTabs(nullptr, nullptr, outline, room, &count, table.data());
  table.resize(count);
  return table;
}

TEST(OutlineTabs, RectangularTabOnACutEdge) {
  OwnedList outline(faceWithBottom({{40, 0}, {40, -15}, {60, -15}, {60, 0}}));
  const std::vector<SnapCandidate> tabs = tabsOf(outline.items);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].kind, kSnapOutlineTab);
  EXPECT_NEAR(tabs[0].width, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].width2, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].depth, 15.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].position.x, 50.0f, testkit::kComputedTolerance);  // middle of the base
  EXPECT_NEAR(tabs[0].position.y, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].direction.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(tabs[0].direction.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(tabs[0].reversed, 0);

  // No room: nothing is written.
  EXPECT_TRUE(tabsOf(outline.items, 0).empty());
}

TEST(OutlineTabs, TabDeeperThanSixtyIsNoTab) {
  OwnedList outline(faceWithBottom({{40, 0}, {40, -70}, {60, -70}, {60, 0}}));
  EXPECT_TRUE(tabsOf(outline.items).empty());
}

TEST(OutlineTabs, NotchesMustBeDeepEnough) {
  {
    // 3 wide, 30 deep: one notch, its position the middle of its bottom.
    OwnedList outline(faceWithBottom({{40, 0}, {40, 30}, {43, 30}, {43, 0}}));
    const std::vector<SnapCandidate> tabs = tabsOf(outline.items);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].kind, kSnapOutlineNotch);
    EXPECT_NEAR(tabs[0].width, 3.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(tabs[0].depth, 30.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(tabs[0].position.x, 41.5f, testkit::kComputedTolerance);
    EXPECT_NEAR(tabs[0].position.y, 30.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(tabs[0].direction.x, 1.0f, testkit::kRoundingTolerance);
  }
  {
    // 8 wide, 5 deep: a wide notch must be deeper than 6.5.
    OwnedList outline(faceWithBottom({{40, 0}, {40, 5}, {48, 5}, {48, 0}}));
    EXPECT_TRUE(tabsOf(outline.items).empty());
  }
}

TEST(OutlineTabs, TabOnAFoldLineWithoutAFoldBetweenItsEndsIsAHookTab) {
  // The base and the edge after the tab are fold lines (type 2); the tab
  // turns left off the base.
  OwnedList outline(faceWithBottom({{40, 0}, {40, 10}, {64, 10}, {64, 0}}, {2, 1, 1, 1, 2}));
  const std::vector<SnapCandidate> tabs = tabsOf(outline.items);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].kind, kSnapHookOrHole);
  EXPECT_NEAR(tabs[0].width, 24.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].depth, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].position.x, 52.0f, testkit::kComputedTolerance);  // half-way up the tab
  EXPECT_NEAR(tabs[0].position.y, 5.0f, testkit::kComputedTolerance);
}

TEST(OutlineTabs, TabOnAFoldLineWithAFoldBetweenItsEndsIsAFoldTab) {
  // The same tab with a fold at a right angle running under it from (40, 0)
  // to (64, 0): the base sits the liner (0.3) below the fold line. The
  // fold's loops on both faces (the panel below it, 100 x 30) reach 6 into
  // them, clear of the liner.
  SceneDesign design;
  design.caliper = 1.0f;
  design.linerThickness = 0.3f;
  design.folds = newFold();
  design.folds->lineItems = engine::makeLine({40, 0}, {64, 0});
  design.folds->angle = 1.5707964f;
  Face panel;
  panel.outline = polyline({{0, -30}, {100, -30}, {100, 0}, {0, 0}});
  design.folds->nearFace = &panel;
  design.folds->farFace = &panel;
  for (engine::Loop** slot : {&design.folds->loops, &design.folds->moreLoops}) {
    *slot = engine::newLoop();
    (*slot)->items = polyline({{40, 0}, {40, -6}, {64, -6}, {64, 0}}, 1, false);
  }
  OwnedList outline(faceWithBottom({{40, 0}, {40, 10}, {64, 10}, {64, 0}}, {2, 1, 1, 1, 2}));
  std::vector<SnapCandidate> table(kMaxSnapCandidates);
  int32_t count = 0;
  findOutlineTabs(&design, nullptr, outline.items, kMaxSnapCandidates, &count, table.data());
  freeFoldList(&design.folds);
  engine::freeItemList(&panel.outline);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(table[0].kind, kSnapFoldTab);
  EXPECT_NEAR(table[0].width, 24.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(table[0].depth, 10.3f, testkit::kComputedTolerance);
  EXPECT_NEAR(table[0].position.x, 52.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(table[0].position.y, 4.85f, testkit::kComputedTolerance);
  EXPECT_EQ(table[0].reversed, 0);
}

TEST(OutlineTabs, StepAcrossTheTipGivesThreeTabs) {
  // A tab 30 wide and 15 deep with a gap 5 wide and 5 deep in its tip.
  OwnedList outline(faceWithBottom(
      {{40, 0}, {40, -15}, {52.5f, -15}, {52.5f, -10}, {57.5f, -10}, {57.5f, -15}, {70, -15}, {70, 0}}));
  const std::vector<SnapCandidate> tabs = tabsOf(outline.items);
  ASSERT_EQ(tabs.size(), 3u);
  struct Expected {
    float width, depth, x, y;
  };
  const Expected expected[] = {{30, 10, 55, 0}, {12.5f, 5, 46.25f, -10}, {12.5f, 5, 63.75f, -10}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tabs[i].kind, kSnapOutlineTab);
    EXPECT_NEAR(tabs[i].width, expected[i].width, testkit::kComputedTolerance);
    EXPECT_NEAR(tabs[i].depth, expected[i].depth, testkit::kComputedTolerance);
    EXPECT_NEAR(tabs[i].position.x, expected[i].x, testkit::kComputedTolerance);
    EXPECT_NEAR(tabs[i].position.y, expected[i].y, testkit::kComputedTolerance);
  }
}

TEST(OutlineTabs, OutlineOfFiveElementsHasNoOutlineTabs) {
  OwnedList outline(polyline({{0, 0}, {40, 0}, {50, -15}, {100, 0}, {100, 50}}));
  EXPECT_TRUE(tabsOf(outline.items).empty());
}

TEST(TabMeasures, RectangleAndItsFailures) {
  // Corners of a tab 20 wide standing 15 below a base running along +x.
  TabMeasure m;
  engine::Item* tab = polyline({{40, 0}, {40, -15}, {60, -15}, {60, 0}}, 1, false);
  ASSERT_TRUE(measureTabOutline(nullptr, &tab, {1, 0}, false, 0, 5.005f, 0.995f, &m));
  OwnedList kept(tab);
  EXPECT_NEAR(m.width, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(m.depth, 15.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(m.overhangBefore, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(m.overhangAfter, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(m.position.x, 50.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(m.position.y, 0.0f, testkit::kComputedTolerance);

  // Leaning over its base by more than 0.1 of the width plus the side limit.
  engine::Item* leaning = polyline({{40, 0}, {20, -15}, {60, -15}, {60, 0}}, 1, false);
  EXPECT_FALSE(measureTabOutline(nullptr, &leaning, {1, 0}, false, 0, 5.005f, 0.995f, &m));
  EXPECT_EQ(leaning, nullptr);
  // Standing on the wrong side for selector 0.
  engine::Item* inward = polyline({{40, 0}, {40, 15}, {60, 15}, {60, 0}}, 1, false);
  EXPECT_FALSE(measureTabOutline(nullptr, &inward, {1, 0}, false, 0, 5.005f, 0.995f, &m));
}

TEST(TabMeasures, BoxAboveAHeight) {
  OwnedList items(polyline({{30, 0}, {30, 15}, {17.5f, 15}, {17.5f, 10}}, 1, false));
  engine::BoundingBox box;
  boxOfItemsAbove(10.0f, items.items, nullptr, &box);
  EXPECT_NEAR(box.xmin, 17.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.xmax, 30.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymin, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymax, 15.0f, testkit::kComputedTolerance);
  boxOfItemsAbove(20.0f, items.items, nullptr, &box);
  EXPECT_GT(box.xmin, box.xmax);  // nothing rises above 20
}

}  // namespace outline_tabs_test
}  // namespace
}  // namespace fold
