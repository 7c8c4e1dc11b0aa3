// The dialogs a design view opens for its print, board information and
// geometry information commands: what they show for a design, their OK and
// Cancel paths, the sheet layout and the plot command lines of printing,
// and a print job that writes the design into a PDF file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/geometry/line_items.h"
#include "engine/plot_output/style_sets.h"
#include "engine/session/engine_globals.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/plot_commands.h"
#include "engine/workspace_commands/section_commands.h"
#include "frontend/hint_entries.h"
#include "frontend/plot_entry.h"
#include "frontend/plot_option_entries.h"
#include "pal/printing.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/bare_resources.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/board_info_dlg.h"
#include "ui/views/design_info_dlg.h"
#include "ui/views/plot_wnd.h"
#include "ui/views/print_dlg.h"
#include "ui/views/print_items_dlg.h"
#include "ui/views/print_paper_page.h"
#include "ui/views/qn_view.h"
#include "testkit/command_services.h"

namespace views_test {
namespace {
namespace info_print_dialogs_test {

using views::CQNView;

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

// A 100 x 50 rectangle of cutting lines with its lower left corner at the origin.
std::vector<std::uint8_t> rectangleDesign() {
  constexpr int kLineTypeRecord = 209;
  constexpr int kCutLineType = 1;
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  return testkit::writeDesignWorkspace(d, {});
}

struct InfoDialogsTest : pal_test::App {
  pal_test::BareResources bare;  // this suite's resources are its own
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(26112, "          ");
    setString(26126, " ");
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    setString(12678, "\nDesign\nDesign\nTrevan Design (*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document");
    for (const auto& [id, text] : std::vector<std::pair<UINT, std::string>>{
             {22179, "sq in"}, {22180, "sq cm"}, {19363, "Line types"}, {19364, "Line types of the print item"},
             {23559, "Weight (g/m2)"}, {23560, "Cost per 1000 m2"}, {23561, "Cost per 1000 kg"},
             {22790, "Windows driver"}, {22057, "The default printer was not found."}, {9611, "Papers"}}) {
      setString(id, text);
    }
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    // The undo steps the views' edits open and close.
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    // The print dialog makes the root section current while it is open.
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("OLD")), &answerCommand);
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-info-");
    pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                          (folder / "registry-overlay.json").string());
    printers = std::make_shared<pal::FileSinkPrintBackend>((folder / "spool").string(),
                                                           std::vector<pal::PrinterInfo>{{"", "Office", ""}});
    std::filesystem::create_directories(folder / "spool");
    pal::setPrintBackend(printers);
    app = std::make_unique<CQNApp>();
    frame = new CMainFrame;
    if (!frame->LoadFrame(112, WS_OVERLAPPEDWINDOW)) frame = nullptr;  // a failed load deletes the frame
    ASSERT_NE(frame, nullptr);
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 640, 480);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(CQNView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    pal::setPrintBackend(nullptr);
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }
  CQNView* openDesign() {
    const std::string path = (folder / "BOX.XRQ").string();
    testkit::writeFileBytes(path, rectangleDesign());
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    auto* view = dynamic_cast<CQNView*>(doc->views().front());
    // A metric document unless a test says otherwise.
    if (view != nullptr) view->GetWorkspace()->unitFactor = 1.0f;
    return view;
  }
  engine::VariableWorkspace* variables(CQNView* view) { return &view->GetWorkspace()->variables.store; }
  void setNumber(CQNView* view, const std::string& name, float value) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      engine::defineVariable(variables(view), engine::engineStatus().statusCode, name.substr(0, dot + 1));
    engine::setNumberVariable(variables(view), engine::engineStatus().statusCode, name, value);
  }
  void setText(CQNView* view, const std::string& name, const std::string& text) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      engine::defineVariable(variables(view), engine::engineStatus().statusCode, name.substr(0, dot + 1));
    engine::setStringVariable(variables(view), engine::engineStatus().statusCode, name, text);
  }

  std::filesystem::path folder;
  std::shared_ptr<pal::FileSinkPrintBackend> printers;
  std::unique_ptr<CQNApp> app;
  CMainFrame* frame = nullptr;
};

// ---- board information ----

TEST(BoardInfoUnits, InchRecordsBecomeMetricAndMetricOnesStay) {
  engine::BoardInfoRecord board;
  board.calliper = 0.02f;
  board.additionalCost = 1.0f;
  board.weightPerArea = 1.0f;
  board.costPerArea = 2.0f;
  engine::BoardInfoRecord metric = board;
  views::ConvertBoardInfoUnits(board, 25.4);
  EXPECT_NEAR(board.calliper, 0.508f, 1e-6f);
  EXPECT_NEAR(board.additionalCost, 10.76391f, testkit::kRoundingTolerance);
  EXPECT_NEAR(board.weightPerArea, 4882.4277f, testkit::kChainedTolerance);
  EXPECT_NEAR(board.costPerArea, 21.52782f, testkit::kComputedTolerance);
  views::ConvertBoardInfoUnits(metric, 1.0);
  EXPECT_FLOAT_EQ(metric.calliper, 0.02f);
  EXPECT_FLOAT_EQ(metric.additionalCost, 1.0f);
}

TEST(BoardInfoUnits, TestValuesLoseTrailingZerosAndPoint) {
  EXPECT_EQ(views::FormatTestValue(200.0), "200");
  EXPECT_EQ(views::FormatTestValue(0.25), "0.25");
  EXPECT_EQ(views::FormatTestValue(0.0), "0");
}

