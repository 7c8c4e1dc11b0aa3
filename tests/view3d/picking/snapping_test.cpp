// Snapping on the sample carton folded to right angles: at the window point
// of a face corner the vertex snap lands on that corner in 3D (or on the
// fold line's end beside it, half a board away), the point found always
// lies within the tolerance on the screen, the middle of a fold line gives
// that fold, empty space gives nothing, and the scene's box, while shown,
// gives its edge middles and corners; a mesh corner behind a nearer
// surface is hidden unless the view shows wire frames or sees through; a
// shown mate gives its reference point off the board.
#include "view3d/picking/snapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/highlight_list.h"
#include "fold/model/mate.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/design_selection.h"
#include "render/lines/selection_boxes.h"
#include "tests/render/folded_carton.h"
#include "tests/render/mesh_fixture.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/scene_pick.h"

namespace render {
namespace {
namespace snapping_test {

class SnapCarton : public FoldedCarton {};

TEST_F(SnapCarton, AVertexSnapAtACornerLandsOnIt) {
  const engine::Camera& camera = view.view3d.camera;
  int found = 0, tried = 0;
  for (const fold::Face* face = design->faces; face; face = face->nextFace) {
    for (const engine::Item* item = face->outline; item; item = item->next) {
      if (!engine::isPathItem(item)) continue;
      engine::Point3D corner, normal;
      ASSERT_TRUE(fold::mapFacePointToWorld(design, face, engine::curveItemStart(*item), &corner, &normal));
      float sx = 0, sy = 0;
      projectToScreen(camera, nullptr, corner, &sx, &sy);
      const float x = std::round(sx), y = std::round(sy);
      SnapResult r;
      fold::Fold* foldFound = nullptr;
      ++tried;
      // A corner on a fold is also where two faces meet (answer 2).
      const int32_t answer = snap3DPoint(&ws, camera, x, y, 4.0f, kSnapVertex, &r, &foldFound);
      if (answer != kSnapFound && answer != kSnapSpecial) continue;
      float px = 0, py = 0;
      projectToScreen(camera, nullptr, {r.hit.worldX, r.hit.worldY, r.hit.worldZ}, &px, &py);
      EXPECT_LE(std::hypot(px - x, py - y), 4.0f + 1e-3f);
      const float gap = std::hypot(r.hit.worldX - corner.x, r.hit.worldY - corner.y, r.hit.worldZ - corner.z);
      // Another corner may lie under the same pixel; a visible one lies at it.
      if (gap < design->caliper + 0.05f) ++found;
    }
  }
  ASSERT_GT(tried, 8);
  EXPECT_GE(found, tried / 2);
  SnapResult r;
  EXPECT_EQ(snap3DPoint(&ws, camera, -400, -400, 4.0f, kSnapVertex, &r, nullptr), kSnapNothing);
  EXPECT_EQ(snap3DPoint(&ws, camera, -400, -400, 4.0f, kSnapEdgePoint, &r, nullptr), kSnapNothing);
}

TEST_F(SnapCarton, AShownMateGivesItsPointOffTheBoard) {
  const engine::Camera& camera = view.view3d.camera;
  // A face whose centre has nothing else to snap to.
  fold::Face* face = nullptr;
  engine::Point2D centre;
  float x = 0, y = 0;
  for (fold::Face* f = design->faces; f && !face; f = f->nextFace) {
    engine::BoundingBox box;
    engine::itemListBox(f->outline, &box);
    centre = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    projectToScreen(camera, nullptr, fold::getFaceCentre3D(f), &x, &y);
    x = std::round(x);
    y = std::round(y);
    SnapResult none;
    if (snap3DPoint(&ws, camera, x, y, 4.0f, kSnapEdgePoint, &none, nullptr) == kSnapNothing) face = f;
  }
  ASSERT_NE(face, nullptr);
  fold::Mate* mate = fold::newMate();
  mate->kind = 1;
  mate->sideFlag = 2;
  mate->design = design;
  mate->face = face;
  mate->anchor = centre;
  const engine::Point2D c[4] = {{centre.x - 8, centre.y - 8},
                                {centre.x + 8, centre.y - 8},
                                {centre.x + 8, centre.y + 8},
                                {centre.x - 8, centre.y + 8}};
  engine::Item* last = nullptr;
  for (int i = 0; i < 4; ++i) {
    engine::Item* line = engine::makeLine(c[i], c[(i + 1) % 4]);
    (last ? last->next : mate->items) = line;
    last = line;
  }
  fold::appendMate(design, mate);
  fold::addMateToFace(face, mate);
  SnapResult r;
  EXPECT_EQ(snap3DPoint(&ws, camera, x, y, 4.0f, kSnapEdgePoint, &r, nullptr), kSnapNothing);
  scene->showMates = 1;
  fold::Fold* foldFound = nullptr;
  ASSERT_EQ(snap3DPoint(&ws, camera, x, y, 4.0f, kSnapEdgePoint, &r, &foldFound), kSnapFound);
  // Side 2 stands half a caliper off along the flat face's mapped normal,
  // its frame's -z.
  const auto& rot = face->frame.rotation;
  const auto& t = face->frame.translation;
  const float h = -design->caliper / 2;
  const engine::Point3D expected{centre.x * rot[0][0] + centre.y * rot[1][0] + h * rot[2][0] + t.x,
                                 centre.x * rot[0][1] + centre.y * rot[1][1] + h * rot[2][1] + t.y,
                                 centre.x * rot[0][2] + centre.y * rot[1][2] + h * rot[2][2] + t.z};
  EXPECT_NEAR(r.hit.worldX, expected.x, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldY, expected.y, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldZ, expected.z, engine::kPointTolerance);
  EXPECT_EQ(r.design, design);
  EXPECT_EQ(r.face, face);
  EXPECT_EQ(foldFound, nullptr);
  EXPECT_LE(r.nearestDepth, 0.0f);
}

TEST_F(SnapCarton, TheMiddleOfAFoldLineSnapsToThatFold) {
  const engine::Camera& camera = view.view3d.camera;
  int matched = 0, folds = 0;
  for (fold::Fold* f = design->folds; f; f = f->nextFold) {
    if (!f->nearFace || !f->farFace) continue;
    engine::Point3D m, normal;
    ASSERT_TRUE(fold::mapFacePointToWorld(
        design, f->nearFace, {(f->start.x + f->end.x) / 2, (f->start.y + f->end.y) / 2}, &m, &normal));
    float sx = 0, sy = 0;
    projectToScreen(camera, nullptr, m, &sx, &sy);
    SnapResult r;
    fold::Fold* foldFound = nullptr;
    ++folds;
    if (snap3DPoint(&ws, camera, std::round(sx), std::round(sy), 3.0f, kSnapEdgePoint, &r, &foldFound) !=
        kSnapFound)
      continue;
    matched += foldFound == f;
    // The snapped point is the fold line's end or middle on a board surface.
    const float toMiddle = std::hypot(r.hit.worldX - m.x, r.hit.worldY - m.y, r.hit.worldZ - m.z);
    if (foldFound == f) {
      EXPECT_LT(toMiddle, design->caliper + 0.05f);
    }
  }
  ASSERT_GE(folds, 3);
  EXPECT_GE(matched, folds - 1);
}

float distanceToSegment(const engine::Point3D& p, const engine::Point3D& a, const engine::Point3D& b) {
  const engine::Point3D ab = b - a;
  const float len2 = engine::lengthSquared(ab);
  const float t = len2 > 0 ? std::clamp(engine::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return engine::length(p - (a + t * ab));
}

// Where two panels meet at a fold: near the fold line's middle the face
// point is that middle, near an end that end, and in between a point of
// the line under the pointer; in the vertex mode the middle answers 2.
TEST_F(SnapCarton, WhereTwoPanelsMeetTheFacePointLiesOnTheirCommonLine) {
  const engine::Camera& camera = view.view3d.camera;
  int folds = 0, middles = 0, ends = 0, between = 0, vertexMiddles = 0;
  for (fold::Fold* f = design->folds; f; f = f->nextFold) {
    if (!f->nearFace || !f->farFace) continue;
    engine::Point3D a, b, normal;
    ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->start, &a, &normal));
    ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->end, &b, &normal));
    const engine::Point3D m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    const engine::Point3D q{a.x + 0.3f * (b.x - a.x), a.y + 0.3f * (b.y - a.y), a.z + 0.3f * (b.z - a.z)};
    float mx = 0, my = 0, ax = 0, ay = 0, qx = 0, qy = 0, bx = 0, by = 0;
    projectToScreen(camera, nullptr, m, &mx, &my);
    projectToScreen(camera, nullptr, a, &ax, &ay);
    projectToScreen(camera, nullptr, q, &qx, &qy);
    projectToScreen(camera, nullptr, b, &bx, &by);
    if (std::hypot(bx - ax, by - ay) < 40.0f) continue;  // edge-on
    ++folds;
    SnapResult r;
    if (snapToFacePoint(&ws, camera, mx + 1, my, 4.0f, 0.0f, &r) == 1) {
      middles += std::hypot(r.hit.worldX - m.x, r.hit.worldY - m.y, r.hit.worldZ - m.z) < 0.05f;
      EXPECT_EQ(r.start.worldX, r.hit.worldX);
      EXPECT_EQ(r.end.worldZ, r.hit.worldZ);
      EXPECT_NE(r.face, nullptr);
    }
    if (snapToFacePoint(&ws, camera, ax + 1, ay, 4.0f, 0.0f, &r) == 1) {
      ends += std::hypot(r.hit.worldX - a.x, r.hit.worldY - a.y, r.hit.worldZ - a.z) < 0.05f;
    }
    if (snapToFacePoint(&ws, camera, qx, qy + 1, 4.0f, 0.0f, &r) == 1) {
      const engine::Point3D p{r.hit.worldX, r.hit.worldY, r.hit.worldZ};
      float px = 0, py = 0;
      projectToScreen(camera, nullptr, p, &px, &py);
      between += distanceToSegment(p, a, b) < 0.05f && std::hypot(px - qx, py - qy - 1) < 1.5f;
    }
    if (snap3DPoint(&ws, camera, mx + 1, my, 4.0f, kSnapVertex, &r, nullptr) == kSnapSpecial)
      vertexMiddles += std::hypot(r.hit.worldX - m.x, r.hit.worldY - m.y, r.hit.worldZ - m.z) < 0.05f;
  }
  ASSERT_GE(folds, 3);
  EXPECT_GE(middles, folds - 1);
  EXPECT_GE(ends, folds - 1);
  EXPECT_GE(between, folds - 1);
  EXPECT_GE(vertexMiddles, folds - 1);
  SnapResult r;
  EXPECT_EQ(snapToFacePoint(&ws, camera, -400, -400, 4.0f, 0.0f, &r), 0);
  EXPECT_EQ(snapToFacePoint(&ws, camera, 100, 100, 0.0f, 0.0f, &r), 0);
}

