// Design configurations in the 3D view: the sample folded carton opened
// with the named states " OPEN_KEY " (all folds flat), "Mine" (the second
// fold at 2.25) and " FLAT_KEY " (no state). Which design the commands
// apply to, the names offered for it, going to one, and the parts tree's
// context menu that offers them.
#include "ui/views/scene_configurations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fold/designs/scene_clearing.h"
#include "fold/model/bend_selection.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/modal.h"
#include "testkit/expect_geometry.h"
#include "testkit/scene_writer.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/documents/document_open.h"
#include "ui/viewcore/stage.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/three_d_view.h"

namespace {
namespace scene_configurations_test {

using Names = std::vector<std::string>;
using views::GetConfigurationTarget;

// Follows a design's stored fold states from the file to the user's choice and on to the fold
// angles. The fixture writes the states into a carton and opens it as an ordinary document, so the
// names and angles tested are those that were loaded. The tests set up selections in the scene,
// ask which design they stand for, then send configuration commands or right-click the parts tree.
// A modal handler stands in for the popup menu, recording its items and returning the command to
// run. Angles are in radians, with pi for a fold lying flat.
constexpr float kFlat = 3.1415927f;

// The view, workspace and carton pointers belong to the document opened in SetUp and are valid
// only until the frame closes. A failed assert in SetUp skips the test body but still runs
// TearDown, which therefore uses none of them.
struct SceneConfigurationsTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    // Has to precede openFrame, because the frame makes its parts bar with the maker installed
    // here.
    views::InstallScenePartsBar();
    openFrame("zrz-configs-", 900, 700);
    testkit::DesignStatesSpec states;
    states.design = 1;
    // In each triple the second number is the fold, counted from 1, and the third its angle.
    // "Mine" names fold 2 alone, so the other two folds are not part of that state.
    states.states = {{" OPEN_KEY ", {{1, 1, kFlat}, {1, 2, kFlat}, {1, 3, kFlat}}, {}},
                     {"Mine", {{1, 2, 2.25f}}, {}},
                     {" FLAT_KEY ", {}, {}}};
    CDocument* doc = documents::OpenDocument(
        *app, write("CARTON.X3Q",
                    testkit::writeSampleFoldedCarton({testkit::designStatesSection({states}).spec()})));
    pal_test::pump();
    ASSERT_NE(doc, nullptr);
    view = dynamic_cast<views::C3DView*>(doc->views().front());
    ASSERT_NE(view, nullptr);
    workspace = view->GetWorkspace();
    // Scene positions count from 1, so this is the design the states were written for.
    carton = fold::sceneDesignAt(workspace->scene3d, 1);
    ASSERT_NE(carton, nullptr);
    ASSERT_NE(carton->folds, nullptr);
  }
  void TearDown() override {
    // The tests' handlers capture locals by reference, and those are gone by now, so the handler
    // must be replaced before closing the frame can raise a prompt.
    pal::setModalHandler(previous);
    closeFrame();
    // These hooks are static and outlive the frame; left set, they would carry over into the next
    // fixture's frame.
    CStage::SetScenePartsBinder(nullptr);
    CMainFrame::SetScenePartsBarMaker(nullptr);
    ThreeDFrameTest::TearDown();
  }
  fold::Scene3D* scene() { return fold::sceneOf(workspace); }
  // Appends a bare design without folds. One without a master is its own master and so starts a
  // family; a copy shares its master's family. The scene keeps the design, so the caller does not
  // free it.
  fold::SceneDesign* addDesign(fold::SceneDesign* master, const std::string& name = {}) {
    fold::SceneDesign* design = fold::newDesign3D();
    design->masterDesign = master != nullptr ? master : design;
    design->fileName = name;
    fold::appendSceneDesign(workspace, design);
    return design;
  }
  void selectDesigns(std::initializer_list<fold::SceneDesign*> designs) {
    // The toggles below add a design only if it is not selected yet, so the old selection is
    // dropped first. An empty list therefore just clears it.
    fold::setDesignSelection(workspace, nullptr);
    for (fold::SceneDesign* d : designs)
      (void)fold::toggleFoldSelection(workspace, nullptr, d, nullptr, false, false);
  }
  // A fold-selection group for each design, in order.
  void selectFoldsOf(std::initializer_list<fold::SceneDesign*> designs) {
    // Writes from the head of the list, so the fold selection must be empty on entry; the tests
    // clear it between two calls.
    fold::FoldSelectionEntry** tail = &scene()->foldSelection;
    for (fold::SceneDesign* d : designs) {
      fold::FoldSelectionEntry* entry = fold::newSelectionEntry();
      entry->design = d;
      // Null for a design without folds, which still gets its group.
      entry->fold = d->folds;
      *tail = entry;
      tail = &entry->nextGroup;
    }
  }
  std::pair<int, fold::SceneDesign*> target() {
    // Starts as null, so a target call that stores no design is seen as null in the pair.
    fold::SceneDesign* design = nullptr;
    const int code = GetConfigurationTarget(view, &design);
    return {code, design};
  }
  std::vector<float> angles() {
    std::vector<float> out;
    // Walks the folds in their order rather than through the design's fold list, so that index 1
    // is the second fold, the one "Mine" changes.
    for (const fold::Fold* f = carton->foldOrder; f; f = f->nextInOrder) out.push_back(f->angle);
    return out;
  }

