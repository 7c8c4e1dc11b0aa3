// The canvas view and the canvas queries: the sample canvas opens in the
// canvas view through the application's open path, the queries tell a parts
// layout from other workspaces, the press-and-hold gesture switches to the
// move-part tool only after more than 100 ms over the pressed part, and the
// parts tree model labels, groups and finds its nodes, and the canvas control
// bar shows the canvas's parts tree and makes the part picked in it current.
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/session/engine_globals.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/variables/variable_access.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/part_entries.h"
#include "pal/clock.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/resource_chain.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/controls/child_frame.h"
#include "ui/controls/stage_bar.h"
#include "ui/documents/canvas_doc.h"
#include "ui/tools/canvas_tool_mgr.h"
#include "ui/documents/document_open.h"
#include "ui/viewcore/keypad_dlg.h"
#include "ui/views/board_parts_tree.h"
#include "ui/views/canvas_control_bar.h"
#include "ui/views/canvas_queries.h"
#include "ui/views/canvas_view.h"
#include "ui/views/parts_tree.h"
#include "testkit/command_services.h"

// After the engine headers: Qt defines "slots".
#include <QImage>
#include <QWidget>

namespace views_test {
namespace {
namespace canvas_view_test {

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

ULONGLONG g_now = 0;
ULONGLONG testClock() { return g_now; }

// A canvas view whose tools are only their ids.
class HoldView : public views::CCanvasView {
  DECLARE_DYNCREATE(HoldView)
 public:
  int GetCurrentToolId() override { return tool; }
  void SelectTool(int commandId, int) override { tool = commandId; }
  int tool = views::kNullTool;
};
IMPLEMENT_DYNCREATE(HoldView, views::CCanvasView)

struct CanvasViewTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(12678, "\nDesign\nDesign\nDesign(*.XRQ)\n.XRQ\nZoreza.Design\nDesign document");
    setString(152, "\nCanvas\nCanvas\nCanvas (*.XCQ)\n.XCQ\nZoreza.Canvas\nCanvas document");
    setString(23084, "(UNKNOWN)");
    setString(26112, "          ");
    setString(26126, " ");
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-canvas-");
    pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                          (folder / "registry-overlay.json").string());
    app = std::make_unique<CWinAppEx>();
    views::InstallCanvasControlBar();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW));
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 640, 480);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(views::CDesView);
    classes.canvasDoc = RUNTIME_CLASS(documents::CCanvasDoc);
    classes.canvasView = RUNTIME_CLASS(HoldView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
  }
  void TearDown() override {
    pal::setTickSource(nullptr);
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    CMainFrame::SetCanvasControlBarMaker(nullptr);
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }
  CView* open(const std::vector<std::uint8_t>& bytes, const char* name) {
    const std::string path = (folder / name).string();
    testkit::writeFileBytes(path, bytes);
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    return doc->views().front();
  }
  std::filesystem::path folder;
  std::unique_ptr<CWinAppEx> app;
  CMainFrame* frame = nullptr;
};

// The frame knows a canvas view for one: it shows the canvas stage bar.
TEST_F(CanvasViewTest, ACanvasViewGetsTheCanvasStageBar) {
  CView* view = open(testkit::writeSampleCanvas(), "BARS.XCQ");
  ASSERT_NE(dynamic_cast<views::CCanvasView*>(view), nullptr);
  frame->ShowStageBarFor(view, 152);
  EXPECT_NE(dynamic_cast<CCanvasStageBar*>(frame->GetActiveStageBar()), nullptr);
}

TEST_F(CanvasViewTest, TheSampleCanvasOpensInTheCanvasViewAsAPartsLayout) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "SAMPLE.XCQ"));
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<documents::CCanvasDoc*>(view->GetDocument()), nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  EXPECT_TRUE(views::IsPartsLayoutDocument(view->GetQNDocument()));
  EXPECT_EQ(views::GetPartName(workspace, 1), "Carton");
  EXPECT_EQ(views::GetCanvasPartType(workspace, 2), 1);
  EXPECT_EQ(views::GetCanvasPartType(workspace, 0), 0);
  std::string name = "x", file = "y";
  views::GetPartNameAndFile(view->GetQNDocument(), 2, name, file);
  EXPECT_EQ(name, "Tray");
  EXPECT_EQ(file, "tray.xrq");
  // The canvas kind answers its stage and its knife-side commands.
  CStage* stage = view->CreateStage();
  EXPECT_EQ(stage->GetToolbarSetId(), 16);
  EXPECT_EQ(stage->GetBarId(), 152);
  EXPECT_EQ(stage->GetDefaultLayoutName(), "Toolbars Canvas\\Toolbars Canvas");
  delete stage;
  EXPECT_TRUE(view->ShowsAllLayouts());  // its one layout is shown

  // Making part 2 current answers the one before; again, the same ordinal.
  const int before = views::GetCurrentPartNumber(workspace);
  EXPECT_EQ(views::SetViewCurrentPart(view, 2, true), before);
  EXPECT_EQ(views::SetViewCurrentPart(view, 2, true), 2);
  EXPECT_EQ(views::SetViewCurrentPart(nullptr, 1, true), -1);
  EXPECT_EQ(views::SetViewCurrentPart(view, -1, true), -1);
}

