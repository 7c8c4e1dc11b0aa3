#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/walks/window_tests.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace window_test {

SegmentGeom straight(Point2D a, Point2D b) { return straightSegment(a, b); }


TEST(WindowTests, StraightLinesAgainstABox) {
  const BoundingBox box{0, 10, 0, 10};
  struct Case {
    Point2D a, b;
    bool hit;
  };
  const Case cases[] = {
      {{-5, 5}, {15, 5}, true},          // through
      {{11, 0}, {12, 10}, false},        // beside, both beyond xmax
      {{-5, 12}, {15, 14}, false},       // above
      {{-5, 20}, {20, -5}, true},        // diagonal through
      {{-5, 26}, {26, -5}, false},       // diagonal past the corner
      {{-1, 16}, {16, -1}, true},        // diagonal cutting the corner
      {{12, 12}, {13, 13}, false},
      {{5, 5}, {5.004f, 5}, true},       // too short to have a direction
      {{20, 20}, {20.004f, 20}, false},  // ... unless beyond one side
      {{10.004f, 0}, {10.004f, 10}, false},  // the box itself is not widened here
      {{10, 20}, {10, 30}, false},
      {{10, 0}, {10, 30}, true},         // along a side
  };
  for (const Case& c : cases) EXPECT_EQ(lineTouchesBox(straight(c.a, c.b), box), c.hit) << c.a.x << "," << c.a.y;

  // A window that only touches a line's end point still hits it.
  auto* line = newItemOf<LineItem>();
  line->geometry = straight({-5, 5}, {0, 5});
  ItemPtr owned(line);
  EXPECT_TRUE(itemTouchesBox(line, BoundingBox{0, 10, 0, 10}));
  EXPECT_FALSE(itemTouchesBox(line, BoundingBox{0.02f, 10, 0, 10}));
}

TEST(WindowTests, ArcsMeetABoxOnlyWhereTheCurveIs) {
  // Quarter arc of radius 10 about the origin from (10, 0) to (0, 10).
  SegmentGeom arc;
  arc.radius = 10;
  arc.centre = {0, 0};
  arc.start = {10, 0};
  arc.end = {0, 10};
  arc.sweep = 1.5707964f;
  arc.length = 15.707964f;
  EXPECT_TRUE(segmentTouchesBox(arc, BoundingBox{6, 8, 6, 8}));     // the curve passes (7.07, 7.07)
  EXPECT_FALSE(segmentTouchesBox(arc, BoundingBox{1, 3, 1, 3}));    // inside the arc's box, off the curve
  EXPECT_FALSE(segmentTouchesBox(arc, BoundingBox{-8, -6, -8, -6})); // on the circle, outside the sweep
  EXPECT_TRUE(segmentTouchesBox(arc, BoundingBox{9, 11, -1, 1}));   // holds an end
  EXPECT_TRUE(pointWithinSweep({7, 7}, arc));
  EXPECT_FALSE(pointWithinSweep({-7, 7}, arc));
  // Stored clockwise the same curve gives the same answers.
  SegmentGeom back = arc;
  back.start = arc.end;
  back.end = arc.start;
  back.sweep = -arc.sweep;
  EXPECT_TRUE(segmentTouchesBox(back, BoundingBox{6, 8, 6, 8}));
  EXPECT_FALSE(segmentTouchesBox(back, BoundingBox{1, 3, 1, 3}));
}

