// The change-fold solver: the angle helpers against values worked out by
// hand, and on the sample carton the one-fold solve against a brute-force
// scan of the fold's angle (the distance between the two references'
// middles it leaves is the least the scan finds); failures leave every
// fold angle and face placement as it was and drop the undo step.
#include "view3d/tools/change_fold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "fold/creases/fold_stack.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/fold_selection.h"
#include "testkit/expect_geometry.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"

namespace render {
namespace {
namespace change_fold_test {

constexpr float kPi = 3.1415927f;

TEST(ChangeFoldAngles, SafeAcosAnswersForAnyCosine) {
  const struct {
    float x, angle;
  } cases[] = {{1.0f, 0.0f}, {0.0f, kPi / 2}, {-1.0f, kPi}, {0.5f, 1.0471976f}, {1.5f, 0.0f}, {-2.0f, kPi}};
  for (const auto& c : cases) EXPECT_NEAR(safeAcos(c.x), c.angle, testkit::kRoundingTolerance) << c.x;
}

TEST(ChangeFoldAngles, RotateAboutAxisTurnsRightHanded) {
  engine::Point3D out;
  rotateAboutAxis({2, 1, 5}, {1, 1, 0}, {0, 0, 1}, kPi / 2, &out);  // (1, 0) about (1, 1) -> (0, 1) about it
  EXPECT_NEAR(out.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(out.y, 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(out.z, 5.0f, testkit::kRoundingTolerance);
  rotateAboutAxis({0, 1, 0}, {0, 0, 0}, {1, 0, 0}, kPi, &out);
  EXPECT_NEAR(out.y, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(out.z, 0.0f, testkit::kRoundingTolerance);
}

TEST(ChangeFoldAngles, OneFoldVariesOnlyTheFirstAngle) {
  ChangeFoldSolver s;
  s.firstAxisPoint = {0, 0, 0};
  s.firstAxis = {0, 0, 1};
  s.firstPoint = {1, 0, 0};
  s.secondPoint = {0, 1, 0};
  s.firstCandidates = {-kPi / 2, kPi, kPi / 2, 0.0f};
  s.secondCandidates = {1.0f, 2.0f, 3.0f, 0.5f};   // not looked at with one fold
  EXPECT_NEAR(bestRotationPair(&s), 0.0f, 1e-6f);  // the last examined
  EXPECT_NEAR(s.bestFirst, kPi / 2, 1e-6f);
  EXPECT_FLOAT_EQ(s.bestSecond, 0.0f);
  EXPECT_NEAR(s.bestScore, 1.0f + 0.01f * kPi / 2,
              testkit::kRoundingTolerance);  // distance 0, penalty 0.01 x angle
  // The reversed axis reports the angle negated; an equal score keeps the first.
  ChangeFoldSolver r = s;
  r.bestScore = 1e11f;
  r.negateFirst = true;
  bestRotationPair(&r);
  EXPECT_NEAR(r.bestFirst, -kPi / 2, 1e-6f);
}

class ChangeFoldCarton : public FoldedCarton {
 protected:
  void placeAll() {
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder)
      fold::placeFaceAcrossFold(&ws, design, f);
  }

  std::vector<engine::Frame3D> frames() const {
    std::vector<engine::Frame3D> out;
    for (const fold::Face* face = design->faces; face; face = face->nextFace) out.push_back(face->frame);
    return out;
  }

  static bool sameFrame(const engine::Frame3D& a, const engine::Frame3D& b) {
    for (int i = 0; i < 12; ++i)
      if (!(std::fabs(engine::frameValue(a, i) - engine::frameValue(b, i)) < 1e-5f)) return false;
    return true;
  }

  // A fold with a face it does not move lying off its axis; the picks set
  // for the one-fold tool with references parallel to the fold's axis
  // through the two faces' centres.
  bool setUpOneFold(FoldToolPicks* picks) {
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      if (!f->nearFace || !f->farFace) continue;
      const std::vector<engine::Frame3D> before = frames();
      const float angle = f->angle;
      f->angle = angle + 0.3f;
      placeAll();
      const std::vector<engine::Frame3D> moved = frames();
      f->angle = angle;
      placeAll();
      engine::Point3D s, e, normal;
      if (!fold::mapFacePointToWorld(design, f->nearFace, f->start, &s, &normal) ||
          !fold::mapFacePointToWorld(design, f->nearFace, f->end, &e, &normal))
        continue;
      engine::Point3D d = e - s;
      engine::normalize3D(&d);
      int i = 0;
      for (fold::Face* face = design->faces; face; face = face->nextFace, ++i) {
        if (face == f->nearFace || !sameFrame(before[i], moved[i])) continue;
        if (sameFrame(before[static_cast<size_t>(faceIndex(f->farFace))],
                      moved[static_cast<size_t>(faceIndex(f->farFace))]))
          break;
        const engine::Point3D p = fold::getFaceCentre3D(face), q = fold::getFaceCentre3D(f->farFace);
        *picks = FoldToolPicks{};
        picks->toolKind = 1;
        picks->currentPoint = 3;
        picks->firstDesign = picks->secondDesign = design;
        picks->firstFace = face;
        picks->secondFace = f->farFace;
        picks->foldDesigns[0] = design;
        picks->folds[0] = f;
        picks->firstA = p;
        picks->firstB = {p.x + 10 * d.x, p.y + 10 * d.y, p.z + 10 * d.z};
        picks->secondA = q;
        picks->secondB = {q.x + 10 * d.x, q.y + 10 * d.y, q.z + 10 * d.z};
        return true;
      }
    }
    return false;
  }

  int faceIndex(const fold::Face* face) const {
    int i = 0;
    for (const fold::Face* f = design->faces; f; f = f->nextFace, ++i)
      if (f == face) return i;
    return -1;
  }

  // The distance of the references' middles with the references carried by
  // their faces from the placement the picks were made in.
  struct Local {
    engine::Point3D a1, b1, a2, b2;
  };
  static Local localOf(const FoldToolPicks& p) {
    Local l;
    engine::inverseTransformPoint3D(p.firstA, p.firstFace->frame, &l.a1);
    engine::inverseTransformPoint3D(p.firstB, p.firstFace->frame, &l.b1);
    engine::inverseTransformPoint3D(p.secondA, p.secondFace->frame, &l.a2);
    engine::inverseTransformPoint3D(p.secondB, p.secondFace->frame, &l.b2);
    return l;
  }
  static float middleGap(const FoldToolPicks& p, const Local& l) {
    engine::Point3D a1, b1, a2, b2;
    engine::transformPoint3D(l.a1, p.firstFace->frame, &a1);
    engine::transformPoint3D(l.b1, p.firstFace->frame, &b1);
    engine::transformPoint3D(l.a2, p.secondFace->frame, &a2);
    engine::transformPoint3D(l.b2, p.secondFace->frame, &b2);
    return std::hypot((a1.x + b1.x - a2.x - b2.x) / 2, (a1.y + b1.y - a2.y - b2.y) / 2,
                      (a1.z + b1.z - a2.z - b2.z) / 2);
  }
};

TEST_F(ChangeFoldCarton, OneFoldBringsTheReferencesAsCloseAsAnyAngleCan) {
  FoldToolPicks picks;
  ASSERT_TRUE(setUpOneFold(&picks));
  const Local local = localOf(picks);
  fold::Fold* f = picks.folds[0];
  const float original = f->angle;
  // The scan, by setting the angle and placing the faces.
  float bestGap = 1e30f, bestAngle = 0.0f;
  for (int k = -1570; k <= 1570; ++k) {
    f->angle = k * 0.002f;
    placeAll();
    const float gap = middleGap(picks, local);
    if (gap < bestGap) {
      bestGap = gap;
      bestAngle = f->angle;
    }
  }
  f->angle = original;
  placeAll();

  EXPECT_EQ(changeFoldApply(&ws, &view, picks), kChangeFoldDone);
  EXPECT_NEAR(middleGap(picks, local), bestGap, 0.01f);
  EXPECT_NEAR(std::remainder(f->angle - bestAngle, 2 * kPi), 0.0f, engine::kPointTolerance);
  EXPECT_NE(scene->undoSteps, nullptr);
  EXPECT_EQ(scene->undoRecordingMode, 0);
}

TEST_F(ChangeFoldCarton, FailuresLeaveTheFoldsAndDropTheUndoStep) {
  FoldToolPicks picks;
  ASSERT_TRUE(setUpOneFold(&picks));
  fold::Fold* f = picks.folds[0];
  std::vector<fold::Fold*> parallel;  // two folds whose axes are parallel
  for (fold::Fold* a = design->foldOrder; a && parallel.empty(); a = a->nextInOrder)
    for (fold::Fold* b = a->nextInOrder; b; b = b->nextInOrder) {
      const engine::Point2D u = a->end - a->start;
      const engine::Point2D v = b->end - b->start;
      if (std::fabs(u.x * v.y - u.y * v.x) < 1e-3f * std::hypot(u.x, u.y) * std::hypot(v.x, v.y) &&
          a->farFace && b->farFace) {
        parallel = {a, b};
        break;
      }
    }
  ASSERT_EQ(parallel.size(), 2u);

  const auto expectUnchanged = [&](const char* what) {
    const std::vector<engine::Frame3D> framesBefore = frames();
    std::vector<float> angles;
    for (fold::Fold* g = design->foldOrder; g; g = g->nextInOrder) angles.push_back(g->angle);
    return [this, framesBefore, angles, what]() {
      size_t i = 0;
      for (fold::Fold* g = design->foldOrder; g; g = g->nextInOrder, ++i)
        EXPECT_EQ(g->angle, angles[i]) << what;
      const std::vector<engine::Frame3D> after = frames();
      for (size_t k = 0; k < after.size(); ++k)
        EXPECT_TRUE(sameFrame(after[k], framesBefore[k])) << what << " face " << k;
      EXPECT_EQ(scene->undoSteps, nullptr) << what;
      EXPECT_EQ(scene->undoRecordingMode, 0) << what;
    };
  };

  FoldToolPicks few = picks;
  few.currentPoint = 2;
  std::function<void()> check = expectUnchanged("too few picks");
  EXPECT_EQ(changeFoldApply(&ws, &view, few), kChangeFoldTooFewPicks);
  check();

  // The second reference along the fold's own line.
  FoldToolPicks along = picks;
  engine::Point3D normal;
  ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->start, &along.firstA, &normal));
  ASSERT_TRUE(fold::mapFacePointToWorld(design, f->nearFace, f->end, &along.firstB, &normal));
  along.firstFace = f->nearFace;
  check = expectUnchanged("reference along the axis");
  EXPECT_EQ(changeFoldApply(&ws, &view, along), kChangeFoldParallel);
  check();