  views::C3DView* view = nullptr;
  engine::EngineContext* workspace = nullptr;
  fold::SceneDesign* carton = nullptr;
  pal::ModalHandler previous;
};

TEST_F(SceneConfigurationsTest, BuiltInNamesTranslateBothWaysAndRespectCase) {
  struct Case {
    std::string display;
    std::string key;
  };
  for (const Case& c : {Case{"Open", " OPEN_KEY "}, Case{"Closed", " CLOSED_KEY "},
                        Case{"Flat", " FLAT_KEY "}, Case{"Knock-down flat", " KNOCKDOWN_FLAT_KEY "}}) {
    // The conversions rewrite the string in place, so they work on a copy and the expected text
    // stays intact.
    std::string name = c.display;
    views::DisplayNameToKeyUtf8(name);
    EXPECT_EQ(name, c.key);
    views::KeyToDisplayName(name);
    EXPECT_EQ(name, c.display);
    EXPECT_TRUE(views::IsBuiltInDisplayName(c.display));
  }
  // A user's names, and one differing only in case, stay as they are.
  for (const std::string& user : {std::string("flat"), std::string("Mine"), std::string("FLAT_KEY")}) {
    // "FLAT_KEY" lacks the blanks round the built-in key, so it counts as a user's name and must
    // not turn into "Flat".
    std::string name = user;
    views::DisplayNameToKey(name);
    EXPECT_EQ(name, user);
    views::KeyToDisplayName(name);
    EXPECT_EQ(name, user);
    EXPECT_FALSE(views::IsBuiltInDisplayName(user));
  }
}

TEST_F(SceneConfigurationsTest, TheTargetFollowsTheSelections) {
  fold::SceneDesign* copy = addDesign(carton);         // 2: a copy without folds
  fold::SceneDesign* lid = addDesign(nullptr, "lid");  // 3: another family, no folds
  EXPECT_EQ(target(),
            std::make_pair(views::kConfigurationNoTarget, static_cast<fold::SceneDesign*>(nullptr)));
  // The old entry shows that the list is emptied even when there is no target.
  Names names{"stale"};
  EXPECT_EQ(view->GetConfigurationNames(&names), 0);
  EXPECT_TRUE(names.empty());

  // Selected designs come first.
  selectDesigns({carton});
  EXPECT_EQ(target(), std::make_pair(views::kConfigurationOneDesign, carton));
  selectDesigns({lid});
  EXPECT_EQ(target(), std::make_pair(views::kConfigurationNoFolds, static_cast<fold::SceneDesign*>(nullptr)));
  selectDesigns({carton, copy});  // one family, but the copy has no folds
  EXPECT_EQ(target().first, views::kConfigurationMixed);
  // Selected designs outrank the other selections, so they must be cleared before the fold
  // selection can decide.
  selectDesigns({});

  // Then the fold selection: a family's designs need no folds there.
  selectFoldsOf({carton, copy});
  EXPECT_EQ(target(), std::make_pair(views::kConfigurationOneFamily, carton));
  fold::clearFoldSelection(workspace);
  selectFoldsOf({carton, lid});
  EXPECT_EQ(target(), std::make_pair(views::kConfigurationMixed, static_cast<fold::SceneDesign*>(nullptr)));
  fold::clearFoldSelection(workspace);

  // Then the selected faces; another family counts only with folds.
  fold::appendBendSelection(carton, carton->faces, &scene()->bendSelection);
  EXPECT_EQ(target(), std::make_pair(views::kConfigurationOneDesign, carton));
  // The entry pairs the lid with one of the carton's faces, since the lid was given none. Having
  // no folds, the lid does not make the target mixed, but the answer still moves from one design
  // to one family.
  fold::appendBendSelection(lid, carton->faces->nextFace, &scene()->bendSelection);
  EXPECT_EQ(target(), std::make_pair(views::kConfigurationOneFamily, carton));
}

