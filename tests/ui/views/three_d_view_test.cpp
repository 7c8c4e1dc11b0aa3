// The 3D document and its view: a 3D scene file opens through the
// application's open path in a 3D document shown in a 3D view, with the
// scene's units, the folded section and a camera fitted to the window; the
// view paints the folded carton through the renderer; a failed scene
// rebuild refuses the open; the camera history keeps, moves and walks its
// entries.
#include "ui/views/three_d_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "defaults/defaults_services.h"
#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/raster_image.h"
#include "engine/parser/parser_state.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/bend_selection.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/highlight_list.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/shelf_display.h"
#include "fold/model/snapshot.h"
#include "fold/model/texture_set.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/fold_selection.h"
#include "fold/scene/scene_services.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/fold_state_writers.h"
#include "fold/undo/undo_steps.h"
#include "frontend/app_entries.h"
#include "frontend/bend_tool_entries.h"
#include "frontend/command_runner.h"
#include "frontend/fold_tool_entries.h"
#include "frontend/scene_entries.h"
#include "frontend/scene_pick_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/view_mode_entries.h"
#include "frontend/window_point_entries.h"
#include "pal/gl/wgl.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/resource_chain.h"
#include "platform/search_path.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "render/drawing/render_services.h"
#include "render/drawing/scene_drawing.h"
#include "render/pictures/texture_levels.h"
#include "render/textures/textures.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "testkit/gusset_tray.h"
#include "testkit/icode_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"
#include "testkit/scratch_folder.h"
#include "testkit/solid_designs.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/check_box_warning.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/document_open.h"
#include "ui/documents/linked_design_docs.h"
#include "ui/documents/qn_doc.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/bend_panel_tool.h"
#include "ui/views/des_view.h"
#include "ui/views/erect_mate_tools.h"
#include "ui/views/fold_angle_tools.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/zoom_wnd.h"
#include "view3d/camera/camera_operations.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/fold_picking.h"
#include "view3d/picking/scene_pick.h"
#include "view3d/picking/view_selection.h"
#include "testkit/command_services.h"

// After the engine headers: Qt defines "slots".
#include <QColor>
#include <QImage>

namespace views_test {
namespace {
namespace three_d_view_test {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGround = 0x402010;  // 0x00BBGGRR

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

struct ThreeDViewTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(12680, "\n3D\n3D\n3D (*.X3Q)\n.X3Q\nZoreza.3D\n3D document");
    setString(12678, "\nDesign\nDesign\nDesign(*.XRQ)\n.XRQ\nZoreza.Design\nDesign document");
    setString(23084, "(UNKNOWN)");
    setString(26112, "          ");
    setString(26126, " ");
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    services.services.commands = {};
    engine::addStatementServices(services.services);
    services.services.commands.set(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    services.services.commands.set(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-3d-");
    pal::setRegistryFiles((folder / "registry-user.json").string(), (folder / "registry-machine.json").string(),
                          (folder / "registry-overlay.json").string());
    fold::addFoldServices(services.services);
    services.services.foldDisplay = &render::foldDisplayServices();
    services.services.scenePicture = &render::renderScenePictureEntry;
    services.install();
    app = std::make_unique<documents::CDocApp>();
    (void)views::SetViewValue(*GetCadApp(), views::kCameraHistorySizeValue, 4.0f);
    frame = new CMainFrame;
    if (!frame->LoadFrame(112, WS_OVERLAPPEDWINDOW)) {
      frame = nullptr;  // the failed frame deleted itself
      FAIL() << "no main frame";
    }
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 640, 480);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.doc3D = RUNTIME_CLASS(documents::C3DDoc);
    classes.view3D = RUNTIME_CLASS(views::C3DView);
    classes.designView = RUNTIME_CLASS(views::CDesView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }
  views::C3DView* open(const std::vector<std::uint8_t>& bytes, const char* name) {
    const std::string path = (folder / name).string();
    testkit::writeFileBytes(path, bytes);
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    return dynamic_cast<views::C3DView*>(doc->views().front());
  }

  testkit::ScopedServices services;
  std::filesystem::path folder;
  std::unique_ptr<CWinAppEx> app;
  CMainFrame* frame = nullptr;
};

TEST_F(ThreeDViewTest, TheSampleSceneOpensInA3DDocumentWithItsUnitsAndAFittedCamera) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  EXPECT_EQ(doc->GetWorkspaceMode(), documents::k3DWorkspaceMode);
  EXPECT_FLOAT_EQ(workspace->unitFactor, 1.0f);
  EXPECT_FLOAT_EQ(workspace->tolerance, 0.005f);
  ASSERT_NE(fold::sceneOf(workspace), nullptr);
  ASSERT_NE(fold::sceneOf(workspace)->designs, nullptr);

  // The view shows the folded section; its camera was fitted to the window
  // with the standard margin (so it is fitted again when drawing) and its
  // angles saved.
  engine::EngineView* plot = view->GetPlotContext();
  ASSERT_NE(plot->sectionCursor.section, nullptr);
  EXPECT_EQ(plot->sectionCursor.section, engine::lookupSection(workspace, workspace->root, "FOLDED"));
  const engine::Camera& camera = plot->view3d.camera;
  EXPECT_GT(camera.distance, 0.0f);
  EXPECT_EQ(plot->view3d.zoomFlag, 1);
  EXPECT_EQ(plot->view3d.savedAngles, (std::array<float, 3>{camera.azimuth, camera.elevation, camera.roll}));
  std::string options, style;
  view->GetPlotOptions(options, style);
  EXPECT_EQ(options.substr(options.size() - 12), " sec :FOLDED");
  EXPECT_EQ(view->GetSelectionMode(), 51);
  CStage* stage = view->CreateStage();
  EXPECT_EQ(stage->GetBarId(), 12680);
  EXPECT_EQ(stage->GetDefaultToolId(), documents::kSelectDesignsTool);
  delete stage;
}

// The carton painted through the renderer fills the middle of the window
// and leaves the margins of the fit clear. (The sample board is white: the
// scene is drawn on a dark background to tell it from the ground.)
TEST_F(ThreeDViewTest, TheViewPaintsTheFoldedCartonInTheMiddleOfTheWindow) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  view->GetPlotContext()->view3d.camera.backgroundColour = kGround;
  CRect client;
  view->GetClientRect(&client);
  ASSERT_GT(client.Width(), 100);
  // Fitted for another size, the camera is fitted again to the window's
  // while its fit is pending, and left alone once something else moved it.
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  const engine::Camera fitted = camera;
  camera.pictureWidth = 50;
  camera.distance *= 3.0f;
  pal::RasterDc dc(client.Width(), client.Height(), kWhite);
  view->OnDraw(&dc);
  const COLORREF ground = dc.GetPixel(1, 1) & 0xFFFFFF;
  EXPECT_EQ(ground, kGround);
  EXPECT_EQ(camera.pictureWidth, client.Width());
  EXPECT_LT(camera.distance, 1.5f * fitted.distance);
  int inked = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x)
      if ((dc.GetPixel(x, y) & 0xFFFFFF) != ground) ++inked;
  EXPECT_GT(inked, client.Width() * client.Height() / 10);
  EXPECT_NE(dc.GetPixel(client.Width() / 2, client.Height() / 2) & 0xFFFFFF, ground);
  for (const auto& [x, y] : {std::pair{client.Width() - 2, 1}, {1, client.Height() - 2}})
    EXPECT_EQ(dc.GetPixel(x, y) & 0xFFFFFF, ground) << x << "," << y;
  view->GetPlotContext()->view3d.zoomFlag = 0;
  camera.pictureWidth = 50;
  camera.distance = 5.0f * fitted.distance;
  view->OnDraw(&dc);
  EXPECT_EQ(camera.distance, 5.0f * fitted.distance);
}

// An edges picture the renderer could not make is reported once, by the
// view that drew the scene, under the error caption.
TEST_F(ThreeDViewTest, AFailedEdgeRenderingIsReportedOnceAfterTheDraw) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "EDGES.X3Q");
  ASSERT_NE(view, nullptr);
  setString(29519, "An error occurred while rendering edges in edge-rendering mode.");
  setString(21668, "Error:");
  CRect client;
  view->GetClientRect(&client);
  pal::RasterDc dc(client.Width(), client.Height(), kWhite);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  ASSERT_NE(scene, nullptr);
  scene->edgeRenderingFailed = 1;
  {
    pal_test::ModalScript script;
    script.expectMessageBox("rendering edges", IDOK);
    view->OnDraw(&dc);
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_EQ(scene->edgeRenderingFailed, 0);
  pal_test::ModalScript none;  // no second report
  view->OnDraw(&dc);
}

// The first picture of the sample carton holds it whole: every corner of
// every panel projects into the window and each panel's middle is drawn,
// not the background; on the default white background too, where the board
// is shaded by the lights.
TEST_F(ThreeDViewTest, TheFirstPictureHoldsEveryPanelOfTheCarton) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  CRect client;
  view->GetClientRect(&client);
  const fold::SceneDesign* design = fold::sceneOf(view->GetWorkspace())->designs;
  ASSERT_NE(design, nullptr);
  // The panels' corners and a point inside each, on the flat design.
  const struct {
    int face;
    float middle[2];
    float corners[4][2];
  } panels[] = {{1, {30, 80}, {{0, 40}, {60, 40}, {60, 120}, {0, 120}}},
                {2, {80, 60}, {{60, 0}, {100, 0}, {100, 120}, {60, 120}}},
                {3, {130, 80}, {{100, 40}, {160, 40}, {160, 120}, {100, 120}}},
                {4, {180, 80}, {{160, 40}, {200, 40}, {200, 120}, {160, 120}}}};
  for (const COLORREF background : {kGround, kWhite}) {
    view->GetPlotContext()->view3d.camera.backgroundColour = background;
    pal::RasterDc dc(client.Width(), client.Height(), kWhite);
    view->OnDraw(&dc);
    if (const char* path = std::getenv("ZOREZA_3D_VIEW_PNG")) (void)dc.savePng(path + std::to_string(background) + ".png");
    const engine::Camera& camera = view->GetPlotContext()->view3d.camera;
    ASSERT_EQ(dc.GetPixel(1, 1) & 0xFFFFFF, background);
    for (const auto& panel : panels) {
      const fold::Face* face = fold::getNthFace(design->faces, panel.face);
      ASSERT_NE(face, nullptr);
      const auto project = [&](const float at[2], float* x, float* y) {
        engine::Point3D p;
        engine::transformPoint2DTo3D(engine::Point2D{at[0], at[1]}, face->frame, &p);
        (void)render::projectToScreen(camera, nullptr, p, x, y);
      };
      for (const auto& corner : panel.corners) {
        float x = 0, y = 0;
        project(corner, &x, &y);
        EXPECT_TRUE(x > 0 && x < client.Width() && y > 0 && y < client.Height())
            << "panel " << panel.face << " corner " << corner[0] << "," << corner[1] << " at " << x << "," << y;
      }
      float x = 0, y = 0;
      project(panel.middle, &x, &y);
      EXPECT_NE(dc.GetPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF, background)
          << "panel " << panel.face << " at " << x << "," << y;
    }
  }
}

// Artwork printed on the inside of the front panel only: the carton is
// textured from an atlas of that panel, and the artwork shows as a dark
// block on the panel seen through the carton's open end; nothing else of
// the picture changes.
TEST_F(ThreeDViewTest, ArtworkOnOnePanelShowsWhereItIsPrinted) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineContext* ws = view->GetWorkspace();
  fold::SceneDesign* design = fold::sceneOf(ws)->designs;
  ASSERT_NE(design, nullptr);
  fold::Face* front = fold::getNthFace(design->faces, 3);
  ASSERT_NE(front, nullptr);
  view->GetPlotContext()->view3d.camera.backgroundColour = kWhite;
  CRect client;
  view->GetClientRect(&client);
  pal::RasterDc before(client.Width(), client.Height(), kWhite);
  view->OnDraw(&before);

  if (!front->backPrintSection) {
    front->backPrintSection = engine::newNamedSectionNode("BACKPRINT");
    fold::attachPrintSections(ws, front);
  }
  // A dark block of close lines over x 110..150, y 50..80 of the panel,
  // filed as a piece of the panel's artwork ("F1").
  engine::ItemTreeNode* piece =
      engine::defineSection(engine::newNamedSectionNode("F1"), "F1", 100, front->backPrintSection);
  for (int i = 0; i <= 150; ++i) {
    const float y = 50.0f + 0.2f * static_cast<float>(i);
    engine::Item* line = engine::makeLine({110, y}, {150, y});
    line->typeCode = 1;
    line->number = static_cast<std::int16_t>(100 * (i + 1));
    engine::insertItemInSection(ws, line, piece, nullptr);
  }
  // The display data made again with the artwork.
  std::int32_t graphics = 0, thickness = 0;
  (void)engine::engineGetGraphicsAndThickness(ws, &graphics, &thickness);
  engine::engineSetGraphicsAndThickness(ws, nullptr, 0, thickness);
  engine::engineSetGraphicsAndThickness(ws, nullptr, 1, thickness);
  pal::RasterDc after(client.Width(), client.Height(), kWhite);
  view->OnDraw(&after);
  if (const char* png = std::getenv("ZOREZA_3D_VIEW_PNG")) (void)after.savePng(std::string(png) + "-artwork.png");
  const auto sum = [](COLORREF c) {
    return static_cast<int>(c & 0xFF) + static_cast<int>((c >> 8) & 0xFF) + static_cast<int>((c >> 16) & 0xFF);
  };
  int darker = 0, lighter = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) {
      const int change = sum(after.GetPixel(x, y)) - sum(before.GetPixel(x, y));
      darker += change < -150;
      lighter += change > 150;
    }
  EXPECT_GT(darker, 300) << "the block is drawn";
  EXPECT_LT(darker, client.Width() * client.Height() / 20) << "only where it is printed";
  EXPECT_EQ(lighter, 0);
}

