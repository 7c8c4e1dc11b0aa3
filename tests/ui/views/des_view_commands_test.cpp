// The design view's commands in a main frame: grain and side through the
// stage bar, the die side and units with their stage-bar buttons, the
// construction lines, the snap and drafting switches around the tool's
// feedback, the dimension-format override, the structural orientation and
// the commands that give a design's dimensions and texts the property
// defaults.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "defaults/bridging_formula_table.h"
#include "defaults/defaults_services.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/app_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/dimension_change_entries.h"
#include "frontend/dimension_format_entries.h"
#include "frontend/document_entries.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/bare_resources.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "pal/resources/resource_chain.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/controls/check_box_warning.h"
#include "ui/controls/child_frame.h"
#include "ui/controls/stage_bar.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/documents/document_open.h"
#include "ui/viewcore/tool.h"
#include "ui/views/bridging_dlg.h"
#include "ui/views/des_view.h"
#include "ui/views/view_dialogs.h"
#include "testkit/command_services.h"

namespace {
namespace des_view_commands_test {

using views::CDesView;

// The command lines the engine was given, as the parser saw them.
std::vector<std::string>& lines() {
  // The list is a function-local static because the engine takes recordLine as a plain function
  // pointer, which can carry no state of its own. It outlives each test, so SetUp and open() clear
  // it before a test looks at it.
  static std::vector<std::string> seen;
  return seen;
}

void recordLine(const engine::CommandCall&) {
  const engine::ParserState& state = engine::parserState();
  // The command text begins at index 1 of the parser's buffer, so lineLength characters are copied
  // from there and not from the start.
  std::string text(state.commandLine.data() + 1, static_cast<size_t>(state.lineLength));
  // Trailing blanks are cut so that tests can compare whole lines. For a line of blanks alone
  // find_last_not_of gives npos, and npos + 1 wraps to 0, which erases everything.
  text.erase(text.find_last_not_of(' ') + 1);
  lines().push_back(text);
}

// Points the slot of each word at recordLine, so that the handler notes the line and does nothing
// else. Tests that use it check what was sent to the engine, not what the command would have
// changed. The words carry the engine's own mixed-case spelling, as in "CHAnge", and are turned
// into a slot through their command code.
void recordCommands(std::initializer_list<const char*> words) {
  for (const char* word : words)
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf(word)), &recordLine);
}

// Writes the text to both the resource table and the program module of the resource chain, so that
// a lookup through either one finds the same string.
void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

// A 100 x 50 rectangle in the main design's section "S", with a radius and
// a diameter dimension.
std::vector<std::uint8_t> dimensionedDesign() {
  testkit::DesignWriter d("BOX");
  d.open("S", 100, {0, 100, 0, 50});
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  // These two are the design's only dimensions, a radius and a diameter. Each one needs a suffix
  // change of its own, which is why the dimension defaults test expects three logged lines: one
  // for the layer and one for each of these.
  d.items().dimension(10, 10, 2, {10, 10, 20, 10, 0, 0, 0, 0, 0, 0, 10}, 0, "{V}");
  d.items().dimension(30, 10, 3, {30, 10, 40, 10, 0, 0, 0, 0, 0, 0, 20}, 0, "{V}");
  d.close();
  return testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()});
}

// A tool that notes the feedback calls it gets.
class NotingTool : public CTool {
 public:
  // Both kinds of call go into one list, so a test can check their order as well as their number.
  std::vector<std::string> calls;
  int GetCommandId() override { return 25520; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView*) override { return 1; }
  void ShowControls(int) override {}
  void EraseFeedback() override { calls.push_back("erase"); }
  void RedrawFeedback() override { calls.push_back("redraw"); }
};

// The design view noting the geometry lines it runs: the undoable ones and
// those logged inside an open undo step.
class NotingDesView : public CDesView {
  DECLARE_DYNCREATE(NotingDesView)
 public:
  // Each override notes its line before it hands over to CDesView, so a line is recorded even when
  // the base class then reports an error. The real work still runs, which lets a test compare
  // these lists with what the parser received.
  std::vector<std::string> undoable, logged;
  int steps = 0;
  int RunUndoableGeometry(const std::string& line, int drawNow, int recolor, int* error) override {
    undoable.push_back(line);
    return CDesView::RunUndoableGeometry(line, drawNow, recolor, error);
  }
  int BeginUndoStep(CQNPlotHint* hint) override {
    ++steps;
    return CDesView::BeginUndoStep(hint);
  }
  int LogGeometryCommand(CQNPlotHint* hint, const std::string& line, int* error) override {
    logged.push_back(line);
    return CDesView::LogGeometryCommand(hint, line, error);
  }
};
// The document template creates the view itself from the runtime class passed in SetUp, so this
// subclass needs its own dynamic-creation entry. open() relies on it when it casts the view to
// NotingDesView.
IMPLEMENT_DYNCREATE(NotingDesView, CDesView)