TEST_F(SceneConfigurationsTest, OffersTheStoredConfigurationsAndGoesToTheChosenOne) {
  selectDesigns({carton});
  Names names;
  // The result only says that names are offered; it is 1 although two names come back.
  EXPECT_EQ(view->GetConfigurationNames(&names), 1);  // " FLAT_KEY " has no state
  EXPECT_EQ(names, (Names{"Open", "Mine"}));
  EXPECT_TRUE(views::IsConfigurationAvailable("Open", view, carton));
  EXPECT_FALSE(views::IsConfigurationAvailable("Flat", view, carton));
  EXPECT_FALSE(views::IsConfigurationAvailable("open", view, carton));

  const float right = 1.5707964f;
  // The baseline is every fold at a right angle. The floats are compared exactly, since they are
  // stored values.
  ASSERT_EQ(angles(), (std::vector<float>{right, right, right}));
  view->GetDocument()->SetModifiedFlag(FALSE);
  // The command id is the first one plus the index in the offered names: + 0 is "Open" and + 1 is
  // "Mine".
  view->SendMessage(WM_COMMAND, views::kFirstConfigurationCommand + 1, 0);
  EXPECT_EQ(angles(), (std::vector<float>{right, 2.25f, right}));
  EXPECT_TRUE(view->GetDocument()->IsModified());
  EXPECT_NE(scene()->undoSteps, nullptr);
  view->SendMessage(WM_COMMAND, views::kFirstConfigurationCommand, 0);
  EXPECT_EQ(angles(), (std::vector<float>{kFlat, kFlat, kFlat}));
  // Undo brings the step before back.
  view->SendMessage(WM_COMMAND, views::kSceneUndoCommand, 0);
  // One undo takes back one step only: the angles of "Mine" return, not those the file was opened
  // with.
  EXPECT_EQ(angles(), (std::vector<float>{right, 2.25f, right}));

  // Past the names, or for a target other than one design: nothing.
  view->SendMessage(WM_COMMAND, views::kFirstConfigurationCommand + 2, 0);
  EXPECT_EQ(angles(), (std::vector<float>{right, 2.25f, right}));
  // Two groups for the same design already make a family target. The selected designs are cleared
  // next, or they would still decide.
  selectFoldsOf({carton, carton});
  selectDesigns({});
  ASSERT_EQ(target().first, views::kConfigurationOneFamily);
  view->SendMessage(WM_COMMAND, views::kFirstConfigurationCommand, 0);
  EXPECT_EQ(angles(), (std::vector<float>{right, 2.25f, right}));
}

// What the context menu of the tree's design item holds, item by item
// ("-" a separator, "*" before a greyed item, "> " before a submenu's items).
void describeMenu(HMENU handle, const std::string& indent, std::vector<std::string>* out) {
  pal::CMenu* menu = pal::CMenu::FromHandle(handle);
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    std::string text;
    (void)menu->GetMenuString(static_cast<pal::UINT>(i), text, pal::MF_BYPOSITION);
    const pal::UINT id = menu->GetMenuItemID(i);
    // GetMenuItemID answers 0 for a separator and -1 for an item that opens a submenu.
    if (id == 0) {
      out->push_back(indent + "-");
      continue;
    }
    const pal::UINT state = menu->GetMenuState(static_cast<pal::UINT>(i), pal::MF_BYPOSITION);
    // A state of -1 means that there is none; as all its bits are set, it would pass for greyed
    // without the first test.
    const bool grey = state != static_cast<pal::UINT>(-1) && (state & pal::MF_GRAYED) != 0;
    out->push_back(indent + (grey ? "*" : "") + text +
                   (id == static_cast<pal::UINT>(-1) ? "" : " " + std::to_string(id)));
    if (id == static_cast<pal::UINT>(-1)) describeMenu(menu->GetSubMenu(i)->m_hMenu, indent + "> ", out);
  }
}