TEST_F(InfoDialogsTest, BoardInformationShowsTheDesignsBoardReadOnly) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  setNumber(view, "DBREC.BOARD.KEYID", 12);
  setNumber(view, "DBREC.BOARD.STATUS", 1);
  setText(view, "BOARD.BDD$", "White lined chipboard");
  setText(view, "BOARD.BRD$", "WLC400");
  setText(view, "BOARD.FLU$", "E");
  setText(view, "BOARD.TST$", "T1");
  setNumber(view, "BOARD.CAL", 0.6f);
  setNumber(view, "BOARD.TEST", 0.25f);
  setNumber(view, "BOARD.WGHARA", 200000.0f);  // 200 g/m2
  setNumber(view, "BOARD.CSTARA", 100.0f);

  pal_test::ModalScript script;
  script.expectDialog(views::CBoardInfo::IDD, [&](CDialog& d) -> pal::INT_PTR {
    auto& dialog = dynamic_cast<views::CBoardInfo&>(d);
    EXPECT_EQ(dialog.m_description, "White lined chipboard");
    EXPECT_FALSE(dialog.m_descriptionEnabled);
    EXPECT_EQ(dialog.m_placementName, "GeneralBoardInfo");
    views::CBoardInfoSheet* sheet = dialog.Sheet();
    EXPECT_EQ(sheet->IsEditable(), 0);
    EXPECT_EQ(sheet->Pages().size(), 4u);  // the board has papers
    EXPECT_EQ(sheet->GetActivePage()->Text(1022), FormatLength(0.6, -1));
    sheet->SetActivePage(1);
    const views::CBoardPropertyPage* costs = sheet->GetActivePage();
    EXPECT_EQ(costs->Text(1853), FormatLength(200.0, -1));
    EXPECT_EQ(costs->Text(1852), "100.00");
    EXPECT_EQ(costs->Text(1851), "500.00");  // per 1000 kg
    EXPECT_EQ(costs->Text(3400), "Weight (g/m2)");
    sheet->SetActivePage(2);
    EXPECT_EQ(sheet->GetActivePage()->Text(1854), "0.25");
    EXPECT_EQ(sheet->GetActivePage()->Text(1857), "WLC400");
    EXPECT_FALSE(sheet->GetActivePage()->IsEnabled());
    return IDOK;
  });
  view->SendMessage(WM_COMMAND, views::kBoardInfoCommand, 0);
  EXPECT_EQ(script.pending(), 0u);
}

TEST_F(InfoDialogsTest, BoardSheetPagesFollowTheBoardAndItsEntries) {
  engine::BoardInfoRecord plain;
  engine::BoardInfoRecord papers;
  papers.flute = "C";
  views::CBoardInfoSheet sheet("Board info", &plain, 0, true, false);
  EXPECT_FALSE(sheet.HasPapersPage());
  sheet.SetActivePage(2);
  EXPECT_FALSE(sheet.GetActivePage()->IsShown(1854));  // no papers: no test value
  sheet.SetBoard(&papers, 0);
  EXPECT_TRUE(sheet.HasPapersPage());
  EXPECT_EQ(sheet.Pages().back()->TemplateId(), 331u);
  sheet.SetBoard(&plain, 0);
  EXPECT_FALSE(sheet.HasPapersPage());

  // Costs: 500 per 1000 kg of a 200 g/m2 board is 100 per 1000 m2; a weight
  // of 0 leaves the cost per area and shows no cost per weight.
  engine::BoardInfoRecord board;
  sheet.SetBoard(&board, 0);
  sheet.SetActivePage(1);
  views::CBoardPropertyPage* costs = sheet.GetActivePage();
  costs->OnValueCommitted(1853, 200.0);
  costs->OnValueCommitted(1851, 500.0);
  EXPECT_FLOAT_EQ(board.weightPerArea, 200000.0f);
  EXPECT_FLOAT_EQ(board.costPerArea, 100.0f);
  EXPECT_EQ(costs->Text(1852), "100.00");
  costs->OnValueCommitted(1853, 0.0);
  EXPECT_FLOAT_EQ(board.costPerArea, 100.0f);
  EXPECT_EQ(costs->Text(1851), "0.00");
}

// ---- geometry information ----

TEST_F(InfoDialogsTest, GeometryInformationOfAMetricRectangle) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  pal_test::ModalScript script;
  script.expectDialog(views::CDesignInfoDlg::IDD, [&](CDialog& d) -> pal::INT_PTR {
    auto& dialog = dynamic_cast<views::CDesignInfoDlg&>(d);
    EXPECT_EQ(dialog.Text(2436), "50.0000");  // 5000 mm2 in square centimetres
    EXPECT_EQ(dialog.Text(2437), "50.0000");
    EXPECT_EQ(dialog.Text(2439), "0.0000");
    EXPECT_EQ(dialog.Text(2438), "50.0000");
    EXPECT_EQ(dialog.Text(2440), "0.0000");
    EXPECT_FALSE(dialog.IsCalculateShown());
    EXPECT_EQ(dialog.Text(6074), "sq cm");
    EXPECT_EQ(dialog.Text(2441), "0.00 % ");
    EXPECT_EQ(dialog.Text(6072), "Line types");
    EXPECT_EQ(dialog.Text(7780), FormatLength(0.0, -1));
    EXPECT_EQ(dialog.Text(7626), dialog.Text(2446));  // only cuts
    EXPECT_EQ(dialog.Text(2448), FormatLength(0.0, -1));
    EXPECT_FALSE(dialog.m_rows.empty());
    return IDCANCEL;
  });
  view->SendMessage(WM_COMMAND, views::kDesignInfoCommand, 0);
  // An inch document shows square inches.
  view->GetWorkspace()->unitFactor = 25.4f;
  script.expectDialog(views::CDesignInfoDlg::IDD, [&](CDialog& d) -> pal::INT_PTR {
    auto& dialog = dynamic_cast<views::CDesignInfoDlg&>(d);
    EXPECT_EQ(dialog.Text(6074), "sq in");
    EXPECT_EQ(dialog.Text(2436), "7.75002");  // 5000 / 645.16
    return IDOK;
  });
  view->SendMessage(WM_COMMAND, views::kDesignInfoCommand, 0);
  EXPECT_EQ(script.pending(), 0u);
}

// ---- print layout ----

// A print dialog over the view with a printable area of 200 x 200 and
// nothing rotated or mirrored.
struct Layout {
  explicit Layout(CQNView* view) {
    dialog.m_view = view;
    dialog.ResetForView();
    dialog.m_orientation = 0;
    dialog.m_paperSize = CCoord(200.0, 200.0);
    dialog.m_commandVerb = "plot prtman";
  }
  views::CPrintDlg dialog;
};