// Seen from four sides, a fold line behind a nearer panel gives no face
// point, unless the view shows wire frames; any point answered lies on the
// nearest surface there.
TEST_F(SnapCarton, AFacePointBehindANearerPanelIsNotAnswered) {
  int hidden = 0;
  for (int turn = 0; turn < 4; ++turn) {
    engine::Camera& camera = view.view3d.camera;
    camera.azimuth += 1.5707964f;
    engine::updateCameraEye(&camera);
    engine::updateCameraMatrix(&camera);
    for (fold::Fold* f = design->folds; f; f = f->nextFold) {
      if (!f->nearFace || !f->farFace) continue;
      engine::Point3D a, b, normal;
      ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->start, &a, &normal));
      ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->end, &b, &normal));
      const engine::Point3D m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
      float mx = 0, my = 0;
      const float depth = projectToScreen(camera, nullptr, m, &mx, &my);
      const float surface = surfaceDepthAt(&ws, nullptr, camera, {mx, my}, 0.0f);
      SnapResult r;
      const int32_t answer = snapToFacePoint(&ws, camera, mx, my, 3.0f, 0.0f, &r);
      if (answer == 1) {
        const float there = surfaceDepthAt(&ws, nullptr, camera, {r.hit.screenX, r.hit.screenY}, 1.0f);
        EXPECT_GE(there, r.hit.depth - std::max(1.0f, 2 * design->caliper) - 1e-3f);
      }
      if (surface < depth - std::max(1.0f, 2 * design->caliper)) {
        ++hidden;
        EXPECT_FALSE(answer == 1 &&
                     std::hypot(r.hit.worldX - m.x, r.hit.worldY - m.y, r.hit.worldZ - m.z) < 0.05f);
        scene->wireMode = 1;
        EXPECT_EQ(snapToFacePoint(&ws, camera, mx, my, 3.0f, 0.0f, &r), 1) << "seen in wire frame";
        scene->wireMode = 0;
      }
    }
  }
  EXPECT_GE(hidden, 1);
}

