// The common view: a design opened through the application's templates shows
// in a view that draws it with the engine's plotter, fitted to the window; a
// resize keeps what is shown; zoom factors and the layer filter stay sane on
// bad settings.
#include "engine/context/view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "defaults/defaults_services.h"
#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo_commands/undo_commands.h"
#include "frontend/app_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/dimension_format_entries.h"
#include "frontend/document_entries.h"
#include "frontend/item_type_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_table_entries.h"
#include "frontend/plot_entry.h"
#include "frontend/view_copy_entries.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/filter_probe.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/redraw_views.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/child_frame.h"
#include "ui/controls/stage_bar.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/document_open.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/tool.h"
#include "ui/viewcore/tool_mgr.h"
#include "ui/views/des_view.h"
#include "ui/views/mouse_click_dlg.h"
#include "ui/views/qn_view.h"
#include "ui/views/rounded_dimensions.h"
#include "ui/views/side_grain.h"
#include "ui/views/view_dialogs.h"
#include "ui/views/zoom_wnd.h"
#include "testkit/command_services.h"

// Qt last: its keywords would clash with the engine's field names.
#include <QBuffer>
#include <QImage>

namespace views_test {
namespace {

using views::CQNView;

// Rasters in these tests start filled with this colour, so a pixel counts as ink as soon as its
// lower 24 bits differ from it. White reads the same whether red or blue comes first, so the
// comparison does not depend on the byte order of a COLORREF.
constexpr pal::COLORREF kPaper = 0xFFFFFF;

// After a load the documents run two engine commands; here they only answer.
void answerCommand(const engine::CommandCall&) {}

// The side and grain commands a test lets through, in order.
std::vector<int> sideGrainCalls;
// Notes the command code and does nothing else, so the workspace's GRAIN and SIDE variables keep
// their values while this handler stands in for the engine. The list is global and outlives a
// test; a test that reads it clears it just before the action it checks.
void noteSideGrainCall(const engine::CommandCall& call) { sideGrainCalls.push_back(call.command); }
// Call this after SetUp: it replaces the handlers of these four words, and SetUp begins by
// clearing the handler table. Tests that need the real engine commands must leave it out, because
// from here on the words are recorded instead of carried out.
void acceptSideAndGrainCommands() {
  for (const char* word : {"BEGINUNDO", "ENDUNDO", "SIDE", "GRAIN"})
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf(word)), &noteSideGrainCall);
}

// A 100 x 50 rectangle of lines with its lower left corner at the origin.
std::vector<std::uint8_t> rectangleDesign() {
  testkit::DesignWriter d("BOX");
  d.number(100);
  // One move and four lines return to the start, so the outline is closed and measures 100 by 50.
  // The fit widths, the ink points such as (50, 0) and the extents checked further down are worked
  // out from these numbers; a change here has to be carried into them.
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  return testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()});
}

// A string for the framework and the resource chain alike.
void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

// Derived fixtures choose the view class and the application type in their constructors.
// GoogleTest builds the fixture before it calls SetUp, which reads both fields, so a choice made
// in a test body would come too late for the registered templates.
struct ViewTest : pal_test::App {
  // The order matters: strings and toolbars must stand before the main frame loads, the registry
  // must point into the scratch folder before the frame can touch it, and the frame must be the
  // application's main window before the document templates open anything in it.
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(26112, "          ");
    setString(26126, " ");
    // The stage bars' toolbars (the grain, side, units, layer and print-item buttons).
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    setString(12680, "\n3D\n3D\nTrevan 3D (*.X3Q)\n.X3Q\nTrevan.3d\nTrevan 3D document");
    // The parts follow the MFC document string layout, divided by line feeds: an empty window
    // title, the document name, the name for new files, the filter text, the extension, and the
    // registered type's id and name. The extension .XRQ is the one openDesign's default file name
    // carries.
    setString(12678, "\nDesign\nDesign\nTrevan Design (*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document");
    setString(152, "\nCanvas\nCanvas\nTrevan canvas design (*.XCQ)\n.XCQ\nTrevalnix.Canvas\nTrevalnix canvas document");
    // Clearing comes first because the table is shared between tests; done later it would take
    // away the handlers that the next lines register.
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    // The undo steps the views' edits open and close.
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-views-");
    // The main frame saves its placement into a registry of the test's own.
    pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                          (folder / "registry-overlay.json").string());

    // The plain application is enough for views and templates. Tests that look at settings kept by
    // the application, such as its units format or drawing defaults, need the CQNApp so that
    // GetCadApp has something to return.
    app = useCadApp ? std::make_unique<CQNApp>() : std::make_unique<CWinAppEx>();
    // Held by a bare pointer on purpose: following MFC, a frame window deletes itself once its
    // window is destroyed. TearDown therefore calls DestroyWindow, and a delete or a smart pointer
    // would free it a second time.
    frame = new CMainFrame;
    // A failed ASSERT leaves SetUp at this point. GoogleTest then skips the test body but still
    // runs TearDown, which is why that one checks the frame before it uses it.
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW));
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 640, 480);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    // The template creates the view from its runtime class, so a class named by a derived fixture
    // needs the DYNCREATE macros; a constructor with arguments would never be called.
    classes.designView = viewClass;
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
  }
  // Taken down in reverse: the frame goes while the application still exists, the pump lets
  // pending window messages finish, and the scratch folder is removed after both because the
  // frame's registry files lie in it.
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }

  // Opens the design through the application's open path; its first view.
  CQNView* openDesign(const std::vector<std::uint8_t>& bytes, const char* name = "BOX.XRQ") {
    const std::string path = (folder / name).string();
    // The bytes go through a real file, so the test follows the same path as a user opening a
    // document. Two designs open at the same time need different names, since the name alone
    // decides the path in the scratch folder.
    testkit::writeFileBytes(path, bytes);
    CDocument* doc = documents::OpenDocument(*app, path);
    // Opening a document leaves messages in the queue. Running them here means the caller gets a
    // view that has had its first sizing and update, so it can be measured straight away.
    pal_test::pump();
    // A non-fatal check, because ASSERT can be used only in functions that return nothing. Callers
    // therefore test the returned pointer themselves; it is null for a failed open, for a document
    // without views and for a view of another class.
    EXPECT_NE(doc, nullptr);
    if (doc == nullptr || doc->views().empty()) return nullptr;
    return dynamic_cast<CQNView*>(doc->views().front());
  }

  // Whether a pixel near the design point (within 2 pixels of where the
  // view's DesignToDevice puts it) is not paper.
  static bool inkNear(const pal::RasterDc& dc, CQNView& view, float x, float y) {
    // The point is rounded to the nearest pixel and the 5 by 5 square around it is searched, which
    // absorbs rounding in the plotter and the width of the pen. A point meant to be blank must
    // thus lie more than 2 pixels away from the nearest line.
    const CCoord p = view.DesignToDevice(CCoord(x, y));
    const int px = static_cast<int>(std::lround(p.x));
    const int py = static_cast<int>(std::lround(p.y));
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if ((dc.GetPixel(px + dx, py + dy) & 0xFFFFFF) != kPaper) return true;
    return false;
  }

  const CRuntimeClass* viewClass = RUNTIME_CLASS(CQNView);
  bool useCadApp = false;
  std::filesystem::path folder;
  std::unique_ptr<CWinAppEx> app;
  CMainFrame* frame = nullptr;
};

TEST_F(ViewTest, AnOpenedDesignIsFittedAndItsLinesAreDrawnByThePlotter) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsInitialised());
  CRect client;
  view->GetClientRect(&client);
  // Guards the pixel checks below: in a window of a few pixels the sides would lie so close
  // together that the blank points inside could not be told from the lines.
  ASSERT_GT(client.Width(), 50);
  ASSERT_GT(client.Height(), 50);

  // The whole design is in view after the first update.
  engine::BoundingBox extents, shown;
  ASSERT_TRUE(view->GetDesignExtents(extents));
  EXPECT_NEAR(extents.xmax - extents.xmin, 100.0f, 0.5f);
  ASSERT_TRUE(view->GetVisibleArea(shown));
  EXPECT_LE(shown.xmin, extents.xmin + 0.01f);
  EXPECT_GE(shown.xmax, extents.xmax - 0.01f);
  EXPECT_LE(shown.ymin, extents.ymin + 0.01f);
  EXPECT_GE(shown.ymax, extents.ymax - 0.01f);

  // Zoomed out a little so that no side lies on the window's edge.
  view->ScaleAboutCentre(0.9);
  // The raster has the size of the client area because inkNear uses the view's device coordinates
  // directly as raster pixels.
  pal::RasterDc dc(client.Width(), client.Height(), kPaper);
  view->OnDraw(&dc);
  EXPECT_EQ(view->GetLastDrawResult(), 1);
  // After drawing, the view's state holds the marker for being outside a draw and no longer the
  // raster's device context. The context belongs to the caller and may be gone once OnDraw has
  // returned.
  EXPECT_EQ(view->GetDrawState()->dc, engine::DeviceArea::outsideDraw());
  // Every side of the rectangle is inked at its middle; the inside is paper.
  EXPECT_TRUE(inkNear(dc, *view, 50, 0));
  EXPECT_TRUE(inkNear(dc, *view, 50, 50));
  EXPECT_TRUE(inkNear(dc, *view, 0, 25));
  EXPECT_TRUE(inkNear(dc, *view, 100, 25));
  // Both points lie on or next to the diagonal from (0, 0) to (100, 50), so a stray closing line
  // would show up here as well as a filled outline.
  EXPECT_FALSE(inkNear(dc, *view, 50, 25));
  EXPECT_FALSE(inkNear(dc, *view, 25, 12));
}

TEST_F(ViewTest, AResizeFitsAWhollyVisibleDesignAndKeepsAZoomedPortion) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  engine::BoundingBox extents;
  ASSERT_TRUE(view->GetDesignExtents(extents));

  // Wholly visible: the design is fitted into the new size on its long side
  // (100 x 50 in 300 x 200 pixels), less the fit's border of 4 pixels and 1
  // plot unit each side, centred (the fit's centre is a pixel left of the
  // middle).
  view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
  // Worked through: 300 - 8 leaves 292 pixels, times 0.29 gives 84.68 plot units, less 2 is 82.68,
  // and divided by 0.29 again about 285.1 pixels for 100 design units. The 50 units of height then
  // take about 142.6 of the 200 pixels, so the width is what limits the fit.
  const float fitted = ((300 - 8) * 0.29f - 2.0f) / 0.29f;
  EXPECT_NEAR(view->DesignLengthToDevice(100.0f), fitted, 0.01f);
  const CCoord low = view->DesignToDevice(CCoord(extents.xmin, extents.ymin));
  const CCoord high = view->DesignToDevice(CCoord(extents.xmax, extents.ymax));
  EXPECT_NEAR(high.x - low.x, fitted, 0.01f);
  EXPECT_NEAR((low.x + high.x) / 2, 149.0f, 0.01f);
  // Device y may run against design y, but the middle of two points is the same whichever of them
  // is the upper one, so the check does not care about the direction.
  EXPECT_NEAR((low.y + high.y) / 2, 100.0f, 0.01f);

  // Zoomed in: only a portion is visible, and a resize keeps it in view.
  view->ScaleAboutCentre(4.0);
  engine::BoundingBox portion, after;
  // At four times the fitted scale of about 2.85 pixels per unit, the 300 pixels show roughly 26
  // of the 100 units. The next line makes sure of that, since a design still wholly visible would
  // be refitted by the resize instead of kept.
  ASSERT_TRUE(view->GetVisibleArea(portion));
  EXPECT_GT(portion.xmin, extents.xmin);
  view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 400));
  ASSERT_TRUE(view->GetVisibleArea(after));
  EXPECT_LE(after.xmin, portion.xmin + 0.01f);
  EXPECT_GE(after.xmax, portion.xmax - 0.01f);
  EXPECT_LE(after.ymin, portion.ymin + 0.01f);
  EXPECT_GE(after.ymax, portion.ymax - 0.01f);
  EXPECT_GT(after.xmin, extents.xmin);  // still zoomed, not refitted

  // Minimising changes nothing.
  const engine::DeviceArea before = *view->GetDrawState();
  // Minimising reports a size of 0 by 0. Taken as a new window size it would leave no usable
  // scale, and the zoom would be lost by the time the window comes back.
  view->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
  EXPECT_FLOAT_EQ(view->GetDrawState()->m11, before.m11);
  EXPECT_EQ(view->GetDrawState()->width, before.width);

  // In the window now 500 pixels wide the same sum gives 492 pixels less 2 / 0.29, about 485.1
  // pixels for the 100 units. The height of about 242.6 stays under 400, so the width is again the
  // limiting side.
  view->ZoomToFit();
  ASSERT_TRUE(view->GetVisibleArea(after));
  EXPECT_LE(after.xmin, extents.xmin + 0.01f);
  EXPECT_GE(after.xmax, extents.xmax - 0.01f);
  // fitted again: the width filled, less the fit's border of 4 pixels and 1 plot unit each side
  EXPECT_NEAR(view->DesignLengthToDevice(100.0f), ((500 - 8) * 0.29f - 2.0f) / 0.29f, 0.01f);
}

// Any view takes its scroll bars from the user's default plotting style.
TEST_F(ViewTest, TheDefaultPlottingStyleCanTurnTheScrollBarsOff) {
  const std::string user = (folder / "user.adf").string();
  // The unnamed stream is destroyed at the end of this statement, which writes and closes the file
  // before anything reads it back.
  std::ofstream(user) << "DEFAULTS\nPlotting Style\nDisplayScrollBars=00000000\n_\n";
  pal::HKEY key = nullptr;
  // The machine key lands in the registry file that SetUp placed in the scratch folder. The value
  // USERDFLT written below names the user defaults file; it has to be there before the view is
  // opened, because the view takes its scroll bars from those defaults when it is set up.
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key), 0);
  std::u16string value = platform::utf8ToWide(user.c_str());
  ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
  pal::RegCloseKey(key);
  // Resolved defaults paths are remembered, so they are dropped here to make the next lookup see
  // the value just written. They are dropped again at the end, or a later test would keep a path
  // into a folder that no longer exists.
  defaults::resetResolvedDefaultsPaths();
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->ShowsScrollBars());
  defaults::resetResolvedDefaultsPaths();
}

TEST_F(ViewTest, ScrollBarsFollowTheDesignAndScrollingMovesTheTransform) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ShowsScrollBars());
  // Zoomed in so that the design is larger than the window; the fitted picture would leave little
  // to scroll.
  view->ScaleAboutCentre(2.0);
  CRect client;
  view->GetClientRect(&client);
  engine::BoundingBox extents;
  ASSERT_TRUE(view->GetDesignExtents(extents));
  // The position is the negated pixel position of the design's top-left corner.
  const CCoord corner = view->DesignToDevice(CCoord(extents.xmin, extents.ymax));
  // A corner lying 120 pixels left of the window, at x = -120, gives the scroll position 120. The
  // bars hold whole pixels, hence the rounding.
  EXPECT_EQ(view->GetScrollPos(SB_HORZ), static_cast<int>(std::lround(-corner.x)));
  EXPECT_EQ(view->GetScrollPos(SB_VERT), static_cast<int>(std::lround(-corner.y)));
  int hMin = 0, hMax = 0;
  view->GetScrollRange(SB_HORZ, &hMin, &hMax);
  // The range starts four fifths of the window before the design and the product is cut, not
  // rounded: a width of 603 gives 482.4 and so -482.
  EXPECT_EQ(hMin, -static_cast<int>(client.Width() * 0.8));

  // A line step right moves the picture left by range / 100 pixels.
  const int step = (hMax - hMin) / 100;
  // The division is a whole-number one, so a range under 100 pixels would give a step of 0 and the
  // checks below would pass without anything having moved.
  ASSERT_GT(step, 0);
  const int before = view->GetScrollPos(SB_HORZ);
  view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(view->GetScrollPos(SB_HORZ), before + step);
  const CCoord moved = view->DesignToDevice(CCoord(extents.xmin, extents.ymax));
  EXPECT_NEAR(moved.x, corner.x - static_cast<float>(step), 0.01f);
  EXPECT_NEAR(moved.y, corner.y, 0.01f);
  // A page step down moves it up by range / 10.
  int vMin = 0, vMax = 0;
  // The range is read before the scroll message, because the expected distance is a tenth of the
  // range in force when the step was asked for.
  view->GetScrollRange(SB_VERT, &vMin, &vMax);
  view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_NEAR(view->DesignToDevice(CCoord(extents.xmin, extents.ymax)).y,
              corner.y - static_cast<float>((vMax - vMin) / 10), 0.01f);

  // A thumb drag redraws fast and the release turns high graphics back on.
  ASSERT_TRUE(view->HighGraphics());
  view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
  EXPECT_FALSE(view->HighGraphics());
  // The drag's position is absolute, not a distance. Zero lies inside the range, since its lower
  // end is negative, and it puts the design's left edge on the window's left edge.
  EXPECT_EQ(view->GetScrollPos(SB_HORZ), 0);
  view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  EXPECT_TRUE(view->HighGraphics());
}