TEST_F(SceneConfigurationsTest, TheTreesContextMenuOffersTheConfigurations) {
  views::C3DScenePartsBar* bar = views::FindScenePartsBar(view);
  ASSERT_NE(bar, nullptr);
  frame->ShowScenePartsBar(TRUE);
  bar->SetView(view, true);
  views::C3DScenePartsTreeCtrl& tree = bar->GetControlWindow()->Tree();
  // The chosen command goes to the active view, so that must be the one whose angles are checked.
  ASSERT_EQ(views::C3DView::GetFrameActiveView(), view);

  std::vector<std::vector<std::string>> shown;
  // The handler reads this by reference at each popup, so setting it before a click chooses the
  // command; 0 stands for a menu closed without a choice.
  pal::UINT answer = 0;
  previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind != pal::ModalKind::PopupMenu) {
      // Any other prompt is reported and cancelled, so that the test fails instead of waiting for
      // an answer.
      ADD_FAILURE() << "unexpected modal";
      return IDCANCEL;
    }
    shown.emplace_back();
    describeMenu(request.menu, "", &shown.back());
    return static_cast<pal::INT_PTR>(answer);
  });
  // Clicks the middle of the item's label. The lambda returns nothing, which is what allows the
  // assert inside it.
  auto rightClick = [&](HTREEITEM item) {
    RECT r{};
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    tree.OnTreeRButtonDown(0, CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  };

  // The root is no design: it is selected, but no menu shows.
  rightClick(tree.GetRootItem());
  EXPECT_TRUE(shown.empty());

  // The carton: selected by the click, its configurations offered; the
  // chosen one goes to the active view.
  answer = views::kFirstConfigurationCommand + 1;
  rightClick(tree.ItemAt(1));
  ASSERT_EQ(shown.size(), 1u);
  // The separator divides the built-in names from the user's own. It takes no id, so "Mine"
  // directly follows "Open" in the numbering.
  EXPECT_EQ(shown[0], (std::vector<std::string>{"Design configurations... 29861", "Go to configuration",
                                                "> Open 29863", "> -", "> Mine 29864"}));
  EXPECT_EQ(carton->state[fold::kStateSelection], fold::kMarkSelected);
  EXPECT_NEAR(angles()[1], 2.25f, testkit::kRoundingTolerance);

  // A design without folds: the command greyed and no submenu.
  fold::SceneDesign* lid = addDesign(nullptr, "lid");
  (void)lid;
  // Appending to the scene does not refill the tree; without this there would be no item at
  // position 2 to click.
  bar->Refresh();
  answer = 0;
  rightClick(tree.ItemAt(2));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (std::vector<std::string>{"*Design configurations... 29861"}));
}

// A design with twenty saved configurations: the go-to submenu offers the
// first sixteen, the most the view's command range can apply.
TEST_F(SceneConfigurationsTest, TheContextMenuOffersAtMostSixteenConfigurations) {
  testkit::DesignStatesSpec states;
  states.design = 1;
  // The states differ in name only, as the test is about how many are listed.
  for (int i = 1; i <= 20; ++i) states.states.push_back({"C" + std::to_string(i), {{1, 2, 2.0f}}, {}});
  CDocument* doc = documents::OpenDocument(
      *app, write("MANY.X3Q", testkit::writeSampleFoldedCarton({testkit::designStatesSection({states}).spec()})));
  pal_test::pump();
  ASSERT_NE(doc, nullptr);
  auto* many = dynamic_cast<views::C3DView*>(doc->views().front());
  ASSERT_NE(many, nullptr);
  // This document opens beside the one from SetUp, so the menu must be working for the new view
  // and not the old one.
  ASSERT_EQ(views::C3DView::GetFrameActiveView(), many);
  views::C3DScenePartsBar* bar = views::FindScenePartsBar(many);
  ASSERT_NE(bar, nullptr);
  frame->ShowScenePartsBar(TRUE);
  bar->SetView(many, true);
  views::C3DScenePartsTreeCtrl& tree = bar->GetControlWindow()->Tree();
  std::vector<std::string> shown;
  previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::PopupMenu) describeMenu(request.menu, "", &shown);
    // Answering 0 runs no command, so the listing is all that the click leaves behind.
    return 0;
  });
  RECT r{};
  ASSERT_TRUE(tree.GetItemRect(tree.ItemAt(1), &r, TRUE));
  tree.OnTreeRButtonDown(0, CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  std::vector<std::string> expected{"Design configurations... 29861", "Go to configuration"};
  // C1 has id 29863 and C16, the last one offered, 29878. All the names are the user's, so no
  // separator is expected.
  for (int i = 1; i <= 16; ++i) expected.push_back("> C" + std::to_string(i) + " " + std::to_string(29862 + i));
  EXPECT_EQ(shown, expected);
}

}  // namespace scene_configurations_test
}  // namespace
