// Designs drawn in the pens of their line types, as a new user sees them:
// the shared defaults installed with the program (their standard plotting
// style) are applied as the application's start applies them, and the sample
// carton and a design of several line types are drawn in a view on the
// screen surface, into a picture written as PNG, and printed into a PDF file
// (rendered by poppler's pdftoppm). The standard style gives cuts (line type
// 1) pen 1, black, and creases (line type 2) pen 202, whose palette pen 2 is
// red.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "defaults/defaults_services.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/plot_output/style_sets.h"
#include "engine/session/engine_globals.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/workspace_commands/plot_commands.h"
#include "frontend/plot_entry.h"
#include "frontend/plot_option_entries.h"
#include "pal/printing.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"
#include "ui/views/print_dlg.h"
#include "ui/views/qn_view.h"

// Qt last: its keywords would clash with the engine's field names.
#include <QColor>
#include <QImage>

namespace views_test {
namespace {

namespace fs = std::filesystem;
using views::CPrintDlg;
using views::CQNView;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kPaperRgb{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

// The line types of the several-types design, bottom to top, 10 apart, and
// the colour of the palette pen the standard style gives each: 1 cut pen 1,
// 2 crease pen 202, 3 pen 1003 (palette pen 3), 12 pen 4, 14 pen 5, 31 pen
// 206 (palette pen 6).
struct TypeRow {
  int lineType;
  Rgb colour;
};
constexpr TypeRow kTypeRows[] = {
    {1, kBlack}, {2, kRed}, {3, {255, 255, 0}}, {12, {0, 255, 0}}, {14, {0, 255, 255}}, {31, {0, 0, 255}},
};

// Horizontal lines 100 long at y = 0, 10, 20, ..., one per row of
// kTypeRows, each of its line type, in millimetres.
std::vector<std::uint8_t> lineTypesDesign() {
  testkit::DesignWriter d("TYPES");
  d.number(100);
  float y = 0.0f;
  for (const TypeRow& row : kTypeRows) {
    d.items().shortAttr(209, row.lineType);
    d.items().moveTo(0, y).lineTo(100, y);
    y += 10.0f;
  }
  return testkit::writeDesignWorkspace(
      d, {testkit::variablesSection({testkit::numberVariable("GRAIN", 1.0f), testkit::numberVariable("SIDE", 1.0f),
                                     testkit::textVariable("UNI$", "M")})});
}

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

bool onPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The colours of the ink pixels (not paper) in a box of an image, with
// their counts.
using InkCount = std::map<Rgb, int>;
InkCount inkIn(const QImage& image, int x0, int y0, int x1, int y1) {
  InkCount ink;
  for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x) {
      const QColor c = image.pixelColor(x, y);
      const Rgb rgb{c.red(), c.green(), c.blue()};
      if (!(rgb == kPaperRgb)) ++ink[rgb];
    }
  return ink;
}

// Ink of one colour only, at least `least` pixels of it.
::testing::AssertionResult inkIs(const InkCount& ink, const Rgb& colour, int least) {
  if (ink.size() == 1 && ink.begin()->first == colour && ink.begin()->second >= least)
    return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "expected " << least << "+ pixels of " << colour << ", found";
  if (ink.empty()) failure << " no ink";
  for (const auto& [rgb, count] : ink) failure << " " << count << " x " << rgb;
  return failure;
}

struct LineTypePensTest : pal_test::App {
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
    engine::clearCommandHandlers();
    engine::installStatementServices();
    for (const char* word : {"REStore", "EXEcute", "OLD"})
      engine::installCommandHandler(engine::handlerSlot(engine::commandCodeOf(word)), &answerCommand);
    engine::installPlotCommandHandlers();
    engine::registerPrinterDriver();
    engine::installUndoCommandHandlers();
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-pens-");
    pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                          (folder / "registry-overlay.json").string());
    // The installation's shared defaults, as the machine's registry names
    // them; the new user has no defaults of their own.
    pal::HKEY key = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key), 0);
    std::u16string shared = platform::utf8ToWide(ZOREZA_SHARED_DEFAULTS_FILE);
    std::u16string user = platform::utf8ToWide((folder / "user.adf").string().c_str());
    ASSERT_EQ(platform::regStringValue(shared, u"SYSTEMDFLT", key, true), 0);
    ASSERT_EQ(platform::regStringValue(user, u"USERDFLT", key, true), 0);
    pal::RegCloseKey(key);
    defaults::resetResolvedDefaultsPaths();
    fs::create_directories(folder / "spool");
    pal::setPrintBackend(std::make_shared<pal::FileSinkPrintBackend>(
        (folder / "spool").string(), std::vector<pal::PrinterInfo>{{"", "Office", ""}}));

    app = std::make_unique<CQNApp>();
    frame = new CMainFrame;
    if (!frame->LoadFrame(112, WS_OVERLAPPEDWINDOW)) frame = nullptr;  // a failed load deletes the frame
    ASSERT_NE(frame, nullptr);
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 800, 600);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(CQNView);
    documents::RegisterDocumentTemplates(*app, classes);
    // The start's part that takes the user's defaults: the tree registered,
    // then the defaults applied (the plotting styles handed to the engine).
    defaults::RegisterDefaultsTree();
    app->LoadStartupDefaults();
    pal_test::pump();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    engine::freeStyleSets();
    engine::freeStyleRulePool();
    pal::setPrintBackend(nullptr);
    engine::clearCommandHandlers();
    defaults::resetResolvedDefaultsPaths();
    defaults::clearLabelPathIndex();
    fs::remove_all(folder);
    pal_test::App::TearDown();
  }

  CQNView* open(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    testkit::writeFileBytes(path, bytes);
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    return dynamic_cast<CQNView*>(doc->views().front());
  }

  // The view drawn on the raster surface of its window's size.
  std::unique_ptr<pal::RasterDc> drawView(CQNView& view) {
    CRect client;
    view.GetClientRect(&client);
    auto dc = std::make_unique<pal::RasterDc>(client.Width(), client.Height(), 0xFFFFFF);
    view.OnDraw(dc.get());
    return dc;
  }

  // Prints the view into a PDF file at half size (File > Print, print to
  // file) and renders the page without antialiasing, two pixels a
  // millimetre.
  bool printPage(CQNView& view, QImage& page) {
    const fs::path pdf = folder / "PAGE.PDF";
    pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
      if (request.kind == pal::ModalKind::FileDialog) {
        request.fileDialog->paths = {pdf.string()};
        return IDOK;
      }
      if (request.kind == pal::ModalKind::Dialog && request.templateId == CPrintDlg::IDD) {
        auto& dialog = dynamic_cast<CPrintDlg&>(*request.dialog);
        dialog.SetScale(0.5);
        dialog.OnValueEntered(CPrintDlg::kScaleEdit, 0);
        dialog.m_printToFile = 1;
        dialog.CheckDlgButton(CPrintDlg::kPrintToFileCheck, BST_CHECKED);
        dialog.OnOK();
        return dialog.ended() ? dialog.result() : IDCANCEL;
      }
      ADD_FAILURE() << "unexpected modal " << request.className << request.text;
      return IDCANCEL;
    });
    view.SendMessage(WM_COMMAND, views::kPrintCommand, 0);
    pal::setModalHandler(previous);
    const fs::path stem = folder / "page";
    const std::string command =
        "pdftoppm -r 50.8 -aa no -aaVector no -png -singlefile '" + pdf.string() + "' '" + stem.string() + "'";
    return std::system(command.c_str()) == 0 && page.load(QString::fromStdString(stem.string() + ".png"));
  }

  fs::path folder;
  std::unique_ptr<CQNApp> app;
  CMainFrame* frame = nullptr;
};