TEST_F(SnapCarton, TheShownSceneBoxGivesItsEdgeMiddlesAndCorners) {
  const engine::Camera& camera = view.view3d.camera;
  engine::Point3D lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const fold::Face* face = design->faces; face; face = face->nextFace) {
    const engine::Point3D c = fold::getFaceCentre3D(face);
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  // A box well clear of the carton's edges.
  scene->sceneBox.min = {lo.x - 40, lo.y - 40, lo.z - 40};
  scene->sceneBox.max = {hi.x + 40, hi.y + 40, hi.z + 40};
  const engine::Point3D corner = scene->sceneBox.min;                     // bottom edge 1 runs
  const engine::Point3D next{scene->sceneBox.max.x, corner.y, corner.z};  // from here to here
  const engine::Point3D middle{(corner.x + next.x) / 2, corner.y, corner.z};
  float mx = 0, my = 0, cx = 0, cy = 0;
  projectToScreen(camera, nullptr, middle, &mx, &my);
  projectToScreen(camera, nullptr, corner, &cx, &cy);

  SnapResult r;
  EXPECT_EQ(snapToBoxEdges(&ws, camera, mx, my + 1, 3.0f, &r), 0);  // the box is not shown
  scene->boundingBoxOn = 1;
  EXPECT_EQ(snapToBoxEdges(&ws, camera, mx, my + 1, 0.0f, &r), 0);
  ASSERT_EQ(snapToBoxEdges(&ws, camera, mx, my + 1, 3.0f, &r), 1);
  EXPECT_NEAR(r.hit.worldX, middle.x, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldY, middle.y, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldZ, middle.z, engine::kPointTolerance);
  EXPECT_NEAR(r.start.worldX, corner.x, engine::kPointTolerance);
  EXPECT_NEAR(r.end.worldX, next.x, engine::kPointTolerance);

  EXPECT_EQ(snap3DPoint(&ws, camera, mx, my + 1, 3.0f, kSnapEdgePoint, &r, nullptr), kSnapBoxEdge);
  ASSERT_EQ(snap3DPoint(&ws, camera, cx + 1, cy, 3.0f, kSnapVertex, &r, nullptr), kSnapSpecial);
  EXPECT_NEAR(r.hit.worldX, corner.x, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldY, corner.y, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldZ, corner.z, engine::kPointTolerance);
  scene->boundingBoxOn = 0;
  EXPECT_EQ(snap3DPoint(&ws, camera, mx, my + 1, 3.0f, kSnapEdgePoint, &r, nullptr), kSnapNothing);
}