// The mouse in the window: a left drag turns the camera (2.5 radians per
// window height dragged), a middle drag pans it so that the scene follows
// the pointer, and the wheel zooms about the pointer.
TEST_F(ThreeDViewTest, TheMouseTurnsPansAndZoomsTheView) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  CRect client;
  view->GetClientRect(&client);
  ASSERT_GT(client.Height(), 100);
  const int h = view->GetDrawState()->height;
  ASSERT_GT(h, 0);
  fold::sceneOf(view->GetWorkspace())->rotateDirect = 1;
  const auto at = [](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };

  // Dragged up by a fifth of the window: the elevation turns by 0.5.
  const float elevation = camera.elevation, azimuth = camera.azimuth;
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(100, 200));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(100, 200 - h / 5));
  view->SendMessage(WM_LBUTTONUP, 0, at(100, 200 - h / 5));
  EXPECT_NEAR(std::fabs(camera.elevation - elevation), 2.5f * (h / 5) / h, testkit::kComputedTolerance);
  EXPECT_NEAR(camera.azimuth, azimuth, testkit::kComputedTolerance);
  // The mouse moving without a button leaves the camera.
  const engine::Camera turned = camera;
  view->SendMessage(WM_MOUSEMOVE, 0, at(300, 300));
  EXPECT_EQ(camera.elevation, turned.elevation);

  // A middle drag: the target point moves with the pointer.
  float x0 = 0, y0 = 0;
  render::projectToScreen(camera, nullptr, camera.target, &x0, &y0);
  view->SendMessage(WM_MBUTTONDOWN, 0x0010, at(150, 150));
  view->SendMessage(WM_MOUSEMOVE, 0x0010, at(170, 140));
  view->SendMessage(WM_MBUTTONUP, 0, at(170, 140));
  float x1 = 0, y1 = 0;
  render::projectToScreen(camera, nullptr, turned.target, &x1, &y1);
  EXPECT_NEAR(x1 - x0, 20.0f, 0.05f);
  EXPECT_NEAR(y1 - y0, -10.0f, 0.05f);

  // One wheel notch forward zooms in.
  const float tangent = std::tan(camera.fieldOfView / 2) * camera.distance;
  CPoint screen(client.Width() / 2, client.Height() / 2);
  view->ClientToScreen(&screen);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(120)), at(screen.x, screen.y));
  EXPECT_LT(std::tan(camera.fieldOfView / 2) * camera.distance, tangent * 0.9f);
}

// The camera is fitted again when the window's size changes, until the user
// moves it: a turn, a pan or a wheel zoom is kept across a new size.
TEST_F(ThreeDViewTest, ACameraTheUserMovedIsNotFittedAgainOnANewSize) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineView* plot = view->GetPlotContext();
  engine::Camera& camera = plot->view3d.camera;
  CRect client;
  view->GetClientRect(&client);
  const auto at = [](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
  const auto drawAtNewSize = [&] {
    camera.pictureWidth = 50;
    pal::RasterDc dc(client.Width(), client.Height(), kWhite);
    view->OnDraw(&dc);
  };
  const struct {
    const char* what;
    UINT down, up;
    WPARAM buttons;
  } drags[] = {{"left drag", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
               {"middle drag", WM_MBUTTONDOWN, WM_MBUTTONUP, 0x0010}};
  for (const auto& drag : drags) {
    plot->view3d.zoomFlag = 1;
    view->SendMessage(drag.down, drag.buttons, at(100, 100));
    view->SendMessage(WM_MOUSEMOVE, drag.buttons, at(130, 80));
    view->SendMessage(drag.up, 0, at(130, 80));
    EXPECT_EQ(plot->view3d.zoomFlag, 0) << drag.what;
    const engine::Camera moved = camera;
    drawAtNewSize();
    EXPECT_FLOAT_EQ(camera.distance, moved.distance) << drag.what;
    EXPECT_FLOAT_EQ(camera.fieldOfView, moved.fieldOfView) << drag.what;
    EXPECT_FLOAT_EQ(camera.target.x, moved.target.x) << drag.what;
  }
  plot->view3d.zoomFlag = 1;
  CPoint screen(client.Width() / 2, client.Height() / 2);
  view->ClientToScreen(&screen);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(120)), at(screen.x, screen.y));
  const float zoomed = std::tan(camera.fieldOfView / 2) * camera.distance;
  drawAtNewSize();
  EXPECT_FLOAT_EQ(std::tan(camera.fieldOfView / 2) * camera.distance, zoomed);
}

// Seen through the tube's open end on the default white background, the
// inside of the bottom panel is drawn and shaded, neither the background
// nor a glare of pure white.
TEST_F(ThreeDViewTest, TheInsideOfTheCartonIsShadedThroughItsOpenEnd) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  CRect client;
  view->GetClientRect(&client);
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  view->GetPlotContext()->view3d.zoomFlag = 0;
  camera.backgroundColour = kWhite;
  camera.perspectiveOn = 0;
  camera.azimuth = 0.0f;  // looking along +y, into the end at y = 40
  camera.elevation = 0.35f;
  camera.roll = 0.0f;
  camera.fieldOfView = 0.5f;
  camera.distance = 600.0f;
  camera.target = {130.0f, 80.0f, 0.5f};
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  pal::RasterDc dc(client.Width(), client.Height(), kWhite);
  view->OnDraw(&dc);
  float x = 0, y = 0;
  (void)render::projectToScreen(camera, nullptr, camera.target, &x, &y);
  const COLORREF inside = dc.GetPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
  EXPECT_NE(inside, kWhite) << x << "," << y;
  // The kraft inside is warmer than it is blue (0x00BBGGRR).
  EXPECT_GT(inside & 0xFF, (inside >> 16) & 0xFF);
}

// The window repaints while the user drags: a paint between the press and
// the moves leaves the left drag turning the camera.
TEST_F(ThreeDViewTest, ALeftDragTurnsTheViewAcrossARepaint) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  CRect client;
  view->GetClientRect(&client);
  const int h = view->GetDrawState()->height;
  ASSERT_GT(h, 0);
  fold::sceneOf(view->GetWorkspace())->rotateDirect = 1;
  const auto at = [](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
  const float elevation = camera.elevation;
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(100, 200));
  pal::RasterDc dc(client.Width(), client.Height(), kWhite);
  view->OnDraw(&dc);
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(100, 200 - h / 5));
  view->OnDraw(&dc);
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(100, 200 - 2 * (h / 5)));
  view->SendMessage(WM_LBUTTONUP, 0, at(100, 200 - 2 * (h / 5)));
  EXPECT_NEAR(std::fabs(camera.elevation - elevation), 2.5f * (2 * (h / 5)) / h, testkit::kChainedTolerance);
}

// Back brings the earlier camera's place and angles and keeps the rest;
// forward brings the whole later record with its background colour.
TEST_F(ThreeDViewTest, TheViewWalksItsCameraHistory) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  view->PushCameraToHistory();
  const engine::Camera first = camera;
  camera.azimuth += 0.5f;
  camera.distance *= 2.0f;
  camera.target.x += 10.0f;
  camera.backgroundColour = 0x203040;
  engine::updateCameraEye(&camera);
  view->EnsureCameraInHistory();
  view->EnsureCameraInHistory();
  EXPECT_EQ(view->CountHistoryEntries(), 2);
  const engine::Camera second = camera;

  view->HistoryBack();
  EXPECT_FLOAT_EQ(camera.distance, first.distance);
  EXPECT_FLOAT_EQ(camera.azimuth, first.azimuth);
  EXPECT_FLOAT_EQ(camera.target.x, first.target.x);
  EXPECT_NEAR(camera.eye.x, first.eye.x, testkit::kChainedTolerance);
  EXPECT_EQ(camera.backgroundColour, 0x203040u);
  EXPECT_NEAR(view->GetPlotContext()->view3d.savedAngles[0], first.azimuth, testkit::kRoundingTolerance);
  EXPECT_EQ(view->FindCameraInHistory(camera), 0);

  camera.backgroundColour = 0xFFFFFF;
  view->HistoryForward();
  EXPECT_FLOAT_EQ(camera.distance, second.distance);
  EXPECT_FLOAT_EQ(camera.target.x, second.target.x);
  EXPECT_EQ(camera.backgroundColour, 0x203040u);
}

// The cached pictures of the document's views go when the scene changes;
// without any there is nothing to redraw.
TEST_F(ThreeDViewTest, DiscardingTheCachesAndClearingTheSelection) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  scene->dragElements = engine::makeLine({0, 0}, {1, 1});
  view->InputArea()->cachedItems = engine::makeLine({0, 0}, {2, 2});
  EXPECT_TRUE(view->DiscardViewCaches());
  EXPECT_EQ(view->InputArea()->cachedItems, nullptr);
  EXPECT_EQ(scene->dragElements, nullptr);
  EXPECT_FALSE(view->DiscardViewCaches());
  view->SetFinalPictureFlag(0);
  EXPECT_EQ(view->FinalPictureFlag(), 0);
  // Clearing the selection empties the design, fold and hardware selections.
  fold::setDesignSelection(view->GetWorkspace(), scene->designs);
  ASSERT_NE(scene->selectedDesigns, nullptr);
  scene->toolFoldSelection = {1, 2};
  scene->hardwareSelection.resize(1);
  view->ResetSelection(1);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  EXPECT_TRUE(scene->toolFoldSelection.empty());
  EXPECT_TRUE(scene->hardwareSelection.empty());
}

// A cached edge picture is dropped whenever one exists; a display mode
// with edges makes every discard count as a change to redraw. A paint can
// be asked to show the wait cursor.
TEST_F(ThreeDViewTest, EdgeCachesGoInModesWithEdgesAndAPaintCanAskForTheWaitCursor) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  view->SetDisplayMode(0);
  view->InputArea()->cachedItems = engine::makeLine({0, 0}, {2, 2});
  view->DiscardEdgeCaches();
  EXPECT_EQ(view->InputArea()->cachedItems, nullptr);
  EXPECT_FALSE(view->DiscardViewCaches());
  view->SetDisplayMode(2);
  EXPECT_TRUE(view->DiscardViewCaches()) << "solid with edges: the tools redraw at once";
  view->SetDisplayMode(0);
  const int before = view->GetToolFlag();
  view->RequestPaintWaitCursor();
  EXPECT_EQ(view->GetToolFlag(), before | 0x1000);
}

// The scene as the view shows it goes into a picture file of the size asked.
TEST_F(ThreeDViewTest, APictureOfTheSceneIsSavedAtTheSizeAsked) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  view->GetPlotContext()->view3d.camera.backgroundColour = kGround;
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  const std::string path = (folder / "scene.jpg").string();
  EXPECT_EQ(doc->SavePicture("ignored", path, 160, 120), 0);
  QImage picture(QString::fromStdString(path));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 160);
  EXPECT_EQ(picture.height(), 120);
  // The ground at a corner, the carton in the middle.
  const QColor corner = picture.pixelColor(1, 1), middle = picture.pixelColor(80, 60);
  EXPECT_NEAR(corner.red(), 0x10, 12);
  EXPECT_NEAR(corner.blue(), 0x40, 12);
  EXPECT_GT(middle.red() + middle.green() + middle.blue(), corner.red() + corner.green() + corner.blue() + 60);
}

// Nothing is written: Save answers 0 (telling a read-only document so),
// Save As leaves the file as it was.
TEST_F(ThreeDViewTest, SavingWritesNothing) {
  setString(18497, "The file is read-only and cannot be saved.");
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  const auto before = std::filesystem::last_write_time(folder / "CARTON.X3Q");
  doc->readOnly = 0;
  EXPECT_EQ(doc->SaveDocument(), 0);
  doc->readOnly = 1;
  {
    pal_test::ModalScript script;
    script.expectMessageBox("read-only", IDOK);
    EXPECT_EQ(doc->SaveDocument(), 0);
  }
  EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(std::filesystem::last_write_time(folder / "CARTON.X3Q"), before);
  EXPECT_EQ(std::filesystem::file_size(folder / "CARTON.X3Q"), testkit::writeSampleFoldedCarton().size());
}

// File > Open with the sample scene chosen in the prompt, and the open the
// program runs for a file named on its command line, each give a 3D
// document shown in a 3D view with the folded scene.
TEST_F(ThreeDViewTest, FileOpenAndTheStartOpenTheSampleSceneInA3DDocument) {
  const std::string path = (folder / "CARTON.X3Q").string();
  testkit::writeFileBytes(path, testkit::writeSampleFoldedCarton());
  const auto shownScene = [&](CDocument* doc) {
    auto* scene = dynamic_cast<documents::C3DDoc*>(doc);
    if (scene == nullptr || scene->views().empty()) return false;
    auto* view = dynamic_cast<views::C3DView*>(scene->views().front());
    return view != nullptr && fold::sceneOf(&scene->workspace) != nullptr &&
           fold::sceneOf(&scene->workspace)->designs != nullptr &&
           view->GetPlotContext()->sectionCursor.section ==
               engine::lookupSection(&scene->workspace, scene->workspace.root, "FOLDED");
  };
  pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind != pal::ModalKind::FileDialog) return IDCANCEL;
    request.fileDialog->paths = {path};
    return IDOK;
  });
  ASSERT_TRUE(app->OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr));
  pal::setModalHandler({});
  pal_test::pump();
  CDocument* opened = frame->GetActiveCadView() ? frame->GetActiveCadView()->GetDocument() : nullptr;
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(shownScene(opened));
  opened->OnCloseDocument();
  pal_test::pump();

  CDocument* started = app->OpenDocumentFile(path.c_str());
  pal_test::pump();
  EXPECT_TRUE(shownScene(started));
}

