// Fitting the camera to the scene: the fitted scene's corners, projected
// through the camera, span the picture less the margin and sit in its
// middle; the distance a perspective fit starts from; an edge-on scene; the
// fit-pending flag; the aspect correction; the standard camera round the
// centred scene; the snap to the axes and the roll transform of overlays.
#include "view3d/camera/camera_fitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/geometry/transform.h"
#include "fold/extents/scene_extents.h"
#include "fold/history/animation_steps.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/animation.h"
#include "fold/model/snapshot.h"
#include "fold/scene/design_moves.h"
#include "fold/state/design_removal.h"
#include "view3d/camera/animation_zoom.h"
#include "view3d/camera/scene_scale.h"
#include "fold/model/model_release.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_lists.h"
#include "testkit/expect_geometry.h"
#include "view3d/camera/flat_perspective.h"
#include "tests/fold/scene_fixture.h"

namespace render {
namespace {
namespace camera_fitting_test {

constexpr float kHalfPi = 1.5707964f;

class CameraFitting : public fold::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(2);  // the rectangle 0..2 x 0..1 at z = 0
    engine::resetCamera(&view.view3d.camera);
    camera().azimuth = 0.4f;
    camera().elevation = 0.7f;
  }
  engine::Camera& camera() { return view.view3d.camera; }

