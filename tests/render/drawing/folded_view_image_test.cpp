// The folded view placed into 2D: the sample folded carton drawn as a
// section of its rendered picture and its visible edges, through a private
// copy of the view.
#include "render/drawing/folded_view_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/state/folded_state_restore.h"
#include "pal/gl/wgl.h"
#include "render/drawing/render_services.h"
#include "render/drawing/scene_drawing.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"

namespace render {
namespace {
namespace folded_view_image_test {

struct FoldedViewImage : ::testing::Test {
  void SetUp() override {
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    scoped.services.foldDisplay = &foldDisplayServices();
    scoped.set(&engine::EngineServices::scenePicture, &renderScenePictureEntry);
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::constructWorkspace(&workspace);
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeSampleFoldedCarton());
    engine::RestoreOptions options;
    options.fileName = "carton.x3q";
    engine::RestoreRequest request;
    request.stream = &stream;
    request.want3D = true;
    engine::restoreDesign(fl, &workspace, options, request);
    ASSERT_EQ(fl.status.trimmed(), "");
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    fold::newScene3D(&workspace);
    ASSERT_NE(fold::restoreFoldedDesigns(&workspace, &workspace, false, view.get(), engine::engineStatus()),
              nullptr);
    // A parallel camera looking down at 30 degrees onto the carton's middle.
    engine::Box3D box;
    fold::getSceneExtents(&workspace, fold::sceneOf(&workspace)->designs, nullptr, true, true, nullptr, &box);
    engine::Camera& camera = view->view3d.camera;
    camera.perspectiveOn = 0;
    camera.azimuth = 0.5f;
    camera.elevation = 0.5235988f;
    camera.fieldOfView = camera.baseFieldOfView = 0.5f;
    camera.target = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
    camera.distance = 2.5f * (box.max.y - box.min.y) / std::tan(0.25f);
    camera.backgroundColour = 0xFFFFFF;
    camera.pictureWidth = 640;
    camera.pictureHeight = 480;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
  }
  void TearDown() override {
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }

  testkit::ScopedServices scoped;
  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineViewPtr view;
};

const engine::ImageItem* pictureOf(engine::ItemTreeNode* result) {
  engine::ItemTreeNode* section = engine::findSectionNode(result, 100);
  return section ? engine::asImage(engine::findItem(section, 100)) : nullptr;
}

void collectLines(engine::ItemTreeNode* node, std::vector<const engine::LineItem*>* out) {
  engine::forEachItemBelow(node, [&](engine::Item* item) {
    if (const engine::LineItem* line = engine::asLine(item)) out->push_back(line);
  });
}

TEST_F(FoldedViewImage, TheWholeSceneGivesItsPictureWithTheVisibleEdgesOnIt) {
  const engine::Camera before = view->view3d.camera;
  fold::Scene3D& scene = *fold::sceneOf(&workspace);
  scene.shadowOn = 0;
  std::int32_t width = 0, height = 0;
  engine::ItemTreePtr result(makeFoldedViewImage(&workspace, view.get(), false, 0, 0, 0, 0, 0, &width, &height));
  ASSERT_NE(result, nullptr);
  // The caller's camera is left as it was.
  EXPECT_EQ(view->view3d.camera.distance, before.distance);
  EXPECT_EQ(view->view3d.camera.pictureWidth, 640);
  // Within the folded view's limits.
  EXPECT_GT(width, 0);
  EXPECT_LE(std::max(width, height), kFoldedPictureMax);
  const engine::ImageItem* image = pictureOf(result.get());
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->pixels, nullptr);
  EXPECT_EQ(image->pixels->width, width);
  EXPECT_EQ(image->pixels->height, height);
  engine::ItemTreeNode* edges = engine::findSectionNode(result.get(), 200);
  ASSERT_NE(edges, nullptr);
  std::vector<const engine::LineItem*> lines;
  collectLines(edges, &lines);
  ASSERT_GT(lines.size(), 8u);

