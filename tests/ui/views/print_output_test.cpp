// Printing the sample carton as a user does it: File > Print opens the
// application's print dialog on the view, OK prints every sheet through the
// engine's "plot prtman" command onto the print job of the chosen printer.
// The pages come out as PDF files (kept in the file printed to, or spooled
// to the printer); they are rendered with poppler's pdftoppm and the
// carton's lines are found on the page where the design and the chosen
// scale put them. Also: the printer's paper and margins, the profile, the
// preview's page commands, and the dialog's exchange with its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/plot_option_entries.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace_commands/plot_commands.h"
#include "pal/fonts/system_fonts.h"
#include "pal/printing.h"
#include "pal/win_error.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_print/print_setup.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"
#include "ui/views/print_dlg.h"
#include "ui/views/qn_view.h"
#include "testkit/command_services.h"

namespace views_test {
namespace {
namespace print_output_test {

namespace fs = std::filesystem;
using views::CPrintDlg;
using views::CQNView;

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool onPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A page rendered by pdftoppm as a grey picture, two pixels a millimetre.
struct Page {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> grey;
  bool dark(int x, int y) const { return grey[size_t(y) * size_t(width) + size_t(x)] < 200; }
};

constexpr double kPixelsPerMm = 2.0;  // pdftoppm at 50.8 dots per inch

bool renderPage(const fs::path& pdf, Page& page) {
  const fs::path stem = pdf.parent_path() / "page";
  const std::string command = "pdftoppm -r 50.8 -gray -singlefile '" + pdf.string() + "' '" + stem.string() + "'";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> page.width >> page.height >> maxValue;
  in.get();
  if (magic != "P5" || page.width <= 0 || page.height <= 0 || maxValue != 255) return false;
  page.grey.resize(size_t(page.width) * size_t(page.height));
  in.read(reinterpret_cast<char*>(page.grey.data()), std::streamsize(page.grey.size()));
  return bool(in);
}

// The centres of the straight lines of the page that run along one axis
// for at least `least` pixels, in page pixels from the left (columns) or
// from the top (rows).
std::vector<double> lineCentres(const Page& page, bool columns, int least) {
  const int across = columns ? page.width : page.height;
  const int along = columns ? page.height : page.width;
  std::vector<bool> line(size_t(across), false);
  for (int a = 0; a < across; ++a) {
    int run = 0;
    for (int b = 0; b < along && !line[size_t(a)]; ++b) {
      run = (columns ? page.dark(a, b) : page.dark(b, a)) ? run + 1 : 0;
      line[size_t(a)] = run >= least;
    }
  }
  std::vector<double> centres;
  for (int a = 0; a < across;) {
    if (!line[size_t(a)]) {
      ++a;
      continue;
    }
    const int first = a;
    while (a < across && line[size_t(a)]) ++a;
    centres.push_back((first + a - 1) / 2.0);
  }
  return centres;
}

struct PrintOutputTest : pal_test::App {
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(26112, "          ");
    setString(26126, " ");
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    setString(12678, "\nDesign\nDesign\nTrevan Design (*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document");
    setString(22790, "Windows driver");
    setString(22057, "The default printer was not found.");
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    testkit::addCommandHandlers(engine::addPlotCommandHandlers);
    engine::registerPrinterDriver();
    // The undo steps the views' edits open and close.
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    // The print dialog makes the root section current while it is open.
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("OLD")), &answerCommand);
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-print-");
    pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                          (folder / "registry-overlay.json").string());
    fs::create_directories(folder / "spool");
    printers = std::make_shared<pal::FileSinkPrintBackend>((folder / "spool").string(),
                                                           std::vector<pal::PrinterInfo>{{"", "Office", ""}});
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
    fs::remove_all(folder);
    pal_test::App::TearDown();
  }
  // The sample carton, metric.
  CQNView* openCarton() {
    const std::string path = (folder / "CARTON.XRQ").string();
    const std::vector<std::uint8_t> bytes = testkit::writeSampleCarton();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    auto* view = dynamic_cast<CQNView*>(doc->views().front());
    if (view != nullptr) view->GetWorkspace()->unitFactor = 1.0f;
    return view;
  }

  fs::path folder;
  std::shared_ptr<pal::FileSinkPrintBackend> printers;
  std::unique_ptr<CQNApp> app;
  CMainFrame* frame = nullptr;
};

