// Designs drawn in the pens of their line types, as a new user sees them:
// the shared defaults installed with the program (their standard plotting
// style) are applied as the application's start applies them, and the sample
// carton and a design of several line types are drawn in a view on the
// screen surface, into a picture written as PNG, and printed into a PDF file
// (rendered by poppler's pdftoppm). The standard style gives cuts (line type
// 1) pen 1, black, and creases (line type 2) pen 202, whose palette pen 2 is
// red.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "defaults/defaults_services.h"
#include "defaults/plotting_style_table.h"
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
#include "pal/gdi/recording_dc.h"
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
#include "testkit/command_services.h"

// Qt last: its keywords would clash with the engine's field names.
#include <QColor>
#include <QImage>

namespace views_test {
namespace {
namespace line_type_pens_test {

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

// --- every curve drawn whole ---

// A curve of the curves design as the test computes it from its own
// definition: points along it, in design millimetres, close enough together
// to stand for it.
struct Curve {
  int lineType = 0;
  const char* what = "";
  std::vector<std::array<double, 2>> points;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kCellWidth = 152.0;
constexpr double kCellHeight = 34.0;

std::vector<std::array<double, 2>> arcPoints(double cx, double cy, double r, double startAngle, double sweep) {
  std::vector<std::array<double, 2>> p;
  const int n = 2000;
  for (int i = 0; i <= n; ++i) {
    const double a = startAngle + sweep * i / n;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

// Bernstein form of the cubic through its four control points.
std::vector<std::array<double, 2>> bezierPoints(const std::array<std::array<double, 2>, 4>& c) {
  std::vector<std::array<double, 2>> p;
  const int n = 2000;
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n, u = 1.0 - t;
    const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    p.push_back({w[0] * c[0][0] + w[1] * c[1][0] + w[2] * c[2][0] + w[3] * c[3][0],
                 w[0] * c[0][1] + w[1] * c[1][1] + w[2] * c[2][1] + w[3] * c[3][1]});
  }
  return p;
}

// One cell of 152 x 34 mm per line type, `columns` to a row, rows upwards,
// each row a section of its own (a section holds at most 300 items); each
// cell holds, in its line type, a diagonal line, an arc of +1.5 pi, an arc
// of -1.75 pi, a full circle (radius 12) and an S-shaped Bezier curve, all
// within 4 mm of the cell's edges.
std::vector<std::uint8_t> curvesDesign(const std::vector<int>& lineTypes, int columns, std::vector<Curve>& curves) {
  testkit::DesignWriter d("CURVES");
  for (size_t k = 0; k < lineTypes.size(); ++k) {
    if (k % size_t(columns) == 0) {
      if (k > 0) d.close();
      d.open("ROW" + std::to_string(k / size_t(columns) + 1), int(100 * (k / size_t(columns) + 1)));
      d.number(100);
    }
    const int type = lineTypes[k];
    const float x = float(kCellWidth * double(k % size_t(columns)));
    const float y = float(kCellHeight * double(k / size_t(columns)));
    auto& items = d.items();
    items.shortAttr(209, type);
    items.moveTo(x + 4, y + 4).lineTo(x + 28, y + 28);
    curves.push_back({type, "line", {}});
    for (int i = 0; i <= 2000; ++i) curves.back().points.push_back({x + 4 + 24.0 * i / 2000, y + 4 + 24.0 * i / 2000});
    items.moveTo(x + 46, y + 4).arc(x + 46, y + 16, float(1.5 * kPi));
    curves.push_back({type, "arc of +1.5 pi", arcPoints(x + 46, y + 16, 12, -kPi / 2, 1.5 * kPi)});
    items.moveTo(x + 88, y + 16).arc(x + 76, y + 16, float(-1.75 * kPi));
    curves.push_back({type, "arc of -1.75 pi", arcPoints(x + 76, y + 16, 12, 0, -1.75 * kPi)});
    items.moveTo(x + 106, y + 28).arc(x + 106, y + 16, float(2 * kPi));
    curves.push_back({type, "full circle", arcPoints(x + 106, y + 16, 12, kPi / 2, 2 * kPi)});
    items.moveTo(x + 122, y + 4).floatsRecord(251, {x + 122, y + 28, x + 148, y + 4, x + 148, y + 28});
    curves.push_back({type, "Bezier curve", bezierPoints({{{x + 122, y + 4}, {x + 122, y + 28}, {x + 148, y + 4},
                                                          {x + 148, y + 28}}})});
  }
  d.close();
  return testkit::writeDesignWorkspace(
      d, {testkit::variablesSection({testkit::numberVariable("GRAIN", 1.0f), testkit::numberVariable("SIDE", 1.0f),
                                     testkit::textVariable("UNI$", "M")})});
}

// The pen number the shared standard style gives a line type (its first
// LineAttr number; the inheriting types 170 to 202 take their source's).
int standardPen(int lineType) {
  const int source = defaults::InheritedLineTypeSource(lineType);
  return defaults::StandardLineTypeRecord(source >= 0 ? source : lineType).numbers[0];
}

// What leaves no ink: a curve whose standard pen draws nothing (line type
// 99), and off the screen a line or arc of line type 215 (the window's
// border lines); everything else is drawn.
bool curveDrawn(const Curve& curve, bool onScreen) {
  if (standardPen(curve.lineType) % 100 == 0) return false;
  return curve.lineType != 215 || onScreen || curve.what == std::string_view("Bezier curve");
}

// How a picture of the curves is judged, in its pixels: a point of a curve
// is inked when ink lies within `near` of it; a drawn curve has ink and
// leaves no stretch longer than `longestGap` uninked (the widest gap of any pattern on
// that device, with room for the rounding of its pixels), and no ink lies
// further than `reach` from every drawn curve (a pattern's symbols stand off
// the curve by at most half their size).
struct WholeCurveRule {
  double near = 2.0;
  double longestGap = 0.0;
  double reach = 0.0;
};

// Checks every curve against the ink of the image, each point mapped to
// pixels by `toPixel` (x right, y down).
void expectCurvesDrawnWhole(const QImage& image, const std::vector<Curve>& curves,
                            const std::function<std::array<double, 2>(double, double)>& toPixel,
                            const WholeCurveRule& rule, const std::string& road, bool onScreen = false) {
  const int w = image.width(), h = image.height();
  std::vector<char> ink(size_t(w) * size_t(h), 0), allowed(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QColor c = image.pixelColor(x, y);
      ink[size_t(y) * size_t(w) + size_t(x)] = !(Rgb{c.red(), c.green(), c.blue()} == kPaperRgb);
    }
  auto within = [&](double px, double py, double radius, const std::function<bool(size_t)>& hit) {
    const int r = int(std::ceil(radius));
    for (int y = int(py) - r; y <= int(py) + r; ++y)
      for (int x = int(px) - r; x <= int(px) + r; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const double dx = x + 0.5 - px, dy = y + 0.5 - py;
        if (dx * dx + dy * dy <= radius * radius && hit(size_t(y) * size_t(w) + size_t(x))) return true;
      }
    return false;
  };
  int failures = 0;
  for (const Curve& curve : curves) {
    const bool drawn = curveDrawn(curve, onScreen);
    double run = 0.0, longest = 0.0, inked = 0.0, length = 0.0, worstAt = 0.0;
    std::array<double, 2> previous = toPixel(curve.points[0][0], curve.points[0][1]);
    for (size_t k = 0; k < curve.points.size(); ++k) {
      // Looked at every half pixel along the curve.
      const std::array<double, 2> p = toPixel(curve.points[k][0], curve.points[k][1]);
      const double step = std::hypot(p[0] - previous[0], p[1] - previous[1]);
      if (k > 0 && step < 0.5 && k + 1 < curve.points.size()) continue;
      previous = p;
      length += step;
      if (drawn) within(p[0], p[1], rule.reach, [&](size_t i) { return allowed[i] = 1, false; });
      if (within(p[0], p[1], rule.near, [&](size_t i) { return ink[i] != 0; })) {
        inked += step;
        run = 0.0;
      } else if ((run += step) > longest) {
        longest = run;
        worstAt = length;
      }
    }
    const bool whole = drawn ? inked > 0.0 && longest <= rule.longestGap : inked == 0.0;
    if (!whole && ++failures <= 20)
      ADD_FAILURE() << road << ": line type " << curve.lineType << ", " << curve.what << " of " << int(length)
                    << " pixels: " << (drawn ? "longest stretch without ink " : "inked over ")
                    << int(drawn ? longest : inked) << " pixels" << (drawn ? " ending at " : "")
                    << (drawn ? std::to_string(int(worstAt)) : std::string());
  }
  int stray = 0;
  for (size_t i = 0; i < ink.size(); ++i) stray += ink[i] && !allowed[i];
  EXPECT_EQ(stray, 0) << road << ": ink pixels off every drawn curve";
  EXPECT_LE(failures, 20) << road << ": " << failures << " curves not drawn whole in all";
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
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    for (const char* word : {"REStore", "EXEcute", "OLD"})
      testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf(word)), &answerCommand);
    testkit::addCommandHandlers(engine::addPlotCommandHandlers);
    engine::registerPrinterDriver();
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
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
    testkit::clearCommandHandlers();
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