TEST_F(InfoDialogsTest, SheetsAreCountedFittedAndWindowedAcrossTheDesign) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  Layout layout(view);
  views::CPrintDlg& d = layout.dialog;
  int across = 0, down = 0;
  EXPECT_EQ(d.CountTiles(CCoord(300, 200), CCoord(200, 200), &across, &down), 2);
  EXPECT_EQ(across, 2);
  EXPECT_EQ(down, 1);
  EXPECT_EQ(d.CountTiles(CCoord(200, 200), CCoord(200, 200), &across, &down), 1);
  EXPECT_DOUBLE_EQ(d.FitScale(CCoord(400, 100), CCoord(200, 200)), 0.5);

  // Fit to one page: one sheet, the last sheet 1, the scale 2 (100 wide on 200).
  d.m_scaling = 0;
  d.UpdateScale();
  EXPECT_EQ(d.m_sheetCount, 1);
  EXPECT_EQ(d.m_lastSheet, 1);
  EXPECT_NEAR(d.GetScale(), 2.0, 1e-6);

  // Custom scale 3: 300 x 150 on 200 x 200 is 2 sheets across; the last
  // window of the row is cut at the design's right edge.
  d.m_scaling = 2;
  d.SetScale(3.0);
  d.UpdateScale();
  EXPECT_EQ(d.m_sheetCount, 2);
  const CFRect first = d.GetTileWindow(1, 1);
  const CFRect second = d.GetTileWindow(2, 1);
  EXPECT_NEAR(first.x2 - first.x1, 200.0 / 3.0, testkit::kChainedTolerance);
  EXPECT_NEAR(second.x2, 100.0f, testkit::kChainedTolerance);

  // A scale typed into its edit makes the scaling custom and resizes the output.
  d.m_scaling = 0;
  d.SetScale(1.5);
  EXPECT_EQ(d.OnValueEntered(1144, 0), 0);
  EXPECT_EQ(d.m_scaling, 2);
  EXPECT_EQ(d.m_outputSize, FormatSize(CCoord(150.0, 75.0)));

  // A horizontal stretch of 2 plots the design 200 wide at scale 1.
  d.SetScale(1.0);
  d.m_horizontalStretch = 2.0f;
  const CFRect plot = d.GetPlotRect();
  EXPECT_NEAR(plot.x2 - plot.x1, 200.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(plot.y1 - plot.y2, 50.0f, testkit::kChainedTolerance);
  // A scale below 0.001 gives nothing.
  d.SetScale(0.0005);
  const CFRect none = d.GetTileWindow(1, 1);
  EXPECT_EQ(none.x1, 0.0f);
  EXPECT_EQ(none.x2, 0.0f);
}

TEST_F(InfoDialogsTest, ThePlotCommandOfASheetReadsAsTheEngineTakesIt) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  Layout layout(view);
  views::CPrintDlg& d = layout.dialog;
  d.m_scaling = 1;
  d.UpdateScale();
  std::string options, style;
  view->GetPlotOptions(options, style);
  // Centred on both axes: the 100 x 50 design's corner lands at (50, 75).
  EXPECT_EQ(d.BuildTileCommand(1, 1), "plot prtman " + options + "  scale 1.00000  from 0.0000*#m 0.0000*#m  pos 50.0000*#m 75.0000*#m  win 0.0000*#m 0.0000*#m 100.0000*#m 50.0000*#m ");
  EXPECT_EQ(d.BuildTransformOptions(), " scale 1.00000");
  // The other side up mirrors; a stretch other than 1 is written out.
  d.m_sideUp = views::CPrintDlg::kOutsideUp;
  d.m_verticalStretch = 0.5f;
  EXPECT_EQ(d.BuildTransformOptions(), " neg x stretch 1.00000 0.50000 scale 1.00000");
  // The preview's command starts with "plot " and keeps the dialog's verb.
  EXPECT_EQ(d.BuildPlotCommand(1, 1).rfind("plot  ", 0), 0u);
  EXPECT_EQ(d.m_commandVerb, "plot prtman");
  // A plotting style name goes in as one quoted literal.
  d.m_plottingStyle = "Mono; DEL";
  EXPECT_NE(d.BuildTileCommand(1, 1).find(" sty \"Mono; DEL\""), std::string::npos);
}

// Records the sheets' command lines instead of printing them.
struct RecordingPrintDlg : views::CPrintDlg {
  int SendPlotCommand(const std::string& command, const std::string&, bool) override {
    sent.push_back(command);
    return 0;
  }
  std::vector<std::string> sent;
};

TEST_F(InfoDialogsTest, TheSheetRangeChoosesColumnsAndRowsInOrder) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  RecordingPrintDlg d;
  d.m_view = view;
  d.ResetForView();
  d.m_orientation = 0;
  d.m_commandVerb = "plot prtman";
  d.m_paperSize = CCoord(60.0, 30.0);  // 100 x 50 needs 2 across, 2 down
  d.m_scaling = 2;
  d.SetScale(1.0);
  d.UpdateScale();
  EXPECT_EQ(d.m_sheetCount, 4);
  d.m_firstSheet = 2;
  d.m_lastSheet = 3;
  d.m_copies = 3;
  ASSERT_TRUE(d.PrintAll(1));
  // Sheets 2 and 3 are (column 1, row 2) and (column 2, row 1), three copies each.
  const std::vector<std::string> expected = {d.BuildTileCommand(1, 2), d.BuildTileCommand(1, 2), d.BuildTileCommand(1, 2),
                                             d.BuildTileCommand(2, 1), d.BuildTileCommand(2, 1), d.BuildTileCommand(2, 1)};
  EXPECT_EQ(d.sent, expected);
  EXPECT_NE(d.sent[0], d.sent[3]);

  // The command dialog shows the first sheet's command and hands back the verb.
  pal_test::ModalScript script;
  script.expectDialog(views::CPrintCmdDlg::IDD, [&](CDialog& c) -> pal::INT_PTR {
    auto& command = dynamic_cast<views::CPrintCmdDlg&>(c);
    EXPECT_EQ(command.m_command, expected[0]);
    command.m_verb = "plot other";
    return IDOK;
  });
  d.OnCommandDlg();
  EXPECT_EQ(d.m_commandVerb, "plot other");

  // No copies: the exchange fails with its message and nothing is printed.
  d.m_copies = 0;
  script.expectMessageBox("Please enter a number bigger than 0", IDOK);
  EXPECT_FALSE(d.ValidateValues());

  // Last sheet 1 prints exactly one sheet whatever the layout needs.
  d.sent.clear();
  d.m_firstSheet = 1;
  d.m_lastSheet = 1;
  d.m_copies = 1;
  ASSERT_TRUE(d.PrintAll(1));
  ASSERT_EQ(d.sent.size(), 1u);
  EXPECT_EQ(d.sent[0], d.BuildTileCommand(1, 1));
}

// ---- printing ----

