// The scene drawing driver: the sample carton folded to right angles and
// drawn into a picture on the software renderer covers what an orthographic
// projection of its faces covers, and a flat picture is the same from run
// to run; the depth range and the draw gate.
#include "engine/base/vectors.h"
#include "fold/model/display_node.h"
#include "fold/scene/design_moves.h"
#include "render/drawing/scene_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_images.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_defaults.h"
#include "fold/faces/face_finding.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/highlight_list.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/fold_angles.h"
#include "pal/gdi/gdi_objects.h"
#include "pal/gl/wgl.h"
#include "render/buffers/scene_buffers.h"
#include "render/designs/carton_buffers.h"
#include "render/drawing/floor_shadow.h"
#include "render/drawing/render_services.h"
#include "render/drawing/render_states.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "render/textures/textures.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"
#include "tests/pal/gl/gl_fixture.h"

namespace render {
namespace {
namespace scene_drawing_test {

constexpr float kHalfPi = 1.5707964f;
constexpr std::int32_t kWidth = 160;
constexpr std::int32_t kHeight = 120;

struct Polygon {
  std::vector<engine::Point3D> points;
};

// The sample carton read into a 2D workspace, its faces found into a
// design of a 3D scene and every fold turned to a right angle.
class FoldedCarton : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::constructWorkspace(&flat);
    testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
    engine::RestoreOptions options;
    options.fileName = "carton";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::FileLayer fl;
    engine::restoreDesign(fl, &flat, options, restore);
    ASSERT_EQ(fl.status.trimmed(), "");

    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    design = fold::newDesign3D();
    fold::FaceFindRequest request;
    request.scene = &flat;
    request.workspace = &flat;
    request.section = flat.root;
    request.design = design;
    ASSERT_EQ(fold::findFaces(request).status, fold::kFacesFound);
    design->sourceDesign = design;
    fold::appendSceneDesign(&ws, design);
    for (fold::Face* face = design->faces; face; face = face->nextFace) face->frame = engine::Frame3D{};
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      if (!f->nearFace) f->nearFace = f->face1;
      if (!f->farFace) f->farFace = f->face2;
      fold::setFoldAngle(&ws, design, f, kHalfPi, false);
      fold::placeFaceAcrossFold(&ws, design, f);
    }
    placeCamera();
  }

  void TearDown() override {
    releaseContextOf(state);
    if (design) fold::releaseFoundOutlines(design);
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
    engine::releaseWorkspace(&flat);
    engine::resetReaderGlobals();
    releaseRenderStateBuffers(state);
  }

  // The faces' outlines in the scene's space.
  std::vector<Polygon> facePolygons() const {
    std::vector<Polygon> polygons;
    for (const fold::Face* face = design->faces; face; face = face->nextFace) {
      Polygon polygon;
      for (const engine::Item* item = face->outline; item; item = item->next) {
        // Eight points along each line or arc of the outline.
        for (int k = 0; k < 8; ++k) {
          engine::Point2D tangent;
          const engine::Point2D at = engine::itemTangentAt(*item, k / 8.0f, tangent);
          engine::Point3D p;
          engine::transformPoint2DTo3D(at, face->frame, &p);
          polygon.points.push_back(p);
        }
      }
      polygons.push_back(polygon);
    }
    return polygons;
  }

  // A parallel camera at azimuth 0 looking down at the elevation onto the
  // middle of the folded carton.
  void placeCamera() {
    engine::Point3D low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const Polygon& polygon : facePolygons())
      for (const engine::Point3D& p : polygon.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
    engine::Camera& camera = view.view3d.camera;
    camera.perspectiveOn = 0;
    camera.azimuth = 0.0f;
    camera.elevation = kElevation;
    camera.roll = 0.0f;
    camera.fieldOfView = camera.baseFieldOfView = 0.5f;
    camera.target = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    const float extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    camera.distance = extent / std::tan(0.25f);
    camera.backgroundColour = 0xFFFFFF;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
  }

  // Which pixels the faces cover, projected by hand: with azimuth 0 the
  // picture's x runs along the scene's x, its up along (0, sin e, cos e);
  // the picture's half height is tan(fov / 2) x the distance.
  std::vector<bool> projectedCover() const {
    const engine::Camera& camera = view.view3d.camera;
    const double halfHeight = std::tan(camera.fieldOfView / 2.0) * camera.distance;
    const double halfWidth = halfHeight * kWidth / kHeight;
    const double s = std::sin(kElevation), c = std::cos(kElevation);
    std::vector<bool> cover(kWidth * kHeight, false);
    for (const Polygon& polygon : facePolygons()) {
      std::vector<std::pair<double, double>> px;
      for (const engine::Point3D& p : polygon.points) {
        const double x = p.x - camera.target.x;
        const double up = (p.y - camera.target.y) * s + (p.z - camera.target.z) * c;
        px.push_back({(x / halfWidth + 1.0) * kWidth / 2.0, (1.0 - up / halfHeight) * kHeight / 2.0});
      }
      for (int row = 0; row < kHeight; ++row)
        for (int col = 0; col < kWidth; ++col) {
          const double x = col + 0.5, y = row + 0.5;
          bool inside = false;
          for (std::size_t i = 0, j = px.size() - 1; i < px.size(); j = i++) {
            const auto [xi, yi] = px[i];
            const auto [xj, yj] = px[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
          }
          if (inside) cover[row * kWidth + col] = true;
        }
    }
    return cover;
  }

  static std::vector<std::uint8_t> pixelsOf(engine::ImageItem* image) {
    const engine::ImagePixels& pixels = *image->pixels;
    std::vector<std::uint8_t> rgb;
    for (int row = 0; row < kHeight; ++row) {
      const std::uint8_t* start = pixels.pixels.data() + std::size_t(row) * pixels.bytesPerRow;
      rgb.insert(rgb.end(), start, start + kWidth * 3);
    }
    return rgb;
  }

  engine::ImageItem* render() {
    return draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, kWidth, kHeight, false);
  }

  static constexpr float kElevation = 0.6f;
  engine::EngineContext flat{engine::engineServices()};
  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
  RenderState state{};
};

// The program's passes draw the scene's 3D dimensions over the designs: a
// dimension across the top of the picture, facing the eye, darkens the
// white background along its line; the picture is the same without it.
TEST_F(FoldedCarton, TheProgramsPassesDrawTheScenesDimensions) {
  const engine::EngineDefaults saved = engine::engineDefaults();
  engine::setDefaultFont("DejaVu Sans", "TTF R");  // a face fontconfig has
  const engine::Camera& camera = view.view3d.camera;
  const float halfHeight = std::tan(camera.fieldOfView / 2.0f) * camera.distance;
  const float halfWidth = halfHeight * kWidth / kHeight;
  // Up on the picture is (0, sin e, cos e); a point at height dz above the
  // target (dy = 0) shows dz cos e up.
  const float dz = 0.85f * halfHeight / std::cos(kElevation);
  const engine::Point3D& t = camera.target;
  engine::ImageItem* image = render();
  ASSERT_NE(image, nullptr);
  const std::vector<std::uint8_t> before = pixelsOf(image);
  engine::freeImageItemAndData(image);
  fold::Dimension3D* d = fold::newDimension3D();
  d->number = 1;
  d->measuredPoints = {engine::Point3D{t.x - 0.7f * halfWidth, t.y, t.z + dz},
                       {t.x + 0.7f * halfWidth, t.y, t.z + dz}};
  d->extensionEnds = {engine::Point3D{t.x - 0.7f * halfWidth, t.y, t.z + dz - 0.2f * halfHeight},
                      {t.x + 0.7f * halfWidth, t.y, t.z + dz - 0.2f * halfHeight}};
  d->textSize = 0.15f * halfHeight;
  d->styleWords = {5, 5, 5};
  fold::setDimensionText(d, "250");
  scene->dimensions = d;
  image = render();
  ASSERT_NE(image, nullptr);
  const std::vector<std::uint8_t> after = pixelsOf(image);
  engine::freeImageItemAndData(image);
  // On the shaft from the first end: column (1 - 0.4) x 80, row 0.15 x 60.
  int darker = 0;
  for (int row = 7; row <= 11; ++row)
    for (int col = 46; col <= 50; ++col) {
      const std::size_t at = (static_cast<std::size_t>(row) * kWidth + col) * 3;
      EXPECT_EQ(before[at] + before[at + 1] + before[at + 2], 3 * 255)
          << "background at " << col << "," << row;
      darker += after[at] + after[at + 1] + after[at + 2] < 3 * 255 - 150;
    }
  EXPECT_GT(darker, 0);
  EXPECT_GT(d->textWidth, 0.0f);
  freeAllDimensionBuffers(state, &ws);
  delete d->buffers;
  d->buffers = nullptr;
  engine::setDefaultFont(saved.fontFace, saved.strokeFontFile);
}

