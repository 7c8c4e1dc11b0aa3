// The layer rules of line types, the list of the layer selection, and the
// layer check a design view runs before one of its drawing tools starts:
// when it warns, what each answer of the warning and the selection does.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/app_entries.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/layers/layer_table.h"
#include "engine/session/engine_globals.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/resource_chain.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"
#include "ui/viewcore/tool_layer_options.h"
#include "ui/views/des_view.h"
#include "ui/views/layer_check.h"
#include "ui/views/layer_dialogs.h"
#include "ui/views/layer_rules.h"
#include "testkit/command_services.h"

namespace views {
namespace {
namespace layer_check_test {

// ---- the rules ----

TEST(LayerRules, AllowedClassesOfLineTypes) {
  struct Case {
    int lineType;
    bool art;
    std::vector<int> classes;  // besides 11, which every line type may use
  };
  const Case cases[] = {
      {1, false, {0, 1, 2, 19}},
      {0, true, {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 17, 19, 20, 21, 22, 23, 24, 25}},
      {207, false, {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 17, 19, 20, 21, 22}},
      {14, true, {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 17, 19, 20, 21, 22}},
      {10, false, {6, 19}},
      {11, false, {7}},
      {211, false, {0, 1, 2, 22, 23}},
      {85, false, {10, 14, 15}},
      {113, false, {9}},
      {205, false, {22, 23}},
      {212, false, {16}},
      {213, false, {18}},
      {263, false, {24}},
      {264, false, {25}},
      {300, false, {0, 1, 2}},
      {-4, false, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    AllowedClasses expected{};
    expected[11] = 1;
    for (int k : c.classes) expected[static_cast<size_t>(k)] = 1;
    AllowedClasses allowed{};
    allowed.fill(7);
    AllowedLayerClasses(c.lineType, c.art, allowed);
    EXPECT_EQ(allowed, expected) << "line type " << c.lineType;
  }
}

TEST(LayerRules, SuitableLineTypeForAClass) {
  struct Case {
    const char* what;
    int lineType, layerClass;
    bool forActivation;
    int expected;
  };
  const Case cases[] = {
      {"cut on the output class stays", 1, 13, false, 1},
      {"annotation on art panels", 0, 24, false, 262},
      {"annotation on art panels, activating", 0, 24, true, 0},
      {"print images on a 3D guide, activating", 14, 23, true, 205},
      {"annotation 2 on a cross-section, activating", 207, 19, true, 1},
      {"annotation 2 on a cross-section", 207, 19, false, 207},
      {"99 on dimensions", 99, 3, false, 99},
      {"99 on dimensions, activating", 99, 3, true, 0},
      {"class 98 keeps it", 11, 98, false, 11},
      {"negative class keeps it", 11, -1, false, 11},
      {"glue class keeps it", 11, 22, false, 11},
      {"bleed on the main design", 11, 0, false, 1},
      {"cut on print registration", 1, 6, false, 10},
      {"cut on graphics", 1, 8, false, 14},
      {"cut on a die board without a document", 1, 9, false, 103},
      {"cut on coating 2", 1, 14, false, 85},
      {"cut on inside bleed", 1, 16, false, 212},
      {"cut on inside coating", 1, 18, false, 213},
      {"cut on Varigraph", 1, 25, false, 264},
      {"cut on outside bleed", 1, 7, false, 11},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SuitableLineType(nullptr, c.lineType, c.layerClass, c.forActivation), c.expected) << c.what;
}

TEST(LayerRules, OnlyTheListedToolsAreChecked) {
  for (int id : {25528, 25536, 25538, 25540, 25696, 25697, 25816, 25819}) EXPECT_TRUE(IsLayerCheckedDrawingTool(id)) << id;
  for (int id : {25527, 25537, 25541, 25695, 25698, 25815, 25820, 25569}) EXPECT_FALSE(IsLayerCheckedDrawingTool(id)) << id;
}

// ---- the list ----

TEST(EnableItemList, LockedItemsAreMarkedAndNeverSelected) {
  pal::resourceTable().strings[24557] = "(locked)";
  pal::res::resourceChain().program.strings[24557] = "(locked)";
  CEnableItemListBox list;
  list.AddItem("A", true);
  list.AddItem("B", false);
  list.AddItem("C", true);
  EXPECT_EQ(list.GetText(1), "B (locked)");
  EXPECT_EQ(list.GetText(0), "A");
  EXPECT_FALSE(list.IsCurSelEnabled());

  list.OnKeyDown(VK_DOWN);  // nothing selected: the first enabled item
  EXPECT_EQ(list.GetCurSel(), 0);
  list.OnKeyDown(VK_DOWN);  // over the locked one
  EXPECT_EQ(list.GetCurSel(), 2);
  list.OnKeyDown(VK_DOWN);  // nothing after: stays
  EXPECT_EQ(list.GetCurSel(), 2);
  list.OnKeyDown(VK_UP);
  EXPECT_EQ(list.GetCurSel(), 0);
  list.OnKeyDown(VK_UP);  // nothing before: stays
  EXPECT_EQ(list.GetCurSel(), 0);

  list.OnLButtonDown();
  list.OnLButtonUp(1, 20);  // a click on the locked item keeps the previous one
  EXPECT_EQ(list.GetCurSel(), 0);
  list.OnMouseMove(1);
  EXPECT_EQ(list.GetCurSel(), 0);
  list.OnMouseMove(2);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_TRUE(list.IsCurSelEnabled());
  list.OnLButtonUp(7, 0);  // below the items: nothing
  EXPECT_EQ(list.GetCurSel(), 2);
}

// ---- the check in a design view ----

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

// A design view that notes the tools it is asked to select.
class RecordingDesView : public CDesView {
  DECLARE_DYNCREATE(RecordingDesView)
 public:
  void SelectTool(int commandId, int flag) override { selected.push_back({commandId, flag}); }
  std::vector<std::pair<int, int>> selected;
};
IMPLEMENT_DYNCREATE(RecordingDesView, CDesView)

constexpr int kLineTool = 25528;
constexpr int kBleed = 11;

// A design opened in a design view of a (not started) application: the main
// design (class 0) and the layers O1 (outside bleed), O2 (outside bleed,
// locked), O3 (3D guide); the current layer is the main design.
struct LayerCheckTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(26112, "          ");  // the status bar's panes
    setString(26126, " ");
    // The stage bars' toolbars (the grain, side, units, layer and print-item buttons).
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    setString(12678, "\nDesign\nDesign\nTrevan Design (*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document");
    setString(20197, "Switch to line type %s");
    setString(32001, "Cut");
    setString(22128, "Main design");
    setString(24557, "(locked)");
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    // The undo steps the views' edits open and close.
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-layercheck-");
    app = std::make_unique<CWinAppEx>();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW));
    app->m_pMainWnd = frame;
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(RecordingDesView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
    view = openDesign();
    ASSERT_NE(view, nullptr);
    // The activation's stage selected the default tool: only the checks' own
    // selections count below.
    EXPECT_EQ(view->selected, (std::vector<std::pair<int, int>>{{25569, 1}}));
    view->selected.clear();
    workspace = view->GetWorkspace();
    ASSERT_NE(workspace, nullptr);
    addLayer(7);
    addLayer(7);
    addLayer(23);
    workspace->overlayLocks[2] = 1;
    // The application object the check asks (not started): made last, so
    // it is the running application while the framework keeps the window.
    qnApp = std::make_unique<CQNApp>();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    qnApp.reset();
    app->m_pMainWnd = nullptr;  // the window went while the other object ran
    app.reset();
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }
  RecordingDesView* openDesign() {
    testkit::DesignWriter d("BOX");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50);
    const std::string path = (folder / "BOX.XRQ").string();
    testkit::writeFileBytes(path, testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()}));
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    return dynamic_cast<RecordingDesView*>(doc->views().front());
  }
  void addLayer(int layerClass) {
    engine::CurrentContextScope scope(workspace, nullptr);
    int n = 0;
    std::string name;
    nextNumber = static_cast<int16_t>(nextNumber + 100);
    ASSERT_TRUE(engine::newLayerSection(false, workspace, workspace->root, nextNumber,
                                        static_cast<int16_t>(layerClass), &n, &name));
  }
  void useLineType(int lineType) {
    uint32_t word = static_cast<uint16_t>(lineType);
    qnApp->ExchangeGeometryDefaults(word, kStore, view);
  }
  int lineType() { return GetCurrentLineType(view); }

  std::filesystem::path folder;
  std::unique_ptr<CWinAppEx> app;
  std::unique_ptr<CQNApp> qnApp;
  CMainFrame* frame = nullptr;
  RecordingDesView* view = nullptr;
  engine::EngineContext* workspace = nullptr;
  int16_t nextNumber = 1000;  // O1 is item 11.00, O2 12.00, O3 13.00
};

