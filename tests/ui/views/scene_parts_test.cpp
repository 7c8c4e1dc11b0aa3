// The scene parts bar and its tree on the sample folded carton with designs
// added to its scene: what the tree lists (copies paged by 25, groups and
// their numbers, nameless designs, tips), how its selection and the
// scene's follow each other, and when the bar refills.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"
#include "fold/model/scene3d.h"
#include "fold/model/face.h"
#include "engine/base/frame3d.h"
#include "view3d/camera/projection.h"
#include "fold/scene/scene_services.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "render/drawing/scene_drawing.h"
#include "render/textures/textures.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/app/main_frame.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/document_open.h"
#include "ui/documents/three_d_doc.h"
#include "ui/viewcore/screen.h"
#include "ui/viewcore/stage.h"
#include "ui/views/des_view.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"

namespace {

using views::C3DScenePartsBar;
using views::C3DScenePartsTreeCtrl;

struct ScenePartsTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    views::InstallScenePartsBar();
    openFrame("zrz-parts-", 900, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    workspace = view->GetWorkspace();
    bar = views::FindScenePartsBar(view);
    ASSERT_NE(bar, nullptr);
    first = fold::sceneDesignAt(workspace->scene3d, 1);
    ASSERT_NE(first, nullptr);
  }
  void TearDown() override {
    closeFrame();
    CStage::SetScenePartsBinder(nullptr);
    CMainFrame::SetScenePartsBarMaker(nullptr);
    ThreeDFrameTest::TearDown();
  }
  C3DScenePartsTreeCtrl& tree() { return bar->GetControlWindow()->Tree(); }
  fold::Scene3D* scene() { return fold::sceneOf(workspace); }
  // A design added at the end of the scene: a copy of master (null: a
  // source design of its own, named name).
  fold::SceneDesign* addDesign(fold::SceneDesign* master, const std::string& name = {}) {
    fold::SceneDesign* design = fold::newDesign3D();
    design->masterDesign = master != nullptr ? master : design;
    design->fileName = name;
    fold::appendSceneDesign(workspace, design);
    return design;
  }
  void addGroup(int firstPosition, int lastPosition) {
    fold::DesignGroup* group = fold::newDesignGroup();
    group->firstDesign = static_cast<int16_t>(firstPosition);
    group->lastDesign = static_cast<int16_t>(lastPosition);
    fold::DesignGroup** tail = &scene()->designGroups;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = group;
  }
  std::vector<std::string> childTexts(HTREEITEM item) {
    std::vector<std::string> texts;
    for (HTREEITEM c = tree().GetChildItem(item); c != nullptr; c = tree().GetNextSiblingItem(c))
      texts.push_back(tree().GetItemText(c));
    return texts;
  }
  HTREEITEM childNamed(HTREEITEM parent, const std::string& text) {
    for (HTREEITEM c = tree().GetChildItem(parent); c != nullptr; c = tree().GetNextSiblingItem(c))
      if (tree().GetItemText(c) == text) return c;
    return nullptr;
  }
  void fill() { bar->SetView(view, true); }

  views::C3DView* view = nullptr;
  engine::EngineContext* workspace = nullptr;
  C3DScenePartsBar* bar = nullptr;
  fold::SceneDesign* first = nullptr;
};

// The frame makes the bar hidden at its start; the bar's control window,
// tree and caption are made when it is first shown, and the tree is filled
// from the view the 3D stage bound it to meanwhile.
TEST_F(ScenePartsTest, TheHiddenBarMakesItsTreeWhenFirstShownFilledFromItsView) {
  first->fileName = "box";
  addDesign(nullptr, "/x/Lid.ard");
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(bar->GetView(), view);
  EXPECT_EQ(bar->GetDlgItem(views::kSceneCtrlWndId), nullptr);
  EXPECT_FALSE(bar->CaptionDrawn());
  frame->ShowScenePartsBar(TRUE);
  pal_test::pump();
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_TRUE(bar->CaptionDrawn());
  ASSERT_NE(bar->GetDlgItem(views::kSceneCtrlWndId), nullptr);
  EXPECT_EQ(bar->GetDlgItem(views::kSceneCtrlWndId), bar->GetControlWindow());
  HTREEITEM root = tree().GetRootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree().GetItemText(root), "CARTON.X3Q");
  EXPECT_EQ(childTexts(root), (std::vector<std::string>{"box", "Lid"}));
  // The tree lies inside the window, which covers the bar's client area.
  CRect client;
  CRect window;
  bar->GetClientRect(&client);
  bar->GetControlWindow()->GetClientRect(&window);
  EXPECT_EQ(window.Width(), client.Width());
  EXPECT_EQ(window.Height(), client.Height());
}

