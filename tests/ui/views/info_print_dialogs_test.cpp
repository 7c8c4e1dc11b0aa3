// The dialogs a design view opens for its print, board information and
// geometry information commands: what they show for a design, their OK and
// Cancel paths, the sheet layout and the plot command lines of printing,
// and a print job that writes the design into a PDF file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/frontend/plot_entry.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "pal/printing.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/resource_chain.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/board_info_dlg.h"
#include "ui/views/design_info_dlg.h"
#include "ui/views/print_dlg.h"
#include "ui/views/print_items_dlg.h"
#include "ui/views/qn_view.h"

namespace views_test {
namespace {

using views::CQNView;

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

// A 100 x 50 rectangle of cutting lines with its lower left corner at the origin.
std::vector<std::uint8_t> rectangleDesign() {
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  return testkit::writeDesignWorkspace(d, {});
}

struct InfoDialogsTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(26112, "          ");
    setString(26126, " ");
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    setString(12678, "\nDesign\nDesign\nTrevan Design(*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document");
    for (const auto& [id, text] : std::vector<std::pair<UINT, std::string>>{
             {22179, "sq in"}, {22180, "sq cm"}, {19363, "Line types"}, {19364, "Line types of the print item"},
             {23559, "Weight (g/m2)"}, {23560, "Cost per 1000 m2"}, {23561, "Cost per 1000 kg"},
             {22790, "Windows driver"}, {22057, "The default printer was not found."}, {9611, "Papers"}}) {
      setString(id, text);
    }
    engine::clearCommandHandlers();
    engine::installStatementServices();
    engine::installCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    engine::installCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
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
    engine::clearCommandHandlers();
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
      engine::defineVariable(variables(view), name.substr(0, dot + 1));
    engine::setNumberVariable(variables(view), name, value);
  }
  void setText(CQNView* view, const std::string& name, const std::string& text) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      engine::defineVariable(variables(view), name.substr(0, dot + 1));
    engine::setStringVariable(variables(view), name, text);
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
  EXPECT_NEAR(board.additionalCost, 10.76391f, 1e-5f);
  EXPECT_NEAR(board.weightPerArea, 4882.4277f, 1e-3f);
  EXPECT_NEAR(board.costPerArea, 21.52782f, 1e-4f);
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
  EXPECT_NEAR(first.x2 - first.x1, 200.0 / 3.0, 1e-3);
  EXPECT_NEAR(second.x2, 100.0f, 1e-3f);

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
  EXPECT_NEAR(plot.x2 - plot.x1, 200.0f, 1e-3f);
  EXPECT_NEAR(plot.y1 - plot.y2, 50.0f, 1e-3f);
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
  views::CPrintDialog setup(0);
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
// sheet's plot command in a job. The engine has no plot command in this
// edition: its error is shown and the dialog stays open.
TEST_F(InfoDialogsTest, PrintToFileAsksForTheFileAndReportsTheEnginesAnswer) {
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
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("UICSYS"), std::string::npos);
  EXPECT_FALSE(ended);
  // The application keeps the dialog for the next print.
  EXPECT_NE(views::GetAppPrintDlg(), nullptr);
  EXPECT_EQ(views::GetAppPrintDlg()->m_printToFile, 1);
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
  ASSERT_TRUE(engine::getStringVariableStd(variables(view), "TYPES.I1.NAME$", name));
  EXPECT_EQ(name, "Cutting die");
  float current = 0;
  ASSERT_TRUE(engine::getNumberVariable(variables(view), "TYPES.CITEM", current));
  EXPECT_EQ(current, 1.0f);
  EXPECT_TRUE(view->GetQNDocument()->IsModified());
}

}  // namespace
}  // namespace views_test