TEST_F(FoldedCarton, ThePictureCoversWhatTheProjectedFacesCover) {
  engine::ImageItem* image = render();
  ASSERT_NE(image, nullptr);
  const std::vector<std::uint8_t> rgb = pixelsOf(image);
  const std::vector<bool> expected = projectedCover();
  int both = 0, either = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const bool drawn = rgb[i * 3] != 255 || rgb[i * 3 + 1] != 255 || rgb[i * 3 + 2] != 255;
    both += drawn && expected[i];
    either += drawn || expected[i];
  }
  ASSERT_GT(either, 500) << "the carton covers a good part of the picture";
  EXPECT_GE(double(both) / either, 0.95) << both << " of " << either;
  engine::freeImageItemAndData(image);
  EXPECT_EQ(state.drawing.load(), 0u);
}

// The clip range follows where the carton's faces stand, not its design
// frame's origin: moved 40,000 units away with the camera, the carton seen
// through a perspective camera is the same picture (the origin's distance
// once set the far plane, and the near plane at a hundredth of it cut away
// the whole carton).
TEST_F(FoldedCarton, ACartonFarFromItsOriginIsDrawnWhole) {
  design->facesPlaced = 1;  // drawn as one carton
  view.view3d.camera.perspectiveOn = 1;
  engine::updateCameraMatrix(&view.view3d.camera);
  engine::ImageItem* here = render();
  ASSERT_NE(here, nullptr);
  const std::vector<std::uint8_t> before = pixelsOf(here);
  engine::freeImageItemAndData(here);
  ASSERT_TRUE(design->displayNode && design->displayNode->buffers) << "the carton is drawn as one piece";

  const engine::Point3D by{40000.0f, 0.0f, 30000.0f};
  fold::translateDesigns3D(&ws, scene->designs, by.x, by.y, by.z);
  freeCartonData(state, design);  // made again where it stands
  engine::Camera& camera = view.view3d.camera;
  camera.target = camera.target + by;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  engine::ImageItem* there = render();
  ASSERT_NE(there, nullptr);
  const std::vector<std::uint8_t> after = pixelsOf(there);
  engine::freeImageItemAndData(there);
  int covered = 0, differing = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const bool drawn = before[i * 3] != 255 || before[i * 3 + 1] != 255 || before[i * 3 + 2] != 255;
    const bool drawnThere = after[i * 3] != 255 || after[i * 3 + 1] != 255 || after[i * 3 + 2] != 255;
    covered += drawn;
    differing += drawn != drawnThere;
  }
  ASSERT_GT(covered, 500);
  EXPECT_LE(differing, covered / 50) << differing << " of " << covered << " pixels";
  freeCartonData(state, design);
}

// A picture's context stays with its hidden device context for the next
// picture, not current; it draws the same picture with what it kept, moves
// to a hidden device context of a new size, and goes with its scene's data.
TEST_F(FoldedCarton, PicturesKeepTheirContextAndItsObjects) {
  engine::ImageItem* first = render();
  ASSERT_NE(first, nullptr);
  const pal::HGLRC context = state.glContext;
  ASSERT_NE(context, nullptr);
  EXPECT_NE(state.invisibleDC, nullptr);
  EXPECT_EQ(state.windowDC, state.invisibleDC);
  EXPECT_EQ(state.contextWorkspace, &ws);
  EXPECT_EQ(pal::wglGetCurrentContext(), nullptr) << "left for any thread to draw";
  const std::uint32_t selectName = state.selectTexture ? state.selectTexture->name : 0;
  engine::ImageItem* second = render();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(state.glContext, context);
  EXPECT_EQ(state.selectTexture ? state.selectTexture->name : 0, selectName) << "not made again";
  EXPECT_EQ(pixelsOf(first), pixelsOf(second));
  engine::freeImageItemAndData(first);
  engine::freeImageItemAndData(second);

  engine::ImageItem* wider = draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, kWidth + 40, kHeight,
                                         false);
  ASSERT_NE(wider, nullptr);
  EXPECT_EQ(state.glContext, context);
  EXPECT_EQ(state.invisibleWidth, kWidth + 40);
  EXPECT_EQ(state.windowDC, state.invisibleDC);
  engine::freeImageItemAndData(wider);

  releaseContextOf(state);
  EXPECT_EQ(state.glContext, nullptr);
  EXPECT_EQ(state.invisibleDC, nullptr);
  EXPECT_EQ(state.windowDC, nullptr);
}

TEST_F(FoldedCarton, AFlatUnlitPictureIsTheSameFromRunToRun) {
  scene->wireMode = 3;
  scene->graphicsMode = 0;
  engine::ImageItem* first = render();
  engine::ImageItem* second = render();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pixelsOf(first), pixelsOf(second));
  engine::freeImageItemAndData(first);
  engine::freeImageItemAndData(second);
}

// Two copies of the carton in copy mode 2, a step apart along x: the
// picture shows three cartons, each the width of the first.
TEST_F(FoldedCarton, CopiesOfAMarkedDesignAreDrawnAtTheirCopyFrames) {
  auto columnsCovered = [](engine::ImageItem* image) {
    const std::vector<std::uint8_t> rgb = pixelsOf(image);
    int covered = 0;
    for (int col = 0; col < kWidth; ++col)
      for (int row = 0; row < kHeight; ++row) {
        const std::uint8_t* p = &rgb[(row * kWidth + col) * 3];
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
          ++covered;
          break;
        }
      }
    return covered;
  };
  engine::Camera& camera = view.view3d.camera;
  camera.distance *= 4.0f;  // room for three cartons side by side
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  engine::ImageItem* single = render();
  ASSERT_NE(single, nullptr);
  const int one = columnsCovered(single);
  engine::freeImageItemAndData(single);

  float width = 0.0f;
  {
    float low = 1e9f, high = -1e9f;
    for (const Polygon& polygon : facePolygons())
      for (const engine::Point3D& p : polygon.points) low = std::min(low, p.x), high = std::max(high, p.x);
    width = high - low;
  }
  design->copyMark = 1;
  scene->copyMode = 2;
  scene->copies.copyCount = 2;
  scene->copies.dragAnchor = {0.0f, 0.0f, 0.0f};
  scene->copies.dragDirection = {1.0f, 0.0f, 0.0f};
  scene->copies.step = width * 1.5f;
  EXPECT_EQ(countDrawEntries(*scene), 3 * 4) << "four faces, drawn three times";
  engine::ImageItem* copies = render();
  ASSERT_NE(copies, nullptr);
  EXPECT_NEAR(columnsCovered(copies), 3 * one, 3) << "three cartons apart, each as wide as one";
  engine::freeImageItemAndData(copies);
}