TEST_F(ViewTest, ZoomStepsThatWouldDivideByZeroOrTurnThePictureOverUseTheDefault) {
  struct Case {
    float stored;
    float factor;
  };
  // Only a finite factor above zero is taken as stored. The zoom divides by it, so 0 would give an
  // infinite scale, -3 would mirror the picture and NaN would spoil the whole transform; 1.25
  // replaces them.
  const Case outCases[] = {{2.0f, 2.0f}, {0.0f, 1.25f}, {-3.0f, 1.25f}, {NAN, 1.25f}, {INFINITY, 1.25f}};
  for (const Case& c : outCases) EXPECT_FLOAT_EQ(views::ZoomOutFactor(c.stored), c.factor) << c.stored;

  // A factor of 0 or less leaves the view as it is.
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  const float before = view->GetDrawState()->m11;
  view->ScaleAboutCentre(0.0);
  view->ScaleAboutCentre(-2.0);
  EXPECT_FLOAT_EQ(view->GetDrawState()->m11, before);
  // With the stored 0 replaced by 1.25 the view is scaled by 1 / 1.25 = 0.8, so the picture
  // shrinks as a zoom out should.
  view->ScaleAboutCentre(1.0 / views::ZoomOutFactor(0.0f));
  EXPECT_NEAR(view->GetDrawState()->m11, before / 1.25f, before * 1e-3f);
}

TEST_F(ViewTest, ACurrentLayerOutsideTheTableIsTakenAsLayerZero) {
  std::array<uint8_t, engine::kOverlaySlots> flags{};
  flags[3] = 1;
  struct Case {
    float layer;
    bool refused;
  };
  // The layer is rounded before it is looked up: 2.6 becomes 3 and meets the one flag that is set.
  // The values outside the table answer false here because the flag of layer 0 is still clear,
  // which alone does not show that slot 0 was read.
  const Case cases[] = {{3.0f, true}, {2.6f, true}, {4.0f, false}, {0.0f, false},
                        {251.0f, false}, {-1.0f, false}, {1e9f, false}, {NAN, false}};
  for (const Case& c : cases) EXPECT_EQ(views::CurrentLayerRefusesInput(flags, c.layer), c.refused) << c.layer;
  // Outside the table (or not a number) the flag of layer 0 answers.
  flags[0] = 1;
  // With flag 0 set, a true answer proves that slot 0 was consulted. The value -0.7 rounds to -1
  // and is outside the table, while -0.4 below rounds to 0. Not-a-number needs its own care, as
  // converting it to an integer is undefined in C++.
  for (float layer : {300.0f, -0.7f, -1.0f, 1e9f, float(NAN)}) {
    EXPECT_TRUE(views::CurrentLayerRefusesInput(flags, layer)) << layer;
  }
  EXPECT_TRUE(views::CurrentLayerRefusesInput(flags, -0.4f));  // rounds to layer 0
}

// A tool that only answers its command id.
class IdTool : public COneShotTool {
 public:
  explicit IdTool(int id) : COneShotTool(id) {}
  void Execute() override {}
};

// A tool manager that creates nothing: the test puts the current tool.
class StubToolMgr : public CToolMgr {
 public:
  using CToolMgr::CToolMgr;
  // With nothing created here, the current tool is whatever the test hands to UseTool, and the
  // test can keep that tool as a local object and read its counters.
  CTool* CreateTool(int) override { return nullptr; }
};

// The common view with a tool manager, as a derived view has one.
class ToolView : public CQNView {
  DECLARE_DYNCREATE(ToolView)
 public:
  ToolView() : manager(this) { toolMgr_ = &manager; }
  // The manager is a member and goes before the base part of the view does, so the current tool is
  // let go while the manager still works.
  ~ToolView() override { manager.SetCurrentTool(nullptr); }
  // The manager receives a pointer to a tool that usually lives on the test's stack. A test
  // therefore ends with UseTool(nullptr): the view is destroyed later, in TearDown, when the local
  // tool no longer exists.
  void UseTool(CTool* tool) { manager.SetCurrentTool(tool); }
  StubToolMgr manager;
};
IMPLEMENT_DYNCREATE(ToolView, CQNView)

struct ToolViewTest : ViewTest {
  ToolViewTest() { viewClass = RUNTIME_CLASS(ToolView); }
};

// The common view counting what it is asked to invalidate.
class CountingView : public CQNView {
  DECLARE_DYNCREATE(CountingView)
 public:
  // Counts the call and passes it on, so the view still repaints as usual. Opening a document
  // already invalidates the view, so tests set the counter to 0 before the step they watch.
  void InvalidateAll(int erase) override {
    ++whole;
    CQNView::InvalidateAll(erase);
  }
  // A null rectangle stands for the whole client area and is counted only when the background is
  // to be erased. A given rectangle is stored by value, since the caller's may be a temporary that
  // is gone after the call.
  void InvalidateRect(const RECT* rect, int erase) override {
    if (rect) rects.push_back(*rect);
    else if (erase) ++wholeErased;
    CQNView::InvalidateRect(rect, erase);
  }
  int whole = 0;
  int wholeErased = 0;  // whole-window invalidations with erasing
  std::vector<RECT> rects;
};
IMPLEMENT_DYNCREATE(CountingView, CQNView)

struct CountingViewTest : ViewTest {
  CountingViewTest() { viewClass = RUNTIME_CLASS(CountingView); }
};

TEST_F(ViewTest, TheViewAnswersItsLayersSideGrainAreaAndKind) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->AreAllLayerFlagsSet(), 1);
  // SIDE 1 reads as the front and -1 as the back; GRAIN 1 is not sideways and 2 is. Both settings
  // are tried each way, because an answer that ignored the variables would pass one half alone.
  ASSERT_TRUE(engine::engineSetNumberVariable(view->GetWorkspace(), "SIDE", 1.0f));
  EXPECT_EQ(view->IsBackSide(), 0);
  ASSERT_TRUE(engine::engineSetNumberVariable(view->GetWorkspace(), "GRAIN", 1.0f));
  EXPECT_EQ(view->IsGrainSideways(), 0);
  ASSERT_TRUE(engine::engineSetNumberVariable(view->GetWorkspace(), "SIDE", -1.0f));
  ASSERT_TRUE(engine::engineSetNumberVariable(view->GetWorkspace(), "GRAIN", 2.0f));
  EXPECT_EQ(view->IsBackSide(), 1);
  EXPECT_EQ(view->IsBackSideAlias(), 1);
  EXPECT_EQ(view->IsGrainSideways(), 1);
  engine::BoundingBox shown;
  ASSERT_TRUE(view->GetVisibleArea(shown));
  const CFRect rect = view->GetVisibleRect();
  EXPECT_FLOAT_EQ(rect.x1, shown.xmin);
  EXPECT_FLOAT_EQ(rect.x2, shown.xmax);
  // The rectangle puts the larger y first: y1 is the top, ymax, and y2 the bottom, ymin. Code that
  // expects y1 below y2 would get a negative height from it.
  EXPECT_FLOAT_EQ(rect.y1, shown.ymax);
  EXPECT_FLOAT_EQ(rect.y2, shown.ymin);
  EXPECT_EQ(view->GetSelectionFilterText(), "sec : item 1.. type 0.. class 0..");
  // The kind is the number of the template string registered for designs in SetUp.
  EXPECT_EQ(views::GetViewKindId(view), 12678);
  EXPECT_FLOAT_EQ(views::GetDesignAngle(view, 1), 45.0f) << "not a design view";
  EXPECT_EQ(views::IsViewActive(view), view->IsActive());
}

TEST_F(ViewTest, AGrainOrSidePopupShowsTheActiveDesignsSetting) {
  setString(227, "Vertical grain\nGrain");
  setString(280, "Inside");
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  // The frame fills the popups from its active view, so this must be the view whose GRAIN and SIDE
  // are set below.
  ASSERT_EQ(frame->GetActiveCadView(), view);
  ASSERT_TRUE(engine::engineSetNumberVariable(view->GetWorkspace(), "GRAIN", 1.0f));
  ASSERT_TRUE(engine::engineSetNumberVariable(view->GetWorkspace(), "SIDE", 1.0f));
  CMenu grain, side, other;
  ASSERT_TRUE(grain.CreatePopupMenu() && side.CreatePopupMenu() && other.CreatePopupMenu());
  // The popups start with the counterpart of what is expected: with GRAIN 1 the item 224 becomes
  // 227, and with SIDE 1 the item 279 becomes 280. The third popup holds an unrelated command,
  // which must keep its id.
  grain.AppendMenu(MF_STRING, 224, "Horizontal grain");
  side.AppendMenu(MF_STRING, 279, "Outside");
  other.AppendMenu(MF_STRING, 15700, "Other");
  for (CMenu* menu : {&grain, &side, &other})
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->m_hMenu), 0);
  std::string text;
  EXPECT_EQ(grain.GetMenuItemID(0), 227u);
  // The string of 227 holds two lines; the menu takes the one before the line feed.
  grain.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, "Vertical grain");
  EXPECT_EQ(side.GetMenuItemID(0), 280u);
  EXPECT_EQ(other.GetMenuItemID(0), 15700u);
}

TEST_F(ViewTest, ADieSidePopupShowsTheBoardSideOfTheActiveDesign) {
  setString(13042, "Knife up\nDie side");
  setString(13043, "Knife down");
  setString(20768, "V-groove up\nDie side");
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(engine::engineSetNumberVariable(view->GetWorkspace(), "SIDE", -1.0f));
  // Makes sure that SIDE -1 really yields a board side other than 0, since the text and id
  // expected below belong to that side. The popup's own item, 29731, stands for either side and is
  // replaced as the popup opens.
  ASSERT_NE(engine::engineBoardSideCode(view->GetWorkspace(), 0), 0);
  CMenu dieSide;
  ASSERT_TRUE(dieSide.CreatePopupMenu());
  dieSide.AppendMenu(MF_STRING, 29731, "Die side");
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(dieSide.m_hMenu), 0);
  EXPECT_EQ(dieSide.GetMenuItemID(0), 13042u);
  std::string text;
  dieSide.GetMenuString(0, text, MF_BYPOSITION);
  // A workspace of mode 1 names the item with the V-groove texts.
  EXPECT_EQ(text, view->GetWorkspace()->mode == 1 ? "V-groove up" : "Knife up");
}

TEST_F(ViewTest, TheWheelOverTheFrameTurnsTheActiveView) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(frame->GetActiveCadView(), view);
  ASSERT_EQ(view->Input().LastWheelTick(), 0u);
  POINT centre{100, 100};
  // A wheel message carries screen coordinates, unlike the button messages, so the point inside
  // the view is converted before it is packed.
  view->ClientToScreen(&centre);
  // The upper half of the first parameter is the turn, and 120 is one notch. The coordinates are
  // cut to 16 bits because each takes one half of the second parameter.
  EXPECT_EQ(frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(static_cast<WORD>(centre.x), static_cast<WORD>(centre.y))), 0);
  EXPECT_NE(view->Input().LastWheelTick(), 0u);
}

TEST_F(ViewTest, PlotOptionsEndWithTheDisplayKeywordsInOrder) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  engine::ViewDisplaySwitches& switches = view->GetPlotContext()->displaySwitches;
  switches.bridges = 1;
  switches.counterChannel = 1;
  // These two are switched off so that their own words cannot come between or behind the expected
  // ones.
  switches.direction = 0;
  switches.fillStrokes = 0;
  engine::ItemFilter& filter = view->GetPlotContext()->filter;
  filter.construction = 1;
  filter.masks = 1;
  std::string options;
  std::string style = "kept";
  view->GetPlotOptions(options, style);
  // The ending " BRI COUNTER OPT" has 4 + 8 + 4 = 16 characters. Without this guard a shorter text
  // would make the size subtraction wrap round and substr throw.
  ASSERT_GE(options.size(), 16u);
  EXPECT_EQ(options.substr(options.size() - 16), " BRI COUNTER OPT") << options;
  // The filter's construction and mask words are held off.
  EXPECT_EQ(options.find(" CON"), std::string::npos) << options;
  EXPECT_EQ(options.find(" MAS"), std::string::npos) << options;
  EXPECT_EQ(filter.construction, 1) << "and set again afterwards";
  EXPECT_EQ(filter.masks, 1);
  EXPECT_EQ(style, "kept") << "the view draws with its own style: the name stays";
  EXPECT_EQ(view->GetViewStyleName(), view->GetPlotContext()->display1.name);
}

TEST_F(ViewTest, ItemTypesAreNumberedWithoutTheirTrailingBlanks) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  // The number passed below counts from zero: 2 appends " 3". The first name is stored with
  // trailing blanks, which have to go before the number, or it would read "Box" with a gap of four
  // blanks.
  ASSERT_TRUE(engine::engineStoreItemTypes(view->GetWorkspace(), {{1, "Box   ", ""}, {2, "Lid", ""}}));
  views::AppendNumberToItemTypes(view, 2);
  std::vector<engine::ItemTypeEntry> types;
  ASSERT_EQ(engine::engineListItemTypes(view->GetWorkspace(), &types), 2);
  EXPECT_EQ(types[0].name, "Box 3");
  EXPECT_EQ(types[1].name, "Lid 3");
  views::AppendNumberToItemTypes(nullptr, 2);  // no view: nothing
}

TEST_F(ViewTest, CloseUpsTakeTheViewsBackgroundColour) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  view->RunStillClick(views::kActionCloseUp1, CPoint(60, 60));
  pal_test::pump();
  ASSERT_EQ(view->GetCloseUps().size(), 1u);
  view->SetBackgroundColour(RGB(10, 20, 30));
  // Setting the colour on the view does not reach its close-ups or the engine by itself; this call
  // hands it on to both, which the next checks read back.
  views::ApplyBackgroundColour(view);
  EXPECT_EQ(view->GetCloseUps().front()->GetBackgroundColour(), RGB(10, 20, 30));
  // The engine takes the dark ground too and draws with the swapped pair.
  EXPECT_EQ(engine::displayBackground().background, RGB(10, 20, 30));
  // On the dark ground the first foreground entry is the second one of the settings. Further down,
  // on white, the first entry is the first again, so the swap is decided from the ground each time
  // and does not add up.
  EXPECT_EQ(engine::displayBackground().foreground[0], engine::displayColourSettings().foreground[1]);
  view->SetBackgroundColour(0xFFFFFFFF);  // the system default
  views::ApplyBackgroundColour(view);
  EXPECT_EQ(view->GetCloseUps().front()->GetBackgroundColour(), 0xFFFFFFu);
  EXPECT_EQ(engine::displayBackground().background, 0xFFFFFFu);
  EXPECT_EQ(engine::displayBackground().foreground[0], engine::displayColourSettings().foreground[0]);
  // Erasing the view gives the engine its ground as well.
  view->SetBackgroundColour(RGB(127, 127, 127));
  // Invalidating with the erase flag and updating at once makes the view erase its background now,
  // without waiting for the message loop. ApplyBackgroundColour is not called here, so the
  // engine's new ground can come only from the erase.
  view->Invalidate(TRUE);
  view->UpdateWindow();
  EXPECT_EQ(engine::displayBackground().background, RGB(127, 127, 127));
  EXPECT_EQ(engine::displayBackground().pens, (std::array<int, 2>{31, 30}));
  view->SetBackgroundColour(0xFFFFFFFF);
  view->CloseAllCloseUps();
  pal_test::pump();
}

TEST_F(ViewTest, ASecondWindowStartsWithTheFirstWindowsZoomAndDisplay) {
  CQNView* first = openDesign(rectangleDesign());
  ASSERT_NE(first, nullptr);
  first->ScaleAboutCentre(3.0);
  first->GetPlotContext()->displaySwitches.bridges = 1;
  first->GetPlotContext()->displaySwitches.counterChannel = 1;
  const float zoomedScale = first->InputArea()->m11;
  CDocument* doc = first->GetDocument();

  // The frame opens another window on the active document, which must be the first view's. The new
  // view is the last in the document's list, as views are appended in the order they are made.
  frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
  pal_test::pump();
  ASSERT_EQ(doc->views().size(), 2u);
  auto* second = dynamic_cast<CQNView*>(doc->views().back());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_TRUE(second->IsInitialised());
  EXPECT_EQ(second->GetSourceView(), nullptr) << "the source is let go after the first update";
  // The zoomed area of the design, not a fit of the whole (its window's size
  // may differ, and a resize keeps the area that is shown).
  engine::BoundingBox shownFirst{}, shownSecond{};
  ASSERT_TRUE(first->GetVisibleArea(shownFirst));
  ASSERT_TRUE(second->GetVisibleArea(shownSecond));
  // The two windows may differ in size, so their areas cannot be compared edge by edge. It is
  // enough that the second shows the centre of the first's area and less than the design's 100 by
  // 50.
  const float cx = (shownFirst.xmin + shownFirst.xmax) / 2, cy = (shownFirst.ymin + shownFirst.ymax) / 2;
  EXPECT_TRUE(cx > shownSecond.xmin && cx < shownSecond.xmax && cy > shownSecond.ymin && cy < shownSecond.ymax);
  EXPECT_LT(shownSecond.xmax - shownSecond.xmin, 100.0f);
  EXPECT_LT(shownSecond.ymax - shownSecond.ymin, 50.0f);
  EXPECT_EQ(second->GetPlotContext()->displaySwitches.bridges, 1);
  EXPECT_EQ(second->GetPlotContext()->displaySwitches.counterChannel, 1);
  // The switches were copied, not shared: with one common plot context, a later change in one
  // window would alter the other as well.
  EXPECT_NE(second->GetPlotContext(), first->GetPlotContext());

  // A window of another document takes nothing over: it is fitted anew.
  CQNView* other = openDesign(rectangleDesign(), "OTHER.XRQ");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->GetDocument(), doc);
  EXPECT_NE(other->InputArea()->m11, zoomedScale);
}