struct DesignCommands : pal_test::App {
  pal_test::BareResources bare;  // this suite's resources are its own
  // The order matters here. Strings and toolbars are in place before the frame loads, the registry
  // files are redirected before the application object exists, and the templates are registered
  // once there is a main window. The recorded lines are cleared last, so that nothing run during
  // start-up counts in a test.
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(26112, "          ");
    setString(26126, " ");
    // All these bars get the same ten commands. Among them are 2411 and 2412, the millimetre and
    // inch buttons that the units test looks for on the stage bar.
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    // The text follows the MFC document string, with its fields separated by line breaks. The
    // fifth field is the file extension, and .XRQ is the one that ties BOX.XRQ, written by open(),
    // to the design template.
    setString(12678, "\nDesign\nDesign\nTrevan Design (*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document");
    setString(12680, "\n3D\n3D\nTrevan 3D (*.X3Q)\n.X3Q\nTrevan.3d\nTrevan 3D document");
    setString(152, "\nCanvas\nCanvas\nTrevan canvas design (*.XCQ)\n.XCQ\nTrevalnix.Canvas\nTrevalnix canvas document");
    // The %s is filled with string 18499 or 18506, depending on which defaults are applied. The
    // dimension test compares the finished sentence, so these texts and its expectation must
    // change together.
    setString(18675, "Using this function changes the format of all visible %s in the current design. Continue?");
    setString(18499, "dimensions");
    setString(18506, "text items");
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    // Recording is set after the statement services have started, so that recordLine has the last
    // word on these four slots.
    recordCommands({"REStore", "EXEcute", "BEGINUNDO", "ENDUNDO"});
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-desview-");
    // All three registry files lie in the test's scratch folder, so settings written by a test
    // stay out of the user's own and disappear with the folder.
    pal::setRegistryFiles((folder / "user.json").string(), (folder / "machine.json").string(),
                          (folder / "overlay.json").string());
    app = std::make_unique<CQNApp>();
    frame = new CMainFrame;
    if (!frame->LoadFrame(112, WS_OVERLAPPEDWINDOW)) {
      frame = nullptr;  // the failed window deleted it
      FAIL() << "no main frame";
    }
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 640, 480);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(NotingDesView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
    lines().clear();
  }
  // The frame is destroyed and its messages are pumped while the application object still exists.
  // The folder goes after the application, since the registry files are kept in it. The frame is
  // null when LoadFrame failed, and then there is no window to destroy.
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }
  // Writes the bytes as BOX.XRQ, opens the file through the application and answers the document's
  // first view. The result is null when the document did not open, has no view, or has a view of
  // another class, so callers assert on it first. The lines that opening itself produced are
  // dropped.
  NotingDesView* open(const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder / "BOX.XRQ").string();
    testkit::writeFileBytes(path, bytes);
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    lines().clear();
    return dynamic_cast<NotingDesView*>(doc->views().front());
  }
  // With a null handler-info argument OnCmdMsg carries the command out instead of merely looking
  // up its handler. The result tells whether a handler took it.
  bool command(CDesView* view, int id) { return view->OnCmdMsg(static_cast<UINT>(id), CN_COMMAND, nullptr, nullptr); }
  // The recorded lines that start with the word, in any case.
  static std::vector<std::string> linesOf(const std::string& word) {
    std::vector<std::string> found;
    for (const std::string& line : lines()) {
      // Only the head of the line is raised to upper case, so the word must be given in upper
      // case. The match is on the start of the line: "UNDO" does not find a "BEGINUNDO" line, and
      // a line shorter than the word never matches.
      std::string head = line.substr(0, word.size());
      for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (head == word) found.push_back(line);
    }
    return found;
  }

  std::filesystem::path folder;
  std::unique_ptr<CQNApp> app;
  CMainFrame* frame = nullptr;
};

TEST_F(DesignCommands, GrainAndSideGoThroughTheActiveStageBar) {
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->ActiveStageBar(), nullptr);
  // Recording starts after the design is open, so the handlers for these two words are replaced
  // only for the commands under test.
  recordCommands({"GRAIN", "SIDE"});
  // Without a side variable every side request runs.
  (void)engine::engineDeleteVariable(view->GetWorkspace(), "SIDE");
  ASSERT_TRUE(command(view, 29727));
  ASSERT_FALSE(linesOf("GRAIN").empty());
  EXPECT_NE(linesOf("GRAIN").back().find(" ROTATE 90"), std::string::npos) << linesOf("GRAIN").back();
  // The lines are not cleared between the two turns, so back() is what picks out the line of the
  // second one.
  ASSERT_TRUE(command(view, 29728));
  EXPECT_NE(linesOf("GRAIN").back().find(" ROTATE -90"), std::string::npos) << linesOf("GRAIN").back();
  lines().clear();
  ASSERT_TRUE(command(view, 29729));
  EXPECT_EQ(linesOf("SIDE").size(), 1u);
  ASSERT_TRUE(command(view, 26009));
  EXPECT_EQ(linesOf("SIDE").size(), 2u) << "the current-side item changes the side as the bar's side button";
}