// The carton on A4 at half size, centred: its verticals (design x 0, 60,
// 100, 160, 200) land 30, 20, 30 and 20 mm apart with the middle of the
// design's extents (x 100) in the middle of the page (105 mm); its
// horizontals (design y 0, 40, 120) 20 and 40 mm apart.
void expectHalfSizeCarton(const Page& page) {
  EXPECT_NEAR(page.width, 420, 1);  // 210 mm
  EXPECT_NEAR(page.height, 594, 1);  // 297 mm, rounded up by the renderer
  const std::vector<double> columns = lineCentres(page, true, 30);
  ASSERT_EQ(columns.size(), 5u);
  const double designX[] = {0, 60, 100, 160, 200};
  for (size_t k = 0; k < 5; ++k) {
    const double expected = (105.0 + (designX[k] - 100.0) * 0.5) * kPixelsPerMm;
    EXPECT_NEAR(columns[k], expected, 1.5) << "vertical " << k;
  }
  const std::vector<double> rows = lineCentres(page, false, 30);
  ASSERT_EQ(rows.size(), 3u);
  // From the top: design y 120, 40, 0.
  EXPECT_NEAR(rows[1] - rows[0], 80.0 * 0.5 * kPixelsPerMm, 1.5);
  EXPECT_NEAR(rows[2] - rows[1], 40.0 * 0.5 * kPixelsPerMm, 1.5);
  // The extents (y -20 with the text's foot, to 120) centred on the page
  // within the text's own box.
  const double top = (297.0 / 2 - (120.0 - 50.0) * 0.5) * kPixelsPerMm;
  EXPECT_NEAR(rows[0], top, 2.0 * kPixelsPerMm);
}

// File > Print of the view into the PDF file: the print dialog is set up by
// `adjust` and printed to a file with OK; the file dialog's proposals and
// the texts of the boxes shown are kept.
struct FilePrint {
  std::vector<std::string> proposals;
  std::vector<std::string> boxes;
};
FilePrint printToFile(CQNView* view, const fs::path& pdf, const std::function<void(CPrintDlg&)>& adjust) {
  FilePrint print;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::FileDialog) {
      print.proposals.push_back(request.fileDialog->fileName);
      request.fileDialog->paths = {pdf.string()};
      return IDOK;
    }
    if (request.kind == pal::ModalKind::MessageBox) {
      print.boxes.push_back(request.text);
      return IDOK;
    }
    if (request.kind == pal::ModalKind::Dialog && request.templateId == CPrintDlg::IDD) {
      auto& dialog = dynamic_cast<CPrintDlg&>(*request.dialog);
      adjust(dialog);
      dialog.m_printToFile = 1;
      dialog.CheckDlgButton(CPrintDlg::kPrintToFileCheck, BST_CHECKED);
      dialog.OnOK();
      return dialog.ended() ? dialog.result() : IDCANCEL;
    }
    ADD_FAILURE() << "unexpected modal " << request.className << request.text;
    return IDCANCEL;
  });
  view->SendMessage(WM_COMMAND, views::kPrintCommand, 0);
  pal::setModalHandler(previous);
  return print;
}

// What a poppler tool prints about the PDF file.
std::string popplerOutput(const std::string& tool, const fs::path& pdf) {
  const fs::path out = pdf.parent_path() / (tool + ".txt");
  const std::string command = tool + " '" + pdf.string() + "' " + (tool == "pdftotext" ? "'" + out.string() + "'" : "> '" + out.string() + "'");
  return std::system(command.c_str()) == 0 ? fileBytes(out) : std::string();
}