// A job started for a file keeps its pages there: the design drawn on the
// job's page between the start and the end of the job makes a one-page PDF.
TEST_F(InfoDialogsTest, APrintJobWritesTheDesignIntoItsPdfFile) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  pal::CPrintDialog setup(TRUE, 0);
  ASSERT_TRUE(setup.GetDefaults());
  EXPECT_EQ(setup.GetDeviceName(), "Office");
  const std::string pdf = (folder / "BOX.PDF").string();
  ASSERT_EQ(views::StartWindowsPrintJob(&setup, pdf, false), 0);
  pal::PrintDocument* document = setup.GetPrinterDC();
  ASSERT_NE(document, nullptr);
  ASSERT_GT(document->StartPage(), 0);
  engine::DesignPictureRequest request;
  request.width = 2000;
  request.height = 1000;
  EXPECT_EQ(engine::enginePlotDesignPicture(view->GetWorkspace(), view->GetPlotContext(), &document->dc(), request,
                                            nullptr),
            1);
  document->EndPage();
  views::EndWindowsPrintJob(&setup);
  EXPECT_EQ(setup.GetPrinterDC(), nullptr);

  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
  EXPECT_TRUE(printers->jobs().empty());  // kept in the file, not spooled
}

// The view's print command runs the application's one print dialog; OK asks
// for the file of each sheet (the document's title first) and runs the
// sheet's plot command in a job: the engine plots the design through the
// printer driver onto the job's page, and the job keeps its PDF in the file.
TEST_F(InfoDialogsTest, PrintToFileAsksForTheFileAndPrintsThroughThePlotCommand) {
  testkit::addCommandHandlers(engine::addPlotCommandHandlers);
  engine::registerPrinterDriver();
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  const std::string pdf = (folder / "BOX.PDF").string();
  std::vector<std::string> proposals;
  std::vector<std::string> boxes;
  bool ended = true;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::FileDialog) {
      proposals.push_back(request.fileDialog->fileName);
      request.fileDialog->paths = {pdf};
      return IDOK;
    }
    if (request.kind == pal::ModalKind::MessageBox) {
      boxes.push_back(request.text);
      return IDOK;
    }
    if (request.kind == pal::ModalKind::Dialog && request.templateId == views::CPrintDlg::IDD) {
      auto& dialog = dynamic_cast<views::CPrintDlg&>(*request.dialog);
      EXPECT_EQ(dialog.m_printerText, "Office");
      EXPECT_EQ(dialog.m_printerLabel, "Windows driver");
      EXPECT_EQ(dialog.m_sheetCount, 1);
      EXPECT_EQ(dialog.m_copies, 1);
      dialog.m_printToFile = 1;
      dialog.OnOK();
      ended = dialog.ended();
      dialog.OnCancel();
      return dialog.result();
    }
    ADD_FAILURE() << "unexpected modal " << request.className << request.text;
    return IDCANCEL;
  });
  view->SendMessage(WM_COMMAND, views::kPrintCommand, 0);
  pal::setModalHandler(previous);

  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0], "BOX");  // the document's title in upper case
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_TRUE(ended);
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
  EXPECT_TRUE(printers->jobs().empty());  // kept in the file, not spooled
  // The application keeps the dialog for the next print.
  EXPECT_NE(views::GetAppPrintDlg(), nullptr);
  EXPECT_EQ(views::GetAppPrintDlg()->m_printToFile, 1);
}

// While the dialog is open the root section is current; Cancel puts the
// view back in the nested section it was in.
TEST_F(InfoDialogsTest, ThePrintDialogPutsBackTheSectionItSaved) {
  testkit::addCommandHandlers(engine::addSectionCommandHandlers);
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->RunCommandLine("new A", nullptr), 1);
  ASSERT_EQ(view->RunCommandLine("section B", nullptr), 1);
  int error = 0;
  const std::string before = view->EvaluateText("#sec$", &error);
  ASSERT_EQ(error, 0);
  ASSERT_NE(before, ":");
  std::string during;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::Dialog && request.templateId == views::CPrintDlg::IDD) {
      int failed = 0;
      during = view->EvaluateText("#sec$", &failed);
      auto& dialog = dynamic_cast<views::CPrintDlg&>(*request.dialog);
      dialog.OnCancel();
      return dialog.result();
    }
    ADD_FAILURE() << "unexpected modal " << request.className << request.text;
    return IDCANCEL;
  });
  views::CPrintDlg dialog;
  dialog.Run(view);
  pal::setModalHandler(previous);
  EXPECT_EQ(during, ":");
  EXPECT_EQ(view->EvaluateText("#sec$", &error), before);
  EXPECT_EQ(error, 0);
}

// The "Printer..." button whose choice is cancelled leaves the dialog with
// the printer it had: its scale and orientation are worked out again without
// a printer's settings (they were read through none, and the dialog fell).
TEST_F(InfoDialogsTest, ACancelledPrinterChoiceKeepsThePrinterItHad) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  int setups = 0;
  std::string printer;
  bool rotated = true;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.className == "CPrintDialog") {
      ++setups;
      return IDCANCEL;
    }
    if (request.kind == pal::ModalKind::Dialog && request.templateId == views::CPrintDlg::IDD) {
      auto& dialog = dynamic_cast<views::CPrintDlg&>(*request.dialog);
      dialog.OnPrinter();
      printer = dialog.m_printerName;
      rotated = dialog.IsRotated();
      dialog.OnCancel();
      return dialog.result();
    }
    ADD_FAILURE() << "unexpected modal " << request.className << request.text;
    return IDCANCEL;
  });
  views::CPrintDlg dialog;
  dialog.Run(view);
  pal::setModalHandler(previous);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(printer, "Office");
  EXPECT_FALSE(rotated);
}

TEST_F(InfoDialogsTest, WithoutAnyPrinterThePrintDialogClosesAtOnce) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  pal::setPrintBackend(std::make_shared<pal::FileSinkPrintBackend>((folder / "spool").string(),
                                                                     std::vector<pal::PrinterInfo>{}));
  pal_test::ModalScript script;
  script.expectMessageBox("The default printer was not found.", IDOK);
  script.expectDialogClass("CPrintDialog", [](CDialog&) -> pal::INT_PTR { return IDCANCEL; });
  views::CPrintDlg dialog;
  dialog.Run(view);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_TRUE(dialog.ended());
  EXPECT_EQ(dialog.result(), IDCANCEL);
}

// ---- print items ----

TEST(PrintItemLists, WordsAreWholeNumbersAndOthersCountAsZero) {
  EXPECT_EQ(views::CPrintItems::ParseLayerList("  3 x 0  5 -2"), (std::vector<int>{3, 0, 0, 5, 0}));
  EXPECT_TRUE(views::CPrintItems::ParseLayerList("   ").empty());
}

