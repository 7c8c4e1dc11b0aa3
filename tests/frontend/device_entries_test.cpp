// The device entries: what a window draws through them lands where the
// window's own transform puts it, bad areas are refused with their status,
// the overlay pass draws the workspace's point marks, and the layer flags
// answer the layer count and the input locks.
#include "frontend/device_entries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_images.h"
#include "engine/geometry/item_list.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "frontend/draw_3d.h"
#include "pal/gdi/recording_dc.h"
#include "pal/gl/wgl.h"
#include "render/drawing/scene_drawing.h"
#include "render/state/render_state.h"
#include "engine/context/scene_pictures.h"
#include "engine/design_plot/view_images.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "testkit/expect_geometry.h"
#include "testkit/scoped_services.h"

namespace engine {
namespace {
namespace device_entries_test {

std::string lastError() {
  const StatusBuffer& b = engineLastErrorCode();
  return std::string(b.data(), b.size());
}

// Every point of every recorded polyline.
std::vector<pal::POINT> polylinePoints(const pal::RecordingDc& dc) {
  std::vector<pal::POINT> points;
  for (const std::string& call : dc.calls) {
    if (call.rfind("Polyline ", 0) != 0) continue;
    std::istringstream in(call.substr(9));
    std::string pair;
    while (in >> pair) {
      const auto comma = pair.find(',');
      points.push_back(pal::POINT{std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1))});
    }
  }
  return points;
}

bool hasPointNear(const std::vector<pal::POINT>& points, int x, int y) {
  for (const pal::POINT& p : points)
    if (std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1) return true;
  return false;
}

class DeviceEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
    initEngineView(view.get());
    area.width = 400;
    area.height = 300;
    area.dc = &dc;
  }
  void TearDown() override {
    freeItemList(&items);
    view.reset();
    releaseWorkspace(&workspace);
  }
  void addLine(float x1, float y1, float x2, float y2) {
    LineItem* line = newItemOf<LineItem>();
    line->pen = 10;
    line->geometry.start = Point2D{x1, y1};
    line->geometry.end = Point2D{x2, y2};
    line->geometry.length = 1.0f;
    Item** slot = &items;
    while (*slot) slot = &(*slot)->next;
    *slot = line;
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  pal::RecordingDc dc{400, 300};
  DeviceArea area;
  Item* items = nullptr;
};

TEST_F(DeviceEntries, AnAreaThatCannotBeDrawnOnIsRefusedWithItsStatus) {
  addLine(0, 0, 10, 0);
  struct Case {
    const char* what;
    pal::Dc* dc;
    int32_t width;
    bool withItems;
    const char* code;
  };
  const Case cases[] = {
      {"no device context", nullptr, 400, true, "UPLINI"},
      {"outside a draw", DeviceArea::outsideDraw(), 400, true, "UPLINI"},
      {"no width", &dc, 0, true, "UPLINI"},
      {"a workspace without a section", &dc, 400, false, "UFAINC"},
  };
  for (const Case& c : cases) {
    area.dc = c.dc;
    area.width = c.width;
    EXPECT_EQ(enginePlotToDevice(&workspace, view.get(), &area, 0, nullptr, c.withItems ? items : nullptr, 0, 1, 0), 0)
        << c.what;
    EXPECT_EQ(lastError(), c.code) << c.what;
  }
  EXPECT_EQ(enginePlotOverlay(&workspace, view.get(), nullptr, nullptr), 0);
  EXPECT_EQ(lastError(), "UPLINI");
}

TEST_F(DeviceEntries, ItemsLandWhereTheAreasTransformPutsThem) {
  // pixel = (m * x + t) / 0.29, y from the bottom edge.
  struct Case {
    float scale, tx, ty;
  };
  const Case cases[] = {{0.29f, 0.0f, 0.0f}, {0.58f, 2.9f, 5.8f}, {0.145f, -29.0f, 14.5f}};
  addLine(20, 10, 120, 10);
  addLine(120, 10, 120, 60);
  for (const Case& c : cases) {
    area.m11 = area.m22 = c.scale;
    area.tx = c.tx;
    area.ty = c.ty;
    dc.clear();
    ASSERT_EQ(enginePlotToDevice(nullptr, view.get(), &area, 0, nullptr, items, 0, 1, 0), 1);
    const std::vector<pal::POINT> points = polylinePoints(dc);
    for (const auto& [x, y] : {std::pair{20.0f, 10.0f}, {120.0f, 10.0f}, {120.0f, 60.0f}}) {
      const float px = (c.scale * x + c.tx) / kPlotUnitsPerPixel;
      const float py = area.height - (c.scale * y + c.ty) / kPlotUnitsPerPixel;
      EXPECT_TRUE(hasPointNear(points, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))))
          << "scale " << c.scale << " point " << x << "," << y;
    }
  }
  // The view takes the area's pixel size.
  EXPECT_EQ(view->displayWidth, 400);
  EXPECT_EQ(view->displayHeight, 300);
}