TEST_F(LineTypePensTest, TheSharedDefaultsGiveTheEngineTheirStandardStyle) {
  const engine::StyleSet* style = engine::enginePlottingStyles();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->name, "Standard");
  EXPECT_EQ(style->next, nullptr);
  EXPECT_EQ(engine::applicationStyleSelection().set, style);
}

// On the screen surface: the carton's cuts (the outline, x = 0 and 200, y =
// 0 and 120 between the flaps) in black, its creases (x = 60, 100 and 160
// between y = 40 and 120) in red.
TEST_F(LineTypePensTest, TheCartonsCutsAndCreasesShowInTheirPens) {
  CQNView* view = open("CARTON.XRQ", testkit::writeSampleCarton());
  ASSERT_NE(view, nullptr);
  view->ScaleAboutCentre(0.9);
  const std::unique_ptr<pal::RasterDc> dc = drawView(*view);
  ASSERT_EQ(view->GetLastDrawResult(), 1);
  auto vertical = [&](float x, float y0, float y1) {
    const CCoord a = view->DesignToDevice(CCoord(x, y0)), b = view->DesignToDevice(CCoord(x, y1));
    return inkIn(dc->image(), int(a.x) - 2, int(std::min(a.y, b.y)), int(a.x) + 2, int(std::max(a.y, b.y)));
  };
  auto horizontal = [&](float y, float x0, float x1) {
    const CCoord a = view->DesignToDevice(CCoord(x0, y)), b = view->DesignToDevice(CCoord(x1, y));
    return inkIn(dc->image(), int(a.x), int(a.y) - 2, int(b.x), int(a.y) + 2);
  };
  EXPECT_TRUE(inkIs(vertical(0, 50, 110), kBlack, 20)) << "cut x = 0";
  EXPECT_TRUE(inkIs(vertical(200, 50, 110), kBlack, 20)) << "cut x = 200";
  EXPECT_TRUE(inkIs(horizontal(0, 65, 95), kBlack, 10)) << "cut y = 0";
  EXPECT_TRUE(inkIs(horizontal(120, 110, 150), kBlack, 10)) << "cut y = 120";
  for (float x : {60.0f, 100.0f, 160.0f}) EXPECT_TRUE(inkIs(vertical(x, 50, 75), kRed, 5)) << "crease x = " << x;
}

