// Display scale, keeping rectangles on a monitor's work area and moving a
// pop-up beside what it describes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/app/cad_app.h"
#include "ui/viewcore/screen.h"

namespace {
namespace screen_test {

// RECT is a plain struct without a comparison of its own. The gtest templates would not find this
// operator through argument lookup, so the tests use EXPECT_TRUE(a == b) and print text()
// themselves.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives "left,top right,bottom", so RECT{2800, 724, 3200, 1024} reads "2800,724 3200,1024".
std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Two monitors side by side: a 1920 x 1080 primary at 144 DPI with a task
// bar of 40 pixels, and a 1280 x 1024 one at 96 DPI on its right.
class Monitors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each entry holds the full rectangle, the work area and the DPI. Only the primary's work area
    // is smaller than its monitor.
    setTestMonitors({{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 144},
                     {RECT{1920, 0, 3200, 1024}, RECT{1920, 0, 3200, 1024}, 96}});
    // The handler answers every modal request with IDOK, so no test waits for a user. It captures
    // this, so it must not stay installed after the fixture is gone.
    previous_ = setModalHandler([this](ModalRequest& request) -> INT_PTR {
      boxes.push_back(request.text);
      return IDOK;
    });
  }
  // Monitors and modal handler are set outside the fixture, so both are put back here to keep them
  // from reaching the next test.
  void TearDown() override {
    setTestMonitors({});
    setModalHandler(previous_);
  }
  // Texts of the message boxes asked for during the test, in order.
  std::vector<std::string> boxes;

 private:
  // The handler that was installed before SetUp, kept so that TearDown can restore it.
  ModalHandler previous_;
};

TEST(ScreenScale, ScaleRoundsHalvesAwayFromZero) {
  struct Case {
    double scale;
    int size, expected;
  };
  // 1.25 x 10 is 12.5 and becomes 13, where rounding to even would give 12. 1.25 x -10 is -12.5
  // and becomes -13, where adding a half and rounding down would give -12.
  for (const Case& c : {Case{1.25, 10, 13}, Case{1.5, 7, 11}, Case{1.75, 2, 4}, Case{1.25, -10, -13},
                        Case{1.0, 0, 0}, Case{2.0, 17, 34}})
    EXPECT_EQ(ScaleByDpi(c.scale, c.size), c.expected) << c.scale << " x " << c.size;
}