TEST_F(ViewTest, ActivatingAnActiveViewOrDeactivatingAnInactiveOneChangesNothing) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsActive());
  // A real change of activation clears the tools' status text; a repeated
  // one stops before that.
  frame->SetStatusText("kept", 1);
  // The text in pane 1 is a marker. The tools' status text is cleared when activation really
  // changes, so the word still standing shows that the call stopped early.
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_EQ(frame->StatusBar().GetPaneText(1), "kept");
  EXPECT_TRUE(view->IsActive());
  view->OnActivateView(FALSE, nullptr, view);
  EXPECT_EQ(frame->StatusBar().GetPaneText(1), "");
  EXPECT_FALSE(view->IsActive());
  frame->SetStatusText("kept", 1);
  view->OnActivateView(FALSE, nullptr, view);
  EXPECT_EQ(frame->StatusBar().GetPaneText(1), "kept");
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_TRUE(view->IsActive());
}

TEST_F(ViewTest, TheEmbeddedDesignsFolderIsSearchedOnlyWhileTheViewIsActive) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  documents::CQNDoc* doc = view->GetQNDocument();
  ASSERT_NE(doc, nullptr);
  doc->embeddedFolder = (folder / "embedded").string();
  // The view is already active when the folder is set, so it is first deactivated; the later
  // activation is then the one that has to add the folder. The three search lists, 0 to 2, are
  // checked at every stage.
  view->OnActivateView(FALSE, nullptr, view);
  EXPECT_FALSE(view->IsActive());
  for (int list = 0; list <= 2; ++list) EXPECT_FALSE(engine::engineSearchFolderListed(doc->embeddedFolder, list));
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_TRUE(view->IsActive());
  for (int list = 0; list <= 2; ++list) EXPECT_TRUE(engine::engineSearchFolderListed(doc->embeddedFolder, list));
  view->OnActivateView(FALSE, nullptr, view);
  for (int list = 0; list <= 2; ++list) EXPECT_FALSE(engine::engineSearchFolderListed(doc->embeddedFolder, list));
  // Emptied before the scratch folder is removed, so that the document does not go on naming a
  // folder in it while it closes.
  doc->embeddedFolder.clear();
}

TEST_F(ViewTest, FoldWarningsByKind) {
  setString(20672, "Primary folds only.");
  setString(20673, "Roof sides differ:");
  setString(20674, "Gussets differ by %1 degrees");
  setString(22142, "in");
  setString(22143, "mm");
  struct Case {
    int kind;
    double value;
    bool inches;
    const char* text;
  };
  // Lengths arrive in millimetres: 2.54 becomes 0.100 in with three decimals, while millimetres
  // get two. The angle gets one, and 7.25 prints as 7.2 because it is exact in binary and the tie
  // goes to the even digit. Kinds 16 and 17 say nothing for 0 or a negative value; 18 needs no
  // value.
  const Case cases[] = {
      {17, 2.54, true, "Roof sides differ: 0.100 in"},
      {17, 2.5, false, "Roof sides differ: 2.50 mm"},
      {16, 7.25, false, "Gussets differ by 7.2 degrees"},
      {18, 0.0, false, "Primary folds only."},
      {16, 0.0, false, ""},
      {17, -1.0, true, ""},
      {19, 5.0, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(views::FormatFoldWarning(c.kind, c.value, c.inches), c.text) << c.kind;
}

struct DesignViewTest : ViewTest {
  DesignViewTest() { viewClass = RUNTIME_CLASS(views::CDesView); }
  // The rectangle without "GRAIN" and "SIDE", its side and grain commands
  // answered by the engine.
  CQNView* openDesignWithoutSideAndGrain() {
    // The design is opened with both variables in place and loses them afterwards. Opening it
    // without them would bring up the side and grain question during the first activation, before
    // a test can script an answer.
    CQNView* view = openDesign(rectangleDesign());
    if (view == nullptr) return nullptr;
    acceptSideAndGrainCommands();
    (void)engine::engineDeleteVariable(view->GetWorkspace(), "GRAIN");
    (void)engine::engineDeleteVariable(view->GetWorkspace(), "SIDE");
    return view;
  }
};

TEST_F(DesignViewTest, DieSideCommandsFlipOrSetTheDesignsSide) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  ASSERT_EQ(workspace->mode, 1);
  const int before = engine::engineBoardSideCode(workspace, 0);
  // The change command turns whatever side is set, so two of them lead back to the start. The
  // knife commands name a side: down gives 0 and up gives 1, and asking for up twice leaves it at
  // 1.
  view->SetDieSide(views::kChangeDieSide);
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), before == 0 ? 1 : 0);
  view->SetDieSide(views::kChangeDieSide);
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), before);
  view->SetDieSide(views::kKnifeDown);
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), 0);
  view->SetDieSide(views::kKnifeUp);
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), 1);
  view->SetDieSide(views::kKnifeUp);
  EXPECT_EQ(engine::engineBoardSideCode(workspace, 0), 1);
}

// The rectangle inside the main design's section "S".
std::vector<std::uint8_t> layeredDesign() {
  testkit::DesignWriter d("BOX");
  // The box of the section is given as smallest and largest x, then smallest and largest y,
  // matching the outline below. What is written before the close belongs to the section, so open
  // and close must stay a pair.
  d.open("S", 100, {0, 100, 0, 50});
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  d.close();
  return testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()});
}

TEST_F(DesignViewTest, AHiddenCurrentLayerIsShownAgain) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(layeredDesign()));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* plot = view->GetPlotContext();
  ASSERT_EQ(workspace->currentLayer, 0);
  auto table = std::make_unique<engine::LayerTable>();
  (void)engine::engineGetLayerTable(workspace, plot, table.get());
  EXPECT_EQ(table->shown[0], 1);
  // The function reports whether it had to change something, so a layer already shown answers
  // false.
  EXPECT_FALSE(views::ShowCurrentLayer(workspace, plot));  // already shown
  table->shown[0] = 0;
  // The table is a copy of the view's settings. Clearing an entry in it does nothing until it is
  // written back, and the result is read again afterwards because the copy does not follow the
  // view.
  engine::engineSetLayerTable(workspace, plot, *table);
  EXPECT_TRUE(views::ShowCurrentLayer(workspace, plot));
  (void)engine::engineGetLayerTable(workspace, plot, table.get());
  EXPECT_EQ(table->shown[0], 1);
}

TEST_F(DesignViewTest, TheDisplayFilterIsRebuiltFromTheShownLayersAndItsLineValues) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(layeredDesign()));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* plot = view->GetPlotContext();
  // A class part is no line value: it goes; a line type the shown layers do
  // not hold selects nothing and goes too.
  engine::pushFilterCategory(&plot->filter, engine::newCategoryRange(engine::kCatClasses, 1, 5));
  engine::pushFilterCategory(&plot->filter, engine::newCategoryRange(engine::kCatLinType, 200, 200));
  // Rebuilding keeps what can still select something. Both parts pushed above go, and what remains
  // is one item range, 100 to 100, the number of the section that holds the shown layer; the class
  // mode falls back to 0 with the class part.
  views::ReapplyDisplayFilter(workspace, plot);
  EXPECT_EQ(testkit::categoryOrder(plot->filter), (std::vector<int>{engine::kCatItems}));
  EXPECT_EQ(testkit::rangesOf(plot->filter, engine::kCatItems), (testkit::RangePairs{{100, 100}}));
  EXPECT_EQ(plot->filter.classMode, 0);
}

TEST_F(DesignViewTest, TheConstructionLineCommandFlipsTheDisplayFiltersFlag) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  const bool before = view->IsConlinesShown();
  EXPECT_TRUE(view->OnCmdMsg(views::kShowConlines, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(view->IsConlinesShown(), !before);
  // The view's answer and the filter the plotter reads are compared separately, since a menu check
  // that changed without the filter would leave the picture as it was.
  EXPECT_EQ(view->GetPlotContext()->filter.construction != 0, !before);
  EXPECT_TRUE(view->OnCmdMsg(views::kShowConlines, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(view->IsConlinesShown(), before);
}

// A design without the main design's section: nothing to show, and the view
// keeps drawing everything.
TEST_F(DesignViewTest, AMissingCurrentLayerLeavesTheFilterAlone) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(views::ShowCurrentLayer(view->GetWorkspace(), view->GetPlotContext()));
}

TEST_F(DesignViewTest, MovingToInchesStoresTheUnitAndItsTextAndReselectsTheEdgeTool) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  // The factor is the number of millimetres in one design unit. The tolerance of 0.005 mm is kept
  // in the design's own units, so in inches it becomes 0.005 / 25.4, about 0.0002.
  ASSERT_TRUE(view->ApplyUnitFactor(25.4f));
  EXPECT_FLOAT_EQ(workspace->unitFactor, 25.4f);
  EXPECT_FLOAT_EQ(workspace->tolerance, 0.005f / 25.4f);
  std::string unit;
  ASSERT_TRUE(engine::engineGetStringVariable(workspace, "UNI$", unit));
  EXPECT_EQ(unit, "I");
  // The same system again changes nothing.
  workspace->tolerance = 0.5f;
  ASSERT_TRUE(view->ApplyUnitFactor(25.4f));
  EXPECT_FLOAT_EQ(workspace->tolerance, 0.5f);
  ASSERT_TRUE(view->ApplyUnitFactor(1.0f));
  ASSERT_TRUE(engine::engineGetStringVariable(workspace, "UNI$", unit));
  EXPECT_EQ(unit, "M");
  EXPECT_FLOAT_EQ(workspace->tolerance, 0.005f);
}

TEST_F(DesignViewTest, ADesignViewIsPreparedBeforeItIsFittedAndDrawsTheDesign) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  // Preparing sets the display switches that fitting and drawing depend on, so it has to be
  // finished by the time the view has its first fit.
  EXPECT_TRUE(view->IsPrepared());
  EXPECT_NE(view->GetOrCreateStage(), nullptr);
  // The built-in plotting style: high graphics off, axes and scroll bars on.
  EXPECT_EQ(view->DisplaySwitches().highGraphics, 0);
  EXPECT_EQ(view->DisplaySwitches().axes, 1);
  EXPECT_TRUE(view->ShowsScrollBars());
  EXPECT_EQ(view->GetSelectionFilterText(), "");
  EXPECT_FLOAT_EQ(views::GetDesignAngle(view, 0), 45.0f);
  engine::BoundingBox extents, shown;
  ASSERT_TRUE(view->GetDesignExtents(extents));
  ASSERT_TRUE(view->GetVisibleArea(shown));
  EXPECT_LE(shown.xmin, extents.xmin + 0.01f);
  EXPECT_GE(shown.xmax, extents.xmax - 0.01f);
  view->ScaleAboutCentre(0.9);
  CRect client;
  view->GetClientRect(&client);
  pal::RasterDc dc(client.Width(), client.Height(), kPaper);
  view->OnDraw(&dc);
  EXPECT_TRUE(inkNear(dc, *view, 50, 0));
  EXPECT_TRUE(inkNear(dc, *view, 100, 25));
}

TEST_F(DesignViewTest, PreparingTheDisplayGivesTheViewItsDimensionFormatAndKeepsItInASecondWindow) {
  // Something else set: the built-in group turns the override off again.
  engine::engineSetConsistentDimensions(1);
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  engine::DimFormatOverride record;
  // A value the defaults do not use. The getter answers 0 here, meaning the override is off, yet
  // it must still fill the record, and the 7 turning into 0 shows that it does.
  record.unitType = 7;
  EXPECT_EQ(engine::engineGetDimensionFormatOverride(view->GetPlotContext(), &record), 0);
  EXPECT_EQ(record.unitType, 0);
  EXPECT_EQ(record.inchFormat, 'D');
  EXPECT_EQ(record.mmDecimals, 3);
  EXPECT_EQ(record.inchDecimals, 3);
  EXPECT_EQ(record.trailingZeros, 1);
  EXPECT_EQ(record.rounding, 0);
  // This setting belongs to the engine as a whole, not to one view. It was 1 before the design was
  // opened, so the 0 shows that preparing the view wrote it.
  EXPECT_EQ(engine::engineGetConsistentDimensions(), 0);
  // The copy of a view's settings carries its override.
  record.rounding = 16;
  engine::engineSetDimensionFormatOverride(view->GetPlotContext(), 1, record);
  // The new plot context is initialised before the copy goes into it, and its owning pointer
  // releases it at the end of the test.
  engine::EngineViewPtr copy(engine::newEngineView());
  engine::initEngineView(copy.get());
  engine::engineCopyViewSettings(view->GetPlotContext(), copy.get());
  engine::DimFormatOverride copied;
  EXPECT_EQ(engine::engineGetDimensionFormatOverride(copy.get(), &copied), 1);
  EXPECT_EQ(copied.rounding, 16);
  // Without a view there is no override to report, so the answer is 0 and not a crash.
  EXPECT_EQ(engine::engineGetDimensionFormatOverride(nullptr, &copied), 0);
}

TEST_F(DesignViewTest, TheStageBringsTheViewsToolBackOnActivation) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetStage(), nullptr);
  EXPECT_EQ(view->GetToolManager()->GetDefaultToolId(), 25569);
  view->SelectTool(25597, 1);  // the pan/zoom tool
  ASSERT_EQ(view->GetCurrentToolId(), 25597);
  view->OnActivateView(FALSE, nullptr, view);
  // Deactivation stores the tool's id in the stage and suspends the tool without dropping it. The
  // next activation selects by that id, and the tool is running again.
  EXPECT_EQ(view->GetDesStage()->GetToolId(), 25597);
  ASSERT_NE(view->GetCurrentTool(0), nullptr);
  EXPECT_EQ(view->GetCurrentTool(0)->IsSuspended(), 1);
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_EQ(view->GetCurrentToolId(), 25597);
  EXPECT_EQ(view->GetCurrentTool(0)->IsSuspended(), 0);
}

TEST_F(DesignViewTest, TheViewsOwnCommandsFitZoomOutRefreshAndSwitchHighGraphics) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  // Commands go through the view's own routing, as a menu or a toolbar would send them, and the
  // result tells whether something handled them.
  auto command = [&](int id) { return view->OnCmdMsg(static_cast<UINT>(id), CN_COMMAND, nullptr, nullptr); };
  // Fitted first: the toolbars docked at the view's activation resized it,
  // and a resize fits a wholly visible design without the fit's border.
  ASSERT_TRUE(command(views::kZoomToFitCommand));
  const float fitted = view->InputArea()->m11;
  ASSERT_TRUE(command(views::kZoomOutCommand));
  // Zooming out divides the scale by the default rectangle scale. The comparison is relative, a
  // ten-thousandth of the fitted scale, because the absolute scale depends on the window's size.
  EXPECT_NEAR(view->InputArea()->m11, fitted / views::kDefaultRectScale, fitted * 1e-4);
  ASSERT_TRUE(command(views::kZoomToFitCommand));
  EXPECT_NEAR(view->InputArea()->m11, fitted, fitted * 1e-4);
  // The border of the close-up defaults leaves the design smaller.
  ASSERT_TRUE(command(views::kFitWithBorderCommand));
  EXPECT_LT(view->InputArea()->m11, fitted);
  EXPECT_TRUE(command(views::kRefreshCommand));
  const uint8_t high = view->DisplaySwitches().highGraphics;
  ASSERT_TRUE(command(views::kHighGraphicsCommand));
  EXPECT_NE(view->DisplaySwitches().highGraphics, high);
  ASSERT_TRUE(command(views::kHighGraphicsCommand));
  // Switched twice to come back to the start: the command flips the present value, so the test
  // need not know which one the defaults chose.
  EXPECT_EQ(view->DisplaySwitches().highGraphics, high);
  view->RunStillClick(views::kActionCloseUp1, CPoint(60, 60));
  pal_test::pump();
  ASSERT_EQ(view->GetCloseUps().size(), 1u);
  ASSERT_TRUE(command(views::kCloseAllCloseUpsCommand));
  // Close-ups are let go while messages are being processed, so the list is looked at after the
  // pump and not straight after the command.
  pal_test::pump();
  EXPECT_TRUE(view->GetCloseUps().empty());
  EXPECT_TRUE(command(views::kCloseAllCloseUpsCommand));  // none left: nothing to do
  // Clearing the Stretch grips is the view's, not a tool's.
  const int tool = view->GetCurrentToolId();
  ASSERT_TRUE(command(views::kClearStretchGripsCommand));
  EXPECT_EQ(view->GetCurrentToolId(), tool);
}

TEST(ViewItemTexts, CloseAndSaveAsReadAsManufacturingAsksInModeFour) {
  // Mode 4 alone picks the manufacturing texts; the other modes tried here fall back to the usual
  // ones. The test after this one sets strings for the same four numbers.
  EXPECT_EQ(views::CloseItemTextId(4), 23252);
  EXPECT_EQ(views::CloseItemTextId(0), 20261);
  EXPECT_EQ(views::SaveAsItemTextId(4), 23253);
  EXPECT_EQ(views::SaveAsItemTextId(1), 23339);
}