TEST_F(PrintOutputTest, FilePrintOfTheCartonToAPdfFileGivesItsPageAtTheScaleChosen) {
  if (!onPath("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  CQNView* view = openCarton();
  ASSERT_NE(view, nullptr);
  const fs::path pdf = folder / "CARTON.PDF";
  const FilePrint print = printToFile(view, pdf, [](CPrintDlg& dialog) {
    // The printer's A4 with half a millimetre where its form has no margin.
    EXPECT_EQ(dialog.m_paperSize.x, 210.0f);
    EXPECT_EQ(dialog.m_paperSize.y, 297.0f);
    EXPECT_EQ(dialog.m_marginLeft, 0.5f);
    EXPECT_TRUE(dialog.IsFitToPage());
    // Half size typed into the scale edit, printed into a file.
    dialog.SetScale(0.5);
    dialog.OnValueEntered(CPrintDlg::kScaleEdit, 0);
    EXPECT_TRUE(dialog.IsCustomScale());
    EXPECT_EQ(dialog.m_sheetCount, 1);
  });

  EXPECT_TRUE(print.boxes.empty()) << print.boxes.front();
  ASSERT_EQ(print.proposals.size(), 1u);
  EXPECT_EQ(print.proposals[0], "CARTON.PDF");  // the title in upper case as a PDF document
  EXPECT_TRUE(printers->jobs().empty());  // kept in the file
  EXPECT_EQ(engine::enginePreviewMode(), 0);
  ASSERT_EQ(fileBytes(pdf).rfind("%PDF", 0), 0u);
  Page page;
  ASSERT_TRUE(renderPage(pdf, page));
  expectHalfSizeCarton(page);
}

// Every text of the carton is on the printed page, and in the face the
// screen shows it in: upright texts in the built-in stroke font print as
// text in the screen's device font, not as strokes.
TEST_F(PrintOutputTest, ThePrintedCartonHoldsItsTextsInTheScreensFace) {
  if (!onPath("pdftotext") || !onPath("pdffonts")) GTEST_SKIP() << "poppler-utils is not installed";
  CQNView* view = openCarton();
  ASSERT_NE(view, nullptr);
  const fs::path pdf = folder / "CARTON.PDF";
  const FilePrint print = printToFile(view, pdf, [](CPrintDlg&) {});
  EXPECT_TRUE(print.boxes.empty()) << print.boxes.front();
  const std::string text = popplerOutput("pdftotext", pdf);
  EXPECT_NE(text.find("Tuck-end carton 60 x 40 x 120"), std::string::npos) << text;
  EXPECT_NE(text.find("Front"), std::string::npos) << text;
  const std::string fonts = popplerOutput("pdffonts", pdf);
  std::string face = pal::fonts::kDefaultFace;
  face.erase(std::remove(face.begin(), face.end(), ' '), face.end());
  EXPECT_NE(fonts.find(face), std::string::npos) << fonts;
}

// A machine whose spooler has no printer (or cannot be asked, as where no
// print system runs) still prints: the print dialog opens on the platform's
// PDF file printer, whose job asks for its file and keeps the page there.
TEST_F(PrintOutputTest, WithoutASpoolerPrinterTheCartonPrintsToAPdfFile) {
  if (!onPath("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  printers->setListFails(true);
  pal::setPrintBackend(std::make_shared<pal::PlatformPrintBackend>(printers));
  CQNView* view = openCarton();
  ASSERT_NE(view, nullptr);
  const fs::path pdf = folder / "CARTON.PDF";
  std::vector<std::string> proposals;
  std::vector<std::string> boxes;
  bool shown = false;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::FileDialog) {
      proposals.push_back(request.fileDialog->fileName);
      request.fileDialog->paths = {pdf.string()};
      return IDOK;
    }
    if (request.kind == pal::ModalKind::MessageBox) {
      boxes.push_back(request.text);
      return IDOK;
    }
    if (request.kind == pal::ModalKind::Dialog && request.templateId == CPrintDlg::IDD) {
      auto& dialog = dynamic_cast<CPrintDlg&>(*request.dialog);
      shown = true;
      EXPECT_EQ(dialog.m_printerText, pal::kPdfFilePrinter);
      EXPECT_EQ(dialog.m_paperSize.x, 210.0f);
      dialog.SetScale(0.5);
      dialog.OnValueEntered(CPrintDlg::kScaleEdit, 0);
      dialog.OnOK();
      return dialog.ended() ? dialog.result() : IDCANCEL;
    }
    ADD_FAILURE() << "unexpected modal " << request.className << request.text;
    return IDCANCEL;
  });
  view->SendMessage(WM_COMMAND, views::kPrintCommand, 0);
  pal::setModalHandler(previous);

  EXPECT_TRUE(shown);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(proposals, std::vector<std::string>{"CARTON.PDF"});
  EXPECT_TRUE(printers->jobs().empty());
  ASSERT_EQ(fileBytes(pdf).rfind("%PDF", 0), 0u);
  Page page;
  ASSERT_TRUE(renderPage(pdf, page));
  expectHalfSizeCarton(page);
}

// Without print to file every copy is a job for the printer: the spooler
// gets the page as a PDF (the file back end stands in for the print
// system; the product hands it to CUPS with "lp", which converts it).
TEST_F(PrintOutputTest, EachCopyGoesToThePrinterAsAJobOfItsOwn) {
  if (!onPath("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  CQNView* view = openCarton();
  ASSERT_NE(view, nullptr);
  pal_test::ModalScript script;
  script.expectDialog(CPrintDlg::IDD, [&](CDialog& d) -> pal::INT_PTR {
    auto& dialog = dynamic_cast<CPrintDlg&>(d);
    dialog.m_scaling = 2;
    dialog.SetScale(0.5);
    dialog.UpdateScale();
    dialog.m_copies = 2;
    // Typed into the copies edit, as OK reads it.
    dialog.SetDlgItemInt(CPrintDlg::kCopiesEdit, 2);
    dialog.OnOK();
    return dialog.result();
  });
  views::PrintView(*view);
  EXPECT_EQ(script.pending(), 0u);
  const auto jobs = printers->jobs();
  ASSERT_EQ(jobs.size(), 2u);
  for (const auto& job : jobs) {
    EXPECT_EQ(job.job.printer, "Office");
    EXPECT_EQ(job.job.documentName, "Trevalnix Plot");
    EXPECT_EQ(job.job.dataType, "PDF");  // converted for the printer by the print system
  }
  const fs::path spooled = folder / "spooled.pdf";
  fs::copy_file(jobs[1].job.spoolFile, spooled);
  Page page;
  ASSERT_TRUE(renderPage(spooled, page));
  expectHalfSizeCarton(page);
}

// The printer's form gives the paper as it lies and the margins; an edge
// the form leaves at 0 keeps half a millimetre. Landscape settings turn
// the paper.
TEST_F(PrintOutputTest, ThePrintersFormGivesPaperMarginsAndOrientation) {
  CQNView* view = openCarton();
  ASSERT_NE(view, nullptr);
  CPrintDlg d;
  d.m_view = view;
  d.ResetForView();
  d.m_printSetup = std::make_unique<pal::CPrintDialog>(TRUE, CPrintDlg::kSetupFlags);
  d.m_printSetup->SelectPrinter("Office");
  d.m_printSetup->GetDevMode()->dmFormName = "A5";
  d.m_printSetup->GetDevMode()->dmOrientation = pal::DMORIENT_LANDSCAPE;
  ASSERT_TRUE(d.UseWindowsPrinter());
  EXPECT_EQ(d.m_commandVerb, "plot prtman");
  EXPECT_EQ(d.m_printerText, "Office");
  EXPECT_EQ(d.m_printerLabel, "Windows driver");
  EXPECT_EQ(d.m_orientation, 1);
  EXPECT_EQ(d.m_paperSize.x, 210.0f);
  EXPECT_EQ(d.m_paperSize.y, 148.0f);
  for (float margin : {d.m_marginLeft, d.m_marginRight, d.m_marginTop, d.m_marginBottom}) EXPECT_EQ(margin, 0.5f);
  EXPECT_EQ(d.m_printerSettings, d.m_printSetup->GetDevMode());
  // With landscape settings the plot turns when landscape is chosen, as
  // with portrait ones.
  EXPECT_TRUE(d.IsRotated());
  d.m_orientation = 0;
  EXPECT_FALSE(d.IsRotated());
  d.m_printSetup->GetDevMode()->dmOrientation = pal::DMORIENT_PORTRAIT;
  EXPECT_FALSE(d.IsRotated());
  d.m_orientation = 1;
  EXPECT_TRUE(d.IsRotated());
  d.m_printSetup->GetDevMode()->dmOrientation = pal::DMORIENT_LANDSCAPE;

  // A form the printer does not offer leaves the margins at 0.
  d.m_printSetup->GetDevMode()->dmFormName = "No such form";
  ASSERT_TRUE(d.UseWindowsPrinter());
  EXPECT_EQ(d.m_marginLeft, 0.0f);
  EXPECT_EQ(d.m_marginTop, 0.0f);
}

// The forms of a printer: the size and the imageable area, thousandths of a
// millimetre, upright.
TEST_F(PrintOutputTest, AFormOfAPrinterHasItsSizeAndImageableArea) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(pal::OpenPrinter("Office", &printer));
  pal::FORM_INFO_1 form;
  ASSERT_TRUE(pal::GetForm(printer, "a4", 1, &form));
  EXPECT_EQ(form.pName, "A4");
  EXPECT_EQ(form.Size.cx, 210000);
  EXPECT_EQ(form.Size.cy, 297000);
  EXPECT_EQ(form.ImageableArea.left, 0);
  EXPECT_EQ(form.ImageableArea.right, 210000);
  EXPECT_FALSE(pal::GetForm(printer, "Q7", 1, &form));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_FORM_NAME);
  pal::ClosePrinter(printer);
  EXPECT_FALSE(pal::GetForm(nullptr, "A4", 1, &form));
}

// The profile keeps the settings under "Print": whole numbers and floats as
// 32-bit words, texts as strings; what is missing, or an empty text, leaves
// a field as it is.
TEST_F(PrintOutputTest, TheSettingsLastThroughTheProfile) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Trevan Zoreza", pal::KEY_ALL_ACCESS, &key),
            pal::ERROR_SUCCESS);
  CPrintDlg written;
  written.m_printerType = 0;
  written.m_printerName = "Office";
  written.m_camDriver = "";
  written.m_paperSize = CCoord(210.5, 297.25);
  written.m_marginTop = 3.5f;
  written.m_horizontalJustification = 2;
  written.m_verticalStretch = 0.75f;
  written.m_sideUp = CPrintDlg::kOutsideUp;
  written.m_orientation = 1;
  written.m_plottingStyle = "Mono";
  written.ExchangeProfile(key, 1);

  CPrintDlg read;
  read.m_camDriver = "PDF";  // an empty text stored: the field stays
  read.m_paperStart = CCoord(4.0, 5.0);
  read.ExchangeProfile(key, 0);
  EXPECT_EQ(read.m_printerName, "Office");
  EXPECT_EQ(read.m_camDriver, "PDF");
  EXPECT_EQ(read.m_paperSize.x, 210.5f);
  EXPECT_EQ(read.m_paperSize.y, 297.25f);
  EXPECT_EQ(read.m_marginTop, 3.5f);
  EXPECT_EQ(read.m_horizontalJustification, 2);
  EXPECT_EQ(read.m_verticalStretch, 0.75f);
  EXPECT_EQ(read.m_sideUp, CPrintDlg::kOutsideUp);
  EXPECT_EQ(read.m_orientation, 1);
  EXPECT_EQ(read.m_plottingStyle, "Mono");
  EXPECT_EQ(read.m_paperStart.x, 0.0f);

  pal::HKEY print = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(key, u"Print", 0, pal::KEY_READ, &print), pal::ERROR_SUCCESS);
  DWORD type = 0, size = 4;
  uint32_t word = 0;
  ASSERT_EQ(pal::RegQueryValueEx(print, u"CAM Paper Margin Top", &type, reinterpret_cast<BYTE*>(&word), &size),
            pal::ERROR_SUCCESS);
  EXPECT_EQ(type, pal::REG_DWORD);
  float bits = 0;
  std::memcpy(&bits, &word, 4);
  EXPECT_EQ(bits, 3.5f);
  pal::RegCloseKey(print);
  pal::RegCloseKey(key);
}