TEST_F(CanvasViewTest, ADesignIsNoPartsLayout) {
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0);
  auto* view = dynamic_cast<views::CQNView*>(
      open(testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()}), "BOX.XRQ"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(dynamic_cast<views::CCanvasView*>(view), nullptr);
  EXPECT_EQ(views::GetCurrentPartNumber(view->GetWorkspace()), -1);
  EXPECT_FALSE(views::IsPartsLayoutDocument(nullptr));
  EXPECT_EQ(views::GetPartName(nullptr, 1), "");
}

TEST_F(CanvasViewTest, PressAndHoldOnAPartSwitchesToTheMovePartToolOnlyAfterTheHold) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "HOLD.XCQ"));
  ASSERT_NE(view, nullptr);
  pal::setTickSource(&testClock);
  const CCoord carton = view->DesignToDevice(CCoord(120, 100));
  const CCoord empty = view->DesignToDevice(CCoord(240, 190));
  const LPARAM onPart = MAKELPARAM(static_cast<int>(carton.x), static_cast<int>(carton.y));
  const LPARAM offPart = MAKELPARAM(static_cast<int>(empty.x), static_cast<int>(empty.y));
  struct Case {
    int tool;
    LPARAM press;
    ULONGLONG held;
    bool isolated;
    bool moves;
  };
  const Case cases[] = {
      {views::kSelectTool, onPart, 100, false, false}, {views::kSelectTool, onPart, 101, false, true},
      {views::kSelectTool, offPart, 500, false, false}, {views::kNullTool, onPart, 500, false, false},
      {views::kSelectTool, onPart, 500, true, false},
  };
  for (const Case& c : cases) {
    engine::engineSetIsolationMode(view->GetWorkspace(), c.isolated);
    view->SelectTool(c.tool, 1);
    ASSERT_EQ(view->GetCurrentToolId(), c.tool);
    g_now = 10000;
    (void)view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, c.press);
    g_now += c.held;
    (void)view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, c.press);
    EXPECT_EQ(view->GetCurrentToolId() == views::kMovePartTool, c.moves)
        << c.tool << " held " << c.held << (c.isolated ? " isolated" : "");
    (void)view->SendMessage(WM_LBUTTONUP, 0, c.press);
    EXPECT_EQ(view->PressedPart(), 0);
  }
}

TEST(CanvasGestures, HoldTimesAndTheShowAllLayoutsState) {
  EXPECT_FALSE(views::PressHeldLongEnough(1000, 1100));
  EXPECT_TRUE(views::PressHeldLongEnough(1000, 1101));
  // The clock wraps: 50 ms before the wrap to 60 ms after it is 110 ms.
  EXPECT_TRUE(views::PressHeldLongEnough(0xFFFFFFFFu - 49u, 60u));
  EXPECT_FALSE(views::PressHeldLongEnough(0xFFFFFFFFu - 49u, 10u));
  const bool shown[] = {true, false, true, false};
  for (int summary = 0; summary < 4; ++summary) EXPECT_EQ(views::ShowAllLayoutsFromSummary(summary), shown[summary]);
}

TEST(CanvasQueries, BoardsAreTheSameByCodeAndDescriptionWithoutRegardToCase) {
  struct Case {
    const char *codeA, *descA, *codeB, *descB;
    bool same;
  };
  const Case cases[] = {
      {"E-Flute", "White kraft", "e-flute", "WHITE KRAFT", true},
      {"E-Flute", "White kraft", "E-Flute", "Brown kraft", false},
      {"", "", "", "", true},
  };
  for (const Case& c : cases) {
    engine::BoardRecord a, b;
    a.code = c.codeA;
    a.description = c.descA;
    b.code = c.codeB;
    b.description = c.descB;
    b.caliper = 3.0f;  // other fields do not count
    EXPECT_EQ(views::IsSameBoard(a, b), c.same) << c.codeA << "/" << c.codeB;
  }
}

TEST_F(CanvasViewTest, PartsTreeLabelsAndFindsItsNodes) {
  EXPECT_EQ(views::FormatPartLabel("Lid", 1), "Lid");
  EXPECT_EQ(views::FormatPartLabel("Lid", 2), "Lid [x2]");
  EXPECT_EQ(views::FormatBoardLabel("A", "B"), "A (B)");
  EXPECT_EQ(views::FormatBoardLabel("", "B"), " (B)");
  EXPECT_EQ(views::FormatBoardLabel("", ""), "(UNKNOWN)");

  views::PartsTreeModel tree;
  views::PartsTreeNode* root = tree.InsertRoot("canvas.xcq");
  ASSERT_NE(tree.InsertGroup(views::kHardwareGroup, nullptr), nullptr);
  engine::BoardRecord kraft;
  kraft.code = "K";
  kraft.description = "Kraft";
  views::PartsTreeNode* board = tree.InsertBoardNodeInOrder(&kraft);
  // The board node goes before the first node that is not a board.
  ASSERT_EQ(root->children.front().get(), board);
  views::PartNodeRecord part;
  part.name = "Carton";
  part.partNumber = 3;
  views::PartsTreeNode* own = tree.InsertPartNode(board, part, false);
  views::LayoutNodeRecord sheet{"Sheet 1", true, 5};
  views::PartsTreeNode* layout = tree.InsertLayoutNode(board, sheet);
  views::PartsTreeNode* entry = tree.InsertPartNode(layout, part, true);
  EXPECT_EQ(views::PartsTreeModel::GetNodePart(entry)->partType, 4);
  EXPECT_EQ(entry->image, 6);
  // The part's own node is found before its entry under the layout.
  EXPECT_EQ(views::PartsTreeModel::FindPartNode(root, 3), own);
  EXPECT_EQ(tree.FindLayoutNodeByName("Sheet 1"), layout);
  EXPECT_EQ(tree.FindLayoutNodeByName(""), nullptr);
  engine::BoardRecord upper = kraft;
  upper.code = "k";
  EXPECT_EQ(tree.FindBoardNode(&upper), board);
  EXPECT_EQ(tree.LayoutCount(), 1);
  tree.ClearTree();
  EXPECT_EQ(tree.LayoutCount(), 0);
  EXPECT_EQ(tree.Root(), nullptr);
}