TEST_F(ViewTest, TheCloseSaveAndSaveAsItemsFollowTheWorkspaceMode) {
  for (const auto& [id, text] : {std::pair<UINT, std::string>{23252, "Return to manufacturing\nback"},
                                 {20261, "Close"}, {23253, "Save design"}, {23339, "Save as"}})
    setString(id, text);
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  struct Case {
    int mode;
    UINT id;
    const char* text;  // null: the text stays
    bool enabled;
  };
  // 57602, 57603 and 57604 are the framework's Close, Save and Save As commands. In mode 4 Save is
  // disabled and keeps its text, while the other two are renamed and stay enabled. The string of
  // 23252 has a second line, which must not show up in the item.
  const Case cases[] = {{4, 57602, "Return to manufacturing", true}, {4, 57603, nullptr, false},
                        {4, 57604, "Save design", true},             {0, 57602, "Close", true},
                        {0, 57603, nullptr, true},                   {1, 57604, "Save as", true}};
  for (const Case& c : cases) {
    view->GetWorkspace()->mode = c.mode;
    CCmdUI ui;
    ui.m_nID = c.id;
    EXPECT_TRUE(ui.DoUpdate(view, FALSE)) << c.id << " in mode " << c.mode;
    EXPECT_EQ(ui.textSet, c.text != nullptr) << c.id << " in mode " << c.mode;
    if (c.text != nullptr) EXPECT_EQ(ui.text, c.text) << c.id << " in mode " << c.mode;
    EXPECT_EQ(ui.enabled, c.enabled) << c.id << " in mode " << c.mode;
  }
  // Put back before TearDown closes the document, so that closing runs in the ordinary mode.
  view->GetWorkspace()->mode = 0;
}

TEST_F(CountingViewTest, RedrawAllViewsInvalidatesEveryOpenViewWithErasing) {
  auto* view = dynamic_cast<CountingView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  // Opening the design has already erased the window, so the count starts from zero here.
  view->wholeErased = 0;
  RedrawAllViews();
  EXPECT_EQ(view->wholeErased, 1);
}

TEST_F(CountingViewTest, APlotHintRedrawsItsBoxesAndAPlainUpdateTheWholeView) {
  auto* view = dynamic_cast<CountingView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  view->whole = 0;
  view->rects.clear();
  CQNPlotHint hint(view);
  // The box runs from 10 to 20 in x and in y, given as smallest and largest of each axis.
  hint.GetData()->boxes.push_back(engine::BoundingBox{10, 20, 10, 20});
  // No sender is named: the framework leaves the sending view out of an update, and this view is
  // the one that must react.
  view->GetDocument()->UpdateAllViews(nullptr, 0, &hint);
  EXPECT_EQ(view->whole, 0);
  ASSERT_EQ(view->rects.size(), 1u);
  // The box as the view shows it, grown by the hint's margin.
  const CCoord low = view->DesignToDevice(CCoord(10, 10));
  // The hint's margin widens the rectangle, so its left edge may lie at or before the pixel of x =
  // 10 while its right edge lies beyond. Exact edges would tie the test to the size of the margin.
  EXPECT_LE(view->rects[0].left, static_cast<LONG>(low.x));
  EXPECT_GT(view->rects[0].right, static_cast<LONG>(low.x));

  view->GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
  EXPECT_EQ(view->whole, 1);
  EXPECT_EQ(view->rects.size(), 1u);
}

TEST_F(ToolViewTest, ALockedLayerBlocksToolsButNeverTheZoomAndViewTools) {
  auto* view = dynamic_cast<ToolView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  // The locks are cleared first so that layer 2 is the only locked one; the table belongs to the
  // workspace and could hold values from the design.
  workspace->overlayLocks.fill(0);
  workspace->overlayLocks[2] = 1;
  struct Case {
    int toolId;
    float layer;
    int blocked;
  };
  const Case cases[] = {
      {25521, 2.0f, 0},  // the zoom-rectangle tool, on the locked layer
      {25866, 2.0f, 0},  // a view tool
      {25500, 2.0f, 1},  // an editing tool on the locked layer
      {25500, 1.0f, 0},  // the same tool on an open layer
  };
  for (const Case& c : cases) {
    IdTool tool(c.toolId);
    view->UseTool(&tool);
    // CUROL is the variable that names the current layer; the view rounds it and looks up that
    // layer's lock when it decides whether the tool may have input.
    ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "CUROL", c.layer));
    EXPECT_EQ(view->IsToolInputBlocked(), c.blocked) << c.toolId << " on layer " << c.layer;
    view->UseTool(nullptr);
  }
  // A layer outside the table is taken as layer 0: it blocks when layer 0
  // is locked, never reading past the table.
  IdTool tool(25500);
  view->UseTool(&tool);
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "CUROL", 300.0f));
  // Layer 300 falls back to layer 0, which is open at this moment, so nothing is blocked. After
  // the next line locks layer 0, the same tool on the same layer number is.
  EXPECT_EQ(view->IsToolInputBlocked(), 0);
  workspace->overlayLocks[0] = 1;
  EXPECT_EQ(view->IsToolInputBlocked(), 1);
  view->UseTool(nullptr);
}

// A tool that sets cursor 194 over the client area and counts its erases.
class CursorTool : public COneShotTool {
 public:
  CursorTool() : COneShotTool(25500) {}
  void Execute() override {}
  // Hit test 1 is the client area. The tool claims the cursor only there and only when the picture
  // could be shown; otherwise it answers 0 and leaves the choice to the view.
  int OnSetCursor(CCadView*, UINT hitTest, UINT) override { return hitTest == 1 && ShowAppCursor(194) ? 1 : 0; }
  void EraseFeedback() override { ++erased; }
  int erased = 0;
};

// A small cursor picture for the resource chain.
std::vector<std::uint8_t> cursorPng() {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::black);
  // The buffer writes straight into this array, so the array is declared first and outlives it.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST_F(ToolViewTest, TheCursorIsTheToolsUnlessTheLayerRefusesInput) {
  // Both pictures go into the resource chain before the view exists: 194 is the tool's cursor and
  // 1033 the one the view shows when the layer refuses input.
  for (UINT id : {194u, 1033u}) pal::res::resourceChain().program.cursors[id] = cursorPng();
  auto* view = dynamic_cast<ToolView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsActive());
  engine::EngineContext* workspace = view->GetWorkspace();
  workspace->overlayLocks.fill(0);
  workspace->overlayLocks[2] = 1;
  CursorTool tool;
  view->UseTool(&tool);
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "CUROL", 1.0f));
  EXPECT_EQ(view->OnSetCursor(view, pal::HTCLIENT, WM_MOUSEMOVE), TRUE);
  EXPECT_EQ(pal::GetCursor(), LoadAppCursor(194));
  EXPECT_EQ(tool.erased, 0);

  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "CUROL", 2.0f));
  EXPECT_EQ(view->OnSetCursor(view, pal::HTCLIENT, WM_MOUSEMOVE), TRUE);
  EXPECT_EQ(pal::GetCursor(), LoadAppCursor(1033));
  // Without this check the comparison above would also hold if the picture failed to load and both
  // sides were null.
  EXPECT_NE(LoadAppCursor(1033), nullptr);
  // On the locked layer the view does not ask the tool for a cursor but tells it once to take its
  // feedback off the screen, so no half-drawn shape stays behind.
  EXPECT_EQ(tool.erased, 1);
  // Outside the client area the framework's default stands.
  EXPECT_EQ(view->OnSetCursor(view, 2, WM_MOUSEMOVE), FALSE);
  view->UseTool(nullptr);
}

// A tool that notes the input and feedback calls it gets, in order.
class NotingTool : public COneShotTool {
 public:
  // The calls are kept as words in one list, so a test can compare their order as well as their
  // number. DetachView is entered as "reset", and keys with their decimal code: 'A' gives "key
  // 65".
  explicit NotingTool(int id) : COneShotTool(id) {}
  void Execute() override {}
  void OnLButtonDown(CCadView*, UINT, CPoint) override { calls.emplace_back("down"); }
  void OnKeyDown(CCadView*, UINT key, UINT, UINT) override { calls.push_back("key " + std::to_string(key)); }
  void ShowFeedback(int flag) override { calls.push_back("show " + std::to_string(flag)); }
  void EraseFeedback() override { calls.emplace_back("erase"); }
  void DetachView() override { calls.emplace_back("reset"); }
  std::vector<std::string> calls;
};

TEST_F(ToolViewTest, KeysReachTheToolOnlyInTheActiveView) {
  auto* view = dynamic_cast<ToolView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsActive());
  NotingTool tool(25500);
  view->UseTool(&tool);
  (void)view->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(tool.calls, (std::vector<std::string>{"key 65"}));
  // An inactive view swallows the keys.
  view->OnActivateView(FALSE, nullptr, view);
  (void)view->SendMessage(WM_KEYDOWN, 'B', 0);
  EXPECT_EQ(tool.calls, (std::vector<std::string>{"key 65"}));
  view->OnActivateView(TRUE, view, nullptr);
  view->UseTool(nullptr);
}

// The rectangle as a layout of two parts ("STDR.NPARTS" 2).
std::vector<std::uint8_t> rectangleLayout() {
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  // The group is named with its dot, so its member is read as "STDR.NPARTS". That count of 2 is
  // what makes the workspace a parts layout, which the test below asserts before it relies on it.
  return testkit::writeDesignWorkspace(
      d, {testkit::variablesSection({testkit::numberVariable("GRAIN", 1), testkit::numberVariable("SIDE", 1),
                                     testkit::groupVariable("STDR.", {testkit::numberVariable("NPARTS", 2)})})});
}

TEST_F(ToolViewTest, OnALockedLayerOnlyThePartsLayoutsToolGetsTheButtonAndOnlyInALayout) {
  struct Case {
    int toolId;
    bool layout;
    bool reaches;
  };
  // Both conditions are needed. The parts layout's tool in a plain design and another tool in a
  // layout each fail on one of them, and only the last case has both.
  const Case cases[] = {{25932, false, false}, {25500, true, false}, {25932, true, true}};
  for (const Case& c : cases) {
    auto* view = dynamic_cast<ToolView*>(openDesign(c.layout ? rectangleLayout() : rectangleDesign(),
                                                   c.layout ? "LAYOUT.XRQ" : "BOX.XRQ"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsActive());
    engine::EngineContext* workspace = view->GetWorkspace();
    ASSERT_EQ(documents::IsPartsLayoutWorkspace(workspace), c.layout);
    workspace->overlayLocks.fill(0);
    workspace->overlayLocks[2] = 1;
    ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "CUROL", 2.0f));
    NotingTool tool(c.toolId);
    view->UseTool(&tool);
    (void)view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20));
    // One noted call means that the button reached the tool; no call means the view kept it back.
    EXPECT_EQ(tool.calls.size(), c.reaches ? 1u : 0u) << c.toolId << (c.layout ? " in a layout" : "");
    // The order matters: the tool is a local of this round, so it is released before the document
    // closes and destroys the view. Closing in every round also keeps the next design's view the
    // single active one.
    view->UseTool(nullptr);
    view->GetDocument()->OnCloseDocument();
    pal_test::pump();
  }
}

TEST_F(ToolViewTest, ToolCommandItemsAreCheckedForTheCurrentToolAndFollowTheirRules) {
  auto* view = dynamic_cast<ToolView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  IdTool tool(25500);
  view->UseTool(&tool);
  struct Case {
    UINT id;
    int check;
    bool enabled;
  };
  // The current tool is checked; the recording commands are never enabled;
  // the single-item commands need one item in the selection.
  const Case cases[] = {{25500, 1, true}, {25501, 0, true}, {25799, 0, false}, {25917, 0, false},
                        {25613, 0, false}, {25521, 0, true}, {28170, 0, true}};
  for (const Case& c : cases) {
    CCmdUI ui;
    ui.m_nID = c.id;
    // The marker 7 is neither checked nor unchecked, so a result of 0 shows that the update wrote
    // the check mark and did not just leave a default.
    ui.check = 7;
    EXPECT_TRUE(ui.DoUpdate(view, FALSE)) << c.id;
    EXPECT_EQ(ui.check, c.check) << c.id;
    EXPECT_EQ(ui.enabled, c.enabled) << c.id;
  }
  // While updates are suppressed (an animation plays) the items stay as they are.
  view->SetUpdatesSuppressed(1);
  CCmdUI ui;
  // The table above shows this command disabled in normal updates. It staying enabled with its
  // marker untouched proves that the rules were not applied at all.
  ui.m_nID = 25799;
  ui.check = 7;
  EXPECT_TRUE(ui.DoUpdate(view, FALSE));
  EXPECT_EQ(ui.check, 7);
  EXPECT_TRUE(ui.enabled);
  EXPECT_FALSE(ui.m_bEnableChanged);
  view->SetUpdatesSuppressed(0);
  view->UseTool(nullptr);
}

TEST_F(ToolViewTest, ScrollingTakesTheToolsFeedbackDownAndAThumbReleaseShowsItAgain) {
  auto* view = dynamic_cast<ToolView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  view->ScaleAboutCentre(2.0);
  NotingTool tool(25500);
  view->UseTool(&tool);
  (void)view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  // The feedback is erased before the picture moves; erased afterwards, it would be looked for at
  // the new place and leave traces at the old one.
  EXPECT_EQ(tool.calls, (std::vector<std::string>{"erase", "reset"}));
  tool.calls.clear();
  (void)view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
  // A drag first tells the tool to show itself with flag 1, then takes the feedback down as any
  // scroll does. The release passes flag 0 and erases nothing.
  EXPECT_EQ(tool.calls, (std::vector<std::string>{"show 1", "erase", "reset"}));
  tool.calls.clear();
  (void)view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  EXPECT_EQ(tool.calls, (std::vector<std::string>{"show 0"}));
  view->UseTool(nullptr);
}

}  // namespace
}  // namespace views_test