// A 3D file added to a scene is opened and then restored by its file name
// alone, quoted, with the update option; a file that does not open runs
// nothing.
TEST_F(ThreeDViewTest, OpenAndUpdateRestoresTheFileByItsNameWithUpdate) {
  static std::vector<std::string> lines;
  lines.clear();
  testkit::setCommandHandler(
      engine::handlerSlot(engine::commandCodeOf("REStore")), [](const engine::CommandCall&) {
        const engine::ParserState& state = engine::parserState();
        std::string text(state.commandLine.data() + 1, static_cast<size_t>(state.lineLength));
        text.erase(text.find_last_not_of(' ') + 1);
        lines.push_back(text);
      });
  const std::string path = (folder / "ADDED.X3Q").string();
  testkit::writeFileBytes(path, testkit::writeSampleFoldedCarton());
  documents::C3DDoc added;
  EXPECT_TRUE(added.OpenAndUpdate(path));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "restore \"ADDED.X3Q\" update");
  lines.clear();
  documents::C3DDoc missing;
  {
    pal_test::ModalScript script;
    script.expectMessageBox("open", IDOK);
    EXPECT_FALSE(missing.OpenAndUpdate((folder / "GONE.X3Q").string()));
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(ThreeDViewTest, AFailedSceneRebuildRefusesTheOpen) {
  services.services.scene = engine::SceneOperations{};  // nothing rebuilds the scene
  services.install();
  pal_test::ModalScript script;
  script.expectMessageBox("UICSYS", IDOK);
  EXPECT_EQ(open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q"), nullptr);
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

TEST(SceneUnits, UnitsTextGivesFactorAndTolerance) {
  const struct {
    const char* text;
    double factor, tolerance;
  } cases[] = {{"I", 25.4, 0.00019685}, {"i", 25.4, 0.00019685}, {"M", 1.0, 0.005}, {"", 1.0, 0.005}, {"IN", 1.0, 0.005}};
  for (const auto& c : cases) {
    const documents::SceneUnits units = documents::SceneUnitsOf(c.text);
    EXPECT_DOUBLE_EQ(units.factor, c.factor) << c.text;
    EXPECT_NEAR(units.tolerance, c.tolerance, 1e-8) << c.text;
  }
  EXPECT_EQ(documents::SceneUnitsText(1.0), "M");
  EXPECT_EQ(documents::SceneUnitsText(1.004), "M");
  EXPECT_EQ(documents::SceneUnitsText(25.4), "I");
}

// A camera at distance d (field of view 0.5 unless given).
engine::Camera cameraAt(float distance, float fieldOfView = 0.5f) {
  engine::Camera camera;
  camera.distance = distance;
  camera.fieldOfView = fieldOfView;
  return camera;
}

TEST(CameraHistory, NewCamerasGoToTheWritePositionAndWrapRound) {
  views::CameraHistory history(3);
  EXPECT_EQ(history.Count(), 0);
  EXPECT_EQ(history.Back(), -1);
  for (float d : {1.0f, 2.0f, 3.0f, 4.0f}) history.Push(cameraAt(d), 0x102030);
  // The fourth overwrote the oldest.
  EXPECT_EQ(history.Count(), 3);
  EXPECT_FLOAT_EQ(history.At(0).camera.distance, 4.0f);
  EXPECT_EQ(history.At(0).backgroundColour, 0x102030u);
  EXPECT_EQ(history.CurrentPosition(), 0);
  EXPECT_EQ(history.WritePosition(), 1);
  // Within 0.005 is the same camera; an empty camera is never kept.
  EXPECT_EQ(history.Find(cameraAt(3.004f)), 2);
  EXPECT_EQ(history.Find(cameraAt(3.01f)), -1);
  history.Push(cameraAt(5.0f, 0.0f), 0);
  EXPECT_EQ(history.WritePosition(), 1);
}

TEST(CameraHistory, AKeptCameraMovesJustBeforeTheWritePosition) {
  views::CameraHistory history(5);
  for (float d : {1.0f, 2.0f, 3.0f, 4.0f}) history.Push(cameraAt(d), 0);
  history.Push(cameraAt(2.0f), 0);
  const float expected[] = {1.0f, 3.0f, 4.0f, 2.0f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(history.At(i).camera.distance, expected[i]) << i;
  EXPECT_EQ(history.WritePosition(), 4);
  EXPECT_EQ(history.CurrentPosition(), 3);
  history.Ensure(cameraAt(1.0f), 0);  // kept already: nothing moves
  EXPECT_FLOAT_EQ(history.At(0).camera.distance, 1.0f);
}

TEST(CameraHistory, BackAndForwardSkipEmptyEntries) {
  views::CameraHistory history(4);
  for (float d : {1.0f, 2.0f}) history.Push(cameraAt(d), 0);
  EXPECT_EQ(history.Back(), 0);
  EXPECT_EQ(history.Back(), 1);  // round past the empty entries
  EXPECT_EQ(history.Forward(), 0);
  EXPECT_EQ(history.Forward(), 1);
  views::CameraHistory none(0);
  none.Push(cameraAt(1.0f), 0);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.Forward(), -1);
}


// ---- the tool manager and the view tools ----

TEST_F(ThreeDViewTest, TheToolManagerMakesTheViewToolsAndNoneForOtherIds) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  views::C3DToolMgr& tools = view->ToolManager3D();
  // The open selected the 3D select tool, the 3D stage's default.
  EXPECT_EQ(tools.GetCurrentToolId(), views::k3DSelectToolId);
  const struct {
    int id;
    int level;
  } made[] = {{25521, -1}, {25569, 0}, {25570, 0}, {25584, -1}, {25613, -1}, {25614, -1}, {25670, 3},
              {25828, 0},  {25829, 0}, {25830, 3}, {25831, 3},  {25837, 3},  {25838, 3},  {25865, -1},
              {25866, 3},  {25867, 3}, {25868, 3}};
  for (const auto& m : made) {
    std::unique_ptr<CTool> tool(tools.CreateTool(m.id));
    ASSERT_NE(tool, nullptr) << m.id;
    EXPECT_EQ(tool->GetCommandId(), m.id);
    if (m.level >= 0) {
      EXPECT_EQ(tool->GetLevel(), m.level) << m.id;
    }
  }
  for (int id : {25589, 0, 25827, 25869})
    EXPECT_EQ(std::unique_ptr<CTool>(tools.CreateTool(id)), nullptr) << id;
}

// The one-shot tools act once over the working tool, which is current
// again after them.
TEST_F(ThreeDViewTest, OneShotViewToolsTurnLevelAndWalkTheView) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  camera.elevation = 0.2f;
  camera.roll = 0.3f;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);

  // A finished one-shot tool hands back when the view next asks for its
  // tool, as its messages do.
  const auto use = [&](int id) {
    view->SelectTool(id, TRUE);
    return view->GetCurrentTool(1)->GetCommandId();
  };
  EXPECT_EQ(use(views::k3DLevelViewToolId), views::k3DSelectToolId);
  EXPECT_FLOAT_EQ(camera.roll, 0.0f);

  // Each quarter turn to the right keeps the camera it left in the history;
  // back and next walk it.
  const float azimuth = camera.azimuth;
  EXPECT_EQ(use(views::k3DRotateRightToolId), views::k3DSelectToolId);
  const float once = camera.azimuth;
  EXPECT_NEAR(std::fabs(std::remainder(once - azimuth, 6.2831853)), 1.5707963, testkit::kComputedTolerance);
  use(views::k3DRotateRightToolId);
  const float twice = camera.azimuth;
  use(views::k3DViewBackToolId);
  EXPECT_NEAR(camera.azimuth, once, testkit::kComputedTolerance);
  use(views::k3DViewNextToolId);
  EXPECT_NEAR(camera.azimuth, twice, testkit::kComputedTolerance);
  // Four turns bring the level view back to its angle.
  use(views::k3DRotateRightToolId);
  use(views::k3DRotateRightToolId);
  EXPECT_NEAR(std::remainder(camera.azimuth - azimuth, 6.2831853), 0.0, testkit::kComputedTolerance);

  // The orthogonal view: axis-aligned and parallel.
  camera.azimuth = 0.3f;
  camera.elevation = 0.4f;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  view->SelectTool(views::k3DOrthogonalViewToolId, TRUE);
  EXPECT_EQ(camera.perspectiveOn, 0);
  for (const auto& row : camera.viewFrame.rotation) {
    int ones = 0;
    for (float v : row) ones += std::fabs(std::fabs(v) - 1.0f) < 1e-5f ? 1 : 0;
    EXPECT_EQ(ones, 1);
  }
}

TEST_F(ThreeDViewTest, ZoomAndRollToolsFollowTheKeysAndTheMouse) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  const auto reach = [&] { return std::tan(camera.fieldOfView / 2) * camera.distance; };

  view->SelectTool(views::k3DZoomInOutToolId, TRUE);
  CTool* zoom = view->ToolManager3D().GetCurrentTool();
  ASSERT_EQ(zoom->GetCommandId(), views::k3DZoomInOutToolId);
  const float start = reach();
  zoom->OnKeyDown(view, VK_UP, 1, 0);
  EXPECT_LT(reach(), start * 0.95f);
  zoom->OnKeyDown(view, VK_DOWN, 1, 0);
  EXPECT_NEAR(reach(), start, start * 1e-4f);
  zoom->OnKeyDown(view, 'A', 1, 0);  // other keys are ignored
  EXPECT_NEAR(reach(), start, start * 1e-4f);
  // A drag upwards zooms in; the view's own turn does not run under the tool.
  const int h = view->GetDrawState()->height;
  const auto at = [](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
  const float elevation = camera.elevation;
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(100, 200));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(100, 200 - h / 4));
  view->SendMessage(WM_LBUTTONUP, 0, at(100, 200 - h / 4));
  EXPECT_LT(reach(), start * 0.5f);  // e^-1 of the start
  EXPECT_FLOAT_EQ(camera.elevation, elevation);
  // A solid display mode forces no final picture at the release.
  EXPECT_EQ(view->FinalPictureFlag(), 0);

  // Roll: the arrows roll by a degree each, in opposite directions.
  view->SelectTool(views::k3DRollViewToolId, TRUE);
  CTool* roll = view->ToolManager3D().GetCurrentTool();
  ASSERT_EQ(roll->GetCommandId(), views::k3DRollViewToolId);
  const engine::Camera before = camera;
  roll->OnKeyDown(view, VK_LEFT, 1, 0);
  const engine::Camera left = camera;
  EXPECT_FALSE(left.roll == before.roll && left.azimuth == before.azimuth && left.elevation == before.elevation);
  roll->OnKeyDown(view, VK_RIGHT, 1, 0);
  EXPECT_NEAR(camera.roll, before.roll, testkit::kComputedTolerance);
  // A press starts its timer (kept after the release); a timer of another
  // id moves nothing.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(200, 200));
  auto* rollTool = static_cast<views::C3DRollViewTool*>(roll);
  EXPECT_NE(rollTool->TimerId(), 0u);
  EXPECT_EQ(view->FinalPictureFlag(), 0);
  const engine::Camera pressed = camera;
  rollTool->OnTimer(rollTool->TimerId() + 1);
  EXPECT_EQ(camera.roll, pressed.roll);
  view->SendMessage(WM_LBUTTONUP, 0, at(200, 200));
  EXPECT_EQ(view->FinalPictureFlag(), 1);
}

// ---- display commands ----

TEST(ParseDecimalText, TakesTrimmedDecimalsAndRefusesOtherTexts) {
  const struct {
    const char* text;
    bool taken;
    float value;
  } cases[] = {{"  12.5 ", true, 12.5f}, {"-3", true, -3.0f}, {".", true, 0.0f}, {"-", true, 0.0f},
               {"7", true, 7.0f},        {"1-2", false, 0.0f}, {"", false, 0.0f}, {"   ", false, 0.0f},
               {"a1", false, 0.0f},      {"1a", false, 0.0f},  {"1 2", false, 0.0f}, {"1.2.3", true, 1.2f}};
  for (const auto& c : cases) {
    float value = 99.0f;
    EXPECT_EQ(views::ParseDecimalText(c.text, &value), c.taken) << c.text;
    EXPECT_FLOAT_EQ(value, c.taken ? c.value : 99.0f) << c.text;
  }
}

TEST_F(ThreeDViewTest, DisplayCommandsChangeTheSceneAndTheViewAndShowTheirState) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D& scene = *fold::sceneOf(view->GetWorkspace());
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  const auto command = [&](int id) { view->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); };
  const auto checked = [&](int id) {
    CCmdUI state;
    state.m_nID = static_cast<UINT>(id);
    EXPECT_TRUE(state.DoUpdate(view, FALSE)) << id;
    return state.check;
  };

  // The modes: each command sets its mode, the saved one with it, and
  // carries the check mark alone.
  const int modes[] = {27772, 27787, 27785, 27786, 26027};
  for (int mode = 0; mode < 5; ++mode) {
    view->GetDocument()->SetModifiedFlag(FALSE);
    command(modes[mode]);
    EXPECT_EQ(scene.wireMode, mode);
    EXPECT_EQ(scene.displayMode, mode);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    for (int other = 0; other < 5; ++other) EXPECT_EQ(checked(modes[other]), other == mode ? 1 : 0) << mode;
  }

  // A stored 2 toggles to 1; 1 toggles to 0.
  scene.graphicsMode = 2;
  command(views::kShowGraphicsCommand);
  EXPECT_EQ(scene.graphicsMode, 1);
  EXPECT_EQ(checked(views::kShowGraphicsCommand), 1);
  command(views::kShowGraphicsCommand);
  EXPECT_EQ(scene.graphicsMode, 0);
  const int16_t thick = scene.thickMode, pink = scene.cpinkMode;
  command(views::kBoardThicknessCommand);
  command(views::kPinkCreasesCommand);
  EXPECT_EQ(scene.thickMode, thick == 1 ? 0 : 1);
  EXPECT_EQ(scene.cpinkMode, pink == 1 ? 0 : 1);
  EXPECT_FALSE(scene.displayDataValid);

  // Transparency switched off ends a tool's forced transparency.
  command(views::kTransparentCommand);
  EXPECT_EQ(camera.transparencyMode, 1);
  view->SetToolFlag(4);
  command(views::kTransparentCommand);
  EXPECT_EQ(camera.transparencyMode, 0);
  EXPECT_EQ(view->GetToolFlag(), 0);

  const int16_t perspective = camera.perspectiveOn;
  command(views::kPerspectiveCommand);
  EXPECT_EQ(camera.perspectiveOn, perspective == 1 ? 0 : 1);
  EXPECT_EQ(checked(views::kPerspectiveCommand), camera.perspectiveOn);
  view->SetPerspective(camera.perspectiveOn);  // already so: nothing
  view->SetPerspective(1);
  EXPECT_EQ(camera.perspectiveOn, 1);

  // The scene switches.
  scene.boundingBoxOn = 0;
  command(views::kBoundingBoxCommand);
  EXPECT_EQ(scene.boundingBoxOn, 1);
  EXPECT_EQ(checked(views::kBoundingBoxCommand), 1);
  command(views::kShowMateAreasCommand);
  EXPECT_EQ(scene.showMates, 1);
  scene.shadowOn = 0;
  scene.shadowIntensity = 55.0f;
  command(views::kFloorShadowCommand);
  EXPECT_EQ(scene.shadowOn, 1);
  EXPECT_FLOAT_EQ(scene.shadowIntensity, 55.0f);
  EXPECT_EQ(checked(views::kFloorShadowCommand), 1);
  const int32_t ruler = scene.showRuler;
  command(views::kShowRulerCommand);
  EXPECT_EQ(scene.showRuler, 1 - ruler);

  // The pan/zoom tool is offered while the scene itself is drawn (background
  // mode 0) and checked while it is current.
  const auto enabled = [&](int id) {
    CCmdUI state;
    state.m_nID = static_cast<UINT>(id);
    EXPECT_TRUE(state.DoUpdate(view, FALSE)) << id;
    return state.enabled;
  };
  scene.backgroundMode = 1;
  EXPECT_FALSE(enabled(views::kPanZoomToolCommand));
  scene.backgroundMode = 0;
  EXPECT_TRUE(enabled(views::kPanZoomToolCommand));
  EXPECT_EQ(checked(views::kPanZoomToolCommand), 0);
  view->SelectTool(views::kPanZoomToolCommand, TRUE);
  EXPECT_EQ(checked(views::kPanZoomToolCommand), 1);
}

TEST(ViewModeDefaults, ViewTypesMapToDisplayModes) {
  const int expected[] = {0, 2, 3, 4, 1, -1, -1};
  for (int type = 0; type < 6; ++type) EXPECT_EQ(views::DisplayModeOfViewType(type), expected[type]) << type;
  EXPECT_EQ(views::DisplayModeOfViewType(-1), -1);
}