TEST_F(ScenePartsTest, ADesignWithSixtyCopiesIsListedTwentyFiveAtATime) {
  first->fileName = "C:\\jobs\\Box.ard";
  for (int k = 1; k < 60; ++k) addDesign(first);
  fill();
  HTREEITEM root = tree().GetRootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree().GetItemText(root), "CARTON.X3Q");
  ASSERT_EQ(childTexts(root), std::vector<std::string>{"Box [x60]"});
  HTREEITEM entry = tree().GetChildItem(root);
  std::vector<std::string> children = childTexts(entry);
  ASSERT_EQ(children.size(), 26u);
  EXPECT_EQ(children.front(), "Box_Copy1");
  EXPECT_EQ(children[24], "Box_Copy25");
  EXPECT_EQ(children.back(), "More information... (25/60)");
  // Positions beyond the page map to the "more" item.
  HTREEITEM more = childNamed(entry, children.back());
  EXPECT_EQ(tree().ItemAt(40), more);
  tree().ExpandMoreItem(more);
  children = childTexts(entry);
  ASSERT_EQ(children.size(), 51u);
  EXPECT_EQ(children[49], "Box_Copy50");
  EXPECT_EQ(children.back(), "More information... (50/60)");
  tree().ExpandMoreItem(childNamed(entry, children.back()));
  children = childTexts(entry);
  ASSERT_EQ(children.size(), 60u);
  EXPECT_EQ(children.back(), "Box_Copy60");
  EXPECT_EQ(tree().DataOf(tree().ItemAt(60))->position, 60);
  // Copies carry their entry's path as tip; the root and "more" items none.
  EXPECT_EQ(tree().GetInfoTip(tree().ItemAt(60), 260), "C:\\jobs\\Box.ard");
  EXPECT_EQ(tree().GetInfoTip(root, 260), "");
}

TEST_F(ScenePartsTest, NamesGroupsAndHiddenDesigns) {
  first->fileName = "box";
  addDesign(nullptr);                                             // 2: nameless
  addDesign(nullptr);                                             // 3: nameless
  addDesign(nullptr, "/x/Lid.ard");                               // 4: in the first group
  fold::SceneDesign* hidden = addDesign(nullptr, "/x/Tray.ard");  // 5: alone in the second group, hidden
  hidden->state[fold::kStateHidden] = 1;
  scene()->showInvisible = 0;
  addGroup(4, 4);
  addGroup(5, 5);
  fill();
  HTREEITEM root = tree().GetRootItem();
  // The groups are walked from the scene's last: the hidden one uses up
  // number 1 and gets no item. The fill names the nameless designs first,
  // each apart from the other.
  EXPECT_EQ(childTexts(root), (std::vector<std::string>{"Group 2", "box", "Unknown", "Unknown_2"}));
  EXPECT_EQ(fold::sceneDesignAt(workspace->scene3d, 3)->fileName, "Unknown_2");
  HTREEITEM group = childNamed(root, "Group 2");
  EXPECT_EQ(childTexts(group), std::vector<std::string>{"Lid"});
  EXPECT_EQ(tree().GetInfoTip(childNamed(root, "box"), 260), ".\\box");
  EXPECT_EQ(tree().GetInfoTip(group, 260), "");
  // A long tip is cut at its last line feed within the buffer.
  first->fileName = "ab\ncdefgh";
  fill();
  EXPECT_EQ(tree().GetInfoTip(tree().ItemAt(1), 6), ".\\ab");

  // Shown hidden designs are listed.
  scene()->showInvisible = 1;
  fill();
  EXPECT_NE(childNamed(tree().GetRootItem(), "Group 1"), nullptr);
  EXPECT_EQ(tree().DataOf(tree().ItemAt(5))->hidden, 1);
}