// A camera never placed gets 30 degrees and the scene's view distance, 1.4
// times the diagonal of the carton's box, at its first on-screen draw.
TEST_F(FoldedCarton, AnUnplacedScreenCameraGetsThirtyDegreesAndTheViewDistance) {
  engine::Point3D low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  for (const Polygon& polygon : facePolygons())
    for (const engine::Point3D& p : polygon.points) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  const double diagonal = std::sqrt(double(high.x - low.x) * (high.x - low.x) +
                                    double(high.y - low.y) * (high.y - low.y) +
                                    double(high.z - low.z) * (high.z - low.z));
  engine::Camera camera;
  camera.fieldOfView = 0.0f;
  camera.roll = 0.3f;
  camera.distance = 0.0f;
  EXPECT_TRUE(applyScreenCameraRules(&ws, camera));
  EXPECT_FLOAT_EQ(camera.fieldOfView, 0.5235988f);
  EXPECT_FLOAT_EQ(camera.baseFieldOfView, 0.5235988f);
  EXPECT_EQ(camera.roll, 0.0f);
  EXPECT_NEAR(camera.distance, 1.4 * diagonal, 0.02 * diagonal);
  const double eyeDistance = std::sqrt(double(camera.eye.x - camera.target.x) * (camera.eye.x - camera.target.x) +
                                       double(camera.eye.y - camera.target.y) * (camera.eye.y - camera.target.y) +
                                       double(camera.eye.z - camera.target.z) * (camera.eye.z - camera.target.z));
  EXPECT_NEAR(eyeDistance, camera.distance, engine::kPointToleranceD) << "the eye is placed again";
  EXPECT_FALSE(applyScreenCameraRules(&ws, camera)) << "a placed camera is left alone";
}

// The engine's transparent PNG of the 3D view: the carton opaque where the
// projected faces are, the background see-through.
TEST_F(FoldedCarton, TheTransparentPictureFileShowsTheCartonOpaque) {
  testkit::ScopedServices scoped;
  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-scene-drawing-");
  if (!ws.root) {
    ws.root = engine::newNamedSectionNode("");
    engine::setSectionCursor(&ws, ws.root, &ws.currentSection);
  }
  scoped.set(&engine::EngineServices::scenePicture, &renderScenePictureEntry);
  engine::SaveViewImageRequest save;
  save.format = engine::kViewImageTransparentPng;
  save.path = (dir / "carton.png").string();
  save.width = kWidth;
  save.height = kHeight;
  std::int32_t w = 0, h = 0;
  const int saved = engine::saveViewImage(&ws, &view, save, &w, &h);
  ASSERT_EQ(saved, 1);
  const std::string text = imagetest::runPillow(
      dir, "im = Image.open('carton.png')\nprint(im.mode, *im.size)\n"
           "print(*[1 if a > 128 else 0 for a in im.getchannel('A').getdata()])");
  ASSERT_EQ(text.substr(0, text.find('\n')), "RGBA 160 120");
  const std::vector<int> opaque = imagetest::numbers(text.substr(text.find('\n') + 1));
  ASSERT_EQ(opaque.size(), std::size_t(kWidth * kHeight));
  const std::vector<bool> expected = projectedCover();
  int both = 0, either = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    both += opaque[i] && expected[i];
    either += opaque[i] || expected[i];
  }
  ASSERT_GT(either, 500);
  EXPECT_GE(double(both) / either, 0.95) << both << " of " << either;
  std::filesystem::remove_all(dir);
}

// A light straight above: the floor under the face lying flat is in shadow
// by the light's share of the strength, the floor well beside the carton
// is not; the shadow is drawn under the carton in the picture.
TEST_F(FoldedCarton, ALightAboveShadowsTheFloorUnderTheFlatFace) {
  scene->lightCount = 1;
  scene->lights[0] = {0.0f, kHalfPi, 0.0f, 0.0f, 0xFFFFFF};
  scene->shadowSize = 100.0f;  // hard
  scene->shadowIntensity = 40.0f;
  ASSERT_TRUE(makeSceneShadow(state, &ws));
  ASSERT_NE(scene->shadow, nullptr);
  const fold::SceneShadowImage& shadow = *scene->shadow;
  const fold::Face* flatFace = nullptr;
  for (const fold::Face* face = design->faces; face; face = face->nextFace)
    if (std::fabs(face->frame.rotation[2][2] - 1.0f) < 1e-5f && std::fabs(face->frame.translation.z) < 1e-4f)
      flatFace = face;
  ASSERT_NE(flatFace, nullptr) << "the base face stays flat";
  engine::Point3D low{1e9f, 1e9f, 0}, high{-1e9f, -1e9f, 0};
  for (const engine::Item* item = flatFace->outline; item; item = item->next) {
    engine::Point2D tangent;
    engine::Point3D p;
    engine::transformPoint2DTo3D(engine::itemTangentAt(*item, 0.0f, tangent), flatFace->frame, &p);
    low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
  }
  auto pixelAt = [&](float x, float y) {
    const int column = int((x - shadow.minX) / (shadow.maxX - shadow.minX) * shadow.columns);
    const int row = int((shadow.maxY - y) / (shadow.maxY - shadow.minY) * shadow.rows);
    return shadow.pixels[std::size_t(row) * shadow.columns + column];
  };
  const std::uint8_t darker = 255 - 102;  // 255 x 40 % of the one light
  EXPECT_EQ(pixelAt((low.x + high.x) / 2, (low.y + high.y) / 2), darker);
  EXPECT_EQ(pixelAt(low.x + 0.1f * (high.x - low.x), low.y + 0.1f * (high.y - low.y)), darker);
  EXPECT_EQ(pixelAt(shadow.minX + 0.01f * (shadow.maxX - shadow.minX), shadow.minY + 0.01f * (shadow.maxY - shadow.minY)),
            255)
      << "the floor's corner, beyond the carton";
  const float middleX = (low.x + high.x) / 2, middleY = (low.y + high.y) / 2;
  // A strength above 100 saturates at black; one below 0 casts nothing.
  for (const auto& [strength, expected] : {std::pair{300.0f, 0}, std::pair{-50.0f, 255}}) {
    scene->shadowIntensity = strength;
    ASSERT_TRUE(makeSceneShadow(state, &ws));
    const fold::SceneShadowImage& again = *scene->shadow;
    const int column = int((middleX - again.minX) / (again.maxX - again.minX) * again.columns);
    const int row = int((again.maxY - middleY) / (again.maxY - again.minY) * again.rows);
    EXPECT_EQ(again.pixels[std::size_t(row) * again.columns + column], expected) << strength;
  }
  scene->shadowIntensity = 40.0f;
  ASSERT_TRUE(makeSceneShadow(state, &ws));

  // Drawn: pixels beside the carton's silhouette darken.
  engine::ImageItem* plain = render();
  scene->shadowOn = 1;
  engine::ImageItem* shaded = render();
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(shaded, nullptr);
  const std::vector<std::uint8_t> a = pixelsOf(plain), b = pixelsOf(shaded);
  int darkened = 0;
  for (std::size_t i = 0; i < a.size(); i += 3) darkened += a[i] == 255 && a[i + 1] == 255 && b[i] < 250;
  EXPECT_GT(darkened, 20) << "the shadow shows where the background was";
  engine::freeImageItemAndData(plain);
  engine::freeImageItemAndData(shaded);
}

// Windows the test's window host knows: their size, and the last frame
// shown in each as RGB rows from the top.
struct TestWindows {
  static inline std::map<pal::HWND, std::vector<std::uint8_t>> frames;
  static bool clientSize(pal::HWND window, pal::LONG* width, pal::LONG* height) {
    if (!frames.count(window)) return false;
    *width = kWidth;
    *height = kHeight;
    return true;
  }
  static bool present(pal::HWND window, const pal::BITMAPINFO* info, const void* bits) {
    if (!frames.count(window)) return false;
    const int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
    const std::size_t stride = pal::dibRowBytes(w, 24);
    std::vector<std::uint8_t>& rgb = frames[window];
    rgb.assign(std::size_t(w) * h * 3, 0);
    for (int row = 0; row < h; ++row)  // bottom-up, blue first
      for (int x = 0; x < w; ++x) {
        const auto* p = static_cast<const std::uint8_t*>(bits) + std::size_t(h - 1 - row) * stride + std::size_t(x) * 3;
        std::uint8_t* q = &rgb[(std::size_t(row) * w + x) * 3];
        q[0] = p[2], q[1] = p[1], q[2] = p[0];
      }
    return true;
  }
};