// A design whose box is shown is snapped to by its box's edges, and the
// answer names the design; hidden again, the box is gone.
TEST_F(SnapCarton, AShownDesignBoxGivesItsEdgesAndItsDesign) {
  const engine::Camera& camera = view.view3d.camera;
  engine::Box3D box;
  fold::getDesignExtents(&ws, design, design, false, nullptr, &box);
  const engine::Point3D corner{box.min.x, box.max.y, box.max.z};  // top edge from here
  const engine::Point3D next{box.max.x, box.max.y, box.max.z};    // to here
  const engine::Point3D middle{(corner.x + next.x) / 2, corner.y, corner.z};
  float mx = 0, my = 0;
  projectToScreen(camera, nullptr, middle, &mx, &my);
  SnapResult r;
  design->displayFlag = 1;
  ASSERT_EQ(snapToBoxEdges(&ws, camera, mx, my + 1, 3.0f, &r), 1);
  EXPECT_EQ(r.design, design);
  EXPECT_NEAR(r.hit.worldX, middle.x, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldY, middle.y, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldZ, middle.z, engine::kPointTolerance);
  design->displayFlag = 0;
  EXPECT_EQ(snapToBoxEdges(&ws, camera, mx, my + 1, 3.0f, &r), 0);
}

// The box round the design selection is snapped to while something is
// selected: its reference points in the listed order, its edges.
TEST_F(SnapCarton, TheSelectionBoxGivesItsEdgesAndReferencePoints) {
  const engine::Box3D unit{{0, 0, 0}, {2, 4, 6}};
  const std::array<engine::Point3D, kBoxReferencePoints> p = boxReferencePoints(unit);
  const engine::Point3D expected[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 4, 0},
                                      {1, 4, 0}, {0, 4, 0}, {0, 2, 0}, {0, 0, 3}, {2, 0, 3},
                                      {2, 4, 3}, {0, 4, 3}, {0, 0, 6}, {1, 0, 6}, {2, 0, 6},
                                      {2, 2, 6}, {2, 4, 6}, {1, 4, 6}, {0, 4, 6}, {0, 2, 6}};
  for (size_t k = 0; k < p.size(); ++k) {
    EXPECT_EQ(p[k].x, expected[k].x) << k;
    EXPECT_EQ(p[k].y, expected[k].y) << k;
    EXPECT_EQ(p[k].z, expected[k].z) << k;
  }

  const engine::Camera& camera = view.view3d.camera;
  fold::setDesignSelection(&ws, design);
  engine::Box3D box;
  ASSERT_TRUE(designSelectionBox(&ws, &box));
  // The middle of the upright edge at the maximum corner.
  const engine::Point3D top = box.max, bottom{box.max.x, box.max.y, box.min.z};
  const engine::Point3D middle{top.x, top.y, (top.z + bottom.z) / 2};
  float mx = 0, my = 0;
  projectToScreen(camera, nullptr, middle, &mx, &my);
  SnapResult r;
  const int32_t answer = snapToBoxEdges(&ws, camera, mx + 1, my, 3.0f, &r);
  ASSERT_EQ(answer, 1);
  EXPECT_NEAR(r.hit.worldX, middle.x, engine::kPointTolerance);
  EXPECT_NEAR(r.hit.worldZ, middle.z, engine::kPointTolerance);
  ASSERT_EQ(snap3DPoint(&ws, camera, mx + 1, my, 3.0f, kSnapVertex, &r, nullptr), kSnapSpecial);
  EXPECT_NEAR(r.hit.worldZ, middle.z, engine::kPointTolerance);
  fold::setDesignSelection(&ws, nullptr);
  EXPECT_EQ(snapToBoxEdges(&ws, camera, mx + 1, my, 3.0f, &r), 0);
}