  // Two folds with parallel axes.
  FoldToolPicks two = picks;
  two.toolKind = kTwoFoldTool;
  two.currentPoint = 4;
  two.folds = {parallel[0], parallel[1]};
  two.foldDesigns = {design, design};
  check = expectUnchanged("parallel axes");
  EXPECT_EQ(changeFoldApply(&ws, &view, two), kChangeFoldParallel);
  check();

  // A second reference on a design the folds do not join.
  FoldToolPicks other = picks;
  fold::SceneDesign stranger;
  other.secondDesign = &stranger;
  check = expectUnchanged("not joined");
  EXPECT_EQ(changeFoldApply(&ws, &view, other), kChangeFoldNotJoined);
  check();
}

TEST_F(ChangeFoldCarton, ToolPicksStoreFoldsAndReferenceEdges) {
  const engine::Camera& camera = view.view3d.camera;
  FoldToolPicks picks;
  EXPECT_EQ(setFoldToolPoint(&ws, &view, &picks, 0, 2, 10, 10, 3.0f), kToolPointOnly);
  EXPECT_EQ(picks.currentPoint, 2);
  EXPECT_EQ(setFoldToolPoint(&ws, &view, &picks, 1, 1, -400, -400, 3.0f), kToolNoSnap);
  EXPECT_EQ(setFoldToolPoint(&ws, &view, &picks, 1, 2, -400, -400, 3.0f), kToolNoFold);
  EXPECT_EQ(picks.folds[0], nullptr);

  // The fold under the middle of its line.
  fold::Fold* stored = nullptr;
  float fx = 0, fy = 0;
  for (fold::Fold* f = design->foldOrder; f && !stored; f = f->nextInOrder) {
    engine::Point3D m, normal;
    if (!f->farFace ||
        !fold::mapFacePointToWorld(design, f->nearFace,
                                   {(f->start.x + f->end.x) / 2, (f->start.y + f->end.y) / 2}, &m, &normal))
      continue;
    projectToScreen(camera, nullptr, m, &fx, &fy);
    if (setFoldToolPoint(&ws, &view, &picks, 1, 2, fx, fy, 3.0f) == kToolPickStored) stored = picks.folds[0];
  }
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(picks.foldDesigns[0], design);
  EXPECT_EQ(picks.currentPoint, 2);
  stored->locked = 1;
  EXPECT_EQ(setFoldToolPoint(&ws, &view, &picks, 1, 2, fx, fy, 3.0f), kToolFoldLocked);
  stored->locked = 0;

  // A point pick at a face corner stores an edge of a face through it.
  int edges = 0;
  for (const fold::Face* face = design->faces; face && !edges; face = face->nextFace) {
    engine::Point3D c = fold::getFaceCentre3D(face);
    float sx = 0, sy = 0;
    projectToScreen(camera, nullptr, c, &sx, &sy);
    for (float dx = -40; dx <= 40 && !edges; dx += 4) {
      if (setFoldToolPoint(&ws, &view, &picks, 1, 1, sx + dx, sy, 3.0f) != kToolPickStored) continue;
      ++edges;
      ASSERT_NE(picks.firstFace, nullptr);
      EXPECT_EQ(picks.firstDesign, design);
      // The position lies within the tolerance of the stored edge on the screen.
      float ax = 0, ay = 0, bx = 0, by = 0;
      projectToScreen(camera, nullptr, picks.firstA, &ax, &ay);
      projectToScreen(camera, nullptr, picks.firstB, &bx, &by);
      const float len = std::hypot(bx - ax, by - ay);
      ASSERT_GT(len, 0.5f);
      const float across = std::fabs((bx - ax) * (sy - ay) - (by - ay) * (sx + dx - ax)) / len;
      EXPECT_LT(across, 3.0f + 1e-3f);
      EXPECT_EQ(picks.currentPoint, 1);
    }
  }
  EXPECT_EQ(edges, 1);
}

}  // namespace change_fold_test
}  // namespace
}  // namespace render

