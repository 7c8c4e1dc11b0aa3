// The gestures of a view without a window: middle clicks and drags, the wheel
// sequence, the mouse settings' choices, routing and the tool-command rules.
#include "ui/views/view_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/expect_geometry.h"

namespace views {
namespace {
namespace view_input_test {

// Feeds literal points, tick counts and wheel deltas to the gesture classes and free functions and
// compares the answers, so no window or message loop is involved. MiddleButtonGesture takes a
// press, then either judges the release as a still click or turns movement into drag steps.
// WheelSequence accumulates notches into one factor measured from its starting point, and the zoom
// functions turn such a factor into a new view centre. The last tests check which tool receives
// input and which commands are enabled, using hand-filled state. Every test builds its own
// objects, so their order does not matter.
TEST(StillClick, ReleaseDistanceAndWheelPauseDecide) {
  struct Case {
    const char* what;
    CPoint release;
    DWORD now, lastWheel;
    bool still;
  };
  // All releases are measured from this point. The limit is on squared distance: (102, 102) gives
  // 4 + 4 = 8 and is still, (103, 100) gives 9 and is not. The pause must exceed 500 ms. It is an
  // unsigned difference, so 700 - 0xFFFFFF00 wraps to 956 ms and passes.
  const CPoint press(100, 100);
  const Case cases[] = {
      {"2 pixels away, 600 ms after a notch", {102, 100}, 10600, 10000, true},
      {"the same click 300 ms after a notch", {102, 100}, 10300, 10000, false},
      {"exactly 500 ms is not enough", {100, 100}, 10500, 10000, false},
      {"3 pixels away is a drag", {103, 100}, 20000, 0, false},
      {"(2, 2) away is still (squared 8)", {102, 102}, 20000, 0, true},
      {"tick counter wrapped since the notch", {100, 100}, 700, 0xFFFFFF00u, true},
  };
  for (const Case& c : cases) {
    MiddleButtonGesture g;
    g.Press(press, CCoord(0, 0));
    EXPECT_EQ(g.IsStillClick(c.release, c.now, c.lastWheel), c.still) << c.what;
  }
}

TEST(StillClick, ActionFollowsKeysAndSettings) {
  // Default settings must still give a usable action: 4 without keys, 6 with the first flag and 7
  // with the second.
  const MouseSettings none;  // no application object
  EXPECT_EQ(StillClickAction(none, false, false), 4);
  EXPECT_EQ(StillClickAction(none, false, true), 7);
  EXPECT_EQ(StillClickAction(none, true, false), 6);
  MouseSettings set;
  set.upOption = 1;
  set.upCtrlOption = 2;
  set.upShiftOption = 3;
  EXPECT_EQ(StillClickAction(set, true, true), 3) << "Shift and Ctrl together choose the Shift option";
}

TEST(MiddleDrag, StartsBeyondThreePixelsAndStepsFromThePress) {
  MiddleButtonGesture g;
  g.Press(CPoint(50, 50), CCoord(10, 20));
  // The drag limit is strict. Exactly 3 pixels therefore neither pans nor counts as a still click,
  // as the first test shows for a release at that distance.
  EXPECT_FALSE(g.MoveStartsDrag(CPoint(53, 50))) << "3 pixels do not pan";
  ASSERT_TRUE(g.MoveStartsDrag(CPoint(54, 50))) << "4 pixels do";
  g.BeginDrag(CCoord(1, 2), SavedTransform{});
  EXPECT_FALSE(g.MoveStartsDrag(CPoint(80, 80))) << "a running drag does not start again";
  // Each step is relative to the point before it, and the first one to the press. (54, 50) - (50,
  // 50) gives (4, 0), so the pixels spent crossing the limit are not lost; (50, 45) - (54, 50)
  // then gives (-4, -5).
  const CPoint first = g.StepTo(CPoint(54, 50));
  EXPECT_EQ(first.x, 4);
  EXPECT_EQ(first.y, 0);
  const CPoint second = g.StepTo(CPoint(50, 45));
  EXPECT_EQ(second.x, -4);
  EXPECT_EQ(second.y, -5);
  g.Release();
  EXPECT_FALSE(g.IsDown());
  EXPECT_FALSE(g.IsDragging());
}

TEST(MiddleDrag, ZoomFactorFollowsTheRows) {
  // The first argument is the press row and the second the current row. Rows grow downwards, so
  // going from 400 to 0 is a full client height upwards and gives e^4, about 54.6.
  EXPECT_NEAR(DragZoomFactor(400, 0, 400), std::exp(4.0), 1e-9) << "up by the client height";
  EXPECT_NEAR(DragZoomFactor(400, 0, 400), 54.598, 0.001);
  EXPECT_DOUBLE_EQ(DragZoomFactor(200, 200, 400), 1.0) << "back at the press row";
  EXPECT_LT(DragZoomFactor(100, 300, 400), 1.0) << "down zooms out";
  // A client height of 0 gives the neutral factor, since the movement cannot be expressed as a
  // share of nothing.
  EXPECT_DOUBLE_EQ(DragZoomFactor(100, 300, 0), 1.0);
}

TEST(Wheel, StepAndNotchFactor) {
  EXPECT_DOUBLE_EQ(WheelStep(0.0f), 0.1) << "a stored 0 means 10 %";
  EXPECT_DOUBLE_EQ(WheelStep(25.0f), 0.25);
  EXPECT_DOUBLE_EQ(NotchFactor(0.1, 120), 1.1);
  EXPECT_DOUBLE_EQ(NotchFactor(0.1, -120), 0.9);
  // The factor is the one-notch factor raised to delta / 120: 240 gives 1.1 squared and 60 its
  // square root. Downwards the base is 1 - step, so -120 gives 0.9 and not 1 / 1.1.
  EXPECT_NEAR(NotchFactor(0.1, 240), 1.21, 1e-12);
  EXPECT_NEAR(NotchFactor(0.1, 60), std::sqrt(1.1), 1e-12);
  EXPECT_DOUBLE_EQ(NotchFactor(0.1, 0), 1.0);
  // With a step of 1.5 the downward base would be 1 - 1.5 = -0.5, a mirrored picture, so 0.1 is
  // used instead.
  EXPECT_DOUBLE_EQ(NotchFactor(1.5, -120), 0.9) << "a step that would turn the picture over: the default step";
}

TEST(Wheel, NotchesCloseTogetherFormOneSequence) {
  WheelSequence w;
  const double step = 0.1;
  EXPECT_TRUE(w.NeedsRestart(CPoint(100, 100))) << "no sequence runs yet";
  // An event is accumulated first and the restart is asked for afterwards. Start then sets the
  // factor from its own delta, which is why the result is 1.1 and not 1.21.
  w.Accumulate(120, step);
  w.Start(CPoint(100, 100), 120, step, CCoord(30, 40), CCoord(0, 0), SavedTransform{});
  EXPECT_DOUBLE_EQ(w.Factor(), 1.1);

  // The second notch 5 pixels away continues the sequence.
  w.Accumulate(120, step);
  EXPECT_FALSE(w.NeedsRestart(CPoint(103, 104)));
  EXPECT_NEAR(w.Factor(), 1.21, 1e-12) << "(1 + step)^2 from the sequence start";

  // A notch 11 pixels from the sequence point starts a new one from this event alone.
  w.Accumulate(120, step);
  ASSERT_TRUE(w.NeedsRestart(CPoint(111, 100)));
  // The third notch had already been accumulated onto the old sequence. Start must drop that
  // product, or the new anchor would begin with a factor of about 1.33.
  w.Start(CPoint(111, 100), 120, step, CCoord(5, 5), CCoord(0, 0), SavedTransform{});
  EXPECT_DOUBLE_EQ(w.Factor(), 1.1);
  EXPECT_EQ(w.Point().x, 111);

  // The distance counts from the restarted point (111, 100), not from the first one: 131 - 111 =
  // 20 is still inside.
  EXPECT_FALSE(w.MoveEnds(CPoint(131, 100))) << "20 pixels keep it";
  EXPECT_TRUE(w.MoveEnds(CPoint(132, 100))) << "21 pixels end it";
  w.End();
  EXPECT_FALSE(w.IsRunning());
  EXPECT_DOUBLE_EQ(w.Factor(), 1.0);
  EXPECT_FALSE(w.MoveEnds(CPoint(500, 500)));
}

TEST(Wheel, ZeroDeltaPutsTheFactorBackToRest) {
  WheelSequence w;
  w.Accumulate(120, 0.1);
  w.Accumulate(120, 0.1);
  // A delta of 0 discards the 1.21 collected so far instead of multiplying it by 1.
  w.Accumulate(0, 0.1);
  EXPECT_DOUBLE_EQ(w.Factor(), 1.0);
}

TEST(Zoom, CentreKeepsTheAnchorUnderThePointer) {
  // Scaling by f with the returned centre at the window centre keeps the
  // anchor where it was on the screen: anchor - centre' = (anchor - centre) / f.
  const CCoord anchor(100, 50), centre(0, 0);
  for (double f : {2.0, 0.5, 1.1}) {
    // The new centre is anchor - (anchor - centre) / f. For f = 2 that is (50, 25), for f = 0.5 it
    // is (-100, -50).
    const CCoord c = ZoomCentre(anchor, centre, f, false);
    EXPECT_NEAR(anchor.x - c.x, (anchor.x - centre.x) / f, testkit::kComputedTolerance) << f;
    EXPECT_NEAR(anchor.y - c.y, (anchor.y - centre.y) / f, testkit::kComputedTolerance) << f;
  }
  // MoveCenter pulls the anchor towards the window centre when zooming in only.
  const CCoord in = ZoomCentre(anchor, centre, 2.0, true);
  EXPECT_NEAR(in.x, 75.0, testkit::kComputedTolerance);
  const CCoord out = ZoomCentre(anchor, centre, 0.5, true);
  EXPECT_NEAR(out.x, -100.0, testkit::kComputedTolerance);
}

TEST(Zoom, FixedPointOfAZoomAboutTheAnchorIsTheAnchor) {
  const CCoord anchor(100, 50), centre(10, -20);
  for (double f : {2.0, 0.5, 1.21}) {
    // ZoomFixedPoint undoes ZoomCentre: from the old centre, the new one and the factor it finds
    // the point that did not move. For f = 2, x goes from 10 to 55, and 2 * 55 - 10 = 100 is the
    // anchor again.
    const CCoord q = ZoomFixedPoint(centre, ZoomCentre(anchor, centre, f, false), f);
    EXPECT_NEAR(q.x, anchor.x, testkit::kChainedTolerance) << f;
    EXPECT_NEAR(q.y, anchor.y, testkit::kChainedTolerance) << f;
  }
}

TEST(Zoom, StepsCloseToOneAreSkipped) {
  // The upper limit itself is skipped: 1.005 is not drawn and 1.006 is. The lower limit lies
  // between 0.99 and 0.996.
  EXPECT_FALSE(ZoomWorthDrawing(1.005));
  EXPECT_FALSE(ZoomWorthDrawing(0.996));
  EXPECT_TRUE(ZoomWorthDrawing(1.006));
  EXPECT_TRUE(ZoomWorthDrawing(0.99));
}

TEST(SavedTransform, RestoresOnlyTheTransform) {
  engine::DeviceArea area;
  area.tx = 5;
  area.m11 = 2;
  area.m22 = 2;
  area.width = 640;
  const SavedTransform saved = SavedTransform::Of(area);
  // The width changes together with the transform after the copy was taken. The restore must leave
  // it at 800, so that a resize in between is not undone.
  area.tx = 99;
  area.m11 = 7;
  area.width = 800;
  saved.RestoreInto(area);
  EXPECT_FLOAT_EQ(area.tx, 5);
  EXPECT_FLOAT_EQ(area.m11, 2);
  EXPECT_EQ(area.width, 800);
}

TEST(Routing, ActiveUnfilteredOrPartsLayoutTool) {
  EXPECT_TRUE(InputReachesTool(true, 0, false, 25520));
  EXPECT_FALSE(InputReachesTool(true, 1, false, 25520));
  EXPECT_FALSE(InputReachesTool(false, 0, false, 25520)) << "an inactive view passes nothing";
  // A filter value of 1 blocks input unless the third flag is set and the id is 25932. The two
  // lines below show that neither condition is enough alone.
  EXPECT_TRUE(InputReachesTool(true, 1, true, 25932));
  EXPECT_FALSE(InputReachesTool(true, 1, true, 25520));
  EXPECT_FALSE(InputReachesTool(true, 1, false, 25932));
}

TEST(ToolUpdate, RulesByCommand) {
  ToolUpdateState twoD;
  ToolUpdateState folded3D;
  folded3D.is3D = true;
  folded3D.foldMode = 2;
  ToolUpdateState folded1;
  folded1.is3D = true;
  folded1.foldMode = 1;
  struct Case {
    int id;
    const ToolUpdateState* state;
    bool enabled;
  };
  // The same id can differ by state: 25521 is enabled in 2D and in fold mode 2 but not in fold
  // mode 1, while 25574 is already off in fold mode 2. Ids 25520 and 28170 stay enabled even in
  // fold mode 1.
  const Case cases[] = {
      {25521, &twoD, true},      {25521, &folded3D, true},  {25521, &folded1, false},
      {25574, &twoD, true},      {25574, &folded3D, false}, {25865, &folded1, false},
      {25799, &twoD, false},     {25917, &twoD, false},     {25613, &twoD, false},
      {25801, &twoD, false},     {25921, &twoD, false},     {25945, &twoD, false},
      {25520, &folded1, true},   {28170, &folded1, true},   {25867, &twoD, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolCommandEnabled(c.id, *c.state), c.enabled) << c.id;
}

TEST(ToolUpdate, ViewStackAndFoldCommands) {
  ToolUpdateState s;
  s.is3D = true;
  // One stored view that is the current camera leaves nothing to switch to. The same count with
  // the camera outside the stack does.
  s.viewStackCount = 1;
  s.cameraInStack = true;
  EXPECT_FALSE(ToolCommandEnabled(25867, s)) << "the current camera alone";
  s.cameraInStack = false;
  EXPECT_TRUE(ToolCommandEnabled(25868, s));

  ToolUpdateState fold;
  fold.foldModelPending = false;
  fold.foldQuery = 2;
  fold.foldKind = 5;
  fold.foldFirstCount = 1;
  EXPECT_TRUE(ToolCommandEnabled(25947, fold));
  EXPECT_TRUE(ToolCommandEnabled(25948, fold));
  EXPECT_TRUE(ToolCommandEnabled(25961, fold));
  EXPECT_FALSE(ToolCommandEnabled(25962, fold));
  EXPECT_FALSE(ToolCommandEnabled(25946, fold)) << "25946 needs the query to answer 1";
  // Only the query answer changes here, from 2 to 1, and 25946 becomes enabled. Setting the kind
  // to 9 then disables it again although the query still answers 1.
  fold.foldQuery = 1;
  EXPECT_TRUE(ToolCommandEnabled(25946, fold));
  fold.foldKind = 9;
  EXPECT_FALSE(ToolCommandEnabled(25946, fold));

  int group = 0, kind = 0;
  // FoldLabelChoice answers through group and kind and does not depend on the command being
  // enabled: 25946 is disabled at this point and still gets a label. Kind 9 is passed on for 25948
  // but replaced by 2 for 25946.
  ASSERT_TRUE(FoldLabelChoice(25946, fold, group, kind));
  EXPECT_EQ(group, 1);
  EXPECT_EQ(kind, 2) << "kind 9 keeps the plain label";
  ASSERT_TRUE(FoldLabelChoice(25948, fold, group, kind));
  EXPECT_EQ(group, 5);
  EXPECT_EQ(kind, 9);
  fold.foldModelPending = true;
  ASSERT_TRUE(FoldLabelChoice(25962, fold, group, kind));
  EXPECT_EQ(group, 3);
  EXPECT_EQ(kind, 2) << "the query did not run";
  // For an id that is not a fold command the function returns false, so callers must test the
  // result before using group and kind.
  EXPECT_FALSE(FoldLabelChoice(25520, fold, group, kind));
}

}  // namespace view_input_test
}  // namespace
}  // namespace views
