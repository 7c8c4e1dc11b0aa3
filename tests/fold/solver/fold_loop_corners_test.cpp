// The edge list round a fold group: folds, faces, reference points, panel
// widths, directions and corner codes, worked by hand on a tube of four
// parallel folds.
#include "fold/solver/fold_loop_corners.h"

#include <gtest/gtest.h>

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {
namespace {
namespace fold_loop_corners_test {

// Four upright folds at x = 0, 1, 3 and 4 joining five panels; the slots'
// targets ask for their angles.
class LoopCorners : public ::testing::Test {
 protected:
  LoopCorners() {
    const float xs[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
      folds[i].start = {xs[i], 0};
      folds[i].end = {xs[i], 1};
      folds[i].middle = {xs[i], 0.5f};
      folds[i].direction = {0, 1};
      folds[i].face1 = &panels[i];
      folds[i].face2 = &panels[i + 1];
      targets[i] = FoldTarget{&folds[i], nullptr, nullptr, kTargetRequested, 1.0f + float(i)};
      slots[i] = &targets[i];
    }
  }

  Fold folds[4];
  Face panels[5];
  FoldTarget targets[4];
  FoldTarget* slots[4];
  FoldLoopCorner entries[5];
};

TEST_F(LoopCorners, ATubeRingGivesThePanelWidths) {
  Mate* mate = nullptr;
  ASSERT_TRUE(buildFoldLoopCorners(slots, nullptr, 4, 0, entries, 1, &mate));
  EXPECT_EQ(mate, nullptr);
  const float widths[] = {1, 2, 1, 4};  // the last back to the first fold
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].fold, &folds[i]);
    EXPECT_EQ(entries[i].nextFold, &folds[(i + 1) % 4]);
    EXPECT_FLOAT_EQ(entries[i].sideLength, widths[i]);
    EXPECT_FLOAT_EQ(entries[i].direction.y, 1.0f);
    EXPECT_FLOAT_EQ(entries[i].targetAngle, 1.0f + float(i));
    EXPECT_EQ(entries[i].mirrored, 0);
  }
  // Panels between two folds; the last pair shares none.
  EXPECT_EQ(entries[0].face, &panels[1]);
  EXPECT_EQ(entries[3].face, nullptr);
  // The closing entry is the first again, reached from the far side.
  EXPECT_EQ(entries[4].fold, &folds[0]);
  EXPECT_EQ(entries[4].mirrored, 1);
  const int16_t codes[] = {0, 3, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(entries[i].cornerCode, codes[i]) << i;
}

TEST_F(LoopCorners, StartsAtTheDrivingSlotAndTheFirstCornerWithoutAMate) {
  Mate mate;
  Mate partner;
  mate.partner = &partner;
  partner.partner = &mate;
  mate.state = 1;
  mate.face = &panels[2];
  partner.face = &panels[4];
  mate.anchor = {10, 0};
  partner.anchor = {4, 0};
  targets[1].mate = &mate;
  Mate* last = nullptr;
  // From slot 1: its corner has the mate, so the ring starts at slot 2
  // (entry 1); the mate's face stands for its partner's.
  ASSERT_TRUE(buildFoldLoopCorners(slots, nullptr, 4, 1, entries, 0, &last));
  EXPECT_EQ(last, &mate);
  EXPECT_EQ(entries[0].fold, &folds[1]);
  EXPECT_EQ(entries[0].face, &panels[4]);
  EXPECT_EQ(entries[4].fold, &folds[2]);  // the closing entry
  // The mate's corner lies on the side of the last mate's partner: the ring
  // stays in its own coordinates.
  EXPECT_FLOAT_EQ(entries[0].transform.ox, 0.0f);
  // Every corner mated: no ring.
  for (FoldTarget& t : targets) t.mate = &mate;
  EXPECT_FALSE(buildFoldLoopCorners(slots, nullptr, 4, 0, entries, 0, &last));
}

TEST_F(LoopCorners, MirroredPairsDoubleTheTurnAndMeetAtTheirMiddle) {
  SceneDesign design;
  FoldGroup pair;
  pair.kind = 4;
  pair.foldCount = 2;
  pair.folds[0] = &folds[0];
  pair.folds[1] = &folds[2];
  design.foldGroups = &pair;
  for (Fold& f : folds) f.design = &design;
  targets[0].angle = 2.5f;
  targets[1].angle = -0.5f;
  ASSERT_TRUE(buildFoldLoopCorners(slots, nullptr, 4, 0, entries, 4, nullptr));
  EXPECT_NEAR(entries[0].targetAngle, 2 * (2.5f - 3.1415927f) + 3.1415927f, 1e-6f);
  EXPECT_NEAR(entries[1].targetAngle, 2 * (-0.5f + 3.1415927f) - 3.1415927f, 1e-6f);
  EXPECT_EQ(entries[0].group, &pair);
  EXPECT_FLOAT_EQ(entries[0].referencePoint.x, 1.5f);  // the mean of x = 0 and 3
  EXPECT_EQ(entries[1].group, nullptr);
  design.foldGroups = nullptr;
}

}  // namespace fold_loop_corners_test
}  // namespace
}  // namespace fold