TEST_F(CanvasViewTest, UniquePartNamesTakeASuffixFromTwo) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "NAMES.XCQ"));
  ASSERT_NE(view, nullptr);
  documents::CQNDoc* doc = view->GetQNDocument();
  EXPECT_EQ(views::MakeUniquePartName(doc, 0, "Lid"), "Lid");
  EXPECT_EQ(views::MakeUniquePartName(doc, 0, "Tray"), "Tray(2)");
  EXPECT_EQ(views::MakeUniquePartName(doc, 2, "Tray"), "Tray");
  EXPECT_EQ(views::MakeUniquePartName(nullptr, 0, "Tray"), "Tray");
  // Layout names are compared only among layout parts with parts on them.
  EXPECT_EQ(views::MakeUniqueLayoutName(doc, 0, "Tray"), "Tray");
  EXPECT_EQ(views::MakeUniqueLayoutName(doc, 0, "Layout 1"), "Layout 1(2)");
  EXPECT_EQ(views::MakeUniqueLayoutName(doc, 3, "Layout 1"), "Layout 1");
}



// The items of the tree below an item: "text/icon id" in order, children
// after their parent.
void listItems(views::CPartsTreeCtrl& tree, HTREEITEM item, int depth, std::vector<std::string>& out) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    const int image = tree.GetItemImage(item);
    out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + tree.GetItemText(item) + "/" +
                  std::to_string(image >= 0 && image < 11 ? views::kPartsTreeIcons[image] : -1));
    listItems(tree, tree.GetChildItem(item), depth + 1, out);
  }
}

TEST_F(CanvasViewTest, TheControlBarShowsTheSampleCanvasPartsTreeAndPickingAPartMakesItCurrent) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "SAMPLE.XCQ"));
  ASSERT_NE(view, nullptr);
  views::CCanvasControlBar* bar = views::FindCanvasControlBar(view);
  ASSERT_NE(bar, nullptr);
  // The frame made the pane hidden; the canvas view's activation showed it,
  // which made its control window and caption.
  EXPECT_TRUE(bar->CaptionDrawn());
  ASSERT_NE(bar->GetDlgItem(views::kCanvasControlWndId), nullptr);
  EXPECT_EQ(bar->GetDlgItem(views::kCanvasControlWndId), bar->GetControlWindow());
  // Activating the canvas stage shows the bar bound to the view.
  ASSERT_NE(view->GetOrCreateStage(), nullptr);
  view->GetOrCreateStage()->UpdateCanvasBar();
  pal_test::pump();
  EXPECT_EQ(bar->GetView(), view);
  EXPECT_TRUE(bar->IsVisible());
  views::CPartsTreeCtrl& tree = bar->GetControlWindow()->Tree();
  std::vector<std::string> items;
  listItems(tree, tree.GetRootItem(), 0, items);
  // The canvas node (bold), the board with both manufacturing parts in
  // ordinal order under it, then the layout with the parts on its sheet.
  const std::string label = view->GetQNDocument()->GetDisplayName(2);
  ASSERT_FALSE(label.empty());
  const std::vector<std::string> expected = {
      label + "/140",       "  WLC 450 (White-lined chipboard)/13163", "    Carton/13159", "    Tray/13159",
      "    Layout 1/13165", "      Carton/13164",                      "      Tray/13164"};
  EXPECT_EQ(items, expected);
  EXPECT_TRUE(tree.IsItemBold(tree.GetRootItem()));
  EXPECT_TRUE(tree.IsExpanded(tree.GetRootItem()));
  HTREEITEM board = tree.GetChildItem(tree.GetRootItem());
  HTREEITEM carton = tree.GetChildItem(board);
  HTREEITEM tray = tree.GetNextSiblingItem(carton);
  ASSERT_NE(tray, nullptr);
  // The layout node knows its part and that its sheet is shown; its members
  // are part-number records of type 4.
  const views::PartsTreeNode* layoutNode = tree.NodeOfItem(tree.GetNextSiblingItem(tray));
  const views::LayoutNodeRecord* layoutRecord = views::PartsTreeModel::GetNodeLayout(layoutNode);
  ASSERT_NE(layoutRecord, nullptr);
  EXPECT_EQ(layoutRecord->partNumber, 3);
  EXPECT_TRUE(layoutRecord->shown);
  ASSERT_EQ(layoutNode->children.size(), 2u);
  const views::PartNodeRecord* member = views::PartsTreeModel::GetNodePart(layoutNode->children[1].get());
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->partNumber, 2);
  EXPECT_EQ(member->partType, 4);
  EXPECT_EQ(member->boardName, "WLC 450");
  engine::EngineContext* workspace = view->GetWorkspace();
  // The current part's node is selected after the build.
  EXPECT_EQ(tree.GetSelectedItem(),
            engine::engineCurrentPartOrdinal(workspace) == 2 ? tray : carton);

  // The user picks the tray: the tree tells its window, the tray becomes current.
  (void)tree.SelectItem(tray);
  pal::NMHDR header;
  header.hwndFrom = tree.GetSafeHwnd();
  header.idFrom = views::kPartsTreeId;
  header.code = pal::TVN_SELCHANGED;
  (void)bar->GetControlWindow()->SendMessage(0x004E, views::kPartsTreeId, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(engine::engineCurrentPartOrdinal(workspace), 2);
  // Making the carton current in the view selects its node; the canvas, the root.
  EXPECT_EQ(views::SetViewCurrentPart(view, 1, true), 2);
  EXPECT_EQ(tree.GetSelectedItem(), carton);
  EXPECT_EQ(engine::engineCurrentPartOrdinal(workspace), 1);
  bar->SelectPart(0);
  EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());

  // A refresh keeps the tree as it is for an unchanged canvas.
  view->RefreshParts();
  std::vector<std::string> again;
  listItems(tree, tree.GetRootItem(), 0, again);
  EXPECT_EQ(again, expected);
  EXPECT_TRUE(tree.IsExpanded(tree.GetChildItem(tree.GetRootItem())));

  // Another view is no business of the bar; its own view empties the tree.
  bar->DetachView(nullptr);
  EXPECT_EQ(bar->GetView(), view);
  bar->DetachView(view);
  EXPECT_EQ(bar->GetView(), nullptr);
  EXPECT_EQ(tree.GetCount(), 0u);
}