TEST_F(ScenePartsTest, TreeAndSceneSelectionsFollowEachOther) {
  first->fileName = "box.ard";
  addDesign(nullptr, "lid.ard");  // 2
  addDesign(nullptr, "a.ard");    // 3, in a group with 4
  addDesign(nullptr, "b.ard");    // 4
  addGroup(3, 4);
  frame->ShowScenePartsBar(TRUE);
  fill();
  C3DScenePartsTreeCtrl& t = tree();
  HTREEITEM root = t.GetRootItem();
  EXPECT_TRUE(t.IsItemSelected(root));  // nothing selected in the scene

  // A plain selection of a design in the tree selects it alone in the scene.
  t.ClearSelection(true);
  t.SetItemSelected(t.ItemAt(2), TRUE);
  t.SelectFromTree(t.ItemAt(2), 0);
  auto marks = [&] {
    std::vector<int> m;
    for (int p = 1; p <= 4; ++p)
      m.push_back(fold::sceneDesignAt(workspace->scene3d, p)->state[fold::kStateSelection]);
    return m;
  };
  EXPECT_EQ(marks(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(t.MainItem(), t.ItemAt(2));

  // A design inside a group takes the whole group, in the tree and the
  // scene; the group's other design is a secondary one (mark 7).
  t.ClearSelection(true);
  t.SetItemSelected(t.ItemAt(3), TRUE);
  t.SelectFromTree(t.ItemAt(3), 0);
  EXPECT_EQ(marks(), (std::vector<int>{0, 0, 1, 7}));
  EXPECT_TRUE(t.IsItemSelected(t.ItemAt(4)));
  EXPECT_TRUE(t.IsItemSelected(t.GetParentItem(t.ItemAt(3))));

  // Ctrl adds another design without dropping the group, which stays
  // selected as secondary designs beside the new primary one.
  t.SetItemSelected(t.ItemAt(1), TRUE);
  t.SelectFromTree(t.ItemAt(1), MK_CONTROL);
  EXPECT_EQ(marks(), (std::vector<int>{1, 0, 7, 7}));

  // The scene's selection shown in the tree.
  fold::setDesignSelection(workspace, fold::sceneDesignAt(workspace->scene3d, 2));
  bar->SyncSelection(2);
  EXPECT_TRUE(t.IsItemSelected(t.ItemAt(2)));
  EXPECT_FALSE(t.IsItemSelected(t.ItemAt(1)));
  EXPECT_FALSE(t.IsItemSelected(root));
  EXPECT_EQ(t.MainItem(), t.ItemAt(2));

  // A click beside every item clears the scene's selection and selects the root.
  t.SelectFromTree(root, 0);  // root alone
  CRect client;
  t.GetClientRect(&client);
  t.AfterClick(0, CPoint(client.right - 2, client.bottom - 2));
  EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(t.IsItemSelected(root));
}

// The root carries the document's name in capitals, letters beyond ASCII
// included.
TEST_F(ScenePartsTest, TheRootNameIsUpperCasedWithItsAccents) {
  CDocument* doc = documents::OpenDocument(*app, write("doboz_á.x3q", testkit::writeSampleFoldedCarton()));
  pal_test::pump();
  ASSERT_NE(doc, nullptr);
  auto* other = dynamic_cast<views::C3DView*>(doc->views().front());
  ASSERT_NE(other, nullptr);
  frame->ShowScenePartsBar(TRUE);
  bar->SetView(other, true);
  EXPECT_EQ(tree().GetItemText(tree().GetRootItem()), "DOBOZ_Á.X3Q");
}

// The tree shows the scene's highlighted entries: a design marked only as
// reached through mates is not selected in it, and a hardware selection
// record without entries whose design holds no hardware leaves the root
// selected.
TEST_F(ScenePartsTest, TheTreeShowsTheHighlightedEntriesOfTheScene) {
  first->fileName = "carton.ard";
  fold::SceneDesign* lid = addDesign(nullptr, "lid.ard");
  frame->ShowScenePartsBar(TRUE);
  fill();
  C3DScenePartsTreeCtrl& t = tree();
  fold::setDesignSelection(workspace, lid);
  first->state[fold::kStateSelection] = fold::kMarkReachedByMates;
  bar->SyncSelection(2);
  EXPECT_TRUE(t.IsItemSelected(t.ItemAt(2)));
  EXPECT_EQ(t.MainItem(), t.ItemAt(2));
  EXPECT_FALSE(t.IsItemSelected(t.ItemAt(1)));

  fold::setDesignSelection(workspace, nullptr);
  first->state[fold::kStateSelection] = fold::kMarkSelected;
  scene()->hardwareSelection.push_back(fold::SceneHardwareSelection{first, 0, 0});
  bar->SyncSelection(0);
  EXPECT_FALSE(t.IsItemSelected(t.ItemAt(1)));
  EXPECT_TRUE(t.IsItemSelected(t.GetRootItem()));
  scene()->hardwareSelection.clear();
}

// Switching a display stand's shelves mode hides its parts or shows them
// again; the list follows at once: the hidden parts leave it.
TEST_F(ScenePartsTest, TheShelvesSwitchRefillsTheList) {
  CDocument* doc = documents::OpenDocument(*app, write("DISPLAY.X3Q", testkit::writeShelfDisplay()));
  pal_test::pump();
  ASSERT_NE(doc, nullptr);
  auto* display = dynamic_cast<views::C3DView*>(doc->views().front());
  ASSERT_NE(display, nullptr);
  frame->ShowScenePartsBar(TRUE);
  bar->SetView(display, true);
  const unsigned listed = tree().GetCount();
  ASSERT_GT(listed, 1u);
  display->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kShelvesModeCommand), 0);
  ASSERT_NE(fold::sceneOf(display->GetWorkspace())->designs->state[fold::kStateHidden], 0);
  EXPECT_EQ(tree().GetCount(), 1u);  // the root alone
  display->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kShelvesModeCommand), 0);
  EXPECT_EQ(tree().GetCount(), listed);
}