namespace views_test {
namespace {

// The range of 250 gives 250 / 100 = 2 for a line, cut to a whole number, and 25 for a page.
// Results are held to the ends: -49 - 2 stops at -50 and 190 + 25 at 200. Releasing the thumb and
// ending the scroll keep the position, since the drag has already moved it.
TEST(ViewScrolling, StepsAreHundredthsAndTenthsOfTheRangeAndStopAtTheEnds) {
  struct Case {
    UINT code;
    int position;
    int expected;
  };
  // Range -50 .. 200: 250 pixels.
  const Case cases[] = {
      {SB_LINEDOWN, 0, 2},       {SB_LINEUP, 0, -2},     {SB_PAGEDOWN, 0, 25},   {SB_PAGEUP, 0, -25},
      {SB_LINEUP, -49, -50},     {SB_PAGEDOWN, 190, 200}, {SB_TOP, 7, -50},       {SB_BOTTOM, 7, 200},
      {SB_THUMBTRACK, 7, 120},   {SB_THUMBPOSITION, 7, 7}, {SB_ENDSCROLL, 7, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(views::ScrollRequestPosition(c.code, c.position, 120, -50, 200), c.expected) << c.code;
  // The thumb's own position, the third argument, is limited as well: 999 becomes 200.
  EXPECT_EQ(views::ScrollRequestPosition(SB_THUMBTRACK, 0, 999, -50, 200), 200);
}

TEST(ViewScrolling, RangesReachFourFifthsOfTheWindowBeyondTheDesign) {
  views::ScrollBars bars;
  // The window is 500 by 400 and the design 1000.4 by 300.6 pixels, rounded to 1000 and 301. This
  // gives 400 + 1000 - 500 = 900 and 320 + 301 - 400 = 221 as the upper ends. The design's corner
  // at (-100, 20) is negated into the positions 100 and -20.
  ASSERT_TRUE(views::ComputeScrollBars(CRect(0, 0, 500, 400), 1000.4, 300.6, -100, 20, bars));
  EXPECT_EQ(bars.hMin, -400);
  EXPECT_EQ(bars.hMax, 400 + 1000 - 500);
  EXPECT_EQ(bars.vMin, -320);
  EXPECT_EQ(bars.vMax, 320 + 301 - 400);
  EXPECT_EQ(bars.hPos, 100);
  EXPECT_EQ(bars.vPos, -20);
  // A position outside its range leaves the bars as they were.
  views::ScrollBars kept = bars;
  // The corner at 2000 would need the position -2000, far below the lower end of -400, so the
  // function refuses and leaves the record it was given.
  EXPECT_FALSE(views::ComputeScrollBars(CRect(0, 0, 500, 400), 1000, 300, 2000, 20, kept));
  EXPECT_EQ(kept.hMax, bars.hMax);
}

struct CadAppViewTest : ViewTest {
  CadAppViewTest() { useCadApp = true; }
};

TEST_F(CadAppViewTest, TheApplicationShowsLengthsInTheUnitsOfTheActiveDesign) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  CCadApp* app = GetCadApp();
  ASSERT_NE(app, nullptr);
  // The application takes over the units at the moment a view becomes active. The factor is
  // therefore changed while the view is inactive, and the activation that follows has to pick it
  // up.
  view->OnActivateView(FALSE, nullptr, view);
  view->GetWorkspace()->unitFactor = 25.4f;
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_FLOAT_EQ(app->GetUnitsFormat().unitFactor, 25.4f);
  view->OnActivateView(FALSE, nullptr, view);
  view->GetWorkspace()->unitFactor = 1.0f;
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_FLOAT_EQ(app->GetUnitsFormat().unitFactor, 1.0f);
}

TEST_F(CadAppViewTest, SettingsExchangesWithALiveViewUseItsWorkspace) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  CCadApp* cad = GetCadApp();
  ASSERT_NE(cad, nullptr);
  engine::EngineContext* ws = view->GetWorkspace();

  // A store with the view writes the workspace and keeps the application's copy.
  ArrowSettings arrow{7.0f, 2.0f, 3};
  // Storing writes both places, so that a later dialog without a view starts from the same values.
  // The next steps let the two differ, 9 in the workspace and 7 in the application, to see which
  // one a fill reads.
  cad->ExchangeArrowDefaults(arrow, kStore, view);
  EXPECT_FLOAT_EQ(ws->drawingDefaults.arrow.size, 7.0f);
  EXPECT_FLOAT_EQ(cad->GetDrawingDefaults().arrow.size, 7.0f);
  // A fill with the view reads the workspace, without one the application's copy.
  ws->drawingDefaults.arrow.size = 9.0f;
  ArrowSettings read{};
  cad->ExchangeArrowDefaults(read, kFill, view);
  EXPECT_FLOAT_EQ(read.size, 9.0f);
  cad->ExchangeArrowDefaults(read, kFill, nullptr);
  EXPECT_FLOAT_EQ(read.size, 7.0f);
  // A view without a window counts as none.
  CQNView loose;
  cad->ExchangeArrowDefaults(read, kFill, &loose);
  EXPECT_FLOAT_EQ(read.size, 7.0f);

  // Bridging: switch 0 clears the bridging-on value in the workspace; a fill
  // takes the switch from that value.
  BridgingSettings bridging{};
  bridging.lengths[0] = 1.5f;
  bridging.bridgingOn = 1;
  // The switch overrules the settings: bridgingOn is 1, but with the switch at 0 the workspace
  // gets 0, while the widths are stored all the same.
  uint8_t bridgingSwitch = 0;
  cad->ExchangeBridgingSettings(bridging, bridgingSwitch, kStore, view);
  EXPECT_EQ(ws->bridgeSettings.autoMode, 0);
  EXPECT_FLOAT_EQ(ws->bridgeSettings.widths[0], 1.5f);
  // A value other than 0 or 1 shows both directions: the switch is reduced to 1, and the settings
  // carry the 2 through unchanged.
  ws->bridgeSettings.autoMode = 2;
  cad->ExchangeBridgingSettings(bridging, bridgingSwitch, kFill, view);
  EXPECT_EQ(bridgingSwitch, 1);
  EXPECT_EQ(bridging.bridgingOn, 2);

  // Text: the font goes into the workspace and the engine's default font;
  // a size that already matches TSIZE runs no command.
  TextSettings text;
  // Filling first makes the later store differ from the workspace in the font name alone.
  cad->ExchangeTextDefaults(text, kFill, view);
  std::strcpy(text.fontName.data(), "Live face");
  float size = 0;
  // TSIZE is held in the design's units, so it is multiplied by the unit factor before it is
  // compared with the text size of the settings. If the two agree, the store has no reason to run
  // an engine command.
  if (engine::engineGetNumberVariable(ws, "TSIZE", size)) text.size = size * view->GetUnitFactor();
  cad->ExchangeTextDefaults(text, kStore, view);
  EXPECT_STREQ(ws->drawingDefaults.text.fontName.data(), "Live face");
  EXPECT_STREQ(cad->GetDrawingDefaults().text.fontName.data(), "Live face");
}

TEST_F(ViewTest, RoundedDimensionsAreShownWhenTheDefaultsAskForTheWarning) {
  CQNView* view = openDesign(rectangleDesign());  // the open itself warns of nothing
  ASSERT_NE(view, nullptr);
  CDocument* doc = view->GetDocument();
  engine::DimensionItem* dim = engine::newDimensionItem(engine::ItemKind::Distance);
  dim->dimensionKind = 5;
  // The dimension measures 99.6 but its text says 100, which is the disagreement the warning looks
  // for. The text length is set by hand because it is stored beside the text and is not worked out
  // from it.
  dim->value = 99.6f;
  std::strcpy(dim->text.data(), "100");
  dim->textLength = 3;
  dim->number = 900;  // 9.00, after the rectangle's lines, in the section the view works in
  engine::ItemTreeNode* node = nullptr;
  // From here on the item is part of the section's tree in the workspace. The test goes on reading
  // its number through the same pointer and does not delete it.
  engine::insertItemInSection(view->GetWorkspace(), dim, view->GetWorkspace()->currentSection.section, &node);

  pal_test::ModalScript script;  // without the warning switch no dialog opens
  // The same call runs twice, first with the defaults as they are and then with the warning
  // switched on in a user file. The pending script has no dialog yet, so one appearing at this
  // point would be unexpected.
  documents::CheckRoundedDimensions(doc);

  const std::string user = (folder / "user.adf").string();
  std::ofstream(user) << "DEFAULTS\nDimension Format Table\nWarningRoundDim=00000001\n_\n";
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key), 0);
  std::u16string value = platform::utf8ToWide(user.c_str());
  ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
  pal::RegCloseKey(key);
  defaults::resetResolvedDefaultsPaths();

  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<int> firstPicked;
  bool pickedSelects = false, clearedSelection = false;
  script.expectDialog(626, [&](CDialog& dialog) -> INT_PTR {
    auto& warning = dynamic_cast<views::CWarningRoundDimDlg&>(dialog);
    // Copied out of the dialog, which no longer exists when the checks after the call are made.
    rows = warning.m_rows;
    firstPicked = warning.m_picked;
    // Picking a row selects its dimension in the view; picking none clears it.
    warning.PickRows({0});
    // The selection is compared by item number and must hold exactly one item; the pointers
    // themselves are not compared, so the selection is free to keep its own entries.
    pickedSelects = view->GetSelection()->items != nullptr &&
                    view->GetSelection()->items->number == dim->number && view->GetSelection()->items->next == nullptr;
    warning.PickRows({});
    clearedSelection = view->GetSelection()->items == nullptr;
    warning.OnResetAll();
    return IDOK;
  });
  documents::CheckRoundedDimensions(doc);
  EXPECT_EQ(script.pending(), 0u);
  ASSERT_EQ(rows.size(), 1u);
  // A row pairs the text on the drawing with the measured value. The one row is already picked
  // when the dialog opens.
  EXPECT_EQ(rows[0].first, "100");
  EXPECT_EQ(rows[0].second, "99.6");
  EXPECT_EQ(firstPicked, std::vector<int>{0});
  EXPECT_TRUE(pickedSelects);
  EXPECT_TRUE(clearedSelection);
  EXPECT_EQ(views::CWarningRoundDimDlg::ResetCommand("1.00..3.00"), "CHA 1.00..3.00 LEV 0 TO TEXT \"\" DIMROUND -1");
  defaults::resetResolvedDefaultsPaths();
}

struct ViewSettingsTest : pal_test::App {};

TEST_F(ViewSettingsTest, SetViewValueWritesTheSettingsByTheirIds) {
  CQNApp app;
  // Values arrive as floats and are cut to whole numbers where the setting is a switch or a count:
  // 0.7 switches off, 7.9 gives a stack of 7 and 6.6 a tolerance of 6. The scale and the two
  // overrun lengths keep their fractions.
  EXPECT_EQ(views::SetViewValue(app, 27090, 0.7f), 1);
  EXPECT_EQ(app.GetCloseUpSettings().keepCloseUps, 0);
  EXPECT_EQ(views::SetViewValue(app, 27886, 7.9f), 1);
  EXPECT_FLOAT_EQ(app.GetCloseUpSettings().viewStackSize, 7.0f);
  EXPECT_EQ(views::SetViewValue(app, 22882, 1.5f), 1);
  EXPECT_FLOAT_EQ(app.GetCloseUpSettings().rectScale, 1.5f);
  EXPECT_EQ(views::SetViewValue(app, 22039, 6.6f), 1);
  EXPECT_EQ(app.GetSnapSettings().snapTolerance, 6);
  // The over/underrun record: two switches (truncated) and two numbers.
  EXPECT_EQ(views::SetViewValue(app, 22049, 1.9f), 1);
  EXPECT_EQ(views::SetViewValue(app, 22050, 3.2f), 1);
  EXPECT_EQ(views::SetViewValue(app, 22147, 0.125f), 1);
  EXPECT_EQ(views::SetViewValue(app, 22150, 3.5f), 1);
  EXPECT_EQ(app.GetOverrunSettings().enabled, 1);
  EXPECT_EQ(app.GetOverrunSettings().type, 3);
  EXPECT_FLOAT_EQ(app.GetOverrunSettings().valueInch, 0.125f);
  EXPECT_FLOAT_EQ(app.GetOverrunSettings().valueMM, 3.5f);
  const CloseUpSettings before = app.GetCloseUpSettings();
  // This number is accepted although it changes none of the close-up settings compared below,
  // while an unknown number answers 0.
  EXPECT_EQ(views::SetViewValue(app, 21487, 5.0f), 1);
  EXPECT_EQ(views::SetViewValue(app, 12345, 5.0f), 0);
  EXPECT_EQ(app.GetCloseUpSettings().viewStackSize, before.viewStackSize);
  EXPECT_EQ(app.GetCloseUpSettings().rectScale, before.rectScale);
}


// ---- close-up windows ----

namespace closeups {

using views::CZoomWnd;

TEST(CloseUpGeometry, TheFirstRectangleIsCentredOnThePointButNeverLeftOrAboveTheScreen) {
  struct Case {
    POINT point;
    int width, height;
    CRect expected;
  };
  const Case cases[] = {
      {{10, 10}, 200, 150, CRect(0, 0, 200, 150)},
      {{500, 400}, 200, 150, CRect(400, 325, 600, 475)},
      {{50, 300}, 250, 200, CRect(0, 200, 250, 400)},
  };
  // The rectangle keeps its size and is pushed back, not cut. For (10, 10) with 200 by 150 the
  // corner would be (-90, -65) and becomes (0, 0); for (50, 300) with 250 by 200 only the left
  // side, -75, has to be moved.
  for (const Case& c : cases) EXPECT_EQ(views::InitialCloseUpRect(c.point, c.width, c.height), c.expected);
}

TEST(CloseUpGeometry, ScalingAndPlacingPutTheDesignPointWhereAsked) {
  engine::DeviceArea area;
  area.m11 = area.m22 = 2.0f;
  area.tx = 7.0f;
  area.ty = -3.0f;
  // Scaling covers the offsets too, so 7 becomes 3.5 and the picture shrinks towards the device
  // origin. Placing then changes the offsets alone: with a scale of 1, design x = 10 lands on 29
  // when the offset is 19.
  views::ScaleTransform(area, 0.5f);
  EXPECT_FLOAT_EQ(area.m11, 1.0f);
  EXPECT_FLOAT_EQ(area.tx, 3.5f);
  views::PlaceDesignPoint(area, CCoord(10, 20), 29.0f, 58.0f);
  EXPECT_FLOAT_EQ(area.m11 * 10 + area.tx, 29.0f);
  EXPECT_FLOAT_EQ(area.m22 * 20 + area.ty, 58.0f);
}

// The view's scale along x (pixels per design unit).
float scaleOf(CGWnd& window) { return window.DesignLengthToDevice(1.0f); }

TEST_F(ViewTest, AStillClickOpensACloseUpThatMagnifiesThePointAndTheRefreshActionClosesIt) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  // The click is aimed at the middle of the lower side, so that a line runs through the close-up's
  // centre and the ink check further down has something to find.
  const CCoord clicked = view->DesignToDevice(CCoord(50, 0));
  const CPoint at(static_cast<int>(std::lround(clicked.x)), static_cast<int>(std::lround(clicked.y)));
  view->RunStillClick(views::kActionCloseUp1, at);
  pal_test::pump();
  ASSERT_EQ(view->GetCloseUps().size(), 1u);
  CZoomWnd* closeUp = view->GetCloseUps().front();
  EXPECT_EQ(closeUp->IsEmbedded(), 1);
  EXPECT_EQ(closeUp->GetCadView(), view);
  EXPECT_EQ(closeUp->GetPlotContext(), view->GetPlotContext());
  // Without settings the first mode magnifies twice, about the clicked point.
  EXPECT_FLOAT_EQ(closeUp->GetCloseUpZoom(), 2.0f);
  EXPECT_NEAR(scaleOf(*closeUp), 2.0f * scaleOf(*view), testkit::kChainedTolerance);
  CRect client;
  closeUp->CWnd::GetClientRect(&client);
  // The clicked pixel is turned into a design point by the view and back into a pixel by the
  // close-up. Landing in the middle of the client area, within a pixel, shows that the
  // magnification is about the click.
  const CCoord centre = closeUp->DesignToDevice(view->DeviceToDesign(CCoord(at.x, at.y)));
  EXPECT_NEAR(centre.x, client.Width() / 2.0, 1.0);
  EXPECT_NEAR(centre.y, client.Height() / 2.0, 1.0);

  // It draws the design at its own scale: the line under the click is inked
  // at the close-up's centre.
  pal::RasterDc dc(client.Width(), client.Height(), kPaper);
  closeUp->Draw(&dc);
  EXPECT_EQ(closeUp->GetLastDrawResult(), 1);
  bool inked = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      inked |= (dc.GetPixel(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy) & 0xFFFFFF) != kPaper;
  EXPECT_TRUE(inked);

  // A factor of -1 only re-centres; a factor of 4 doubles the magnification.
  closeUp->SetCloseUpZoom(client.Width(), client.Height(), -1.0f);
  EXPECT_FLOAT_EQ(closeUp->GetCloseUpZoom(), 2.0f);
  // The zoom is counted from the view's scale and not from the close-up's present one, so 4
  // replaces the 2 and does not multiply it into 8.
  closeUp->SetCloseUpZoom(client.Width(), client.Height(), 4.0f);
  EXPECT_FLOAT_EQ(closeUp->GetCloseUpZoom(), 4.0f);
  EXPECT_NEAR(scaleOf(*closeUp), 4.0f * scaleOf(*view), testkit::kChainedTolerance);

  // A point over the close-up is the close-up's, in its own coordinates.
  POINT screen{client.Width() / 2, client.Height() / 2};
  // The point goes from the close-up to the screen and into the view's coordinates, as a mouse
  // position would reach the view. IsScreenPointInView then changes it in place into the
  // coordinates of the window it names.
  closeUp->ClientToScreen(&screen);
  POINT point = screen;
  view->ScreenToClient(&point);
  CGWnd* window = nullptr;
  EXPECT_EQ(view->IsScreenPointInView(&window, &point), 1);
  EXPECT_EQ(window, closeUp);
  EXPECT_EQ(point.x, client.Width() / 2);

  view->RunStillClick(views::kActionRefresh, at);
  pal_test::pump();
  EXPECT_TRUE(view->GetCloseUps().empty());
}

TEST_F(ViewTest, AStillMiddleClickInADynamicCloseUpOpensAnotherAtItsZoomAndClosesItself) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  const CCoord clicked = view->DesignToDevice(CCoord(100, 25));
  view->RunStillClick(views::kActionCloseUp1, CPoint(static_cast<int>(clicked.x), static_cast<int>(clicked.y)));
  pal_test::pump();
  ASSERT_EQ(view->GetCloseUps().size(), 1u);
  CZoomWnd* first = view->GetCloseUps().front();
  ASSERT_EQ(first->IsDynamic(), 1);
  EXPECT_EQ(first->IsKept(), 0);
  first->OnMButtonDown(0, CPoint(40, 40));
  // Pressing at (40, 40) and releasing at (41, 42) moves 1 and 2 pixels, which still counts as
  // standing still. A longer way would be a drag and open nothing.
  first->OnMButtonUp(0, CPoint(41, 42));  // within 3 pixels: a still click
  pal_test::pump();
  ASSERT_EQ(view->GetCloseUps().size(), 1u);
  CZoomWnd* second = view->GetCloseUps().front();
  EXPECT_NE(second, first);
  // The new close-up starts from the clicked one's zoom of 2 and multiplies it by the mode's scale
  // of 2, giving 4.
  EXPECT_FLOAT_EQ(second->GetCloseUpZoom(), 4.0f);  // the clicked zoom times the scale

  // Closing the view closes its close-ups.
  view->CloseAllCloseUps();
  pal_test::pump();
  EXPECT_TRUE(view->GetCloseUps().empty());
}