// The items of a drag are drawn exclusive-or when the low 16 bits of the
// flags are set (so that drawing them twice takes them away) and with the
// copy pen when they are not.
TEST_F(DeviceEntries, DragItemsAreDrawnInTheDrawModeOfTheFlagsLowBits) {
  addLine(20, 10, 120, 10);
  area.m11 = area.m22 = 0.29f;
  EXPECT_EQ(engineDrawDragItems(&workspace, view.get(), items, 1, &area), 0) << "no plot context yet";
  ASSERT_EQ(enginePlotToDevice(nullptr, view.get(), &area, 0, nullptr, items, 0, 1, 0), 1);
  const auto rop = [&] {
    std::string last;
    for (const std::string& call : dc.calls)
      if (call.rfind("SetROP2 ", 0) == 0) last = call;
    return last;
  };
  dc.clear();
  ASSERT_EQ(engineDrawDragItems(&workspace, view.get(), items, 0x10001, &area), 1);
  EXPECT_EQ(rop(), "SetROP2 " + std::to_string(pal::R2_XORPEN));
  // The line as one stroke across.
  const std::vector<pal::POINT> dragged = polylinePoints(dc);
  ASSERT_EQ(dragged.size(), 2u);
  EXPECT_EQ(dragged[0].y, dragged[1].y);
  EXPECT_LT(dragged[0].x, dragged[1].x);
  dc.clear();
  ASSERT_EQ(engineDrawDragItems(&workspace, view.get(), items, 0x10000, &area), 1);
  EXPECT_NE(rop(), "SetROP2 " + std::to_string(pal::R2_XORPEN));
  EXPECT_EQ(currentWorkspace(), nullptr);
  area.dc = nullptr;
  EXPECT_EQ(engineDrawDragItems(&workspace, view.get(), items, 1, &area), 0);
}

TEST_F(DeviceEntries, ThePlotWindowComesFromThePixelsAndIsPutBackAfterADraw) {
  area.width = 1000;
  area.height = 500;
  setPlotWindowFromView(view.get(), &area, nullptr);
  EXPECT_FLOAT_EQ(view->plot->viewBox.xmin, 0.0f);
  EXPECT_FLOAT_EQ(view->plot->viewBox.xmax, 290.0f);
  EXPECT_FLOAT_EQ(view->plot->viewBox.ymax, 145.0f);
  const DeviceClipRect pixels{10, 20, 30, 40};
  setPlotWindowFromView(view.get(), &area, &pixels);
  EXPECT_NEAR(view->plot->viewBox.xmin, 2.32f, testkit::kComputedTolerance);
  EXPECT_NEAR(view->plot->viewBox.xmax, 6.38f, testkit::kComputedTolerance);
  EXPECT_NEAR(view->plot->viewBox.ymin, 133.11f, testkit::kChainedTolerance);
  EXPECT_NEAR(view->plot->viewBox.ymax, 136.59f, testkit::kChainedTolerance);
  EXPECT_EQ(view->displayWidth, 1000);

  // Whatever the draw, the view's window and clip box are the window it had.
  addLine(0, 0, 10, 0);
  const BoundingBox before{1.0f, 2.0f, 3.0f, 4.0f};
  view->plot->viewBox = before;
  const std::weak_ptr<CScreenPlot> oldSurface = view->plot->surface;
  area.width = 400;
  area.height = 300;
  workspace.root = newNamedSectionNode("");
  setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
  for (int32_t kind : {0, 1, 51}) {  // 51 plots the workspace's section, not the list
    ASSERT_EQ(enginePlotToDevice(&workspace, view.get(), &area, kind, &pixels, items, 0, 0, 0), 1) << kind;
    EXPECT_FLOAT_EQ(view->plot->viewBox.xmax, before.xmax);
    EXPECT_FLOAT_EQ(view->plot->clipBox.ymin, before.ymin);
  }
  EXPECT_TRUE(oldSurface.expired());  // the view has a surface of the draw's own
  // The caller's device was lent for the draw only: a command run later
  // draws on no device context that may be gone by then.
  EXPECT_EQ(view->plot->surface->deviceContext, nullptr);
  // The draw leaves the null brush, the black pen and the system font selected.
  ASSERT_TRUE(dc.brush() && dc.pen() && dc.font());
  EXPECT_EQ(dc.brush()->style, pal::BS_NULL);
}