// Drawn into two windows: the first window's context stays the render
// state's, the second draws with a context of its own sharing its objects;
// each window shows the carton where the projected faces are.
TEST_F(FoldedCarton, TwoWindowsShowTheCartonAndTheFirstKeepsTheContext) {
  const pal::HWND first = reinterpret_cast<pal::HWND>(std::uintptr_t{0x3001});
  const pal::HWND second = reinterpret_cast<pal::HWND>(std::uintptr_t{0x3002});
  TestWindows::frames = {{first, {}}, {second, {}}};
  pal::setGLWindowHost(pal::GLWindowHost{&TestWindows::clientSize, &TestWindows::present});
  WndData a, b;
  a.window = first;
  a.dc = pal::getGLWindowDC(first);
  b.window = second;
  b.dc = pal::getGLWindowDC(second);
  ASSERT_NE(a.dc, nullptr);
  ASSERT_NE(b.dc, nullptr);
  a.width = b.width = kWidth;
  a.height = b.height = kHeight;
  auto draw = [&](WndData& window) {
    return draw3dScene(state, &ws, &view, &window, kRenderOnScreen, window.dc, kWidth, kHeight, true);
  };
  EXPECT_EQ(draw(a), nullptr) << "a window's picture is shown, not returned";
  const pal::HGLRC context = state.glContext;
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(state.contextWindow, first);
  EXPECT_EQ(draw(b), nullptr);
  EXPECT_EQ(state.glContext, context) << "the first window's context is put back";
  EXPECT_EQ(state.contextWindow, first);
  EXPECT_EQ(state.viewportWidth, kWidth);
  const std::vector<bool> expected = projectedCover();
  for (pal::HWND window : {first, second}) {
    const std::vector<std::uint8_t>& rgb = TestWindows::frames[window];
    ASSERT_EQ(rgb.size(), std::size_t(kWidth * kHeight * 3));
    int both = 0, either = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const bool drawn = rgb[i * 3] != 255 || rgb[i * 3 + 1] != 255 || rgb[i * 3 + 2] != 255;
      both += drawn && expected[i];
      either += drawn || expected[i];
    }
    ASSERT_GT(either, 500);
    EXPECT_GE(double(both) / either, 0.95) << both << " of " << either;
  }
  releaseContextOf(state);
  EXPECT_EQ(state.glContext, nullptr);
  TestWindows::frames.clear();
  (void)pal::getGLWindowDC(first);  // drops the device contexts of windows gone
  pal::setGLWindowHost(pal::GLWindowHost{});
}

// The move manipulator in a window: its x handle, selected, runs across the
// picture's middle row in the selected colour; with the show-ruler switch
// the ruler lies along it, from the origin to the right and toward the eye
// (below the middle row on the picture), and nowhere else; switching the
// units to inches makes the ruler again at its inch length.
TEST_F(FoldedCarton, TheMoveManipulatorShowsTheRulerAlongItsAxis) {
  const pal::HWND window = reinterpret_cast<pal::HWND>(std::uintptr_t{0x3003});
  TestWindows::frames = {{window, {}}};
  pal::setGLWindowHost(pal::GLWindowHost{&TestWindows::clientSize, &TestWindows::present});
  WndData w;
  w.window = window;
  w.dc = pal::getGLWindowDC(window);
  ASSERT_NE(w.dc, nullptr);
  w.width = kWidth;
  w.height = kHeight;
  auto draw = [&] {
    (void)draw3dScene(state, &ws, &view, &w, kRenderOnScreen, w.dc, kWidth, kHeight, true);
    return TestWindows::frames[window];
  };
  const std::vector<std::uint8_t> plain = draw();
  scene->manipulatorKind = 1;
  scene->manipulatorOrigin = view.view3d.camera.target;
  scene->selectedAxis = 1;
  scene->freeDirection = {1.0f, 0.0f, 0.0f};
  const std::vector<std::uint8_t> handles = draw();
  const std::vector<std::uint8_t> noRuler = draw();
  scene->showRuler = 1;
  const std::vector<std::uint8_t> ruler = draw();
  ASSERT_EQ(ruler.size(), std::size_t(kWidth * kHeight * 3));
  EXPECT_EQ(scene->rulerBuffers != nullptr, true);
  EXPECT_EQ(handles, noRuler) << "no ruler while the switch is off";

  const auto purple = [](const std::vector<std::uint8_t>& rgb, int row, int col) {
    const std::uint8_t* p = &rgb[(std::size_t(row) * kWidth + col) * 3];
    return p[0] > p[1] + 40 && p[2] > p[1] + 40;
  };
  int across = 0;
  for (int col = 0; col < kWidth; ++col)
    for (int row = kHeight / 2 - 2; row <= kHeight / 2 + 1; ++row)
      if (purple(handles, row, col)) {
        ++across;
        break;
      }
  EXPECT_GE(across, kWidth - 2) << "the selected x handle crosses the picture";
  int changed = 0, outside = 0;
  for (int row = 0; row < kHeight; ++row)
    for (int col = 0; col < kWidth; ++col) {
      const std::size_t i = (std::size_t(row) * kWidth + col) * 3;
      if (ruler[i] == noRuler[i] && ruler[i + 1] == noRuler[i + 1] && ruler[i + 2] == noRuler[i + 2]) continue;
      ++changed;
      if (col < kWidth / 2 - 2 || row < kHeight / 2 - 2) ++outside;
    }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(outside, 0);
  int plainChanged = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) plainChanged += plain[i] != handles[i];
  EXPECT_GT(plainChanged, 0);

  EXPECT_EQ(scene->rulerBuffers->length, 300.0f);
  ws.unitFactor = 25.4f;
  (void)draw();
  ASSERT_NE(scene->rulerBuffers, nullptr);
  EXPECT_EQ(scene->rulerBuffers->length, 304.8f);
  EXPECT_EQ(scene->rulerBuffers->inch, 1);

  releaseContextOf(state);
  TestWindows::frames.clear();
  (void)pal::getGLWindowDC(window);
  pal::setGLWindowHost(pal::GLWindowHost{});
}

// The face under the pointer (the scene's hover list) is drawn over the
// model in translucent red: only pixels of the faces' projection change, each
// toward red; an empty list draws the picture as before.
TEST_F(FoldedCarton, TheHoveredFaceIsTintedRed) {
  const pal::HWND window = reinterpret_cast<pal::HWND>(std::uintptr_t{0x3004});
  TestWindows::frames = {{window, {}}};
  pal::setGLWindowHost(pal::GLWindowHost{&TestWindows::clientSize, &TestWindows::present});
  WndData w;
  w.window = window;
  w.dc = pal::getGLWindowDC(window);
  ASSERT_NE(w.dc, nullptr);
  w.width = kWidth;
  w.height = kHeight;
  auto draw = [&] {
    (void)draw3dScene(state, &ws, &view, &w, kRenderOnScreen, w.dc, kWidth, kHeight, true);
    return TestWindows::frames[window];
  };
  const std::vector<std::uint8_t> plain = draw();
  scene->hoverLast = fold::appendHighlightEntry(&scene->hovers, design, design->faces);
  scene->hoverCurrent = scene->hovers;
  const std::vector<std::uint8_t> hovered = draw();
  ASSERT_EQ(hovered.size(), plain.size());
  const std::vector<bool> faces = projectedCover();
  int changed = 0, outside = 0, notRedder = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const std::uint8_t* a = &plain[std::size_t(i) * 3];
    const std::uint8_t* b = &hovered[std::size_t(i) * 3];
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
    ++changed;
    outside += !faces[std::size_t(i)];
    notRedder += !(int(b[0]) - int(b[1]) > int(a[0]) - int(a[1]));
  }
  EXPECT_GT(changed, 100);
  EXPECT_LE(outside, changed / 20) << "the tint stays on the faces";
  EXPECT_LE(notRedder, changed / 20);
  ASSERT_NE(scene->hovers->mesh, nullptr);
  fold::freeHighlightEntries(render::foldDisplayServices(), &scene->hovers);
  scene->hoverCurrent = scene->hoverLast = nullptr;
  EXPECT_EQ(draw(), plain);

  releaseContextOf(state);
  TestWindows::frames.clear();
  (void)pal::getGLWindowDC(window);
  pal::setGLWindowHost(pal::GLWindowHost{});
}

