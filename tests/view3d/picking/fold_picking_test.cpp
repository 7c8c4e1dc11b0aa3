// Folds picked on the sample carton folded to right angles: the fold under
// the window point of its line's middle is found and toggled in and out of
// the fold selection with its group, a rectangle around a fold line toggles
// it unless the fold is locked against picking; the bend angle of a ratio
// and the sorted snap candidate list are checked against values worked out
// by hand.
#include "view3d/picking/fold_picking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "fold/extents/scene_extents.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_selection.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/fold_selection.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/scene_pick.h"
#include "fold/model/display_services.h"

namespace render {
namespace {
namespace fold_picking_test {

constexpr float kPi = 3.1415927f;

class FoldPickCarton : public FoldedCarton {
 protected:
  // The window point of the middle of the fold line on its near face.
  void foldMiddle(const fold::Fold* f, int32_t* x, int32_t* y) const {
    engine::Point3D p;
    engine::transformPoint2DTo3D({(f->start.x + f->end.x) / 2, (f->start.y + f->end.y) / 2},
                                 f->nearFace->frame, &p);
    float sx = 0, sy = 0;
    projectToScreen(view.view3d.camera, nullptr, p, &sx, &sy);
    *x = static_cast<int32_t>(std::lround(sx));
    *y = static_cast<int32_t>(std::lround(sy));
  }

  std::vector<fold::Fold*> pickableFolds() const {
    std::vector<fold::Fold*> out;
    for (fold::Fold* f = design->folds; f; f = f->nextFold)
      if (fold::foldIsPickable(f) && f->farFace) out.push_back(f);
    return out;
  }

  // A fold whose middle is picked as itself with a tolerance of 3 pixels.
  fold::Fold* isolatedFold(int32_t* x, int32_t* y) const {
    for (fold::Fold* f : pickableFolds()) {
      foldMiddle(f, x, y);
      fold::SceneDesign* d = nullptr;
      fold::Fold* picked = nullptr;
      pickFold(const_cast<engine::EngineContext*>(&ws), view.view3d.camera, *x, *y, 3.0f, 0.0f, false, &d,
               &picked);
      if (picked == f) return f;
    }
    return nullptr;
  }
};

TEST_F(FoldPickCarton, TheMiddleOfEachFoldLinePicksThatFold) {
  const std::vector<fold::Fold*> folds = pickableFolds();
  ASSERT_GE(folds.size(), 3u);
  int found = 0;
  for (fold::Fold* f : folds) {
    int32_t x = 0, y = 0;
    foldMiddle(f, &x, &y);
    fold::SceneDesign* d = nullptr;
    fold::Fold* picked = nullptr;
    pickFold(&ws, view.view3d.camera, x, y, 3.0f, 0.0f, false, &d, &picked);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(d, design);
    // Rounding to whole pixels keeps the picked line within a pixel.
    float depth = 0, world = 0;
    EXPECT_LT(foldScreenDistance(view.view3d.camera, x, y, design, picked, &depth, &world), 1.0f);
    found += picked == f;
  }
  EXPECT_GE(found, static_cast<int>(folds.size()) - 1);
  // Far from every fold and with nothing under the point: nothing.
  fold::SceneDesign* d = design;
  fold::Fold* picked = folds[0];
  pickFold(&ws, view.view3d.camera, -500, -500, 3.0f, 0.0f, false, &d, &picked);
  EXPECT_EQ(picked, nullptr);
  EXPECT_EQ(d, nullptr);
}

TEST_F(FoldPickCarton, ClicksToggleTheFoldAndReadItsAngle) {
  int32_t x = 0, y = 0;
  fold::Fold* f = isolatedFold(&x, &y);
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(selectedFoldAngle(*scene), 0.0f);
  float angle = -1;
  EXPECT_EQ(foldAngleAt(&ws, &view, x, y, 3.0f, &angle), 1);
  EXPECT_NEAR(angle, 90.0f, testkit::kChainedTolerance);

  EXPECT_EQ(toggleFoldAt(&ws, &view, x, y, 3.0f, false), fold::kFoldAdded);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, f));
  EXPECT_NEAR(selectedFoldAngle(*scene), 90.0f, testkit::kChainedTolerance);
  f->reversed = 1;
  EXPECT_NEAR(selectedFoldAngle(*scene), -90.0f, testkit::kChainedTolerance);
  f->reversed = 0;
  EXPECT_EQ(toggleFoldAt(&ws, &view, x, y, 3.0f, false), fold::kFoldRemoved);
  EXPECT_EQ(scene->foldSelection, nullptr);
  EXPECT_EQ(foldAngleAt(&ws, &view, -500, -500, 3.0f, &angle), 0);
  EXPECT_FLOAT_EQ(angle, 0.0f);
  EXPECT_EQ(toggleFoldAt(&ws, &view, -500, -500, 3.0f, false), fold::kFoldToggleNone);
}

TEST_F(FoldPickCarton, AFoldGroupIsToggledAsAWholeAndItsFirstFoldGivesTheAngle) {
  int32_t x = 0, y = 0;
  fold::Fold* f = isolatedFold(&x, &y);
  ASSERT_NE(f, nullptr);
  fold::Fold* other = nullptr;
  for (fold::Fold* g : pickableFolds())
    if (g != f) other = g;
  ASSERT_NE(other, nullptr);
  fold::setFoldAngle(&ws, design, other, kPi / 3, false);  // 60 degrees
  fold::FoldGroup* group = fold::newFoldGroup();
  group->kind = 4;  // a mirrored pair: its folds move together
  group->foldCount = 2;
  group->folds[0] = other;
  group->folds[1] = f;
  group->next = design->foldGroups;
  design->foldGroups = group;

  EXPECT_EQ(toggleFoldAt(&ws, &view, x, y, 3.0f, false), fold::kFoldAdded);
  EXPECT_EQ(fold::selectedFoldCount(*scene), 2);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, other));
  EXPECT_NEAR(selectedFoldAngle(*scene), 60.0f, testkit::kChainedTolerance);
  // Taking the other member out by itself, then clicking the fold again:
  // each fold of the set flips in the group's order (the other member in,
  // the fold out: the last answer counts).
  EXPECT_EQ(fold::toggleSelectedFold(scene, design, other), fold::kFoldRemoved);
  EXPECT_EQ(toggleFoldAt(&ws, &view, x, y, 3.0f, false), fold::kFoldRemoved);
  EXPECT_EQ(fold::selectedFoldCount(*scene), 1);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, other));
  EXPECT_EQ(toggleFoldAt(&ws, &view, x, y, 3.0f, false), fold::kFoldAdded);
  EXPECT_EQ(fold::selectedFoldCount(*scene), 1);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, f));
}