TEST_F(SnapCarton, AMeshCornerBehindANearerSurfaceIsHiddenUnlessSeenThrough) {
  engine::Camera& camera = view.view3d.camera;
  const auto& r = camera.viewFrame.rotation;
  const engine::Point3D right{r[0][0], r[1][0], r[2][0]}, up{r[0][2], r[1][2], r[2][2]};
  engine::Point3D sight = camera.target - camera.eye;
  engine::normalize3D(&sight);
  const float perPixel = 2 * std::tan(camera.fieldOfView / 2) * camera.distance / camera.pictureHeight;
  // Squares across the line of sight half-way to the eye: the nearer one 40
  // pixels wide, the other 16 wide and 10 units behind it, its lower left
  // corner 12 pixels inside the nearer one.
  const auto square = [&](float towardEye, float half, float shiftPixels) {
    const float k = camera.distance / 2 + towardEye;
    const engine::Point3D c{camera.target.x - k * sight.x, camera.target.y - k * sight.y,
                            camera.target.z - k * sight.z};
    std::vector<render_test::Vec> corners;
    for (const auto& [a, b] :
         {std::pair{-1.f, -1.f}, std::pair{1.f, -1.f}, std::pair{1.f, 1.f}, std::pair{-1.f, 1.f}}) {
      const float u = (a * half + shiftPixels) * perPixel, v = (b * half + shiftPixels) * perPixel;
      corners.push_back(
          {c.x + u * right.x + v * up.x, c.y + u * right.y + v * up.y, c.z + u * right.z + v * up.z});
    }
    return render_test::makeMesh(corners, {{0, 1, 2, 3}});
  };
  fold::SolidModel* model = render_test::makeModel({square(10.0f, 20.0f, 0.0f), square(0.0f, 8.0f, 0.0f)});
  model->twoSided = 1;
  fold::SceneDesign* solid = fold::newDesign3D();
  fold::appendSceneDesign(&ws, solid);
  solid->solidModel = model;
  const float* back = model->meshes->nextMesh->vertices;  // its first corner: lower left
  const engine::Point3D corner{back[0], back[1], back[2]};
  float cx = 0, cy = 0;
  projectToScreen(camera, nullptr, corner, &cx, &cy);

  SnapResult result;
  EXPECT_EQ(snap3DPoint(&ws, camera, cx + 1, cy, 3.0f, kSnapVertex, &result, nullptr), kSnapNothing);
  for (int through : {0, 1}) {
    scene->wireMode = through ? 0 : 1;
    camera.transparencyMode = through ? 1 : 0;
    ASSERT_EQ(snap3DPoint(&ws, camera, cx + 1, cy, 3.0f, kSnapVertex, &result, nullptr), kSnapFound)
        << through;
    EXPECT_NEAR(result.hit.worldX, corner.x, engine::kPointTolerance);
    EXPECT_NEAR(result.hit.worldY, corner.y, engine::kPointTolerance);
    EXPECT_NEAR(result.hit.worldZ, corner.z, engine::kPointTolerance);
    EXPECT_EQ(result.design, solid);
    EXPECT_EQ(result.face, nullptr);
  }
  solid->solidModel = nullptr;
  fold::freeSolidModel(&model);
}

}  // namespace snapping_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace snapping_test {

