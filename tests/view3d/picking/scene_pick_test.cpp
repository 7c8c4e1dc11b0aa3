// Picking in the 3D view on the sample carton folded to right angles: at the
// window point of each face's centre the pick finds the face a ray cast by
// hand hits first (the line of sight met with each face's plane, the point
// tested against the face's outline); hardware lifted off a face wins over
// the face from a few calipers behind it; window rectangles touch faces;
// a mate's outline is picked on the side of the board it lies on; a window
// point carried onto a face lands under it on the board surface facing the
// eye, and a thick-board test measures it against the face's outline.
#include "view3d/picking/scene_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/extents/scene_extents.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/fold_angles.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/render/mesh_fixture.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/camera_operations.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/scene_scale.h"
#include "view3d/picking/window_points.h"
#include "fold/model/display_services.h"

namespace render {
namespace {
namespace scene_pick_test {

constexpr float kHalfPi = 1.5707964f;

class PickFoldedCarton : public ::testing::Test {
 protected:
  void SetUp() override {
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
    if (design->caliper <= 0.0f) design->caliper = 0.5f;
    fold::appendSceneDesign(&ws, design);
    for (fold::Face* face = design->faces; face; face = face->nextFace) face->frame = engine::Frame3D{};
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      if (!f->nearFace) f->nearFace = f->face1;
      if (!f->farFace) f->farFace = f->face2;
      fold::setFoldAngle(&ws, design, f, kHalfPi, false);
      fold::placeFaceAcrossFold(&ws, design, f);
    }
    fold::FaceNodeOptions nodes;
    nodes.showThickness = true;
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      ASSERT_NE(fold::getFaceDisplayNode(scene->designs, design, face, nodes), nullptr);
  }

  void TearDown() override {
    if (design) {
      fold::freeFaceDisplayData(fold::DisplayReleaseServices{}, scene->designs, design);
      fold::releaseFoundOutlines(design);
    }
    engine::freeScene3D(&ws.scene3d);
    if (hardware) fold::freeSolidModel(&hardware);
    engine::releaseWorkspace(&ws);
    engine::releaseWorkspace(&flat);
    engine::resetReaderGlobals();
  }

  void placeCamera(int16_t perspective) {
    engine::Camera& camera = view.view3d.camera;
    camera = engine::Camera{};
    camera.perspectiveOn = perspective;
    camera.azimuth = 0.5f;
    camera.elevation = 0.6f;
    camera.fieldOfView = camera.baseFieldOfView = 0.5f;
    camera.pictureWidth = 320;
    camera.pictureHeight = 240;
    zoomCameraToFit(&ws, &camera, 320, 240, kFitDesigns, 5.0f);
  }

  // The line of sight through the window point: origin and unit direction.
  void sightLine(float x, float y, engine::Point3D* origin, engine::Point3D* direction) const {
    const engine::Camera& c = view.view3d.camera;
    const auto& r = c.viewFrame.rotation;  // rows: world axes in view space
    const auto world = [&](float vx, float vy, float vz) {
      return engine::Point3D{r[0][0] * vx + r[0][1] * vy + r[0][2] * vz,
                             r[1][0] * vx + r[1][1] * vy + r[1][2] * vz,
                             r[2][0] * vx + r[2][1] * vy + r[2][2] * vz};
    };
    const float perPixel = std::tan(c.fieldOfView / 2) / (c.pictureHeight / 2.0f);
    const float vx = (x - c.pictureWidth / 2.0f) * perPixel, vz = (c.pictureHeight / 2.0f - y) * perPixel;
    if (c.perspectiveOn) {
      *origin = c.eye;
      *direction = world(vx, 1, vz);
    } else {
      const engine::Point3D across = world(vx * c.distance, 0, vz * c.distance);
      *origin = {c.eye.x + across.x, c.eye.y + across.y, c.eye.z + across.z};
      *direction = world(0, 1, 0);
    }
    engine::normalize3D(direction);
  }