TEST_F(FoldPickCarton, ARectangleTogglesCrossedFoldsButNotLockedOnes) {
  int32_t x = 0, y = 0;
  fold::Fold* f = isolatedFold(&x, &y);
  ASSERT_NE(f, nullptr);
  // A rectangle of 2 pixels round the line's middle meets only lines that
  // pass within 2 pixels of it; a click there picked f, so f is among them.
  EXPECT_EQ(selectFoldsInRect(&ws, &view, x - 2, y - 2, x + 2, y + 2, false), fold::kFoldAdded);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, f));
  EXPECT_EQ(selectFoldsInRect(&ws, &view, x + 2, y + 2, x - 2, y - 2, false), fold::kFoldRemoved);
  EXPECT_EQ(scene->foldSelection, nullptr);

  for (fold::Fold* g = design->folds; g; g = g->nextFold) g->noPick = 1;
  EXPECT_EQ(selectFoldsInRect(&ws, &view, x - 2, y - 2, x + 2, y + 2, false), fold::kFoldToggleNone);
  EXPECT_EQ(scene->foldSelection, nullptr);
  // Nothing under an empty corner of the window.
  for (fold::Fold* g = design->folds; g; g = g->nextFold) g->noPick = 0;
  EXPECT_EQ(selectFoldsInRect(&ws, &view, -600, -600, -590, -590, true), fold::kFoldToggleNone);
}

TEST_F(FoldPickCarton, AClickOnAFaceAwayFromEveryLineTakesAFoldOfThatFace) {
  int clicked = 0;
  for (fold::Face* face = design->faces; face; face = face->nextFace) {
    float sx = 0, sy = 0;
    projectToScreen(view.view3d.camera, nullptr, fold::getFaceCentre3D(face), &sx, &sy);
    const int32_t x = static_cast<int32_t>(std::lround(sx)), y = static_cast<int32_t>(std::lround(sy));
    fold::Face* picked = nullptr;
    if (pickSceneDesign(&ws, &view, x, y, 0.5f, nullptr, &picked, nullptr, nullptr) != design) continue;
    fold::SceneDesign* d = nullptr;
    fold::Fold* line = nullptr;
    pickFold(&ws, view.view3d.camera, x, y, 0.5f, 0.0f, false, &d, &line);
    if (line) continue;  // a fold line passes under the centre
    ++clicked;
    ASSERT_EQ(toggleFoldAt(&ws, &view, x, y, 0.5f, false), fold::kFoldAdded);
    const fold::Fold* taken = scene->foldSelection->fold;
    EXPECT_TRUE(taken->nearFace == picked || taken->farFace == picked);
    // The taken fold is the nearest bordering fold, or the face's own
    // (near-side) fold when that is within three times the nearest.
    float nearest = 1e30f, own = 1e30f;
    for (fold::Fold* f = design->folds; f; f = f->nextFold) {
      if (!fold::foldIsPickable(f) || (f->nearFace != picked && f->farFace != picked)) continue;
      float depth = 0, world = 0;
      const float dist = foldScreenDistance(view.view3d.camera, x, y, design, f, &depth, &world);
      nearest = std::min(nearest, dist);
      if (f->nearFace == picked) own = std::min(own, dist);
    }
    float depth = 0, world = 0;
    const float takenDistance = foldScreenDistance(view.view3d.camera, x, y, design, taken, &depth, &world);
    EXPECT_TRUE(takenDistance == nearest ||
                (taken->nearFace == picked && takenDistance == own && own < 3 * nearest));
    ASSERT_EQ(toggleFoldAt(&ws, &view, x, y, 0.5f, false), fold::kFoldRemoved);
  }
  EXPECT_GE(clicked, 1);
}