// Every line of the several-types design in the colour of its pen, on the
// screen surface and in a picture that went through a PNG file.
TEST_F(LineTypePensTest, EachLineTypeShowsInItsPenOnTheScreenAndInAPicture) {
  CQNView* view = open("TYPES.XRQ", lineTypesDesign());
  ASSERT_NE(view, nullptr);
  view->ScaleAboutCentre(0.9);
  const std::unique_ptr<pal::RasterDc> dc = drawView(*view);
  for (size_t k = 0; k < std::size(kTypeRows); ++k) {
    const float y = 10.0f * static_cast<float>(k);
    const CCoord a = view->DesignToDevice(CCoord(10, y)), b = view->DesignToDevice(CCoord(90, y));
    EXPECT_TRUE(inkIs(inkIn(dc->image(), int(a.x), int(a.y) - 2, int(b.x), int(a.y) + 2), kTypeRows[k].colour, 20))
        << "line type " << kTypeRows[k].lineType << " on the screen";
  }

  // The picture entry with the view's style; one plot unit a pixel, y up.
  pal::RasterDc picture(400, 300, 0xFFFFFF);
  engine::DesignPictureRequest request;
  request.width = 400;
  request.height = 300;
  request.margin = 20.0f;
  engine::DesignPictureOutcome outcome;
  ASSERT_EQ(engine::enginePlotDesignPicture(view->GetWorkspace(), view->GetPlotContext(), &picture, request, &outcome),
            1);
  const std::string png = (folder / "types.png").string();
  ASSERT_TRUE(picture.savePng(png));
  QImage read;
  ASSERT_TRUE(read.load(QString::fromStdString(png)));
  for (size_t k = 0; k < std::size(kTypeRows); ++k) {
    const float y = 10.0f * static_cast<float>(k);
    const float px0 = outcome.placement.a * 10 + outcome.placement.ox, px1 = outcome.placement.a * 90 + outcome.placement.ox;
    const int py = 299 - int(outcome.placement.d * y + outcome.placement.oy + 0.5f);
    EXPECT_TRUE(inkIs(inkIn(read, int(px0), py - 2, int(px1), py + 2), kTypeRows[k].colour, 20))
        << "line type " << kTypeRows[k].lineType << " in the picture";
  }
}

// On the printed page: the carton's verticals at half size, centred on A4
// (design x 0, 60, 100, 160, 200 at 55, 85, 105, 135 and 155 mm); in the
// band of design y 60 to 100 the two outer ones are cuts, black, the three
// between them creases, red.
TEST_F(LineTypePensTest, ThePrintedCartonKeepsItsPens) {
  if (!onPath("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  CQNView* view = open("CARTON.XRQ", testkit::writeSampleCarton());
  ASSERT_NE(view, nullptr);
  view->GetWorkspace()->unitFactor = 1.0f;
  QImage page;
  ASSERT_TRUE(printPage(*view, page));
  // The extents' middle (y 50) lies in the middle of the page (148.5 mm).
  const int top = int((148.5 - (100.0 - 50.0) * 0.5) * 2.0), bottom = int((148.5 - (60.0 - 50.0) * 0.5) * 2.0);
  const double designX[] = {0, 60, 100, 160, 200};
  for (size_t k = 0; k < 5; ++k) {
    const int x = int((105.0 + (designX[k] - 100.0) * 0.5) * 2.0 + 0.5);
    const Rgb expected = k == 0 || k == 4 ? kBlack : kRed;
    EXPECT_TRUE(inkIs(inkIn(page, x - 2, top, x + 2, bottom), expected, k == 0 || k == 4 ? 30 : 10))
        << "vertical at design x " << designX[k];
  }
}

// The several-types design printed: each line in its pen's colour.
TEST_F(LineTypePensTest, EachLineTypeIsPrintedInItsPen) {
  if (!onPath("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  CQNView* view = open("TYPES.XRQ", lineTypesDesign());
  ASSERT_NE(view, nullptr);
  view->GetWorkspace()->unitFactor = 1.0f;
  QImage page;
  ASSERT_TRUE(printPage(*view, page));
  // Half size, the extents (x 0 to 100, y 0 to 50) centred on A4.
  for (size_t k = 0; k < std::size(kTypeRows); ++k) {
    const double y = 10.0 * static_cast<double>(k);
    const int py = int((148.5 - (y - 25.0) * 0.5) * 2.0 + 0.5);
    const int x0 = int((105.0 - 40.0 * 0.5) * 2.0), x1 = int((105.0 + 40.0 * 0.5) * 2.0);
    EXPECT_TRUE(inkIs(inkIn(page, x0, py - 2, x1, py + 2), kTypeRows[k].colour, 20))
        << "line type " << kTypeRows[k].lineType;
  }
}

}  // namespace
}  // namespace views_test
