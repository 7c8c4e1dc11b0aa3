// The view base: coordinates of the graphics window, point and rectangle
// values, the view values, the cursor point, the logged command and the
// message handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"
#include "tests/ui/viewcore/fake_view.h"

namespace {
namespace view_base_test {

// 29 design units are 100 pixels, and device y runs downward from 1000 at the design's origin, so
// the point (29, 29) lands on (100, 900). Lengths use the scale without the offset: 2.9 becomes
// 10.
TEST(GraphicsWindow, InitialTransformMapsDesignToPixels) {
  FakeCadView view;
  const CCoord origin = view.DesignToDevice(CCoord(0, 0));
  EXPECT_FLOAT_EQ(origin.x, 0.0f);
  EXPECT_FLOAT_EQ(origin.y, 1000.0f);
  const CCoord p = view.DesignToDevice(CCoord(29, 29));
  EXPECT_NEAR(p.x, 100.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p.y, 900.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(view.DesignLengthToDevice(2.9f), 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(view.DeviceLengthToDesign(10.0f), 2.9f, testkit::kRoundingTolerance);
}

TEST(GraphicsWindow, DeviceToDesignInvertsAnyInvertibleTransform) {
  FakeCadView view;
  engine::DeviceArea& a = view.area();
  // All four matrix entries are nonzero, so rotation and skew terms take part. The determinant 2 *
  // 1.5 + 0.5 * 0.25 = 3.125 is not zero, which the inverse needs.
  a.m11 = 2.0f, a.m12 = 0.5f, a.m21 = -0.25f, a.m22 = 1.5f, a.tx = 12.0f, a.ty = -7.0f, a.height = 600;
  for (const CCoord& p : {CCoord(0, 0), CCoord(123.5, -40.25), CCoord(-800, 900)}) {
    const CCoord back = view.DeviceToDesign(view.DesignToDevice(p));
    EXPECT_NEAR(back.x, p.x, testkit::kChainedTolerance);
    EXPECT_NEAR(back.y, p.y, testkit::kChainedTolerance);
    double px = 0, py = 0, dx = 0, dy = 0;
    view.DesignToDeviceD(p.x, p.y, px, py);
    view.DeviceToDesignD(px, py, dx, dy);
    // The double versions are held to a much tighter bound than the float ones above.
    EXPECT_NEAR(dx, p.x, 1e-9);
    EXPECT_NEAR(dy, p.y, 1e-9);
  }
}

// An edge that falls on a whole pixel stays there, while the bottom at 996.55 moves down to 997,
// so that the device rectangle covers the whole design rectangle.
TEST(GraphicsWindow, DesignRectangleRoundsOutward) {
  FakeCadView view;
  // (1.45, 20.3) -> pixels (5, 930) exactly; (30.16, 1.0) -> (104, 996.55...)
  const CRect r = view.DesignRectToDevice(CFRect(1.45f, 20.3f, 30.16f, 1.0f));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 930);
  EXPECT_EQ(r.right, 104);
  EXPECT_EQ(r.bottom, 997);
}

TEST(PointAndRectangleValues, EdgesConversionsAndRounding) {
  const CFRect r(1, 2, 3, 4);
  EXPECT_EQ(r.x1, 1.0f);
  EXPECT_EQ(r.x2, 3.0f);
  EXPECT_EQ(r.y1, 2.0f);
  EXPECT_EQ(r.y2, 4.0f);

  // The box lists xmin, xmax, ymin, ymax. The rectangle takes ymax as y1 and ymin as y2, and ToBox
  // has to swap them back.
  const engine::BoundingBox box{0, 10, -5, 5};
  const CFRect fromBox(box);
  EXPECT_EQ(fromBox.y1, 5.0f);
  EXPECT_EQ(fromBox.y2, -5.0f);
  engine::BoundingBox back{};
  fromBox.ToBox(back);
  EXPECT_EQ(back.xmin, 0.0f);
  EXPECT_EQ(back.xmax, 10.0f);
  EXPECT_EQ(back.ymin, -5.0f);
  EXPECT_EQ(back.ymax, 5.0f);

  CFRect unordered;
  unordered.x1 = 3, unordered.x2 = 1, unordered.y1 = 0, unordered.y2 = 4;
  // The size is positive even when the edges are in the wrong order: x from 3 to 1 gives 2.
  const CCoord size = unordered.GetSize();
  EXPECT_EQ(size.x, 2.0f);
  EXPECT_EQ(size.y, 4.0f);

  CFRect scaled(1, 2, 3, 4);
  const CFRect copy = scaled.Scale(2);
  EXPECT_EQ(copy.x2, 6.0f);
  EXPECT_EQ(scaled.y2, 8.0f);  // the receiver changes too

  POINT pt{};
  // The result is that of adding one half and cutting off the fraction: 2.5 gives 3, while -0.7
  // gives 0 and not -1.
  CCoord(2.5, -0.7).ToPoint(pt);
  EXPECT_EQ(pt.x, 3);
  EXPECT_EQ(pt.y, 0);

  CCoord local(3, 5);
  const float frame[6] = {1, 1, 1, 0, 0, 1};
  // The frame's origin (1, 1) is taken off and its axes leave the directions as they are, so (3,
  // 5) becomes (2, 4).
  local.ToLocalFrame(frame);
  EXPECT_EQ(local.x, 2.0f);
  EXPECT_EQ(local.y, 4.0f);
  EXPECT_FLOAT_EQ(CCoord(3, 4).Length(), 5.0f);
}

// Some ids have a value even when no application is running; an unknown id gives 0 or an empty
// text.
TEST(ViewBase, ViewValuesWithoutTheApplication) {
  FakeCadView view;
  EXPECT_EQ(view.GetViewValue(21487), 2.0f);
  EXPECT_EQ(view.GetViewValue(99999), 0.0f);
  EXPECT_EQ(view.GetViewText(21488), "F");
  EXPECT_EQ(view.GetViewText(12345), "");
}

// The engine's #x and #y are multiplied by the unit factor: 10 * 25.4 = 254 and 20 * 25.4 = 508.
TEST(ViewBase, CursorPointIsScaledByTheUnitFactor) {
  FakeCadView view;
  view.numbers["#x"] = 10;
  view.numbers["#y"] = 20;
  view.unitFactor = 25.4f;
  const CCoord p = view.GetCursorPoint();
  EXPECT_NEAR(p.x, 254.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p.y, 508.0f, testkit::kChainedTolerance);
}

TEST(ViewBase, OneMessageHandlerServesBothModes) {
  FakeCadView view;
  ASSERT_NE(view.GetMessageHandler(0), nullptr);
  EXPECT_EQ(view.GetMessageHandler(0), view.GetMessageHandler(1));
  EXPECT_EQ(view.GetMessageHandler(0x101), view.GetMessageHandler(1));
}

TEST(ViewBase, LoggedCommandIsOneUndoStepWithTheLineQuoted) {
  FakeCadView view;
  EXPECT_EQ(view.RunLoggedCommand("line (0,0) to (10,0) note 'it''s'"), 1);
  ASSERT_EQ(view.commands.size(), 3u);
  EXPECT_EQ(view.commands[0], "beginundo");
  // The line is wrapped in quotes and each quote inside it is doubled, so the two in it''s become
  // four.
  EXPECT_EQ(view.commands[1], "loggeom 'line (0,0) to (10,0) note ''it''''s'''");
  EXPECT_EQ(view.commands[2], "endundo");

  // A failing middle line still closes the step.
  FakeCadView failing;
  failing.commandResult = 0;
  failing.RunLoggedCommand("delete all");
  EXPECT_EQ(failing.commands.size(), 3u);

  // A line with a line end is never run; the step is closed and fails.
  FakeCadView refused;
  EXPECT_EQ(refused.RunLoggedCommand("line\nexe evil"), 0);
  // The step is opened before the line is looked at, so a refused line still leaves the pair
  // beginundo and endundo.
  ASSERT_EQ(refused.commands.size(), 2u);
  EXPECT_EQ(refused.commands[1], "endundo");
}

}  // namespace view_base_test
}  // namespace