TEST_F(DesignCommands, DieSideCommandsAndTheUnitsButton) {
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  CStageBar* bar = view->ActiveStageBar();
  ASSERT_NE(bar, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  // The three commands run from a known state each time: up gives code 1, down gives 0, and the
  // change command then flips 0 to 1. Starting the flip from 0 shows that it really changed
  // something.
  ASSERT_TRUE(command(view, views::kKnifeUp));
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), 1);
  ASSERT_TRUE(command(view, views::kKnifeDown));
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), 0);
  ASSERT_TRUE(command(view, views::kChangeDieSide));
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), 1);
  EXPECT_EQ(linesOf("BEGINUNDO").size(), 1u) << "only the flip is an undo step";

  // The bar's units button follows a change of units.
  ASSERT_TRUE(view->ApplyUnitFactor(1.0f));
  EXPECT_GE(bar->CommandToIndex(2411), 0) << "the millimetre button";
  ASSERT_TRUE(view->ApplyUnitFactor(25.4f));
  EXPECT_GE(bar->CommandToIndex(2412), 0) << "the inch button";
}

TEST_F(DesignCommands, ConstructionLinesAreFlippedThroughTheFilterChoices) {
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  engine::EngineView* plot = view->GetPlotContext();
  // The starting state is read and not assumed. The first command must give its opposite, and the
  // second must bring it back.
  const bool before = view->IsConlinesShown();
  ASSERT_TRUE(command(view, views::kShowConlines));
  EXPECT_EQ(view->IsConlinesShown(), !before);
  // The rebuilt filter keeps the shown layer "S" as its item part.
  EXPECT_EQ(engine::engineDisplayedLayerNames(view->GetWorkspace(), plot), (std::vector<std::string>{"S"}));
  ASSERT_TRUE(command(view, views::kShowConlines));
  EXPECT_EQ(view->IsConlinesShown(), before);
}

TEST_F(DesignCommands, SnapAndDraftingSwitchesTouchTheToolsFeedback) {
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  NotingTool tool;
  view->GetToolManager()->SetCurrentTool(&tool);
  // The switches are compared with their earlier values because the application's defaults are not
  // fixed by this test. Only draftAssist is checked for a definite value after the drafting
  // switch.
  const int midpoints = app->GetSnapSettings().snapMiddlePoint;
  ASSERT_TRUE(command(view, 27769));
  EXPECT_NE(app->GetSnapSettings().snapMiddlePoint, midpoints);
  const int drafting = app->GetSnapSettings().autoHorizVert;
  ASSERT_TRUE(command(view, 28354));
  EXPECT_NE(app->GetSnapSettings().autoHorizVert, drafting);
  EXPECT_EQ(app->GetSnapSettings().draftAssist, 1);
  // The two commands together give exactly one redraw followed by one erase, so neither of them
  // may call the tool's feedback more often than that.
  EXPECT_EQ(tool.calls, (std::vector<std::string>{"redraw", "erase"}));
  // The tool lives on this test's stack, so the manager must let go of it before the test returns
  // and the view is closed in TearDown.
  view->GetToolManager()->SetCurrentTool(nullptr);
}