// The preview's pages are plotted by the engine with the print switch on:
// no page command fails, and the switch is off again when it closes.
TEST_F(PrintOutputTest, ThePreviewPlotsItsPagesWithThePrintSwitchOn) {
  CQNView* view = openCarton();
  ASSERT_NE(view, nullptr);
  CPrintDlg d;
  d.m_view = view;
  d.ResetForView();
  d.m_commandVerb = "plot prtman";
  d.m_orientation = 0;
  d.m_paperSize = CCoord(210.0, 297.0);
  d.m_scaling = 1;
  d.UpdateScale();
  std::vector<std::string> boxes;
  int previewMode = -1;
  bool drawn = false;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::MessageBox) {
      boxes.push_back(request.text);
      return IDOK;
    }
    if (request.kind == pal::ModalKind::Dialog && request.templateId == views::CPreviewDlg::IDD) {
      previewMode = engine::enginePreviewMode();
      auto& preview = dynamic_cast<views::CPreviewDlg&>(*request.dialog);
      CRect client;
      preview.m_picture.GetClientRect(&client);
      pal::RasterDc dc(client.Width(), client.Height(), RGB(255, 255, 255));
      preview.m_picture.PaintPlot(&dc);
      // The carton's left cut line (design x 0, y 80) is on the page.
      const CCoord p = preview.m_picture.DesignToDevice(CCoord(0, 80));
      for (int dx = -2; dx <= 2; ++dx) drawn |= (dc.GetPixel(int(p.x) + dx, int(p.y)) & 0xFFFFFF) != 0xFFFFFF;
      return IDCANCEL;
    }
    ADD_FAILURE() << "unexpected modal " << request.className;
    return IDCANCEL;
  });
  d.OnPreview();
  pal::setModalHandler(previous);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(previewMode, 1);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(engine::enginePreviewMode(), 0);
}