// Every picture of the tree's image list is in the resource library, so
// that each kind of item shows its icon, marked or not.
TEST_F(ScenePartsTest, EveryIconOfTheListIsInTheResourceLibrary) {
  for (UINT id : {129u, 130u, 13151u, 13146u, 13150u, 13145u, 13149u, 13144u, 13148u, 13152u, 13153u})
    EXPECT_NE(pal::LoadIconResource(id), nullptr) << id;
}

// Where the middle of the carton's back panel lies in the view's window.
CPoint backPanelPixel(views::C3DView* view) {
  const fold::Face* face = fold::getNthFace(fold::sceneOf(view->GetWorkspace())->designs->faces, 2);
  engine::Point3D p;
  engine::transformPoint2DTo3D(engine::Point2D{80, 60}, face->frame, &p);
  float x = 0, y = 0;
  (void)render::projectToScreen(view->GetPlotContext()->view3d.camera, nullptr, p, &x, &y);
  return CPoint(static_cast<int>(x), static_cast<int>(y));
}

// The carton picked in the view is selected in the tree; picked again it
// is deselected and the tree goes back to the root. Selected in the tree,
// the carton is the scene's selection, which the view highlights.
TEST_F(ScenePartsTest, APickInTheViewSelectsInTheTreeAndAClickInTheTreeInTheScene) {
  first->fileName = "carton.ard";
  frame->ShowScenePartsBar(TRUE);
  fill();
  C3DScenePartsTreeCtrl& t = tree();
  HTREEITEM root = t.GetRootItem();
  HTREEITEM carton = t.ItemAt(1);
  ASSERT_NE(carton, nullptr);
  EXPECT_EQ(t.GetItemText(carton), "carton");
  ASSERT_EQ(view->GetCurrentToolId(), views::k3DSelectToolId);
  EXPECT_EQ(view->SelectAtPoint(view, backPanelPixel(view)), 1);
  EXPECT_EQ(first->state[fold::kStateSelection], fold::kMarkSelected);
  EXPECT_TRUE(t.IsItemSelected(carton));
  EXPECT_FALSE(t.IsItemSelected(root));
  view->ResetSelection(1);
  EXPECT_FALSE(t.IsItemSelected(carton));
  EXPECT_TRUE(t.IsItemSelected(root));

  // A click on the carton's label in the tree.
  CRect label;
  ASSERT_TRUE(t.GetItemRect(carton, &label, TRUE));
  const CPoint onLabel(label.left + 2, label.top + label.Height() / 2);
  t.OnTreeLButtonDown(0, onLabel);
  t.OnTreeLButtonUp(0, onLabel);
  EXPECT_TRUE(t.IsItemSelected(carton));
  EXPECT_EQ(t.MainItem(), carton);
  EXPECT_EQ(first->state[fold::kStateSelection], fold::kMarkSelected);
  EXPECT_NE(scene()->selectedDesigns, nullptr);
  // The Down key from the root moves the selection to the carton too.
  t.SelectFromTree(root, 0);
  t.ClearSelection(true);
  t.SetItemSelected(root, TRUE);
  t.SetCaretItem(root);
  EXPECT_EQ(first->state[fold::kStateSelection], fold::kMarkNotSelected);
  // Shift or Ctrl alone is swallowed and changes nothing.
  EXPECT_TRUE(t.OnTreeKeyDown(VK_SHIFT, MK_SHIFT));
  EXPECT_TRUE(t.OnTreeKeyDown(VK_CONTROL, MK_CONTROL));
  EXPECT_TRUE(t.IsItemSelected(root));
  EXPECT_EQ(first->state[fold::kStateSelection], fold::kMarkNotSelected);
  EXPECT_TRUE(t.OnTreeKeyDown(VK_DOWN, 0));
  EXPECT_TRUE(t.IsItemSelected(carton));
  EXPECT_FALSE(t.IsItemSelected(root));
  EXPECT_EQ(first->state[fold::kStateSelection], fold::kMarkSelected);
  // Shift+Up does the same: the caret item alone, no range.
  EXPECT_TRUE(t.OnTreeKeyDown(VK_UP, MK_SHIFT));
  EXPECT_TRUE(t.IsItemSelected(root));
  EXPECT_FALSE(t.IsItemSelected(carton));
  EXPECT_EQ(first->state[fold::kStateSelection], fold::kMarkNotSelected);
}