// The control window of the sample canvas, its tree selected on a node the
// way the user selects one.
struct ControlWindowTest : CanvasViewTest {
  void SetUp() override {
    CanvasViewTest::SetUp();
    setString(19716, "canvas");
    setString(19766, "Manufacturing");
    setString(19767, "Design only");
    setString(19781, "a whole number between 1 and 250");
    setString(22238, "not a valid expression");
    setString(20331, "replace the formula by a value");
    view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "INFO.XCQ"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetOrCreateStage(), nullptr);
    view->GetOrCreateStage()->UpdateCanvasBar();
    pal_test::pump();
    views::CCanvasControlBar* bar = views::FindCanvasControlBar(view);
    ASSERT_NE(bar, nullptr);
    window = bar->GetControlWindow();
    ASSERT_NE(window, nullptr);
  }
  void pick(HTREEITEM item) {
    views::CPartsTreeCtrl& tree = window->Tree();
    (void)tree.SelectItem(item);
    pal::NMHDR header;
    header.hwndFrom = tree.GetSafeHwnd();
    header.idFrom = views::kPartsTreeId;
    header.code = pal::TVN_SELCHANGED;
    (void)window->SendMessage(0x004E, views::kPartsTreeId, reinterpret_cast<LPARAM>(&header));
  }
  HTREEITEM board() { return window->Tree().GetChildItem(window->Tree().GetRootItem()); }
  HTREEITEM carton() { return window->Tree().GetChildItem(board()); }
  void type(CEdit& edit, const std::string& text) {
    edit.SetWindowText(text);
    (void)edit.SendMessage(pal::EM_SETMODIFY, 1, 0);
  }
  int selectedType() {
    const int at = window->PartType().GetCurSel();
    return at < 0 ? -1 : static_cast<int>(window->PartType().GetItemData(at));
  }
  views::CCanvasView* view = nullptr;
  views::CCanvasControlWnd* window = nullptr;
};

TEST_F(ControlWindowTest, SelectingANodeShowsItsInformation) {
  pick(carton());
  // A manufacturing part: its type, board and copies, the copies read-only.
  EXPECT_EQ(selectedType(), 1);
  EXPECT_TRUE(window->PartType().IsWindowVisible());
  EXPECT_FALSE(window->PartType().IsWindowEnabled());
  EXPECT_EQ(window->PartBoardCode().GetWindowText(), "WLC 450");
  EXPECT_EQ(window->PartBoardDescription().GetWindowText(), "White-lined chipboard");
  EXPECT_EQ(window->Copies().GetWindowText(), "1");
  EXPECT_TRUE(window->Copies().IsWindowVisible());
  EXPECT_TRUE((window->Copies().GetStyle() & pal::ES_READONLY) != 0);
  EXPECT_FALSE(window->PartCaliper().IsWindowVisible());
  EXPECT_FALSE(window->BoardCode().IsWindowVisible());
  EXPECT_EQ(engine::engineCurrentPartOrdinal(view->GetWorkspace()), 1);

  // The canvas: its type text and the caliper of its own board, no copies.
  pick(window->Tree().GetRootItem());
  EXPECT_EQ(selectedType(), -1);
  EXPECT_EQ(window->PartType().GetWindowText(), "canvas");
  EXPECT_TRUE(window->PartCaliper().IsWindowVisible());
  EXPECT_FALSE(window->Copies().IsWindowVisible());

  // A board node: the board section alone.
  pick(board());
  EXPECT_TRUE(window->BoardCode().IsWindowVisible());
  EXPECT_EQ(window->BoardCode().GetWindowText(), "WLC 450");
  EXPECT_EQ(window->BoardDescription().GetWindowText(), "White-lined chipboard");
  EXPECT_FALSE(window->PartType().IsWindowVisible());
  EXPECT_FALSE(window->Copies().IsWindowVisible());
}