TEST_F(InfoDialogsTest, PrintItemsChooseRenameAndCommitTheCurrentItem) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  setString(22128, "Main design");
  setNumber(view, "TYPES.NITEMS", 2);
  setText(view, "TYPES.I1.NAME$", "Die");
  setNumber(view, "TYPES.I1.ID", 1);
  setText(view, "TYPES.I1.OV$", "1");
  setText(view, "TYPES.I2.NAME$", "Print");
  setNumber(view, "TYPES.I2.ID", 2);
  setText(view, "TYPES.I2.OV$", "");
  setNumber(view, "TYPES.CITEM", 2);
  view->GetQNDocument()->SetModifiedFlag(FALSE);

  pal_test::ModalScript script;
  script.expectDialog(views::CPrintItems::IDD, [&](CDialog& d) -> pal::INT_PTR {
    auto& dialog = dynamic_cast<views::CPrintItems&>(d);
    EXPECT_EQ(dialog.m_items.size(), 2u);
    EXPECT_EQ(dialog.m_selected, 1);  // the current item
    EXPECT_EQ(dialog.m_name, "Print");
    EXPECT_FALSE(dialog.m_layerRows.empty());
    EXPECT_EQ(dialog.m_layerRows[0].name, "Main design");
    dialog.OnLayerRowClicked(0);  // the first row never toggles
    EXPECT_FALSE(dialog.m_layersChanged);
    dialog.OnKillFocusName("Print");  // the same name changes nothing
    EXPECT_FALSE(dialog.m_modified);
    dialog.OnKillFocusName("   ");  // a blank one neither
    EXPECT_EQ(dialog.m_items[1].name, "Print");
    dialog.OnSelChangeItem(0);
    EXPECT_EQ(dialog.m_name, "Die");
    dialog.OnKillFocusName("Cutting die");
    dialog.Commit();
    return dialog.result();
  });
  EXPECT_EQ(views::ShowPrintItems(*view), IDOK);
  EXPECT_EQ(script.pending(), 0u);

  std::string name;
  ASSERT_TRUE(engine::getStringVariableStd(variables(view), engine::engineStatus().statusCode,
                                           "TYPES.I1.NAME$", name));
  EXPECT_EQ(name, "Cutting die");
  float current = 0;
  ASSERT_TRUE(
      engine::getNumberVariable(variables(view), engine::engineStatus().statusCode, "TYPES.CITEM", current));
  EXPECT_EQ(current, 1.0f);
  EXPECT_TRUE(view->GetQNDocument()->IsModified());
}

// ---- the plot windows ----

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Whether some pixel within 2 of the window point of the design point is not white.
bool inkAt(const pal::RasterDc& dc, CGWnd& window, float x, float y) {
  const CCoord p = window.DesignToDevice(CCoord(x, y));
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if ((dc.GetPixel(int(p.x) + dx, int(p.y) + dy) & 0xFFFFFF) != kWhite) return true;
  return false;
}

int inkCount(const pal::RasterDc& dc, const CRect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += (dc.GetPixel(x, y) & 0xFFFFFF) != kWhite ? 1 : 0;
  return n;
}

// Answers every message box and keeps its text.
struct BoxRecorder {
  BoxRecorder() {
    previous = pal::setModalHandler([this](pal::ModalRequest& request) -> pal::INT_PTR {
      if (request.kind == pal::ModalKind::MessageBox) {
        boxes.push_back(request.text);
        return IDOK;
      }
      if (request.kind == pal::ModalKind::Dialog && onDialog) return onDialog(*request.dialog);
      ADD_FAILURE() << "unexpected modal " << request.className;
      return IDCANCEL;
    });
  }
  ~BoxRecorder() { pal::setModalHandler(previous); }
  pal::ModalHandler previous;
  std::function<pal::INT_PTR(CDialog&)> onDialog;
  std::vector<std::string> boxes;
};

// A plot window fits the design into itself on its own engine view: the
// document's view keeps its transform; blank or unbound it shows only the
// window colour.
TEST_F(InfoDialogsTest, APlotWindowFitsTheDesignOnItsOwnView) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  const engine::DeviceArea before = *view->GetDrawState();
  views::CQNPlotWnd plot;
  ASSERT_TRUE(plot.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 1167));
  pal::RasterDc unbound(300, 200, RGB(10, 20, 30));
  plot.PaintPlot(&unbound);
  EXPECT_EQ(inkCount(unbound, CRect(0, 0, 300, 200)), 0);

  plot.SetDocument(view->GetQNDocument(), 1, nullptr);
  ASSERT_TRUE(plot.IsLayoutValid());
  EXPECT_NEAR(plot.GetExtents().xmax - plot.GetExtents().xmin, 100.0f, testkit::kChainedTolerance);
  pal::RasterDc dc(300, 200, kWhite);
  plot.PaintPlot(&dc);
  EXPECT_TRUE(inkAt(dc, plot, 0, 0));
  EXPECT_TRUE(inkAt(dc, plot, 100, 50));
  EXPECT_FALSE(inkAt(dc, plot, 50, 25));
  EXPECT_EQ(plot.GetPlotContext() == view->GetPlotContext(), false);
  EXPECT_EQ(view->GetDrawState()->m11, before.m11);
  EXPECT_EQ(view->GetDrawState()->tx, before.tx);

  plot.SetBlank(1);
  EXPECT_FALSE(plot.IsLayoutValid());
  pal::RasterDc blank(300, 200, RGB(10, 20, 30));
  plot.PaintPlot(&blank);
  EXPECT_EQ(inkCount(blank, CRect(0, 0, 300, 200)), 0);
}