// Short of memory, framebuffer tiles are at most 1024 a side: a picture of
// 2500 x 1500 is drawn in 3 columns of 2 rows and read into one picture.
TEST_F(FoldedCarton, ALargePictureIsDrawnInSixTiles) {
  struct Counting : ScenePasses {
    int passes = 0;
    void drawExtras(RenderState&, engine::EngineContext*, engine::EngineView*, const engine::Camera&, WndData*,
                    int, int, bool, bool, bool, bool, bool) override {
      ++passes;
    }
  } counting;
  scene->renderOutOfMemory = 1;
  engine::ImageItem* image =
      draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, 2500, 1500, false, counting);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixels->width, 2500);
  EXPECT_EQ(image->pixels->height, 1500);
  EXPECT_EQ(counting.passes, 6);
  engine::freeImageItemAndData(image);
  EXPECT_EQ(state.framebuffer, nullptr) << "the off-screen buffers go with the picture";
}

TEST_F(FoldedCarton, NothingIsDrawnWhileDrawingIsSuspended) {
  suspendDrawing(state);
  EXPECT_EQ(render(), nullptr);
  EXPECT_EQ(state.drawing.load(), 0u);
  resumeDrawing(state);
  scene->blockingState = 1;
  EXPECT_EQ(render(), nullptr) << "nor while the scene is blocked";
  EXPECT_EQ(state.drawing.load(), 0u);
}

// The passes a draw reaches: the extras once a tile, the floor shadow with
// the shadow on, none of them while the shadow is suppressed.
TEST_F(FoldedCarton, ThePassesAreReachedOnceATile) {
  struct Counting : ScenePasses {
    int extras = 0, shadows = 0, shadowMade = 0;
    void drawExtras(RenderState&, engine::EngineContext*, engine::EngineView*, const engine::Camera&, WndData*,
                    int, int, bool, bool, bool, bool, bool) override {
      ++extras;
    }
    bool makeSceneShadow(RenderState&, engine::EngineContext*) override { return ++shadowMade, false; }
    void drawFloorShadow(RenderState&, engine::EngineContext*, const engine::Camera&) override { ++shadows; }
  } passes;
  scene->shadowOn = 1;
  engine::ImageItem* image = draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, kWidth, kHeight, false,
                                         passes);
  ASSERT_NE(image, nullptr);
  engine::freeImageItemAndData(image);
  EXPECT_EQ(passes.extras, 1);
  EXPECT_EQ(passes.shadows, 1);
  EXPECT_EQ(passes.shadowMade, 1) << "a picture without a shadow image asks for one";
  scene->shadowSuppressed[1] = true;
  image = draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, kWidth, kHeight, false, passes);
  ASSERT_NE(image, nullptr);
  engine::freeImageItemAndData(image);
  EXPECT_EQ(passes.shadows, 1);
  EXPECT_EQ(passes.extras, 2);
}

TEST(SceneDepthRange, NearComesFromTheNearestPartButNeverBelowAHundredthOfFar) {
  struct Case {
    double distance, nearest, farthest, nearPlane, farPlane;
  } cases[] = {
      {100, 1e10, 0, 40, 160},      // no parts: 0.4 x distance, far 1.6 x distance
      {100, 30, 120, 24, 160},      // 0.8 x the nearest part
      {100, 0.5, 120, 1.6, 160},    // never below 0.01 x far
      {100, 1e10, 200, 40, 260},    // far from the farthest part beyond 1.3 x distance
  };
  for (const Case& c : cases) {
    const DepthRange range = sceneDepthRange(c.distance, c.nearest, c.farthest);
    EXPECT_NEAR(range.nearPlane, c.nearPlane, 1e-9) << c.nearest;
    EXPECT_NEAR(range.farPlane, c.farPlane, 1e-9) << c.farthest;
  }
}

