// The graphics window's drawing: the paint's fixed order, with and without
// the view's display; the device context field outside a draw; and the
// design drawn where the window's transform puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/load_entry.h"
#include "engine/workspace/workspace_load.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/viewcore/tool.h"

namespace {
namespace gwnd_paint_test {

// A view that writes a mark into the recording device context at each step
// of the paint it takes part in.
class PaintLogView : public FakeCadView {
 public:
  pal::RecordingDc* log = nullptr;
  void AfterDraw(CGWnd*, CDC*) override { mark("after-draw"); }
  void DrawSelection(CGWnd*, CDC*) override { mark("selection"); }
  ColouredItemList* GetColouredLists(int kind) override {
    if (kind == 15) mark("temporary");
    return nullptr;
  }
  void RedrawResultDialogs(const RECT&) override { mark("result-dialogs"); }
  void mark(const std::string& step) {
    if (log) log->calls.push_back("#" + step);
  }
};

// The current tool: its feedback is a mark.
class MarkTool : public COneShotTool {
 public:
  explicit MarkTool(PaintLogView& view) : COneShotTool(25500), view_(view) {}
  void Execute() override {}
  void Paint(CGWnd*, CDC*) override { view_.mark("tool"); }

 private:
  PaintLogView& view_;
};

// The steps of a paint in the order the device context saw them.
std::vector<std::string> steps(const pal::RecordingDc& dc) {
  std::vector<std::string> out;
  for (const std::string& call : dc.calls) {
    std::string step;
    if (call.rfind("Polyline", 0) == 0) step = "design";
    else if (call == "SetROP2 9") step = "overlay";
    else if (call.rfind("#", 0) == 0) step = call.substr(1);
    if (!step.empty() && (out.empty() || out.back() != step)) out.push_back(step);
  }
  return out;
}

// Every point of every recorded polyline.
std::vector<pal::POINT> polylinePoints(const pal::RecordingDc& dc) {
  std::vector<pal::POINT> points;
  for (const std::string& call : dc.calls) {
    if (call.rfind("Polyline ", 0) != 0) continue;
    std::istringstream in(call.substr(9));
    std::string pair;
    while (in >> pair) {
      const auto comma = pair.find(',');
      points.push_back(pal::POINT{std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1))});
    }
  }
  return points;
}

class GraphicsWindowDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&workspace);
    engine::initWorkspace(&workspace);
    plotContext.reset(engine::newEngineView());
    engine::initEngineView(plotContext.get());
    // A 100 x 50 rectangle with its lower left corner at the origin.
    testkit::DesignWriter design("BOX");
    design.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
    const std::string path = (folder / "BOX.XRQ").string();
    testkit::writeFileBytes(path, testkit::writeDesignWorkspace(design, {}));
    engine::LoadEntryOutcome outcome;
    ASSERT_EQ(engine::engineLoadWorkspaceFile(0, path, "", &workspace, engine::WorkspaceLoadRequest{}, outcome), 1);
    view.workspace = &workspace;
    view.plotContext = plotContext.get();
    view.SetWindowSize(400, 300);
    view.log = &dc;
  }
  void TearDown() override {
    plotContext.reset();
    engine::releaseWorkspace(&workspace);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder = testkit::testScratchFolder("zrz-gwnd-");
  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineViewPtr plotContext;
  pal::RecordingDc dc{400, 300};
  PaintLogView view;
};

TEST_F(GraphicsWindowDrawing, APaintDrawsInItsFixedOrderAndLeavesOverlayAndTemporaryItemsToTheDisplay) {
  MarkTool tool(view);
  view.currentTool = &tool;
  view.selectionMode = 1;
  struct Case {
    uint8_t display;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {1, {"design", "after-draw", "selection", "tool", "overlay", "temporary"}},
      {0, {"design", "after-draw", "selection", "tool"}},
  };
  for (const Case& c : cases) {
    plotContext->displayOn = c.display;
    dc.clear();
    view.PaintInto(&dc);
    EXPECT_EQ(steps(dc), c.order) << "display " << int{c.display};
  }
  // The result dialogs come last, only when the output object asks.
  plotContext->displayOn = 1;
  plotContext->redrawResultDialogs = 1;
  dc.clear();
  view.PaintInto(&dc);
  EXPECT_EQ(steps(dc), (std::vector<std::string>{"design", "after-draw", "selection", "tool", "overlay", "temporary",
                                                 "result-dialogs"}));
  plotContext->redrawResultDialogs = 0;
  plotContext->displayOn = 0;
  // Without a selection mode the selection is not drawn.
  view.selectionMode = 0;
  dc.clear();
  view.PaintInto(&dc);
  EXPECT_EQ(steps(dc), (std::vector<std::string>{"design", "after-draw", "tool"}));
}

TEST_F(GraphicsWindowDrawing, TheDeviceContextFieldIsAllBitsOutsideADraw) {
  struct Case {
    const char* what;
    bool withDesign;
    uint8_t display;
    int result;
  };
  const Case cases[] = {{"a design", true, 1, 1}, {"no design", false, 1, 0}, {"display off", true, 0, 1}};
  for (const Case& c : cases) {
    view.workspace = c.withDesign ? &workspace : nullptr;
    plotContext->displayOn = c.display;
    engine::DeviceArea* area = view.Draw(&dc);
    EXPECT_EQ(area, view.GetDrawState()) << c.what;
    EXPECT_EQ(area->dc, engine::DeviceArea::outsideDraw()) << c.what;
    EXPECT_EQ(view.GetLastDrawResult(), c.result) << c.what;
    // The design origin's pixel is kept for the engine.
    EXPECT_FLOAT_EQ(area->originY, 300.0f) << c.what;
  }
  EXPECT_EQ(view.DrawOverlay(&dc)->dc, engine::DeviceArea::outsideDraw());
}

TEST_F(GraphicsWindowDrawing, TheDesignIsDrawnWhereDesignToDevicePutsIt) {
  engine::DeviceArea& a = view.area();
  a.m11 = a.m22 = 0.58f;  // two pixels a unit
  a.tx = 10 * 0.29f;
  a.ty = 20 * 0.29f;
  view.Draw(&dc);
  ASSERT_EQ(view.GetLastDrawResult(), 1);
  const std::vector<pal::POINT> points = polylinePoints(dc);
  for (const CCoord& corner : {CCoord(0, 0), CCoord(100, 0), CCoord(100, 50), CCoord(0, 50)}) {
    const CCoord p = view.DesignToDevice(corner);
    bool found = false;
    for (const pal::POINT& q : points) found = found || (std::abs(q.x - p.x) <= 1.0f && std::abs(q.y - p.y) <= 1.0f);
    EXPECT_TRUE(found) << corner.x << "," << corner.y << " at " << p.x << "," << p.y;
  }
}

}  // namespace gwnd_paint_test
}  // namespace