TEST_F(DesignCommands, TheDimensionFormatOverrideDialogSetsTheViewsFormat) {
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  engine::EngineView* plot = view->GetPlotContext();
  // The engine's record holds codes while the dialog works with list positions. Rounding 16 with
  // format 'F' must open as rounding position 2 and format position 2, and format position 3 must
  // come back as the character '`'.
  engine::DimFormatOverride record;
  record.rounding = 16;
  record.inchFormat = 'F';
  engine::engineSetDimensionFormatOverride(plot, 0, record);
  // The factor is 1 for millimetres and is compared with a small tolerance. For inches 25.4 - 1
  // gives 24.4, far above 0.005, so metric is false.
  const bool metric = view->GetUnitFactor() - 1.0f <= 0.005f;
  pal_test::ModalScript script;
  script.expectDialog(views::CDimFormatOvrrdDlg::IDD, [metric](CDialog& dialog) -> INT_PTR {
    auto& format = dynamic_cast<views::CDimFormatOvrrdDlg&>(dialog);
    EXPECT_EQ(format.m_inchFormat, 2) << "large fractions";
    EXPECT_EQ(format.m_rounding, 1);
    EXPECT_EQ(format.m_roundingIndex, 2) << "1/16";
    EXPECT_EQ(format.m_metric, metric);
    format.m_override = 1;
    format.m_unitIndex = 3;
    format.m_inchFormat = 3;
    format.m_roundingIndex = 3;
    format.m_consistent = 1;
    format.OnOK();
    return IDOK;
  });
  ASSERT_TRUE(command(view, 27077));
  EXPECT_EQ(script.pending(), 0u);
  engine::DimFormatOverride after;
  EXPECT_EQ(engine::engineGetDimensionFormatOverride(plot, &after), 1);
  EXPECT_EQ(after.unitType, 3);
  EXPECT_EQ(after.inchFormat, '`');
  EXPECT_EQ(after.rounding, 20);
  EXPECT_EQ(engine::engineGetConsistentDimensions(), 1);
  // The consistent-dimensions setting is global to the engine and not part of the view. It is put
  // back to 0 so that the Cancel check below starts from a known value and later tests do not
  // inherit the 1.
  engine::engineSetConsistentDimensions(0);

  // Cancel changes nothing.
  script.expectDialog(views::CDimFormatOvrrdDlg::IDD, [](CDialog&) -> INT_PTR { return IDCANCEL; });
  ASSERT_TRUE(command(view, 27077));
  EXPECT_EQ(engine::engineGetConsistentDimensions(), 0);
}

TEST_F(DesignCommands, StructuralOrientationTurnsAtOnceAndCancelTakesTheTurnsBack) {
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  recordCommands({"GRAIN", "SIDE", "UNDO"});
  (void)engine::engineDeleteVariable(view->GetWorkspace(), "SIDE");
  pal_test::ModalScript script;
  script.expectDialog(views::CStructOrientDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& orient = dynamic_cast<views::CStructOrientDlg&>(dialog);
    EXPECT_EQ(orient.m_side, 0) << "a design without a side opens with inside";
    EXPECT_EQ(orient.m_dieSide, -1);
    orient.OnTurnLeft();
    orient.OnTurnRight();
    // The dialog counts the turns made, not the resulting angle. Left and then right bring the
    // design back to where it was, yet the count is 2, and Cancel has to undo both.
    EXPECT_EQ(orient.m_rotations, 2);
    orient.OnCancel();
    return IDCANCEL;
  });
  ASSERT_TRUE(command(view, 26789));
  // Both GRAIN lines were sent while the dialog was still open, one for each turn. Cancel adds one
  // UNDO for each of them, and since the side was never confirmed no SIDE line is sent.
  EXPECT_EQ(linesOf("GRAIN").size(), 2u);
  EXPECT_EQ(linesOf("UNDO").size(), 2u) << "each turn taken back";
  EXPECT_TRUE(linesOf("SIDE").empty());

  lines().clear();
  script.expectDialog(views::CStructOrientDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& orient = dynamic_cast<views::CStructOrientDlg&>(dialog);
    orient.m_side = 0;
    orient.OnOK();
    return IDOK;
  });
  ASSERT_TRUE(command(view, 26789));
  ASSERT_EQ(linesOf("SIDE").size(), 1u) << "without a side variable OK still sets it";
  // The dialog's side 0, which is inside, is sent to the engine as 1.
  EXPECT_EQ(linesOf("SIDE").front(), "SIDE 1");
}

