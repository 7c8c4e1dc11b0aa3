// The input router over a recording view: what reaches the tool, and how the
// wheel and the middle button move the view transform.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "testkit/expect_geometry.h"
#include "ui/views/view_input.h"

namespace views {
namespace {
namespace view_input_router_test {

// Drives the input router by direct calls, with a fake host in place of the window and a tool that
// writes down what it receives. The host answers the router's questions from plain fields, which a
// test may change between calls, and records the effects asked of it, such as scrolling, capture
// and still clicks. Its view transform is real arithmetic, so zooming and panning are checked by
// mapping a design point back to pixels. Time stands still unless a test advances the tick count.
class RecordingTool : public CTool {
 public:
  // Kept in order of arrival across all kinds of input, so comparing the whole vector checks the
  // sequence too.
  std::vector<std::string> calls;
  int GetCommandId() override { return 25520; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView*) override { return 1; }
  void ShowControls(int) override {}
  void OnLButtonDown(CCadView*, UINT, CPoint) override { calls.push_back("down"); }
  void OnLButtonUp(CCadView*, UINT, CPoint) override { calls.push_back("up"); }
  void OnMouseMove(CCadView*, UINT, CPoint) override { calls.push_back("move"); }
  void OnTimer(UINT_PTR) override { calls.push_back("timer"); }
  // The feedback callbacks, apart from the input.
  std::vector<std::string> feedback;
  void ShowFeedback(int on) override { feedback.push_back(on ? "show 1" : "show 0"); }
  void EraseFeedback() override { feedback.push_back("erase"); }
  void DetachView() override { feedback.push_back("reset"); }
  void SetView(CCadView*) override { feedback.push_back("view"); }
};

// The router works on the host it was given, and tests go on changing the fields afterwards, so
// the host is declared first and outlives it.
class FakeHost : public ViewInputHost {
 public:
  engine::DeviceArea area;
  RecordingTool tool;
  MouseSettings settings;
  bool active = true;
  int filtered = 0;
  bool partsLayout = false;
  int toolId = 25520;
  float wheelPercent = 0;  // stored 0: 10 %
  float moveCenter = 0;
  // Not zero, so that a last wheel tick of 0 can be read as no notch recorded.
  DWORD ticks = 100000;
  bool highGraphics = true;
  bool capture = false;
  bool timer = false;
  int redraws = 0;
  int updates = 0;
  CPoint scrolled{0, 0};
  WheelTarget wheelTarget = WheelTarget::View;
  std::vector<std::pair<int, double>> closeUpZooms;
  std::vector<std::pair<int, CPoint>> stillClicks;