  // Prints the view into a PDF file at a scale, half size unless told
  // (File > Print, print to file) and renders the page without
  // antialiasing, two pixels a millimetre unless told.
  bool printPage(CQNView& view, QImage& page, double scale = 0.5, double dotsPerInch = 50.8) {
    const fs::path pdf = folder / "PAGE.PDF";
    pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
      if (request.kind == pal::ModalKind::FileDialog) {
        request.fileDialog->paths = {pdf.string()};
        return IDOK;
      }
      if (request.kind == pal::ModalKind::Dialog && request.templateId == CPrintDlg::IDD) {
        auto& dialog = dynamic_cast<CPrintDlg&>(*request.dialog);
        dialog.SetScale(scale);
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
        "pdftoppm -r " + std::to_string(dotsPerInch) + " -aa no -aaVector no -png -singlefile '" + pdf.string() + "' '" +
        stem.string() + "'";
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


// Every line type of the shared standard style, and one of each set of
// plotting values (pen, width, pattern) it gives, for the roads that draw
// the same way for line types alike.
std::vector<int> everyStandardLineType() {
  std::vector<int> types(273);
  std::iota(types.begin(), types.end(), 0);
  return types;
}
std::vector<int> oneLineTypeOfEachStyle() {
  std::vector<int> types;
  std::set<std::array<std::int32_t, 3>> seen;
  for (int type : everyStandardLineType()) {
    const int source = defaults::InheritedLineTypeSource(type);
    const auto n = defaults::StandardLineTypeRecord(source >= 0 ? source : type).numbers;
    if (seen.insert({n[0], n[1], n[2]}).second) types.push_back(type);
  }
  return types;
}

// Lines, arcs of both turns, full circles and Bezier curves of every line
// type of the shared standard style in a picture, as --plot draws it: one
// plot unit a pixel, the design at two pixels a millimetre.
TEST_F(LineTypePensTest, EveryCurveIsDrawnWholeInAPicture) {
  std::vector<Curve> curves;
  const std::vector<int> types = everyStandardLineType();
  CQNView* view = open("CURVES.XRQ", curvesDesign(types, 10, curves));
  ASSERT_NE(view, nullptr);
  const int width = int(2 * 10 * kCellWidth), height = int(2 * kCellHeight * double((types.size() + 9) / 10));
  pal::RasterDc picture(width, height, 0xFFFFFF);
  engine::DesignPictureRequest request;
  request.width = width;
  request.height = height;
  request.box = engine::BoundingBox{0.0f, float(width / 2), 0.0f, float(height / 2)};
  request.margin = 0.0f;
  engine::DesignPictureOutcome outcome;
  ASSERT_EQ(engine::enginePlotDesignPicture(view->GetWorkspace(), view->GetPlotContext(), &picture, request, &outcome),
            1);
  const engine::Transform2D t = outcome.placement;
  ASSERT_FLOAT_EQ(t.a, 2.0f);
  // Device pixel (trunc(px + 0.5), H - trunc(py + 0.5)); pixel k spans k to
  // k + 1 here.
  auto toPixel = [&](double x, double y) {
    return std::array<double, 2>{t.a * x + t.ox + 0.5, height - (t.d * y + t.oy) + 0.5};
  };
  // The widest gap of a pattern is 4 plot units (short dashes) or 6 pixels
  // (dash pattern 1); symbols stand up to 1.1 units off the curve.
  expectCurvesDrawnWhole(picture.image(), curves, toPixel, WholeCurveRule{2.0, 8.0, 3.0}, "picture");
}

// The same on the screen surface of a design view (0.29 mm a pixel), one
// line type of each style.
TEST_F(LineTypePensTest, EveryCurveIsDrawnWholeOnTheScreen) {
  std::vector<Curve> curves;
  CQNView* view = open("CURVES.XRQ", curvesDesign(oneLineTypeOfEachStyle(), 3, curves));
  ASSERT_NE(view, nullptr);
  frame->MoveWindow(0, 0, 1600, 1200);
  pal_test::pump();
  const std::unique_ptr<pal::RasterDc> dc = drawView(*view);
  ASSERT_EQ(view->GetLastDrawResult(), 1);
  auto toPixel = [&](double x, double y) {
    double px = 0.0, py = 0.0;
    view->DesignToDeviceD(x, y, px, py);
    return std::array<double, 2>{px + 0.5, py + 0.5};
  };
  const double scale = toPixel(1, 0)[0] - toPixel(0, 0)[0];
  ASSERT_GT(scale, 1.0) << "the design is drawn too small to judge";
  // Short dashes leave gaps of 4 mm, 13.8 pixels; symbols stand up to 1.1 mm
  // off the curve.
  expectCurvesDrawnWhole(dc->image(), curves, toPixel, WholeCurveRule{2.0, 16.0, 5.0}, "screen", true);
}

// The same printed into a PDF file at 0.4 scale, rendered at four pixels a
// millimetre, one line type of each style.
TEST_F(LineTypePensTest, EveryCurveIsPrintedWhole) {
  if (!onPath("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
  std::vector<Curve> curves;
  const std::vector<int> types = oneLineTypeOfEachStyle();
  CQNView* view = open("CURVES.XRQ", curvesDesign(types, 3, curves));
  ASSERT_NE(view, nullptr);
  view->GetWorkspace()->unitFactor = 1.0f;
  constexpr double kScale = 0.4, kPixelsPerMm = 4.0;
  QImage page;
  ASSERT_TRUE(printPage(*view, page, kScale, kPixelsPerMm * 25.4));
  // The extents (4 mm inside the cells, the top row's ending 6 mm below its
  // cell's top) centred on A4.
  const double rows = double((types.size() + 2) / 3);
  const double cx = 1.5 * kCellWidth, cy = (4.0 + rows * kCellHeight - 6.0) / 2;
  auto toPixel = [&](double x, double y) {
    return std::array<double, 2>{(105.0 + (x - cx) * kScale) * kPixelsPerMm,
                                 (148.5 - (y - cy) * kScale) * kPixelsPerMm};
  };
  expectCurvesDrawnWhole(page, curves, toPixel, WholeCurveRule{2.0, 18.0, 6.0}, "print");
}


// Two full circles of a damaged design (radius 1e8, or 8.2e13 from one
// changed byte) meeting at the origin, in the patterned pens of line types
// 2 (dashes), 3, 4 and 7 (composite patterns): seen close up in a picture
// as --plot draws it and in the window, drawing them ends after a number of
// device calls bounded by what is shown. (At 8.2e13 a float cannot place a
// point of the circles within millions of units: nothing of them may show.)
TEST_F(LineTypePensTest, HugeArcsInPatternedPensDrawOnlyWhatIsShown) {
  for (float radius : {1e8f, 8.2e13f}) {
    SCOPED_TRACE(radius);
    testkit::DesignWriter d("HUGE");
    d.number(100);
    for (int type : {2, 3, 4, 7}) {
      d.items().shortAttr(209, type);
      d.items().moveTo(0, 0).arc(0, -radius, float(2 * kPi)).moveTo(0, 0).arc(0, radius, float(2 * kPi));
    }
    CQNView* view = open("HUGE.XRQ", testkit::writeDesignWorkspace(d));
    ASSERT_NE(view, nullptr);
    auto drawn = [](const pal::RecordingDc& dc) {
      return dc.count("LineTo") + dc.count("Polyline");
    };
    pal::RecordingDc picture(400, 400);
    engine::DesignPictureRequest request;
    request.width = request.height = 400;
    request.box = engine::BoundingBox{-50.0f, 50.0f, -50.0f, 50.0f};
    request.margin = 0.0f;
    engine::DesignPictureOutcome outcome;
    ASSERT_EQ(engine::enginePlotDesignPicture(view->GetWorkspace(), view->GetPlotContext(), &picture, request, &outcome),
              1);
    EXPECT_LT(picture.calls.size(), 20000u);
    if (radius < 1e9f) EXPECT_GT(drawn(picture), 20);

    // The window zoomed in 200 times about the middle of the circles'
    // extents: some 0.005 of their length shown (a radius of 8.2e13 gives
    // the design no usable extents: the window shows its first area).
    if (radius < 1e9f) view->ScaleAboutCentre(200.0);
    CRect client;
    view->GetClientRect(&client);
    pal::RecordingDc window(client.Width(), client.Height());
    view->OnDraw(&window);
    EXPECT_LT(window.calls.size(), 20000u);
    if (radius < 1e9f) EXPECT_GT(drawn(window), 20);
    view->GetDocument()->OnCloseDocument();
    pal_test::pump();
  }
}

// A design of 42 sections, each with 30 small arcs (radius 1 to 2 mm, of
// +0.5 to +5.5 and -1.5 to -5.5 radians) of line types 1, 2, 3, 4, 5, 12, 31
// and 35 and five texts of heights 0.25 to 2.5 mm, 200 in all, drawn as
// --plot draws it (1600 x 1200, the design's extents, about 3.3 pixels a
// millimetre): every arc and every text leaves ink, the arcs along their
// whole length (short dashed ones fall into no gap of their dashes; texts of
// one to four pixels lose no glyph).
TEST_F(LineTypePensTest, EverySmallArcAndTextOfAManySectionDesignLeavesInk) {
  testkit::DesignWriter d("MANY");
  std::vector<Curve> arcs;
  struct Text {
    double x, y, size;
  };
  std::vector<Text> texts;
  const int types[] = {1, 2, 3, 4, 5, 12, 31, 35};
  const float heights[] = {0.25f, 0.4f, 0.6f, 1.0f, 2.5f};
  for (int k = 0; k < 42; ++k) {
    const float x0 = float(k % 7) * 60.0f, y0 = float(k / 7) * 60.0f;
    d.open("S" + std::to_string(k + 1), 100 * (k + 1), {x0, x0 + 60, y0, y0 + 60});
    d.number(100);
    for (int a = 0; a < 30; ++a) {
      const int type = types[(a + k) % 8];
      const float cx = x0 + 4 + float(a % 10) * 5.5f, cy = y0 + 4 + float(a / 10) * 5.5f;
      const float r = 1.0f + 0.5f * float(a % 3);
      const float sweep = (a % 2 ? -1.0f : 1.0f) * (0.5f + float(a % 6));
      d.items().shortAttr(209, type).moveTo(cx + r, cy).arc(cx, cy, sweep);
      arcs.push_back({type, "small arc", arcPoints(cx, cy, r, 0, sweep)});
    }
    d.items().shortAttr(209, 0);
    for (int j = 0; j < 5 && texts.size() < 200; ++j) {
      d.items().floatsRecord(237, {heights[j]}).floatsRecord(238, {0.0f}).floatsRecord(239, {0.0f});
      d.items().text(x0 + 5, y0 + 22 + float(j) * 7, 0, "T" + std::to_string(texts.size()));
      texts.push_back({x0 + 5.0, y0 + 22.0 + j * 7, heights[j]});
    }
    d.close();
  }
  CQNView* view = open("MANY.XRQ", testkit::writeDesignWorkspace(d));
  ASSERT_NE(view, nullptr);
  pal::RasterDc picture(1600, 1200, 0xFFFFFF);
  engine::DesignPictureRequest request;
  request.width = 1600;
  request.height = 1200;
  request.margin = 24.0f;
  engine::DesignPictureOutcome outcome;
  ASSERT_EQ(engine::enginePlotDesignPicture(view->GetWorkspace(), view->GetPlotContext(), &picture, request, &outcome),
            1);
  const engine::Transform2D t = outcome.placement;
  auto toPixel = [&](double x, double y) {
    return std::array<double, 2>{t.a * x + t.ox + 0.5, 1200 - (t.d * y + t.oy) + 0.5};
  };
  // Each text inked in its box (its anchor at the bottom left, up to four
  // characters); then the band of the texts is cleared for the arcs' check.
  QImage image = picture.image().copy();
  int blank = 0;
  for (const Text& text : texts) {
    const auto low = toPixel(text.x - 1, text.y - 1), high = toPixel(text.x + 6 * text.size + 1, text.y + 2 * text.size + 1);
    blank += inkIn(image, int(low[0]), int(high[1]), int(high[0]), int(low[1])).empty();
  }
  for (int k = 0; k < 42; ++k) {
    const auto low = toPixel(60.0 * (k % 7), 60.0 * (k / 7) + 19), high = toPixel(60.0 * (k % 7 + 1), 60.0 * (k / 7) + 59);
    for (int y = int(high[1]); y <= int(low[1]); ++y)
      for (int x = int(low[0]); x <= int(high[0]); ++x)
        if (image.rect().contains(x, y)) image.setPixel(x, y, 0xFFFFFFFFu);
  }
  EXPECT_EQ(blank, 0) << "texts without ink";
  expectCurvesDrawnWhole(image, arcs, toPixel, WholeCurveRule{2.0, 8.0, 3.0}, "picture");
}

}  // namespace line_type_pens_test
}  // namespace
}  // namespace views_test