// The shipped defaults: solid, perspective, thickness, graphics, axes, the
// invisible designs shown, the window's colour kept, the shadow values,
// filter 2, reduced gaps, the turning switches (drag 1, roll not allowed,
// lights moving); the camera kept when asked.
TEST_F(ThreeDViewTest, TheViewModeDefaultsSetTheDisplayAndTheSceneSwitches) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D& scene = *fold::sceneOf(view->GetWorkspace());
  engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  scene.wireMode = 3;
  scene.axesOn = 0;
  scene.showInvisible = 0;
  scene.altEdges = 0;
  scene.shadowOn = 1;
  camera.perspectiveOn = 0;
  camera.backgroundColour = 0x123456;
  camera.azimuth = 1.0f;
  ASSERT_TRUE(view->ApplyViewModeDefaults(true));
  EXPECT_EQ(scene.wireMode, 0);
  EXPECT_EQ(camera.perspectiveOn, 1);
  EXPECT_EQ(scene.thickMode, 1);
  EXPECT_EQ(scene.graphicsMode, 1);
  EXPECT_EQ(scene.axesOn, 1);
  EXPECT_EQ(scene.showInvisible, 1);
  EXPECT_EQ(camera.backgroundColour, 0x123456u);
  EXPECT_EQ(scene.shadowOn, 0);
  EXPECT_FLOAT_EQ(scene.shadowIntensity, 40.0f);
  EXPECT_FLOAT_EQ(scene.shadowSize, 80.0f);
  EXPECT_EQ(scene.filterMode, 2);
  EXPECT_EQ(scene.altEdges, 1);
  EXPECT_EQ(scene.viewSwitches, (std::array<int16_t, 3>{1, 1, 0}));
  EXPECT_FLOAT_EQ(camera.azimuth, 1.0f);
  // Without keeping the camera the workspace's saved view comes back.
  engine::VariableWorkspace* store = &view->GetWorkspace()->variables.store;
  engine::defineVariable(store, engine::engineStatus().statusCode, "FOLD.");
  engine::defineVariable(store, engine::engineStatus().statusCode, "FOLD.VANGLE");
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLD.VANGLE", 60.0f), 1);
  ASSERT_TRUE(view->ApplyViewModeDefaults(false));
  EXPECT_NEAR(camera.azimuth, 60.0f * 0.01745329f, testkit::kRoundingTolerance);
}

// The user's defaults: the texture level capped at 4, the turning bounding
// box and the light defaults applied on open (two lights; the second at 120
// degrees round, 20 up, red; the third slot keeps the group's 30 and -70).
// The scene keeps a light's angle as the defaults and the file's "L<n>ANG"
// do; the light tool's angle entry shows a full turn minus it.
TEST_F(ThreeDViewTest, OpeningAppliesTheUsersTextureLevelTurningBoxAndLights) {
  const std::string user = (folder / "user.adf").string();
  std::ofstream(user) << "DEFAULTS\nView mode 3D\nHighGraphicRes=00000004\nRotateBBox=00000001\n"
                         "ViewModeLightRestore=00000001\n_\n3D Light source\nNumberLights=00000002\n"
                         "AmbientLight=00102030\nLightColor2=000000FF\nLightAngle2=42F00000\nLightElev2=41A00000\n_\n";
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key), 0);
  std::u16string value = platform::utf8ToWide(user.c_str());
  ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
  pal::RegCloseKey(key);
  defaults::resetResolvedDefaultsPaths();
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  defaults::resetResolvedDefaultsPaths();
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  fold::Scene3D& scene = *fold::sceneOf(workspace);
  EXPECT_EQ(scene.textureQuality, std::min(4, engine::engineUsefulTextureLevel(workspace)));
  EXPECT_EQ(scene.rotateBoundingBox, 1);
  EXPECT_EQ(scene.lightCount, 2);
  EXPECT_EQ(scene.ambientColour, 0x102030u);
  constexpr float kRadian = 0.01745329f;
  EXPECT_EQ(scene.lights[1].colour, 0xFFu);
  EXPECT_NEAR(scene.lights[1].azimuth, 120.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene.lights[1].elevation, 20.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene.lights[0].azimuth, 30.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene.lights[2].azimuth, 30.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(scene.lights[2].elevation, -70.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_EQ(scene.lights[2].colour, 0x8C8C8Cu);
  float angle = 0.0f, elevation = 0.0f;
  ASSERT_TRUE(engine::engineGetLightAngles(workspace, view->GetPlotContext(), 1, &angle, &elevation));
  EXPECT_NEAR(angle, 240.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(elevation, 20.0f, testkit::kChainedTolerance);
  fold::writeFoldViewSettings(workspace, workspace, view->GetPlotContext());
  float stored = 0.0f;
  ASSERT_EQ(engine::getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode,
                                      "FOLD.L2ANG", stored),
            1);
  EXPECT_NEAR(stored, 120.0f, testkit::kChainedTolerance);
}

// The levels a side's print gains from: one with print, then one more for
// each budget (800, 1,100, 1,900 pixels) its picture exceeds; artwork gains
// at every level.
TEST(TextureLevels, APrintGainsTheLevelsWhoseBudgetItsPictureExceeds) {
  const struct {
    bool print;
    int side;
    int levels;
  } cases[] = {{false, 5000, 0}, {true, 0, 4},    {true, 100, 1},  {true, 800, 1},  {true, 801, 2},
               {true, 1100, 2},  {true, 1101, 3}, {true, 1900, 3}, {true, 1901, 4}, {true, 9000, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(render::usefulLevelsOfSide(c.print, c.side), c.levels) << c.print << " " << c.side;
}

TEST(ThreeDDocument, ALoadedDimensionTextBelowTheLeastHeightTakesTheApplications) {
  EXPECT_FLOAT_EQ(documents::Loaded3DDimensionTextHeight(0.04f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(documents::Loaded3DDimensionTextHeight(0.05f, 3.0f), 0.05f);
  EXPECT_FLOAT_EQ(documents::Loaded3DDimensionTextHeight(0.0f, 0.0f), 0.0f);
}

TEST(ThreeDViewCommands, TheNumberFormatCommandCarriesTheFormatsMark) {
  EXPECT_EQ(views::DimensionFormatCommand(3, 'D'), "for 3");
  EXPECT_EQ(views::DimensionFormatCommand(2, 'F'), "for 2/");
  EXPECT_EQ(views::DimensionFormatCommand(4, 'S'), "for 4`");
}

int formatCommandsRun = 0;
void countFormatCommand(const engine::CommandCall&) { ++formatCommandsRun; }

// The units dialog's choices: inches give the inch tolerance, the number
// format goes to the engine and the format and decimals to the scene's 3D
// dimensions, whose texts are made again only when the units change.
TEST_F(ThreeDViewTest, UnitsAndFormatSetTheUnitsAndTheDimensionFormat) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("FORmat")), &countFormatCommand);
  formatCommandsRun = 0;
  engine::EngineContext* workspace = view->GetWorkspace();
  fold::Scene3D& scene = *fold::sceneOf(workspace);
  ASSERT_FLOAT_EQ(workspace->unitFactor, 1.0f);
  fold::Dimension3D* dimension = fold::newDimension3D();
  dimension->cachedState = 1;
  dimension->next = scene.dimensions;
  scene.dimensions = dimension;
  ASSERT_TRUE(view->ApplyUnitsAndFormat(25.4f, 2, 'F'));
  EXPECT_FLOAT_EQ(workspace->unitFactor, 25.4f);
  EXPECT_NEAR(workspace->tolerance, 0.00019685f, 1e-8f);
  EXPECT_EQ(scene.dimensionStyle.format, 'F');
  EXPECT_EQ(scene.dimensionStyle.decimals, 2);
  EXPECT_EQ(formatCommandsRun, 1);
  EXPECT_EQ(dimension->cachedState, 0);
  dimension->cachedState = 1;
  ASSERT_TRUE(view->ApplyUnitsAndFormat(25.4f, 3, 'D'));
  EXPECT_EQ(scene.dimensionStyle.decimals, 3);
  EXPECT_EQ(dimension->cachedState, 1);
  EXPECT_EQ(formatCommandsRun, 2);
}

// A scene without "SHELF.GUT" has no shelves: setting them up answers
// false and the shelves command stays disabled; with it the shelf record is
// made, and a carton is no display: the command stays disabled.
TEST_F(ThreeDViewTest, AScenesShelvesNeedItsShelfVariables) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  EXPECT_FALSE(engine::engineSetupShelves(workspace, view->GetPlotContext(), 2, 'D', 800, 160, 100));
  EXPECT_EQ(fold::sceneOf(workspace)->shelves, nullptr);
  CCmdUI state;
  state.m_nID = views::kShelvesModeCommand;
  EXPECT_TRUE(state.DoUpdate(view, FALSE));
  EXPECT_FALSE(state.enabled);
  engine::VariableWorkspace* store = &workspace->variables.store;
  engine::defineVariable(store, engine::engineStatus().statusCode, "SHELF.");
  engine::defineVariable(store, engine::engineStatus().statusCode, "SHELF.GUT");
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "SHELF.GUT", 5.0f), 1);
  EXPECT_TRUE(engine::engineSetupShelves(workspace, view->GetPlotContext(), 2, 'D', 800, 160, 100));
  const auto& code = engine::engineLastErrorCode();
  EXPECT_NE(std::string(code.data(), code.size()), "UICSYS");
  const fold::ShelfDisplay* record = fold::sceneOf(workspace)->shelves;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->shelfCount, 0);
  EXPECT_FLOAT_EQ(record->caliper, 3.0f);  // the plain board without a shelf design
  EXPECT_TRUE(state.DoUpdate(view, FALSE));
  EXPECT_FALSE(state.enabled);
  const documents::ShelfDisplaySize size = documents::ShelfDisplayDefaults();
  EXPECT_FLOAT_EQ(size.length, 800.0f);
  EXPECT_FLOAT_EQ(size.width, 160.0f);
  EXPECT_FLOAT_EQ(size.height, 100.0f);
}

// A display stand opens in display mode with its shelves found (the floor
// and the shelf at 500, pitch 500); the switch hides its parts (no shelf
// design can be had, so no boards) and shows them again, each an undo step.
TEST_F(ThreeDViewTest, ADisplayOpensWithItsShelvesAndTheSwitchHidesAndShowsIt) {
  views::C3DView* view = open(testkit::writeShelfDisplay(), "DISPLAY.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D& scene = *fold::sceneOf(view->GetWorkspace());
  ASSERT_NE(scene.shelves, nullptr);
  EXPECT_EQ(scene.shelves->shelfCount, 2);
  EXPECT_NEAR(scene.shelves->shelves[0].pitch, 500.0f, 1e-3);
  EXPECT_EQ(scene.shelves->displayParts.size(), 5u);
  CCmdUI state;
  state.m_nID = views::kShelvesModeCommand;
  EXPECT_TRUE(state.DoUpdate(view, FALSE));
  EXPECT_TRUE(state.enabled);
  EXPECT_EQ(state.check, 1);
  const auto steps = [&] {
    int n = 0;
    for (const fold::StateSnapshot* s = scene.undoSteps; s; s = s->next) ++n;
    return n;
  };
  const int stepsBefore = steps();

  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kShelvesModeCommand), 0);
  // Hidden by the switch, they are not drawn although the scene shows its
  // hidden designs.
  EXPECT_NE(scene.showInvisible, 0);
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign) {
    EXPECT_NE(d->state[fold::kStateHidden], 0);
    EXPECT_FALSE(render::isHiddenDesignDrawn(scene, d));
  }
  EXPECT_TRUE(state.DoUpdate(view, FALSE));
  EXPECT_EQ(state.check, 0);
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kShelvesModeCommand), 0);
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign) EXPECT_EQ(d->state[fold::kStateHidden], 0);
  EXPECT_TRUE(state.DoUpdate(view, FALSE));
  EXPECT_EQ(state.check, 1);
  EXPECT_EQ(steps(), stepsBefore + 2);
}

// With "SHELFDESIGN.X3Q" on the search path, shelf mode loads it and makes
// a board for each shelf: sized to the shelves (600 x 200), its corner on
// the bottom shelf's front corner (y -1.5, the standard's depth 200 ahead
// of the back wall) and the second board a pitch (500) above it.
TEST_F(ThreeDViewTest, ShelfModeMakesABoardForEachShelfFromTheShelfDesign) {
  ASSERT_TRUE(testkit::writeFileBytes((folder / "SHELFDESIGN.X3Q").string(), testkit::writeShelfBoard()));
  const std::vector<platform::SearchPathEntry> kept = platform::getSearchPath();
  platform::addSearchPathEntry(platform::kSearchWorkspace, folder.string());
  views::C3DView* view = open(testkit::writeShelfDisplay(), "DISPLAY.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  fold::Scene3D& scene = *fold::sceneOf(workspace);
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kShelvesModeCommand), 0);
  platform::setSearchPath(kept);
  const fold::ShelfDisplay* record = scene.shelves;
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->shelfCount, 2);
  const fold::SceneDesign* shelfDesign = fold::findShelfDesign(workspace);
  ASSERT_NE(shelfDesign, nullptr);
  std::vector<const fold::SceneDesign*> boards;
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign)
    if (fold::isShelfFixture(workspace, d) && !fold::isDisplayPart(record, d)) boards.push_back(d);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(record->shelves[0].board, shelfDesign);
  engine::BoundingBox outline;
  engine::itemListBox(shelfDesign->faces->outline, &outline);
  EXPECT_NEAR(outline.xmax - outline.xmin, 600, 1e-3);
  EXPECT_NEAR(outline.ymax - outline.ymin, 200, 1e-3);
  const engine::Point3D& first = record->shelves[0].board->baseFace->frame.translation;
  const engine::Point3D& second = record->shelves[1].board->baseFace->frame.translation;
  EXPECT_NEAR(first.x, 0, 1e-3);
  EXPECT_NEAR(first.y, -1.5f, 1e-3);
  EXPECT_NEAR(second.z - first.z, 500, 1e-3);
  EXPECT_NEAR(second.y, first.y, 1e-3);
  for (const fold::SceneDesign* b : boards) {
    EXPECT_EQ(b->state[fold::kStateHidden], 0);
    EXPECT_TRUE(render::isHiddenDesignDrawn(scene, b));
  }
  for (const fold::SceneDesign* d : record->displayParts) EXPECT_NE(d->state[fold::kStateHidden], 0);
}

// Undo and redo are offered only with a step to take; taking one clears
// the selection and returns to the select tool.
TEST_F(ThreeDViewTest, UndoAndRedoFollowTheScenesSteps) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D& scene = *fold::sceneOf(view->GetWorkspace());
  const auto enabled = [&](int id) {
    CCmdUI state;
    state.m_nID = static_cast<UINT>(id);
    EXPECT_TRUE(state.DoUpdate(view, FALSE)) << id;
    return state.enabled;
  };
  fold::freeSnapshotList(&scene.undoSteps);
  fold::freeSnapshotList(&scene.redoSteps);
  EXPECT_FALSE(enabled(views::kSceneUndoCommand));
  EXPECT_FALSE(enabled(views::kSceneRedoCommand));
  fold::StateSnapshot* step = fold::newSnapshot();
  scene.redoSteps = step;
  EXPECT_TRUE(enabled(views::kSceneRedoCommand));
  EXPECT_FALSE(enabled(views::kSceneUndoCommand));
  scene.redoSteps = nullptr;
  scene.undoSteps = step;

  view->SelectTool(views::k3DRollViewToolId, TRUE);
  scene.highlightedFolds = {1, 2};
  scene.hasHighlightedFoldList = true;
  // Undo takes the step: it moves to the redo list.
  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kSceneUndoCommand), 0);
  EXPECT_EQ(scene.undoSteps, nullptr);
  EXPECT_EQ(scene.redoSteps, step);
  EXPECT_TRUE(enabled(views::kSceneRedoCommand));
  EXPECT_TRUE(scene.highlightedFolds.empty());
  EXPECT_EQ(view->GetCurrentTool(1)->GetCommandId(), views::k3DSelectToolId);
}

