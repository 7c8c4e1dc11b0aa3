// The tools driven with mouse input on a design view of the sample carton
// (a 200 x 120 millimetre blank, its cut outline from (0, 40) round to
// (200, 120)), in the program started as it is installed: what a user sees
// and gets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/ui/tools/carton_view.h"
#include "ui/app/main_frame.h"
#include "ui/tools/measure_tool.h"
#include "ui/tools/result_box.h"

// Qt last: its keywords would clash with the engine's field names.
#include <QWidget>

namespace tools_test {
namespace {
namespace tools_on_carton_test {

class MeasureOnCarton : public CartonView {
 protected:
  CMeasureTool* startMeasure() {
    view_->SelectTool(kMeasureToolId, 1);
    pal_test::pump();
    return dynamic_cast<CMeasureTool*>(view_->GetCurrentTool(0));
  }
  // Pixels of the text colour inside the rectangle of the view's window.
  int inkIn(const RECT& r) {
    CDC* dc = view_->GetClientDC();
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ink += (dc->GetPixel(x, y) & 0xFFFFFF) == kWindowTextColour ? 1 : 0;
    return ink;
  }
  CMeasureDlg* lastDialog() {
    const auto& table = view_->GetResultDialogs()->MeasureDialogs();
    return table.Used() > 0 ? table.At(table.Used() - 1) : nullptr;
  }
};

TEST_F(MeasureOnCarton, StartsWithoutAMessageAndShowsItsPane) {
  CMeasureTool* tool = startMeasure();
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(boxes().empty()) << boxes().front();
  ASSERT_NE(tool->GetSharedCatalog(), nullptr) << "the installed shared defaults hold the catalog";
  CMeasureToolControls* pane = tool->GetControls();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->IsWindowVisible());
  for (UINT id : {kMeasureModeButton, kAttributesModeButton, kDeleteMeasurementsButton, kExitMeasureButton})
    ASSERT_NE(pane->Button(id), nullptr) << id;
  // The pane stands inside the frame's bar, which is deep enough to show it.
  RECT paneRect{}, barRect{};
  pane->GetWindowRect(&paneRect);
  static_cast<CWnd*>(view_->GetFrameObject())->GetWindowRect(&barRect);
  EXPECT_GE(barRect.bottom - barRect.top, 30);
  EXPECT_LE(paneRect.bottom, barRect.bottom);
}

TEST_F(MeasureOnCarton, HoverOverALineShowsItsMeasuresInTheBox) {
  CMeasureTool* tool = startMeasure();
  ASSERT_NE(tool, nullptr);
  // The window hears the pointer move without a button held down.
  EXPECT_TRUE(static_cast<QWidget*>(view_->nativeWidget())->hasMouseTracking());
  // The crease at x = 60 runs from y = 40 to y = 120. Moving twice draws
  // the snap markers in exclusive-or between two boxes: the texts of the
  // second box must show all the same.
  move(pixelOf(60, 78));
  move(pixelOf(60, 80));
  ASSERT_TRUE(tool->HasResultBox());
  const RECT box = tool->GetResultBoxRect();
  EXPECT_GT(inkIn(box), 40) << "the rows' texts are drawn";
  const CPoint cursor = pixelOf(60, 80);
  EXPECT_EQ(box.left, cursor.x + 10);
  EXPECT_EQ(box.top, cursor.y + 10);
  // Moving off the design takes the box away again.
  move(pixelOf(30, 80));
  EXPECT_FALSE(tool->HasResultBox());
}

TEST_F(MeasureOnCarton, TwoClicksOnCornersMeasureTheDistance) {
  CMeasureTool* tool = startMeasure();
  ASSERT_NE(tool, nullptr);
  click(pixelOf(0, 40));
  EXPECT_EQ(tool->GetState(), 1);
  // While the pointer is on the second corner the box shows the vector.
  move(pixelOf(199, 119));
  move(pixelOf(200, 120));
  EXPECT_TRUE(tool->HasResultBox());
  click(pixelOf(200, 120));
  EXPECT_EQ(tool->GetState(), 0);
  CMeasureDlg* dialog = lastDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetKind(), kMeasureVector);
  // 200 across and 80 up: sqrt(200^2 + 80^2) = 215.4066, atan(80 / 200) =
  // 21.8014 degrees, in the millimetre format of two decimals.
  EXPECT_EQ(dialog->GetTexts()[kRowAngle], "21.80");
  EXPECT_EQ(dialog->GetTexts()[kRowLength], "215.41");
  EXPECT_EQ(dialog->GetTexts()[kRowX], "200.00");
  EXPECT_EQ(dialog->GetTexts()[kRowY], "80.00");
  EXPECT_TRUE(dialog->IsWindowVisible());
  // The next pair measures again: a corner of the tuck flap to the far
  // corner of the glue flap, 140 across and 120 down.
  click(pixelOf(60, 0));
  click(pixelOf(200, 120));
  dialog = lastDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetTexts()[kRowLength], "184.39");  // sqrt(140^2 + 120^2) = 184.3909
  EXPECT_EQ(view_->GetResultDialogs()->MeasureDialogs().Used(), 2);
}

// Without the installation's registry file the shared defaults cannot be
// located: the tool says why and still starts.
class MeasureWithoutInstallation : public MeasureOnCarton {
 protected:
  MeasureWithoutInstallation() { machineRegistry_ = folder_ + "/registry-machine.json"; }
};

TEST_F(MeasureWithoutInstallation, TheMissingSharedDefaultsAreNamed) {
  CMeasureTool* tool = startMeasure();
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("Unable to open registry key Software\\Trevan\\Zoreza", 0), 0u) << boxes()[0];
  EXPECT_EQ(tool->GetSharedCatalog(), nullptr);
}

}  // namespace tools_on_carton_test
}  // namespace
}  // namespace tools_test