// The preview shows the page chosen in its list: the paper outline 2 pixels
// outside the page and the design only on that page's tile, never beyond
// the outline. The plot command of the page runs in the picture's own view
// (a failing one shows its error with the command and the picture still
// draws).
TEST_F(InfoDialogsTest, ThePreviewDrawsThePageChosenInsideItsPaper) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  Layout layout(view);
  views::CPrintDlg& d = layout.dialog;
  // Paper 60 x 30 with margins of 10: tiles of 40 x 10, so the 100 x 50
  // design at full size takes 3 pages across and 5 down.
  d.m_paperSize = CCoord(60.0, 30.0);
  d.m_marginLeft = d.m_marginRight = d.m_marginTop = d.m_marginBottom = 10.0f;
  d.m_scaling = 1;
  d.UpdateScale();
  ASSERT_EQ(d.m_sheetCount, 15);

  BoxRecorder modal;
  int previews = 0;
  modal.onDialog = [&](CDialog& c) -> pal::INT_PTR {
    ++previews;
    auto& preview = dynamic_cast<views::CPreviewDlg&>(c);
    EXPECT_EQ(preview.m_pages.size(), 15u);
    EXPECT_EQ(preview.m_pages.back(), "15");
    views::CPreviewPlot& picture = preview.m_picture;
    EXPECT_NE(picture.GetSafeHwnd(), nullptr);
    EXPECT_EQ(picture.GetFlatDraw(), 1);
    CRect client;
    picture.GetClientRect(&client);
    EXPECT_GT(client.Width(), 100);

    // Page 1: the design's bottom line shows on the tile (x 0..40) and not
    // on the paper beyond it.
    pal::RasterDc first(client.Width(), client.Height(), kWhite);
    picture.PaintPlot(&first);
    EXPECT_TRUE(picture.IsLayoutValid());
    const CRect paper = picture.m_paperPixels;
    const CRect clip = picture.m_clipPixels;
    EXPECT_GT(inkCount(first, CRect(paper.left, paper.top, paper.right, paper.top + 1)), paper.Width() / 2);
    EXPECT_TRUE(inkAt(first, picture, 20, 0));
    EXPECT_TRUE(inkAt(first, picture, 0, 5));
    EXPECT_FALSE(inkAt(first, picture, 47, 0));
    EXPECT_GE(clip.left, paper.left);
    EXPECT_LE(clip.right, paper.right);
    EXPECT_GE(clip.top, paper.top);
    EXPECT_LE(clip.bottom, paper.bottom);
    EXPECT_LT(clip.Width(), paper.Width());
    // Outside the paper outline nothing is drawn.
    EXPECT_EQ(inkCount(first, CRect(0, 0, client.Width(), paper.top)), 0);
    EXPECT_EQ(inkCount(first, CRect(paper.right, 0, client.Width(), client.Height())), 0);

    // Index 6 with 5 pages down is column 2, row 2: a tile inside the
    // rectangle, where no line passes.
    preview.OnSelChangePage(6);
    EXPECT_EQ(picture.m_pageColumn, 2);
    EXPECT_EQ(picture.m_pageRow, 2);
    EXPECT_FALSE(picture.IsLayoutValid());
    pal::RasterDc inner(client.Width(), client.Height(), kWhite);
    picture.PaintPlot(&inner);
    CRect inside = picture.m_paperPixels;
    inside.DeflateRect(1, 1);
    EXPECT_EQ(inkCount(inner, inside), 0);
    // Index 4 is column 1, row 5: the design's top line.
    preview.OnSelChangePage(4);
    EXPECT_EQ(picture.m_pageColumn, 1);
    EXPECT_EQ(picture.m_pageRow, 5);
    pal::RasterDc top(client.Width(), client.Height(), kWhite);
    picture.PaintPlot(&top);
    EXPECT_TRUE(inkAt(top, picture, 20, 50));
    return IDCANCEL;
  };
  d.OnPreview();
  EXPECT_EQ(previews, 1);
  // Until the engine plots pages itself, each page's command reports its
  // failure with the command text.
  for (const std::string& box : modal.boxes) EXPECT_NE(box.find("plot "), std::string::npos) << box;
}

TEST_F(InfoDialogsTest, ThumbnailsFitTheDesignWithTheirHighlightListsAndAWhiteBackground) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  views::CThumbnailPlot thumb(view->GetQNDocument(), view);
  EXPECT_FALSE(thumb.IsLayoutValid());  // no window yet
  ASSERT_TRUE(thumb.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, 1167));
  thumb.RecalcLayout();
  EXPECT_NEAR(thumb.GetExtents().xmin, 0.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(thumb.GetExtents().xmax, 100.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(thumb.GetExtents().ymax, 50.0f, testkit::kChainedTolerance);

  // A list reaching beyond the design widens the fit; with which 0 every list goes.
  engine::Item* reach = engine::makeLine(engine::Point2D{100, 50}, engine::Point2D{150, 80});
  thumb.SetItems(reach, 2);
  thumb.AddItems(reach, 2);
  thumb.SetItems(reach, 7);  // no such list: ignored
  ASSERT_NE(thumb.GetItems(2), nullptr);
  EXPECT_NE(thumb.GetItems(2), reach);  // a copy
  EXPECT_NE(thumb.GetItems(2)->next, nullptr);
  EXPECT_EQ(thumb.GetItems(1), nullptr);
  thumb.RecalcLayout();
  EXPECT_NEAR(thumb.GetExtents().xmax, 150.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(thumb.GetExtents().ymax, 80.0f, testkit::kChainedTolerance);
  pal::RasterDc lists(200, 200, kWhite);
  thumb.PaintPlot(&lists);
  const CCoord mid = thumb.DesignToDevice(CCoord(125, 65));
  bool red = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) red |= (lists.GetPixel(int(mid.x) + dx, int(mid.y) + dy) & 0xFFFFFF) == RGB(255, 0, 0);
  EXPECT_TRUE(red);
  thumb.SetItems(reach, 0);
  EXPECT_EQ(thumb.GetItems(2), nullptr);
  engine::engineFreeItemList(&reach);

  thumb.SetBackgroundColour(static_cast<COLORREF>(-1));
  pal::RasterDc dc(200, 200, RGB(10, 20, 30));
  EXPECT_TRUE(thumb.OnEraseBkgnd(&dc));
  EXPECT_EQ(dc.GetPixel(5, 5) & 0xFFFFFF, kWhite);
  thumb.PaintPlot(&dc);
  EXPECT_TRUE(inkAt(dc, thumb, 0, 0));
}

// ---- the print setup's paper page ----

struct PaperValues {
  CCoord paper{0, 0}, start{0, 0};
  float left = 0, right = 0, top = 0, bottom = 0, hStretch = 1, vStretch = 1;
  int hAlign = 1, vAlign = 1, construction = 0, side = 0;
  std::string style;
};

void setPage(views::CPrintPaperPage& page, CQNView* view, int readOnly, const PaperValues& v) {
  page.SetValues(view, readOnly, v.paper, v.left, v.right, v.top, v.bottom, v.start, v.hStretch, v.vStretch, v.hAlign,
                 v.vAlign, v.style, v.construction, v.side);
}

PaperValues getPage(const views::CPrintPaperPage& page) {
  PaperValues v;
  page.GetValues(v.paper, v.left, v.right, v.top, v.bottom, v.start, v.hStretch, v.vStretch, v.hAlign, v.vAlign,
                 v.style, v.construction, v.side);
  return v;
}

struct PaperPageTest : InfoDialogsTest {
  void SetUp() override {
    InfoDialogsTest::SetUp();
    bare.relink();
    ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded);
    for (const char* name : {"Mono", "Colour"}) {
      engine::StyleSet* replaced = engine::engineInsertPlottingStyle(engine::engineNewLegendList(name, false));
      if (replaced != nullptr) engine::engineFreePlottingStyle(replaced);
    }
  }
  void TearDown() override {
    for (const char* name : {"Mono", "Colour"}) {
      for (engine::StyleSet* style = engine::enginePlottingStyles(); style != nullptr; style = style->next) {
        if (style->name == name) {
          (void)engine::engineReleasePlottingStyle(nullptr, nullptr, style, nullptr);
          engine::engineRemovePlottingStyle(style);
          break;
        }
      }
    }
    engine::freeStyleRulePool();  // the rules of the removed styles wait there
    InfoDialogsTest::TearDown();
  }
  // Runs the page in its sheet; the script's body drives it.
  int runPage(views::CPrintPaperPage& page, const std::function<pal::INT_PTR(views::CPrintPaperPage&)>& body) {
    pal::CPropertySheet sheet("Print Setup");
    sheet.AddPage(&page);
    pal_test::ModalScript script;
    script.expectDialogClass("CPropertySheet", [&](CDialog& c) -> pal::INT_PTR {
      auto& open = dynamic_cast<pal::CPropertySheet&>(c);
      EXPECT_EQ(open.GetPage(0), &page);
      EXPECT_NE(page.GetSafeHwnd(), nullptr);
      return body(page);
    });
    return static_cast<int>(sheet.DoModal());
  }
};