  // The picture lies on (0, -H) - (W, 0) times 0.29; every edge point maps
  // to a picture pixel near which the picture changes (a silhouette or a
  // fold between faces of different shades).
  const float right = image->corners[1].x, bottom = image->corners[0].y;
  EXPECT_NEAR(image->corners[2].x, 0.0f, 1e-3f);
  EXPECT_NEAR(image->corners[2].y, 0.0f, 1e-3f);
  EXPECT_GT(right, 0.0f);
  EXPECT_LT(bottom, 0.0f);
  const engine::ImagePixels& p = *image->pixels;
  const auto grey = [&](int x, int y) {
    const std::uint8_t* px = p.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(p.bytesPerRow) + 3 * x;
    return (px[0] + px[1] + px[2]) / 3;
  };
  int samples = 0, onEdges = 0;
  for (const engine::LineItem* line : lines) {
    for (int k = 0; k <= 4; ++k) {
      const float t = k / 4.0f;
      const float x = line->geometry.start.x + t * (line->geometry.end.x - line->geometry.start.x);
      const float y = line->geometry.start.y + t * (line->geometry.end.y - line->geometry.start.y);
      const int column = static_cast<int>(x / right * p.width);
      const int row = static_cast<int>(y / bottom * p.height);
      ASSERT_GE(column, -1);
      ASSERT_LE(column, p.width + 1);
      ASSERT_GE(row, -1);
      ASSERT_LE(row, p.height + 1);
      int lowest = 255, highest = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          const int cx = column + dx, cy = row + dy;
          if (cx < 0 || cy < 0 || cx >= p.width || cy >= p.height) continue;
          lowest = std::min(lowest, grey(cx, cy));
          highest = std::max(highest, grey(cx, cy));
        }
      ++samples;
      if (highest - lowest >= 12) ++onEdges;
    }
  }
  EXPECT_GE(onEdges, samples * 9 / 10) << onEdges << " of " << samples;
  // The scene's switches are as they were.
  EXPECT_EQ(scene.shadowOn, 0);
}