TEST_F(ControlWindowTest, TypedCopiesAreCommittedAndRelabelTheTreeAndBadOnesAreRefused) {
  pick(carton());
  engine::EngineContext* workspace = view->GetWorkspace();
  views::CPartsTreeCtrl& tree = window->Tree();
  type(window->Copies(), " 3 ");
  EXPECT_TRUE(window->CommitCopies(window->Copies()));
  EXPECT_EQ(engine::engineGetPartCopyCount(workspace, 1), 3);
  EXPECT_EQ(tree.GetItemText(carton()), "Carton [x3]");
  EXPECT_EQ(window->Copies().GetWindowText(), "3");
  EXPECT_EQ(window->Copies().SendMessage(pal::EM_GETMODIFY, 0, 0), 0);

  struct Refused {
    const char* typed;
    const char* message;
  };
  for (const Refused& r : {Refused{"0", "between 1 and 250"}, Refused{"251", "between 1 and 250"},
                           Refused{"2+", "not a valid expression"}, Refused{"", "not a valid expression"}}) {
    SCOPED_TRACE(r.typed);
    pal_test::ModalScript script;
    script.expectMessageBox(r.message, IDOK);
    type(window->Copies(), r.typed);
    EXPECT_FALSE(window->CommitCopies(window->Copies()));
    EXPECT_EQ(window->Copies().GetWindowText(), "3");
    EXPECT_EQ(engine::engineGetPartCopyCount(workspace, 1), 3);
  }
  EXPECT_EQ(tree.GetItemText(carton()), "Carton [x3]");
  // An unmodified edit commits nothing and lets the window move on.
  window->Copies().SetWindowText("7");
  (void)window->Copies().SendMessage(pal::EM_SETMODIFY, 0, 0);
  EXPECT_TRUE(window->CommitCopies(window->Copies()));
  EXPECT_EQ(engine::engineGetPartCopyCount(workspace, 1), 3);
}

// The copies of a manufacturing part are read-only, but a space typed into
// them opens the keypad; cancelled, it changes nothing.
TEST_F(ControlWindowTest, ASpaceInTheCopiesOpensTheKeypad) {
  pick(carton());
  pal_test::ModalScript script;
  script.expectDialogClass("CDialog", [](CDialog& dialog) -> pal::INT_PTR {
    EXPECT_NE(dynamic_cast<CModalKeypadDlg*>(&dialog), nullptr);
    return IDCANCEL;
  });
  (void)window->Copies().SendMessage(WM_CHAR, ' ', 0);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(engine::engineGetPartCopyCount(view->GetWorkspace(), 1), 1);
  EXPECT_EQ(window->Copies().GetWindowText(), "1");
}

TEST_F(ControlWindowTest, RenamesKeepNamesUniqueAndTheCopySuffixAndOnlyPartsAndLayoutsAreRenamed) {
  views::CPartsTreeCtrl& tree = window->Tree();
  HTREEITEM root = tree.GetRootItem();
  HTREEITEM tray = tree.GetNextSiblingItem(carton());
  HTREEITEM layout = tree.GetNextSiblingItem(tray);
  EXPECT_FALSE(tree.BeginLabelEdit(root));
  EXPECT_FALSE(tree.BeginLabelEdit(board()));
  EXPECT_TRUE(tree.BeginLabelEdit(carton()));
  EXPECT_TRUE(tree.BeginLabelEdit(layout));

  pick(carton());
  type(window->Copies(), "2");
  ASSERT_TRUE(window->CommitCopies(window->Copies()));
  EXPECT_EQ(tree.GetItemText(carton()), "Carton [x2]");
  // The edit starts from the bare name.
  EXPECT_EQ(tree.LabelEditText(carton()), "Carton");
  // Another part's name takes the suffix (2); the label keeps the copies.
  tree.EndLabelEdit(carton(), "  Tray ");
  EXPECT_EQ(tree.GetItemText(carton()), "Tray(2) [x2]");
  EXPECT_EQ(views::PartsTreeModel::GetNodePart(tree.NodeOfItem(carton()))->name, "Tray(2)");
  // Blanks change nothing.
  tree.EndLabelEdit(carton(), "   ");
  EXPECT_EQ(tree.GetItemText(carton()), "Tray(2) [x2]");
  tree.EndLabelEdit(layout, "Press run");
  EXPECT_EQ(tree.GetItemText(layout), "Press run");
  EXPECT_EQ(views::PartsTreeModel::GetNodeLayout(tree.NodeOfItem(layout))->name, "Press run");
  // Nodes that are neither keep their labels.
  const std::string rootLabel = tree.GetItemText(root);
  tree.EndLabelEdit(root, "Other");
  EXPECT_EQ(tree.GetItemText(root), rootLabel);
}