// Where the middle of the carton's back panel (face 2) lies in the window.
CPoint panelPixel(views::C3DView* view) {
  const fold::Face* face = fold::getNthFace(fold::sceneOf(view->GetWorkspace())->designs->faces, 2);
  engine::Point3D p;
  engine::transformPoint2DTo3D(engine::Point2D{80, 60}, face->frame, &p);
  float x = 0, y = 0;
  (void)render::projectToScreen(view->GetPlotContext()->view3d.camera, nullptr, p, &x, &y);
  return CPoint(static_cast<int>(x), static_cast<int>(y));
}

LPARAM at(CPoint p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// A click of the select tool on a panel selects the carton and a second
// click deselects it; a click on the background or a drag that turns the
// view selects nothing.
TEST_F(ThreeDViewTest, AClickOnAPanelTogglesTheCartonsSelection) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  const CPoint panel = panelPixel(view);
  const auto click = [&](CPoint p, CPoint release) {
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(p));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(release));
    view->SendMessage(WM_LBUTTONUP, 0, at(release));
  };
  CRect client;
  view->GetClientRect(&client);
  const auto panelColour = [&] {
    pal::RasterDc dc(client.Width(), client.Height(), kWhite);
    view->OnDraw(&dc);
    return dc.GetPixel(panel.x, panel.y) & 0xFFFFFF;
  };
  const bool drawn = pal::wglPbuffersAvailable();
  const COLORREF plain = drawn ? panelColour() : 0;
  click(CPoint(1, 1), CPoint(2, 2));
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  click(panel, CPoint(panel.x + 1, panel.y - 2));
  ASSERT_NE(scene->selectedDesigns, nullptr);
  EXPECT_EQ(scene->selectedDesigns->design, scene->designs);
  EXPECT_EQ(scene->designs->state[fold::kStateSelection], 1);
  if (drawn) {
    // The selected carton is drawn in the selection colour (magenta, shaded
    // by the lights: red and blue well above green), then plain again.
    const COLORREF selected = panelColour();
    const int red = GetRValue(selected), green = GetGValue(selected), blue = GetBValue(selected);
    EXPECT_NE(selected, plain);
    EXPECT_GT(red, green + 60) << std::hex << selected;
    EXPECT_GT(blue, green + 60) << std::hex << selected;
  }
  click(panel, panel);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  if (drawn) {
    EXPECT_EQ(panelColour(), plain);
  }
  // Past the slack the press turns the view and picks nothing.
  const float azimuth = view->GetPlotContext()->view3d.camera.azimuth;
  click(panel, CPoint(panel.x + 40, panel.y));
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  EXPECT_NE(view->GetPlotContext()->view3d.camera.azimuth, azimuth);
}

// Picking at a point of a window by the current tool: the design pick runs
// while its readiness test allows it, a pick that leaves the test allowing
// picks answers 0, a refused test answers 1 without a pick, and a tool that
// does not pick answers 0.
TEST_F(ThreeDViewTest, SelectAtPointPicksByTheCurrentTool) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  engine::EngineContext* workspace = view->GetWorkspace();
  EXPECT_TRUE(engine::engineFoldPickReady(workspace));
  EXPECT_TRUE(engine::engineLabelPickReady(workspace));
  EXPECT_TRUE(engine::engineHardwarePickReady(workspace));
  EXPECT_TRUE(engine::engineDimensionPickReady(workspace));
  // Nothing under the corner: the test still allows a pick.
  EXPECT_EQ(view->SelectAtPoint(view, CPoint(1, 1)), 0);
  EXPECT_EQ(view->SelectAtPoint(view, panelPixel(view)), 1);
  ASSERT_NE(scene->selectedDesigns, nullptr);
  // One design selected and no follower: the fold pick waits.
  EXPECT_FALSE(engine::engineFoldPickReady(workspace));
  EXPECT_EQ(view->SelectAtPoint(view, panelPixel(view)), 1);
  EXPECT_NE(scene->selectedDesigns, nullptr);
  std::unique_ptr<CTool> zoom(view->ToolManager3D().CreateTool(views::k3DZoomInOutToolId));
  CTool* select = view->ToolManager3D().GetCurrentTool();
  view->ToolManager3D().SetCurrentTool(zoom.get());
  view->ResetSelection(0);
  EXPECT_EQ(view->SelectAtPoint(view, panelPixel(view)), 0);
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  view->ToolManager3D().SetCurrentTool(select);
  // Without a scene no pick may start.
  engine::EngineContext empty{engine::engineServices()};
  EXPECT_FALSE(engine::engineFoldPickReady(&empty));
  EXPECT_FALSE(engine::engineDimensionPickReady(&empty));
}

// The 3D view's geometry manager runs no command lines and answers the
// document's current layer.
TEST_F(ThreeDViewTest, TheGeometryManagerRunsNoCommandLines) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  static int ran = 0;
  testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")),
                                [](const engine::CommandCall&) { ++ran; });
  EXPECT_EQ(view->Execute(nullptr, "EXECUTE 'x'", 0, 0), 0);
  EXPECT_EQ(view->RedrawHint(nullptr), 1);
  EXPECT_EQ(ran, 0);
  view->GetWorkspace()->currentLayer = 7;
  EXPECT_EQ(view->GeometryManager3D().GetCurrentLayer(), 7);
  EXPECT_EQ(view->GeometryManager3D().AsksBeforeTypeChange(), 0);
}

// Closing a 3D document clears the link of the design documents that it
// shows, and only theirs.
TEST_F(ThreeDViewTest, ClosingThe3DDocumentDetachesTheDesignsLinkedToIt) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  const auto openDesign = [&](const char* name) {
    const std::string path = (folder / name).string();
    testkit::writeFileBytes(path, testkit::writeSampleCarton());
    auto* doc = dynamic_cast<documents::CQNDoc*>(documents::OpenDocument(*app, path));
    pal_test::pump();
    return doc;
  };
  documents::CQNDoc* linked = openDesign("LINKED.XRQ");
  documents::CQNDoc* other = openDesign("OTHER.XRQ");
  ASSERT_NE(linked, nullptr);
  ASSERT_NE(other, nullptr);
  CDocument* scene = view->GetDocument();
  documents::CQNDoc elsewhere;
  linked->linked3DDocument = scene;
  other->linked3DDocument = &elsewhere;
  scene->OnCloseDocument();
  pal_test::pump();
  EXPECT_EQ(linked->linked3DDocument, nullptr);
  EXPECT_EQ(other->linked3DDocument, &elsewhere);
  other->linked3DDocument = nullptr;
}

// Closing the 3D document writes the fold state of a design that came from
// an open design document back into that document's workspace, which is
// then marked modified; a design document the scene holds nothing of is
// left alone, and so is one when the write-back switch is off.
TEST_F(ThreeDViewTest, ClosingThe3DDocumentWritesFoldStatesBackIntoTheOpenDesigns) {
  const auto openDesign = [&](const char* name) {
    const std::string path = (folder / name).string();
    testkit::writeFileBytes(path, testkit::writeSampleCarton());
    auto* doc = dynamic_cast<documents::CQNDoc*>(documents::OpenDocument(*app, path));
    pal_test::pump();
    return doc;
  };
  documents::CQNDoc* linked = openDesign("LINKED.XRQ");
  documents::CQNDoc* other = openDesign("OTHER.XRQ");
  ASSERT_NE(linked, nullptr);
  ASSERT_NE(other, nullptr);
  for (const int writeBack : {0, 1}) {
    views::C3DView* view = open(testkit::writeSampleFoldedCarton(), writeBack ? "CARTON1.X3Q" : "CARTON0.X3Q");
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
    ASSERT_EQ(doc->AddDesignFromDocument(&linked->workspace, nullptr, false, true), documents::C3DDoc::kDesignAdded);
    engine::LinkedDesignList entries;
    documents::CollectLinkedDesignDocs(view->GetWorkspace(), &entries, nullptr, engine::kLinkAllDesigns);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->workspace, &linked->workspace);
    EXPECT_NE(entries[0]->view, nullptr);
    documents::FreeLinkedDesignEntries(&entries);
    EXPECT_TRUE(entries.empty());
    linked->SetModifiedFlag(FALSE);
    other->SetModifiedFlag(FALSE);
    doc->writeBackFoldStates = writeBack;
    const float azimuth = view->GetPlotContext()->view3d.camera.azimuth;
    doc->OnCloseDocument();
    pal_test::pump();
    engine::VariableWorkspace* store = &linked->workspace.variables.store;
    float folds = -1.0f, turned = -1.0f;
    EXPECT_EQ(engine::getNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", folds) == 1,
              writeBack == 1);
    EXPECT_EQ(linked->IsModified() != FALSE, writeBack == 1);
    EXPECT_FALSE(other->IsModified());
    // The first design written takes the view along.
    if (writeBack) {
      ASSERT_EQ(engine::getNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.VANGLE", turned),
                1);
      EXPECT_NEAR(turned, azimuth / 0.01745329f, testkit::kChainedTolerance);
    }
  }
  // A design document that closes first leaves the scene nothing to write
  // into: its designs in the scene lose their source.
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON2.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_EQ(doc->AddDesignFromDocument(&other->workspace, nullptr, false, true), documents::C3DDoc::kDesignAdded);
  other->OnCloseDocument();
  pal_test::pump();
  engine::LinkedDesignList entries;
  documents::CollectLinkedDesignDocs(view->GetWorkspace(), &entries, nullptr, engine::kLinkAllDesigns);
  EXPECT_TRUE(entries.empty());
  doc->OnCloseDocument();
  pal_test::pump();
}

TEST(LinkedDesignDocs, TheViewToolCommandsAreTheNavigationTools) {
  for (int id : {25521, 25574, 25575, 25828, 25829, 25830, 25831, 25837, 25838, 25865, 25866, 25867, 25868})
    EXPECT_TRUE(documents::IsViewToolCommand(id)) << id;
  for (int id : {25520, 25570, 25576, 25827, 25832, 25836, 25839, 25864, 25869, 27773})
    EXPECT_FALSE(documents::IsViewToolCommand(id)) << id;
}

// ---- folding with the fold-angle tools ----

std::vector<float> foldAngles(const fold::SceneDesign* design) {
  std::vector<float> angles;
  for (const fold::Fold* f = design->folds; f; f = f->nextFold) angles.push_back(f->angle);
  return angles;
}

// The rotation rows of every face of the design, in face order.
std::vector<float> faceRotations(const fold::SceneDesign* design) {
  std::vector<float> out;
  for (const fold::Face* face = design->faces; face; face = face->nextFace)
    for (const auto& row : face->frame.rotation) out.insert(out.end(), row.begin(), row.end());
  return out;
}

int undoStepCount(const fold::Scene3D* scene) {
  int n = 0;
  for (const fold::StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
  return n;
}

// The fold-all tool picks one crease of the carton and takes every crease
// of its class; a typed 0 lays them all flat in one undo step, and Undo
// brings the folded angles back.
TEST_F(ThreeDViewTest, TheFoldAllToolLaysEveryCreaseFlatInOneUndoStep) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  fold::Scene3D* scene = fold::sceneOf(workspace);
  fold::SceneDesign* design = scene->designs;
  ASSERT_NE(design, nullptr);
  view->SelectTool(views::k3DFoldAllAnglesToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAllAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);

  // The middle of the first pickable crease on the screen.
  const engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  CPoint at(0, 0);
  bool found = false;
  for (fold::Fold* f = design->folds; f && !found; f = f->nextFold) {
    engine::Point2D a, b;
    if (!fold::foldIsPickable(f) || render::foldHandleScreenPoints(camera, design, f, &a, &b) == render::kPickMiss)
      continue;
    at = CPoint(static_cast<int>((a.x + b.x) / 2 + 0.5f), static_cast<int>((a.y + b.y) / 2 + 0.5f));
    found = true;
  }
  ASSERT_TRUE(found);
  tool->OnLButtonDown(view, 0, at);
  tool->OnLButtonUp(view, 0, at);
  ASSERT_FALSE(tool->IsPressed());
  const int selected = fold::selectedFoldCount(*scene);
  ASSERT_GT(selected, 1);
  EXPECT_TRUE(tool->Slider().IsEnabled());

  const std::vector<float> before = foldAngles(design);
  const std::vector<float> framesBefore = faceRotations(design);
  const int stepsBefore = undoStepCount(scene);
  // 0 (flat) typed into the slider's value box in the tool bar, and Enter.
  views::CSliderCombobox* box = tool->Slider().GetValueBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsWindowEnabled());
  box->SetWindowText("0");
  (void)pal::inputKeyTo(box, VK_RETURN, true);
  (void)pal::inputKeyTo(box, VK_RETURN, false);
  EXPECT_EQ(undoStepCount(scene), stepsBefore + 1);
  EXPECT_TRUE(view->GetDocument()->IsModified());
  EXPECT_EQ(scene->undoRecordingMode, fold::kUndoNotRecording);
  int flat = 0;
  for (const fold::FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup)
    for (const fold::FoldSelectionEntry* e = g; e; e = e->nextMember) {
      EXPECT_NEAR(e->fold->angle, 3.14159265f, testkit::kRoundingTolerance);
      ++flat;
    }
  EXPECT_EQ(flat, selected);
  EXPECT_NE(foldAngles(design), before);
  // Laid flat, every face turns like the base face: all rotations equal.
  const std::vector<float> flatFrames = faceRotations(design);
  ASSERT_GE(flatFrames.size(), 18u);
  EXPECT_NE(flatFrames, framesBefore);
  for (size_t i = 9; i < flatFrames.size(); ++i)
    EXPECT_NEAR(flatFrames[i], flatFrames[i % 9], testkit::kComputedTolerance) << i;

  view->StepSceneUndo(false);
  const std::vector<float> after = foldAngles(design);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(after[i], before[i], testkit::kRoundingTolerance) << i;
}