namespace render {
namespace {
namespace change_fold_test {

std::vector<fold::Fold*> listOf(fold::Fold* f) {
  std::vector<fold::Fold*> out;
  for (; f; f = f->nextFold) out.push_back(f);
  return out;
}

// A refold takes the fold and the folds the walk reaches beyond it off the
// design's list, in walk order, once; the list comes back in its order.
// Turning a fold through the tool places the faces as a whole placement
// would and leaves the list and an empty fold selection.
TEST_F(ChangeFoldCarton, ARefoldWalksBeyondTheFoldAndTheListComesBack) {
  fold::Fold* turned = nullptr;
  for (fold::Fold* f = design->folds; f && !turned; f = f->nextFold)
    if (f->nearFace && f->farFace && f->broken == fold::kTreeFold) turned = f;
  ASSERT_NE(turned, nullptr);
  const std::vector<fold::Fold*> before = listOf(design->folds);
  design->foldStack = nullptr;

  ASSERT_EQ(fold::toggleSelectedFold(scene, design, turned), fold::kFoldAdded);
  RefoldRecord saved;
  refoldSelectedDesigns(&ws, &saved);
  const std::vector<fold::Fold*> walked = listOf(design->foldStack), rest = listOf(design->folds);
  ASSERT_GE(walked.size(), 2u) << "the walk goes on beyond the fold";
  EXPECT_EQ(walked.front(), turned);
  EXPECT_EQ(walked.size() + rest.size(), before.size());
  EXPECT_EQ(std::find(rest.begin(), rest.end(), turned), rest.end());
  // Each walked fold starts on a face an earlier one reached.
  std::vector<const fold::Face*> reached{turned->farFace};
  for (size_t k = 1; k < walked.size(); ++k) {
    EXPECT_NE(std::find(reached.begin(), reached.end(), walked[k]->nearFace), reached.end()) << k;
    reached.push_back(walked[k]->farFace);
  }
  EXPECT_EQ(std::find(reached.begin(), reached.end(), turned->nearFace), reached.end());
  ASSERT_EQ(saved.size(), 1u);
  refoldSelectedDesigns(&ws, &saved);  // already walked: nothing more
  EXPECT_EQ(listOf(design->foldStack).size(), walked.size());
  EXPECT_EQ(saved.size(), 1u);
  restoreRefoldedDesigns(&saved);
  EXPECT_EQ(listOf(design->folds), before);
  EXPECT_EQ(design->foldStack, nullptr);
  EXPECT_TRUE(saved.empty());

  FoldToolPicks picks;
  picks.toolKind = 1;
  picks.folds[0] = turned;
  picks.foldDesigns[0] = design;
  const float angle = turned->angle - 0.4f;
  applyFoldToolAngle(&ws, picks, angle, 0.0f);
  EXPECT_NEAR(turned->angle, angle, testkit::kRoundingTolerance);
  EXPECT_EQ(listOf(design->folds), before);
  EXPECT_EQ(scene->foldSelection, nullptr);
  const std::vector<engine::Frame3D> placed = frames();
  placeAll();
  const std::vector<engine::Frame3D> again = frames();
  ASSERT_EQ(placed.size(), again.size());
  for (size_t k = 0; k < placed.size(); ++k) EXPECT_TRUE(sameFrame(placed[k], again[k])) << k;
}

}  // namespace change_fold_test
}  // namespace
}  // namespace render