  // The picture box of the rectangle's corners through the camera.
  struct PictureBox {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  };
  PictureBox cornersInPicture(int width, int height) {
    engine::Camera probe = camera();
    probe.pictureWidth = width;
    probe.pictureHeight = height;
    PictureBox box;
    for (const engine::Point3D& p : {engine::Point3D{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}) {
      float x = 0, y = 0;
      (void)projectToPicture(probe, nullptr, p, &x, &y);
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
    return box;
  }

  fold::SceneDesign* design = nullptr;
  engine::EngineView view;
};

// The rectangle fills the picture less the margin on its tighter side and
// is centred on both.
TEST_F(CameraFitting, TheFittedSceneFillsThePictureLessTheMarginAndIsCentred) {
  const struct {
    int perspective;
    int width, height;
    float margin;
    float tolerance;  // pixels
  } cases[] = {{0, 400, 300, 0.3f, 0.05f}, {0, 300, 500, 3.0f, 0.05f}, {1, 400, 300, 0.3f, 1.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "perspective " << c.perspective << " margin " << c.margin);
    engine::resetCamera(&camera());
    camera().azimuth = 0.4f;
    camera().elevation = 0.7f;
    camera().perspectiveOn = static_cast<int16_t>(c.perspective);
    camera().baseFieldOfView = 0.0f;  // no preferred opening angle
    zoomViewToFit(ws(), &view, c.width, c.height, kFitDesigns, c.margin);
    const PictureBox box = cornersInPicture(c.width, c.height);
    EXPECT_NEAR((box.left + box.right) / 2, c.width / 2.0f, c.tolerance);
    EXPECT_NEAR((box.top + box.bottom) / 2, c.height / 2.0f, c.tolerance);
    const float filled = std::max((box.right - box.left) / c.width, (box.bottom - box.top) / c.height);
    EXPECT_NEAR(filled, 100.0f / (100.0f + 2.0f * c.margin), c.tolerance / c.height);
    EXPECT_EQ(camera().zoomBaseDistance, 0.0f);
  }
}

TEST_F(CameraFitting, APerspectiveFitKeepsACloseUserDistanceAndResetsATooCloseOne) {
  const float sceneDistance = fold::calcSceneViewDistance(ws());
  auto fittedFrom = [&](float start) {
    engine::resetCamera(&camera());
    camera().baseFieldOfView = 0.0f;
    camera().distance = start;
    zoomViewToFit(ws(), &view, 400, 300, kFitDesigns, 0.3f);
    return camera();
  };
  const engine::Camera fromScene = fittedFrom(sceneDistance);
  const engine::Camera tooClose = fittedFrom(0.6f * sceneDistance);
  const engine::Camera kept = fittedFrom(0.8f * sceneDistance);
  EXPECT_FLOAT_EQ(tooClose.distance, fromScene.distance);
  EXPECT_FLOAT_EQ(tooClose.fieldOfView, fromScene.fieldOfView);
  EXPECT_GT(std::fabs(kept.distance - fromScene.distance), 0.01f * sceneDistance);
}

// The rectangle turned into the plane x = 0 and seen along y: its picture
// box has no width, so only the target moves.
TEST_F(CameraFitting, AnEdgeOnSceneKeepsDistanceAndFieldOfView) {
  design->frame.rotation = {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}};
  camera().azimuth = 0.0f;
  camera().elevation = 0.0f;
  camera().perspectiveOn = 0;
  camera().fieldOfView = 0.45f;
  zoomViewToFit(ws(), &view, 400, 300, kFitDesigns, 0.3f);
  EXPECT_FLOAT_EQ(camera().distance, fold::calcSceneViewDistance(ws()));
  EXPECT_FLOAT_EQ(camera().fieldOfView, 0.45f);
  // The box is x 0, y 0..1, z 0..2: its centre.
  EXPECT_NEAR(camera().target.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().target.y, 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().target.z, 1.0f, testkit::kRoundingTolerance);
}

TEST_F(CameraFitting, OnlyAStandardMarginLeavesTheFitPending) {
  for (const auto& [margin, pending] : {std::pair{0.3f, 1}, {0.0f, 1}, {0.5f, 0}, {3.0f, 0}}) {
    view.view3d.zoomFlag = 7;
    zoomViewToFit(ws(), &view, 400, 300, kFitDesigns, margin);
    EXPECT_EQ(view.view3d.zoomFlag, pending) << margin;
  }
}

TEST_F(CameraFitting, AnEmptySceneLeavesTheCameraAsItIs) {
  engine::WorkspacePtr empty = engine::makeWorkspace(engine::engineServices());
  fold::newScene3D(&empty->scene3d);
  camera().distance = 12.0f;
  zoomCameraToFit(empty.get(), &camera(), 400, 300, kFitDesigns, 0.3f);
  EXPECT_EQ(camera().distance, 12.0f);
}

// A parallel camera looking along +y: picture x is world x, picture up
// world z, depth world y (the fit box reads them straight off).
engine::Camera lookingAlongY() {
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.perspectiveOn = 0;
  camera.distance = 50.0f;
  camera.viewFrame = engine::Frame3D{};
  return camera;
}

void moveDesign(fold::SceneDesign* design, float dx, float dz) {
  for (fold::Face* f = design->faces; f; f = f->nextFace) {
    f->frame.translation.x += dx;
    f->frame.translation.z += dz;
  }
}

// Ghosted designs count only when all are ghosted; a perspective camera at
// distance 0 fits nothing.
TEST_F(CameraFitting, GhostedDesignsCountOnlyWhenEveryDesignIsGhosted) {
  fold::SceneDesign* far = addDesign(2);
  moveDesign(far, 10.0f, 0.0f);
  const engine::Camera c = lookingAlongY();
  far->ghosted = 1;
  SceneFitBox box = fitCameraDistance(ws(), c, kFitDesigns);
  EXPECT_NEAR(box.left, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.right, 2.0f, testkit::kComputedTolerance);
  design->ghosted = 1;
  box = fitCameraDistance(ws(), c, kFitDesigns);
  EXPECT_NEAR(box.left, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.right, 12.0f, testkit::kComputedTolerance);
  engine::Camera closed = c;
  closed.perspectiveOn = 1;
  closed.distance = 0.0f;
  box = fitCameraDistance(ws(), closed, kFitDesigns);
  EXPECT_TRUE(box.empty);
  EXPECT_EQ(box.nearestDepth, 0.0f);
}

// A 3D dimension above the rectangle: its line's ends, its base points
// moved half the text height towards the line and its laid-out text (1
// wide round (1, 0, 5), 2 high) count for kinds 0, 1 and 4.
TEST_F(CameraFitting, DimensionsCountForTheirKinds) {
  fold::Dimension3D* d = fold::newDimension3D();
  d->extensionEnds = {engine::Point3D{-1, 0, 0}, {3, 0, 0}};
  d->measuredPoints = {engine::Point3D{-1, 0, 5}, {3, 0, 5}};
  d->textSize = 2.0f;
  d->textWidth = 1.0f;
  d->textAnchor = {1, 0, 5};
  d->arrowGaps = {1.5f, 1.5f};
  scene().dimensions = d;
  const engine::Camera c = lookingAlongY();
  for (int32_t kind : {kFitWithDimensions, kFitDesigns, kFitWithSceneBox}) {
    const SceneFitBox box = fitCameraDistance(ws(), c, kind);
    EXPECT_NEAR(box.left, -1.0f, testkit::kComputedTolerance) << kind;
    EXPECT_NEAR(box.right, 3.0f, testkit::kComputedTolerance) << kind;
    EXPECT_NEAR(box.bottom, 0.0f, testkit::kComputedTolerance) << kind;
    EXPECT_NEAR(box.top, 6.0f, testkit::kComputedTolerance) << kind;
  }
  const SceneFitBox designsOnly = fitCameraDistance(ws(), c, kFitDesignsOnly);
  EXPECT_NEAR(designsOnly.left, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(designsOnly.top, 0.0f, testkit::kComputedTolerance);
  // The base points, moved 1 towards the line, lie above the floor.
  d->measuredPoints = {engine::Point3D{-1, 0, -5}, {3, 0, -5}};
  d->extensionEnds = {engine::Point3D{-1, 0, -8}, {3, 0, -8}};
  const SceneFitBox below = fitCameraDistance(ws(), c, kFitDesigns);
  EXPECT_NEAR(below.bottom, -7.0f, testkit::kComputedTolerance);
}

// The design (x 0..2, y 0..1) turned 45 degrees about z and seen by a
// camera turned back with it: its points span 0..2 across the picture, the
// corners of its box (2.121 square, centred on the design) 1 +- 1.5. A
// design's box counts only for kind 1; the scene's kept box only for kinds
// 1 and 4, while the scene includes it.
TEST_F(CameraFitting, BoxFitDesignsAndTheKeptSceneBoxCountForTheirKinds) {
  const float c = std::cos(0.7853982f), s = std::sin(0.7853982f);
  const engine::Rotation3D turn{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
  for (fold::Face* f = design->faces; f; f = f->nextFace) {
    engine::Frame3D turned;
    engine::composeRotations3D(turn, f->frame.rotation, &turned.rotation);
    const engine::Point3D t = f->frame.translation;
    turned.translation = {c * t.x - s * t.y, s * t.x + c * t.y, t.z};
    f->frame = turned;
  }
  engine::Camera camera = lookingAlongY();
  camera.viewFrame.rotation = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
  design->boxFit = 1;
  struct Case {
    const char* name;
    int32_t kind;
    std::int16_t includeBox;
    float left, right, top;
  };
  const Case cases[] = {
      {"points, kind 0", kFitWithDimensions, 0, 0.0f, 2.0f, 0.0f},
      {"the box, kind 1", kFitDesigns, 0, -0.5f, 2.5f, 0.0f},
      {"points, kind 4", kFitWithSceneBox, 0, 0.0f, 2.0f, 0.0f},
      {"the box and the kept box, kind 1", kFitDesigns, 1, -0.5f, 2.5f, 4.0f},
      {"the kept box, kind 4", kFitWithSceneBox, 1, 0.0f, 2.0f, 4.0f},
      {"no kept box, kind 0", kFitWithDimensions, 1, 0.0f, 2.0f, 0.0f},
  };
  scene().sceneBoxCopy =
      engine::Box3D{{0.3f, 0.3f, -1.0f}, {0.3f, 0.3f, 4.0f}};  // within the design on screen
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    scene().includeSceneBoxInFit = k.includeBox;
    const SceneFitBox box = fitCameraDistance(ws(), camera, k.kind);
    EXPECT_NEAR(box.left, k.left, testkit::kComputedTolerance);
    EXPECT_NEAR(box.right, k.right, testkit::kComputedTolerance);
    EXPECT_NEAR(box.top, k.top, testkit::kComputedTolerance);
  }
}

// The floor shadow's covered pixels count at the floor height, and the top
// rises by 1 % of what the bottom went down; not while the shadow is off,
// textures are hidden, or for a light's fit.
TEST_F(CameraFitting, TheFloorShadowCountsWhileShown) {
  fold::SceneShadowImage* shadow = fold::newBlock<fold::SceneShadowImage>();
  shadow->rows = 2;
  shadow->columns = 4;
  shadow->pixels = fold::newArray<uint8_t>(8);
  for (int k = 0; k < 8; ++k) shadow->pixels[k] = 255;
  shadow->pixels[1 * 4 + 3] = 0;  // row 1, column 3: x = -4 + 2 * 3, y = 4 - 1 * 2
  shadow->minX = -4.0f;
  shadow->maxX = 4.0f;
  shadow->minY = 0.0f;
  shadow->maxY = 4.0f;
  shadow->floorZ = -3.0f;
  scene().shadow = shadow;
  scene().hasShadowImage = true;
  scene().graphicsMode = 1;
  scene().shadowOn = 0;
  const engine::Camera c = lookingAlongY();
  SceneFitBox box = fitCameraDistance(ws(), c, kFitDesigns);
  EXPECT_NEAR(box.bottom, -3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.top, 0.03f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.left, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.right, 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.nearestDepth, 0.0f, testkit::kComputedTolerance);
  for (int variant = 0; variant < 3; ++variant) {
    scene().shadowOn = variant == 0 ? -1 : 0;
    scene().graphicsMode = variant == 1 ? 0 : 1;
    box = fitCameraDistance(ws(), c, variant == 2 ? kFitDesignsOnly : kFitDesigns);
    EXPECT_NEAR(box.bottom, 0.0f, testkit::kComputedTolerance) << variant;
    EXPECT_NEAR(box.top, 0.0f, testkit::kComputedTolerance) << variant;
  }
  fold::freeShadowImage(&scene());
}

// A camera looking at the origin from 100 units, its picture 400 x 300.
engine::Camera cameraAtOrigin(int16_t perspective, float fieldOfView) {
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.perspectiveOn = perspective;
  camera.distance = 100.0f;
  camera.fieldOfView = fieldOfView;
  camera.pictureWidth = 400;
  camera.pictureHeight = 300;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  return camera;
}

// What lay at the rectangle's centre comes to the picture's centre, and its
// corners to the picture's edges.
TEST(ZoomToRectangle, TheRectangleFillsThePicture) {
  engine::EngineView view;
  view.view3d.camera = cameraAtOrigin(0, 0.6f);
  const engine::Camera& before = view.view3d.camera;
  // The scene points in the target plane under two picture points.
  auto underPicture = [&](float px, float py) {
    const float unit = 2.0f * before.distance * std::tan(before.fieldOfView / 2.0f) / 300.0f;
    const engine::Rotation3D& r = before.viewFrame.rotation;
    const float dx = (px - 200.0f) * unit, dz = (150.0f - py) * unit;
    return engine::Point3D{before.target.x + dx * r[0][0] + dz * r[0][2],
                           before.target.y + dx * r[1][0] + dz * r[1][2],
                           before.target.z + dx * r[2][0] + dz * r[2][2]};
  };
  const engine::Point3D centre = underPicture(250.0f, 100.0f), corner = underPicture(300.0f, 137.5f);
  engine::Camera out;
  zoomCameraToRect(&view, nullptr, false, 200.0f, 62.5f, 300.0f, 137.5f, &out);  // 100 x 75: zoom 4
  float x = 0, y = 0;
  (void)projectToPicture(out, nullptr, centre, &x, &y);
  EXPECT_NEAR(x, 200.0f, 1e-2);
  EXPECT_NEAR(y, 150.0f, 1e-2);
  (void)projectToPicture(out, nullptr, corner, &x, &y);
  EXPECT_NEAR(x, 400.0f, 2e-2);
  EXPECT_NEAR(y, 300.0f, 2e-2);
  EXPECT_NEAR(std::tan(out.fieldOfView / 2), std::tan(0.3f) / 4, 1e-6);
  // Keeping the size gives the output camera the rectangle's picture.
  zoomCameraToRect(&view, nullptr, true, 200.0f, 62.5f, 300.0f, 137.5f, &out);
  EXPECT_EQ(out.pictureWidth, 100);
  EXPECT_EQ(out.pictureHeight, 75);
}

// A close perspective zoom goes back to the distance it started widening
// from (or to the visible height), keeping what the picture shows.
TEST(ZoomToRectangle, AClosePerspectiveZoomMovesTheEyeAndKeepsTheVisibleHeight) {
  const struct {
    float reference;
    float distance;
    float tangent;
    float kept;  // the reference distance after the zoom
  } cases[] = {
      {30.0f, 30.0f, 5.0f / 30.0f, 0.0f},  // visible height 10 is below the reference
      {8.0f, 10.0f, 0.5f, 8.0f},           // the reference is below it: the height becomes the distance
  };
  for (const auto& c : cases) {
    engine::EngineView view;
    view.view3d.camera = cameraAtOrigin(1, 2.0f * std::atan(0.2f));  // visible height 40
    view.view3d.camera.zoomBaseDistance = c.reference;
    engine::Camera out;
    zoomCameraToRect(&view, nullptr, false, 150.0f, 112.5f, 250.0f, 187.5f, &out);  // zoom 4: height 10
    EXPECT_NEAR(out.distance, c.distance, testkit::kChainedTolerance) << c.reference;
    EXPECT_NEAR(std::tan(out.fieldOfView / 2), c.tangent, testkit::kRoundingTolerance) << c.reference;
    EXPECT_NEAR(2.0f * out.distance * std::tan(out.fieldOfView / 2), 10.0f, testkit::kChainedTolerance);
    EXPECT_EQ(out.zoomBaseDistance, c.kept);
  }
}

TEST(CameraAspect, AWiderPictureNarrowsTheFieldOfView) {
  const struct {
    int width, height;
    float fieldOfView;
  } cases[] = {{800, 300, 0.25f}, {400, 600, 0.5f}, {400, 300, 0.5f}, {0, 300, 0.5f}};
  for (const auto& c : cases) {
    engine::Camera camera;
    camera.pictureWidth = 400;
    camera.pictureHeight = 300;
    camera.fieldOfView = camera.baseFieldOfView = 0.5f;
    adjustCameraAspect(&camera, c.width, c.height);
    EXPECT_FLOAT_EQ(camera.fieldOfView, c.fieldOfView) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(camera.baseFieldOfView, c.fieldOfView);
  }
}

TEST_F(CameraFitting, CentringMovesTheSceneToTheOriginAndSetsTheStandardCamera) {
  camera().roll = 0.3f;
  camera().zoomBaseDistance = 5.0f;
  camera().fieldOfView = 0.5f;
  centreSceneForView(ws(), &camera(), false);
  engine::Box3D box;
  fold::getDesignExtents(ws(), scene().designs, nullptr, false, nullptr, &box);
  EXPECT_NEAR(box.min.x, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(box.max.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(box.min.y, -0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(box.max.y, 0.5f, testkit::kRoundingTolerance);
  EXPECT_EQ(camera().roll, 0.0f);
  EXPECT_EQ(camera().zoomBaseDistance, 0.0f);
  EXPECT_NEAR(camera().distance, std::sqrt(5.0f) * 0.4f / std::tan(0.25f), testkit::kComputedTolerance);
  // The eye looks at the origin from the camera's angles.
  EXPECT_NEAR(std::hypot(camera().eye.x, camera().eye.y, camera().eye.z), camera().distance,
              testkit::kComputedTolerance);
  // Keeping the place moves nothing.
  centreSceneForView(ws(), &camera(), true);
  fold::getDesignExtents(ws(), scene().designs, nullptr, false, nullptr, &box);
  EXPECT_NEAR(box.min.x, -1.0f, testkit::kRoundingTolerance);
}

// Centring takes the scene's dimensions along with the designs: their
// measured points, extension line ends and a text position they hold.
TEST_F(CameraFitting, CentringMovesEveryPointOfTheDimensions) {
  fold::Dimension3D* d = fold::newDimension3D();
  d->measuredPoints = {engine::Point3D{0, 0, 0}, {2, 0, 0}};
  d->extensionEnds = {engine::Point3D{0, 0, 1}, {2, 0, 1}};
  d->hasTextAnchor = 1;
  d->textAnchor = {1, 0, 1.5f};
  fold::Dimension3D* free = fold::newDimension3D();  // no text position of its own
  free->measuredPoints = {engine::Point3D{0, 1, 0}, {2, 1, 0}};
  free->textAnchor = {7, 7, 7};
  d->next = free;
  scene().dimensions = d;
  centreSceneForView(ws(), &camera(), false);  // the rectangle's centre (1, 0.5, 0) goes to the origin
  const auto near = [](const engine::Point3D& p, const engine::Point3D& q) {
    return std::fabs(p.x - q.x) < 1e-5f && std::fabs(p.y - q.y) < 1e-5f && std::fabs(p.z - q.z) < 1e-5f;
  };
  EXPECT_TRUE(near(d->measuredPoints[0], {-1, -0.5f, 0}));
  EXPECT_TRUE(near(d->measuredPoints[1], {1, -0.5f, 0}));
  EXPECT_TRUE(near(d->extensionEnds[0], {-1, -0.5f, 1}));
  EXPECT_TRUE(near(d->extensionEnds[1], {1, -0.5f, 1}));
  EXPECT_TRUE(near(d->textAnchor, {0, -0.5f, 1.5f}));
  EXPECT_TRUE(near(free->measuredPoints[1], {1, 0.5f, 0}));
  EXPECT_TRUE(near(free->textAnchor, {7, 7, 7}));
  translateSceneDimensions(ws(), 0, 0, 2);
  EXPECT_TRUE(near(d->extensionEnds[0], {-1, -0.5f, 3}));
  EXPECT_TRUE(near(d->textAnchor, {0, -0.5f, 3.5f}));
}

// Re-centring moves the rectangle 0..2 x 0..1 so that its centre (1, 0.5, 0)
// is the origin, and the placements the animation's frames keep go with it;
// with undo it is one step, and undoing it puts the rectangle back. A scene
// centred already is left alone.
TEST_F(CameraFitting, RecentringMovesTheSceneAndItsFramesToTheOrigin) {
  scene().animations.resize(1);
  scene().animations[0].name = "ANIM";
  scene().currentAnimation = 0;
  fold::Animation* frames = fold::animationFrames(&scene().animations[0]);
  frames->toPlay = fold::newSnapshot();
  fold::DesignPlacement* placement = fold::newDesignPlacement();
  placement->design = design;
  placement->frame.translation = {5, 5, 0};
  placement->referencePoint = {6, 5.5f, 0};
  frames->toPlay->placements = placement;
  scene().sceneBox.min = {0, 0, 0};
  scene().sceneBox.max = {2, 1, 0};
  scene().sceneBoxValid = 1;

  recentreScene(ws(), true);
  engine::Box3D box;
  fold::getDesignExtents(ws(), scene().designs, nullptr, false, nullptr, &box);
  EXPECT_NEAR(box.min.x, -1.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.max.y, 0.5f, engine::kPointTolerance);
  EXPECT_NEAR(placement->frame.translation.x, 4.0f, engine::kPointTolerance);
  EXPECT_NEAR(placement->frame.translation.y, 4.5f, engine::kPointTolerance);
  EXPECT_NEAR(placement->referencePoint.x, 5.0f, engine::kPointTolerance);
  EXPECT_NEAR(scene().sceneBox.min.x, -1.0f, engine::kPointTolerance);
  EXPECT_EQ(scene().sceneBoxValid, 0);
  ASSERT_NE(scene().undoSteps, nullptr);
  EXPECT_NE(fold::findPlacement(scene().undoSteps, design), nullptr);
  EXPECT_EQ(scene().undoRecordingMode, 0);

  recentreScene(ws(), true);  // centred: nothing, no step
  EXPECT_EQ(scene().undoSteps->next, nullptr);
  EXPECT_NEAR(placement->frame.translation.x, 4.0f, engine::kPointTolerance);

  ASSERT_EQ(fold::applySnapshot(ws(), fold::kApplyUndo, nullptr), fold::kApplyDone);
  fold::getDesignExtents(ws(), scene().designs, nullptr, false, nullptr, &box);
  EXPECT_NEAR(box.min.x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.max.y, 1.0f, engine::kPointTolerance);
}

// The animation's view fit moves the rectangle 0..2 x 0..1 (not the camera)
// onto the line of sight of a camera aimed at (5, 5, 0), away from the
// origin the first move takes the rectangle's centre to: its corners,
// projected through the camera, sit in the middle of the 400 x 300 picture
// and fill it to 1 / 1.006 on the tighter side, and its centre lies at the
// camera's distance. (A perspective camera's picture offsets are at the
// target's distance: taken as the designs' move they overshot at the
// origin's depth and the rounds sent the designs thousands of units away.)
// The move is answered, is the animation's scene offset and moves the frames
// still to play, not the ones played.
TEST_F(CameraFitting, TheAnimationsViewFitMovesTheDesignsOntoTheLineOfSight) {
  for (const int perspective : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "perspective " << perspective);
    fold::Animation* frames = fold::animationFrames(&scene().animations.emplace_back());
    scene().animations.back().name = "ANIM";
    scene().currentAnimation = static_cast<int32_t>(scene().animations.size()) - 1;
    frames->toPlay = fold::newSnapshot();
    frames->toPlay->placements = fold::newDesignPlacement();
    frames->toPlay->placements->design = design;
    frames->played = fold::newSnapshot();
    frames->played->placements = fold::newDesignPlacement();
    frames->played->placements->design = design;
    const engine::Point3D before = sceneCentre(ws());
    camera().perspectiveOn = static_cast<int16_t>(perspective);
    camera().target = {5, 5, 0};
    camera().distance = 20;
    camera().fieldOfView = 0.1f;
    camera().pictureWidth = 400;
    camera().pictureHeight = 300;
    engine::updateCameraEye(&camera());
    engine::updateCameraMatrix(&camera());
    const engine::Point3D eye = camera().eye;

    const engine::Point3D moved = fitViewToScene(ws(), &camera(), false);
    EXPECT_EQ(camera().eye.x, eye.x) << "the camera stays";
    PictureBox box;
    for (const engine::Point3D& corner : {engine::Point3D{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}) {
      float x = 0, y = 0;
      (void)projectToPicture(camera(), nullptr, corner + moved, &x, &y);
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
    EXPECT_NEAR((box.left + box.right) / 2, 200.0f, 1.0f);
    EXPECT_NEAR((box.top + box.bottom) / 2, 150.0f, 1.0f);
    EXPECT_NEAR(std::max((box.right - box.left) / 400, (box.bottom - box.top) / 300), 1 / 1.006f, 0.01f);
    const engine::Point3D centre = sceneCentre(ws());
    EXPECT_NEAR(engine::length(centre - eye), 20.0f, 0.05f);
    testkit::expectNear(centre - before, moved);
    testkit::expectNear(frames->sceneOffset, moved);
    testkit::expectNear(frames->toPlay->placements->frame.translation, moved);
    testkit::expectNear(frames->played->placements->frame.translation, {0, 0, 0});
    fold::translateDesigns3D(ws(), scene().designs, -moved.x, -moved.y, -moved.z);
  }
}

// Keying a step's camera with the view fits the view to the step: the
// frames learn where the rectangle stands, it moves onto the line of sight
// and the step keeps that move and the field of view; keying it off moves
// the rectangle and the frame back, and the scene offset is zero again.
TEST_F(CameraFitting, KeyingAStepsCameraMovesTheDesignsAndKeyingItOffMovesThemBack) {
  scene().animations.resize(1);
  scene().animations[0].name = "ANIM";
  scene().animations[0].frameCount = 2;
  scene().currentAnimation = 0;
  fold::Animation* frames = fold::animationFrames(&scene().animations[0]);
  frames->toPlay = fold::newSnapshot();
  frames->frameCount = 1;
  camera().perspectiveOn = 1;
  camera().pictureWidth = 400;
  camera().pictureHeight = 300;
  const float starts[] = {0, 1};

  setAnimationCameraKey(ws(), &view, frames, starts, 2, 1, true);
  const fold::AnimationCamera* key = fold::stepCamera(frames, 1);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->keyed, 1);
  EXPECT_EQ(frames->zoomState, fold::kZoomPrepared);
  EXPECT_GT(key->fieldOfView, 1e-5f);
  const fold::DesignPlacement* placement = fold::findPlacement(frames->toPlay, design);
  ASSERT_NE(placement, nullptr) << "the frame learns where the design stands";
  testkit::expectNear(frames->sceneOffset, key->fitMove);
  testkit::expectNear(sceneCentre(ws()), engine::Point3D{1, 0.5f, 0} + key->fitMove);
  testkit::expectNear(placement->frame.translation, key->fitMove);
  EXPECT_EQ(scene().undoSteps, nullptr);

  setAnimationCameraKey(ws(), &view, frames, starts, 2, 1, false);
  testkit::expectNear(sceneCentre(ws()), {1, 0.5f, 0});
  testkit::expectNear(placement->frame.translation, {0, 0, 0});
  testkit::expectNear(frames->sceneOffset, {0, 0, 0});
  EXPECT_EQ(frames->zoomState, fold::kZoomNothing);
  EXPECT_EQ(scene().undoSteps, nullptr);
}

// Preparing the keys' fields of view centres each keyed step on the line of
// sight: the rectangle, placed 10 and then 20 further along x by the frames
// of steps 2 and 3, shows in the middle of the picture at both keyed steps
// 1 and 3, filling it to 1 / 1.006 with the step's field of view, while the
// view keeps the one camera of the widest fit; keying the steps off takes
// the moves back.
TEST_F(CameraFitting, PreparingTheKeysCentresEachKeyedStep) {
  scene().animations.resize(1);
  scene().animations[0].name = "ANIM";
  scene().animations[0].frameCount = 3;
  scene().currentAnimation = 0;
  fold::Animation* frames = fold::animationFrames(&scene().animations[0]);
  fold::StateSnapshot** tail = &frames->toPlay;
  for (const float x : {10.0f, 20.0f}) {
    *tail = fold::newSnapshot();
    (*tail)->placements = fold::newDesignPlacement();
    (*tail)->placements->design = design;
    (*tail)->placements->frame = engine::Frame3D{};
    (*tail)->placements->frame.translation = {x, 0, 0};
    tail = &(*tail)->next;
  }
  frames->frameCount = 2;
  ASSERT_TRUE(fold::makeStepCameras(frames, 3));
  frames->cameras[0].keyed = 1;
  frames->cameras[2].keyed = 1;
  camera().perspectiveOn = 1;
  camera().pictureWidth = 400;
  camera().pictureHeight = 300;
  const float starts[] = {0, 1, 2};

  ASSERT_TRUE(prepareAnimationZoom(ws(), &view, frames, starts, 3));
  const engine::Camera widest = camera();
  for (const int step : {1, 3}) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    ASSERT_NE(fold::gotoAnimationStep(ws(), step), fold::kStepNothing);
    engine::Box3D extents;
    fold::getDesignExtents(ws(), scene().designs, nullptr, false, nullptr, &extents);
    engine::Camera shown = widest;
    shown.fieldOfView = frames->cameras[step - 1].fieldOfView;
    PictureBox box;
    for (const float x : {extents.min.x, extents.max.x})
      for (const float y : {extents.min.y, extents.max.y}) {
        float px = 0, py = 0;
        (void)projectToPicture(shown, nullptr, {x, y, extents.min.z}, &px, &py);
        box.left = std::min(box.left, px);
        box.right = std::max(box.right, px);
        box.top = std::min(box.top, py);
        box.bottom = std::max(box.bottom, py);
      }
    EXPECT_NEAR((box.left + box.right) / 2, 200.0f, 1.0f);
    EXPECT_NEAR((box.top + box.bottom) / 2, 150.0f, 1.0f);
    EXPECT_NEAR(std::max((box.right - box.left) / 400, (box.bottom - box.top) / 300), 1 / 1.006f, 0.01f);
  }

  // Keying both steps off takes every fit's move back: the frames place the
  // rectangle 10 and 20 along x again and step 1 shows it where it began.
  setAnimationCameraKey(ws(), &view, frames, starts, 3, 3, false);
  setAnimationCameraKey(ws(), &view, frames, starts, 3, 1, false);
  EXPECT_EQ(frames->zoomState, fold::kZoomNothing);
  testkit::expectNear(frames->sceneOffset, {0, 0, 0});
  ASSERT_NE(fold::gotoAnimationStep(ws(), 1), fold::kStepNothing);
  testkit::expectNear(sceneCentre(ws()), {1, 0.5f, 0});
  ASSERT_NE(frames->toPlay, nullptr);
  ASSERT_NE(frames->toPlay->next, nullptr);
  testkit::expectNear(fold::findPlacement(frames->toPlay, design)->frame.translation, {10, 0, 0});
  testkit::expectNear(fold::findPlacement(frames->toPlay->next, design)->frame.translation, {20, 0, 0});
}

TEST_F(CameraFitting, SavingTheAnglesEndsABitmapDrag) {
  camera().azimuth = 0.1f;
  camera().elevation = 0.2f;
  camera().roll = 0.3f;
  scene().render.bitmapDragActive = true;
  saveCameraAngles(ws(), &view);
  EXPECT_EQ(view.view3d.savedAngles, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
  EXPECT_FALSE(scene().render.bitmapDragActive);
  EXPECT_TRUE(scene().render.forceFullRedraw);
  resetCameraAngles(&camera());
  EXPECT_EQ(camera().azimuth, 0.5235988f);
  EXPECT_EQ(camera().elevation, 0.5235988f);
  EXPECT_EQ(camera().fieldOfView, 0.5235988f);
}

TEST(AxisSnap, EachRowKeepsItsLargestFreeAxis) {
  const struct {
    engine::Rotation3D in, out;
  } cases[] = {
      {{{{0.6f, 0.8f, 0}, {0.8f, -0.6f, 0}, {0, 0, 1}}}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}},
      // Ties go to the lower axis; signs stay.
      {{{{-0.7071068f, 0.7071068f, 0}, {0, 0, -1}, {0.7071068f, 0.7071068f, 0}}},
       {{{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}},
      // The second row cannot take the first row's axis.
      {{{{0, 0, 0.9f}, {0.1f, 0.2f, 0.95f}, {0.9f, -0.3f, 0.1f}}}, {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}}},
  };
  for (const auto& c : cases) {
    engine::Rotation3D r = c.in;
    snapFrameToAxes(&r);
    EXPECT_EQ(r, c.out);
  }
}

TEST(PictureProjection, AnUnsetPictureIsAHundredPixelsSquare) {
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.perspectiveOn = 0;
  camera.distance = 10.0f;
  camera.fieldOfView = kHalfPi;  // tan(fov / 2) = 1: half the picture is 10 units
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  float x = 0, y = 0;
  const float depth = projectToPicture(camera, nullptr, camera.target, &x, &y);
  EXPECT_NEAR(x, 50.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(y, 50.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(depth, 10.0f, testkit::kComputedTolerance);
}

TEST(PictureRoll, TheOverlayTurnsByTheRollLessTheAngleAboutThePictureCentre) {
  engine::Camera camera;
  camera.pictureWidth = 200;
  camera.pictureHeight = 100;
  camera.roll = 0.9f;
  engine::Transform2D t;
  pictureRollTransform(camera, 0.9f - kHalfPi, &t);
  engine::Point2D centre, right;
  engine::transformPoint({100, -50}, t, centre);
  engine::transformPoint({110, -50}, t, right);
  EXPECT_NEAR(centre.x, 100.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(centre.y, -50.0f, testkit::kComputedTolerance);
  // A quarter turn counterclockwise takes (10, 0) from the centre to (0, 10).
  EXPECT_NEAR(right.x, 100.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(right.y, -40.0f, testkit::kComputedTolerance);
}

}  // namespace camera_fitting_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace flat_perspective_test {

// A perspective camera so far away that its perspective amount is below
// 1e-5 goes back to the scene's view distance with no dolly distance; one
// whose amount is just above keeps its distance; a parallel camera is never
// touched. The distances come from the amount's own formula inverted by hand:
// distance = (1 / (amount^0.587593 + 0.0969782) - 0.311596) x scene distance.
class PerspectiveReset : public fold::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    addDesign(2);
    engine::resetCamera(&view.view3d.camera);
  }
  float distanceFor(double amount) {
    const double x = 1.0 / (std::pow(amount, 0.587593) + 0.0969782);
    return static_cast<float>((x - 0.311596) * fold::calcSceneViewDistance(ws()));
  }
  engine::EngineView view;
};

TEST_F(PerspectiveReset, OnlyAPerspectiveWithoutEffectIsReset) {
  const float scene = fold::calcSceneViewDistance(ws());
  ASSERT_GT(scene, 0.0f);
  engine::Camera& camera = view.view3d.camera;
  struct Case {
    double amount;
    int16_t perspective;
    bool reset;
  };
  for (const Case& c : {Case{0.5e-5, 1, true}, Case{2e-5, 1, false}, Case{1e-6, 0, false}, Case{0.3, 1, false}}) {
    camera.perspectiveOn = c.perspective;
    camera.distance = distanceFor(c.amount);
    camera.zoomBaseDistance = 7.0f;
    const float before = camera.distance;
    resetFlatPerspective(ws(), &view);
    EXPECT_FLOAT_EQ(camera.distance, c.reset ? scene : before) << c.amount;
    EXPECT_EQ(camera.zoomBaseDistance, c.reset ? 0.0f : 7.0f) << c.amount;
  }
  resetFlatPerspective(ws(), nullptr);  // no view: nothing
}

}  // namespace flat_perspective_test
}  // namespace
}  // namespace render