TEST_F(DesignCommands, ApplyingTheDimensionDefaultsAsksThenRunsSizeAndChangeCommands) {
  NotingDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  pal_test::ModalScript script;
  script.expectDialog(CCheckBoxWarning::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& warning = dynamic_cast<CCheckBoxWarning&>(dialog);
    EXPECT_EQ(warning.m_message,
              "Using this function changes the format of all visible dimensions in the current design. Continue?");
    return IDNO;
  });
  EXPECT_FALSE(view->ApplyPropertyDefaults(views::kApplyDimensionDefaults));
  EXPECT_TRUE(view->logged.empty()) << "No changes nothing";

  // Ticking the box and answering No: nothing now, and no question next time.
  script.expectDialog(CCheckBoxWarning::IDD, [](CDialog& dialog) -> INT_PTR {
    // The tick is kept although the answer is No: m_confirmDefaults drops to 0. That is why the
    // third call below runs with no dialog scripted for it.
    dynamic_cast<CCheckBoxWarning&>(dialog).m_check = 1;
    return IDNO;
  });
  EXPECT_FALSE(view->ApplyPropertyDefaults(views::kApplyDimensionDefaults));
  EXPECT_TRUE(view->logged.empty());
  EXPECT_EQ(app->m_confirmDefaults, 0);
  EXPECT_EQ(script.pending(), 0u);

  // The flag is cleared first so that the check at the end proves that applying the defaults
  // marked the document as modified.
  view->GetDocument()->SetModifiedFlag(FALSE);
  ASSERT_TRUE(view->ApplyPropertyDefaults(views::kApplyDimensionDefaults));
  // The built-in dimension defaults scale with the model, whose size this
  // edition cannot evaluate: no size command.
  EXPECT_TRUE(view->undoable.empty());
  // All three changes share one undo step, so a single undo can take the whole command back.
  EXPECT_EQ(view->steps, 1);
  ASSERT_EQ(view->logged.size(), 3u) << "the dimensions, then the radius and diameter suffixes";
  const std::string& change = view->logged[0];
  // A search with rfind limited to position 0 tests whether the line starts with the text. The
  // rest of the line is checked in pieces, which leaves out the values between them.
  EXPECT_EQ(change.rfind("CHANGE SEC : LAYER S DIM LEVEL 0 TO FONT 'HELVET.FT' 'Helvetica' SIZE DSIZE ORIENT 0.00", 0),
            0u)
      << change;
  EXPECT_NE(change.find(" HEADTYPE  1 HEADSIZE  5 SWIDTH "), std::string::npos) << change;
  EXPECT_NE(change.find("*#MSIZE POSTYPE 0 EXTLEN "), std::string::npos) << change;
  EXPECT_NE(change.find(" UNITTYPE 0  FORMAT "), std::string::npos) << change;
  // The suffix changes address single items through design and section, (:BOX:S,...), where the
  // first line changes the whole layer. The two lines must differ because each one names another
  // dimension.
  EXPECT_EQ(view->logged[1].rfind("CHANGE (:BOX:S,", 0), 0u) << view->logged[1];
  EXPECT_NE(view->logged[1].find(") LEVEL 0 TO RDSUFFIX 0"), std::string::npos) << view->logged[1];
  EXPECT_EQ(view->logged[2].rfind("CHANGE (:BOX:S,", 0), 0u) << view->logged[2];
  EXPECT_NE(view->logged[1], view->logged[2]) << "the radius and the diameter dimension";
  EXPECT_TRUE(view->GetDocument()->IsModified());
}

TEST_F(DesignCommands, ApplyingTheTextDefaultsSizesAndChangesTheTexts) {
  NotingDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  // With the question switched off the command runs at once, so this test needs no dialog script.
  app->m_confirmDefaults = 0;
  // The property folder starts from the application's text settings.
  TextSettings text;
  // The flag 1 fetches the application's settings and 0 stores them. Fetching first keeps the
  // fields that this test does not set.
  app->ExchangeTextDefaults(text, 1, nullptr);
  text.size = 2.54f;
  text.alignment = 4;
  text.defaultColour = 1;
  std::snprintf(text.fontName.data(), text.fontName.size(), "%s", "Helvetica");
  std::snprintf(text.systemFontName.data(), text.systemFontName.size(), "%s", "HELVET.FT");
  app->ExchangeTextDefaults(text, 0, nullptr);
  recordCommands({"CHAnge", "TSIZE"});
  ASSERT_TRUE(view->ApplyPropertyDefaults(views::kApplyTextDefaults));
  // The stored size of 2.54 mm is a tenth of an inch, written as ten hundredths: 2.54 / 25.4 * 100
  // = 10.
  EXPECT_EQ(view->undoable, (std::vector<std::string>{"TSIZE 10.000000*#I/100"}));
  ASSERT_EQ(view->logged.size(), 1u);
  EXPECT_EQ(view->logged[0].rfind("CHANGE SEC : LAYER S TEXT LEVEL 0 TO FONT `HELVET.FT` `Helvetica`  SIZE ", 0), 0u)
      << view->logged[0];
  EXPECT_NE(view->logged[0].find(" CENTER  CMYK 0 0 0 0 \"-\""), std::string::npos) << view->logged[0];
  // The engine took both.
  EXPECT_EQ(linesOf("TSIZE").size(), 1u);
  // The engine received the line exactly as the view logged it, so nothing was altered or cut on
  // the way to the parser.
  EXPECT_EQ(linesOf("CHANGE"), (std::vector<std::string>{view->logged[0]}));
}

