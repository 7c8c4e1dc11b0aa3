// The selection tool on the sample carton, driven with mouse and keys as a
// user drives it: the entries of the current section are the title text
// (1), the CUT section (2, its outline from (0, 40) round to (200, 120) with
// the flap down to y 0) and the CREASE section (3, the creases at x 60, 100
// and 160 and the "Front" text). What is picked, how it is shown, what the
// pane offers, and the workspace changes of moves and nudges with their
// undo step. The carton is open in the test's picking view, which answers
// the tool's selection requests; the design views themselves answer 0.
#include "ui/tools/select_tool.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/leader_label.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "frontend/selection_pick_entries.h"
#include "testkit/expect_geometry.h"
#include "testkit/sample_designs.h"
#include "tests/ui/tools/carton_view.h"
#include "tests/ui/tools/picking_view.h"
#include "ui/app/cad_app.h"
#include "ui/app/main_frame.h"
#include "ui/views/qn_view.h"

namespace tools_test {
namespace {
namespace select_tool_test {

// The tool is the real one; the view is the test's picking design view.
class SelectOnCarton : public CartonView {
 protected:
  // The carton with its sections outside any layer section: the entries
  // picked are its top-level sections.
  SelectOnCarton() {
    viewClass_ = RUNTIME_CLASS(PickingDesView);
    designFile_ = folder_ + "/CARTON.XRQ";
    testkit::writeFileBytes(designFile_, testkit::writeCartonInTopSections());
  }
  CSelectTool* startSelect() {
    view_->SelectTool(kSelectToolId, 1);
    pal_test::pump();
    return dynamic_cast<CSelectTool*>(view_->GetCurrentTool(0));
  }
  std::string selected() {
    std::string text;
    view_->GetSelection()->FormatAsText(text);
    return text;
  }
  std::string status(int pane) {
    auto* frame = dynamic_cast<CMainFrame*>(app_->m_pMainWnd);
    return frame ? frame->StatusBar().GetPaneText(pane) : std::string();
  }
  COLORREF pixel(CPoint p) {
    view_->Invalidate();
    pal_test::pump();
    return view_->GetClientDC()->GetPixel(p.x, p.y) & 0xFFFFFF;
  }
  // The start of the first line of the CUT section as the workspace holds it
  // now (the selection is put back afterwards).
  engine::Point2D cutStart() {
    const std::string kept = selected();
    view_->GetSelection()->SelectByText("2", nullptr);
    engine::Item* shown = engine::engineExpandSelection(view_->GetWorkspace(), view_->GetPlotContext(),
                                                        view_->GetSelection()->items);
    engine::Point2D start{1e9f, 1e9f};
    for (engine::Item* item = shown; item; item = item->next)
      if (item->kind == engine::ItemKind::Line) {
        start = engine::asLine(item)->geometry.start;
        break;
      }
    engine::freeItemList(&shown);
    view_->GetSelection()->SelectByText(kept, nullptr);
    return start;
  }
  // A press held past the hold delay, a drag and the release.
  void drag(CPoint from, CPoint to, UINT keys = 0) {
    move(from, keys);
    (void)view_->SendMessage(WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(from.x, from.y));
    view_->GetCurrentTool(0)->OnTimer(kSelectToolId);
    move(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), keys | MK_LBUTTON);
    move(to, keys | MK_LBUTTON);
    (void)view_->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(to.x, to.y));
    pal_test::pump();
  }
  // A press on empty paper, a drag and the release: a rubber box.
  void box(CPoint from, CPoint to, const std::function<void()>& whilePressed = {}) {
    move(from);
    (void)view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    if (whilePressed) whilePressed();
    move(to, MK_LBUTTON);
    (void)view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    pal_test::pump();
  }
  void undo() {
    int error = 0;
    (void)view_->RunCommandLine("UNDO", &error);
    pal_test::pump();
  }
};

// The step of a rounded nudge from one pixel's length in display units.
TEST(SelectToolSteps, RoundedNudgeStepsArePowersOfTenAndTheirHalvesQuartersAndTenths) {
  const struct {
    double pixel, step;
  } cases[] = {{0.37, 0.5}, {0.6, 1.0},  {0.2, 0.25}, {0.1, 0.1},    {0.05, 0.05}, {0.035, 0.05},
               {2.0, 2.5},  {7.0, 10.0}, {1.0, 1.0},  {-0.37, -0.5}, {0.012, 0.01}};
  for (const auto& c : cases) EXPECT_NEAR(RoundedNudgeStep(c.pixel), c.step, 1e-9) << c.pixel;
}

TEST_F(SelectOnCarton, TheKindSwitchesFollowThePaneOrTheOverride) {
  CSelectTool* tool = startSelect();
  ASSERT_NE(tool, nullptr);
  using F = SelectionKindFlags;
  const struct {
    int mode;
    F flags;
  } modes[] = {{0, F{1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {1, F{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
               {2, F{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {3, F{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
               {4, F{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}, {5, F{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0}},
               {6, F{1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {7, F{}}};
  for (const auto& m : modes) EXPECT_EQ(KindFlagsOfMode(m.mode), m.flags) << m.mode;
  // Design lines through the view's filter: a kind the view hides is never asked for.
  view_->GetPlotContext()->filter.texts = 0;
  F flags{};
  tool->GetKindFlags(flags);
  EXPECT_EQ(flags[4], 0);
  EXPECT_EQ(flags[0], 1);
  // A negative override gives the switches from its bits: 3 is bit 11, 4 bit
  // 3, 5-10 bits 4-9, 11 bit 12, 12 bit 10.
  tool->SetKindOverride(static_cast<int>(0x80000000u | (1u << 11) | (1u << 3) | (1u << 9) | (1u << 12)));
  tool->GetKindFlags(flags);
  EXPECT_EQ(flags, (F{0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0}));
}

TEST_F(SelectOnCarton, AClickPicksTheEntryUnderItAndShowsItInTheSelectionColour) {
  CSelectTool* tool = startSelect();
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(boxes().empty()) << boxes().front();
  EXPECT_EQ(status(0), "Select items; Shift adds to the selection.");
  const CPoint onCut = pixelOf(0, 80);
  EXPECT_NE(pixel(onCut), views::kSelectionColour);
  click(onCut);
  EXPECT_EQ(selected(), "2.00");
  EXPECT_EQ(tool->GetLastResult(), 1);
  EXPECT_EQ(pixel(onCut), views::kSelectionColour);
  EXPECT_NE(pixel(pixelOf(160, 80)), views::kSelectionColour) << "the crease is not selected";
  // Shift adds, Shift on a selected entry takes it out again.
  click(pixelOf(160, 80), MK_SHIFT);
  EXPECT_EQ(selected(), "2.00..3.00");
  // The "Front" text of the crease section is framed in the colour.
  const CPoint textLow = pixelOf(125, 75), textHigh = pixelOf(155, 92);
  (void)pixel(textLow);
  int framed = 0;
  for (int y = textHigh.y; y <= textLow.y; ++y)
    for (int x = textLow.x; x <= textHigh.x; ++x)
      framed += (view_->GetClientDC()->GetPixel(x, y) & 0xFFFFFF) == views::kSelectionColour ? 1 : 0;
  EXPECT_GT(framed, 20);
  click(onCut, MK_SHIFT);
  EXPECT_EQ(selected(), "3.00");
  // A click on empty paper empties the selection and says so.
  click(pixelOf(30, 80));
  EXPECT_EQ(selected(), "");
  EXPECT_NE(pixel(onCut), views::kSelectionColour);
  EXPECT_EQ(status(1), "Select the areas.");
}

TEST_F(SelectOnCarton, ARubberBoxPicksWhatItCrossesOrWhatLiesInsideIt) {
  CSelectTool* tool = startSelect();
  ASSERT_NE(tool, nullptr);
  box(pixelOf(120, 130), pixelOf(170, 30), [&] { EXPECT_EQ(tool->GetSelectMode(), kSelectRubberBox); });
  EXPECT_EQ(tool->GetSelectMode(), kSelectIdle);
  EXPECT_EQ(selected(), "2.00..3.00") << "the box crosses the outline and the creases";
  // Items wholly inside: the box round the whole blank holds both sections,
  // the smaller one neither.
  click(pixelOf(30, 80));
  tool->GetControls()->OnInsideMode(kInsideButton);
  EXPECT_EQ(tool->GetControls()->insideMode, 1);
  box(pixelOf(-5, -30), pixelOf(205, 125));
  EXPECT_EQ(selected(), "1.00..3.00");
  box(pixelOf(120, 130), pixelOf(170, 30));
  EXPECT_EQ(selected(), "");
}

TEST_F(SelectOnCarton, ThePaneShowsItsButtonsAndKeepsTheGroupModeInTheDocument) {
  CSelectTool* tool = startSelect();
  ASSERT_NE(tool, nullptr);
  CSelectToolControls* pane = tool->GetControls();
  ASSERT_NE(pane->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(pane->IsWindowVisible());
  EXPECT_EQ(pane->Label()->GetWindowText(), "Select:");
  EXPECT_EQ(pane->ControlCount(), 18) << "no part-elements button outside canvases";
  EXPECT_EQ(pane->Button(kPartElementsButton), nullptr);
  // Left to right in their groups; the first of each choice pressed.
  int lastRight = 0;
  for (UINT id : {5340u, 5341u, 5342u, 5343u, 7002u, 7004u, 7003u, 7009u, 7010u, 7011u, 7033u, 7034u, 7035u,
                  7127u, 7005u, 7546u, 7547u, 7548u}) {
    CTrvxButton* button = pane->Button(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_TRUE(button->IsWindowVisible()) << id;
    RECT r{};
    button->GetWindowRect(&r);
    EXPECT_GT(r.left, lastRight - 1) << id;
    lastRight = r.right;
  }
  for (UINT id : {5340u, 7002u, 7033u}) EXPECT_TRUE(pane->Button(id)->GetState() & BST_PUSHED) << id;
  EXPECT_FALSE(pane->Button(kUndoPolygonLineButton)->IsWindowEnabled());
  // Choosing "groups ignored" presses it alone and writes the document.
  pane->OnGroupMode(5341);
  EXPECT_EQ(pane->groupMode, 1);
  EXPECT_EQ(view_->GetSelectionScope(), 1);
  EXPECT_TRUE(pane->Button(5341)->GetState() & BST_PUSHED);
  EXPECT_FALSE(pane->Button(5340)->GetState() & BST_PUSHED);
  // The fixed-nudge tip names the four distances.
  const std::string tip = pane->Button(kFixedNudgeButton)->GetToolTipText();
  EXPECT_EQ(tip.rfind("Arrow keys nudge by fixed steps (", 0), 0u) << tip;
  for (const char* key : {"Ctrl+arrow=", "Shift+arrow=", "Ctrl+Shift+arrow="})
    EXPECT_NE(tip.find(key), std::string::npos) << tip;
  // Select all picks every entry; 7127 does nothing while no polygon runs.
  pane->OnUndoPolygonLine();
  pane->OnSelectAll();
  EXPECT_EQ(selected(), "1.00..3.00");
}

TEST_F(SelectOnCarton, AShiftClickOnSelectAllKeepsItsKeysAndPicksEverything) {
  CSelectTool* tool = startSelect();
  ASSERT_NE(tool, nullptr);
  auto* button = dynamic_cast<CSelectAllButton*>(tool->GetControls()->Button(kSelectAllButtonId));
  ASSERT_NE(button, nullptr);
  auto* widget = static_cast<QWidget*>(button->nativeWidget());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                    Qt::ShiftModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                      Qt::ShiftModifier);
  QCoreApplication::sendEvent(widget, &press);
  QCoreApplication::sendEvent(widget, &release);
  EXPECT_EQ(button->GetKeyFlags(), static_cast<UINT>(MK_SHIFT));
  EXPECT_EQ(selected(), "1.00..3.00");
}

TEST_F(SelectOnCarton, DraggingTheSelectionMovesItInTheWorkspaceAsOneUndoStep) {
  startSelect();
  click(pixelOf(0, 80));
  ASSERT_EQ(selected(), "2.00");
  const engine::Point2D before = cutStart();
  EXPECT_NEAR(before.x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(before.y, 40.0f, engine::kPointTolerance);
  const CPoint from = pixelOf(0, 80), to(from.x + 40, from.y);
  const float dx =
      view_->DeviceToDesign(CCoord(to.x, to.y)).x - view_->DeviceToDesign(CCoord(from.x, from.y)).x;
  drag(from, to);
  ASSERT_NE(view_->GetWorkspace()->undo.undoList, nullptr);
  const std::string command = view_->GetWorkspace()->undo.undoList->records->commandText;
  // "trans 2.00 group by " DX " " DY, each with four decimals and "*#M".
  const std::string head = "trans 2.00 group by ", tail = "*#M 0.0000*#M";
  ASSERT_EQ(command.rfind(head, 0), 0u) << command;
  ASSERT_GT(command.size(), head.size() + tail.size()) << command;
  EXPECT_EQ(command.substr(command.size() - tail.size()), tail) << command;
  const std::string dxText = command.substr(head.size(), command.size() - head.size() - tail.size());
  EXPECT_EQ(dxText.size() - dxText.find('.'), 5u) << command;
  EXPECT_NEAR(std::stof(dxText), dx, 0.5f) << command;
  const engine::Point2D after = cutStart();
  EXPECT_NEAR(after.x, before.x + dx, 0.5f) << "moved by the drag, snapped to a point near it";
  EXPECT_GT(after.x, 1.0f);
  EXPECT_NEAR(after.y, 40.0f, engine::kPointTolerance) << "a horizontal drag keeps y";
  EXPECT_EQ(selected(), "2.00") << "the moved entry stays selected";
  undo();
  EXPECT_NEAR(cutStart().x, 0.0f, engine::kPointTolerance);
}

// A leader label below the carton, moved by its text and then by its tip: the
// tool shows the label as the drag leaves it and the release changes it in
// the workspace (CHANGE ... TO POSITION, CHANGE ... TO TO).
TEST_F(SelectOnCarton, ALeaderLabelMovesByItsTextOrByItsTip) {
  int error = 0;
  ASSERT_TRUE(view_->RunCommandLine("LTLABEL 'GLUE' ITEMREF 50 POSITION 150,-20 TO 110,-40 SIZE 6", &error));
  ASSERT_EQ(error, 0);
  const auto label = [&] {
    engine::ItemTreeNode* node = engine::findSectionNode(view_->GetWorkspace()->currentSection.section, 5000);
    return engine::readLeaderLabel(view_->GetWorkspace(), node);
  };
  ASSERT_NE(label().text, nullptr);
  const engine::Point2D textAt = label().text->placement.position;
  engine::BoundingBox box;
  engine::itemBox(label().text, &box);
  CSelectTool* tool = startSelect();
  const CPoint onText = pixelOf((box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2);
  click(onText);
  ASSERT_EQ(selected(), "50.00");

  // By the text, 40 pixels right: the picture follows, the text moves.
  move(onText);
  (void)view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onText.x, onText.y));
  tool->OnTimer(kSelectToolId);
  move(CPoint(onText.x + 20, onText.y), MK_LBUTTON);
  move(CPoint(onText.x + 40, onText.y), MK_LBUTTON);
  EXPECT_NE(tool->GetMovePreview(), nullptr);
  (void)view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onText.x + 40, onText.y));
  pal_test::pump();
  const float dx = view_->DeviceToDesign(CCoord(onText.x + 40, onText.y)).x -
                   view_->DeviceToDesign(CCoord(onText.x, onText.y)).x;
  ASSERT_NE(label().text, nullptr);
  EXPECT_NEAR(label().text->placement.position.x, textAt.x + dx, 0.5f);
  EXPECT_NEAR(label().tip.x, 110.0f, engine::kPointTolerance);

  // By the tip, 30 pixels down: only the tip moves.
  const engine::Point2D movedText = label().text->placement.position;
  const CPoint onTip = pixelOf(110, -40);
  drag(onTip, CPoint(onTip.x, onTip.y + 30));
  const float dy = view_->DeviceToDesign(CCoord(onTip.x, onTip.y + 30)).y -
                   view_->DeviceToDesign(CCoord(onTip.x, onTip.y)).y;
  EXPECT_NEAR(label().tip.y, -40.0f + dy, 0.5f);
  EXPECT_NEAR(label().tip.x, 110.0f, 0.5f);
  EXPECT_NEAR(label().text->placement.position.x, movedText.x, engine::kPointTolerance);
}

TEST_F(SelectOnCarton, ShiftKeepsTheMoveOnTheLargerAxisAndCtrlLeavesTheOriginal) {
  CSelectTool* tool = startSelect();
  click(pixelOf(0, 80));
  const CPoint from = pixelOf(0, 80);
  // Mostly right and a little up, with Shift: only x changes.
  drag(from, CPoint(from.x + 40, from.y - 12), MK_SHIFT);
  EXPECT_GT(cutStart().x, 1.0f);
  EXPECT_NEAR(cutStart().y, 40.0f, engine::kPointTolerance);
  undo();
  // With Ctrl the selection is copied (through the part-aware runner, which
  // puts new items on the current layer's section) and then emptied; the
  // original stays where it was.
  click(pixelOf(0, 80));
  ASSERT_EQ(selected(), "2.00");
  drag(from, CPoint(from.x, from.y - 60), MK_CONTROL);
  EXPECT_EQ(selected(), "");
  EXPECT_NEAR(cutStart().x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(cutStart().y, 40.0f, engine::kPointTolerance);
  (void)tool;
}

TEST_F(SelectOnCarton, AnnotationMovesFreeHandWithAPreviewWhileGeometryDoesNot) {
  CSelectTool* tool = startSelect();
  // The outline (geometry; free-hand moves of geometry are off by default).
  click(pixelOf(0, 80));
  CPoint from = pixelOf(0, 80);
  move(from);
  (void)view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  tool->OnTimer(kSelectToolId);
  move(CPoint(from.x + 15, from.y), MK_LBUTTON);
  move(CPoint(from.x + 30, from.y), MK_LBUTTON);
  EXPECT_EQ(tool->GetMovePreview(), nullptr);
  (void)view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x + 30, from.y));
  pal_test::pump();
  // The title text (annotation): its outline follows the pointer.
  click(pixelOf(30, -18));
  ASSERT_EQ(selected(), "1.00");
  from = pixelOf(30, -18);
  move(from);
  (void)view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  tool->OnTimer(kSelectToolId);
  EXPECT_EQ(tool->GetSelectMode(), kSelectMoving);
  // The first move takes the hold preview away, the next draws the moved one.
  move(CPoint(from.x + 15, from.y + 5), MK_LBUTTON);
  move(CPoint(from.x + 30, from.y + 10), MK_LBUTTON);
  EXPECT_NE(tool->GetMovePreview(), nullptr);
  EXPECT_EQ(status(0), "Pick a placement point.");
  (void)view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x + 30, from.y + 10));
  pal_test::pump();
  EXPECT_EQ(tool->GetSelectMode(), kSelectIdle);
  EXPECT_EQ(tool->GetMovePreview(), nullptr);
}

TEST_F(SelectOnCarton, ArrowKeysNudgeTheSelectionOnlyWhenThereIsOne) {
  CSelectTool* tool = startSelect();
  const engine::Point2D before = cutStart();
  (void)view_->SendMessage(WM_KEYDOWN, 39, 0);  // Right, nothing selected
  pal_test::pump();
  EXPECT_FLOAT_EQ(cutStart().x, before.x);
  click(pixelOf(0, 80));
  ASSERT_EQ(selected(), "2.00");
  (void)view_->SendMessage(WM_KEYDOWN, 39, 0);
  (void)view_->SendMessage(WM_KEYDOWN, 39, 0);
  (void)view_->SendMessage(WM_KEYDOWN, 38, 0);  // Up
  pal_test::pump();
  EXPECT_EQ(tool->IsNudging(), 1);
  const engine::Point2D nudged = cutStart();
  EXPECT_GT(nudged.x, before.x);
  EXPECT_GT(nudged.y, before.y);
  // The step of two Rights is twice that of one Up.
  EXPECT_NEAR(nudged.x - before.x, 2.0f * (nudged.y - before.y), engine::kPointTolerance);
  EXPECT_EQ(status(0).rfind("Move up by ", 0), 0u) << status(0);
  // Shift does not end the series; another key does.
  (void)view_->SendMessage(WM_KEYDOWN, 16, 0);
  EXPECT_EQ(tool->IsNudging(), 1);
  (void)view_->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(tool->IsNudging(), 0);
}

TEST_F(SelectOnCarton, APolygonSelectsWhatItCrossesAndRefusesTwoPoints) {
  CSelectTool* tool = startSelect();
  tool->GetControls()->OnPolygon();
  EXPECT_EQ(tool->GetSelectMode(), kSelectPolygon);
  EXPECT_TRUE(tool->GetControls()->Button(kPolygonButton)->GetState() & BST_PUSHED);
  EXPECT_EQ(status(0), "Pick a point of the polygon.");
  // The first point clicked again closes a polygon of two points: refused,
  // the first point kept.
  click(pixelOf(-10, -30));
  click(pixelOf(-10, -30));
  EXPECT_EQ(status(1), "The polygon is empty. Try again.");
  EXPECT_EQ(tool->GetPolygonPoints().size(), 1u);
  EXPECT_FALSE(tool->GetControls()->Button(kUndoPolygonLineButton)->IsWindowEnabled());
  // Two more corners and the first again: the triangle crosses the title.
  click(pixelOf(60, -30));
  EXPECT_TRUE(tool->GetControls()->Button(kUndoPolygonLineButton)->IsWindowEnabled());
  click(pixelOf(60, -5));
  click(pixelOf(-10, -30));
  EXPECT_EQ(tool->GetSelectMode(), kSelectIdle);
  EXPECT_FALSE(tool->GetControls()->Button(kPolygonButton)->GetState() & BST_PUSHED);
  EXPECT_EQ(selected(), "1.00");
  // Switched off from the pane before it closes: nothing is selected.
  tool->GetControls()->OnPolygon();
  click(pixelOf(150, 20));
  tool->GetControls()->OnPolygon();
  EXPECT_EQ(tool->GetSelectMode(), kSelectIdle);
  EXPECT_TRUE(tool->GetPolygonPoints().empty());
  EXPECT_FALSE(tool->GetControls()->Button(kUndoPolygonLineButton)->IsWindowEnabled());
}

}  // namespace select_tool_test
}  // namespace
}  // namespace tools_test