  // Where the sight line meets the face's plane inside its outline, as a
  // distance along the line; a negative value when it misses.
  static float rayHit(const fold::Face& face, const engine::Point3D& o, const engine::Point3D& d) {
    const auto& r = face.frame.rotation;
    const engine::Point3D n{r[2][0], r[2][1], r[2][2]};
    const engine::Point3D t = face.frame.translation;
    const float along = n.x * d.x + n.y * d.y + n.z * d.z;
    if (std::fabs(along) < 1e-6f) return -1;
    const float lambda = (n.x * (t.x - o.x) + n.y * (t.y - o.y) + n.z * (t.z - o.z)) / along;
    const engine::Point3D p{o.x + lambda * d.x - t.x, o.y + lambda * d.y - t.y, o.z + lambda * d.z - t.z};
    const float u = p.x * r[0][0] + p.y * r[0][1] + p.z * r[0][2];
    const float v = p.x * r[1][0] + p.y * r[1][1] + p.z * r[1][2];
    std::vector<engine::Point2D> outline;
    for (const engine::Item* item = face.outline; item; item = item->next)
      for (int k = 0; k < 8; ++k) {
        engine::Point2D tangent;
        outline.push_back(engine::itemTangentAt(*item, k / 8.0f, tangent));
      }
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
      const engine::Point2D a = outline[i], b = outline[j];
      if ((a.y > v) != (b.y > v) && u < (b.x - a.x) * (v - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? lambda : -1;
  }

  // The face the sight line through (x, y) meets first, when no other face
  // lies within `margin` behind it; null otherwise.
  const fold::Face* expectedFace(int x, int y, float margin) const {
    engine::Point3D o, d;
    sightLine(static_cast<float>(x), static_cast<float>(y), &o, &d);
    const fold::Face* best = nullptr;
    float first = 1e30f, second = 1e30f;
    for (const fold::Face* face = design->faces; face; face = face->nextFace) {
      const float lambda = rayHit(*face, o, d);
      if (lambda < 0) continue;
      if (lambda < first) {
        second = first;
        first = lambda;
        best = face;
      } else {
        second = std::min(second, lambda);
      }
    }
    return second - first > margin ? best : nullptr;
  }

  engine::EngineContext flat{engine::engineServices()};
  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
  fold::SolidModel* hardware = nullptr;
};

TEST_F(PickFoldedCarton, EachFaceCentrePicksTheFaceInFront) {
  for (int16_t perspective : {0, 1}) {
    placeCamera(perspective);
    int checked = 0;
    for (const fold::Face* face = design->faces; face; face = face->nextFace) {
      float sx = 0, sy = 0;
      projectToScreen(view.view3d.camera, nullptr, fold::getFaceCentre3D(face), &sx, &sy);
      const int x = static_cast<int>(std::lround(sx)), y = static_cast<int>(std::lround(sy));
      const fold::Face* expected = expectedFace(x, y, 2 * design->caliper + 0.5f);
      if (!expected) continue;
      fold::Face* picked = nullptr;
      fold::Mesh* mesh = nullptr;
      int32_t polygon = -1;
      EXPECT_EQ(pickSceneDesign(&ws, &view, x, y, 1.0f, &mesh, &picked, &polygon, nullptr), design);
      EXPECT_EQ(picked, expected) << "face at (" << x << ", " << y << "), perspective " << perspective;
      EXPECT_EQ(mesh, nullptr);
      EXPECT_GE(polygon, 0);
      ++checked;
    }
    EXPECT_GE(checked, 4) << "the carton shows at least four faces unhidden";
    // A window corner holds nothing; the excluded design is not picked.
    fold::Face* picked = nullptr;
    EXPECT_EQ(pickSceneDesign(&ws, &view, 0, 0, 1.0f, nullptr, &picked, nullptr, nullptr), nullptr);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(pickSceneDesign(&ws, &view, 160, 120, 1.0f, nullptr, &picked, nullptr, design), nullptr);
  }
}

// A panel's centre in the view comes to the same panel point in a close-up
// (the view's camera zoomed 3 times about (100, 90) into 160 x 120) and
// back, for a parallel and a perspective camera; the scene point is taken
// on the surface under the position, half a caliper before the centre.
TEST_F(PickFoldedCarton, APointOfTheViewIsCarriedIntoACloseUpAndBack) {
  for (int16_t perspective : {0, 1}) {
    placeCamera(perspective);
    const engine::Camera& camera = view.view3d.camera;
    engine::Camera closeUp = camera;
    closeUp.pictureWidth = 160;
    closeUp.pictureHeight = 120;
    zoomCameraAt(camera, 100.0f, 90.0f, 240.0f * 3.0f / 120.0f, &closeUp);
    int checked = 0;
    for (const fold::Face* face = design->faces; face; face = face->nextFace) {
      float sx = 0, sy = 0, cx = 0, cy = 0;
      projectToScreen(camera, nullptr, fold::getFaceCentre3D(face), &sx, &sy);
      projectToScreen(closeUp, nullptr, fold::getFaceCentre3D(face), &cx, &cy);
      if (!expectedFace(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                        2 * design->caliper + 0.5f))
        continue;
      engine::Point2D there, back;
      ASSERT_TRUE(convertPicturePoint(&ws, &view, camera, {sx, sy}, closeUp, 1.0f, &there));
      EXPECT_NEAR(there.x, cx, 1.5f) << "perspective " << perspective;
      EXPECT_NEAR(there.y, cy, 1.5f) << "perspective " << perspective;
      ASSERT_TRUE(convertPicturePoint(&ws, &view, closeUp, there, camera, 1.0f, &back));
      EXPECT_NEAR(back.x, sx, 0.5f);
      EXPECT_NEAR(back.y, sy, 0.5f);
      ++checked;
    }
    EXPECT_GE(checked, 4);
  }
}

TEST_F(PickFoldedCarton, RaisedHardwareWinsFromFiveCalipersBehindItsFace) {
  placeCamera(0);
  // A face seen at its centre with nothing close behind it.
  const fold::Face* target = nullptr;
  int x = 0, y = 0;
  for (const fold::Face* face = design->faces; face && !target; face = face->nextFace) {
    float sx = 0, sy = 0;
    projectToScreen(view.view3d.camera, nullptr, fold::getFaceCentre3D(face), &sx, &sy);
    x = static_cast<int>(std::lround(sx));
    y = static_cast<int>(std::lround(sy));
    if (expectedFace(x, y, 10 * design->caliper) == face) target = face;
  }
  ASSERT_NE(target, nullptr);
  engine::Point3D o, d;
  sightLine(static_cast<float>(x), static_cast<float>(y), &o, &d);
  const float lambda = rayHit(*target, o, d);
  // A small square across the line of sight, `behind` calipers past the face.
  const auto& r = view.view3d.camera.viewFrame.rotation;
  const engine::Point3D right{r[0][0], r[1][0], r[2][0]}, up{r[0][2], r[1][2], r[2][2]};
  const auto squareAt = [&](float behind) {
    const float at = lambda + behind * design->caliper;
    const engine::Point3D c{o.x + at * d.x, o.y + at * d.y, o.z + at * d.z};
    std::vector<render_test::Vec> corners;
    for (const auto& [a, b] :
         {std::pair{-2.f, -2.f}, std::pair{2.f, -2.f}, std::pair{2.f, 2.f}, std::pair{-2.f, 2.f}})
      corners.push_back(
          {c.x + a * right.x + b * up.x, c.y + a * right.y + b * up.y, c.z + a * right.z + b * up.z});
    return render_test::makeMesh(corners, {{0, 1, 2, 3}});
  };
  fold::SceneDesign* clip = fold::newDesign3D();
  fold::appendSceneDesign(&ws, clip);
  clip->hardwareOffset = {0, 0, 2};
  struct Case {
    float behind;
    bool raised;
    bool hardwareWins;
  };
  for (const Case c :
       {Case{1, true, true}, Case{4, true, true}, Case{6, true, false}, Case{1, false, false}}) {
    if (hardware) fold::freeSolidModel(&hardware);
    hardware = render_test::makeModel({squareAt(c.behind)});
    hardware->kind = 23;
    hardware->twoSided = 1;
    clip->solidModel = hardware;
    scene->raisedHardware = c.raised ? 1 : 0;
    fold::Face* face = nullptr;
    fold::Mesh* mesh = nullptr;
    fold::SceneDesign* picked = pickSceneDesign(&ws, &view, x, y, 1.0f, &mesh, &face, nullptr, nullptr);
    if (c.hardwareWins) {
      EXPECT_EQ(picked, clip) << c.behind;
      EXPECT_EQ(mesh, hardware->meshes);
      EXPECT_EQ(face, nullptr);
    } else {
      EXPECT_EQ(picked, design) << c.behind << " " << c.raised;
      EXPECT_EQ(face, target);
    }
  }
  clip->solidModel = nullptr;
}

TEST_F(PickFoldedCarton, WindowPointsAreCarriedOntoTheFacingSurface) {
  for (int16_t perspective : {0, 1}) {
    placeCamera(perspective);
    const engine::Camera& camera = view.view3d.camera;
    for (const fold::Face* face = design->faces; face; face = face->nextFace) {
      float cx = 0, cy = 0;
      projectToScreen(camera, nullptr, fold::getFaceCentre3D(face), &cx, &cy);
      for (const auto& [dx, dy] : {std::pair{0.f, 0.f}, std::pair{6.f, -4.f}, std::pair{-5.f, 3.f}}) {
        engine::Point2D p;
        engine::Point3D normal;
        const float left = facePointAtViewPosition(camera, design, face, cx + dx, cy + dy, &normal, &p);
        const auto& r = face->frame.rotation;
        const auto& t = face->frame.translation;
        // Worked from the frame: the plane point, and the side toward the eye.
        const engine::Point3D onPlane{p.x * r[0][0] + p.y * r[1][0] + t.x,
                                      p.x * r[0][1] + p.y * r[1][1] + t.y,
                                      p.x * r[0][2] + p.y * r[1][2] + t.z};
        engine::Point3D o, d;
        sightLine(cx + dx, cy + dy, &o, &d);
        const float zdot = r[2][0] * d.x + r[2][1] * d.y + r[2][2] * d.z;
        if (std::fabs(zdot) < 0.05f) continue;  // seen edge on
        EXPECT_LT(left, 0.01f);
        const float side = zdot < 0 ? 1.0f : -1.0f;  // frame z toward the eye when the sight runs against it
        const float h = side * design->caliper / 2;
        EXPECT_NEAR(normal.x, side * r[2][0], testkit::kComputedTolerance);
        EXPECT_NEAR(normal.z, side * r[2][2], testkit::kComputedTolerance);
        const engine::Point3D surface{onPlane.x + h * r[2][0], onPlane.y + h * r[2][1],
                                      onPlane.z + h * r[2][2]};
        float sx = 0, sy = 0;
        projectToScreen(camera, nullptr, surface, &sx, &sy);
        EXPECT_NEAR(sx, cx + dx, 0.05f);
        EXPECT_NEAR(sy, cy + dy, 0.05f);
      }
    }
  }
}

TEST_F(PickFoldedCarton, AThickBoardTestMeasuresAgainstTheFaceOutline) {
  placeCamera(0);
  const engine::Camera& camera = view.view3d.camera;
  // A face seen well: its centre, and a point of its outline. A tolerance
  // that cancels the widening leaves the polygons nothing to hit, so only
  // the outline measure can answer.
  const float k = 4.0f;
  engine::Camera copy = camera;
  const float scale = sceneScreenScale(&ws, &copy);
  const float cancel = -k * scale * design->caliper;
  int checked = 0;
  for (const fold::Face* face = design->faces; face; face = face->nextFace) {
    const auto& r = face->frame.rotation;
    engine::Point3D o, d;
    float cx = 0, cy = 0;
    projectToScreen(camera, nullptr, fold::getFaceCentre3D(face), &cx, &cy);
    sightLine(cx, cy, &o, &d);
    if (std::fabs(r[2][0] * d.x + r[2][1] * d.y + r[2][2] * d.z) < 0.3f) continue;
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    if (box.xmax - box.xmin < 4 * k * design->caliper || box.ymax - box.ymin < 4 * k * design->caliper)
      continue;
    const int x = static_cast<int>(std::lround(cx)), y = static_cast<int>(std::lround(cy));
    EXPECT_EQ(isNearDesignFace(&ws, &view, x, y, cancel, k, design), 0);
    // A corner of the outline, on the surface facing the eye.
    engine::Point3D corner, normal;
    ASSERT_TRUE(fold::mapFacePointToWorld(design, face, engine::pathStart(*face->outline), &corner, &normal));
    const float side = (r[2][0] * d.x + r[2][1] * d.y + r[2][2] * d.z) < 0 ? 1.0f : -1.0f;
    const float h = side * design->caliper / 2;
    const engine::Point3D surface{corner.x + h * r[2][0], corner.y + h * r[2][1], corner.z + h * r[2][2]};
    float sx = 0, sy = 0;
    projectToScreen(camera, nullptr, surface, &sx, &sy);
    EXPECT_EQ(isNearDesignFace(&ws, &view, static_cast<int>(std::lround(sx)),
                               static_cast<int>(std::lround(sy)), cancel, k, design),
              1);
    ++checked;
  }
  EXPECT_GE(checked, 1);
}

TEST(MateFaceOffset, HalfTheCaliperOnTheMatesSide) {
  fold::SceneDesign design;
  design.caliper = 0.6f;
  struct Case {
    int16_t kind, side;
    float offset;
  };
  for (const Case c : {Case{1, 1, -0.3f}, Case{1, 2, 0.3f}, Case{3, 2, 0.3f}, Case{6, 1, -0.3f},
                       Case{4, 1, 0.0f}, Case{5, 2, 0.0f}, Case{8, 1, 0.0f}}) {
    fold::Mate mate;
    mate.kind = c.kind;
    mate.sideFlag = c.side;
    EXPECT_FLOAT_EQ(mateFaceOffset(&design, &mate), c.offset) << c.kind << " " << c.side;
  }
}

TEST_F(PickFoldedCarton, MatesArePickedOnTheirSideOfTheBoard) {
  placeCamera(1);
  const fold::Face* target = nullptr;
  int x = 0, y = 0;
  for (const fold::Face* face = design->faces; face && !target; face = face->nextFace) {
    float sx = 0, sy = 0;
    projectToScreen(view.view3d.camera, nullptr, fold::getFaceCentre3D(face), &sx, &sy);
    x = static_cast<int>(std::lround(sx));
    y = static_cast<int>(std::lround(sy));
    if (expectedFace(x, y, 10 * design->caliper) == face) target = face;
  }
  ASSERT_NE(target, nullptr);
  fold::Face* face = const_cast<fold::Face*>(target);
  // The side of the board nearer the eye: a flat face's mapped normal is its
  // frame's -z, and side 2 stands off along that normal.
  engine::Point3D o, d;
  sightLine(static_cast<float>(x), static_cast<float>(y), &o, &d);
  const auto& r = face->frame.rotation;
  const float facing = r[2][0] * d.x + r[2][1] * d.y + r[2][2] * d.z;
  const int16_t nearSide = facing > 0 ? 2 : 1;
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  const engine::Point2D c{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  // A closed square round the face's centre, 30 long a side so that its
  // lines are cut, wound either way.
  const auto addMate = [&](int16_t side, bool reversed) {
    fold::Mate* mate = fold::newMate();
    mate->kind = 1;
    mate->sideFlag = side;
    mate->state = 1;
    mate->design = design;
    mate->face = face;
    std::vector<engine::Point2D> corners{
        {c.x - 15, c.y - 15}, {c.x + 15, c.y - 15}, {c.x + 15, c.y + 15}, {c.x - 15, c.y + 15}};
    if (reversed) std::reverse(corners.begin(), corners.end());
    engine::Item* last = nullptr;
    for (size_t i = 0; i < corners.size(); ++i) {
      engine::Item* line = engine::makeLine(corners[i], corners[(i + 1) % corners.size()]);
      if (last) {
        last->next = line;
      } else {
        mate->items = line;
      }
      last = line;
    }
    fold::appendMate(design, mate);
    fold::addMateToFace(face, mate);
    return mate;
  };
  fold::Mate* far = addMate(static_cast<int16_t>(3 - nearSide), false);
  float distance = 0;
  EXPECT_EQ(pickMate(&ws, &view, view.view3d.camera, x, y, 2.0f, &distance), far);
  EXPECT_FLOAT_EQ(distance, 0.0f);
  // The nearer side wins whichever way its outline turns.
  fold::Mate* near = addMate(nearSide, true);
  EXPECT_EQ(pickMate(&ws, &view, view.view3d.camera, x, y, 2.0f, &distance), near);
  EXPECT_EQ(pickMateInView(&ws, &view, x, y, 2.0f), near);
  // Far from any outline: none, and the distance says so.
  EXPECT_EQ(pickMate(&ws, &view, view.view3d.camera, -500, -500, 2.0f, &distance), nullptr);
  EXPECT_FLOAT_EQ(distance, 1e10f);
  // Mates of a hidden design are not picked.
  design->state[fold::kStateHidden] = 1;
  EXPECT_EQ(pickMateInView(&ws, &view, x, y, 2.0f), nullptr);
  design->state[fold::kStateHidden] = 0;

  // The unglue-faces click: nothing away from the mates; an open mate under
  // the position changes nothing; a made one is opened in one undo step.
  EXPECT_EQ(unglueMateAt(&ws, &view, -500, -500, 2.0f), kUnglueNoMate);
  near->state = 0;
  EXPECT_EQ(unglueMateAt(&ws, &view, x, y, 2.0f), kUnglueMateOpen);
  EXPECT_EQ(fold::sceneOf(&ws)->undoSteps, nullptr);
  near->state = 1;
  EXPECT_EQ(unglueMateAt(&ws, &view, x, y, 2.0f), kUnglueMateOpened);
  EXPECT_EQ(near->state, 0);
  EXPECT_EQ(far->state, 1);
  ASSERT_NE(fold::sceneOf(&ws)->undoSteps, nullptr);
  EXPECT_EQ(fold::sceneOf(&ws)->undoSteps->next, nullptr);
  EXPECT_EQ(fold::sceneOf(&ws)->undoRecordingMode, fold::kUndoNotRecording);
}

TEST_F(PickFoldedCarton, WindowRectanglesTouchTheFacesUnderThem) {
  placeCamera(0);
  const engine::Camera& camera = view.view3d.camera;
  const fold::Face* face = design->faces;
  float sx = 0, sy = 0;
  projectToScreen(camera, nullptr, fold::getFaceCentre3D(face), &sx, &sy);
  // A small rectangle round the face's centre holds no vertex but touches
  // (lies inside) the face only when an edge crosses it, or a vertex is in it.
  const engine::BoundingBox around{sx - 400, sx + 400, sy - 400, sy + 400};
  EXPECT_EQ(polygonTouchesRect(camera, face, nullptr, face->frame, around), 1);
  const engine::BoundingBox away{-50, -40, -50, -40};
  EXPECT_EQ(polygonTouchesRect(camera, face, nullptr, face->frame, away), 0);
  // A thin rectangle across the whole window crosses the face's edges.
  const engine::BoundingBox band{-1000, 1000, sy - 0.5f, sy + 0.5f};
  EXPECT_EQ(polygonTouchesRect(camera, face, nullptr, face->frame, band), 1);
}

}  // namespace scene_pick_test
}  // namespace
}  // namespace render