TEST_F(ControlWindowTest, SelectingTheCanvasKeepsItsNodeAndADoubleClickFoldsNothing) {
  views::CPartsTreeCtrl& tree = window->Tree();
  pick(tree.GetNextSiblingItem(carton()));
  EXPECT_EQ(engine::engineCurrentPartOrdinal(view->GetWorkspace()), 2);
  // The canvas node asks for ordinal 0 and stays selected.
  pick(tree.GetRootItem());
  EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
  (void)tree.Expand(board(), TVE_EXPAND);
  tree.OnDoubleClick(board());
  tree.OnDoubleClick(tree.GetRootItem());
  EXPECT_TRUE(tree.IsExpanded(board()));
  EXPECT_TRUE(tree.IsExpanded(tree.GetRootItem()));
}

TEST_F(ControlWindowTest, TheManufacturingSwitchTurnsThePartsTypeAndIcon) {
  views::CPartsTreeCtrl& tree = window->Tree();
  const views::PartNodeRecord* part = views::PartsTreeModel::GetNodePart(tree.NodeOfItem(carton()));
  ASSERT_EQ(part->partType, 1);
  tree.ToggleManufacturing(carton());
  EXPECT_EQ(part->partType, 0);
  EXPECT_EQ(tree.GetItemImage(carton()), 2);
  tree.ToggleManufacturing(carton());
  EXPECT_EQ(part->partType, 1);
  EXPECT_EQ(tree.GetItemImage(carton()), 1);
}

TEST_F(ControlWindowTest, PartsShowTheirFileAsATipAndLayoutMembersBoardsAndTheCanvasNone) {
  views::CPartsTreeCtrl& tree = window->Tree();
  HTREEITEM layout = tree.GetNextSiblingItem(tree.GetNextSiblingItem(carton()));
  const views::PartNodeRecord* part = views::PartsTreeModel::GetNodePart(tree.NodeOfItem(carton()));
  ASSERT_NE(part, nullptr);
  std::string tip;
  EXPECT_TRUE(tree.ToolTipText(carton(), tip));
  EXPECT_EQ(tip, part->fileName);
  EXPECT_EQ(tree.GetItemToolTip(carton()), part->fileName);
  for (HTREEITEM none : {tree.GetRootItem(), board(), layout, tree.GetChildItem(layout)}) {
    EXPECT_FALSE(tree.ToolTipText(none, tip));
    EXPECT_EQ(tree.GetItemToolTip(none), "");
  }
}

TEST_F(ControlWindowTest, TheBoardPartsTreeGroupsPartsByBoardAndSelectsTheCurrentOnesLayout) {
  views::CBoardPartsTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, 4711));
  documents::CQNDoc* document = view->GetQNDocument();
  tree.FillBoardList(document, true);
  // The parts' board, then the canvas's own, used by the canvas alone.
  ASSERT_EQ(tree.BoardList().size(), 2u);
  EXPECT_EQ(tree.BoardList()[0]->board.code, "WLC 450");
  EXPECT_EQ(tree.BoardList()[0]->parts, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(tree.BoardList()[1]->parts, (std::vector<int32_t>{0}));
  EXPECT_EQ(tree.FindBoardEntryOfPart(3), 0);
  EXPECT_EQ(tree.FindBoardEntryOfPart(0), 1);
  EXPECT_EQ(tree.FindBoardEntryOfPart(-1), -1);
  // The tray lies on the layout's sheet: the layout's node is selected, and
  // the parts on the sheet leave the entry. The canvas's own board has no
  // node: no part uses it.
  tree.FillBoardPartsTree(document, document, 2);
  std::vector<std::string> items;
  for (HTREEITEM board = tree.GetChildItem(tree.GetRootItem()); board != nullptr; board = tree.GetNextSiblingItem(board))
    for (HTREEITEM item = tree.GetChildItem(board); item != nullptr; item = tree.GetNextSiblingItem(item))
      items.push_back(tree.GetItemText(item) + "/" + std::to_string(tree.GetItemImage(item)));
  EXPECT_EQ(items, (std::vector<std::string>{"Carton/1", "Tray/1", "Layout 1/3"}));
  EXPECT_EQ(tree.GetItemImage(tree.GetSelectedItem()), views::CBoardPartsTreeCtrl::kLayoutImage);
  EXPECT_EQ(tree.GetSelectedBoardEntry(), tree.BoardList()[0].get());
  EXPECT_EQ(tree.BoardList()[0]->parts, (std::vector<int32_t>{3}));
  EXPECT_EQ(reinterpret_cast<views::CSelBoardData*>(tree.GetItemData(tree.GetRootItem())), tree.BoardList()[1].get());
  // Without layouts the entry lists the manufacturing parts alone.
  tree.FillBoardList(document, false);
  EXPECT_EQ(tree.BoardList()[0]->parts, (std::vector<int32_t>{1, 2}));
  views::CSelBoardData entry;
  views::CBoardPartsTreeCtrl::AddPartToBoardEntry(entry, 4);
  views::CBoardPartsTreeCtrl::AddPartToBoardEntry(entry, 2);
  views::CBoardPartsTreeCtrl::AddPartToBoardEntry(entry, 4);
  views::CBoardPartsTreeCtrl::RemovePartFromBoardEntry(entry, 9);
  EXPECT_EQ(entry.parts, (std::vector<int32_t>{4, 2}));
  tree.DestroyWindow();
}

