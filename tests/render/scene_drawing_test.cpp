// The scene drawing driver: the sample carton folded to right angles and
// drawn into a picture on the software renderer covers what an orthographic
// projection of its faces covers, and a flat picture is the same from run
// to run; the depth range and the draw gate.
#include "render/state/scene_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/images/image_release.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/face_finding.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/face_placement.h"
#include "pal/gl/wgl.h"
#include "render/state/render_services.h"
#include "render/state/render_state.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace render {
namespace {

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
    // A skip here or a failed ASSERT further down also keeps the test body from running, but
    // TearDown still runs, with design null if that happened early.
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    fold::installSceneDesignServices();
    // The reader's state is global, so it is put back before the read and again in TearDown; what
    // an earlier test left there does not reach this one.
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
    // Faces are searched for in the 2D workspace, from its root section, while the design that
    // receives them goes into the scene of the other workspace, ws.
    request.scene = &flat;
    request.workspace = &flat;
    request.section = flat.root;
    request.design = design;
    ASSERT_EQ(fold::findFaces(request).status, fold::kFacesFound);
    design->sourceDesign = design;
    fold::appendSceneDesign(&ws, design);
    for (fold::Face* face = design->faces; face; face = face->nextFace) face->frame = engine::Frame3D{};
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      // Only empty sides are filled in; a near or far face that is already chosen keeps its role.
      if (!f->nearFace) f->nearFace = f->face1;
      if (!f->farFace) f->farFace = f->face2;
      // The fold gets its angle first, and only then is the face across it put in place.
      fold::setFoldAngle(&ws, design, f, kHalfPi, false);
      fold::placeFaceAcrossFold(&ws, design, f, false);
    }
    // Last, because the camera is aimed at the outlines in their folded place; called before the
    // loop it would frame the flat carton.
    placeCamera();
  }

  void TearDown() override {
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
          // The parameter runs from 0 to 0.875 and leaves out the item's end, since the next
          // item's start supplies it; an arc is thereby replaced by eight chords.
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
    // projectedCover does not divide by depth, so it agrees only with a parallel camera.
    camera.perspectiveOn = 0;
    camera.azimuth = 0.0f;
    camera.elevation = kElevation;
    camera.roll = 0.0f;
    camera.fieldOfView = camera.baseFieldOfView = 0.5f;
    camera.target = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    const float extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    // Makes the half height, tan(0.25) x distance, equal to the largest side: a side of 100 gives
    // a distance of about 392, a half height of 100 and a half width of 133. No corner lies
    // further from the box's middle than 0.87 x that side, so the carton stays inside the picture
    // at any elevation.
    camera.distance = extent / std::tan(0.25f);
    camera.backgroundColour = 0xFFFFFF;
    // The eye and the matrix are derived from the fields above; a field changed after these calls
    // would leave them stale.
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
        // At elevation 0 this would be z alone, at a right angle y alone; at 0.6 it is about 0.56
        // y + 0.83 z.
        const double up = (p.y - camera.target.y) * s + (p.z - camera.target.z) * c;
        // The target lands in the middle, at (80, 60), and a point halfHeight above it on row 0,
        // because rows count downwards.
        px.push_back({(x / halfWidth + 1.0) * kWidth / 2.0, (1.0 - up / halfHeight) * kHeight / 2.0});
      }
      for (int row = 0; row < kHeight; ++row)
        for (int col = 0; col < kWidth; ++col) {
          const double x = col + 0.5, y = row + 0.5;
          bool inside = false;
          // Even-odd rule: each edge that crosses the pixel's row to its right flips inside. j
          // trails i and begins at the last point, which closes the polygon.
          for (std::size_t i = 0, j = px.size() - 1; i < px.size(); j = i++) {
            const auto [xi, yi] = px[i];
            const auto [xj, yj] = px[j];
            // The first test lets through only edges with one end above y and the other not, so yj
            // - yi is never zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
          }
          // Set but never cleared, so faces that overlap in the picture count once.
          if (inside) cover[row * kWidth + col] = true;
        }
    }
    return cover;
  }

  static std::vector<std::uint8_t> pixelsOf(engine::ImageItem* image) {
    const engine::ImagePixels& pixels = *image->pixels;
    std::vector<std::uint8_t> rgb;
    for (int row = 0; row < kHeight; ++row) {
      // Rows lie bytesPerRow apart, which may be more than the 480 bytes of colour; copying just
      // those keeps any padding out of the comparisons.
      const std::uint8_t* start = pixels.pixels.data() + std::size_t(row) * pixels.bytesPerRow;
      rgb.insert(rgb.end(), start, start + kWidth * 3);
    }
    return rgb;
  }

  // Successive calls share the fixture's state. The caller frees the image; a null result means
  // that nothing was drawn.
  engine::ImageItem* render() {
    return draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, kWidth, kHeight, false);
  }

  // In radians, about 34 degrees; the camera and projectedCover must use the same value.
  static constexpr float kElevation = 0.6f;
  engine::EngineContext flat;
  engine::EngineContext ws;
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
  RenderState state{};
};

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
  // Pixels in both covers over pixels in either: with 4000 in either, up to 200 may differ, which
  // leaves room for rounding along the edges.
  EXPECT_GE(double(both) / either, 0.95) << both << " of " << either;
  engine::freeImageItemAndData(image);
  EXPECT_EQ(state.invisibleDC, nullptr) << "the hidden device context does not outlive the call";
  EXPECT_EQ(state.glContext, nullptr);
  EXPECT_EQ(state.drawing.load(), 0u);
}

