// The frame and tab boxes of canvas parts on the screen and the part whose
// tab lies under the mouse.
#include "engine/design_plot/part_frame_hits.h"

#include <gtest/gtest.h>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace part_frame_hits_test {

// Two parts side by side, drawn at scale 2: part 1 on 0..100 x 0..50, part
// 2 on 200..300 x 0..50.
struct PartFrameHits : ::testing::Test {
  void SetUp() override {
    t.workspace.partCount = 2;
    t.workspace.parts[1].box = BoundingBox{0, 100, 0, 50};
    t.workspace.parts[2].box = BoundingBox{200, 300, 0, 50};
    t.workspace.parts[1].boxStale = 0;
    t.workspace.parts[2].boxStale = 0;
    view.display1.showPartFrames = 1;
    view.display1.partFrameLabel = 1;
  }
  testing::TreeWorkspace t;
  EngineView view;
  Transform2D placement{0, 0, 2, 0, 0, 2};
};

TEST_F(PartFrameHits, TheBoxesAreInViewCoordinatesAndSpareStaysEmpty) {
  BoundingBox frame, label, spare{1, 2, 3, 4}, name;
  partFrameHitBoxes(&t.workspace, 1, &placement, &frame, &label, &spare, &name);
  // 5 pixels of 0.29 round the box taken to scale 2.
  EXPECT_NEAR(frame.xmin, -1.45f, testkit::kComputedTolerance);
  EXPECT_NEAR(frame.xmax, 201.45f, testkit::kComputedTolerance);
  EXPECT_NEAR(frame.ymax, 101.45f, testkit::kComputedTolerance);
  EXPECT_NEAR(label.ymin, frame.ymax, testkit::kRoundingTolerance);
  EXPECT_NEAR(label.ymax, frame.ymax + 5.8f, testkit::kComputedTolerance);
  EXPECT_TRUE(boxIsVoid(spare));
  // Outside 1..the part count, or without a transform: all empty.
  partFrameHitBoxes(&t.workspace, 3, &placement, &frame, &label, &spare, &name);
  EXPECT_TRUE(boxIsVoid(frame));
  EXPECT_TRUE(boxIsVoid(label));
  partFrameHitBoxes(&t.workspace, 1, nullptr, &frame, &label, &spare, &name);
  EXPECT_TRUE(boxIsVoid(frame));
}

TEST_F(PartFrameHits, OnlyTheTabPicksAPart) {
  // Part 2's tab in design coordinates: y from 50.725 to 53.625.
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{250, 52}), 2);
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{50, 52}), 1);
  // On the frame but not on the tab, and beside every tab.
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{250, 50.5f}), 0);
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{150, 52}), 0);
  // A view that does not show frames with labels picks nothing.
  view.display1.partFrameLabel = 0;
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{250, 52}), 0);
}

TEST_F(PartFrameHits, TheCurrentPartComesFirstAndAnIsolatedOneAlone) {
  // Part 2 moved over part 1: both tabs cover the point.
  t.workspace.parts[2].box = BoundingBox{0, 100, 0, 50};
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{50, 52}), 1);
  t.workspace.currentPartNumber = 2;
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{50, 52}), 2);
  t.workspace.parts[2].box = BoundingBox{200, 300, 0, 50};
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{50, 52}), 1);
  t.workspace.isolateCurrentPart = 1;
  EXPECT_EQ(hitTestParts(&t.workspace, &view, &placement, Point2D{50, 52}), 0);
}

}  // namespace part_frame_hits_test
}  // namespace
}  // namespace engine