TEST(SceneCopies, EachCopyModeAddsItsCopies) {
  struct Case {
    std::int16_t mode;
    std::int32_t count;
    std::array<std::int32_t, 3> arrangement;
    std::int32_t copies;
  } cases[] = {
      {0, 5, {}, 0}, {1, 5, {}, 0}, {2, 5, {}, 5}, {3, 5, {}, 0},
      {4, 3, {}, 3}, {6, 0, {2, 3, 4}, 13}, {7, 9, {}, 1}, {6, 0, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    fold::Scene3D scene;
    scene.copyMode = c.mode;
    scene.copies.copyCount = c.count;
    scene.copies.arrangementCounts = c.arrangement;
    EXPECT_EQ(extraCopies(scene), c.copies) << "mode " << c.mode;
  }
}

// Mode 1 moves the marked designs by the offset plus the distance along the
// direction; mode 3 turns them half a turn plus the angle about the axis
// through the pivot; other modes leave them.
TEST(SceneCopies, TheMovingCopyModesFrameTheMarkedDesigns) {
  fold::Scene3D scene;
  scene.copies.copyOffset = {1.0f, 2.0f, 3.0f};
  scene.copies.dragDirection = {0.0f, 1.0f, 0.0f};
  scene.copies.copyDistance = 10.0f;
  scene.copies.copyAxis = {0.0f, 0.0f, 1.0f};
  scene.copies.copyPivot = {5.0f, 0.0f, 0.0f};
  scene.copies.copyAngle = 0.0f;
  auto moved = [&](const engine::Point3D& p) {
    engine::Point3D out;
    engine::transformPoint3D(p, copyModeFrame(scene), &out);
    return out;
  };
  scene.copyMode = 1;
  engine::Point3D p = moved({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(p.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.y, 12.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.z, 3.0f, testkit::kRoundingTolerance);
  scene.copyMode = 3;
  p = moved({7.0f, 1.0f, 4.0f});  // half a turn about the vertical through (5, 0)
  EXPECT_NEAR(p.x, 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, -1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.z, 4.0f, testkit::kComputedTolerance);
  scene.copyMode = 2;
  p = moved({7.0f, 1.0f, 4.0f});
  EXPECT_NEAR(p.x, 7.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(SceneEdgesPicture, IsMadeAgainWhenTheCameraMoved) {
  engine::Camera camera;
  camera.distance = 100.0f;
  WndData made;
  made.qdrawedges = 1;
  made.edgesBitmap = reinterpret_cast<engine::ItemTreeNode*>(&made);  // present; never freed here
  made.edgesAzimuth = camera.azimuth;
  made.edgesElevation = camera.elevation;
  made.edgesDistance = camera.distance;
  made.edgesFieldOfView = camera.fieldOfView;
  made.edgesPerspective = camera.perspectiveOn;
  struct Case {
    const char* change;
    float azimuth, elevation, distance, fieldOfView;
    std::int16_t perspective;
    bool remade;
  } cases[] = {
      {"the same camera", 0, 0, 0, 0, 0, false},
      {"azimuth within 1e-5", 5e-6f, 0, 0, 0, 0, false},
      {"azimuth", 1e-4f, 0, 0, 0, 0, true},
      {"elevation", 0, 1e-4f, 0, 0, 0, true},
      {"distance within 0.005", 0, 0, 0.004f, 0, 0, false},
      {"distance", 0, 0, 0.01f, 0, 0, true},
      {"field of view", 0, 0, 0, 1e-4f, 0, true},
      {"perspective", 0, 0, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    engine::Camera moved = camera;
    moved.azimuth += c.azimuth;
    moved.elevation += c.elevation;
    moved.distance += c.distance;
    moved.fieldOfView += c.fieldOfView;
    moved.perspectiveOn = static_cast<std::int16_t>(moved.perspectiveOn ^ c.perspective);
    EXPECT_EQ(edgesBitmapNeedsRemaking(&made, moved, false), c.remade) << c.change;
  }
  EXPECT_TRUE(edgesBitmapNeedsRemaking(&made, camera, true)) << "just fitted to the picture";
  WndData none;
  none.qdrawedges = 1;
  EXPECT_TRUE(edgesBitmapNeedsRemaking(&none, camera, false)) << "a window that draws edges has none yet";
  none.qdrawedges = 0;
  EXPECT_FALSE(edgesBitmapNeedsRemaking(&none, camera, false)) << "a window that draws no edges";
  EXPECT_FALSE(edgesBitmapNeedsRemaking(nullptr, camera, false)) << "a picture, not just fitted";
  EXPECT_TRUE(edgesBitmapNeedsRemaking(nullptr, camera, true));
}

// The visible edges of the folded carton drawn over its picture: the edges
// of its faces projected by hand, each point seen or hidden by the faces in
// front of it (a ray cast against every face).
class FoldedCartonEdges : public FoldedCarton {
 protected:
  struct EdgeSample {
    double x = 0.0, y = 0.0;  // picture pixels
    bool seen = false;
  };

  // Points a fifth to four fifths along every outline line of every face,
  // with whether a face lies in front of them.
  std::vector<EdgeSample> edgeSamples() const {
    const engine::Camera& camera = view.view3d.camera;
    const double halfHeight = std::tan(camera.fieldOfView / 2.0) * camera.distance;
    const double halfWidth = halfHeight * kWidth / kHeight;
    const double s = std::sin(kElevation), c = std::cos(kElevation);
    struct Projected {
      double x, y, depth;
    };
    const auto project = [&](const engine::Point3D& p) {
      const double dx = p.x - camera.target.x, dy = p.y - camera.target.y, dz = p.z - camera.target.z;
      const double up = dy * s + dz * c;
      return Projected{(dx / halfWidth + 1.0) * kWidth / 2.0, (1.0 - up / halfHeight) * kHeight / 2.0,
                       dy * c - dz * s};
    };
    // Each face as its projected points; its depth at a picture point from
    // the plane through three of its points.
    struct FaceShape {
      std::vector<Projected> points;
    };
    std::vector<FaceShape> faces;
    for (const Polygon& polygon : facePolygons()) {
      FaceShape face;
      for (const engine::Point3D& p : polygon.points) face.points.push_back(project(p));
      faces.push_back(face);
    }
    const auto depthAt = [](const FaceShape& face, double x, double y, double* depth) {
      bool inside = false;
      const auto& px = face.points;
      for (std::size_t i = 0, j = px.size() - 1; i < px.size(); j = i++)
        if ((px[i].y > y) != (px[j].y > y) && x < (px[j].x - px[i].x) * (y - px[i].y) / (px[j].y - px[i].y) + px[i].x)
          inside = !inside;
      if (!inside) return false;
      // The plane through the face's points farthest apart in the picture.
      const Projected& a = px[0];
      std::size_t bi = 1, ci = 2;
      double best = 0.0;
      for (std::size_t i = 1; i < px.size(); ++i)
        for (std::size_t k = i + 1; k < px.size(); ++k) {
          const double area = std::fabs((px[i].x - a.x) * (px[k].y - a.y) - (px[k].x - a.x) * (px[i].y - a.y));
          if (area > best) best = area, bi = i, ci = k;
        }
      const Projected& b = px[bi];
      const Projected& cc = px[ci];
      const double det = (b.x - a.x) * (cc.y - a.y) - (cc.x - a.x) * (b.y - a.y);
      if (std::fabs(det) < 1e-9) return false;
      const double u = ((x - a.x) * (cc.y - a.y) - (cc.x - a.x) * (y - a.y)) / det;
      const double v = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
      *depth = a.depth + u * (b.depth - a.depth) + v * (cc.depth - a.depth);
      return true;
    };
    const double pixelDepth = 2.0 * halfHeight / kHeight;
    std::vector<EdgeSample> samples;
    for (const FaceShape& face : faces) {
      const std::size_t n = face.points.size();
      for (std::size_t i = 0; i < n; ++i) {
        const Projected& p = face.points[i];
        const Projected& q = face.points[(i + 1) % n];
        for (double t = 0.2; t < 0.81; t += 0.1) {
          EdgeSample sample;
          sample.x = p.x + t * (q.x - p.x);
          sample.y = p.y + t * (q.y - p.y);
          const double depth = p.depth + t * (q.depth - p.depth);
          sample.seen = true;
          for (const FaceShape& other : faces) {
            double d = 0.0;
            if (depthAt(other, sample.x, sample.y, &d) && d < depth - 3.0 * pixelDepth) sample.seen = false;
          }
          samples.push_back(sample);
        }
      }
    }
    return samples;
  }

  // A window drawing edges, its picture kWidth x kHeight.
  engine::ImageItem* renderWithEdges(WndData& window) {
    window.qdrawedges = 1;
    window.width = kWidth;
    window.height = kHeight;
    return draw3dScene(state, &ws, &view, &window, kRenderBitmap, nullptr, kWidth, kHeight, true);
  }

  static bool darkNear(const std::vector<std::uint8_t>& rgb, double x, double y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int col = static_cast<int>(x) + dx, row = static_cast<int>(y) + dy;
        if (col < 0 || row < 0 || col >= kWidth || row >= kHeight) continue;
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(row) * kWidth + col) * 3];
        if (p[0] < 96 && p[1] < 96 && p[2] < 96) return true;
      }
    return false;
  }
};

TEST_F(FoldedCartonEdges, WhiteModeShowsTheVisibleEdgesAndNotTheHiddenOnes) {
  scene->wireMode = 4;
  scene->edgeRenderingFailed = 1;  // from an earlier failure
  WndData window;
  engine::ImageItem* image = renderWithEdges(window);
  ASSERT_NE(image, nullptr);
  ASSERT_NE(window.edgesBitmap, nullptr) << "the window keeps the edges it was drawn with";
  EXPECT_EQ(scene->edgeRenderingFailed, 0) << "the edges were found this time";
  EXPECT_EQ(window.edgesWidth, 2400);
  EXPECT_EQ(window.edgesHeight, 1800);
  const std::vector<std::uint8_t> rgb = pixelsOf(image);
  const std::vector<EdgeSample> samples = edgeSamples();
  int seen = 0, seenDark = 0, hidden = 0, hiddenDark = 0;
  for (const EdgeSample& sample : samples) {
    // A hidden point next to a seen edge may show that edge's pixels.
    bool nearSeen = false;
    for (const EdgeSample& other : samples)
      nearSeen |= other.seen && std::hypot(other.x - sample.x, other.y - sample.y) < 4.0;
    if (sample.seen) {
      ++seen;
      seenDark += darkNear(rgb, sample.x, sample.y, 1);
    } else if (!nearSeen) {
      ++hidden;
      hiddenDark += darkNear(rgb, sample.x, sample.y, 1);
    }
  }
  ASSERT_GT(seen, 50);
  ASSERT_GT(hidden, 10) << "the view hides some of the carton's edges";
  EXPECT_GE(double(seenDark) / seen, 0.9) << seenDark << " of " << seen << " seen edge points drawn";
  EXPECT_LE(double(hiddenDark) / hidden, 0.1) << hiddenDark << " of " << hidden << " hidden edge points drawn";
  // The faces are white: nothing dark away from every edge.
  int dark = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) dark += rgb[i * 3] < 96 && rgb[i * 3 + 1] < 96 && rgb[i * 3 + 2] < 96;
  EXPECT_LT(dark, seen * 8) << "only lines are dark";
  engine::freeImageItemAndData(image);
  engine::freeItemTree(&window.edgesBitmap);
  EXPECT_EQ(scene->edgePaths, nullptr) << "the identification paths are freed";
  EXPECT_EQ(scene->wireMode, 4) << "the scene's settings are put back";
  EXPECT_EQ(scene->edgesBitmapRequest, 0);
  EXPECT_EQ(scene->makingEdgesBitmap, 0);
}

TEST_F(FoldedCartonEdges, SolidWithEdgesDrawsTheEdgesThatPlainSolidLacks) {
  const std::vector<EdgeSample> samples = edgeSamples();
  const auto seenDarkShare = [&](int mode) {
    scene->wireMode = static_cast<std::int16_t>(mode);
    WndData window;
    engine::ImageItem* image = renderWithEdges(window);
    EXPECT_NE(image, nullptr);
    if (!image) return 0.0;
    const std::vector<std::uint8_t> rgb = pixelsOf(image);
    int seen = 0, dark = 0;
    for (const EdgeSample& sample : samples)
      if (sample.seen) ++seen, dark += darkNear(rgb, sample.x, sample.y, 1);
    engine::freeImageItemAndData(image);
    engine::freeItemTree(&window.edgesBitmap);
    return double(dark) / std::max(seen, 1);
  };
  const double plain = seenDarkShare(0);
  const double withEdges = seenDarkShare(2);
  const double lighter = seenDarkShare(3);
  EXPECT_GE(withEdges, 0.9);
  EXPECT_GE(lighter, 0.9);
  EXPECT_LT(plain, 0.5) << "plain solid draws no edge lines";
}

TEST_F(FoldedCartonEdges, TheViewsWindowStateKeepsItsEdgesUntilTheFacesMove) {
  scene->wireMode = 4;
  WndData* window = pictureWindowState(&ws, &view, kWidth, kHeight);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->qdrawedges, 1);
  engine::ImageItem* image = draw3dScene(state, &ws, &view, window, kRenderBitmap, nullptr, kWidth, kHeight, true);
  ASSERT_NE(image, nullptr);
  engine::freeImageItemAndData(image);
  const engine::ItemTreeNode* made = window->edgesBitmap;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(pictureWindowState(&ws, &view, kWidth, kHeight)->edgesBitmap, made) << "the next paint reuses it";
  EXPECT_EQ(pictureWindowState(&ws, &view, kWidth, kHeight + 1)->edgesBitmap, nullptr) << "another size";
  image = draw3dScene(state, &ws, &view, window, kRenderBitmap, nullptr, kWidth, kHeight + 1, true);
  engine::freeImageItemAndData(image);
  ASSERT_NE(window->edgesBitmap, nullptr);
  design->faces->frame.translation.z += 1.0f;  // a face moved
  EXPECT_EQ(pictureWindowState(&ws, &view, kWidth, kHeight + 1)->edgesBitmap, nullptr);
  EXPECT_EQ(pictureWindowState(nullptr, &view, kWidth, kHeight), nullptr);
}

TEST_F(FoldedCartonEdges, AnEnginePictureShowsTheEdgesAsTheWindowDoes) {
  scene->wireMode = 4;
  engine::ImageItem* image = renderScenePictureEntry(&ws, &view, kWidth, kHeight, kRenderBitmap);
  ASSERT_NE(image, nullptr);
  const std::vector<std::uint8_t> rgb = pixelsOf(image);
  int seen = 0, dark = 0;
  for (const EdgeSample& sample : edgeSamples())
    if (sample.seen) ++seen, dark += darkNear(rgb, sample.x, sample.y, 1);
  EXPECT_GE(double(dark) / std::max(seen, 1), 0.9) << dark << " of " << seen;
  engine::freeImageItemAndData(image);
  EXPECT_EQ(scene->edgePaths, nullptr);
}

}  // namespace scene_drawing_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace scene_drawing_test {