TEST(BendAngleForRatio, FollowsTheBendLengthPerRadian) {
  struct Case {
    float length, ratio, angle;
  } cases[] = {
      {10.0f, 0.0f, kPi},             // no ratio: flat
      {10.0f, 0.004f, kPi},           // below 0.005 counts as none
      {0.001f, 5.0f, 3.124139f},      // no bend length: 179 degrees
      {10.0f, 5.0f, kPi - 2.0f},      // 2 radians of bend
      {10.0f, 1.0f, 0.0f},            // more than pi of bend stops at 0
      {10.0f, -5.0f, 2.0f - kPi},     // the other way
      {10.0f, -1.0f, -1.745329e-7f},  // never reaches 0 from below
  };
  for (const Case& c : cases)
    EXPECT_NEAR(bendAngleForRatio(c.length, c.ratio), c.angle, 1e-6f) << c.length << " / " << c.ratio;
}

// Parts of 10, 15 and 15 along the bend, at angles 2.0, -2.5 and pi.
TEST(BendPanelRatio, IsTheChosenPartsLengthPerRadianOfBend) {
  struct Case {
    int16_t regions;
    float ratio;
    float length;
  };
  const Case cases[] = {
      {1, 10.0f / (kPi - 2.0f), 10.0f},  // the lowest bit chooses
      {1 | 4, 10.0f / (kPi - 2.0f), 10.0f},
      {2, -15.0f / (kPi - 2.5f), 15.0f},  // a negative angle bends the other way
      {4, 0.0f, 15.0f},                   // unbent
  };
  for (const Case& c : cases) {
    fold::Scene3D scene;
    fold::Face* face = fold::newFace();
    face->curveData = fold::newFaceCurve();
    face->curveData->axis.span = 40.0f;
    fold::ensureCurveParams(face);
    *face->curveParams = fold::CurveParams{10.0f, 25.0f, 2.0f, -2.5f, kPi};
    fold::appendBendSelection(nullptr, face, &scene.bendSelection)->regions = c.regions;
    float length = -1.0f;
    EXPECT_NEAR(bendPanelRatio(nullptr, scene, &length), c.ratio, testkit::kComputedTolerance) << c.regions;
    EXPECT_FLOAT_EQ(length, c.length);
    fold::freeBendSelection(fold::DisplayReleaseServices{}, &scene.bendSelection);
    fold::freeFace(&face);
  }
  fold::Scene3D empty;
  float length = -1.0f;
  EXPECT_EQ(bendPanelRatio(nullptr, empty, &length), 0.0f);
  EXPECT_EQ(length, 0.0f);
}

PickHit hitAt(float distance, float x, float depth = 5.0f) {
  PickHit h;
  h.distance = distance;
  h.depth = depth;
  h.worldX = x;
  return h;
}

TEST(InsertPickCandidate, KeepsTheTenNearestSortedWithoutDuplicates) {
  SnapResult list[kMaxSnapCandidates];
  int32_t count = 0;
  float nearest = kPickMiss;
  const PickHit none;
  // Distances 10, 9, ..., 1 at world x 10, 20, ...
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(insertPickCandidate(hitAt(10.0f - i, 10.0f * (i + 1), 20.0f - i), none, none, list, &count,
                                  &nearest, nullptr, nullptr),
              0);
  EXPECT_EQ(count, 10);
  EXPECT_FLOAT_EQ(nearest, 11.0f);
  // Farther than all of a full list: dropped.
  EXPECT_EQ(insertPickCandidate(hitAt(11.0f, 500.0f), none, none, list, &count, &nearest, nullptr, nullptr),
            -1);
  // The same point as an entry (within 0.005): dropped.
  EXPECT_EQ(insertPickCandidate(hitAt(0.5f, 30.004f), none, none, list, &count, &nearest, nullptr, nullptr),
            -1);
  // A nearer one at 0 pushes the farthest (distance 10) out and sorts first.
  EXPECT_EQ(insertPickCandidate(hitAt(0.0f, 700.0f), none, none, list, &count, &nearest, nullptr, nullptr),
            0);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(list[0].state, 2);
  EXPECT_EQ(list[1].state, 1);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(list[i].hit.distance, static_cast<float>(i)) << i;
  // Equal distances keep the earlier entry first.
  EXPECT_EQ(insertPickCandidate(hitAt(3.0f, 900.0f), none, none, list, &count, &nearest, nullptr, nullptr),
            4);
  EXPECT_FLOAT_EQ(list[3].hit.worldX, 80.0f);
}

}  // namespace fold_picking_test
}  // namespace
}  // namespace render