TEST_F(LayerCheckTest, NoQuestionForOtherToolsSuitedLayersOrABendOnAGuide) {
  pal_test::ModalScript script;  // any dialog fails the test
  useLineType(kBleed);
  EXPECT_TRUE(CheckLayerForTool(view, 25569));  // not a drawing tool
  useLineType(0);
  EXPECT_TRUE(CheckLayerForTool(view, kLineTool));  // annotation suits the main design
  useLineType(206);
  SetCurrentLayer(workspace, 3);
  ASSERT_EQ(workspace->currentLayer, 3);
  EXPECT_TRUE(CheckLayerForTool(view, kLineTool));
  EXPECT_TRUE(view->selected.empty());
}

TEST_F(LayerCheckTest, CancelRefusesAndSelectsTheStagesDefaultTool) {
  useLineType(kBleed);
  pal_test::ModalScript script;
  std::string suggestion;
  bool shown = false;
  script.expectDialog(12240, [&](CDialog& dialog) -> INT_PTR {
    auto& warning = dynamic_cast<CLayerWarningDlg&>(dialog);
    suggestion = warning.m_suggestionText;
    shown = warning.m_suggestionShown;
    return IDCANCEL;
  });
  EXPECT_FALSE(CheckLayerForTool(view, kLineTool));
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_TRUE(shown);
  EXPECT_EQ(suggestion, "Switch to line type Cut");
  ASSERT_EQ(view->selected.size(), 1u);
  EXPECT_EQ(view->selected[0], std::make_pair(25569, 0));
  // Through the view's own check, as the tool manager asks it.
  script.expectDialog(12240, [](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(CheckLayerForDrawingTool(view, kLineTool), 0);
}

TEST_F(LayerCheckTest, DoNotWarnWithCancelStillStartsAndSilencesLaterChecks) {
  useLineType(kBleed);
  pal_test::ModalScript script;
  script.expectDialog(12240, [](CDialog& dialog) -> INT_PTR {
    dynamic_cast<CLayerWarningDlg&>(dialog).m_doNotWarn = 1;
    return IDCANCEL;
  });
  EXPECT_TRUE(CheckLayerForTool(view, kLineTool));
  EXPECT_EQ(qnApp->m_layerWarning, 0);
  EXPECT_TRUE(CheckLayerForTool(view, 25530));  // no further dialog
  EXPECT_TRUE(view->selected.empty());
}

TEST_F(LayerCheckTest, ContinuingOrTakingTheSuggestionKeepsTheLineType) {
  useLineType(kBleed);
  pal_test::ModalScript script;
  for (int choice : {1, 2}) {
    script.expectDialog(12240, [choice](CDialog& dialog) -> INT_PTR {
      dynamic_cast<CLayerWarningDlg&>(dialog).m_choice = choice;
      return IDOK;
    });
    EXPECT_TRUE(CheckLayerForTool(view, kLineTool)) << choice;
    EXPECT_EQ(lineType(), kBleed);
    EXPECT_EQ(workspace->currentLayer, 0);
  }
}

TEST_F(LayerCheckTest, ChoosingAnotherLayerListsTheSuitedLayersAndActivatesTheChoice) {
  useLineType(kBleed);
  pal_test::ModalScript script;
  script.expectDialog(12240, [](CDialog&) -> INT_PTR { return IDOK; });  // choice 0
  std::vector<std::string> texts;
  int preselected = -2;
  int choice = -1;
  script.expectDialog(935, [&](CDialog& dialog) -> INT_PTR {
    auto& select = dynamic_cast<CLayerSelectDlg&>(dialog);
    for (int i = 0; i < select.m_list.GetCount(); ++i) texts.push_back(select.m_list.GetText(i));
    preselected = select.m_list.GetCurSel();
    choice = select.m_choice;
    select.m_list.OnKeyDown(VK_DOWN);  // the locked layer cannot be reached
    select.OnListNotify();
    select.OnOK();
    return IDCANCEL;  // OK has already ended the dialog
  });
  EXPECT_TRUE(CheckLayerForTool(view, kLineTool));
  EXPECT_EQ(script.pending(), 0u);
  ASSERT_EQ(texts.size(), 2u);  // the two bleed layers, the locked one marked
  EXPECT_EQ(texts[1].find("(locked)") != std::string::npos, true);
  EXPECT_EQ(texts[0].find("(locked)"), std::string::npos);
  EXPECT_EQ(preselected, 0);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(workspace->currentLayer, 1);
  EXPECT_TRUE(view->selected.empty());
}

TEST_F(LayerCheckTest, SelectionOkStaysOpenWithoutAnEnabledChoiceOrForANewLayer) {
  useLineType(kBleed);
  pal_test::ModalScript script;
  script.expectDialog(12240, [](CDialog&) -> INT_PTR { return IDOK; });
  bool endedOnLocked = true, endedOnNew = true, okOnLocked = true;
  script.expectDialog(935, [&](CDialog& dialog) -> INT_PTR {
    auto& select = dynamic_cast<CLayerSelectDlg&>(dialog);
    select.m_list.SetCurSel(1);  // the locked layer
    select.OnListNotify();
    okOnLocked = select.m_okEnabled;
    select.OnOK();
    endedOnLocked = select.ended();
    select.m_choice = 0;
    select.OnChoiceChanged();
    select.OnOK();
    endedOnNew = select.ended();
    return IDCANCEL;
  });
  EXPECT_FALSE(CheckLayerForTool(view, kLineTool));
  EXPECT_FALSE(okOnLocked);
  EXPECT_FALSE(endedOnLocked);
  EXPECT_FALSE(endedOnNew);
  EXPECT_EQ(workspace->currentLayer, 0);
  ASSERT_EQ(view->selected.size(), 1u);
}

}  // namespace layer_check_test
}  // namespace
}  // namespace views