TEST_F(FoldedCarton, AFlatUnlitPictureIsTheSameFromRunToRun) {
  scene->wireMode = 3;
  scene->graphicsMode = 0;
  // Both drawings use the same state, so a leftover of the first that alters the second would show
  // too; the comparison is byte for byte.
  engine::ImageItem* first = render();
  engine::ImageItem* second = render();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pixelsOf(first), pixelsOf(second));
  engine::freeImageItemAndData(first);
  engine::freeImageItemAndData(second);
}

TEST_F(FoldedCarton, NothingIsDrawnWhileDrawingIsSuspended) {
  suspendDrawing(state);
  EXPECT_EQ(render(), nullptr);
  EXPECT_EQ(state.drawing.load(), 0u);
  resumeDrawing(state);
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
    // In the third case 0.8 x 0.5 = 0.4 lies below 0.01 x 160, so near is 1.6. In the fourth, far
    // is 260 = 1.3 x 200, while a farthest part at 120 leaves it at 160.
    const DepthRange range = sceneDepthRange(c.distance, c.nearest, c.farthest);
    EXPECT_NEAR(range.nearPlane, c.nearPlane, 1e-9) << c.nearest;
    EXPECT_NEAR(range.farPlane, c.farPlane, 1e-9) << c.farthest;
  }
}

}  // namespace
}  // namespace render

namespace render {
namespace {

// A scene with its background picture shown: the picture is drawn scaled
// to the picture's height and centred, the camera's colour beside it.
TEST(SceneBackground, ThePictureIsDrawnScaledToTheHeightAndCentred) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  engine::EngineContext ws;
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
  // The square picture scaled to 32 rows is 32 columns wide and, centred in 64, covers columns 16
  // to 47.
  engine::ImageItem* image = draw3dScene(state, &ws, &view, nullptr, kRenderBitmap, nullptr, 64, 32, false);
  ASSERT_NE(image, nullptr);
  const engine::ImagePixels& pixels = *image->pixels;
  auto at = [&](int x, int y) {
    const std::uint8_t* p = pixels.pixels.data() + std::size_t(y) * pixels.bytesPerRow + std::size_t(x) * 3;
    // Red goes into the low byte, as in the camera's colour: the picture's red reads 0x0000FF and
    // the background's blue 0xFF0000.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  };
  EXPECT_EQ(at(32, 16), 0x0000FFu) << "the picture, 32 pixels wide, in the middle";
  EXPECT_EQ(at(17, 5), 0x0000FFu);
  EXPECT_EQ(at(4, 16), 0xFF0000u) << "the camera's colour beside it";
  EXPECT_EQ(at(60, 16), 0xFF0000u);
  engine::freeImageItemAndData(image);
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
  releaseRenderStateBuffers(state);
}

}  // namespace
}  // namespace render
