// The extend tool on a design of two lines: which picks it records with the
// engine, when it finishes, and the pick of the item under the pointer when
// it starts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/view.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/cursor_pos.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/cad_app.h"
#include "ui/tools/pan_zoom_tools.h"
#include "testkit/geometry_kit.h"

namespace {
namespace extend_tool_test {

struct TestApp : CWinApp, CCadApp {};

// Line 1 from (0,10) to (10,10) and line 2 from (20,30) to (30,35) in a
// 240-pixel window, one design unit 1/0.29 pixels.
class ExtendTool : public pal_test::App {
 protected:
  void SetUp() override {
    pal_test::App::SetUp();
    design.add(testkit::line({0, 10}, {10, 10}, {.type = 0, .number = 100}));
    design.add(testkit::line({20, 30}, {30, 35}, {.type = 0, .number = 200}));
    view.workspace = &design.workspace;
    view.plotContext = &output;
    view.area().width = view.area().height = 240;
    // Keep the pointer off the view unless a test puts it there.
    pal::SetCursorPos(-5000, -5000);
  }
  CPoint pixelOf(float x, float y) {
    const CCoord p = view.DesignToDevice(CCoord(x, y));
    return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  }
  void release(float x, float y, UINT flags = 0) { tool.OnLButtonUp(&view, flags, pixelOf(x, y)); }

  TestApp app;
  engine::testing::TreeWorkspace design;
  engine::EngineView output;
  FakeCadView view;
  CExtendTool tool;
};

TEST_F(ExtendTool, ReleaseOnAnItemRecordsItAndFinishes) {
  ASSERT_EQ(tool.Start(&view), 1);
  EXPECT_EQ(tool.GetLevel(), 3);
  EXPECT_FALSE(tool.IsFinished());

  release(50, 50);  // nothing there
  EXPECT_TRUE(output.extendedItems.empty());
  EXPECT_FALSE(tool.IsFinished());

  release(5, 10);
  ASSERT_EQ(output.extendedItems.size(), 1u);
  EXPECT_EQ(output.extendedItems[0].number, 100);
  EXPECT_EQ(view.updates, 1);
  EXPECT_TRUE(tool.IsFinished());
  EXPECT_EQ(app.GetPickTargets(), 0x2C8FE);
}

TEST_F(ExtendTool, ShiftKeepsTheToolForFurtherItems) {
  ASSERT_EQ(tool.Start(&view), 1);
  release(5, 10, kMouseShiftKey);
  EXPECT_FALSE(tool.IsFinished());
  release(25, 32.5f, kMouseShiftKey | kMouseControlKey);
  EXPECT_EQ(app.GetPickTargets(), 0x2C8FC);  // Ctrl leaves groups out
  release(5, 10);
  ASSERT_EQ(output.extendedItems.size(), 3u);
  EXPECT_EQ(output.extendedItems[1].number, 200);
  EXPECT_TRUE(tool.IsFinished());
}

TEST_F(ExtendTool, StartingOverAnItemRecordsItAtOnce) {
  const CPoint over = pixelOf(25, 32.5f);
  pal::SetCursorPos(over.x, over.y);  // the view has no window: screen and client coincide
  POINT at{0, 0};
  ASSERT_TRUE(pal::GetCursorPos(&at));
  if (at.x != over.x || at.y != over.y) GTEST_SKIP() << "the platform does not move the pointer";
  ASSERT_EQ(tool.Start(&view), 1);
  ASSERT_EQ(output.extendedItems.size(), 1u);
  EXPECT_EQ(output.extendedItems[0].number, 200);
  EXPECT_TRUE(tool.IsFinished());
}

}  // namespace extend_tool_test
}  // namespace