namespace views {
namespace {
namespace layer_check_test {

TEST_F(LayerCheckTest, ClearingStaysOpenWhenRefusedOrWhenTheClearFails) {
  useLineType(kBleed);
  pal_test::ModalScript script;
  script.expectDialog(12240, [](CDialog&) -> INT_PTR { return IDOK; });
  bool endedOnNo = true, endedOnFailure = true, endedOnDoubleClickBelow = true;
  script.expectDialog(935, [&](CDialog& dialog) -> INT_PTR {
    auto& select = dynamic_cast<CLayerSelectDlg&>(dialog);
    select.m_clearBeforeUse = 1;
    select.OnChoiceChanged();
    select.OnOK();  // answered No
    endedOnNo = select.ended();
    select.OnOK();  // answered Yes; this workspace runs no delete command
    endedOnFailure = select.ended();
    // A double click below the last (and only selectable) row does nothing.
    select.m_list.SetCurSel(select.m_list.GetCount() - 1);
    select.m_list.OnLButtonUp(select.m_list.GetCount(), 500);
    select.OnListDoubleClick();
    endedOnDoubleClickBelow = select.ended();
    return IDCANCEL;
  });
  script.expectMessageBox("", IDNO);
  script.expectMessageBox("", IDYES);
  EXPECT_FALSE(CheckLayerForTool(view, kLineTool));
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FALSE(endedOnNo);
  EXPECT_FALSE(endedOnFailure);
  EXPECT_FALSE(endedOnDoubleClickBelow);
  EXPECT_EQ(workspace->currentLayer, 0);
}

}  // namespace layer_check_test
}  // namespace
}  // namespace views