// A scene with its background picture shown: the picture is drawn scaled
// to the picture's height and centred, the camera's colour beside it.
TEST(SceneBackground, ThePictureIsDrawnScaledToTheHeightAndCentred) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  engine::initWorkspace(&ws);
  ws.root = engine::newNamedSectionNode("");
  engine::setSectionCursor(&ws, ws.root, &ws.currentSection);
  engine::ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), "BACKGRD", 300, ws.root);
  std::vector<std::uint8_t> rgb(8 * 8 * 3, 0);
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 255;
  engine::ImageItem* picture = engine::wrapRgbPixels(8, 8, rgb.data());
  picture->number = 100;
  engine::insertItemInSection(&ws, picture, section, nullptr);
  fold::newScene3D(&ws.scene3d);
  fold::sceneOf(ws.scene3d)->backgroundOn = 1;
  engine::EngineView view;
  view.view3d.camera.distance = 100.0f;
  view.view3d.camera.backgroundColour = 0xFF0000;  // blue
  EXPECT_EQ(getBackgroundImageItem(&ws), picture);
  RenderState state{};
  engine::ImageItem* image = draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, 64, 32, false);
  ASSERT_NE(image, nullptr);
  const engine::ImagePixels& pixels = *image->pixels;
  auto at = [&](int x, int y) {
    const std::uint8_t* p = pixels.pixels.data() + std::size_t(y) * pixels.bytesPerRow + std::size_t(x) * 3;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  };
  EXPECT_EQ(at(32, 16), 0x0000FFu) << "the picture, 32 pixels wide, in the middle";
  EXPECT_EQ(at(17, 5), 0x0000FFu);
  EXPECT_EQ(at(4, 16), 0xFF0000u) << "the camera's colour beside it";
  EXPECT_EQ(at(60, 16), 0xFF0000u);
  engine::freeImageItemAndData(image);
  releaseContextOf(state);  // the kept picture context goes with its scene
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
  releaseRenderStateBuffers(state);
}

// A picture of two colours, red on the left and green on the right, blue
// above and white below for a tall one, scaled by hand: the picture is
// scaled to the full height and centred; a tile takes its share.
TEST(SceneBackground, PixelsAreTheScaledPictureForTheTile) {
  const std::uint8_t wide[] = {255, 0, 0, 0, 255, 0};            // 2 x 1: red, green
  const std::uint8_t tall[] = {0, 0, 255, 255, 255, 255};        // 1 x 2: blue above white
  engine::ImageItem* redGreen = engine::wrapRgbPixels(2, 1, wide);
  engine::ImageItem* blueWhite = engine::wrapRgbPixels(1, 2, tall);
  const std::uint32_t grey = 0x808080;
  auto pixel = [](const std::vector<std::uint8_t>& rgb, int rowWidth, int x, int row) {
    const std::uint8_t* p = &rgb[(std::size_t(row) * rowWidth + x) * 3];
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  };
  // 8 x 4: the wide picture, 8 wide at height 4, fills it.
  std::vector<std::uint8_t> rgb = scaleImageToWindow(redGreen, 8, 8, 4, 4, grey, TileFractions{}, false);
  ASSERT_EQ(rgb.size(), 8u * 4u * 3u);
  EXPECT_EQ(pixel(rgb, 8, 0, 0), 0x0000FFu);
  EXPECT_EQ(pixel(rgb, 8, 3, 3), 0x0000FFu);
  EXPECT_EQ(pixel(rgb, 8, 4, 0), 0x00FF00u);
  // 16 x 4: it covers columns 4 to 11, the colour beside it.
  rgb = scaleImageToWindow(redGreen, 16, 16, 4, 4, grey, TileFractions{}, false);
  EXPECT_EQ(pixel(rgb, 16, 3, 1), grey);
  EXPECT_EQ(pixel(rgb, 16, 4, 1), 0x0000FFu);
  EXPECT_EQ(pixel(rgb, 16, 11, 1), 0x00FF00u);
  EXPECT_EQ(pixel(rgb, 16, 12, 1), grey);
  // The right half of that picture as a tile of 8 columns.
  const TileFractions right{1.0f, 0.0f, 1.0f, 0.5f};
  rgb = scaleImageToWindow(redGreen, 16, 8, 4, 4, grey, right, false);
  EXPECT_EQ(pixel(rgb, 8, 0, 0), 0x00FF00u);
  EXPECT_EQ(pixel(rgb, 8, 4, 0), grey);
  // Rows come bottom first, top first when flipped; a tile of the upper half.
  rgb = scaleImageToWindow(blueWhite, 4, 4, 4, 4, grey, TileFractions{}, false);
  EXPECT_EQ(pixel(rgb, 4, 2, 0), 0xFFFFFFu) << "the bottom row is white";
  EXPECT_EQ(pixel(rgb, 4, 2, 3), 0xFF0000u) << "the top row is blue";
  EXPECT_EQ(pixel(rgb, 4, 0, 0), grey) << "the picture is 2 wide, centred";
  rgb = scaleImageToWindow(blueWhite, 4, 4, 4, 4, grey, TileFractions{}, true);
  EXPECT_EQ(pixel(rgb, 4, 2, 0), 0xFF0000u);
  const TileFractions upper{1.0f, 0.5f, 1.0f, 0.0f};
  rgb = scaleImageToWindow(blueWhite, 4, 4, 4, 2, grey, upper, false);
  EXPECT_EQ(pixel(rgb, 4, 2, 0), 0xFF0000u);
  EXPECT_EQ(pixel(rgb, 4, 2, 1), 0xFF0000u);
  EXPECT_TRUE(scaleImageToWindow(nullptr, 4, 4, 4, 4, grey, TileFractions{}, false).empty());
  EXPECT_TRUE(scaleImageToWindow(redGreen, 0, 4, 4, 4, grey, TileFractions{}, false).empty());
  engine::freeImageItemAndData(redGreen);
  engine::freeImageItemAndData(blueWhite);
}

