// The drag tool's constraints on a test view where one design unit is
// 1 / 0.29 pixels: a snap length of 2.9 design units is 10 pixels, and the
// snap tolerance is 5 pixels. Expected points and radii are worked out by
// hand from the geometry of each case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "pal/qt_test/app_fixture.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/cad_app.h"
#include "ui/tools/drag_tool.h"
#include "testkit/geometry_kit.h"

namespace {
namespace drag_constraints_test {

constexpr double kPi = 3.14159265358979;

struct TestApp : CWinApp, CCadApp {};

// The float below 2.9: the one whose pixel length through the view's 0.29
// is exactly the float 10.
const float kTenPixels = std::nextafter(2.9f, 0.0f);

// A drag tool whose locks a test can set.
class ConstraintTool : public CDragTool {
 public:
  int GetCommandId() override { return 25600; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void LockPoint(int on) { pointLocked_ = on; }
  void SetShift(int on) { shiftDown_ = on; }
};

engine::SegmentGeom segment(engine::Point2D a, engine::Point2D b) {
  return engine::SegmentGeom{std::hypot(b.x - a.x, b.y - a.y), -1.0f, a, b, {}, 0.0f};
}

class Constraints : public pal_test::App {
 protected:
  void SetUp() override {
    pal_test::App::SetUp();
    SnapSettings& snap = app.GetSnapSettings();
    snap.snapTolerance = 5;
    snap.angleMain = 45.0f;
    snap.angleZoom = 5.0f;
    snap.lengthMainMM = kTenPixels;
    snap.lengthMainInch = 5.8f;  // 20 pixels
    app.GetOverrunSettings().valueMM = 0.87f;
    app.GetOverrunSettings().valueInch = 1.45f;
    view.workspace = &design.workspace;
    view.plotContext = &output;
    view.area().width = 400;
    view.area().height = 400;
    ASSERT_EQ(tool.Start(&view), 1);
  }

