// A tube held by a mate closed by turning its folds: the flap of a strip of
// five unit panels is glued by a mate onto the first panel, and the four
// folds must stand at right angles for the flap's anchor to meet it.
#include "fold/solver/paired_design_alignment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace paired_design_alignment_test {

constexpr float kRight = 1.5707964f;

class PairedDesignAlignment : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(5);
    engine::setIdentity3D(&design->faces->frame);
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      f->nearFace = f->face1;
      f->farFace = f->face2;
    }
    // The flap's mate on panel 5, its partner on panel 1.
    flap = newMate();
    base = newMate();
    flap->design = base->design = design;
    flap->face = faceAt(5);
    base->face = faceAt(1);
    flap->anchor = {4.5f, 0.5f};
    base->anchor = {0.5f, 0.5f};
    base->sideFlag = 1;  // glued face to face: the flap's front on the panel's back
    flap->partner = base;
    base->partner = flap;
    flap->nextInDesign = base;
    design->mates = flap;
  }
  Face* faceAt(int n) {
    Face* f = design->faces;
    for (int i = 1; i < n; ++i) f = f->nextFace;
    return f;
  }
  std::array<PairedCorner, 4> ring(float sign, std::array<float, 4> degrees) {
    std::array<PairedCorner, 4> out{};
    for (int k = 0; k < 4; ++k)
      out[k] = PairedCorner{foldAt(design, k + 1), design, k == 3 ? flap : nullptr,
                            sign * degrees[k] * 0.01745329f};
    return out;
  }
  // The distance between the two anchors in the scene, from the faces'
  // frames.
  float gap() {
    engine::Point3D a, b;
    EXPECT_TRUE(mapFacePointToWorld(design, flap->face, flap->anchor, &a, nullptr));
    EXPECT_TRUE(mapFacePointToWorld(design, base->face, base->anchor, &b, nullptr));
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  }
  SceneDesign* design = nullptr;
  Mate* flap = nullptr;
  Mate* base = nullptr;
};

TEST_F(PairedDesignAlignment, AClosedTubeKeepsItsAnglesAndAnOpenOneIsClosed) {
  // The side the panels turn to: the square closes one way only.
  float sign = 0.0f;
  for (float s : {1.0f, -1.0f}) {
    std::array<PairedCorner, 4> square = ring(s, {90, 90, 90, 90});
    applyPairedAngles(ws(), square, std::vector<SceneDesign*>{design}, nullptr);
    if (gap() < engine::kPointTolerance) sign = s;
  }
  ASSERT_NE(sign, 0.0f);
  const std::vector<SceneDesign*> designs{design};

  std::array<PairedCorner, 4> closed = ring(sign, {90, 90, 90, 90});
  ASSERT_TRUE(alignPairedDesigns(ws(), &closed, designs));
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(closed[k].angle, sign * kRight, 1e-6) << k;
  EXPECT_LT(gap(), engine::kPointTolerance);

  // Two folds off by ten degrees: the gap (about 0.36 to start with) is
  // closed by turning the folds before the mate's.
  std::array<PairedCorner, 4> open = ring(sign, {90, 80, 100, 90});
  applyPairedAngles(ws(), open, designs, nullptr);
  const float before = gap();
  EXPECT_GT(before, 0.1f);
  ASSERT_TRUE(alignPairedDesigns(ws(), &open, designs));
  EXPECT_LT(gap(), engine::kPointTolerance);
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(foldAt(design, k + 1)->angle, open[k].angle) << k;
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(open[k].angle, sign * kRight, engine::kPointToleranceD) << k;
}

TEST_F(PairedDesignAlignment, WithoutAMatedPartnerNothingIsTurned) {
  std::array<PairedCorner, 4> corners = ring(1.0f, {90, 80, 100, 90});
  flap->partner = nullptr;
  EXPECT_FALSE(alignPairedDesigns(ws(), &corners, std::vector<SceneDesign*>{design}));
  EXPECT_FLOAT_EQ(corners[1].angle, 80.0f * 0.01745329f);
  corners[3].mate = nullptr;
  EXPECT_FALSE(alignPairedDesigns(ws(), &corners, std::vector<SceneDesign*>{design}));
}

// Through the fold-angle solver: the tube's flap mate ties it to its
// first panel 0.2 further along than its panels' widths make a square, so
// the quadrilateral's answer does not close it; the alignment does.
TEST_F(PairedDesignAlignment, TheTubeSolverClosesATubeOntoItsFoldLinkedMate) {
  float sign = 0.0f;
  for (float s : {1.0f, -1.0f}) {
    std::array<PairedCorner, 4> square = ring(s, {90, 90, 90, 90});
    applyPairedAngles(ws(), square, std::vector<SceneDesign*>{design}, nullptr);
    if (gap() < engine::kPointTolerance) sign = s;
  }
  ASSERT_NE(sign, 0.0f);
  flap->anchor = {4.7f, 0.5f};
  // The square the quadrilateral gives leaves the anchors 0.2 apart.
  applyPairedAngles(ws(), ring(sign, {90, 90, 90, 90}), std::vector<SceneDesign*>{design}, nullptr);
  EXPECT_NEAR(gap(), 0.2f, engine::kPointTolerance);
  flap->state = base->state = kMateToPartner;
  flap->boundToFold = 1;
  flap->boundFold = foldAt(design, 4);
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) f->angle = kFlatFoldAngle;
  FoldGroup* tube = newFoldGroup();
  tube->kind = 1;
  for (int k = 1; k <= 4; ++k) tube->folds[tube->foldCount++] = foldAt(design, k);
  design->foldGroups = tube;
  FoldSelectionEntry* e = newSelectionEntry();
  e->design = design;
  e->fold = foldAt(design, 1);
  scene().foldSelection = e;
  FoldSolveWork work;
  ASSERT_EQ(calcFoldGroupAngles(ws(), 0, sign * 90.0f, &work), kSolveDone);
  placeSolvedDesigns(ws(), work, design);
  freeFoldSolveWork(&work);
  EXPECT_NEAR(foldAt(design, 1)->angle, sign * kRight, testkit::kRoundingTolerance);
  EXPECT_LT(gap(), engine::kPointTolerance);
}

}  // namespace paired_design_alignment_test
}  // namespace
}  // namespace fold