TEST(WindowTests, ConstructionItems) {
  ConItem line;
  line.point = {-100, 0};
  line.vector = {0.70710677f, 0.70710677f};
  EXPECT_FALSE(conTouchesBox(line, BoundingBox{0, 1, 50, 51}));  // far from the 45 degree line
  EXPECT_TRUE(conTouchesBox(line, BoundingBox{0, 1, 100, 101}));
  ConItem horizontal;
  horizontal.vector = {1, 0};
  horizontal.point = {0, 3};
  EXPECT_TRUE(conTouchesBox(horizontal, BoundingBox{50, 60, 2, 4}));
  EXPECT_FALSE(conTouchesBox(horizontal, BoundingBox{50, 60, 4, 5}));
  ConItem circle;
  circle.form = 1;
  circle.point = {0, 0};
  circle.vector = {5, 0};
  EXPECT_TRUE(conTouchesBox(circle, BoundingBox{4, 6, -1, 1}));
  EXPECT_FALSE(conTouchesBox(circle, BoundingBox{-1, 1, -1, 1}));  // inside the circle

  // A slanted line through a corner of the box.
  ConItem diagonal;
  diagonal.point = {0, 0};
  diagonal.vector = {0.70710677f, 0.70710677f};
  SegmentGeom clipped;
  bool found = false;
  conClipToBox(diagonal, BoundingBox{0, 10, 0, 10}, &clipped, &found);
  ASSERT_TRUE(found);
  EXPECT_NEAR(clipped.length, 14.142136f, testkit::kChainedTolerance);
  conClipToBox(diagonal, BoundingBox{10, 20, -10, 10}, &clipped, &found);  // touches one corner only
  EXPECT_FALSE(found);
  conClipToBox(horizontal, BoundingBox{0, 10, 0, 10}, &clipped, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(clipped.start.x, 0.0f);
  EXPECT_EQ(clipped.end.x, 10.0f);
  EXPECT_EQ(clipped.length, 10.0f);
  conClipToBox(circle, BoundingBox{0, 10, 0, 10}, &clipped, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(clipped.radius, 5.0f);
}

TEST(WindowTests, OtherKindsByTheirBoxes) {
  auto* text = newItemOf<TextItem>();
  text->justification = 6;
  text->placement = TextPlacement{2.0f, 0, 0, Point2D{0, 0}, 10.0f, 2.0f};
  ItemPtr ownedText(text);
  // A window must reach more than a quarter of the size (0.5) into the box.
  EXPECT_FALSE(itemTouchesBox(text, BoundingBox{9.6f, 20, 0, 2}));
  EXPECT_TRUE(itemTouchesBox(text, BoundingBox{9.4f, 20, 0, 2}));

  auto* window = newItemOf<FileWinItem>();
  window->start = {0, 0};
  window->end = {10, 10};
  ItemPtr ownedWindow(window);
  EXPECT_FALSE(itemTouchesBox(window, BoundingBox{0, 10, 0, 10}));

  auto* mask = newItemOf<MaskItem>();
  ItemPtr ownedMask(mask);
  EXPECT_FALSE(itemTouchesBox(mask, BoundingBox{-10, 10, -10, 10}));

  auto* curve = newItemOf<BezierItem>();
  curve->start = {0, 0};
  curve->control1 = {0, 10};
  curve->control2 = {10, 10};
  curve->end = {10, 0};
  ItemPtr ownedCurve(curve);
  EXPECT_TRUE(itemTouchesBox(curve, BoundingBox{4, 6, 7, 8}));    // the top of the curve at 7.5
  EXPECT_FALSE(itemTouchesBox(curve, BoundingBox{4, 6, 7.6f, 9}));
  EXPECT_FALSE(itemTouchesBox(curve, BoundingBox{4, 6, 2, 5}));   // under the curve

  EXPECT_TRUE(lineCrossesBox(BoundingBox{0, 1, 0, 1}, {-5, 0.5f}, {1, 0}));
  EXPECT_FALSE(lineCrossesBox(BoundingBox{0, 1, 0, 1}, {-5, 2}, {1, 0}));
  EXPECT_TRUE(lineCrossesBox(BoundingBox{0, 1, 0, 1}, {3, -2}, {-1, 1}));
}

TEST(WindowTests, WalkFrameCarriesTheWindowIntoASection) {
  WalkFrame frame;
  initItemFilter(&frame.filter);
  frame.windowBox = BoundingBox{10, 20, 10, 20};
  const Transform2D placement{100, 0, 2, 0, 0, 2};  // scale 2, then move
  rebaseWalkProbe(&frame, kWindowBox, 0, nullptr, placement);
  EXPECT_EQ(frame.transformKind, 2);
  EXPECT_FLOAT_EQ(frame.scale, 2.0f);
  EXPECT_FLOAT_EQ(frame.tolerance, 0.0025f);
  EXPECT_FLOAT_EQ(frame.windowBox.xmin, -45.0f);
  EXPECT_FLOAT_EQ(frame.windowBox.ymax, 10.0f);
  EXPECT_EQ(frame.rescaled, 0);

  // A length range is rescaled when the walk asks for it.
  WalkFrame scaled;
  initItemFilter(&scaled.filter);
  RangeNode* lengths = newRangeNode();
  lengths->category = kCatLengths;
  lengths->lowReal = 1;
  lengths->highReal = 3;
  scaled.filter.categories = lengths;
  scaled.windowSegment.start = {0, 0};
  scaled.windowSegment.end = {200, 0};
  scaled.windowSegment.radius = -1;
  rebaseWalkProbe(&scaled, kWindowSegment, 1, nullptr, placement);
  EXPECT_EQ(scaled.rescaled, 1);
  const RangeNode* after = findFilterCategory(&scaled.filter, kCatLengths);
  ASSERT_NE(after, nullptr);
  EXPECT_FLOAT_EQ(after->highReal, 6.0f);
  EXPECT_FLOAT_EQ(scaled.windowSegment.start.x, -50.0f);
  EXPECT_FLOAT_EQ(scaled.windowSegment.length, 100.0f);
  EXPECT_NEAR(scaled.windowBox.xmin, -50.0025f, testkit::kComputedTolerance);
  resetItemFilter(&scaled.filter);

  // A line-type table fixes the first LINTYPE range to the frame's workspace.
  EngineContext start{engine::engineServices()};
  EngineContext other{engine::engineServices()};
  start.lineTypeWorkspaces = {LineTypeWorkspace{&other, 7}};
  WalkFrame typed;
  initItemFilter(&typed.filter);
  typed.filter.categories = parseRangeList("1..5", kCatLinType);
  typed.workspace = &other;
  rebaseWalkProbe(&typed, kWindowNone, 0, &start, identityTransform());
  EXPECT_EQ(typed.filter.categories->low, 7);
  EXPECT_EQ(typed.filter.categories->high, 7);
  typed.workspace = &start;
  rebaseWalkProbe(&typed, kWindowNone, 0, &start, identityTransform());
  EXPECT_EQ(typed.filter.categories->low, 32767);
  resetItemFilter(&typed.filter);
  resetItemFilter(&frame.filter);
}

}  // namespace window_test
}  // namespace
}  // namespace engine