TEST_F(DeviceEntries, AFoldedThreeDimensionalDesignGoesToTheThreeDimensionalDrawing) {
  workspace.root = newNamedSectionNode("");
  setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
  ItemTreeNode* folded = defineSection(newNamedSectionNode(""), "FOLDED", 200, workspace.root);
  fold::newScene3D(&workspace.scene3d);
  fold::sceneOf(&workspace)->redrawRequested = 1;
  EXPECT_EQ(enginePlotToDevice(&workspace, view.get(), &area, 0, nullptr, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(fold::sceneOf(&workspace)->drawFlags, 1);  // the pending redraw was taken
  EXPECT_EQ(fold::sceneOf(&workspace)->redrawRequested, 0);
  EXPECT_EQ(view->sectionCursor.section, folded);  // the view without a section entered it
  EXPECT_EQ(view->displayWidth, 400);  // no size in the area: the view takes the area's
  area.surfaceSize = 1;
  area.width = 200;
  EXPECT_EQ(enginePlotToDevice(&workspace, view.get(), &area, 0, nullptr, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(view->displayWidth, 400);
  area.width = 400;
  // The renderer drew the scene; where no picture can be drawn (no EGL
  // display) the drawing says so in the status it leaves.
  const platform::StatusWord& left = engineStatus().statusCode;
  EXPECT_EQ(std::string(left.text.data(), left.text.size()) == "UICSYS", !pal::wglPbuffersAvailable());
  EXPECT_EQ(fold::sceneOf(&workspace)->drawFlags, 0);  // cleared by the next draw
  // With the 2D-only flag the folded section is plotted in 2D.
  EXPECT_EQ(enginePlotToDevice(&workspace, view.get(), &area, 0, nullptr, nullptr, 0, 0, 1), 1);
  // A view on another section is plotted in 2D as well.
  view->sectionCursor.section = workspace.root;
  EXPECT_EQ(enginePlotToDevice(&workspace, view.get(), &area, 0, nullptr, nullptr, 0, 0, 0), 1);
  freeScene3D(&workspace.scene3d);
}

// A folded scene is drawn by the renderer into a picture of the area's size,
// which is painted into the window.
TEST_F(DeviceEntries, AFoldedSceneIsPaintedAsThePictureTheRendererDrew) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  fold::newScene3D(&workspace.scene3d);
  view->view3d.camera.distance = 100.0f;
  EXPECT_EQ(Draw3D(&workspace, view.get(), &area), 1);
  ASSERT_FALSE(dc.calls.empty());
  EXPECT_EQ(dc.calls.back(), "SetDIBitsToDevice 0,0 400x300 bits=24");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  freeScene3D(&workspace.scene3d);
}

// The renderer keeps its context, with the display data of the workspace it
// drew, for the next picture: a workspace released lets go of that hold, and
// the next draw, of another workspace, reaches nothing of the one gone.
TEST_F(DeviceEntries, AReleasedWorkspaceLeavesTheRendererNoHoldOnIt) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  const render::RenderState& renderer = *render::getRenderState();
  {
    WorkspacePtr first = makeWorkspace(engineServices());
    fold::newScene3D(&first->scene3d);
    EngineViewPtr firstView(newEngineView());
    initEngineView(firstView.get());
    firstView->view3d.camera.distance = 100.0f;
    ASSERT_EQ(Draw3D(first.get(), firstView.get(), &area), 1);
    ASSERT_EQ(renderer.contextWorkspace, first.get());
  }
  EXPECT_EQ(renderer.contextWorkspace, nullptr);
  fold::newScene3D(&workspace.scene3d);
  view->view3d.camera.distance = 100.0f;
  EXPECT_EQ(Draw3D(&workspace, view.get(), &area), 1);
  EXPECT_EQ(renderer.contextWorkspace, &workspace);
  releaseWorkspace(&workspace);
  EXPECT_EQ(renderer.contextWorkspace, nullptr);
}

TEST_F(DeviceEntries, AFlatDisplayFillsTheAreaAndPlotsTheBackgroundPicture) {
  workspace.root = newNamedSectionNode("");
  setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
  defineSection(newNamedSectionNode(""), "FOLDED", 200, workspace.root);
  fold::newScene3D(&workspace.scene3d);
  fold::sceneOf(&workspace)->mode = 2;
  fold::sceneOf(&workspace)->backgroundColour = 0x102030;
  fold::sceneOf(&workspace)->drawFlags = 5;
  // Without "BACKGRD" only the fill is drawn, and nothing is refused.
  EXPECT_EQ(Draw3D(&workspace, view.get(), &area), 0);
  ASSERT_FALSE(dc.calls.empty());
  EXPECT_EQ(dc.calls.front().rfind("FillRect 0,0 400,300", 0), 0u) << dc.calls.front();
  EXPECT_EQ(fold::sceneOf(&workspace)->drawFlags, 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // A background picture section with a line across it.
  ItemTreeNode* background = defineSection(newNamedSectionNode(""), "BACKGRD", 300, workspace.root);
  LineItem* line = newItemOf<LineItem>();
  line->number = 100;
  line->pen = 10;
  line->geometry.start = Point2D{10, 10};
  line->geometry.end = Point2D{100, 10};
  line->geometry.length = 90;
  insertItemInSection(&workspace, line, background, nullptr);
  dc.calls.clear();
  area.tx = 0;
  area.ty = 0;
  area.m11 = area.m22 = 0.29f;  // one design unit a pixel
  pushCurrentContext(&workspace, view.get());
  EXPECT_EQ(Draw3D(&workspace, view.get(), &area), 1);
  popCurrentContext();
  const std::vector<pal::POINT> points = polylinePoints(dc);
  // The line is plotted as the 2D plot draws a section: one row, from a
  // tenth of its right end's x to that end, after the fill.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].y, points[1].y);
  EXPECT_NEAR(points[1].x, 10 * points[0].x, 10);
  EXPECT_EQ(dc.calls.front().rfind("FillRect", 0), 0u);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  freeScene3D(&workspace.scene3d);
}

TEST_F(DeviceEntries, EveryPlotKindLeavesTheViewAndThePlotFlagAsTheyWere) {
  workspace.root = newNamedSectionNode("");
  setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
  setFilterCategoryValue(8, 3, &view->filter);
  ASSERT_NE(findFilterCategory(&view->filter, 8), nullptr);
  view->display1.showBridges = 1;
  ViewHighlightSet highlight;
  for (bool highlighted : {false, true}) {
    view->highlightSet = highlighted ? &highlight : nullptr;
    for (int32_t kind : {0, 1, 2, 51, 53}) {
      for (int32_t keepMode : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind << " keep " << keepMode << " highlight " << highlighted);
        view->drawingMode = 5;
        ASSERT_EQ(enginePlotToDevice(&workspace, view.get(), &area, kind, nullptr, nullptr, 0, keepMode, 0), 1);
        // The drawing mode comes back unless the caller keeps it; a plot of
        // everything draws in mode 2, which a kept mode leaves to the caller.
        EXPECT_EQ(view->drawingMode, keepMode && kind >= 51 ? 2 : 5);
        EXPECT_NE(findFilterCategory(&view->filter, 8), nullptr);  // 51 to 53 plot through an all-pass copy
        EXPECT_EQ(view->display1.showBridges, 1);
        EXPECT_EQ(plotGlobals().plotInProgress, 0);
      }
    }
  }
  view->highlightSet = nullptr;
}

TEST_F(DeviceEntries, TheOverlayListIsDrawnUnderTheViewOnlyAndStaysWithTheView) {
  workspace.root = newNamedSectionNode("");
  setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
  area.m11 = area.m22 = 0.29f;  // a unit a pixel
  addLine(20, 10, 120, 10);
  view->overlayItems = items;
  for (const auto& [kind, drawn] : {std::pair{0, true}, {1, false}}) {
    dc.clear();
    ASSERT_EQ(enginePlotToDevice(&workspace, view.get(), &area, kind, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(hasPointNear(polylinePoints(dc), 20, 290), drawn) << kind;
    EXPECT_EQ(view->overlayItems, items);
  }
  view->overlayItems = nullptr;
}

TEST_F(DeviceEntries, TheOverlayPassDrawsThePointMarksAndLeavesTheNullBrushAndBlackPen) {
  dc.clear();
  ASSERT_EQ(enginePlotOverlay(&workspace, view.get(), &area, nullptr), 1);
  EXPECT_EQ(dc.count("Polyline"), 0);  // no marks: nothing drawn
  ASSERT_TRUE(dc.brush() && dc.pen());
  EXPECT_EQ(dc.brush()->style, pal::BS_NULL);
  EXPECT_EQ(dc.pen()->colour, 0u);

  {
    CurrentContextScope scope(&workspace, view.get());
    addPointMark(1, Point2D{50.0f, 40.0f});
  }
  area.m11 = area.m22 = 0.58f;  // two pixels a unit
  view->plotState.plotTransform = identityTransform();
  dc.clear();
  const DeviceClipRect clip{0, 400, 0, 300};
  ASSERT_EQ(enginePlotOverlay(&workspace, view.get(), &area, &clip), 1);
  const std::vector<pal::POINT> points = polylinePoints(dc);
  ASSERT_FALSE(points.empty());
  // The mark is drawn about its pixel (100, 300 - 80); the view keeps its own transform.
  for (const pal::POINT& p : points) {
    EXPECT_NEAR(p.x, 100, 12);
    EXPECT_NEAR(p.y, 220, 12);
  }
  EXPECT_FLOAT_EQ(view->plotState.plotTransform.a, 1.0f);
}

TEST_F(DeviceEntries, LayerFlagsGiveTheCountAndTheInputLocks) {
  LayerFlags flags{};
  EXPECT_EQ(engineGetLayerFlags(nullptr, 1, &flags), 0);
  struct Case {
    float znol, znol2;  // below 0: not set
    int count;
  };
  const Case cases[] = {{-1, -1, 1}, {5, -1, 6}, {5, 7, 8}, {900, -1, 251}};
  for (const Case& c : cases) {
    EngineContext ws{engine::engineServices()};
    constructWorkspace(&ws);
    initWorkspace(&ws);
    if (c.znol >= 0) {
      ASSERT_TRUE(engineSetNumberVariable(&ws, "ZNOL", c.znol));
    }
    if (c.znol2 >= 0) {
      ASSERT_TRUE(engineSetNumberVariable(&ws, "ZNOL2", c.znol2));
    }
    EXPECT_EQ(engineGetLayerFlags(&ws, 1, &flags), c.count) << c.znol << " " << c.znol2;
    releaseWorkspace(&ws);
  }
  workspace.overlayLocks[3] = 1;
  engineGetLayerFlags(&workspace, 1, &flags);
  EXPECT_EQ(flags[3], 1);
  EXPECT_EQ(flags[2], 0);
  engineGetLayerFlags(&workspace, 0, &flags);
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(flags[250], 1);
}

}  // namespace device_entries_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace device_entries_test {

// The engine's picture command writes the 3D scene's picture through the
// renderer the front end installs.
TEST(ScenePictures, TheSavedViewPictureOfAFoldedSceneIsTheRenderersPicture) {
  testkit::ScopedServices scoped;
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  scoped.set(&engine::EngineServices::scenePicture, &render::renderScenePictureEntry);
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  initWorkspace(&workspace);
  workspace.root = newNamedSectionNode("");
  fold::newScene3D(&workspace.scene3d);
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  view->view3d.camera.distance = 100.0f;
  view->view3d.camera.backgroundColour = 0x0000FF;  // red
  const std::string file =
      (std::filesystem::temp_directory_path() / ("scene_picture_" + std::to_string(::getpid()) + ".png")).string();
  SaveViewImageRequest save;
  save.format = kViewImagePng;
  save.path = file;
  save.width = 24;
  save.height = 16;
  int32_t w = 0, h = 0;
  EXPECT_EQ(saveViewImage(&workspace, view.get(), save, &w, &h), 1);
  EXPECT_TRUE(std::filesystem::exists(file));
  ImageItem* picture = renderWorkspaceImage(&workspace, view.get(), 24, 16, 0, false, true);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->pixels);
  const uint8_t* first = picture->pixels->pixels.data();
  EXPECT_EQ(first[0], 255);
  EXPECT_EQ(first[1], 0);
  EXPECT_EQ(first[2], 0);
  freeImageItemAndData(picture);
  std::filesystem::remove(file);
  freeScene3D(&workspace.scene3d);
  releaseWorkspace(&workspace);
}

}  // namespace device_entries_test
}  // namespace
}  // namespace engine