// A double-click on a crease already at 90 degrees folds it on to 180, the
// panel over onto its neighbour (the angle read back in degrees is never
// exactly 90), and the next one folds it back to 90.
TEST_F(ThreeDViewTest, ADoubleClickOnACreaseAtRightAnglesFoldsItRightOver) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  ASSERT_NE(design, nullptr);
  view->SelectTool(views::k3DFoldAngleToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  const engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  fold::Fold* crease = nullptr;
  CPoint at(0, 0);
  for (fold::Fold* f = design->folds; f && !crease; f = f->nextFold) {
    engine::Point2D a, b;
    if (!fold::foldIsPickable(f) || render::foldHandleScreenPoints(camera, design, f, &a, &b) == render::kPickMiss)
      continue;
    at = CPoint(static_cast<int>((a.x + b.x) / 2 + 0.5f), static_cast<int>((a.y + b.y) / 2 + 0.5f));
    crease = f;
  }
  ASSERT_NE(crease, nullptr);
  ASSERT_NEAR(crease->angle, 1.5707964f, testkit::kRoundingTolerance);
  // As the window system gives a double-click: down, up, double-click, up.
  tool->OnLButtonDown(view, 0, at);
  tool->OnLButtonUp(view, 0, at);
  tool->OnLButtonDblClk(view, 0, at);
  tool->OnLButtonUp(view, 0, at);
  ASSERT_EQ(fold::selectedFoldCount(*scene), 1);
  EXPECT_NEAR(crease->angle, 0.0f, 2e-5f);
  tool->OnLButtonDblClk(view, 0, at);
  EXPECT_NEAR(crease->angle, 1.5707964f, testkit::kRoundingTolerance);
}

// The middle of each pickable crease of the design on the screen.
std::vector<std::pair<fold::Fold*, CPoint>> creaseCentres(views::C3DView* view, fold::SceneDesign* design) {
  std::vector<std::pair<fold::Fold*, CPoint>> out;
  const engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  for (fold::Fold* f = design->folds; f; f = f->nextFold) {
    engine::Point2D a, b;
    if (!fold::foldIsPickable(f) || render::foldHandleScreenPoints(camera, design, f, &a, &b) == render::kPickMiss)
      continue;
    out.emplace_back(f, CPoint(static_cast<int>((a.x + b.x) / 2 + 0.5f), static_cast<int>((a.y + b.y) / 2 + 0.5f)));
  }
  return out;
}

// After the slider's same-as button, a click on another crease gives the
// selected crease that crease's angle; a click away from every crease
// copies nothing and keeps waiting for the crease.
TEST_F(ThreeDViewTest, TheSameAsButtonCopiesTheAngleOfTheClickedCrease) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  ASSERT_NE(design, nullptr);
  view->SelectTool(views::k3DFoldAngleToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  const auto creases = creaseCentres(view, design);
  ASSERT_GE(creases.size(), 2u);
  // A click on each crease's middle selects that crease alone.
  const auto clickSelects = [&](const std::pair<fold::Fold*, CPoint>& crease) {
    tool->OnLButtonDown(view, 0, crease.second);
    tool->OnLButtonUp(view, 0, crease.second);
    return fold::selectedFoldCount(*scene) == 1 && scene->foldSelection->fold == crease.first;
  };
  const auto [source, sourceAt] = creases[0];
  ASSERT_TRUE(clickSelects(creases[0]));
  // The source crease at 45 degrees, then another crease selected.
  tool->Slider().ApplyBoxValue(45.0f);
  ASSERT_NEAR(source->angle, 135.0f * 0.01745329f, testkit::kComputedTolerance);
  fold::Fold* target = nullptr;
  for (size_t i = 1; i < creases.size() && target == nullptr; ++i)
    if (clickSelects(creases[i])) target = creases[i].first;
  ASSERT_NE(target, nullptr);
  const float targetBefore = target->angle;
  ASSERT_GT(std::fabs(targetBefore - source->angle), 0.1f);

  ASSERT_NE(tool->Slider().SameAsButton().GetSafeHwnd(), nullptr);
  tool->Slider().SameAsButton().click();
  ASSERT_EQ(tool->Slider().sameAsPicked, 1);
  tool->OnLButtonDown(view, 0, CPoint(2, 2));
  tool->OnLButtonUp(view, 0, CPoint(2, 2));
  EXPECT_EQ(tool->Slider().sameAsPicked, 1);
  EXPECT_FLOAT_EQ(target->angle, targetBefore);
  // The press keeps the selection while the pick is the source's.
  tool->OnLButtonDown(view, 0, sourceAt);
  tool->OnLButtonUp(view, 0, sourceAt);
  EXPECT_EQ(tool->Slider().sameAsPicked, 0);
  EXPECT_NEAR(target->angle, source->angle, testkit::kComputedTolerance);
  EXPECT_EQ(tool->Slider().GetValueBox()->GetWindowText(), "45");
  // Resetting the view's selection empties the fold selection too.
  ASSERT_EQ(fold::selectedFoldCount(*scene), 1);
  view->ResetSelection(0);
  EXPECT_EQ(fold::selectedFoldCount(*scene), 0);
}

// While the button is down the rubber band runs from the press point to the
// mouse; the release takes the creases the line crosses and ends the band.
TEST_F(ThreeDViewTest, ADragDrawsTheRubberBandAndSelectsTheCreasesItCrosses) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  ASSERT_NE(design, nullptr);
  view->SelectTool(views::k3DFoldAngleToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  const auto creases = creaseCentres(view, design);
  ASSERT_GE(creases.size(), 2u);
  // A line through the middles of two creases, a fifth longer at each end.
  const CPoint a = creases[0].second;
  const CPoint b = creases[1].second;
  const CPoint from(a.x - (b.x - a.x) / 5, a.y - (b.y - a.y) / 5);
  const CPoint to(b.x + (b.x - a.x) / 5, b.y + (b.y - a.y) / 5);
  tool->OnLButtonDown(view, 0, from);
  EXPECT_FALSE(tool->HasRubberBand());
  tool->OnMouseMove(view, MK_LBUTTON, to);
  EXPECT_TRUE(tool->HasRubberBand());
  EXPECT_EQ(tool->RubberBandEnd(), to);
  tool->OnLButtonUp(view, 0, to);
  EXPECT_FALSE(tool->HasRubberBand());
  std::vector<const fold::Fold*> selected;
  for (const fold::FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup)
    for (const fold::FoldSelectionEntry* e = g; e; e = e->nextMember) selected.push_back(e->fold);
  EXPECT_NE(std::find(selected.begin(), selected.end(), creases[0].first), selected.end());
  EXPECT_NE(std::find(selected.begin(), selected.end(), creases[1].first), selected.end());
  EXPECT_TRUE(tool->Slider().IsEnabled());
}

// A thumb drag previews in one open step that the settled value ends; the
// next change opens a step of its own.
TEST_F(ThreeDViewTest, AThumbDragAndItsSettledValueShareOneUndoStep) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  ASSERT_NE(design, nullptr);
  fold::Fold* crease = nullptr;
  for (fold::Fold* f = design->folds; f && !crease; f = f->nextFold)
    if (fold::foldIsPickable(f)) crease = f;
  ASSERT_NE(crease, nullptr);
  views::C3DFoldAngTool tool;
  (void)tool.Start(view);
  // Nothing selected: the slider changes nothing and records no step.
  const int steps = undoStepCount(scene);
  tool.Slider().CommitPosition(100);
  EXPECT_EQ(undoStepCount(scene), steps);
  ASSERT_EQ(fold::selectFoldAt(scene, design, crease, false), fold::kFoldAdded);
  tool.Slider().TrackPosition(100);
  tool.Slider().TrackPosition(120);
  EXPECT_EQ(undoStepCount(scene), steps + 1);
  EXPECT_NE(scene->undoRecordingMode, fold::kUndoNotRecording);
  tool.Slider().CommitPosition(130);
  EXPECT_EQ(undoStepCount(scene), steps + 1);
  EXPECT_EQ(scene->undoRecordingMode, fold::kUndoNotRecording);
  // Folded 130 degrees: the faces stand 50 degrees apart.
  EXPECT_NEAR(crease->angle, 50.0f * 0.01745329f, testkit::kComputedTolerance);
  tool.Slider().CommitPosition(140);
  EXPECT_EQ(undoStepCount(scene), steps + 2);
}

// A flat design of an open document joins the 3D scene with a base face;
// nothing is added without a source.
TEST_F(ThreeDViewTest, AFlatDesignIsAddedToTheSceneOfA3DDocument) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  const int32_t designs = fold::countSceneDesigns(scene);
  EXPECT_EQ(doc->AddDesignFromDocument(nullptr, nullptr, false, true), documents::C3DDoc::kNoDesignAdded);

  engine::EngineContext carton{engine::engineServices()};
  engine::constructWorkspace(&carton);
  engine::FileLayer fl;
  testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
  engine::RestoreOptions options;
  options.fileName = "carton";
  engine::RestoreRequest restore;
  restore.stream = &stream;
  engine::restoreDesign(fl, &carton, options, restore);
  ASSERT_EQ(fl.status.trimmed(), "");
  EXPECT_EQ(doc->AddDesignFromDocument(&carton, nullptr, false, true), documents::C3DDoc::kDesignAdded);
  EXPECT_EQ(fold::countSceneDesigns(scene), designs + 1);
  fold::SceneDesign* last = scene->designs;
  while (last->nextDesign) last = last->nextDesign;
  EXPECT_NE(last->baseFace, nullptr);
  // As a design document does when it goes: the scenes forget its workspace.
  documents::ForgetSourceWorkspaceInScenes(&carton);
  EXPECT_EQ(last->sourceWorkspace, nullptr);
  engine::releaseWorkspace(&carton);
}

// A solid product design added to a 3D document is lofted into a solid
// whose label is cut out as a textured mesh showing the label's picture.
TEST_F(ThreeDViewTest, ASolidDesignOpensAsATexturedSolid) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  engine::EngineContext bottle{engine::engineServices()};
  engine::constructWorkspace(&bottle);
  testkit::drawSolidDesign(&bottle, testkit::SolidBody::kCylinder);
  EXPECT_EQ(doc->AddDesignFromDocument(&bottle, nullptr, false, false), documents::C3DDoc::kDesignAdded);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* last = scene->designs;
  while (last->nextDesign) last = last->nextDesign;
  ASSERT_NE(last->solidModel, nullptr);
  const fold::Mesh* body = last->solidModel->meshes;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->texCoords, nullptr);
  const fold::Mesh* label = body->nextMesh;
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->texCoords, nullptr);
  ASSERT_NE(label->sourceLabel, nullptr);
  EXPECT_EQ(label->labelOrdinal, 1);
  ASSERT_NE(label->image, nullptr) << "the label's picture is rendered for its mesh";
  EXPECT_GT(label->image->columns, 0);
  EXPECT_GT(label->image->rows, 0);
  documents::ForgetSourceWorkspaceInScenes(&bottle);
  engine::releaseWorkspace(&bottle);
}

// The 3D view's erect command on a flat gusseted tray added to the scene:
// the selected tray's closure stands up, its four walls at right angles.
TEST_F(ThreeDViewTest, TheErectCommandStandsTheSelectedTrayUp) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  const std::string path = (folder / "TRAY.XRQ").string();
  testkit::writeFileBytes(path, testkit::writeGussetTrayDesign());
  auto* tray = dynamic_cast<documents::CQNDoc*>(documents::OpenDocument(*app, path));
  ASSERT_NE(tray, nullptr);
  ASSERT_EQ(doc->AddDesignFromDocument(&tray->workspace, nullptr, false, true), documents::C3DDoc::kDesignAdded);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  while (design->nextDesign) design = design->nextDesign;
  ASSERT_EQ(design->foldCount, 16);
  fold::releaseSelectionEntries(&scene->selectedDesigns);
  scene->selectedDesigns = fold::newSelectionEntry();
  scene->selectedDesigns->design = design;
  for (const fold::Fold* f = design->folds; f; f = f->nextFold)
    EXPECT_NEAR(f->angle, fold::kFlatFoldAngle, testkit::kComputedTolerance);

  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DErectAutobtmToolId), 0);
  // The bottom edges of the 100 x 60 tray are its four wall folds.
  const auto on = [](float v, float a) { return std::fabs(v - a) < 0.01f; };
  int walls = 0;
  for (const fold::Fold* f = design->folds; f; f = f->nextFold) {
    const bool horizontal = on(f->start.y, f->end.y) && (on(f->start.y, 0) || on(f->start.y, 60)) &&
                            f->middle.x > 0 && f->middle.x < 100;
    const bool vertical = on(f->start.x, f->end.x) && (on(f->start.x, 0) || on(f->start.x, 100)) &&
                          f->middle.y > 0 && f->middle.y < 60;
    if (!horizontal && !vertical) continue;
    ++walls;
    EXPECT_NEAR(std::fabs(f->angle), 1.5707964f, testkit::kChainedTolerance)
        << f->middle.x << " " << f->middle.y;
  }
  EXPECT_EQ(walls, 4);
}

// Mate all: a scene with nothing to mate shows nothing; a mate area left
// unmated brings the check-box warning, which stays away once ticked.
TEST_F(ThreeDViewTest, MateAllWarnsOfAreasLeftUnmatedUntilTheBoxIsTicked) {
  setString(18752, "Not all mate areas could be mated");
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  {
    pal_test::ModalScript none;
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DMateAllToolId), 0);
    (void)view->GetCurrentTool(1);  // the finished one-shot gives way
    EXPECT_EQ(none.pending(), 0u);
  }
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  ASSERT_NE(design, nullptr);
  fold::Mate* lone = fold::newMate();
  lone->design = design;
  lone->face = design->faces;
  lone->kind = 1;
  fold::setMateName(lone, "LONE");
  fold::appendMate(design, lone);
  fold::addMateToFace(design->faces, lone);
  {
    pal_test::ModalScript script;
    script.expectDialog(CCheckBoxWarning::IDD, [](pal::CDialog& d) -> pal::INT_PTR {
      auto& warning = dynamic_cast<CCheckBoxWarning&>(d);
      EXPECT_EQ(warning.m_message, "Not all mate areas could be mated");
      warning.m_check = 1;
      return IDOK;
    });
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DMateAllToolId), 0);
    (void)view->GetCurrentTool(1);
    EXPECT_EQ(script.pending(), 0u);
  }
  {
    pal_test::ModalScript none;  // ticked: not again in this run
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DMateAllToolId), 0);
    (void)view->GetCurrentTool(1);
    EXPECT_EQ(none.pending(), 0u);
  }
}

// The sample design opened in a design window joins the 3D scene as a
// folded model: its four panels and three creases, the folds named after
// their creases, a base face, and every face placed.
TEST_F(ThreeDViewTest, TheOpenSampleDesignJoinsTheSceneAsAFoldedModel) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  const std::string path = (folder / "CARTON.XRQ").string();
  testkit::writeFileBytes(path, testkit::writeSampleCarton());
  auto* design = dynamic_cast<documents::CQNDoc*>(documents::OpenDocument(*app, path));
  pal_test::pump();
  ASSERT_NE(design, nullptr);
  ASSERT_NE(dynamic_cast<views::CDesView*>(design->views().front()), nullptr);

  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  const int32_t designs = fold::countSceneDesigns(scene);
  ASSERT_EQ(doc->AddDesignFromDocument(&design->workspace, design->GetPlotContext(), false, true),
            documents::C3DDoc::kDesignAdded);
  ASSERT_EQ(fold::countSceneDesigns(scene), designs + 1);
  fold::SceneDesign* added = fold::sceneDesignAt(scene, designs + 1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->sourceWorkspace, &design->workspace);
  EXPECT_EQ(added->faceCount, 4);
  ASSERT_EQ(added->foldCount, 3);
  std::vector<std::string> names;
  for (const fold::Fold* f = added->foldOrder; f; f = f->nextInOrder) names.push_back(f->name ? f->name : "");
  EXPECT_EQ(names, (std::vector<std::string>{"(S:U:CREASE,1.00)", "(S:U:CREASE,2.00)", "(S:U:CREASE:PANEL,1.00)"}));
  ASSERT_NE(added->baseFace, nullptr);
  for (const fold::Face* face = added->faces; face; face = face->nextFace) EXPECT_EQ(face->placed, 1);
}