TEST_F(ViewTest, OnlyADynamicCloseUpFollowsWhatLiesUnderItWhenMoved) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  view->RunStillClick(views::kActionCloseUp1, CPoint(100, 100));
  pal_test::pump();
  ASSERT_EQ(view->GetCloseUps().size(), 1u);
  CZoomWnd* closeUp = view->GetCloseUps().front();
  CRect window, client;
  closeUp->GetWindowRect(&window);
  closeUp->CWnd::GetClientRect(&client);
  // Worked out anew at each call from the close-up's present transform. The client size is read
  // once, which is enough because the moves below keep the width and height.
  const auto centreDesign = [&] {
    return closeUp->DeviceToDesign(CCoord(client.Width() / 2.0f, client.Height() / 2.0f));
  };

  // Switched to static by its system menu: a move keeps the picture.
  closeUp->SendMessage(WM_SYSCOMMAND, views::kCloseUpDynamicCommand);
  ASSERT_EQ(closeUp->IsDynamic(), 0);
  const CCoord before = centreDesign();
  closeUp->MoveWindow(window.left + 30, window.top + 20, window.Width(), window.Height());
  pal_test::pump();
  EXPECT_NEAR(centreDesign().x, before.x, testkit::kChainedTolerance);
  EXPECT_NEAR(centreDesign().y, before.y, testkit::kChainedTolerance);

  // Dynamic again: after a move it shows the design point of the view
  // beneath its centre.
  closeUp->SendMessage(WM_SYSCOMMAND, views::kCloseUpDynamicCommand);
  ASSERT_EQ(closeUp->IsDynamic(), 1);
  closeUp->GetWindowRect(&window);
  closeUp->MoveWindow(window.left + 40, window.top + 10, window.Width(), window.Height());
  pal_test::pump();
  // The same centre is taken by way of the screen into the view, which gives the design point
  // lying under the close-up. Whole pixels are lost on the way, hence the tolerance of half a
  // unit.
  POINT centre{client.Width() / 2, client.Height() / 2};
  closeUp->ClientToScreen(&centre);
  view->ScreenToClient(&centre);
  const CCoord beneath = view->DeviceToDesign(CCoord(centre.x, centre.y));
  EXPECT_NEAR(centreDesign().x, beneath.x, 0.5f);
  EXPECT_NEAR(centreDesign().y, beneath.y, 0.5f);
  view->CloseAllCloseUps();
  pal_test::pump();
}

}  // namespace closeups


// ---- the view's dialog commands and the update rules of its command list ----

TEST(ViewCommandRules, DocumentLockAndDatabaseItems) {
  // The form of the path decides: an address of the repository gets the text 19268 and can be
  // locked, except in mode 4, while a file on disk gets 3643 and stays disabled.
  EXPECT_EQ(views::GetDocumentLockItem(0, "eri://shelf/BOX.XRQ").textId, 19268);
  EXPECT_TRUE(views::GetDocumentLockItem(0, "eri://shelf/BOX.XRQ").enabled);
  EXPECT_FALSE(views::GetDocumentLockItem(4, "eri://shelf/BOX.XRQ").enabled) << "opened from manufacturing";
  EXPECT_EQ(views::GetDocumentLockItem(0, "/tmp/BOX.XRQ").textId, 3643);
  EXPECT_FALSE(views::GetDocumentLockItem(0, "/tmp/BOX.XRQ").enabled);
  for (int id : {26546, 19451, 19382, 19450}) {
    // These four items need both conditions. The item 28109 below needs the first and the opposite
    // of the second, so it is never enabled together with them.
    EXPECT_TRUE(views::DatabaseItemEnabled(id, true, true)) << id;
    EXPECT_FALSE(views::DatabaseItemEnabled(id, true, false)) << id;
    EXPECT_FALSE(views::DatabaseItemEnabled(id, false, true)) << id;
  }
  EXPECT_TRUE(views::DatabaseItemEnabled(28109, true, false));
  EXPECT_FALSE(views::DatabaseItemEnabled(28109, true, true));
  EXPECT_FALSE(views::DatabaseItemEnabled(28109, false, false));
}

TEST(ViewCommandRules, NumberFormatCodesAndStyles) {
  const struct {
    int style;
    bool zeros;
    char code;
  } cases[] = {{0, false, 'D'}, {0, true, '.'},  {1, false, 'F'}, {2, true, 'f'},
               {3, false, '`'}, {3, true, '\''}, {7, true, 'D'}};
  // The pair of style and trailing zeros picks the code: 0 gives 'D' without and '.' with zeros.
  // An unknown style such as 7 gives 'D' even when zeros are asked for.
  for (const auto& c : cases) EXPECT_EQ(views::FormatCodeFromStyle(c.style, c.zeros), c.code) << c.style;
  // Going back is not a plain reversal: 'Q' and 'q' also belong to style 1, although that style is
  // written as 'F', and an unknown code counts as style 0.
  EXPECT_EQ(views::FormatStyleOfCode('Q'), 1);
  EXPECT_EQ(views::FormatStyleOfCode('q'), 1);
  EXPECT_EQ(views::FormatStyleOfCode('\''), 3);
  EXPECT_EQ(views::FormatStyleOfCode('X'), 0);
  EXPECT_TRUE(views::FormatCodeHasTrailingZeros('q'));
  EXPECT_FALSE(views::FormatCodeHasTrailingZeros('`'));
}

struct CadAppDesignViewTest : ViewTest {
  // The dialogs are built from the templates of the resource library.
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  CadAppDesignViewTest() {
    viewClass = RUNTIME_CLASS(views::CDesView);
    useCadApp = true;
  }
};

TEST_F(CadAppDesignViewTest, TheUnitsCommandTakesTheDialogsUnitsIntoTheDesign) {
  auto* view = dynamic_cast<views::CDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  // The rest of the test switches from inches to millimetres, so it would show nothing in a design
  // that started in millimetres.
  ASSERT_FLOAT_EQ(workspace->unitFactor, 25.4f);
  auto command = [&] { return view->OnCmdMsg(views::kUnitsCommand, CN_COMMAND, nullptr, nullptr); };
  pal_test::ModalScript script;
  using Units = views::COptUnitFormDlg;
  // The dialog's controls, clicked as the user clicks them.
  const auto click = [](CDialog& dialog, int id) { (void)dialog.SendDlgItemMessage(id, BM_CLICK); };
  // The state is read from the button itself and not from the dialog's members, so the test sees
  // what the user would see.
  const auto checked = [](CDialog& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; };
  // Cancel changes nothing, even after the units were switched.
  script.expectDialog(Units::IDD, [&](CDialog& dialog) -> INT_PTR {
    auto& units = dynamic_cast<Units&>(dialog);
    EXPECT_EQ(units.m_unitsChoice, 0) << "inches, as the application shows them";
    EXPECT_TRUE(checked(units, Units::kInchesRadio)) << "and as the units radios show them";
    // The click already changes the dialog's own choice to 1, which makes the Cancel worth
    // testing: the design and the application must both stay at 25.4.
    click(units, Units::kMillimetresRadio);
    EXPECT_EQ(units.m_unitsChoice, 1);
    return IDCANCEL;
  });
  ASSERT_TRUE(command());
  EXPECT_FLOAT_EQ(workspace->unitFactor, 25.4f);
  EXPECT_FLOAT_EQ(GetCadApp()->GetUnitsFormat().unitFactor, 25.4f);
  // Each unit system keeps its own decimals while the dialog is open; OK
  // takes millimetres into the design and the application.
  script.expectDialog(Units::IDD, [&](CDialog& dialog) -> INT_PTR {
    auto& units = dynamic_cast<Units&>(dialog);
    EXPECT_EQ(units.m_sixteenthsTexts.size(), 2u);
    auto* sixteenths = dynamic_cast<CComboBox*>(units.GetDlgItem(Units::kSixteenthsCombo));
    EXPECT_EQ(sixteenths != nullptr ? sixteenths->GetCount() : 0, 2);
    const int decimals = static_cast<int>(Units::kFirstDecimalsRadio);
    // The decimals radios have consecutive numbers, so the offset from the first one is the number
    // of decimals.
    click(units, decimals + 2);
    // A click flips the check box, so it is clicked only if it is checked; otherwise this would
    // switch the trailing zeros on.
    if (checked(units, Units::kTrailingZerosCheck)) click(units, Units::kTrailingZerosCheck);
    click(units, Units::kMillimetresRadio);
    click(units, decimals + 4);
    click(units, Units::kTrailingZerosCheck);
    click(units, Units::kInchesRadio);
    EXPECT_TRUE(checked(units, decimals + 2)) << "the inch decimals are shown again";
    EXPECT_FALSE(checked(units, Units::kTrailingZerosCheck));
    click(units, Units::kMillimetresRadio);
    EXPECT_TRUE(checked(units, decimals + 4));
    EXPECT_TRUE(checked(units, Units::kTrailingZerosCheck));
    // No decimals chosen: out of range, the dialog stays open.
    units.CheckRadioButton(decimals, decimals + 4, 0);
    (void)units.SendDlgItemMessage(1084, BM_SETCHECK, BST_UNCHECKED);
    click(units, IDOK);
    // No decimals radio is set, so OK has nothing valid to take and must not end the dialog. After
    // three decimals are chosen, the same click does.
    EXPECT_FALSE(units.ended());
    click(units, decimals + 3);
    click(units, IDOK);
    EXPECT_TRUE(units.ended());
    EXPECT_FLOAT_EQ(units.m_unitsValue, 1.0f);
    EXPECT_EQ(units.m_formatCode, '.');
    return units.result();
  });
  ASSERT_TRUE(command());
  // Nothing left in the script means that both dialogs really opened; a command that opened none
  // would otherwise go unnoticed by the checks inside the handlers.
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FLOAT_EQ(workspace->unitFactor, 1.0f);
  std::string unit;
  ASSERT_TRUE(engine::engineGetStringVariable(workspace, "UNI$", unit));
  EXPECT_EQ(unit, "M");
  const UnitsFormat units = GetCadApp()->GetUnitsFormat();
  EXPECT_FLOAT_EQ(units.unitFactor, 1.0f);
  EXPECT_EQ(units.metric.decimals, 3);
  EXPECT_EQ(units.metric.format, '.');
}

TEST_F(DesignViewTest, SideAndGrainAreAskedOnlyOfADesignWithoutThem) {
  CQNView* view = openDesignWithoutSideAndGrain();
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  pal_test::ModalScript script;
  // Starts at a value the dialog cannot mean, so that the 0 read below must have come from the
  // handler having run.
  int grain = -1;
  script.expectDialog(views::CImportSideGrainDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
    grain = dynamic_cast<views::CImportSideGrainDlg&>(dialog).m_grain;
    return IDCANCEL;
  });
  // The result tells that the question was put, not how it was answered: Cancel gives 1 here, and
  // OK gives 1 below.
  EXPECT_EQ(view->AskSideAndGrain(), 1);
  EXPECT_EQ(grain, 0) << "a design without a grain runs vertically";
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "GRAIN", 2.0f));
  script.expectDialog(views::CImportSideGrainDlg::IDD, [](CDialog&) -> INT_PTR { return IDOK; });
  EXPECT_EQ(view->AskSideAndGrain(), 1) << "the side is still missing";
  // The OK just before did not supply the side, because the SIDE command is only recorded in this
  // fixture. The variable is therefore set directly to reach the case where both are known.
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "SIDE", -1.0f));
  EXPECT_EQ(view->AskSideAndGrain(), 0);  // both known: no dialog
  EXPECT_EQ(script.pending(), 0u);
}

// A design view that notes the tools it is asked to select.
class SelectingDesView : public views::CDesView {
  DECLARE_DYNCREATE(SelectingDesView)
 public:
  // Takes the place of the real selection, so no tool starts and the view's present one stays.
  // Opening a design may already select tools, which is why the test empties the list first.
  void SelectTool(int commandId, int) override { selected.push_back(commandId); }
  std::vector<int> selected;
};
IMPLEMENT_DYNCREATE(SelectingDesView, views::CDesView)

struct SelectingViewTest : ViewTest {
  SelectingViewTest() { viewClass = RUNTIME_CLASS(SelectingDesView); }
};

TEST_F(SelectingViewTest, SelectAllLayersLockAndTheInertCommandsOfTheList) {
  // The overlay properties' closing check reads the main design's name text.
  pal::resourceTable().strings[22128] = "Main design";
  pal::res::resourceChain().program.strings[22128] = "Main design";
  auto* view = dynamic_cast<SelectingDesView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  auto command = [&](int id) { return view->OnCmdMsg(static_cast<UINT>(id), CN_COMMAND, nullptr, nullptr); };
  view->selected.clear();
  ASSERT_TRUE(command(views::kSelectAllCommand));
  EXPECT_EQ(view->selected, std::vector<int>{25520});
  EXPECT_TRUE(view->GetSelection()->IsEmpty()) << "no view of this edition selects in a box";
  // The overlay properties end with OK, Cancel or their Layers button.
  pal_test::ModalScript script;
  script.expectDialog(views::CPropertiesOvlDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
    EXPECT_EQ(dynamic_cast<views::CPropertiesOvlDlg&>(dialog).View(), static_cast<CCadView*>(view));
    dialog.SendMessage(WM_COMMAND, views::CPropertiesOvlDlg::kLayersButton, 0);
    return dialog.result();
  });
  // The Layers button ends the dialog with its own result, 7268, and the caller gets that number
  // back to open the layers dialog next.
  EXPECT_EQ(view->ShowOverlayDialog(), 7268);
  script.expectDialog(views::CPropertiesOvlDlg::IDD, [](CDialog&) -> INT_PTR { return IDOK; });
  ASSERT_TRUE(command(views::kLayersCommand));
  EXPECT_EQ(script.pending(), 0u);

  auto update = [&](int id) {
    CCmdUI ui;
    // With TRUE the framework disables an item for which no handler is found, as it does for real
    // menus. Items without any entry are thus seen as disabled.
    ui.m_nID = static_cast<UINT>(id);
    (void)ui.DoUpdate(view, TRUE);
    return ui;
  };
  // A document on disk is no repository document.
  const CCmdUI lock = update(views::kDocumentLockCommand);
  EXPECT_FALSE(lock.enabled);
  EXPECT_EQ(lock.text, FirstLine(LoadResourceString(3643)));
  EXPECT_TRUE(command(views::kDocumentLockCommand));
  // This edition has no design database.
  for (int id : {26546, 19451, 19382, 19450, 28109}) EXPECT_FALSE(update(id).enabled) << id;
  // Inert commands are handled and show disabled, with or without their
  // own update entry; a configuration command is a real one.
  for (int id : {26056, 26044, 26897, 27843, 17250, 25714}) {
    EXPECT_TRUE(command(id)) << id;
    EXPECT_FALSE(update(id).enabled) << id;
  }
  EXPECT_TRUE(command(views::kFirstConfigurationCommand + 3));
  EXPECT_TRUE(update(views::kFirstConfigurationCommand + 3).enabled);
}

TEST(OpenNcFile, TheDocumentTakesTheChosenFilesFolderAndTitleAsADesign) {
  EXPECT_EQ(views::NcFileDocumentPath("/jobs/die/BOX.NC"), "/jobs/die/BOX.XRQ");
  // Only the last extension is replaced, so "box.v2.cut" keeps its "v2". A name without one simply
  // gets the ending added.
  EXPECT_EQ(views::NcFileDocumentPath("/jobs/die/box.v2.cut"), "/jobs/die/box.v2.XRQ");
  EXPECT_EQ(views::NcFileDocumentPath("PLAIN"), "PLAIN.XRQ");
}

TEST_F(DesignViewTest, OpenNcFileRenamesTheActiveDesignAndCancelChangesNothing) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  CDocument* doc = view->GetDocument();
  const std::string before = doc->GetPathName();
  std::vector<std::string> answer;
  std::string title;
  pal::DWORD flags = 0;
  pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    EXPECT_EQ(request.kind, pal::ModalKind::FileDialog);
    if (request.fileDialog == nullptr) return IDCANCEL;
    title = request.fileDialog->title;
    flags = request.fileDialog->flags;
    // The handler reads the answer at the time of the prompt: empty means Cancel, and the test
    // fills it in between the two commands to choose a file.
    if (answer.empty()) return IDCANCEL;
    request.fileDialog->paths = answer;
    return IDOK;
  });
  auto command = [&] { return frame->OnCmdMsg(kOpenNcFileCommand, CN_COMMAND, nullptr, nullptr); };
  ASSERT_TRUE(command());
  EXPECT_EQ(title, "Open");
  // The application's file dialog adds the overwrite question to every prompt.
  EXPECT_EQ(flags, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  EXPECT_EQ(doc->GetPathName(), before);
  EXPECT_FALSE(doc->IsModified());
  answer = {(folder / "DIE.NC").string()};
  ASSERT_TRUE(command());
  EXPECT_EQ(doc->GetPathName(), (folder / "DIE.XRQ").string());
  EXPECT_TRUE(doc->IsModified());
  // The workspace keeps a path of its own, which must follow the document's; otherwise engine code
  // would go on using the old name.
  EXPECT_EQ(view->GetWorkspace()->filePath, (folder / "DIE.XRQ").string());
}

}  // namespace
}  // namespace views_test

