// Closure fold groups: the angles set from one fold or one angle, worked
// out by hand from the deviation from flat, and the turn into the closure's
// order.
#include "fold/closures/closure_groups.h"

#include <gtest/gtest.h>

#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_groups_test {

constexpr float kPi = 3.14159265f;

// Four flat folds and a record pointing at them. The pointers lead into the same object, so a
// copied Group would still have its record change the first one's folds. The kind is left to each
// test.
struct Group {
  Group() {
    for (size_t i = 0; i < 4; ++i) {
      folds[i].angle = kPi;
      record.folds[i] = &folds[i];
    }
    record.foldCount = 4;
  }
  Fold folds[4];
  FoldGroup record;
};

TEST(ClosureGroups, DeviationFromFlat) {
  // Flat is pi for a positive angle and -pi for a negative one, so -pi / 2 deviates by -pi / 2 +
  // pi = pi / 2.
  EXPECT_NEAR(foldDeviation(kPi / 2), -kPi / 2, 1e-6f);
  EXPECT_NEAR(foldDeviation(-kPi / 2), kPi / 2, 1e-6f);
  EXPECT_NEAR(foldDeviation(kPi), 0.0f, 1e-6f);
}

TEST(ClosureGroups, FoldPairOfAVertexGroup) {
  const float angle = 2.0f;  // deviation 2 - pi
  const float d = 2.0f - kPi;
  {
    Group g;
    g.record.kind = 5;
    // Driven from a fold other than the leader, the leader takes twice the deviation and folds 1
    // and 2 take it once: 2 * 2 - pi = 0.858 and 2.0.
    g.folds[3].angle = angle;  // not the first
    setClosureFoldPair(&g.record, &g.folds[3]);
    EXPECT_NEAR(g.folds[0].angle, kPi + 2 * d, testkit::kRoundingTolerance);
    EXPECT_NEAR(g.folds[1].angle, kPi + d, testkit::kRoundingTolerance);
    EXPECT_NEAR(g.folds[2].angle, kPi + d, testkit::kRoundingTolerance);
    EXPECT_EQ(g.folds[0].hingeSet, 1);
  }
  {
    Group g;
    g.record.kind = 5;
    // Driven from the leader, the ratio runs the other way: it keeps 2.0, folds 1 and 2 get half
    // the deviation, pi + (2 - pi) / 2 = 2.571, and fold 3 stays flat.
    g.folds[0].angle = angle;
    setClosureFoldPair(&g.record, &g.folds[0]);
    EXPECT_NEAR(g.folds[0].angle, angle, testkit::kRoundingTolerance);
    EXPECT_NEAR(g.folds[1].angle, kPi + d / 2, testkit::kRoundingTolerance);
    EXPECT_NEAR(g.folds[2].angle, kPi + d / 2, testkit::kRoundingTolerance);
    EXPECT_NEAR(g.folds[3].angle, kPi, 1e-6f);
  }
  {
    Group g;
    g.record.kind = 2;
    // The driver need not belong to the group. For kind 2 its angle and both values are copied
    // unhalved to folds 0 and 1 alone.
    Fold driver;
    driver.angle = angle;
    driver.valueF = 0.25f;
    driver.valueS = -0.5f;
    setClosureFoldPair(&g.record, &driver);
    for (size_t i : {size_t(0), size_t(1)}) {
      EXPECT_NEAR(g.folds[i].angle, angle, 1e-6f);
      EXPECT_EQ(g.folds[i].valueF, 0.25f);
      EXPECT_EQ(g.folds[i].valueS, -0.5f);
    }
    EXPECT_NEAR(g.folds[2].angle, kPi, 1e-6f);
  }
}

TEST(ClosureGroups, BendAngles) {
  // Half the deviation of 1.0 from flat, not half the angle: about 2.071.
  const float angle = 1.0f, half = kPi + (1.0f - kPi) / 2;
  Group vertex;
  vertex.record.kind = 5;
  setClosureBendAngles(&vertex.record, angle);
  EXPECT_NEAR(vertex.folds[0].angle, angle, 1e-6f);
  EXPECT_NEAR(vertex.folds[1].angle, half, testkit::kRoundingTolerance);
  EXPECT_NEAR(vertex.folds[2].angle, half, testkit::kRoundingTolerance);
  EXPECT_EQ(vertex.folds[2].hingeSet, 1);
  // Without a vertex leader no fold takes the full angle; folds 0 and 1 share it and fold 2 is
  // left untouched.
  Group other;
  other.record.kind = 2;
  setClosureBendAngles(&other.record, angle);
  EXPECT_NEAR(other.folds[0].angle, half, testkit::kRoundingTolerance);
  EXPECT_NEAR(other.folds[1].angle, half, testkit::kRoundingTolerance);
  EXPECT_EQ(other.folds[2].hingeSet, 0);
}

TEST(ClosureGroups, NormalisingTurnsThePanelFoldFirst) {
  SceneDesign design;
  ClosureAnalysis analysis;
  design.closureAnalysis = &analysis;
  Face faces[6];
  analysis.panels = {&faces[0], &faces[1], &faces[2], &faces[3], &faces[4]};
  Group g;
  for (size_t i = 0; i < 4; ++i) g.record.faces[i] = &faces[i];
  g.folds[0].face1 = &faces[0];  // fold 0 does not count
  g.folds[0].face2 = &faces[1];
  // Face 5 is not among the panels, so fold 1 is passed over; fold 2 is the one that joins two
  // panels.
  g.folds[1].face1 = &faces[1];
  g.folds[1].face2 = &faces[5];
  g.folds[2].face1 = &faces[2];
  g.folds[2].face2 = &faces[3];
  normaliseFoldGroup(&design, &g.record);
  EXPECT_EQ(g.record.kind, 11);
  // Folds and faces turn together by two places, keeping their cyclic order: new place i holds old
  // (i + 2) % 4, so place 3 holds fold 1.
  EXPECT_EQ(g.record.folds[0], &g.folds[2]);
  EXPECT_EQ(g.record.folds[3], &g.folds[1]);
  EXPECT_EQ(g.record.faces[0], &faces[2]);
  EXPECT_EQ(g.record.faces[2], &faces[0]);
  // The analysis is a local that is destroyed before the design, so the design must let go of it
  // first.
  design.closureAnalysis = nullptr;
}

}  // namespace closure_groups_test
}  // namespace
}  // namespace fold