TEST_F(CanvasViewTest, TheTreeListsPartsAndBoardsOfTheWorkspace) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "LISTS.XCQ"));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  std::vector<int> list = {9};
  EXPECT_EQ(views::ListPartsOfType(workspace, 1, list), 2);
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
  EXPECT_EQ(views::ListPartsOfType(workspace, 5, list), 0);
  EXPECT_EQ(views::ListLayoutParts(workspace, list), 1);
  EXPECT_EQ(list, (std::vector<int>{3}));
  EXPECT_EQ(views::ListViewParts(workspace, list), 0);
  EXPECT_EQ(views::ListPartsOfType(nullptr, 1, list), 0);
  EXPECT_TRUE(list.empty());
  std::vector<engine::BoardRecord> boards;
  // The designs and the layout share one board; the canvas has none of its own.
  EXPECT_EQ(views::ListDistinctBoards(workspace, boards), 1);
  EXPECT_EQ(views::ListBoardsWithCanvas(workspace, boards), 2);
  EXPECT_EQ(views::ListBoardsWithCanvas(nullptr, boards), 0);

}

// A plain part with 3D views hangs in the views group, after the board; the
// refresh moves it there when it gets them.
TEST_F(CanvasViewTest, APlainPartWith3DViewsGoesToTheViewsGroup) {
  setString(20714, "Views");
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "VIEWS.XCQ"));
  ASSERT_NE(view, nullptr);
  views::CCanvasControlBar* bar = views::FindCanvasControlBar(view);
  ASSERT_NE(bar, nullptr);
  view->GetOrCreateStage()->UpdateCanvasBar();
  pal_test::pump();
  engine::VariableWorkspace* variables = &view->GetWorkspace()->variables.store;
  ASSERT_EQ(engine::setNumberVariable(variables, engine::engineStatus().statusCode, "STDR.P2.TYPE", 0.0f), 1);
  ASSERT_EQ(engine::defineVariable(variables, engine::engineStatus().statusCode, "STDR.P2.V3D"), 1);
  ASSERT_EQ(engine::setNumberVariable(variables, engine::engineStatus().statusCode, "STDR.P2.V3D", 2.0f), 1);
  std::vector<int> list;
  EXPECT_EQ(views::ListViewParts(view->GetWorkspace(), list), 1);
  EXPECT_EQ(list, (std::vector<int>{2}));
  views::CPartsTreeCtrl& tree = bar->GetControlWindow()->Tree();
  const auto viewsGroup = [&tree] {
    std::vector<std::string> items;
    for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item != nullptr; item = tree.GetNextSiblingItem(item))
      if (tree.GetItemText(item) == "Views") listItems(tree, tree.GetChildItem(item), 0, items);
    return items;
  };
  tree.RefreshTree();
  EXPECT_EQ(viewsGroup(), (std::vector<std::string>{"Tray/13160"}));
  tree.ClearTree();
  tree.BuildTree(view);
  EXPECT_EQ(viewsGroup(), (std::vector<std::string>{"Tray/13160"}));
}

// The canvas view's tools are the design view's, made by its own manager.
TEST_F(CanvasViewTest, ACanvasViewOffersTheDesignToolsThroughItsOwnToolManager) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "TOOLS.XCQ"));
  ASSERT_NE(view, nullptr);
  auto* tools = dynamic_cast<CCanvasToolMgr*>(view->GetToolManager());
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(view->GetToolMgr(), tools);
  CDesToolMgr design(view);
  for (int id : {25603, 25569, 25866, 25520, 1}) {
    std::unique_ptr<CTool> mine(tools->CreateTool(id));
    std::unique_ptr<CTool> theirs(design.CreateTool(id));
    EXPECT_EQ(mine != nullptr, theirs != nullptr) << id;
    if (mine != nullptr) {
      EXPECT_EQ(typeid(*mine), typeid(*theirs)) << id;
    }
  }
}