namespace views_test {
namespace {

using StringList = std::vector<std::string>;

TEST_F(DesignViewTest, SideAndGrainChangesAreOneUndoStepAndSkipWhatIsAlreadySo) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  engine::EngineContext* ws = view->GetWorkspace();
  ASSERT_TRUE(engine::engineSetNumberVariable(ws, "SIDE", -1.0f));
  ASSERT_TRUE(engine::engineSetNumberVariable(ws, "DSIDE", 1.0f));
  ASSERT_TRUE(engine::engineSetNumberVariable(ws, "GRAIN", 1.0f));
  const StringList none;
  // Builds the three lines expected for a change: the step is opened, the command is logged as a
  // quoted text, and the step is closed. An empty list means that nothing is to be run, not even
  // an empty undo step.
  auto step = [](const std::string& text) { return StringList{"BEGINUNDO", "LOGGEOM '" + text + "'", "ENDUNDO"}; };
  EXPECT_EQ(views::ReverseSideLines(ws, -1, false), none);
  // With NEGATE the request goes through even though the side is already -1, because mirroring
  // changes the geometry and not just the setting.
  EXPECT_EQ(views::ReverseSideLines(ws, -1, true), step("SIDE -1 NEGATE"));
  EXPECT_EQ(views::ReverseSideLines(ws, 1, false), step("SIDE 1"));
  // Two values are compared here: SIDE is -1 and DSIDE is 1, so asking for that pair gives
  // nothing, and a difference in the second alone is enough to run the command.
  EXPECT_EQ(views::SideLines(ws, -1, 1, false), none);
  EXPECT_EQ(views::SideLines(ws, -1, -1, false), step("SIDE -1 -1"));
  EXPECT_EQ(views::SideLines(ws, -1, 1, true), step("SIDE -1 1 NEGATE"));
  EXPECT_EQ(views::GrainLines(ws, 1, false, 0), none);
  EXPECT_EQ(views::GrainLines(ws, 2, false, 0), step("GRAIN 2"));
  // An angle of 0 is left out of the text, while other angles follow the word ROTATE. A current
  // part number other than 0 is put between the grain and that word, as in "GRAIN 2 3 ROTATE 90".
  EXPECT_EQ(views::GrainLines(ws, 1, true, 0), step("GRAIN 1 ROTATE"));
  EXPECT_EQ(views::GrainLines(ws, 2, true, -90), step("GRAIN 2 ROTATE -90"));
  ws->currentPartNumber = 3;
  EXPECT_EQ(views::GrainLines(ws, 2, true, 90), step("GRAIN 2 3 ROTATE 90"));
  ws->currentPartNumber = 0;
  // Without the variables every request runs.
  (void)engine::engineDeleteVariable(ws, "SIDE");
  (void)engine::engineDeleteVariable(ws, "GRAIN");
  EXPECT_EQ(views::ReverseSideLines(ws, 1, false), step("SIDE 1"));
  EXPECT_EQ(views::GrainLines(ws, 1, false, 0), step("GRAIN 1"));
}

TEST_F(DesignViewTest, ADocumentsGrainAndSideDecisionsGoThroughTheStageBarOrRunOnItsOwnWorkspace) {
  CQNView* view = openDesignWithoutSideAndGrain();
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::CQNDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  const int begin = engine::commandCodeOf("BEGINUNDO");
  const int end = engine::commandCodeOf("ENDUNDO");
  const int grain = engine::commandCodeOf("GRAIN");
  const int side = engine::commandCodeOf("SIDE");
  // With the view: the stage bar turns the grain, then changes the side
  // (the bar showing its grain and side buttons).
  CStageBar* bar = frame->GetActiveStageBar();
  ASSERT_NE(bar, nullptr);
  // The bar is given both buttons so that it can act on grain and side; a button it does not have
  // would leave the request to be worked out from the view.
  ASSERT_TRUE(bar->SetButtons({224, 279}));
  sideGrainCalls.clear();
  views::ApplyDocumentGrainAndSide(*doc, view, true, true);
  const auto at = [](int code) { return std::find(sideGrainCalls.begin(), sideGrainCalls.end(), code); };
  // Both codes must have been found before their places are compared: an entry that is missing
  // gives the end of the list, which would make the comparison below mean nothing.
  ASSERT_NE(at(grain), sideGrainCalls.end());
  ASSERT_NE(at(side), sideGrainCalls.end());
  EXPECT_LT(at(grain), at(side));
  // Without a view the document's own workspace turns (rotation first), or else flips.
  documents::CDesDoc own;
  ASSERT_TRUE(engine::engineSetNumberVariable(&own.workspace, "GRAIN", 1.0f));
  ASSERT_TRUE(engine::engineSetNumberVariable(&own.workspace, "SIDE", 1.0f));
  sideGrainCalls.clear();
  // Both requests are made, yet without a view the turn wins and the flip is dropped: one undo
  // step with GRAIN in it. The second call asks for the flip alone.
  views::ApplyDocumentGrainAndSide(own, nullptr, true, true);
  EXPECT_EQ(sideGrainCalls, (std::vector<int>{begin, grain, end}));
  sideGrainCalls.clear();
  views::ApplyDocumentGrainAndSide(own, nullptr, false, true);
  EXPECT_EQ(sideGrainCalls, (std::vector<int>{begin, side, end}));
}

TEST_F(DesignViewTest, OkInTheSideAndGrainDialogTurnsAndReversesTheDesign) {
  CQNView* view = openDesignWithoutSideAndGrain();
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  // Cleared so that the flag checked below can come only from this dialog. The same is done again
  // before the Cancel.
  view->GetDocument()->SetModifiedFlag(FALSE);
  sideGrainCalls.clear();
  pal_test::ModalScript script;
  script.expectDialog(views::CImportSideGrainDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& sideGrain = dynamic_cast<views::CImportSideGrainDlg&>(dialog);
    sideGrain.m_grain = 1;  // horizontal: grain 2
    sideGrain.m_side = 0;   // inside: side -1
    return IDOK;
  });
  EXPECT_EQ(view->AskSideAndGrain(), 1);
  EXPECT_EQ(script.pending(), 0u);
  const int begin = engine::commandCodeOf("BEGINUNDO");
  const int end = engine::commandCodeOf("ENDUNDO");
  // The two answers make two undo steps, the grain's first, so the user can take back the side and
  // keep the turn.
  EXPECT_EQ(sideGrainCalls, (std::vector<int>{begin, engine::commandCodeOf("GRAIN"), end, begin,
                                              engine::commandCodeOf("SIDE"), end}));
  EXPECT_TRUE(view->GetDocument()->IsModified());
  // Cancel changes nothing.
  sideGrainCalls.clear();
  view->GetDocument()->SetModifiedFlag(FALSE);
  script.expectDialog(views::CImportSideGrainDlg::IDD, [](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(view->AskSideAndGrain(), 1);
  EXPECT_TRUE(sideGrainCalls.empty());
  EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(DesignViewTest, TheActiveDesignViewHasTheDesignStageBarUntilItGoes) {
  // The overlay properties' closing check reads the main design's name text.
  pal::resourceTable().strings[22128] = "Main design";
  pal::res::resourceChain().program.strings[22128] = "Main design";
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  CStageBar* bar = frame->GetStageBar(DOCKIND_DESIGN);
  ASSERT_NE(bar, nullptr);
  // The cast turns the view into the base class the bar works with, so that two pointers of the
  // same type are compared.
  EXPECT_EQ(bar->GetView(), static_cast<CStageBarView*>(view));
  EXPECT_TRUE(frame->IsToolbarVisible(kDesignStageBarId));
  EXPECT_EQ(bar->GetButtonText(bar->CommandToIndex(1007)), view->StageLayerText());
  // The units button of the frame puts the design into inches and back.
  const int units = bar->FindEither(2411, 2412);
  ASSERT_GE(units, 0);
  const UINT first = bar->GetItemID(units);
  // The button shows one of the two units commands at a time. The test takes whichever is there,
  // so it does not depend on the units the design starts in: 2411 sets inches and 2412
  // millimetres.
  const UINT other = first == 2411 ? 2412 : 2411;
  (void)frame->SendMessage(WM_COMMAND, first, 0);
  EXPECT_FLOAT_EQ(view->GetWorkspace()->unitFactor, first == 2411 ? 25.4f : 1.0f);
  // After the command the button offers the opposite one, so pressing it twice leads back to the
  // start.
  EXPECT_EQ(bar->GetItemID(units), other);
  (void)frame->SendMessage(WM_COMMAND, other, 0);
  EXPECT_FLOAT_EQ(view->GetWorkspace()->unitFactor, first == 2411 ? 1.0f : 25.4f);
  EXPECT_EQ(bar->GetItemID(units), first);
  // The overlay properties' Layers button opens the layers dialog, whose
  // Properties button goes back to the overlay properties, until one ends.
  pal_test::ModalScript script;
  // The inner function keeps the button's number by value, since it runs when the dialog opens,
  // long after this call has returned.
  auto press = [](UINT button) {
    return [button](CDialog& dialog) -> INT_PTR {
      dialog.SendMessage(WM_COMMAND, button, 0);
      return dialog.result();
    };
  };
  script.expectDialog(views::CPropertiesOvlDlg::IDD, press(views::CPropertiesOvlDlg::kLayersButton));
  script.expectDialog(views::CLayersDialog::IDD, press(views::CLayersDialog::kPropertiesButton));
  script.expectDialog(views::CPropertiesOvlDlg::IDD, press(views::CPropertiesOvlDlg::kLayersButton));
  // The result 7268 given by the layers dialog itself opens the layers dialog once more; the OK
  // after it ends the chain. Five dialogs are scripted, and each must have been used.
  script.expectDialog(views::CLayersDialog::IDD, [](CDialog&) -> INT_PTR { return 7268; });
  script.expectDialog(views::CLayersDialog::IDD, [](CDialog&) -> INT_PTR { return IDOK; });
  ASSERT_TRUE(view->OnCmdMsg(static_cast<UINT>(views::kLayersCommand), CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(script.pending(), 0u);
  // A closed document's view leaves the bar.
  view->GetDocument()->OnCloseDocument();
  pal_test::pump();
  // The bar lives on with the frame, so it has to drop its pointer when the view goes.
  EXPECT_EQ(bar->GetView(), nullptr);
}

}  // namespace
}  // namespace views_test

namespace views_test {
namespace {

// The click log on a design view: the file prompts and questions answered
// in order by the test.
struct ClickLogTest : DesignViewTest {
  // The base part runs first because it builds the application and the frame. The modal handler
  // goes in last, so prompts are answered from the queue once the test body begins.
  void SetUp() override {
    DesignViewTest::SetUp();
    ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded);
    pal::setModalHandler([this](pal::ModalRequest& request) -> pal::INT_PTR {
      // A prompt nobody planned for is reported and cancelled, so the test goes on to its end and
      // does not wait for an answer.
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected modal";
        return IDCANCEL;
      }
      // Taken out of the queue before it is run, so that an answer which brings up another prompt
      // finds the next entry and not itself.
      auto answer = std::move(answers.front());
      answers.pop_front();
      return answer(request);
    });
  }
  void TearDown() override {
    EXPECT_TRUE(answers.empty());
    // The handler refers to this fixture, so it is replaced before the fixture goes. Closing the
    // design in the base TearDown then runs under the general handler, which fails on a prompt.
    pal::setModalHandler(pal_test::failOnModal);
    DesignViewTest::TearDown();
  }
  // The next file prompt chooses the path (IDCANCEL for an empty one).
  void choose(const std::string& path, std::string* proposed = nullptr) {
    // The path is captured by value because the answer is used long after this call. The proposed
    // name is written through the caller's pointer, so that string must live until the prompt has
    // come.
    answers.push_back([path, proposed](pal::ModalRequest& request) -> pal::INT_PTR {
      EXPECT_EQ(request.kind, pal::ModalKind::FileDialog);
      if (request.fileDialog == nullptr || path.empty()) return IDCANCEL;
      if (proposed != nullptr) *proposed = request.fileDialog->fileName;
      request.fileDialog->paths = {path};
      return IDOK;
    });
  }
  void answerBox(const std::string& textPart, int code) {
    answers.push_back([textPart, code](pal::ModalRequest& request) -> pal::INT_PTR {
      EXPECT_EQ(request.kind, pal::ModalKind::MessageBox);
      EXPECT_NE(request.text.find(textPart), std::string::npos) << request.text;
      return code;
    });
  }
  bool command(CQNView* view, UINT id) { return view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
  static std::vector<std::string> linesOf(const std::string& path) {
    // A file that cannot be opened gives an empty list, so callers check the number of lines
    // before they index into it.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::vector<std::string> mouseLines(const std::string& path) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(path))
      if (line.rfind("  Mouse", 0) == 0) lines.push_back(line);
    return lines;
  }
  // The design point of a window pixel in the view's document units.
  static CCoord documentPoint(CQNView& view, int x, int y) {
    // A pixel becomes a design point in millimetres and is then divided by the unit factor,
    // because the log speaks in the document's units. In a design in inches, 25.4 comes out as 1.
    const CCoord design = view.DeviceToDesign(CCoord(static_cast<float>(x), static_cast<float>(y)));
    return CCoord(design.x / view.GetUnitFactor(), design.y / view.GetUnitFactor());
  }
  static std::string pointText(const CCoord& p) {
    char text[64];
    // Three decimals in brackets, the form in which the log writes a point, so lines can be
    // compared as whole texts.
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", p.x, p.y);
    return text;
  }
  std::deque<std::function<pal::INT_PTR(pal::ModalRequest&)>> answers;
};

TEST_F(ClickLogTest, RecordingWritesThePathTheToolAndEachClickUntilAnsweredYes) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  auto itemText = [&](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    (void)ui.DoUpdate(view, TRUE);
    return ui.text;
  };
  EXPECT_EQ(itemText(views::kRecordClicksCommand), "Start logging clicks");
  EXPECT_EQ(itemText(views::kPlayClickLogCommand), "Replays the mouse-click log");
  // Cancelled: nothing starts.
  choose("");
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
  EXPECT_FALSE(view->IsRecordingClicks());
  // A log that cannot be made: the reason shows and recording stays off.
  choose((folder / "no-such-folder" / "log.txt").string());
  answerBox("Failed to open file", IDOK);
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
  EXPECT_FALSE(view->IsRecordingClicks());

  const std::string log = (folder / "clicks.txt").string();
  // The file exists beforehand with other content, so that recording has to replace it; with the
  // old text kept, the first line checked below would be different.
  testkit::writeFileBytes(log, {'o', 'l', 'd'});  // replaced
  choose(log);
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
  ASSERT_TRUE(view->IsRecordingClicks());
  EXPECT_EQ(itemText(views::kRecordClicksCommand), "End logging clicks");
  EXPECT_EQ(itemText(views::kPlayClickLogCommand), "Save gold file");
  // The button's own flag adds nothing to the logged words; the held key and the direction do, as
  // in "Ctrl Left Down".
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(40, 30));
  view->SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(60, 35));
  answerBox("End recording tools to file " + log, IDNO);
  // Answered with No, the command leaves the recording running, so the same command has to ask
  // again before it can end it.
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
  EXPECT_TRUE(view->IsRecordingClicks());
  answerBox("End recording tools to file", IDYES);
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
  EXPECT_FALSE(view->IsRecordingClicks());
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));  // no longer logged

  const std::vector<std::string> lines = linesOf(log);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Clicklog path: " + view->GetDocument()->GetPathName());
  EXPECT_EQ(lines[1].rfind("Tool ID " + std::to_string(view->GetCurrentToolId()) + " : ", 0), 0u) << lines[1];
  // Exactly two lines are expected, so the click sent after the recording ended would show up here
  // as a third.
  EXPECT_EQ(mouseLines(log), (std::vector<std::string>{
                                 "  Mouse click Ctrl Left Down : " + pointText(documentPoint(*view, 40, 30)),
                                 "  Mouse click Shift Left Up : " + pointText(documentPoint(*view, 60, 35))}));
}

TEST_F(ClickLogTest, AReplayFeedsTheClicksBackAndChecksTheGoldFile) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  // The replay is recorded again, which shows the clicks it fed.
  const std::string record = (folder / "again.txt").string();
  choose(record);
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
  ASSERT_TRUE(view->IsRecordingClicks());
  // While recording, 29835 saves a gold file under the proposed name.
  const std::string gold = (folder / "BOX_Gold.XRQ").string();
  std::string proposed;
  choose(gold, &proposed);
  ASSERT_TRUE(command(view, views::kPlayClickLogCommand));
  // The proposal is the document's folder and title with "_Gold" before the extension: BOX.XRQ
  // gives BOX_Gold.XRQ.
  EXPECT_EQ(proposed, gold);
  testkit::writeFileBytes(gold, rectangleDesign());  // this edition's documents write no files
  const std::vector<std::string> recorded = linesOf(record);
  ASSERT_GE(recorded.size(), 2u);
  // The two lines belong together: a replay reads the tolerance and then compares its design with
  // the gold file named after it.
  EXPECT_EQ(recorded[recorded.size() - 2], "Tolerance: 0.020");
  EXPECT_EQ(recorded.back(), "Gold file: " + gold);

  const std::string log = (folder / "replay.txt").string();
  {
    // The stream sits in a block of its own, so it is closed and the text is on disk before the
    // replay reads the file.
    std::ofstream out(log);
    out << "Clicklog path: elsewhere\n"
        << "  Mouse click Ctrl Left Down : (10.000, 20.000)\n"
        << "  Mouse click Ctrl Left Up : (60.000, 20.000)\n"
        << "  Mouse click links unten : (5.000, 5.000)\n"
        << "unknown words are ignored\n"
        << "Tolerance: 0.5\n"
        << "Gold file: " << gold << "\n";
  }
  view->PlayClickLog(log, nullptr);
  CPlayMouseLogDlg* dialog = frame->GetPlayMouseLogDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->UpperText(), "Running log file: " + log);
  EXPECT_EQ(dialog->LowerText(), "Gold file match. Gold file: " + gold);
  const std::vector<std::string> fed = mouseLines(record);
  // Three mouse lines stand in the log, but the one in other words is not understood and is passed
  // over, as are lines with unknown text. Only the press and the release come back in the new
  // recording.
  ASSERT_EQ(fed.size(), 2u);
  views::LoggedClick down, up;
  ASSERT_TRUE(views::ParseMouseLine(fed[0], down));
  ASSERT_TRUE(views::ParseMouseLine(fed[1], up));
  EXPECT_EQ(down.direction, "Down");
  EXPECT_EQ(down.flags, static_cast<UINT>(MK_CONTROL));
  EXPECT_EQ(up.direction, "Up");
  // Back through whole pixels: within a pixel and a half of the logged
  // points (they lie above the view, where adding 0.499 and dropping the
  // fraction rounds towards zero).
  const double pixel = 1.5 / view->DesignLengthToDevice(1.0f) / view->GetUnitFactor();
  // The tolerance is 1.5 pixels divided by the pixels per design unit and by the unit factor,
  // which expresses it in the document's units like the logged numbers.
  EXPECT_NEAR(down.x, 10.0, pixel);
  EXPECT_NEAR(down.y, 20.0, pixel);
  EXPECT_NEAR(up.x, 60.0, pixel);

  // A gold file that is missing.
  {
    std::ofstream out(log);
    out << "Gold file: " << (folder / "NONE.XRQ").string() << "\n";
  }
  view->PlayClickLog(log, nullptr);
  // The window of the first replay is used again for the second, so the pointer taken earlier
  // still shows the new result.
  EXPECT_EQ(dialog->LowerText(), "Failed open gold file. Gold file: " + (folder / "NONE.XRQ").string());
  // A log that cannot be read closes the replay window.
  view->PlayClickLog((folder / "missing.txt").string(), nullptr);
  pal_test::pump();
  answerBox("End recording tools", IDYES);
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
}