TEST_F(Monitors, DpiScaleIsThatOfTheNearestMonitor) {
  // Without a window the primary monitor counts: 144 / 96 = 1.5.
  EXPECT_DOUBLE_EQ(GetWindowDpiScale(nullptr), 1.5);
  double out = 0.0;
  EXPECT_DOUBLE_EQ(GetDesktopDpiScale(&out), 1.5);
  EXPECT_DOUBLE_EQ(out, 1.5);
  // Lies wholly to the right of x = 1920, so the second monitor is the nearest one.
  RECT onSecond{2000, 100, 2400, 400};
  UINT dpiX = 0, dpiY = 0;
  ASSERT_EQ(GetDpiForMonitor(MonitorFromRect(&onSecond, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &dpiX, &dpiY), 0);
  EXPECT_EQ(dpiX, 96u);
}

TEST(ScreenFit, RectanglesAreFittedIntoTheWorkArea) {
  const RECT work{0, 0, 1920, 1040};
  struct Case {
    const char* name;
    RECT in, out;
  };
  // A rectangle that fits keeps its size and is only shifted: a right edge of 2020 is 100 too far,
  // so left goes from 1000 to 900 as well. One that is too large takes both edges of the work area
  // in that direction, and the other direction is left alone.
  const Case cases[] = {
      {"wider than the work area", {100, 100, 2100, 500}, {0, 100, 1920, 500}},
      {"100 over the right edge", {1000, 100, 2020, 600}, {900, 100, 1920, 600}},
      {"above the top", {50, -30, 450, 270}, {50, 0, 450, 300}},
      {"left of the left edge", {-10, 10, 90, 110}, {0, 10, 100, 110}},
      {"taller than the work area", {10, 100, 110, 1200}, {10, 0, 110, 1040}},
      {"over the bottom", {10, 1000, 110, 1100}, {10, 940, 110, 1040}},
      {"inside", {10, 10, 20, 20}, {10, 10, 20, 20}},
  };
  for (const Case& c : cases) {
    const RECT got = FitRectIntoWorkArea(c.in, work);
    EXPECT_TRUE(got == c.out) << c.name << ": " << text(got);
  }
}

TEST_F(Monitors, KeepRectOnMonitorUsesTheNearestMonitorsWorkArea) {
  RECT onSecond{3000, 900, 3400, 1200};  // over the second monitor's corner
  ASSERT_TRUE(KeepRectOnMonitor(&onSecond, nullptr));
  // The right edge is 200 too far (3400 - 3200) and the bottom 176 (1200 - 1024), so the rectangle
  // moves by both and keeps its 400 x 300 size.
  EXPECT_TRUE(onSecond == (RECT{2800, 724, 3200, 1024})) << text(onSecond);
  RECT overTaskBar{100, 1000, 300, 1060};
  ASSERT_TRUE(KeepRectOnMonitor(&overTaskBar, nullptr));
  // The bottom of 1060 is still on the 1080-pixel monitor but 20 below its work area, so the
  // rectangle moves up by 20.
  EXPECT_TRUE(overTaskBar == (RECT{100, 980, 300, 1040})) << text(overTaskBar);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Monitors, AMonitorThatCannotBeQueriedIsReported) {
  RECT rect{0, 0, 10, 10};
  const RECT before = rect;
  // No test monitor has this handle, so the query fails. The rectangle must then stay as it was,
  // with one message shown.
  EXPECT_FALSE(KeepRectOnMonitor(&rect, reinterpret_cast<HMONITOR>(99)));
  EXPECT_TRUE(rect == before);
  EXPECT_EQ(boxes, std::vector<std::string>{"GetMonitorInfo failed"});
}

TEST_F(Monitors, AMessageByAnIdWithoutTextShowsAnEmptyText) {
  CMfcMessageHandler handler;
  // The box is shown even though there is no text, and the call returns 0 although the handler
  // answers IDOK.
  EXPECT_EQ(handler.ShowMessageById(0xFFF0, 2, nullptr), 0);
  EXPECT_EQ(boxes, std::vector<std::string>{""});
}

TEST(ScreenObstacle, PopUpsMoveBesideTheObstacle) {
  const RECT monitor{0, 0, 1000, 800};
  struct Case {
    const char* name;
    RECT rect, obstacle;
    int result;
    RECT out;
  };
  // The shortest move that stays on the monitor wins. In the vertical row, moving up takes 270 -
  // 200 = 70 against 80 down, 80 right and 120 left. In the fourth row, left would end at -50 and
  // both vertical moves leave the monitor, so the rectangle goes 110 to the right.
  const Case cases[] = {
      {"no overlap: nothing to do", {0, 0, 100, 50}, {200, 200, 300, 300}, 1, {0, 0, 100, 50}},
      {"smaller move is vertical", {220, 220, 320, 270}, {200, 200, 300, 300}, 1, {220, 150, 320, 200}},
      {"smaller move is horizontal", {180, 100, 230, 500}, {200, 200, 300, 300}, 1, {150, 100, 200, 500}},
      {"no room left: right of it", {10, 10, 110, 760}, {50, 20, 120, 790}, 1, {120, 10, 220, 760}},
      {"no room anywhere", {0, 0, 900, 700}, {100, 100, 200, 200}, 0, {0, 0, 900, 700}},
  };
  for (const Case& c : cases) {
    RECT rect = c.rect;
    EXPECT_EQ(MoveRectBesideObstacle(&rect, &monitor, &c.obstacle, &monitor), c.result) << c.name;
    EXPECT_TRUE(rect == c.out) << c.name << ": " << text(rect);
  }
  // This is the rectangle of the vertical case. With one shared monitor it would move up by 70; on
  // different monitors the call succeeds and leaves it in place.
  RECT rect{220, 220, 320, 270};
  const RECT other{1000, 0, 2000, 800};
  const RECT obstacle{200, 200, 300, 300};
  EXPECT_EQ(MoveRectBesideObstacle(&rect, &monitor, &obstacle, &other), 1);  // different monitors
  EXPECT_TRUE(rect == (RECT{220, 220, 320, 270}));
  EXPECT_EQ(MoveRectBesideObstacle(nullptr, &monitor, &obstacle, &monitor), 0);
}

}  // namespace screen_test
}  // namespace