  // The two offsets differ in size and sign, so mixing up the axes or a sign shows in the results.
  FakeHost() {
    area.width = 600;
    area.height = 400;
    area.m11 = area.m22 = 2.0f;
    area.tx = 15.0f;
    area.ty = -7.0f;
  }
  CCadView* InputCadView() override { return nullptr; }
  engine::DeviceArea* InputArea() override { return &area; }
  // Pixel rows grow downwards and plot units upwards, hence height minus y. With k plot units per
  // pixel, pixel (200, 150) in the starting transform gives ((200k - 15) / 2, (250k + 7) / 2).
  CCoord PixelToDesign(const CCoord& p) override {
    const double px = p.x * engine::kPlotUnitsPerPixel - area.tx;
    const double py = (area.height - p.y) * engine::kPlotUnitsPerPixel - area.ty;
    return CCoord(px / area.m11, py / area.m22);
  }
  // The inverse of PixelToDesign, used by the tests and not by the router.
  CCoord DesignToPixel(const CCoord& d) const {
    return CCoord((area.m11 * d.x + area.tx) / engine::kPlotUnitsPerPixel,
                  area.height - (area.m22 * d.y + area.ty) / engine::kPlotUnitsPerPixel);
  }
  CTool* InputTool(int) override { return &tool; }
  bool InputActive() override { return active; }
  int InputFiltered() override { return filtered; }
  bool InputPartsLayout() override { return partsLayout; }
  int InputToolId() override { return toolId; }
  MouseSettings InputMouseSettings() override { return settings; }
  // Two ids are backed by fields; others read as 0. The wheel percentage left at 0 acts as 10 %,
  // which is why one notch takes the scale from 2.0 to 2.2.
  float InputViewValue(int id) override { return id == 27877 ? wheelPercent : id == 27884 ? moveCenter : 0; }
  DWORD InputTicks() override { return ticks; }
  bool HighGraphics() override { return highGraphics; }
  void SetHighGraphics(bool on) override { highGraphics = on; }
  void RedrawView(bool) override { ++redraws; }
  void UpdateNow() override { ++updates; }
  // Steps are added up, so the field holds the whole way scrolled and not the last step.
  void ScrollContents(const CPoint& delta) override {
    scrolled.x += delta.x;
    scrolled.y += delta.y;
  }
  WheelTarget WheelTargetAt(const CPoint&) override { return wheelTarget; }
  // The notch is recorded and the transform left alone, so a changed scale can come from the
  // view's own zoom alone.
  void ZoomCloseUpAt(const CPoint&, int delta, double step) override { closeUpZooms.emplace_back(delta, step); }
  void StartHoverTimer() override { timer = true; }
  void StopHoverTimer() override { timer = false; }
  bool HoverTimerRunning() override { return timer; }
  void TakeCapture() override { capture = true; }
  void DropCapture() override { capture = false; }
  bool HoldsCapture() override { return capture; }
  bool MovesForwarded() override { return false; }
  void FocusView() override {}
  void RunStillClick(int action, const CPoint& point) override { stillClicks.emplace_back(action, point); }
  void AfterWheelNotch() override {}
};

// Maps the design point through the transform as it is now. The caller must have taken that point
// before the zoom or pan, or the check would compare the transform with itself.
void expectAt(FakeHost& host, const CCoord& design, const CPoint& pixel, const char* what) {
  const CCoord p = host.DesignToPixel(design);
  EXPECT_NEAR(p.x, pixel.x, 0.05) << what;
  EXPECT_NEAR(p.y, pixel.y, 0.05) << what;
}

TEST(RouterWheel, OneSequenceZoomsFromItsStartAboutTheFirstPoint) {
  FakeHost host;
  ViewInputRouter router(host);
  const CPoint first(200, 150);
  const CCoord anchor = host.PixelToDesign(CCoord(first.x, first.y));
  router.Wheel(120, first, first);
  EXPECT_NEAR(host.area.m11, 2.2, testkit::kRoundingTolerance);
  expectAt(host, anchor, first, "after one notch");
  EXPECT_TRUE(host.timer) << "the hover timer runs";
  EXPECT_TRUE(host.highGraphics) << "high graphics is back after the notch";

  router.Wheel(120, CPoint(203, 154), CPoint(203, 154));  // 5 pixels away: the same sequence
  // 2.0 * 1.1 * 1.1 = 2.42, and the fixed point is still the first one although this notch came
  // from (203, 154).
  EXPECT_NEAR(host.area.m11, 2.42, testkit::kRoundingTolerance);
  expectAt(host, anchor, first, "after two notches");

  const CPoint far(214, 154);  // 11 pixels from the sequence point: a new one
  // Taken afresh because the two notches have changed the transform since the first anchor was
  // computed.
  const CCoord farAnchor = host.PixelToDesign(CCoord(far.x, far.y));
  router.Wheel(-120, far, far);
  // A notch down multiplies by 0.9 and does not undo a notch up: 2.42 * 0.9 = 2.178, where
  // dividing by 1.1 would give 2.2.
  EXPECT_NEAR(host.area.m11, 2.42 * 0.9, testkit::kRoundingTolerance);
  expectAt(host, farAnchor, far, "a new sequence zooms about its own point");
}

TEST(RouterWheel, ADynamicCloseUpUnderThePointerTakesTheNotch) {
  FakeHost host;
  host.wheelTarget = WheelTarget::DynamicCloseUp;
  ViewInputRouter router(host);
  router.Wheel(-120, CPoint(10, 10), CPoint(400, 300));
  ASSERT_EQ(host.closeUpZooms.size(), 1u);
  EXPECT_EQ(host.closeUpZooms[0].first, -120);
  // The default 10 % arrives as a fraction, while the direction stays in the signed delta.
  EXPECT_DOUBLE_EQ(host.closeUpZooms[0].second, 0.1);
  EXPECT_FLOAT_EQ(host.area.m11, 2.0f) << "the view itself stays";
  EXPECT_FALSE(router.Sequence().IsRunning());
  EXPECT_TRUE(host.timer);

  // Over another window the notch counts for the timers but zooms nothing;
  // with nothing under the pointer it is ignored altogether.
  FakeHost other;
  other.wheelTarget = WheelTarget::OtherWindow;
  ViewInputRouter b(other);
  b.Wheel(120, CPoint(10, 10), CPoint(10, 10));
  EXPECT_FLOAT_EQ(other.area.m11, 2.0f);
  EXPECT_TRUE(other.timer);
  FakeHost none;
  none.wheelTarget = WheelTarget::None;
  ViewInputRouter c(none);
  c.Wheel(120, CPoint(10, 10), CPoint(10, 10));
  EXPECT_FALSE(none.timer);
  // The host's clock stands at 100000, so a recorded notch could not leave 0 here.
  EXPECT_EQ(c.LastWheelTick(), 0u);
}

TEST(RouterWheel, SwitchedOffOrMiddleButtonDown) {
  FakeHost off;
  off.settings.scrollOption = 0;
  ViewInputRouter a(off);
  a.Wheel(120, CPoint(10, 10), CPoint(10, 10));
  EXPECT_FLOAT_EQ(off.area.m11, 2.0f);
  // With the wheel switched off the notch does not even start the hover timer, unlike one over
  // another window.
  EXPECT_FALSE(off.timer);

  FakeHost held;
  ViewInputRouter b(held);
  b.MButtonDown(CPoint(5, 5));
  b.Wheel(120, CPoint(10, 10), CPoint(10, 10));
  EXPECT_FLOAT_EQ(held.area.m11, 2.0f);
  // A held middle button stops the zoom but not the recording of the time.
  EXPECT_NE(b.LastWheelTick(), 0u) << "the notch still counts for the still-click pause";
}

TEST(RouterWheel, AMoveFarFromTheSequenceEndsIt) {
  FakeHost host;
  ViewInputRouter router(host);
  router.Wheel(120, CPoint(100, 100), CPoint(100, 100));
  // 15 pixels across and 10 down still belong to the sequence; the next move, 21 across, does not.
  router.MouseMove(0, CPoint(115, 110));
  EXPECT_TRUE(router.Sequence().IsRunning());
  router.MouseMove(0, CPoint(121, 100));
  EXPECT_FALSE(router.Sequence().IsRunning());
  EXPECT_EQ(host.tool.calls.size(), 2u) << "both moves reach the tool";
}

TEST(RouterMiddle, PanKeepsThePressPointUnderThePointer) {
  FakeHost host;
  ViewInputRouter router(host);
  const CPoint press(100, 100);
  // Taken before the press, while the starting transform holds; it is the point that has to follow
  // the pointer.
  const CCoord pressDesign = host.PixelToDesign(CCoord(press.x, press.y));
  router.MButtonDown(press);
  EXPECT_FALSE(host.highGraphics) << "fast drawing while the button is down";
  // 0x10 is the middle-button flag of mouse messages.
  router.MouseMove(0x10, CPoint(103, 100));
  EXPECT_FALSE(router.Middle().IsDragging()) << "3 pixels do not pan";
  // The fourth pixel starts the drag, and capture is taken then, not at the press.
  router.MouseMove(0x10, CPoint(104, 100));
  ASSERT_TRUE(router.Middle().IsDragging());
  EXPECT_TRUE(host.capture);
  EXPECT_EQ(host.tool.feedback, (std::vector<std::string>{"show 1", "erase", "reset"}))
      << "the feedback goes before the picture moves";
  router.MouseMove(0x10, CPoint(160, 70));
  expectAt(host, pressDesign, CPoint(160, 70), "after the drag");
  EXPECT_FLOAT_EQ(host.area.m11, 2.0f);
  // The window contents were scrolled by the pointer's way from the press,
  // and each step painted only what came into view.
  EXPECT_EQ(host.scrolled.x, 60);
  // Measured from the press: 160 - 100 = 60 across and 70 - 100 = -30 down, with the threshold
  // pixels included.
  EXPECT_EQ(host.scrolled.y, -30);
  EXPECT_EQ(host.updates, 1);
  EXPECT_EQ(host.redraws, 0);
  router.MButtonUp(0, CPoint(160, 70));
  EXPECT_TRUE(host.highGraphics);
  EXPECT_FALSE(host.capture);
  // A release that ends a drag must not count as a still click too.
  EXPECT_TRUE(host.stillClicks.empty());
  EXPECT_TRUE(host.tool.calls.empty()) << "middle-button input is the view's own";
}

TEST(RouterMiddle, ZoomModeFollowsTheRows) {
  FakeHost host;
  host.settings.moveOption = kDragZoom;
  ViewInputRouter router(host);
  // On row 400 of a view 400 high, so a move to row 0 covers the full client height.
  const CPoint press(300, 400);
  const CCoord pressDesign = host.PixelToDesign(CCoord(press.x, press.y));
  router.MButtonDown(press);
  router.MouseMove(0x10, CPoint(300, 390));
  router.MouseMove(0x10, CPoint(300, 0));  // up by the client height
  // The factor is exp(4 * rows / height): 400 rows of 400 give exp(4), about 54.6.
  EXPECT_NEAR(host.area.m11 / 2.0, std::exp(4.0), testkit::kChainedTolerance);
  expectAt(host, pressDesign, press, "the press point stays");
  router.MouseMove(0x10, CPoint(300, 400));  // back to the press row: nothing to redraw
  router.MouseMove(0x10, CPoint(300, 399));
  // One row up from the press gives exp(0.01), so about 2.0201. The scale follows from the
  // distance to the press row, so the large zoom before leaves no trace.
  EXPECT_NEAR(host.area.m11, 2.0 * std::exp(4.0 / 400.0), testkit::kComputedTolerance);
}

TEST(RouterMiddle, StillClicks) {
  struct Case {
    const char* what;
    UINT flags;
    CPoint release;
    DWORD sinceWheel;
    int action;  // 0: none
  };
  // The rows sit on both sides of the limits: 2 pixels of movement pass and 3 do not, 600 ms after
  // a notch pass and 300 do not. The flags are 0x8 for Ctrl and 0x4 for Shift, and they are read
  // at the release.
  const Case cases[] = {
      {"plain click 600 ms after a notch", 0, {102, 100}, 600, 4},
      {"the same 300 ms after a notch", 0, {102, 100}, 300, 0},
      {"with Ctrl", 0x8, {100, 100}, 600, 7},
      {"with Shift and Ctrl", 0xC, {100, 100}, 600, 6},
      {"released 3 pixels away", 0, {103, 100}, 600, 0},
  };
  for (const Case& c : cases) {
    FakeHost host;
    ViewInputRouter router(host);
    router.Wheel(0, CPoint(500, 500), CPoint(500, 500));  // sets the last wheel tick
    // The clock moves by hand: 100000 + 300 = 100300 puts the press and release 300 ms after the
    // notch.
    host.ticks += c.sinceWheel;
    router.MButtonDown(CPoint(100, 100));
    router.MButtonUp(c.flags, c.release);
    if (c.action == 0) {
      EXPECT_TRUE(host.stillClicks.empty()) << c.what;
    } else {
      ASSERT_EQ(host.stillClicks.size(), 1u) << c.what;
      EXPECT_EQ(host.stillClicks[0].first, c.action) << c.what;
      // The click is reported at the release point: 102 in the plain case, though the press was at
      // 100.
      EXPECT_EQ(host.stillClicks[0].second.x, c.release.x) << c.what;
    }
    // Holds for refused clicks as well, so a release does not leave the button counted as down.
    EXPECT_FALSE(router.Middle().IsDown()) << c.what;
  }
}

TEST(RouterRouting, ActiveFilteredAndPartsLayouts) {
  FakeHost host;
  ViewInputRouter router(host);
  router.LButtonDown(0, CPoint(1, 1));
  host.active = false;
  router.LButtonDown(0, CPoint(1, 1));
  EXPECT_FALSE(router.KeyDown(65, 1, 0)) << "an inactive view swallows keys";
  EXPECT_FALSE(router.TakesCharacters());
  host.active = true;
  host.filtered = 1;
  router.LButtonUp(0, CPoint(1, 1));
  EXPECT_FALSE(router.KeyDown(65, 1, 0));
  // Input is still filtered here; the parts layout together with its tool id lets the button
  // through.
  host.partsLayout = true;
  host.toolId = kPartsLayoutToolId;
  router.LButtonUp(0, CPoint(1, 1));
  host.filtered = 0;
  EXPECT_TRUE(router.KeyDown(65, 1, 0));
  router.Timer(7);
  // Three of the mouse and timer calls got through. The accepted key is missing from the list
  // because the recording tool has no key handler.
  EXPECT_EQ(host.tool.calls, (std::vector<std::string>{"down", "up", "timer"}));
}

TEST(RouterTimer, TheHoverStepStopsTheTimerUnlessADragRuns) {
  FakeHost host;
  ViewInputRouter router(host);
  router.Wheel(120, CPoint(10, 10), CPoint(10, 10));
  ASSERT_TRUE(host.timer);
  // Drops whatever the notch itself caused, so the comparison below sees the hover step alone.
  host.tool.feedback.clear();
  router.Timer(kHoverTimerId);
  EXPECT_FALSE(host.timer);
  EXPECT_EQ(host.tool.feedback, (std::vector<std::string>{"show 0", "erase", "view"}))
      << "the tool draws its feedback again on the new picture";
  router.MButtonDown(CPoint(50, 50));
  // The timer was off after the hover step, so the drag must have started it again for the last
  // check to hold.
  router.MouseMove(0x10, CPoint(60, 50));
  router.MouseMove(0x10, CPoint(70, 50));
  router.Timer(kHoverTimerId);
  EXPECT_TRUE(host.timer) << "a middle drag keeps it";
}

}  // namespace view_input_router_test
}  // namespace
}  // namespace views