// The faces under the pointer become the hover list, nearest first, while
// the scene keeps one; without one nothing is made.
TEST_F(SnapCarton, TheHoverListFollowsThePointerWhileKept) {
  const engine::Camera& camera = view.view3d.camera;
  fold::Face* face = design->faces->nextFace;
  float x = 0, y = 0;
  (void)projectToScreen(camera, nullptr, fold::getFaceCentre3D(face), &x, &y);
  SnapResult r;
  (void)snap3DPoint(&ws, camera, x, y, 3.0f, kSnapEdgePoint, &r, nullptr);
  EXPECT_EQ(scene->hovers, nullptr);

  (void)fold::appendHighlightEntry(&scene->hovers, design, design->faces);  // an old entry
  (void)snap3DPoint(&ws, camera, x, y, 3.0f, kSnapEdgePoint, &r, nullptr);
  ASSERT_NE(scene->hovers, nullptr);
  EXPECT_EQ(scene->hoverCurrent, scene->hovers);
  // Every face listed lies under the pointer: the face is one of them, and
  // their depths there ascend.
  bool listed = false;
  float previous = -1e30f;
  for (const fold::HighlightEntry* e = scene->hovers; e; e = e->next) {
    listed = listed || e->face == face;
    engine::Point3D normal;
    engine::Point2D onFace;
    ASSERT_LT(facePointAtViewPosition(camera, design, e->face, x, y, &normal, &onFace), 1.0f);
    engine::Point3D p;
    ASSERT_TRUE(fold::mapFacePointToWorld(design, e->face, onFace, &p, &normal));
    float sx = 0, sy = 0;
    const float depth = projectToScreen(camera, nullptr, p, &sx, &sy);
    EXPECT_GE(depth, previous - 0.5f);
    previous = depth;
    if (!e->next) EXPECT_EQ(scene->hoverLast, e);
  }
  EXPECT_TRUE(listed);

  // Away from the carton the list empties.
  refreshSnapHover(&ws, camera, -400, -400, 3.0f);
  EXPECT_EQ(scene->hovers, nullptr);
  EXPECT_EQ(scene->hoverCurrent, nullptr);
}

}  // namespace snapping_test
}  // namespace
}  // namespace render