TEST_F(DesignCommands, AStyleThatDisplaysOnlyTheFirstLayerMakesItCurrent) {
  NotingDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  const std::filesystem::path style = folder / "style.adf";
  const std::string text = "DEFAULTS\nPlotting Style\nLayersDisplayed=00000001\n\n_\n";
  ASSERT_TRUE(testkit::writeFileBytes(style.string(), std::vector<std::uint8_t>(text.begin(), text.end())));
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, defaults::kDefaultsRegistryKey, pal::KEY_ALL_ACCESS, &key), 0);
  defaults::WText path = platform::utf8StringToWide(style.string());
  ASSERT_EQ(platform::regStringValue(path, u"SYSTEMDFLT", key, true), 0);
  pal::RegCloseKey(key);
  // The paths of the defaults files are remembered once they are resolved. Without this reset the
  // new registry value could go unnoticed, and the reset at the end keeps this style file from
  // reaching the next test.
  defaults::resetResolvedDefaultsPaths();
  engine::EngineContext* workspace = view->GetWorkspace();
  // The current layer is kept both in the workspace field and in the CUROL variable. Both start at
  // 2, so finding 0 in each shows that PrepareDisplay updated the two together.
  workspace->currentLayer = 2;
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "CUROL", 2.0f));
  EXPECT_TRUE(view->PrepareDisplay());
  EXPECT_EQ(workspace->currentLayer, 0);
  // The value starts at -1 so that a read which left it untouched could not pass for layer 0.
  float layer = -1.0f;
  ASSERT_TRUE(engine::engineGetNumberVariable(workspace, "CUROL", layer));
  EXPECT_EQ(layer, 0.0f);
  defaults::resetResolvedDefaultsPaths();
}

TEST_F(DesignCommands, AnApplicationThatHasNotReadItsMouseSettingsKeepsTheWheelOff) {
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  const float scale = view->InputArea()->m11;
  POINT centre{100, 100};
  // WheelAt is given a screen position, so the client point is converted first. The 120 is one
  // notch of the wheel, enough to change the scale if the wheel were on.
  view->ClientToScreen(&centre);
  view->WheelAt(0, 120, CPoint(centre.x, centre.y));
  EXPECT_FLOAT_EQ(view->InputArea()->m11, scale) << "MBScrollOption is 0 until the start-up reads it";
  EXPECT_EQ(view->Input().LastWheelTick(), 0u);
}

TEST_F(DesignCommands, TheFullProductsCommandsHaveEntriesThatDoNothing) {
  NotingDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  recordCommands({"GRAIN", "SIDE", "CHAnge"});
  // Design view entries, then those of the common view.
  for (int id : {17500, 17999, 24898, 24999, 26952, 27052, 27402, 27701, 29738, 29741, 34000, 37999, 23368, 26192,
                 29707, 29725, 26056, 26044, 17000, 17499, 25721, 26099}) {
    // A true result means that some handler took the id. The empty line list afterwards shows that
    // none of them sent a GRAIN, SIDE or CHANGE command.
    EXPECT_TRUE(command(view, id)) << id;
  }
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(view->SendMessage(views::kViewQueryMessage, 1, 2), 0);
}

// The shared defaults hold a bridging table with two formulas (one of type
// 0), a tack-bridge table with one and a nick table with one in a folder.
void writeFormulaDefaults(const std::filesystem::path& folder) {
  defaults::CTrevalnixUserDefaults root{defaults::CTrevalnixUserDefaults::NoCatalogue{}};
  auto& bridging = root.Add<defaults::CBridgingDefaultsTable>(defaults::WText());
  auto& wide = bridging.Add<defaults::CBridgingDefaults>(u"Wide");
  engine::BridgeSettings record{};
  record.autoMode = 1;
  record.widths = {0.0f, 3.0f, 6.0f, 9.0f, 0.0f};
  record.lineCounts = {10.0f, 50.0f, 100.0f, 0.0f, 0.0f};
  wide.FromRecord(record);
  auto& off = bridging.Add<defaults::CBridgingDefaults>(u"Off");
  // The same record is used again with only autoMode changed. The formula "Wide" already took its
  // values, so it keeps mode 1 while "Off" gets mode 0 with the same widths and line counts.
  record.autoMode = 0;
  off.FromRecord(record);
  auto& tack = root.Add<defaults::CTackBridgeTable>(defaults::WText());
  auto& strip = tack.Add<defaults::CTackBridgeItem>(u"Strip");
  // The values are reached by their position in the item: child 0 is the distance and child 3 the
  // type, as the tack-bridge check reads them back later. The width and the side are left at the
  // item's own defaults.
  dynamic_cast<defaults::CNumDefault&>(*strip.children[0]).SetFloat(120.0f);
  dynamic_cast<defaults::CNumDefault&>(*strip.children[3]).SetFloat(2.0f);
  auto& nicks = root.Add<defaults::CNickFormulasTable>(defaults::WText());
  auto& board = nicks.Add<defaults::CNickFormulasTable>(u"Board");
  board.Add<defaults::CNickFormulaItem>(u"Fine");
  for (defaults::CDefaultContainer* node :
       std::initializer_list<defaults::CDefaultContainer*>{&root, &bridging, &wide, &off, &tack, &strip, &nicks, &board})
    node->inUse = true;
  // This is the "Fine" formula, marked through its parent because no reference to it was kept when
  // it was added.
  board.children[0]->inUse = true;
  const defaults::WText shared = platform::utf8StringToWide((folder / "shared.adf").string());
  ASSERT_EQ(root.SaveToFile(shared, 0), 0);
  // A table built alone finds its place in the files as the application's
  // tree placed it.
  defaults::clearLabelPathIndex();
  defaults::IndexLabelPaths(root);
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, defaults::kDefaultsRegistryKey, pal::KEY_ALL_ACCESS, &key),
            0);
  defaults::WText value = shared;
  ASSERT_EQ(platform::regStringValue(value, u"SYSTEMDFLT", key, true), 0);
  // The user's defaults are pointed at a path in the scratch folder where this function writes no
  // file, so the formulas come from the shared file.
  value = platform::utf8StringToWide((folder / "user.adf").string());
  ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
  pal::RegCloseKey(key);
  defaults::resetResolvedDefaultsPaths();
}