  TestApp app;
  engine::testing::TreeWorkspace design;
  engine::EngineView output;
  FakeCadView view;
  ConstraintTool tool;
};

TEST_F(Constraints, LengthsRoundToTheStepWithinTheTolerance) {
  struct Case {
    float value, step, expected;
    int snapped;
  };
  const Case cases[] = {
      {14, kTenPixels, 10, 1}, {16, kTenPixels, 20, 1}, {-14, kTenPixels, -10, 1},
      {15, kTenPixels, 15, 0},  // the tie goes to 10, exactly 5 away: not below the tolerance
      {14, 4 * kTenPixels, 14, 0},  // a step of 40 pixels: 0 is 14 away
  };
  ASSERT_EQ(tool.GetLengthStep(), 10.0f);
  for (const Case& c : cases) {
    app.GetSnapSettings().lengthMainMM = c.step;
    int32_t snapped = -1;
    EXPECT_FLOAT_EQ(tool.RoundToLengthStep(c.value, &snapped), c.expected) << c.value << " step " << c.step;
    EXPECT_EQ(snapped, c.snapped) << c.value;
  }
  EXPECT_FLOAT_EQ(tool.RoundToLengthStep(14, nullptr), 14) << "a null snapped is allowed";
  // Steps and overrun in pixels: an inch workspace takes the inch settings.
  app.GetSnapSettings().lengthMainMM = kTenPixels;
  EXPECT_NEAR(tool.GetLengthStep(), 10.0, testkit::kComputedTolerance);
  EXPECT_NEAR(tool.GetOverrunLength(), 3.0, testkit::kComputedTolerance);
  view.unitFactor = 25.4f;
  EXPECT_NEAR(tool.GetLengthStep(), 20.0, testkit::kComputedTolerance);
  EXPECT_NEAR(tool.GetOverrunLength(), 5.0, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(tool.GetAngleStep(), 45.0f);
}

TEST_F(Constraints, DistancesAlongAxesLinesAndBeyondABase) {
  float d = 0;
  int32_t snapped = 0;
  CCoord p = tool.RoundDeltaX(CCoord(100, 100), CCoord(113, 140), &d, &snapped);
  EXPECT_FLOAT_EQ(d, 10);
  EXPECT_FLOAT_EQ(p.x, 110);
  EXPECT_FLOAT_EQ(p.y, 140);
  p = tool.RoundDeltaY(CCoord(100, 100), CCoord(60, 78), &d, &snapped);
  EXPECT_FLOAT_EQ(d, -20);
  EXPECT_FLOAT_EQ(p.x, 60);
  EXPECT_FLOAT_EQ(p.y, 80);
  // 3-4-5: 32 along the direction (0.6, 0.8) becomes 30.
  p = tool.RoundDistance(CCoord(0, 0), CCoord(19.2f, 25.6f), &d, &snapped);
  EXPECT_FLOAT_EQ(d, 30);
  EXPECT_NEAR(p.x, 18, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 24, testkit::kComputedTolerance);
  EXPECT_EQ(snapped, 1);
  // 12 pixels off a horizontal line through (0, 50), below it: 10 off.
  float offset = 0;
  p = tool.RoundPerpendicularOffset(CCoord(0, 50), CCoord(70, 38), 0.0, &offset, &snapped);
  EXPECT_FLOAT_EQ(offset, 10);
  EXPECT_NEAR(p.x, 70, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 40, testkit::kComputedTolerance);
  // 37 from the start with a base of 5: 32 beyond it becomes 30, 35 in all.
  float total = 0, part = 0;
  p = tool.RoundDistanceBeyond(CCoord(0, 0), CCoord(37, 0), 5, &total, &part, &snapped);
  EXPECT_FLOAT_EQ(part, 30);
  EXPECT_FLOAT_EQ(total, 35);
  EXPECT_NEAR(p.x, 35, testkit::kComputedTolerance);
}

TEST_F(Constraints, DirectionsRoundToTheAngleStepAndTheAxes) {
  double angle = 0;
  int32_t snapped = 0;
  // 45-degree steps: 3 pixels above the horizontal is pulled onto it.
  CCoord p = tool.SnapAngleToStep(CCoord(0, 0), CCoord(100, 3), &angle, &snapped, 0);
  EXPECT_EQ(snapped, 1);
  EXPECT_NEAR(angle, 0, 1e-6);
  EXPECT_NEAR(p.y, 0, testkit::kComputedTolerance);
  // 30 pixels off the direction: left alone unless forced.
  p = tool.SnapAngleToStep(CCoord(0, 0), CCoord(100, 30), &angle, &snapped, 0);
  EXPECT_EQ(snapped, 0);
  EXPECT_NEAR(angle, std::atan2(30.0, 100.0), testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(p.y, 30);
  tool.SnapAngleToStep(CCoord(0, 0), CCoord(100, 30), &angle, &snapped, 1);
  EXPECT_EQ(snapped, 1);
  // From a base of 0.3 in right angles: a direction of 1.9 becomes 1.8707964.
  p = tool.SnapRightAngleFrom(CCoord(0, 0), CCoord(100 * std::cos(1.9), 100 * std::sin(1.9)), &angle, 0.3,
                              &snapped, 1);
  EXPECT_NEAR(angle, 0.3 + 1.5707964, 1e-6);
  // Just below the horizontal, to the right (direction 6.2): the horizontal
  // the other way, at the start's height.
  p = tool.SnapHorizontal(CCoord(0, 0), CCoord(10, -0.8f), &angle, &snapped, 0);
  EXPECT_NEAR(angle, 3.1415927, 1e-6);
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.y, 0);
  p = tool.SnapVertical(CCoord(0, 0), CCoord(-2, -60), &angle, &snapped, 0);
  EXPECT_NEAR(angle, 4.712389, 1e-6);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, -60);
  // An angle rounded on its own: to 45 degrees, to right angles with Shift.
  angle = 0.9;
  tool.RoundAngle(0, CCoord(5, 5), &angle, &snapped);
  EXPECT_NEAR(angle, kPi / 4, 1e-6);
  tool.SetShift(1);
  angle = 1.0;
  tool.RoundAngle(0, CCoord(5, 5), &angle, &snapped);
  EXPECT_NEAR(angle, 1.5707961, 1e-6);
}

TEST_F(Constraints, NearestCandidateAndTheItemsAtTheStart) {
  engine::AngleCandidate entries[10];
  entries[0].angle = 3.0f;
  entries[1].angle = 6.2f;
  int index = -1;
  // The direction 0.1 is 0.183 from 6.2 across zero, not 6.1.
  tool.SnapToNearestAngle(CCoord(0, 0), CCoord(100 * std::cos(0.1), 100 * std::sin(0.1)), entries, 2, &index);
  EXPECT_EQ(index, 1);

  // No items at the start: a capacity of 4 leaves room for no axis entries.
  int count = 0;
  double angle = 0;
  int32_t snapped = 0;
  tool.SnapToItemAngles(CCoord(50, 50), view.DesignToDevice(CCoord(60, 50)), &count, entries, 4, &angle, &snapped,
                        &index, "");
  EXPECT_EQ(count, 0);
  // A line leaving (50, 50) at 30 degrees, and the four axes.
  design.add(testkit::line({50, 50}, {50 + 20 * std::cos(kPi / 6), 50 + 20 * std::sin(kPi / 6)}, {.type = 0, .number = 100}));
  count = 0;
  const CCoord cursor = view.DesignToDevice(CCoord(50 + 10 * std::cos(0.5), 50 + 10 * std::sin(0.5)));
  const CCoord p = tool.SnapToItemAngles(CCoord(50, 50), cursor, &count, entries, 10, &angle, &snapped, &index, "");
  ASSERT_EQ(count, 5);
  EXPECT_NEAR(entries[0].angle, kPi / 6, testkit::kRoundingTolerance);
  EXPECT_STREQ(entries[0].label, "30");
  EXPECT_STREQ(entries[2].label, "90");
  EXPECT_FLOAT_EQ(entries[4].angle, 4.7123885f);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(snapped, 1);
  EXPECT_NEAR(angle, 6.2831855 - kPi / 6, testkit::kRoundingTolerance)
      << "measured the other way for the window";
  const CCoord design = view.DeviceToDesign(p);
  EXPECT_NEAR(std::atan2(design.y - 50, design.x - 50), kPi / 6, testkit::kChainedTolerance);
}

TEST_F(Constraints, RoundFractionsAlongALine) {
  struct Case {
    float lineLength, cursorX, expected;
  };
  const Case cases[] = {
      {100, 1.23f, 1.2f},    // 1 %: steps of 0.001
      {100, 15.37f, 15.0f},  // 15 %: 0.01
      {100, 50.7f, 50.0f},   // 50 % of 100 pixels: 0.05 (5 / 100 is not below 0.016)
      {400, 202.7f, 204.0f}, // 50 % of 400 pixels: 0.01 (5 / 400 is)
  };
  for (const Case& c : cases) {
    float length = 0;
    const CCoord p = tool.RoundFractionAlong(CCoord(0, 0), CCoord(c.lineLength, 0), CCoord(c.cursorX, 7), &length);
    EXPECT_NEAR(length, c.expected, testkit::kChainedTolerance) << c.cursorX;
    EXPECT_NEAR(p.x, c.expected, testkit::kChainedTolerance) << c.cursorX;
  }
}

TEST_F(Constraints, RadiiOfCirclesAndArcsTouchingTwoLines) {
  // The circle through (30, 30) touching both axes: centre (r, r) with
  // 2 (30 - r)^2 = r^2, so r = 30 (2 - sqrt 2) = 17.574 near the picks; it
  // rounds to 20 (two 10-pixel steps), centred at (20, 20).
  const engine::SegmentGeom xAxis = segment({0, 0}, {100, 0}), yAxis = segment({0, 0}, {0, 100});
  CCoord centre;
  float radius = 0;
  int16_t answer = 0;
  int32_t snapped = 0;
  const CCoord p = tool.RoundTangentCircleRadius(xAxis, CCoord(17, 0), yAxis, CCoord(0, 17), CCoord(30, 30), &centre,
                                                 &radius, &answer, &snapped);
  EXPECT_FLOAT_EQ(radius, 20);
  EXPECT_EQ(snapped, 1);
  EXPECT_NEAR(centre.x, 20, testkit::kComputedTolerance);
  EXPECT_NEAR(centre.y, 20, testkit::kComputedTolerance);
  EXPECT_NEAR(p.x, 20 + 20 / std::sqrt(2.0), testkit::kChainedTolerance);
  EXPECT_NEAR(p.y, 20 + 20 / std::sqrt(2.0), testkit::kChainedTolerance);

  // The same in design coordinates on two line items: 17.574 design units
  // are 60.6 pixels and round to 60, 17.4 design units.
  engine::LineItem* a = testkit::line({0, 0}, {100, 0}, {.type = 0, .number = 1});
  engine::LineItem* b = testkit::line({0, 0}, {0, 100}, {.type = 0, .number = 2});
  engine::SegmentGeom arc;
  int choice = 0;
  int32_t found = 0, flag = 0;
  const CCoord q = tool.RoundTangentArcRadius(a, b, CCoord(17, 0), CCoord(0, 17), CCoord(30, 30), &arc, &choice, &found,
                                              &flag, 1, &snapped);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(snapped, 1);
  EXPECT_NEAR(arc.radius, 17.4, testkit::kChainedTolerance);
  EXPECT_NEAR(arc.centre.x, 17.4, testkit::kChainedTolerance);
  EXPECT_NEAR(arc.start.x, 17.4, testkit::kChainedTolerance);
  EXPECT_NEAR(arc.start.y, 0, testkit::kChainedTolerance);
  EXPECT_NEAR(arc.end.y, 17.4, testkit::kChainedTolerance);
  EXPECT_NEAR(std::fabs(arc.sweep), kPi / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(q.x, 17.4 + 17.4 / std::sqrt(2.0), testkit::kChainedTolerance);
  // Parallel lines with the point outside both give no arc: the cursor stays.
  engine::LineItem* c = testkit::line({0, 10}, {100, 10}, {.type = 0, .number = 3});
  const CCoord r =
      tool.RoundTangentArcRadius(a, c, CCoord(5, 0), CCoord(5, 10), CCoord(50, 30), &arc, &choice, &found, &flag, 1,
                                 &snapped);
  EXPECT_EQ(found, 0);
  EXPECT_FLOAT_EQ(r.y, 30);
  for (engine::LineItem* item : {a, b, c}) {
    engine::Item* it = item;
    engine::freeItem(&it);
  }
}

TEST_F(Constraints, ALockedPointTurnsSnappingOffButTheHalfDegreeOffsetStillRounds) {
  tool.LockPoint(1);
  int32_t snapped = -1;
  EXPECT_FLOAT_EQ(tool.RoundToLengthStep(14, &snapped), 14);
  EXPECT_EQ(snapped, 0);
  double angle = 0;
  const CCoord p = tool.SnapAngleToStep(CCoord(0, 0), CCoord(100, 30), &angle, &snapped, 1);
  EXPECT_EQ(snapped, 0) << "not even forced";
  EXPECT_FLOAT_EQ(p.y, 30);
  float d = 0;
  EXPECT_FLOAT_EQ(tool.RoundDeltaX(CCoord(0, 0), CCoord(13, 0), &d, &snapped).x, 13);
  // a = b / 2: the angle is the offset in design units, in degrees. 10
  // pixels are 2.9 design units, 2.9 / 0.01745329 = 166.16 degrees, which
  // rounds to 166 (a multiple of half a degree): 166 * 0.01745329 design
  // units, 10.0 - 0.0096 pixels.
  const CCoord h = tool.RoundHalfDegreeOffset(CCoord(0, 100), CCoord(40, 110), 1.0, 2.0);
  EXPECT_FLOAT_EQ(h.x, 40);
  EXPECT_NEAR(h.y, 100 + 166 * 0.01745329 / 0.29, testkit::kChainedTolerance);
  tool.LockPoint(0);
  EXPECT_FLOAT_EQ(tool.RoundToLengthStep(14, &snapped), 10);
}

}  // namespace drag_constraints_test
}  // namespace