// A background that cannot be textured (textures are refused while the
// scene is short of memory) is drawn as pixels: the same picture.
TEST(SceneBackground, AnUntexturedBackgroundIsDrawnAsTheSamePixels) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  engine::initWorkspace(&ws);
  ws.root = engine::newNamedSectionNode("");
  engine::setSectionCursor(&ws, ws.root, &ws.currentSection);
  engine::ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), "BACKGRD", 300, ws.root);
  // 32 x 32 in four quarters: red, green above blue, yellow (textures are
  // stored compressed in blocks of 4 x 4, which one colour keeps exact).
  std::vector<std::uint8_t> rgb(32 * 32 * 3);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t colour = y < 16 ? (x < 16 ? 0x0000FFu : 0x00FF00u) : (x < 16 ? 0xFF0000u : 0x00FFFFu);
      for (int k = 0; k < 3; ++k) rgb[(y * 32 + x) * 3 + k] = std::uint8_t(colour >> (8 * k));
    }
  engine::ImageItem* picture = engine::wrapRgbPixels(32, 32, rgb.data());
  picture->number = 100;
  engine::insertItemInSection(&ws, picture, section, nullptr);
  fold::newScene3D(&ws.scene3d);
  fold::Scene3D& scene = *fold::sceneOf(ws.scene3d);
  scene.backgroundOn = 1;
  engine::EngineView view;
  view.view3d.camera.distance = 100.0f;
  view.view3d.camera.backgroundColour = 0x404040;
  RenderState state{};
  auto render = [&] {
    engine::ImageItem* image = draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, 64, 32, false);
    std::vector<std::uint8_t> out;
    if (image) out = image->pixels->pixels;
    engine::freeImageItemAndData(image);
    return out;
  };
  const std::vector<std::uint8_t> textured = render();
  scene.renderOutOfMemory = 1;
  const std::vector<std::uint8_t> pixels = render();
  ASSERT_FALSE(textured.empty());
  ASSERT_EQ(pixels.size(), textured.size());
  // The texture's samples may differ along the colour edges (two columns
  // and two rows); nothing else.
  int differing = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 3)
    differing += pixels[i] != textured[i] || pixels[i + 1] != textured[i + 1] || pixels[i + 2] != textured[i + 2];
  EXPECT_LE(differing, 2 * 32 + 2 * 32);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &pixels[(std::size_t(y) * 64 + x) * 3];
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  };
  EXPECT_EQ(at(20, 4), 0x0000FFu) << "the top left quarter";
  EXPECT_EQ(at(44, 28), 0x00FFFFu) << "the bottom right quarter";
  EXPECT_EQ(at(8, 16), 0x404040u) << "the camera's colour beside it";
  EXPECT_EQ(state.backgroundPixels, nullptr) << "the pixels go with the render context";
  releaseContextOf(state);  // the kept picture context goes with its scene
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
  releaseRenderStateBuffers(state);
}

}  // namespace scene_drawing_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace scene_drawing_test {

class SelectTexture : public pal_gl_test::GLTest {};

// Magenta at 64 x 64, made a texture at the largest power of two not above
// it but at least 256; while the scene is short of memory it is still made.
TEST_F(SelectTexture, IsAMagentaTextureOf256Square) {
  fold::Scene3D scene;
  Texture* texture = makeSelectTexture(scene);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 256);
  EXPECT_EQ(texture->height, 256);
  EXPECT_NE(texture->name, 0u);
  RenderState state{};
  freeTexture(state, &texture);
  scene.renderOutOfMemory = 1;
  texture = makeSelectTexture(scene);
  EXPECT_NE(texture, nullptr) << "made for this draw although memory ran short";
  freeTexture(state, &texture);
}

}  // namespace scene_drawing_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace scene_drawing_test {

// A floor 3 times as wide as deep at softness 100 (a hard shadow) and
// quality 1: 1500 x 500 pixels in a picture of 2048 x 512, or 1024 x 512
// under a largest texture of 1024; a soft shadow makes the picture up to 4
// times smaller rather than blur wider.
TEST(FloorShadow, ThePictureFollowsTheFloorTheQualityAndTheSoftness) {
  engine::Box3D flat;
  flat.min = {0.0f, 0.0f, 5.0f};
  flat.max = {300.0f, 100.0f, 5.0f};
  ShadowMeasures m = shadowMeasures(flat, 1, 100.0f, 4096);
  EXPECT_EQ(m.pixelWidth, 1500);
  EXPECT_EQ(m.pixelHeight, 500);
  EXPECT_EQ(m.blur, 0.0f);
  EXPECT_EQ(m.imageWidth, 2048);
  EXPECT_EQ(m.imageHeight, 512);
  EXPECT_FLOAT_EQ(m.floorZ, 5.0f - std::sqrt(300.0f * 300.0f + 100.0f * 100.0f) * 6.0f * 0.00002f);
  m = shadowMeasures(flat, 1, 100.0f, 1024);
  EXPECT_EQ(m.imageWidth, 1024);
  // Softness 0: r = 100 x 2000 / 3000 over q x 10 = 10 gives k = 4.
  m = shadowMeasures(flat, 1, 0.0f, 4096);
  EXPECT_EQ(m.pixelWidth, 375);
  EXPECT_EQ(m.pixelHeight, 125);
  EXPECT_NEAR(m.blur, 200.0f / 3.0f / 4.0f, testkit::kChainedTolerance);
  EXPECT_EQ(m.imageWidth, 512);
  // A box 10 high widens the floor by 10 on every side.
  engine::Box3D tall = flat;
  tall.max.z = 15.0f;
  m = shadowMeasures(tall, 4, 100.0f, 4096);
  EXPECT_FLOAT_EQ(m.minX, -10.0f);
  EXPECT_FLOAT_EQ(m.maxY, 110.0f);
  EXPECT_EQ(m.pixelWidth, static_cast<std::int32_t>(3.2f * 2000.0f / 440.0f * 320.0f));
}

TEST(FloorShadow, TheBlurIsARunningMeanThatSeesWhiteBeyondTheEdges) {
  std::vector<std::uint8_t> row{255, 255, 0, 255, 255};
  blurShadow(row, 5, 1, 1, 0);
  EXPECT_EQ(row, (std::vector<std::uint8_t>{255, 170, 170, 170, 255}));
  std::vector<std::uint8_t> dark{0, 0, 0};
  blurShadow(dark, 3, 1, 1, 0);
  EXPECT_EQ(dark, (std::vector<std::uint8_t>{85, 0, 85})) << "the border blurs towards white";
  std::vector<std::uint8_t> column{0, 255, 255};  // 1 wide, 3 high
  blurShadow(column, 1, 3, 0, 1);
  EXPECT_EQ(column, (std::vector<std::uint8_t>{170, 170, 255}));
  std::vector<std::uint8_t> hard{0, 255};
  blurShadow(hard, 2, 1, 0, 0);
  EXPECT_EQ(hard, (std::vector<std::uint8_t>{0, 255})) << "a window of one pixel";
}

}  // namespace scene_drawing_test
}  // namespace
}  // namespace render