// Selects the tree item shown with the text (depth first); false when none.
bool selectShown(CTreeCtrl& tree, HTREEITEM item, const std::string& text) {
  // Walks the siblings and goes into each item's children before moving on to the next sibling.
  // The first item with the text decides the result, so a text shown twice selects the upper one.
  // A null item, as for a leaf's children, ends the search with false.
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    if (tree.GetItemText(item) == text) return tree.SelectItem(item) != FALSE;
    if (selectShown(tree, tree.GetChildItem(item), text)) return true;
  }
  return false;
}

std::string stringVariable(engine::EngineContext* workspace, const char* name) {
  std::string text;
  // A missing variable is given a text of its own, so a failed comparison shows whether the
  // variable was undefined or merely empty.
  return engine::engineGetStringVariable(workspace, name, text) ? text : std::string("<undefined>");
}

TEST_F(DesignCommands, TheFormulaCommandsWriteTheChosenFormulaIntoTheDesign) {
  // The dialog's template as the resource library has it.
  pal::res::DialogTemplate formulaDialog;
  formulaDialog.w = 187;
  formulaDialog.h = 149;
  formulaDialog.style = "DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU";
  formulaDialog.controls = {
      {"CONTROL", "", views::CBridgingDlg::kTree, 7, 7, 173, 115,
       "TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_HSCROLL",
       "SysTreeView32", ""},
      {"DEFPUSHBUTTON", "OK", IDOK, 33, 128, 58, 14, "", "", ""},
      {"PUSHBUTTON", "Cancel", IDCANCEL, 94, 128, 58, 14, "", "", ""}};
  // This suite brings its own resources, so the dialog's template must be put into the program
  // module before the first command opens it.
  pal::res::resourceChain().program.dialogs[views::CBridgingDlg::IDD] = formulaDialog;
  // The formulas are written and registered before the design is opened, so the view never works
  // with defaults resolved earlier.
  writeFormulaDefaults(folder);
  CDesView* view = open(dimensionedDesign());
  ASSERT_NE(view, nullptr);
  engine::EngineContext* ws = view->GetWorkspace();
  (void)engine::engineDeleteVariable(ws, "NICK.");
  (void)engine::engineDeleteVariable(ws, "TACK.");
  (void)engine::engineDeleteVariable(ws, "PSET.BRI$");
  pal_test::ModalScript script;

  // Bridging: OK on the table's folder stays open; the formula then goes in.
  script.expectDialog(views::CBridgingDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& dlg = dynamic_cast<views::CBridgingDlg&>(dialog);
    EXPECT_EQ(dlg.Tree().GetSelectedNode(), nullptr) << "the design names no formula yet";
    // The three nodes are the Bridging folder and its formulas Wide and Off. The tack and nick
    // tables of the same file are not shown for this command.
    EXPECT_EQ(dlg.Tree().GetCount(), 3u);
    EXPECT_TRUE(selectShown(dlg.Tree(), dlg.Tree().GetRootItem(), "Bridging"));
    dlg.OnOK();
    // The window handle still exists after OK on the folder, so a choice that is no formula does
    // not close the dialog. The second OK, on Wide, is the one that takes effect.
    EXPECT_NE(dlg.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(selectShown(dlg.Tree(), dlg.Tree().GetRootItem(), "Wide"));
    dlg.OnOK();
    return IDOK;
  });
  ASSERT_TRUE(command(view, 23366));
  EXPECT_EQ(script.pending(), 0u);
  const std::string widePath = stringVariable(ws, "PSET.BRI$");
  // The design stores the formula's place as the labels from the root down, joined with
  // backslashes. The next opening uses this text to find and select the formula again.
  EXPECT_EQ(widePath, "Defaults\\Bridging\\Wide");
  EXPECT_EQ(ws->bridgeSettings.autoMode, 1);
  EXPECT_EQ(ws->bridgeSettings.autoOn[0], 1);
  EXPECT_FLOAT_EQ(ws->bridgeSettings.widths[2], 6.0f);
  EXPECT_FLOAT_EQ(ws->bridgeSettings.lineCounts[1], 50.0f);

  // Opened again, the named formula is selected; a type-0 formula turns
  // automatic bridging off and is still named.
  script.expectDialog(views::CBridgingDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
    auto& dlg = dynamic_cast<views::CBridgingDlg&>(dialog);
    EXPECT_EQ(platform::wstringToUtf8(dlg.Tree().GetSelectedDisplayText()), "Wide");
    EXPECT_TRUE(selectShown(dlg.Tree(), dlg.Tree().GetRootItem(), "Off"));
    dlg.OnOK();
    return IDOK;
  });
  ASSERT_TRUE(command(view, 23366));
  EXPECT_EQ(stringVariable(ws, "PSET.BRI$"), "Defaults\\Bridging\\Off");
  // Both the mode and the on switch must fall to 0. The name is still written, so the design
  // remembers "Off" as a choice and not as the lack of one.
  EXPECT_EQ(ws->bridgeSettings.autoOn[0], 0);
  EXPECT_EQ(ws->bridgeSettings.autoMode, 0);

  // Tack bridges: the four values and the name.
  script.expectDialog(views::CBridgingDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& dlg = dynamic_cast<views::CBridgingDlg&>(dialog);
    EXPECT_TRUE(selectShown(dlg.Tree(), dlg.Tree().GetRootItem(), "Strip"));
    dlg.OnOK();
    return IDOK;
  });
  ASSERT_TRUE(command(view, 27054));
  EXPECT_EQ(stringVariable(ws, "TACK.NAME$"), "Defaults\\Tack Bridging\\Strip");
  defaults::TackBridgeRecord tack;
  ASSERT_EQ(views::ExchangeTackBridgeVariables(ws, tack, true), 1);
  EXPECT_FLOAT_EQ(tack.tackDistance, 120.0f);
  // The width was not set when the defaults were written, so this is the item's built-in value,
  // equal to 3/64 inch: 25.4 * 3 / 64 = 1.190625.
  EXPECT_FLOAT_EQ(tack.tackWidth, 1.190625f);
  EXPECT_EQ(tack.type, 2);
  EXPECT_EQ(tack.side, 0);

  // Nicks: a design that never had "NICK." gets the group and the name, and
  // values set earlier are dropped. Cancel changes nothing.
  script.expectDialog(views::CBridgingDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& dlg = dynamic_cast<views::CBridgingDlg&>(dialog);
    EXPECT_TRUE(selectShown(dlg.Tree(), dlg.Tree().GetRootItem(), "Fine"));
    return IDCANCEL;
  });
  ASSERT_TRUE(command(view, 27076));
  // The formula was selected before the dialog was cancelled, so this shows that selecting alone
  // writes nothing and that the group is created only on OK.
  EXPECT_FALSE(engine::engineIsVariableDefined(ws, "NICK."));
  auto pickFine = [](CDialog& dialog) -> INT_PTR {
    auto& dlg = dynamic_cast<views::CBridgingDlg&>(dialog);
    EXPECT_TRUE(selectShown(dlg.Tree(), dlg.Tree().GetRootItem(), "Fine"));
    dlg.OnOK();
    return IDOK;
  };
  script.expectDialog(views::CBridgingDlg::IDD, pickFine);
  ASSERT_TRUE(command(view, 27076));
  EXPECT_TRUE(engine::engineIsVariableDefined(ws, "NICK."));
  EXPECT_EQ(stringVariable(ws, "NICK.NAME$"), "Defaults\\Nick Formulas\\Board\\Fine");
  // An extra value is placed in the group by hand and the same formula is chosen again. The value
  // must be gone while the name is back, which shows that the group is emptied before it is
  // filled.
  ASSERT_TRUE(engine::engineCreateVariable(ws, "NICK.SIZE"));
  ASSERT_TRUE(engine::engineSetNumberVariable(ws, "NICK.SIZE", 0.5f));
  script.expectDialog(views::CBridgingDlg::IDD, pickFine);
  ASSERT_TRUE(command(view, 27076));
  EXPECT_FALSE(engine::engineIsVariableDefined(ws, "NICK.SIZE"));
  EXPECT_EQ(stringVariable(ws, "NICK.NAME$"), "Defaults\\Nick Formulas\\Board\\Fine");
  EXPECT_EQ(script.pending(), 0u);
  // The label index is shared by the whole program, so it is cleared here to keep this test's tree
  // from being found by later ones.
  defaults::clearLabelPathIndex();
}

}  // namespace des_view_commands_test
}  // namespace