// Isolation is the workspace's switch: the command turns it on and off with
// its check mark, makes the active part current and, going on, selects the
// stage's default tool.
TEST_F(CanvasViewTest, IsolationModeIsTheWorkspacesSwitch) {
  auto* view = dynamic_cast<HoldView*>(open(testkit::writeSampleCanvas(), "ISOLATE.XCQ"));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  const auto checked = [view] {
    CCmdUI ui;
    ui.m_nID = views::kIsolationMode;
    (void)ui.DoUpdate(view, TRUE);
    return ui.check;
  };
  engine::engineSetPartSelectionMode(workspace, 0, 2);
  view->tool = views::kSelectTool;
  EXPECT_TRUE(view->OnCmdMsg(views::kIsolationMode, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(engine::engineIsolationMode(workspace));
  EXPECT_EQ(workspace->isolateCurrentPart, 1);
  EXPECT_EQ(engine::engineCurrentPartOrdinal(workspace), 2);
  EXPECT_EQ(view->tool, view->GetOrCreateStage()->GetDefaultToolId());
  EXPECT_EQ(checked(), 1);
  view->tool = views::kSelectTool;
  EXPECT_TRUE(view->OnCmdMsg(views::kIsolationMode, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(view->IsIsolated());
  EXPECT_EQ(view->tool, views::kSelectTool);
  EXPECT_EQ(checked(), 0);
}

// The parts list command shows and hides the canvas control bar; the
// command states follow the current part and the bar.
TEST_F(CanvasViewTest, ThePartsListCommandTogglesTheBarAndTheCommandStatesFollowThePart) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "STATES.XCQ"));
  ASSERT_NE(view, nullptr);
  views::CCanvasControlBar* bar = views::FindCanvasControlBar(view);
  ASSERT_NE(bar, nullptr);
  view->GetOrCreateStage()->UpdateCanvasBar();
  pal_test::pump();
  const auto update = [view](int id) {
    CCmdUI ui;
    ui.m_nID = static_cast<UINT>(id);
    (void)ui.DoUpdate(view, TRUE);
    return ui;
  };
  ASSERT_TRUE(bar->IsVisible());
  EXPECT_EQ(update(views::kPartsList).check, 1);
  EXPECT_TRUE(view->OnCmdMsg(views::kPartsList, CN_COMMAND, nullptr, nullptr));
  pal_test::pump();
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(update(views::kPartsList).check, 0);
  EXPECT_TRUE(view->OnCmdMsg(views::kPartsList, CN_COMMAND, nullptr, nullptr));
  pal_test::pump();
  EXPECT_TRUE(bar->IsVisible());

  engine::EngineContext* workspace = view->GetWorkspace();
  engine::VariableWorkspace* variables = &workspace->variables.store;
  struct Case {
    int ordinal;
    int type;
    bool geometryInfo, convert;
  };
  // The design parts lack items on the layout layer, so they may be
  // converted; the layout part has no geometry information; a remainder
  // part (type 2) is never converted.
  const Case cases[] = {{1, 1, true, true}, {3, 4, false, true}, {2, 2, true, false}};
  for (const Case& c : cases) {
    (void)views::SetViewCurrentPart(view, c.ordinal, false);
    const std::string type = "STDR.P" + std::to_string(c.ordinal) + ".TYPE";
    ASSERT_EQ(engine::setNumberVariable(variables, engine::engineStatus().statusCode, type,
                                        static_cast<float>(c.type)),
              1);
    EXPECT_EQ(update(views::kGeometryInformation).enabled, c.geometryInfo) << c.ordinal;
    EXPECT_EQ(update(views::kConvertToManufacturing).enabled, c.convert) << c.ordinal;
  }
  // The layout part's section holds items on the layout layer only.
  EXPECT_FALSE(engine::enginePartHasLayerContent(workspace, 3));
  EXPECT_FALSE(engine::enginePartHasLayerContent(workspace, 0));
  EXPECT_FALSE(engine::enginePartHasLayerContent(nullptr, 1));
}

// Shown, the pane docks at the width the frame made it with (200), and its
// control window shows the button face round the tree.
TEST_F(CanvasViewTest, TheControlBarDocksAtItsMadeWidthOnTheButtonFace) {
  auto* view = dynamic_cast<views::CCanvasView*>(open(testkit::writeSampleCanvas(), "PANE.XCQ"));
  ASSERT_NE(view, nullptr);
  views::CCanvasControlBar* bar = views::FindCanvasControlBar(view);
  ASSERT_NE(bar, nullptr);
  view->GetOrCreateStage()->UpdateCanvasBar();
  pal_test::pump();
  ASSERT_TRUE(bar->IsVisible());
  CRect pane;
  bar->GetWindowRect(&pane);
  EXPECT_EQ(pane.Width(), 200);
  views::CCanvasControlWnd* window = bar->GetControlWindow();
  ASSERT_NE(window, nullptr);
  CRect client;
  window->GetClientRect(&client);
  CRect tree;
  window->Tree().GetWindowRect(&tree);
  POINT corner{tree.left, tree.top};
  window->ScreenToClient(&corner);
  tree = CRect(corner.x, corner.y, corner.x + tree.Width(), corner.y + tree.Height());
  // The tree is inset; the margin above it is the window's own face.
  ASSERT_GT(tree.top, 2);
  EXPECT_GT(tree.Width(), client.Width() / 2);
  auto* widget = static_cast<QWidget*>(window->nativeWidget());
  ASSERT_NE(widget, nullptr);
  const QImage shot = widget->grab().toImage();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const QColor expected(GetRValue(face), GetGValue(face), GetBValue(face));
  EXPECT_EQ(shot.pixelColor(client.Width() / 2, tree.top / 2), expected);
  EXPECT_EQ(shot.pixelColor(1, client.Height() - 1), expected);
}

}  // namespace canvas_view_test
}  // namespace
}  // namespace views_test