// A design saved folded comes back folded: its folds take their saved
// angles, and the panel between the two folds listed around the base face
// stays while the others stand up at right angles.
TEST_F(ThreeDViewTest, ASavedFoldStateComesBackWithTheAddedDesign) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  const std::string path = (folder / "CARTON.XRQ").string();
  testkit::writeFileBytes(path, testkit::writeSampleCarton());
  auto* design = dynamic_cast<documents::CQNDoc*>(documents::OpenDocument(*app, path));
  pal_test::pump();
  ASSERT_NE(design, nullptr);
  engine::VariableWorkspace* store = &design->workspace.variables.store;
  engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.");
  const char* identities[] = {"(S:U:CREASE,1.00)", "(S:U:CREASE,2.00)", "(S:U:CREASE:PANEL,1.00)"};
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    for (const std::string& name : {"FOLDA.I" + n + "$", "FOLDA.A" + n})
      engine::defineVariable(store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.I" + n + "$",
                                        identities[i - 1]),
              1);
    ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.A" + n, 1.5707964f),
              1);
  }
  for (const char* name : {"FOLDA.NFOLDS", "FOLDA.BASEF$"})
    engine::defineVariable(store, engine::engineStatus().statusCode, name);
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", 3.0f), 1);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.BASEF$", "2 3"), 1);

  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  const int32_t designs = fold::countSceneDesigns(scene);
  ASSERT_EQ(doc->AddDesignFromDocument(&design->workspace, design->GetPlotContext(), false, false),
            documents::C3DDoc::kDesignAdded);
  fold::SceneDesign* added = fold::sceneDesignAt(scene, designs + 1);
  ASSERT_NE(added, nullptr);
  for (const fold::Fold* f = added->folds; f; f = f->nextFold)
    EXPECT_NEAR(f->angle, 1.5707964f, testkit::kRoundingTolerance);
  // The front (x 100 to 160) is the base face.
  ASSERT_NE(added->baseFace, nullptr);
  engine::Point3D frontCorner, backCorner;
  engine::transformPoint2DTo3D({100.0f, 120.0f}, added->baseFace->frame, &frontCorner);
  engine::transformPoint2DTo3D({160.0f, 120.0f}, added->baseFace->frame, &backCorner);
  EXPECT_NEAR(engine::pointDistance3D(frontCorner, backCorner), 60.0f, engine::kPointTolerance);
  // The panel from x 60 to 100: the face on both the folds at 60 and 100.
  fold::Face* side = nullptr;
  for (fold::Face* f = added->faces; f; f = f->nextFace) {
    int touching = 0;
    for (const fold::Fold* k = added->folds; k; k = k->nextFold)
      if ((k->face1 == f || k->face2 == f) &&
          (std::fabs(k->start.x - 60.0f) < 0.01f || std::fabs(k->start.x - 100.0f) < 0.01f))
        ++touching;
    if (touching == 2) side = f;
  }
  ASSERT_NE(side, nullptr);
  ASSERT_EQ(side->placed, 1);
  // Folded at a right angle: its far edge stands 40 off the front's plane,
  // 40 by 40 from where the flat design would put it.
  engine::Point3D folded, flat;
  engine::transformPoint2DTo3D({60.0f, 120.0f}, side->frame, &folded);
  engine::transformPoint2DTo3D({60.0f, 120.0f}, added->baseFace->frame, &flat);
  EXPECT_NEAR(engine::pointDistance3D(folded, flat), 40.0f * std::sqrt(2.0f), engine::kPointTolerance);
}

// The flat sample design added to the scene and folded at right angles is
// drawn whole: with the scene's own design hidden, the middle of each of its
// four panels, projected through the camera, is drawn and not the
// background.
TEST_F(ThreeDViewTest, TheAddedDesignFoldedAtRightAnglesShowsEveryPanel) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  const std::string path = (folder / "CARTON.XRQ").string();
  testkit::writeFileBytes(path, testkit::writeSampleCarton());
  auto* source = dynamic_cast<documents::CQNDoc*>(documents::OpenDocument(*app, path));
  pal_test::pump();
  ASSERT_NE(source, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  const int32_t designs = fold::countSceneDesigns(scene);
  ASSERT_EQ(doc->AddDesignFromDocument(&source->workspace, source->GetPlotContext(), false, true),
            documents::C3DDoc::kDesignAdded);
  fold::SceneDesign* added = fold::sceneDesignAt(scene, designs + 1);
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(added->faceCount, 4);
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d != added) d->state[fold::kStateHidden] = 1;
  for (fold::Fold* f = added->folds; f; f = f->nextFold)
    fold::setFoldAngle(view->GetWorkspace(), added, f, 1.5707964f, false);
  fold::refreshDesignPlacement(view->GetWorkspace(), added);
  for (const fold::Face* face = added->faces; face; face = face->nextFace) ASSERT_EQ(face->placed, 1);

  // The panels lie side by side from x 0 to 200 with creases at 60, 100
  // and 160: a panel is the face whose folds are the creases at its sides.
  const struct {
    float middle[2];
    std::vector<int> creases;
  } panels[] = {{{30, 80}, {60}}, {{80, 60}, {60, 100}}, {{130, 80}, {100, 160}}, {{180, 80}, {160}}};
  const auto creasesOf = [&](const fold::Face* face) {
    std::vector<int> xs;
    for (const fold::Fold* k = added->folds; k; k = k->nextFold)
      if (k->face1 == face || k->face2 == face) xs.push_back(static_cast<int>(std::lround(k->start.x)));
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  const fold::Face* faces[4] = {};
  for (int n = 0; n < 4; ++n) {
    for (const fold::Face* f = added->faces; f && !faces[n]; f = f->nextFace)
      if (creasesOf(f) == panels[n].creases) faces[n] = f;
    ASSERT_NE(faces[n], nullptr) << "panel " << n + 1;
  }
  const auto at = [&](int n, float x, float y) {
    engine::Point3D p;
    engine::transformPoint2DTo3D(engine::Point2D{x, y}, faces[n]->frame, &p);
    return p;
  };
  // Folded, the panels close into a tube 60 by 40: the free edge of the
  // last panel (x 200) meets that of the first (x 0), and the third panel
  // lies 40 over the first.
  for (const float y : {40.0f, 120.0f}) {
    EXPECT_NEAR(engine::pointDistance3D(at(3, 200, y), at(0, 0, y)), 0.0f, engine::kPointTolerance) << y;
    EXPECT_NEAR(engine::pointDistance3D(at(2, 100, y), at(0, 60, y)), 40.0f, engine::kPointTolerance) << y;
    EXPECT_NEAR(engine::pointDistance3D(at(2, 160, y), at(0, 0, y)), 40.0f, engine::kPointTolerance) << y;
  }

  view->GetPlotContext()->view3d.camera.backgroundColour = kGround;
  CRect client;
  view->GetClientRect(&client);
  pal::RasterDc dc(client.Width(), client.Height(), kWhite);
  view->OnDraw(&dc);
  if (const char* png = std::getenv("ZOREZA_3D_VIEW_PNG")) (void)dc.savePng(std::string(png) + "-added.png");
  const engine::Camera& camera = view->GetPlotContext()->view3d.camera;
  ASSERT_EQ(dc.GetPixel(1, 1) & 0xFFFFFF, kGround);
  for (int n = 0; n < 4; ++n) {
    float x = 0, y = 0;
    (void)render::projectToScreen(camera, nullptr, at(n, panels[n].middle[0], panels[n].middle[1]), &x, &y);
    ASSERT_TRUE(x > 0 && x < client.Width() && y > 0 && y < client.Height())
        << "panel " << n + 1 << " at " << x << "," << y;
    EXPECT_NE(dc.GetPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF, kGround)
        << "panel " << n + 1 << " at " << x << "," << y;
  }
}

// A pick in a close-up window measures with the close-up's own camera (a
// zoom about a crease) in its own pixels; the view's camera is kept.
TEST_F(ThreeDViewTest, FoldPicksTakeTheCloseUpCameraTheyAreGiven) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* plot = view->GetPlotContext();
  fold::Scene3D* scene = fold::sceneOf(workspace);
  fold::SceneDesign* design = scene->designs;
  const engine::Camera camera = plot->view3d.camera;
  ASSERT_GT(camera.distance, 0.0f);

  // A crease away from the middle of the picture, so that the zoom moves it.
  const float mx = camera.pictureWidth / 2.0f, my = camera.pictureHeight / 2.0f;
  fold::Fold* crease = nullptr;
  engine::Point2D a, b, c, d;
  for (fold::Fold* f = design->folds; f && !crease; f = f->nextFold) {
    if (!fold::foldIsPickable(f) || render::foldHandleScreenPoints(camera, design, f, &a, &b) == render::kPickMiss)
      continue;
    if (std::hypot((a.x + b.x) / 2 - mx, (a.y + b.y) / 2 - my) > 40.0f) crease = f;
  }
  ASSERT_NE(crease, nullptr);
  engine::Camera closeUp = camera;
  render::zoomCameraAt(camera, mx, my, 0.5f, &closeUp);
  ASSERT_NE(render::foldHandleScreenPoints(closeUp, design, crease, &c, &d), render::kPickMiss);
  const int cx = static_cast<int>(std::lround((c.x + d.x) / 2)), cy = static_cast<int>(std::lround((c.y + d.y) / 2));
  ASSERT_GT(std::hypot(cx - (a.x + b.x) / 2, cy - (a.y + b.y) / 2), 20.0f);

  float angle = 0.0f;
  EXPECT_EQ(engine::enginePickFoldAngle(workspace, plot, cx, cy, 3.0f, &angle, &closeUp), 1);
  EXPECT_NEAR(angle, crease->angle * 57.29578f, 0.05f);
  EXPECT_EQ(engine::engineSelectFoldAt(workspace, plot, cx, cy, 3.0f, false, &closeUp), fold::kFoldAdded);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, crease));
  EXPECT_EQ(engine::engineSelectFoldsAcross(workspace, plot, cx - 4, cy - 4, cx + 4, cy + 4, false, &closeUp),
            fold::kFoldRemoved);
  EXPECT_FALSE(fold::isFoldSelected(scene->foldSelection, crease));
  const engine::Camera& kept = plot->view3d.camera;
  EXPECT_EQ(kept.distance, camera.distance);
  EXPECT_EQ(kept.fieldOfView, camera.fieldOfView);
  EXPECT_EQ(kept.target.x, camera.target.x);
  EXPECT_EQ(kept.eye.y, camera.eye.y);
}

// A close-up over the 3D view has a camera of its own, the view's magnified
// about what lies under the close-up: a click of the fold-angle tool in it
// toggles the crease under the pointer there, which lies elsewhere in the
// view's own pixels.
TEST_F(ThreeDViewTest, AClickInACloseUpPicksTheCreaseUnderThePointerThere) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  view->SelectTool(views::k3DFoldAngleToolId, TRUE);
  ASSERT_NE(dynamic_cast<views::C3DFoldAngTool*>(view->GetCurrentTool(1)), nullptr);
  const engine::Camera viewCamera = view->GetPlotContext()->view3d.camera;
  CRect client;
  view->GetClientRect(&client);
  ASSERT_EQ(view->MakeCloseUp(client.CenterPoint(), 1, 1.5f, 0), 1);
  views::CZoomWnd* closeUp = view->GetCloseUps().back();
  CRect inside;
  closeUp->GetClientRect(&inside);
  engine::Camera camera;
  ASSERT_TRUE(closeUp->Get3DCamera(&camera));
  EXPECT_EQ(camera.pictureWidth, inside.Width());
  EXPECT_EQ(camera.pictureHeight, inside.Height());

  // A crease inside the close-up that a click at the view pixel beneath the
  // close-up's pixel, measured with the view's own camera, does not pick.
  engine::EngineContext* workspace = view->GetWorkspace();
  fold::Fold* crease = nullptr;
  CPoint at(0, 0);
  for (fold::Fold* f = design->folds; f && !crease; f = f->nextFold) {
    engine::Point2D a, b;
    if (!fold::foldIsPickable(f) || render::foldHandleScreenPoints(camera, design, f, &a, &b) == render::kPickMiss)
      continue;
    const CPoint mid(static_cast<int>(std::lround((a.x + b.x) / 2)), static_cast<int>(std::lround((a.y + b.y) / 2)));
    if (!inside.PtInRect(mid)) continue;
    POINT beneath{mid.x, mid.y};
    closeUp->ClientToScreen(&beneath);
    view->ScreenToClient(&beneath);
    (void)engine::engineSelectFoldAt(workspace, view->GetPlotContext(), beneath.x, beneath.y, 5.0f, false);
    const bool pickedBeneath = fold::isFoldSelected(scene->foldSelection, f);
    engine::engineFreeFoldSelection(workspace);
    if (pickedBeneath) continue;
    crease = f;
    at = mid;
  }
  ASSERT_NE(crease, nullptr);

  closeUp->OnLButtonDown(0, at);
  closeUp->OnLButtonUp(0, at);
  EXPECT_EQ(fold::selectedFoldCount(*scene), 1);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, crease));
  // The view's camera is its own again.
  const engine::Camera& kept = view->GetPlotContext()->view3d.camera;
  EXPECT_EQ(kept.pictureWidth, viewCamera.pictureWidth);
  EXPECT_EQ(kept.fieldOfView, viewCamera.fieldOfView);
}