// With a unit factor of 25.4 the page shows inches: 254 mm shows as 10, and
// an entered 11 comes back as 279.4. Each margin edit changes its own margin
// only; OK without changes gives every value back.
TEST_F(PaperPageTest, LengthsShowInTheViewsUnitsAndEachEditChangesItsOwnValue) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  view->GetWorkspace()->unitFactor = 25.4f;
  PaperValues in;
  in.paper = CCoord(254.0, 127.0);
  in.left = 2.54f, in.right = 5.08f, in.top = 7.62f, in.bottom = 10.16f;
  in.start = CCoord(25.4, 50.8);
  in.hStretch = 1.5f, in.vStretch = 0.5f, in.hAlign = 2, in.vAlign = 0, in.construction = 1;
  in.side = views::CPrintPaperPage::kInsideUp, in.style = "Colour";

  views::CPrintPaperPage unchanged;
  setPage(unchanged, view, 0, in);
  EXPECT_EQ(runPage(unchanged,
                    [](views::CPrintPaperPage& page) -> pal::INT_PTR {
                      EXPECT_NEAR(page.m_edits[views::CPrintPaperPage::kPaperWidth].value, 10.0,
                                  testkit::kRoundingTolerance);
                      EXPECT_NEAR(page.m_edits[views::CPrintPaperPage::kBottomMargin].value, 0.4,
                                  testkit::kRoundingTolerance);
                      EXPECT_EQ(page.m_positionSel, 3 * 2 + 2);  // bottom right
                      EXPECT_EQ(page.m_sideSel, 1);
                      EXPECT_EQ(page.m_styleEntries[size_t(page.m_styleSel)], "Colour");
                      EXPECT_EQ(page.m_positionEntries.size(), 9u);
                      return IDOK;
                    }),
            IDOK);
  const PaperValues same = getPage(unchanged);
  EXPECT_NEAR(same.paper.x, 254.0, testkit::kChainedTolerance);
  EXPECT_NEAR(same.start.y, 50.8, testkit::kChainedTolerance);
  EXPECT_NEAR(same.bottom, 10.16f, testkit::kChainedTolerance);
  EXPECT_EQ(same.hStretch, 1.5f);
  EXPECT_EQ(same.hAlign, 2);
  EXPECT_EQ(same.vAlign, 0);
  EXPECT_EQ(same.style, "Colour");
  EXPECT_EQ(same.side, views::CPrintPaperPage::kInsideUp);
  EXPECT_EQ(same.construction, 1);

  struct Case {
    UINT edit;
    float PaperValues::*field;
  };
  for (const Case& c : {Case{views::CPrintPaperPage::kLeftMargin, &PaperValues::left},
                        Case{views::CPrintPaperPage::kRightMargin, &PaperValues::right},
                        Case{views::CPrintPaperPage::kTopMargin, &PaperValues::top},
                        Case{views::CPrintPaperPage::kBottomMargin, &PaperValues::bottom}}) {
    views::CPrintPaperPage page;
    setPage(page, view, 0, in);
    runPage(page, [&](views::CPrintPaperPage& p) -> pal::INT_PTR {
      p.EnterValue(c.edit, 1.0);
      return IDOK;
    });
    const PaperValues out = getPage(page);
    for (float PaperValues::*margin : {&PaperValues::left, &PaperValues::right, &PaperValues::top, &PaperValues::bottom})
      EXPECT_NEAR(out.*margin, margin == c.field ? 25.4f : in.*margin, testkit::kChainedTolerance) << c.edit;
  }

  views::CPrintPaperPage wider;
  setPage(wider, view, 0, in);
  runPage(wider, [](views::CPrintPaperPage& p) -> pal::INT_PTR {
    p.EnterValue(views::CPrintPaperPage::kPaperWidth, 11.0);
    return IDOK;
  });
  EXPECT_NEAR(getPage(wider).paper.x, 279.4, testkit::kChainedTolerance);
}

// Positions map to alignments (entry 4 and entries out of range are the
// centre); alignments out of range show the first entry; side codes other
// than the two strings show as the default side; a style name not listed
// shows the first entry but comes back unchanged unless one is picked; a
// printer's page keeps its paper and margins.
// The entry the user picks in one of the page's combo boxes (none for -1).
void choose(CDialog& page, UINT comboId, int entry) {
  auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(comboId));
  ASSERT_NE(combo, nullptr) << comboId;
  (void)combo->SetCurSel(entry);
}