TEST_F(FoldedViewImage, ATooSmallRectangleGivesNothingAndTheOutlineFramesTheResult) {
  std::int32_t width = 0, height = 0;
  EXPECT_EQ(makeFoldedViewImage(&workspace, view.get(), false, 2, 10, 10, 12, 110, &width, &height), nullptr);
  EXPECT_EQ(makeFoldedViewImage(&workspace, view.get(), false, 3, 10, 10, 110, 11.5f, &width, &height), nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(makeFoldedViewImage(nullptr, view.get(), false, 0, 0, 0, 0, 0, &width, &height), nullptr);

  engine::ItemTreePtr result(makeFoldedViewImage(&workspace, view.get(), true, 3, 100, 100, 500, 400, &width, &height));
  ASSERT_NE(result, nullptr);
  // Edges skipped: no "E"; the outline is the result's box in four lines of type 14.
  EXPECT_EQ(engine::findSectionNode(result.get(), 200), nullptr);
  ASSERT_NE(pictureOf(result.get()), nullptr);
  engine::ItemTreeNode* outline = engine::findSectionNode(result.get(), 300);
  ASSERT_NE(outline, nullptr);
  std::vector<const engine::LineItem*> lines;
  collectLines(outline, &lines);
  ASSERT_EQ(lines.size(), 4u);
  const engine::ImageItem* image = pictureOf(result.get());
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (const engine::Point2D& c : image->corners) {
    xmin = std::min(xmin, c.x);
    xmax = std::max(xmax, c.x);
    ymin = std::min(ymin, c.y);
    ymax = std::max(ymax, c.y);
  }
  for (const engine::LineItem* line : lines) {
    EXPECT_EQ(line->typeCode, kFoldedOutlineLineType);
    for (const engine::Point2D& q : {line->geometry.start, line->geometry.end}) {
      EXPECT_TRUE(std::fabs(q.x - xmin) < 0.01f || std::fabs(q.x - xmax) < 0.01f) << q.x;
      EXPECT_TRUE(std::fabs(q.y - ymin) < 0.01f || std::fabs(q.y - ymax) < 0.01f) << q.y;
    }
  }
}

// Fit mode 1 keeps the view's camera and crops the picture to what differs
// from its first pixel: the carton seen small in the middle gives a picture
// smaller than the size drawn.
TEST_F(FoldedViewImage, TheViewsCameraCropsThePictureToTheCarton) {
  view->view3d.camera.distance *= 3.0f;
  engine::updateCameraEye(&view->view3d.camera);
  engine::updateCameraMatrix(&view->view3d.camera);
  std::int32_t width = 0, height = 0;
  engine::ItemTreePtr result(makeFoldedViewImage(&workspace, view.get(), true, 1, 0, 0, 0, 0, &width, &height));
  ASSERT_NE(result, nullptr);
  const engine::ImageItem* image = pictureOf(result.get());
  ASSERT_NE(image, nullptr);
  EXPECT_LT(image->pixels->width, width);
  EXPECT_LT(image->pixels->height, height);
  EXPECT_GT(image->pixels->width, 4);
}

// The dimension drawing: a dimension along the carton's front edge gives its
// two extension lines, its arrows to its ends and its text; one whose ends
// coincide is left out of the drawing but stays in the scene; the scene box
// gives twelve edges.
TEST_F(FoldedViewImage, TheDimensionsAreDrawnAndADegenerateOneIsSkippedNotDeleted) {
  fold::Scene3D& scene = *fold::sceneOf(&workspace);
  fold::Dimension3D* good = fold::newDimension3D();
  good->measuredPoints = {engine::Point3D{100, -10, 0}, {160, -10, 0}};
  good->extensionEnds = {engine::Point3D{100, 0, 0}, {160, 0, 0}};
  good->textSize = 5.0f;
  good->length = 60.0f;
  good->styleWords = {3, 3, 3};
  fold::Dimension3D* flat = fold::newDimension3D();
  flat->measuredPoints = {engine::Point3D{120, 0, 0}, {120, 0, 0}};
  flat->extensionEnds = flat->measuredPoints;
  flat->textSize = 5.0f;
  good->next = flat;
  scene.dimensions = good;
  scene.boundingBoxOn = 1;
  scene.sceneBox = {{100, 0, 0}, {160, 120, 40}};
  const engine::Camera& camera = view->view3d.camera;
  engine::ItemTreePtr drawing(makeDimensionDrawing(&workspace, camera, true));
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(scene.dimensions, good);
  ASSERT_EQ(good->next, flat);  // still in the scene
  engine::ItemTreeNode* first = engine::findSectionNode(drawing.get(), 10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(engine::findSectionNode(drawing.get(), 20)->record->name[0], 'B');  // "BBOX" next
  std::vector<const engine::Item*> items;
  engine::forEachItemBelow(first, [&](engine::Item* item) { items.push_back(item); });
  int lines = 0, arrows = 0, texts = 0;
  std::vector<const engine::ArrowItem*> tips;
  for (const engine::Item* item : items) {
    if (item->kind == engine::ItemKind::Line) ++lines;
    if (const engine::ArrowItem* a = engine::asArrow(item)) tips.push_back(a), ++arrows;
    if (item->kind == engine::ItemKind::Text) ++texts;
  }
  EXPECT_EQ(lines, 2);  // the extension lines; the arrows make the dimension line
  EXPECT_EQ(arrows, 2);
  EXPECT_EQ(texts, 1);
  ASSERT_EQ(tips.size(), 2u);
  // The tips lie apart by the projected 60 units: the parallel camera's right
  // and up directions (columns 0 and 2 of its view frame) at the picture's
  // pixels per unit (picture height over the visible height).
  const auto& r = camera.viewFrame.rotation;
  const double across = 60.0 * r[0][0], up = 60.0 * r[0][2];
  const double visible = 2.0 * camera.distance * std::tan(camera.fieldOfView / 2.0);
  const double expected = std::sqrt(across * across + up * up) * camera.pictureHeight / visible;
  const double dx = tips[1]->end.x - tips[0]->end.x, dy = tips[1]->end.y - tips[0]->end.y;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), expected, 0.01 * expected);
  engine::ItemTreeNode* box = engine::findSectionNode(drawing.get(), 20);
  int edges = 0;
  engine::forEachItemBelow(box, [&](engine::Item* item) { edges += item->kind == engine::ItemKind::Line; });
  EXPECT_EQ(edges, 12);
}

}  // namespace folded_view_image_test
}  // namespace
}  // namespace render