TEST_F(ClickLogTest, ATypedClickIsFedAtItsPointsAndABadCoordinateKeepsTheDialogOpen) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  const std::string record = (folder / "typed.txt").string();
  choose(record);
  ASSERT_TRUE(command(view, views::kRecordClicksCommand));
  pal_test::ModalScript script;
  script.expectDialog(views::CMouseClickDlg::IDD, [](CDialog& base) -> INT_PTR {
    auto& dialog = dynamic_cast<views::CMouseClickDlg&>(base);
    EXPECT_EQ(dialog.releaseX, "1");
    // An expression that breaks off cannot be evaluated. OK then leaves the dialog open and names
    // the field, so the user can correct it without typing the rest again.
    dialog.releaseX = "2+(";
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog.ended());
    EXPECT_EQ(dialog.invalidField(), views::CMouseClickDlg::kReleaseX);
    dialog.pressX = "10";
    dialog.pressY = "20";
    dialog.releaseX = "30";
    // Coordinates may be written as sums: "5*4" is fed as 20, which the release point below
    // confirms.
    dialog.releaseY = "5*4";
    dialog.shift = 1;
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(dialog.ended());
    EXPECT_EQ(dialog.pressGiven, 1);
    return dialog.result();
  });
  ASSERT_TRUE(command(view, views::kSimulateClickCommand));
  EXPECT_EQ(script.pending(), 0u);
  const std::vector<std::string> fed = mouseLines(record);
  ASSERT_EQ(fed.size(), 2u);
  views::LoggedClick down, up;
  ASSERT_TRUE(views::ParseMouseLine(fed[0], down));
  ASSERT_TRUE(views::ParseMouseLine(fed[1], up));
  EXPECT_EQ(down.flags, static_cast<UINT>(MK_SHIFT));
  // Within a pixel and a half, as for the replay above.
  const double pixel = 1.5 / view->DesignLengthToDevice(1.0f) / view->GetUnitFactor();
  EXPECT_NEAR(down.x, 10.0, pixel);
  EXPECT_NEAR(down.y, 20.0, pixel);
  EXPECT_NEAR(up.x, 30.0, pixel);
  EXPECT_NEAR(up.y, 20.0, pixel);
  // The view going inactive ends the recording without a question.
  view->OnActivateView(FALSE, nullptr, view);
  EXPECT_FALSE(view->IsRecordingClicks());
}

}  // namespace
}  // namespace views_test

namespace views_test {
namespace {

TEST_F(DesignViewTest, ADesignViewDocksItsStageBarAtTheTopAndItsToolbarsLeftAndKeepsTheLayout) {
  CStageBar* stage = frame->GetStageBar(DOCKIND_DESIGN);
  ASSERT_NE(stage, nullptr);
  // Without a view no toolbar shows.
  for (UINT id : {25410u, 25401u, 25415u, 25435u}) EXPECT_FALSE(frame->IsToolbarVisible(id)) << id;
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(stage->IsVisible());
  // The stage bar goes to the top and the view's toolbars to the left. The checks after this one
  // tell which toolbars a design view shows at first and which stay hidden until they are asked
  // for.
  EXPECT_EQ(stage->dockBarId(), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
  CTrevalnixToolBar* viewBar = frame->FindToolbar(25401);
  ASSERT_NE(viewBar, nullptr);
  EXPECT_TRUE(viewBar->IsVisible());
  EXPECT_EQ(viewBar->dockBarId(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_TRUE(frame->IsToolbarVisible(25415));
  for (UINT id : {25435u, 25411u, 25412u, 25433u, 25441u, 25437u}) EXPECT_FALSE(frame->IsToolbarVisible(id)) << id;
  // Removed commands are gone from the 3D tools.
  EXPECT_EQ(frame->FindToolbar(25411)->CommandToIndex(25832), -1);

  // The layout a view leaves is the next one's of its kind, laid out again
  // when the stage is asked to (after the frame was minimised or restored);
  // an activation of the kind whose bar already shows keeps the toolbars as
  // they stand.
  frame->DockPane(viewBar, AFX_IDW_DOCKBAR_BOTTOM);
  frame->ShowToolbar(25415, 0);
  view->OnActivateView(FALSE, nullptr, view);
  // The deactivation above has stored the changed layout. The bars are now moved back by hand, so
  // the next activation reveals whether it uses the stored layout or leaves the bars alone;
  // without a request to reload it leaves them.
  frame->DockPane(viewBar, AFX_IDW_DOCKBAR_LEFT);
  frame->ShowToolbar(25415, 1);
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_TRUE(frame->IsToolbarVisible(25415));
  view->OnActivateView(FALSE, nullptr, view);
  frame->DockPane(viewBar, AFX_IDW_DOCKBAR_BOTTOM);
  frame->ShowToolbar(25415, 0);
  view->OnActivateView(TRUE, view, nullptr);
  // This deactivation stores the layout with the bar at the bottom and 25415 hidden. The two lines
  // after it set the opposite, so what the final checks find can come only from the stored layout.
  view->OnActivateView(FALSE, nullptr, view);
  frame->DockPane(viewBar, AFX_IDW_DOCKBAR_LEFT);
  frame->ShowToolbar(25415, 1);
  // The request that makes the difference: with it the activation lays the bars out from the
  // stored layout, even though the design bar is already showing.
  view->GetStage()->SetReloadBar();
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_EQ(viewBar->dockBarId(), static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
  EXPECT_TRUE(viewBar->IsVisible());
  EXPECT_FALSE(frame->IsToolbarVisible(25415));

  // The last view gone, the toolbars go too.
  view->GetDocument()->OnCloseDocument();
  pal_test::pump();
  for (UINT id : {25410u, 25401u}) EXPECT_FALSE(frame->IsToolbarVisible(id)) << id;
}

}  // namespace

// ---- the view and the main frame ----

TEST_F(DesignViewTest, ActivationAsksADesignWithoutSideOrGrainForThemButNotADrawing) {
  CQNView* view = openDesignWithoutSideAndGrain();
  ASSERT_NE(view, nullptr);
  // The view became active while the design still had its side and grain, so it must be
  // deactivated first for the question to come up on the next activation.
  view->OnActivateView(FALSE, nullptr, view);
  pal_test::ModalScript script;
  script.expectDialog(views::CImportSideGrainDlg::IDD, [](CDialog&) -> INT_PTR { return IDCANCEL; });
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_EQ(script.pending(), 0u);
  // An already active view changes nothing: no question, the status text stays.
  frame->SetStatusText("kept", 1);
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_EQ(frame->StatusBar().GetPaneText(1), "kept");
  // A drawing of the foreign format is never asked (any box would fail here).
  view->OnActivateView(FALSE, nullptr, view);
  // The script is used up by now, so a question for this file type would have no answer waiting
  // and would fail the test.
  view->GetQNDocument()->fileType = 55;
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_TRUE(view->IsActive());
}

TEST_F(DesignViewTest, GrainAndSideAreChangedThroughTheStageBar) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  acceptSideAndGrainCommands();
  sideGrainCalls.clear();
  // Asking for neither change returns 0 and opens no undo step; the later calls return 1 once
  // something was done.
  EXPECT_EQ(view->ApplyGrainAndSide(0, 0), 0);
  EXPECT_TRUE(sideGrainCalls.empty());
  EXPECT_EQ(view->ApplyGrainAndSide(1, 0), 1);
  const int begin = engine::commandCodeOf("BEGINUNDO");
  const int end = engine::commandCodeOf("ENDUNDO");
  EXPECT_EQ(sideGrainCalls, (std::vector<int>{begin, engine::commandCodeOf("GRAIN"), end}));
  // Grain first, then the side, each its own undo step (the design bar has
  // no side button: the bar works from the view's state).
  sideGrainCalls.clear();
  EXPECT_EQ(view->ApplyGrainAndSide(1, 1), 1);
  EXPECT_EQ(sideGrainCalls, (std::vector<int>{begin, engine::commandCodeOf("GRAIN"), end, begin,
                                              engine::commandCodeOf("SIDE"), end}));
}

TEST_F(ViewTest, ZoomOutWhileACloseUpIsTheActiveWindowZoomsOutOnlyTheCloseUp) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  view->RunStillClick(views::kActionCloseUp1, CPoint(60, 60));
  pal_test::pump();
  ASSERT_EQ(view->GetCloseUps().size(), 1u);
  views::CZoomWnd* closeUp = view->GetCloseUps().front();
  const float scale = view->InputArea()->m11;
  const float zoom = closeUp->GetCloseUpZoom();
  (void)closeUp->SetActiveWindow();
  // The command looks at which window is active, so the test first makes sure that the close-up
  // really took the activation.
  ASSERT_EQ(CWnd::GetActiveWindow(), closeUp);
  view->ZoomOut();
  EXPECT_FLOAT_EQ(view->InputArea()->m11, scale);
  EXPECT_FLOAT_EQ(closeUp->GetCloseUpZoom(), zoom / views::kDefaultRectScale);
  // With the main window active the view zooms out.
  (void)frame->SetActiveWindow();
  view->ZoomOut();
  EXPECT_NEAR(view->InputArea()->m11, scale / views::kDefaultRectScale, scale * 1e-4f);
  EXPECT_FLOAT_EQ(closeUp->GetCloseUpZoom(), zoom / views::kDefaultRectScale);
}

TEST(CloseUpWheel, AStepThatWouldGiveAFactorOfZeroOrLessUsesTheDefault) {
  struct Case {
    double step;
    int delta;
    double factor;
  };
  const Case cases[] = {{0.25, 120, 1.25},  {0.25, -120, 0.75}, {0.1, 60, 1.05},
                        {1.0, -120, 0.9},   {2.5, -240, 0.8},   {NAN, 120, 1.1},
                        {INFINITY, -120, 0.9}, {0.1, 0, 1.0}};
  // The factor is 1 + step * delta / 120: 0.25 with 120 gives 1.25 and 0.1 with 60 gives 1.05. A
  // step of 1.0 with -120 would give 0, so 0.1 is used and gives 0.9; 2.5 with -240 would give -4
  // and becomes 1 - 0.2 = 0.8.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(views::CloseUpWheelFactor(c.step, c.delta), c.factor) << c.step << " " << c.delta;
  // Too large a turn even for the default step: the default notch factor.
  EXPECT_NEAR(views::CloseUpWheelFactor(0.25, -1440), std::pow(0.9, 12.0), 1e-12);
  // For -1440 above, twelve notches, even the default step gives 1 - 1.2, below zero, so 0.9 is
  // raised to the number of notches, about 0.28. A hundred notches here give a tiny factor that is
  // still above zero.
  EXPECT_GT(views::CloseUpWheelFactor(5.0, -12000), 0.0);
}

TEST(RenderQuality, TheSceneLevelMapsAndTheDisplayLimitSetsTheLeast) {
  struct Case {
    int scene, limit, level;
  };
  const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 3}, {4, 0, 4}, {0, 0, 0}, {5, 0, 0}, {-1, 0, 0},
                        {1, 1, 1}, {1, 2, 1}, {1, 3, 2}, {2, 4, 2}, {1, 5, 3}, {2, 8, 3}, {1, 9, 4},
                        {1, 40, 4}, {4, 1, 4}, {3, 4, 3}, {3, 9, 4}};
  // The scene values 1 to 4 map to 0, 1, 3 and 4, others to 0. The limit sets a least level: 1 and
  // 2 give 1, 3 and 4 give 2, 5 to 8 give 3, and 9 or more 4. The larger of the two counts, so
  // scene 3 with limit 4 stays at 3 and with limit 9 rises to 4.
  for (const Case& c : cases)
    EXPECT_EQ(views::RenderQualityLevel(c.scene, c.limit), c.level) << c.scene << " " << c.limit;
}

// A tool that counts the frame's size notices.
class LayoutTool : public COneShotTool {
 public:
  LayoutTool() : COneShotTool(25600) {}
  void Execute() override {}
  void LayoutControls() override { ++layouts; }
  int layouts = 0;
};

TEST_F(ToolViewTest, AFrameSizeReachesTheActiveViewsTool) {
  auto* view = dynamic_cast<ToolView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  LayoutTool tool;
  view->UseTool(&tool);
  frame->MoveWindow(0, 0, 700, 520);
  pal_test::pump();
  // At least one notice is asked for and not exactly one, since a single move of the frame can
  // lead to several size messages.
  EXPECT_GE(tool.layouts, 1);
  view->UseTool(nullptr);
}

TEST_F(DesignViewTest, MinimisingOrRestoringTheFrameMarksTheStageToLayOutItsBars) {
  CQNView* view = openDesign(rectangleDesign());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetStage(), nullptr);
  EXPECT_FALSE(view->GetStage()->ReloadsBar());
  (void)frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(view->GetStage()->ReloadsBar());
  (void)frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  pal_test::pump();
  // The mark stays until an activation acts on it, so the view is deactivated and activated again
  // to see it cleared.
  view->OnActivateView(FALSE, nullptr, view);
  view->OnActivateView(TRUE, view, nullptr);
  EXPECT_FALSE(view->GetStage()->ReloadsBar()) << "the activation laid them out";
}

TEST_F(ViewTest, TheTabsShowTheirDocumentsNamesAndAClosedTabGivesWayToTheOneActiveBefore) {
  CQNView* a = openDesign(rectangleDesign(), "A.XRQ");
  CQNView* b = openDesign(rectangleDesign(), "B.XRQ");
  CQNView* c = openDesign(rectangleDesign(), "C.XRQ");
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  EXPECT_EQ(frame->GetTabToolTip(0), a->GetQNDocument()->GetDisplayName(3));
  EXPECT_EQ(frame->GetTabToolTip(2), c->GetQNDocument()->GetDisplayName(3));
  EXPECT_NE(frame->GetTabToolTip(0), frame->GetTabToolTip(1));
  // Numbers past the last tab or below zero give an empty text; three documents are open, so 3 is
  // the first one outside.
  EXPECT_EQ(frame->GetTabToolTip(3), "");
  EXPECT_EQ(frame->GetTabToolTip(-1), "");
  // B, then C active; C's closing brings B back, not the first tab.
  frame->MDIActivate(b->GetParentFrame());
  frame->MDIActivate(c->GetParentFrame());
  pal_test::pump();
  // The order of activation has to be certain before the close: with B active just before C,
  // falling back to the first tab would bring up A and be noticed.
  ASSERT_EQ(frame->GetActiveCadView(), c);
  c->GetDocument()->OnCloseDocument();
  pal_test::pump();
  EXPECT_EQ(frame->GetActiveCadView(), b);
}

// A view that notes the toolbar dialog command it is sent.
class ToolbarsView : public CQNView {
  DECLARE_DYNCREATE(ToolbarsView)
 public:
  // The frame is sent its own toolbars command, but this method is bound to the design view's
  // command. The counter therefore rises only if the frame translates the one into the other for
  // the active view.
  void OnCustomizeToolbars() { ++dialogs; }
  int dialogs = 0;
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ToolbarsView, CQNView)
BEGIN_MESSAGE_MAP(ToolbarsView, CQNView)
  ON_COMMAND(kDesignToolbarsCommand, &ToolbarsView::OnCustomizeToolbars)
END_MESSAGE_MAP()

struct ToolbarsViewTest : ViewTest {
  ToolbarsViewTest() { viewClass = RUNTIME_CLASS(ToolbarsView); }
};

TEST_F(ToolbarsViewTest, TheFramesToolbarsCommandOpensTheActiveViewsToolbarDialog) {
  (void)frame->SendMessage(WM_COMMAND, kToolbarsDialogCommand, 0);  // no view: nothing
  auto* view = dynamic_cast<ToolbarsView*>(openDesign(rectangleDesign()));
  ASSERT_NE(view, nullptr);
  (void)frame->SendMessage(WM_COMMAND, kToolbarsDialogCommand, 0);
  EXPECT_EQ(view->dialogs, 1);
}

}  // namespace views_test