// A press in the view and a release in its close-up pick along one line:
// the press is carried into the close-up's pixels through the scene point
// under it, so a line from well beyond a crease (in the view) to just past
// it (in the close-up) selects that crease; meanwhile the rubber band shows
// in the close-up.
TEST_F(ThreeDViewTest, APressInTheViewAndAReleaseInTheCloseUpPickAlongOneLine) {
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* plot = view->GetPlotContext();
  view->SelectTool(views::k3DFoldAngleToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DFoldAngTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  CRect client;
  view->GetClientRect(&client);
  ASSERT_EQ(view->MakeCloseUp(client.CenterPoint(), 1, 1.5f, 0), 1);
  views::CZoomWnd* closeUp = view->GetCloseUps().back();
  CRect inside;
  closeUp->GetClientRect(&inside);
  engine::Camera camera;
  ASSERT_TRUE(closeUp->Get3DCamera(&camera));
  CRect shown;  // the close-up in the view's pixels
  closeUp->GetWindowRect(&shown);
  POINT corners[2] = {{shown.left, shown.top}, {shown.right, shown.bottom}};
  for (POINT& corner : corners) view->ScreenToClient(&corner);
  shown = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);

  int tried = 0;
  for (fold::Fold* f = design->folds; f; f = f->nextFold) {
    engine::Point2D a, b;
    if (!fold::foldIsPickable(f) ||
        render::foldHandleScreenPoints(camera, design, f, &a, &b) == render::kPickMiss)
      continue;
    const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, l = std::hypot(b.x - a.x, b.y - a.y);
    if (l < 10.0f || !inside.PtInRect(CPoint(static_cast<int>(mx), static_cast<int>(my)))) continue;
    const float nx = -(b.y - a.y) / l, ny = (b.x - a.x) / l;
    // The far point 60 close-up pixels across, in the view's pixels, outside
    // the close-up; the release 4 pixels past the crease in the close-up.
    int32_t fx = 0, fy = 0;
    bool placed = false;
    for (const float side : {1.0f, -1.0f})
      for (const float across : {60.0f, 120.0f, 200.0f, 300.0f}) {
        if (placed) break;
        const float px = mx - side * across * nx, py = my - side * across * ny;
        const CPoint release(static_cast<int>(std::lround(mx + side * 4 * nx)),
                             static_cast<int>(std::lround(my + side * 4 * ny)));
        if (!inside.PtInRect(release) ||
            !engine::engineConvertPickPoint(workspace, plot, &camera, static_cast<int32_t>(px),
                                            static_cast<int32_t>(py), nullptr, 5.0f, &fx, &fy))
          continue;
        const CPoint press(fx, fy);
        if (!client.PtInRect(press) || shown.PtInRect(press)) continue;
        placed = true;
        ++tried;
        engine::engineFreeFoldSelection(workspace);
        tool->OnLButtonDown(view, 0, press);
        // The band shows in the close-up under the pointer, not in the view.
        closeUp->OnMouseMove(MK_LBUTTON, release);
        EXPECT_TRUE(tool->HasRubberBand());
        EXPECT_EQ(tool->RubberBandEnd(), release);
        const auto bandPixels = [&](CGWnd* window, int w, int h) {
          pal::RasterDc dc(w, h, kWhite);
          tool->OnViewPaint(window, &dc);
          int n = 0;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += (dc.GetPixel(x, y) & 0xFFFFFF) == kFeedbackColour;
          return n;
        };
        EXPECT_GT(bandPixels(closeUp, inside.Width(), inside.Height()), 4);
        EXPECT_EQ(bandPixels(view, client.Width(), client.Height()), 0);
        closeUp->OnLButtonUp(0, release);
        EXPECT_FALSE(tool->HasRubberBand());
        EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, f)) << "press " << fx << "," << fy;
      }
  }
  EXPECT_GE(tried, 1) << "a crease shows in the close-up with room beyond it in the view " << shown.left
                      << "," << shown.top << "," << shown.right << "," << shown.bottom << " in "
                      << client.Width() << "x" << client.Height();
}

// The bend-panel tool's click in a close-up picks the bend region under
// the pointer there: the face whose centre the close-up shows at the
// click, bendable from 1 before that point.
TEST_F(ThreeDViewTest, TheBendPanelToolPicksInTheCloseUpUnderThePointer) {
  constexpr float kPi = 3.14159265f;
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* plot = view->GetPlotContext();
  fold::Scene3D* scene = fold::sceneOf(workspace);
  fold::SceneDesign* design = scene->designs;
  CRect client;
  view->GetClientRect(&client);
  ASSERT_EQ(view->MakeCloseUp(client.CenterPoint(), 1, 1.5f, 0), 1);
  views::CZoomWnd* closeUp = view->GetCloseUps().back();
  CRect inside;
  closeUp->GetClientRect(&inside);
  engine::Camera camera;
  ASSERT_TRUE(closeUp->Get3DCamera(&camera));
  fold::Face* face = nullptr;
  CPoint at(0, 0);
  for (fold::Face* f = design->faces; f && !face; f = f->nextFace) {
    float sx = 0, sy = 0;
    render::projectToScreen(camera, nullptr, fold::getFaceCentre3D(f), &sx, &sy);
    at = CPoint(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
    if (!inside.PtInRect(at)) continue;
    const engine::Camera saved = plot->view3d.camera;
    plot->view3d.camera = camera;
    fold::Face* hit = nullptr;
    const bool front = render::pickSceneDesign(workspace, plot, at.x, at.y, 1.0f, nullptr, &hit, nullptr,
                                               nullptr) == design &&
                       hit == f;
    plot->view3d.camera = saved;
    if (front) face = f;
  }
  ASSERT_NE(face, nullptr);
  engine::Point2D under;
  ASSERT_LT(render::facePointAtViewPosition(camera, design, face, float(at.x), float(at.y), nullptr, &under),
            1.0f);
  face->curved = 1;
  face->curveData = fold::newFaceCurve();
  fold::ensureCurveParams(face);
  face->curveParams->part1End = 2.0f;
  face->curveParams->part2End = 10.0f;
  face->curveParams->part1Angle = face->curveParams->part2Angle = face->curveParams->part3Angle = kPi;
  face->curveData->axisPoint = {under.x - 1.0f, 0.0f};
  face->curveData->axisDirection = {0.0f, 1.0f};
  view->SelectTool(views::k3DBendPanelToolId, TRUE);
  ASSERT_NE(dynamic_cast<views::C3DBendPanelTool*>(view->GetCurrentTool(1)), nullptr);
  closeUp->OnLButtonDown(0, at);
  closeUp->OnLButtonUp(0, at);
  ASSERT_NE(scene->bendSelection, nullptr);
  EXPECT_EQ(scene->bendSelection->face, face);
  EXPECT_EQ(scene->bendSelection->regions, 1);
  EXPECT_EQ(plot->view3d.camera.fieldOfView, view->GetPlotContext()->view3d.camera.fieldOfView);
}

// The bend-panel tool on a face of the carton made bendable across an axis
// 1 from the clicked point: region 1 is 2 wide, region 2 runs to 10. A
// click selects region 1, the slider bends it live and settles in one undo
// step, the radius follows the angle (2 / bend in radians), a typed radius
// bends the region over its width, and a click on empty space clears all.
TEST_F(ThreeDViewTest, TheBendPanelToolBendsAPanelByAngleAndByRadius) {
  constexpr float kPi = 3.14159265f;
  views::C3DView* view = open(testkit::writeSampleFoldedCarton(), "CARTON.X3Q");
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* plot = view->GetPlotContext();
  fold::Scene3D* scene = fold::sceneOf(workspace);
  fold::SceneDesign* design = scene->designs;
  ASSERT_NE(design, nullptr);
  const engine::Camera& camera = plot->view3d.camera;

  fold::Face* face = nullptr;
  CPoint at(0, 0);
  for (fold::Face* f = design->faces; f && !face; f = f->nextFace) {
    float sx = 0, sy = 0;
    render::projectToScreen(camera, nullptr, fold::getFaceCentre3D(f), &sx, &sy);
    at = CPoint(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
    fold::Face* hit = nullptr;
    if (render::pickSceneDesign(workspace, plot, at.x, at.y, 1.0f, nullptr, &hit, nullptr, nullptr) == design &&
        hit == f)
      face = f;
  }
  ASSERT_NE(face, nullptr);
  engine::Point2D under;
  ASSERT_LT(render::facePointAtViewPosition(camera, design, face, float(at.x), float(at.y), nullptr, &under), 1.0f);
  face->curved = 1;
  face->curveData = fold::newFaceCurve();
  fold::ensureCurveParams(face);
  face->curveParams->part1End = 2.0f;
  face->curveParams->part2End = 10.0f;
  face->curveParams->part1Angle = face->curveParams->part2Angle = face->curveParams->part3Angle = kPi;
  face->curveData->axisPoint = {under.x - 1.0f, 0.0f};
  face->curveData->axisDirection = {0.0f, 1.0f};

  view->SelectTool(views::k3DBendPanelToolId, TRUE);
  auto* tool = dynamic_cast<views::C3DBendPanelTool*>(view->GetCurrentTool(1));
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetCommandId(), 25879);
  EXPECT_EQ(scene->curvedFaceDisplay, 1);
  EXPECT_FALSE(tool->Slider().IsEnabled());
  ASSERT_NE(tool->RadiusEdit().GetSafeHwnd(), nullptr);
  EXPECT_EQ(tool->RadiusEdit().GetDlgCtrlID(), 1137);
  EXPECT_FALSE(tool->RadiusEdit().IsWindowEnabled());
  EXPECT_EQ(tool->RadiusLabel().GetWindowText(), LoadResourceString(21496) + ":");

  // Moving over the bendable panel highlights it; off it, the highlight goes.
  tool->OnMouseMove(view, 0, at);
  ASSERT_NE(scene->hovers, nullptr);
  EXPECT_EQ(scene->hovers->face, face);
  tool->OnMouseMove(view, 0, CPoint(1, 1));
  EXPECT_EQ(scene->hovers, nullptr);

  // The front end's pick entry finds the same region; nothing away from it.
  EXPECT_EQ(engine::engineBendPanelAt(workspace, plot, 1, 1), 0);
  EXPECT_EQ(engine::engineBendPanelAt(workspace, plot, at.x, at.y), 1);
  ASSERT_NE(scene->bendSelection, nullptr);
  EXPECT_EQ(scene->bendSelection->face, face);
  EXPECT_TRUE(engine::engineClearBendItems(workspace));
  EXPECT_EQ(scene->bendSelection, nullptr);
  // A pick lets the face's drawing go; the next paint makes it again.
  {
    CRect client;
    view->GetClientRect(&client);
    pal::RasterDc dc(client.Width(), client.Height(), RGB(255, 255, 255));
    view->OnDraw(&dc);
  }

  tool->OnLButtonDown(view, 0, at);
  tool->OnLButtonUp(view, 0, at);
  ASSERT_NE(scene->bendSelection, nullptr);
  EXPECT_EQ(scene->bendSelection->face, face);
  EXPECT_EQ(scene->bendSelection->regions, 1);
  EXPECT_TRUE(tool->Slider().IsEnabled());
  EXPECT_NEAR(tool->StoredAngle(), 180.0f, testkit::kChainedTolerance);
  EXPECT_EQ(tool->Slider().GetMin(), -180);
  EXPECT_EQ(tool->Slider().GetMax(), 180);
  EXPECT_TRUE(tool->RadiusEdit().IsWindowEnabled());
  EXPECT_EQ(tool->RadiusValue(), 0.0f) << "a flat region has no radius";

  // A drag to 90 and its settled value: one undo step.
  const int steps = undoStepCount(scene);
  tool->OnSliderTracking(&tool->Slider(), 120.0f);
  tool->OnSliderTracking(&tool->Slider(), 90.0f);
  tool->OnSliderChanged(&tool->Slider(), 90.0f);
  EXPECT_EQ(undoStepCount(scene), steps + 1);
  EXPECT_NEAR(face->curveParams->part1Angle, kPi / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(face->curveParams->part2Angle, kPi, testkit::kRoundingTolerance);
  EXPECT_NEAR(tool->RadiusValue(), 2.0f / (kPi / 2), testkit::kComputedTolerance);
  EXPECT_EQ(tool->RadiusEdit().GetWindowText(), "1.273");
  EXPECT_TRUE(view->GetDocument()->IsModified());

  // A typed radius of 4 bends the 2 wide region by half a radian.
  tool->RadiusEdit().SetWindowText("4");
  (void)pal::inputKeyTo(&tool->RadiusEdit(), VK_RETURN, true);
  (void)pal::inputKeyTo(&tool->RadiusEdit(), VK_RETURN, false);
  EXPECT_NEAR(face->curveParams->part1Angle, kPi - 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(tool->StoredAngle(), (kPi - 0.5f) * 57.29578f, 1e-2f);
  EXPECT_EQ(tool->RadiusEdit().GetWindowText(), "4.000");
  EXPECT_EQ(undoStepCount(scene), steps + 2);
  // Text that does not evaluate bends nothing.
  tool->RadiusEdit().SetWindowText("4+");
  EXPECT_FALSE(tool->RadiusEdit().CommitValue());
  EXPECT_NEAR(face->curveParams->part1Angle, kPi - 0.5f, testkit::kRoundingTolerance);
  // Nor does a radius of 0, in the edit or at the engine.
  tool->RadiusEdit().SetWindowText("2-2");
  EXPECT_FALSE(tool->RadiusEdit().CommitValue());
  EXPECT_EQ(frame->StatusBar().GetPaneText(1), "Radius too small ( UIRSML )");
  EXPECT_EQ(tool->RadiusEdit().GetWindowText(), "2-2");
  render::BendTool drag;
  EXPECT_EQ(engine::engineSetBendRadius(workspace, &drag, 0.0f), 0);
  EXPECT_EQ(engine::engineSetBendRadius(workspace, &drag, -0.004f), 0);
  EXPECT_NEAR(face->curveParams->part1Angle, kPi - 0.5f, testkit::kRoundingTolerance);
  EXPECT_EQ(undoStepCount(scene), steps + 2);

  // The front end's panel-bend entries reach the same selection: its angle
  // with the panel limit, and a bend to an angle as one undo step.
  float degrees = 0.0f, limit = 0.0f;
  EXPECT_EQ(engine::engineBendPanelAngle(workspace, &degrees, &limit), 1);
  EXPECT_NEAR(degrees, (kPi - 0.5f) * 57.29578f, 1e-2f);
  EXPECT_EQ(limit, 180.0f);
  EXPECT_EQ(engine::engineBendPanelToAngle(workspace, plot, 60.0f), 1);
  EXPECT_NEAR(face->curveParams->part1Angle, kPi / 3, testkit::kRoundingTolerance);
  EXPECT_EQ(undoStepCount(scene), steps + 3);
  EXPECT_EQ(engine::engineUndoSceneStep(workspace), 1);
  EXPECT_NEAR(face->curveParams->part1Angle, kPi - 0.5f, testkit::kRoundingTolerance);
  EXPECT_EQ(engine::engineLastErrorCode()[0], ' ');

  // A click on empty space clears the selection and the controls.
  tool->OnLButtonDown(view, 0, CPoint(1, 1));
  tool->OnLButtonUp(view, 0, CPoint(1, 1));
  EXPECT_EQ(scene->bendSelection, nullptr);
  EXPECT_FALSE(tool->Slider().IsEnabled());
  EXPECT_FALSE(tool->RadiusEdit().IsWindowEnabled());
  EXPECT_EQ(tool->RadiusValue(), 0.0f);

  // Undo brings the 90 degree bend back; the working tool it selects ends
  // the colouring of the bendable panels.
  view->StepSceneUndo(false);
  EXPECT_NEAR(face->curveParams->part1Angle, kPi / 2, testkit::kRoundingTolerance);
  EXPECT_EQ(scene->curvedFaceDisplay, 0);
  // The tool again, left working while the document closes.
  view->SelectTool(views::k3DBendPanelToolId, TRUE);
  EXPECT_EQ(scene->curvedFaceDisplay, 1);
}

}  // namespace three_d_view_test
}  // namespace
}  // namespace views_test