// Where the template's controls exist the dialog writes its fields into
// them and reads them back: radio groups, texts, a scale typed into its
// edit (which makes the scaling custom); a click on a radio button reaches
// the dialog's handler.
TEST_F(PrintOutputTest, TheDialogExchangesItsFieldsWithItsControls) {
  CQNView* view = openCarton();
  ASSERT_NE(view, nullptr);
  std::vector<std::unique_ptr<CWnd>> controls;
  pal_test::ModalScript script;
  script.expectDialog(CPrintDlg::IDD, [&](CDialog& d) -> pal::INT_PTR {
    auto& dialog = dynamic_cast<CPrintDlg&>(d);
    int y = 0;
    for (UINT id : {1152u, 1153u, 1154u}) {
      auto button = std::make_unique<CButton>();
      EXPECT_TRUE(button->Create("", BS_AUTORADIOBUTTON | WS_VISIBLE | (id == 1152 ? WS_GROUP : 0),
                                 CRect(0, y, 80, y + 16), &dialog, id));
      y += 20;
      controls.push_back(std::move(button));
    }
    for (UINT id : {CPrintDlg::kScaleEdit, CPrintDlg::kOutputSizeText, CPrintDlg::kCopiesEdit}) {
      auto text = std::make_unique<CStatic>();
      EXPECT_TRUE(text->Create("", WS_VISIBLE, CRect(100, y, 200, y + 16), &dialog, id));
      y += 20;
      controls.push_back(std::move(text));
    }
    EXPECT_TRUE(dialog.UpdateControls(false));
    EXPECT_EQ(dialog.GetDlgItem(1152)->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(dialog.GetDlgItem(CPrintDlg::kOutputSizeText)->GetWindowText(), dialog.m_outputSize);
    EXPECT_EQ(dialog.GetDlgItem(CPrintDlg::kScaleEdit)->GetWindowText(), FormatNumber(dialog.GetScale(), 'D', 2));
    EXPECT_EQ(dialog.GetDlgItem(CPrintDlg::kCopiesEdit)->GetWindowText(), "1");
    // Full size clicked.
    dialog.GetDlgItem(1153)->SendMessage(BM_CLICK);
    EXPECT_TRUE(dialog.IsFullSize());
    EXPECT_DOUBLE_EQ(dialog.GetScale(), 1.0);
    EXPECT_EQ(dialog.GetDlgItem(1152)->SendMessage(BM_GETCHECK), BST_UNCHECKED);
    // A scale typed: custom, and the output size follows.
    dialog.GetDlgItem(CPrintDlg::kScaleEdit)->SetWindowText("1/4");
    EXPECT_TRUE(dialog.UpdateControls(true));
    EXPECT_TRUE(dialog.IsCustomScale());
    EXPECT_DOUBLE_EQ(dialog.GetScale(), 0.25);
    // Copies of 0 fail the exchange with the message, and OK prints nothing.
    dialog.GetDlgItem(CPrintDlg::kCopiesEdit)->SetWindowText("0");
    dialog.OnOK();
    EXPECT_FALSE(dialog.ended());
    EXPECT_EQ(dialog.m_copies, 0);
    return IDCANCEL;
  });
  script.expectMessageBox("Please enter a number bigger than 0", IDOK);
  CPrintDlg dialog;
  dialog.Run(view);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_TRUE(printers->jobs().empty());
}

}  // namespace print_output_test
}  // namespace
}  // namespace views_test