TEST_F(ScenePartsTest, TheBarRefillsOnlyWhenItCanBeSeen) {
  first->fileName = "box.ard";
  frame->ShowScenePartsBar(FALSE);
  bar->SetView(view, false);
  EXPECT_EQ(tree().GetCount(), 0u);  // hidden: left as it was
  frame->ShowScenePartsBar(TRUE);
  EXPECT_EQ(tree().GetCount(), 2u);  // shown: filled from the view
  addDesign(nullptr, "lid.ard");
  frame->ShowScenePartsBar(TRUE);  // already shown: no refill
  EXPECT_EQ(tree().GetCount(), 2u);
  bar->Refresh();
  EXPECT_EQ(tree().GetCount(), 3u);

  bar->OnViewDestroyed(nullptr);  // another view: nothing
  EXPECT_EQ(bar->GetView(), view);
  bar->SetView(nullptr, false);
  EXPECT_EQ(tree().GetCount(), 0u);
  bar->Refresh();
  EXPECT_EQ(tree().GetCount(), 0u);
}

TEST_F(ScenePartsTest, TheTreeSitsInsideTheControlWindowWithItsMargins) {
  frame->ShowScenePartsBar(TRUE);
  bar->LayoutControls();
  CRect window, inner;
  bar->GetControlWindow()->GetClientRect(&window);
  tree().GetWindowRect(&inner);
  POINT corners[2] = {{inner.left, inner.top}, {inner.right, inner.bottom}};
  for (POINT& p : corners) bar->GetControlWindow()->ScreenToClient(&p);
  inner = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  const int m = static_cast<int>(6 * GetWindowDpiScale(bar->GetControlWindow()->GetSafeHwnd()));
  EXPECT_EQ(inner.left, window.left + m);
  EXPECT_EQ(inner.top, window.top + 4 * m);
  EXPECT_EQ(inner.right, window.right - m);
  EXPECT_EQ(inner.bottom, window.bottom - m);
}

}  // namespace

// A refill keeps what was expanded, pages of copies included; Save As of
// the 3D document refills the list.
TEST_F(ScenePartsTest, ARefillKeepsTheExpandStateAndSaveAsRefills) {
  first->fileName = "box.ard";
  for (int k = 1; k < 60; ++k) addDesign(first);
  fold::SceneDesign* lid = addDesign(nullptr, "lid.ard");  // 61
  addDesign(lid);                                          // 62
  frame->ShowScenePartsBar(TRUE);
  fill();
  C3DScenePartsTreeCtrl& t = tree();
  HTREEITEM box = childNamed(t.GetRootItem(), "box [x60]");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(t.Expand(box, TVE_EXPAND));
  t.ExpandMoreItem(childNamed(box, "More information... (25/60)"));
  ASSERT_EQ(childTexts(box).size(), 51u);
  ASSERT_FALSE(t.IsExpanded(childNamed(t.GetRootItem(), "lid [x2]")));

  bar->Refresh();
  box = childNamed(t.GetRootItem(), "box [x60]");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(t.IsExpanded(box));
  EXPECT_EQ(childTexts(box).size(), 51u);
  EXPECT_EQ(childTexts(box).back(), "More information... (50/60)");
  EXPECT_FALSE(t.IsExpanded(childNamed(t.GetRootItem(), "lid [x2]")));

  // Save As writes nothing and lists the scene again.
  addDesign(nullptr, "tray.ard");
  view->GetDocument()->OnCmdMsg(ID_FILE_SAVE_AS, 0, nullptr, nullptr);
  EXPECT_NE(childNamed(t.GetRootItem(), "tray"), nullptr);
  EXPECT_TRUE(t.IsExpanded(childNamed(t.GetRootItem(), "box [x60]")));
}

// Closing the 3D document: the bar forgets its view as the window goes.
TEST_F(ScenePartsTest, TheBarForgetsTheViewWhoseWindowGoes) {
  frame->ShowScenePartsBar(TRUE);
  fill();
  ASSERT_GT(tree().GetCount(), 0u);
  view->GetDocument()->OnCloseDocument();
  pal_test::pump();
  EXPECT_EQ(bar->GetView(), nullptr);
  EXPECT_EQ(tree().GetCount(), 0u);
  EXPECT_EQ(tree().GetView(), nullptr);
  view = nullptr;
}