TEST_F(PaperPageTest, PositionsSidesStylesAndAPrintersReadOnlyPaper) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  PaperValues in;
  in.paper = CCoord(210.0, 297.0);
  in.hAlign = 5, in.vAlign = 1, in.side = 12345, in.style = "Unlisted";

  views::CPrintPaperPage page;
  setPage(page, view, 1, in);
  runPage(page, [](views::CPrintPaperPage& p) -> pal::INT_PTR {
    EXPECT_EQ(p.m_positionSel, 0);
    EXPECT_EQ(p.m_sideSel, 2);
    EXPECT_EQ(p.m_sideEntries.size(), 3u);
    if (p.m_sideEntries.size() != 3u) return IDCANCEL;
    EXPECT_EQ(p.m_sideEntries[0].second, views::CPrintPaperPage::kOutsideUp);
    EXPECT_EQ(p.m_sideEntries[2].second, 0);
    EXPECT_EQ(p.m_styleSel, 0);
    EXPECT_TRUE(p.m_edits[views::CPrintPaperPage::kPaperWidth].readOnly);
    EXPECT_FALSE(p.m_edits[views::CPrintPaperPage::kPaperWidth].attached);
    EXPECT_FALSE(p.m_edits[views::CPrintPaperPage::kStartX].readOnly);
    p.EnterValue(views::CPrintPaperPage::kPaperWidth, 999.0);  // refused
    p.EnterValue(views::CPrintPaperPage::kTopMargin, 9.0);     // refused
    p.EnterValue(views::CPrintPaperPage::kStartX, 4.0);
    struct Position {
      int entry, h, v;
    };
    for (const Position& c : {Position{0, 0, 2}, Position{4, 1, 1}, Position{5, 2, 1}, Position{7, 1, 0},
                              Position{12, 1, 1}, Position{-1, 1, 1}}) {
      // The entry chosen in the combo box (none for an index beyond its
      // list), then its notification (its window in lparam).
      auto* combo = dynamic_cast<CComboBox*>(p.GetDlgItem(views::CPrintPaperPage::kPositionCombo));
      EXPECT_NE(combo, nullptr);
      if (combo == nullptr) return IDCANCEL;
      (void)combo->SetCurSel(c.entry);
      p.SendMessage(WM_COMMAND, MAKEWPARAM(views::CPrintPaperPage::kPositionCombo, CBN_SELCHANGE), 1);
      EXPECT_EQ(p.m_horizontalAlignment, c.h) << c.entry;
      EXPECT_EQ(p.m_verticalAlignment, c.v) << c.entry;
    }
    choose(p, views::CPrintPaperPage::kPositionCombo, 3);
    p.OnSelChangePosition();
    choose(p, views::CPrintPaperPage::kSideCombo, 0);
    p.OnSelChangeSide();
    return IDOK;
  });
  PaperValues out = getPage(page);
  EXPECT_EQ(out.paper.x, 210.0f);
  EXPECT_EQ(out.top, 0.0f);
  EXPECT_EQ(out.start.x, 4.0f);
  EXPECT_EQ(out.hAlign, 0);
  EXPECT_EQ(out.vAlign, 1);
  EXPECT_EQ(out.side, views::CPrintPaperPage::kOutsideUp);
  EXPECT_EQ(out.style, "Unlisted");

  views::CPrintPaperPage picked;
  setPage(picked, view, 0, in);
  runPage(picked, [](views::CPrintPaperPage& p) -> pal::INT_PTR {
    choose(p, views::CPrintPaperPage::kStyleCombo, 1);
    p.OnSelChangeStyle();
    choose(p, views::CPrintPaperPage::kSideCombo, -1);
    p.OnSelChangeSide();
    return IDOK;
  });
  out = getPage(picked);
  EXPECT_EQ(out.style, picked.m_styleEntries[1]);
  EXPECT_EQ(out.side, 0);
}

// The print dialog's setup button: the sheet "Print Setup" with the paper
// page; OK takes its values and the sheets follow them, Cancel keeps the
// dialog's own. The printer's form gives the paper.
TEST_F(PaperPageTest, TheSetupButtonChangesTheSheetLayoutOnlyOnOk) {
  CQNView* view = openDesign();
  ASSERT_NE(view, nullptr);
  views::CPrintDlg d;
  d.m_view = view;
  d.ResetForView();
  d.m_printSetup = std::make_unique<pal::CPrintDialog>(TRUE, 0);
  d.m_printSetup->SelectPrinter("Office");
  d.m_printSetup->GetDevMode()->dmFormName = "Letter";
  ASSERT_TRUE(d.UseWindowsPrinter());
  // The printer's paper in whole millimetres (HORZSIZE, VERTSIZE).
  EXPECT_EQ(d.m_paperSize.x, 216.0f);
  EXPECT_EQ(d.m_paperSize.y, 279.0f);
  d.m_orientation = 0;
  d.m_scaling = 1;
  d.UpdateScale();
  ASSERT_EQ(d.m_sheetCount, 1);

  pal_test::ModalScript script;
  std::string caption;
  script.expectDialogClass("CPropertySheet", [&](CDialog& c) -> pal::INT_PTR {
    auto& sheet = dynamic_cast<pal::CPropertySheet&>(c);
    caption = sheet.GetCaption();
    auto* page = dynamic_cast<views::CPrintPaperPage*>(sheet.GetPage(0));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return IDCANCEL;
    EXPECT_EQ(page->m_readOnly, 1);  // a Windows printer's paper
    page->EnterValue(views::CPrintPaperPage::kHorizontalStretch, 3.0);
    return IDCANCEL;
  });
  // The setup button's command reaches the dialog's handler.
  EXPECT_TRUE(d.OnCmdMsg(1138, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(caption, "Print Setup");
  EXPECT_EQ(d.m_horizontalStretch, 1.0f);
  EXPECT_EQ(d.m_sheetCount, 1);

  script.expectDialogClass("CPropertySheet", [&](CDialog& c) -> pal::INT_PTR {
    auto* page = dynamic_cast<views::CPrintPaperPage*>(dynamic_cast<pal::CPropertySheet&>(c).GetPage(0));
    if (page != nullptr) page->EnterValue(views::CPrintPaperPage::kHorizontalStretch, 3.0);
    return IDOK;
  });
  d.OnSetup();
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(d.m_horizontalStretch, 3.0f);
  // 300 mm across on 215.9 mm of paper: two sheets.
  EXPECT_EQ(d.m_sheetCount, 2);
}

}  // namespace info_print_dialogs_test
}  // namespace
}  // namespace views_test
