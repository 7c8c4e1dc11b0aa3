// Folding an analysed closure: the flap bends, the flaps following the main
// fold, the hinge folds and their reset, and lining a fold group up with a
// set of slots.
#include "fold/closures/closure_folding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_folding_test {

constexpr float kPi = kFlatFoldAngle;

class ClosureFolding : public testing::SceneFixture {
 protected:
  // A design of five faces in a row with an analysis whose flap i is the
  // face i + 1 across fold i + 1.
  SceneDesign* analysedDesign() {
    SceneDesign* d = addDesign(5);
    ClosureAnalysis* r = d->closureAnalysis = newClosureAnalysis();
    Face* face = d->faces->nextFace;
    for (int i = 0; i < kClosureFlaps; ++i, face = face->nextFace) {
      r->flaps[i].face = face;
      r->flaps[i].fold = foldAt(d, i + 1);
    }
    return d;
  }
};

TEST_F(ClosureFolding, FlapAngleBendsTheFaceOrTurnsTheFold) {
  SceneDesign* d = analysedDesign();
  ClosureAnalysis* r = d->closureAnalysis;
  Fold hinge;
  ensureCurveParams(r->flaps[0].face);
  r->flaps[0].hingeFold = &hinge;
  ensureCurveParams(r->flaps[1].face);
  r->flaps[1].pieceLength = 10.0f;

  setClosureFlapAngle(d, 5.0f, 0, 0.4f);  // with a hinge: the first bend only
  EXPECT_FLOAT_EQ(r->flaps[0].face->curveParams->part1Angle, kPi - 0.4f);
  EXPECT_FLOAT_EQ(r->flaps[0].face->curveParams->part2Angle, kPi);
  EXPECT_FLOAT_EQ(hinge.angle, 0.0f);

  // Without a hinge the bend is split by d = 0.9 past the stored length,
  // else max(0.6, length x 0.9 / stored length).
  const struct {
    float length, share;
  } cases[] = {{12.0f, 0.9f}, {10.0f, 0.9f}, {8.0f, 0.72f}, {5.0f, 0.6f}};
  for (const auto& c : cases) {
    setClosureFlapAngle(d, c.length, 1, 1.0f);
    EXPECT_NEAR(r->flaps[1].face->curveParams->part1Angle, kPi - c.share, 1e-6) << c.length;
    EXPECT_NEAR(r->flaps[1].face->curveParams->part2Angle, kPi - (1.0f - c.share), 1e-6) << c.length;
  }

  setClosureFlapAngle(d, 5.0f, 2, 0.3f);  // a face that does not bend: its fold turns
  EXPECT_FLOAT_EQ(r->flaps[2].fold->angle, kPi - 0.3f);
  setClosureFlapAngle(d, 5.0f, 4, 0.3f);  // no such flap
}

TEST_F(ClosureFolding, FlapsFollowTheMainFoldFromSeventyDegrees) {
  SceneDesign* d = analysedDesign();
  ClosureAnalysis* r = d->closureAnalysis;
  r->flapValue = 0.8f;
  for (ClosureFlap& flap : r->flaps) flap.pieceMaximum = 2.0f;
  r->flaps[3].pieceKind = 3;
  ensureCurveParams(r->flaps[3].face);
  Fold main;
  main.design = d;
  FoldGroup group;
  group.folds[0] = &main;

  const struct {
    float degrees, factor;
  } cases[] = {{60.0f, 0.0f}, {80.0f, 0.5f}, {90.0f, 1.0f}, {150.0f, 1.0f}};
  for (const auto& c : cases) {
    main.angle = c.degrees * kPi / 180.0f;
    adaptClosureFlaps(ws(), &group);
    EXPECT_NEAR(r->flaps[0].fold->valueF, 2.0f * c.factor, testkit::kRoundingTolerance) << c.degrees;
    EXPECT_NEAR(r->flaps[0].fold->valueS, -2.0f * c.factor, testkit::kRoundingTolerance) << c.degrees;
    EXPECT_NEAR(r->flaps[3].face->curveParams->part1Angle, kPi - 0.8f * c.factor, testkit::kRoundingTolerance)
        << c.degrees;
    EXPECT_NEAR(r->flaps[3].face->curveParams->part2Angle, -(kPi - 0.8f * c.factor),
                testkit::kRoundingTolerance)
        << c.degrees;
  }
  EXPECT_EQ(r->hingeFlag, 1);
}

TEST_F(ClosureFolding, HingeFoldsAreFoldedAndPutBack) {
  SceneDesign* d = analysedDesign();
  ClosureAnalysis* r = d->closureAnalysis;
  Fold* hinge = foldAt(d, 1);
  float spread = 0.0f;
  // A fold no group holds goes to the angle itself.
  EXPECT_EQ(foldHingeTo(ws(), d, hinge, nullptr, 90.0f, &spread), 1);
  EXPECT_NEAR(hinge->angle, kPi / 2, testkit::kRoundingTolerance);
  EXPECT_EQ(spread, kNoHingeSpread);

  // The spread of the last kind-2 group's four folds.
  FoldGroup* group = newFoldGroup();
  group->kind = 2;
  for (int i = 0; i < 4; ++i) group->folds[i] = foldAt(d, i + 1);
  foldAt(d, 3)->angle = 2.0f;
  d->foldGroups = group;
  (void)foldHingeTo(ws(), d, nullptr, nullptr, 90.0f, &spread);
  EXPECT_NEAR(spread, kPi - kPi / 2, testkit::kRoundingTolerance);
  d->foldGroups = nullptr;
  freeFoldGroup(&group);

  r->flaps[0].hingeFold = hinge;
  resetClosureHinges(ws(), d);  // the hinge flag is clear
  EXPECT_NEAR(hinge->angle, kPi / 2, testkit::kRoundingTolerance);
  r->hingeFlag = 1;
  resetClosureHinges(ws(), d);
  EXPECT_FLOAT_EQ(hinge->angle, kPi);
}

TEST(ClosureSlots, TheGroupIsTurnedToTheFirstSlot) {
  Face faces[4];
  Fold folds[4];
  FoldGroup group;
  for (int i = 0; i < 4; ++i) {
    group.faces[i] = &faces[i];
    group.folds[i] = &folds[i];
    folds[i].angle = 0.5f * float(i + 1);
  }
  std::array<Face*, 4> slots{&faces[2], nullptr, nullptr, nullptr};
  std::array<Fold*, 4> slotFolds{&folds[2], nullptr, nullptr, nullptr};
  std::array<float, 4> values{};
  EXPECT_EQ(rotateClosureSlots(group, &slots, &slotFolds, &values), 2);
  EXPECT_EQ(slots, (std::array<Face*, 4>{&faces[2], &faces[3], &faces[0], &faces[1]}));
  EXPECT_EQ(slotFolds[1], &folds[3]);
  EXPECT_EQ(values, (std::array<float, 4>{1.5f, 2.0f, 0.5f, 1.0f}));

  Face stranger;
  slots = {&stranger, nullptr, nullptr, nullptr};
  EXPECT_EQ(rotateClosureSlots(group, &slots, &slotFolds, &values), -1);
  EXPECT_EQ(slots[1], nullptr);
}

}  // namespace closure_folding_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace closure_folding_test {

TEST(PartlySolvedGroup, KeptAnglesAndHalfAnglesOfPairs) {
  DesignListPtr design{newDesign3D()};
  Fold folds[4];
  Fold partner, third;
  FoldGroup closing;
  closing.kind = 2;
  for (int i = 0; i < 4; ++i) {
    closing.folds[i] = &folds[i];
    folds[i].angle = 0.1f;
  }
  // A mirrored pair led by fold 0 and a vertex group led by fold 1.
  FoldGroup mirrored, vertex;
  mirrored.kind = 3;
  mirrored.folds = {&folds[0], &partner};
  vertex.kind = 5;
  vertex.folds = {&folds[1], &partner, &third};
  design->foldGroups = &mirrored;
  mirrored.next = &vertex;
  const float kept[] = {2.0f, -2.0f, 1.0f, 3.0f};
  restorePartlySolvedGroup(design.get(), &closing, kept, 4);
  design->foldGroups = nullptr;
  // Fold 0: B = 2, C = (2 - pi) / 2 + pi; the mirrored pair both C. Fold 1
  // (later): B = -2, C = (-2 + pi) / 2 - pi; the vertex leader B, the others C.
  EXPECT_NEAR(folds[0].angle, (2.0f - kPi) / 2 + kPi, 1e-6);
  EXPECT_NEAR(folds[1].angle, -2.0f, 1e-6);
  EXPECT_NEAR(partner.angle, (-2.0f + kPi) / 2 - kPi, 1e-6);
  EXPECT_NEAR(third.angle, (-2.0f + kPi) / 2 - kPi, 1e-6);
  EXPECT_FLOAT_EQ(folds[2].angle, 1.0f);
  EXPECT_FLOAT_EQ(folds[3].angle, 3.0f);
  EXPECT_EQ(third.solveFlag, 1);
  EXPECT_EQ(folds[2].solveFlag, 0);
}

TEST_F(ClosureFolding, TheMateFoldGoesToAQuarterTurnOrItsCreasesAngle) {
  SceneDesign* d = addDesign(3);
  Fold* fold = foldAt(d, 1);
  FoldGroup group;
  group.kind = 2;
  fold->angle = -2.5f;
  EXPECT_EQ(solveMateFoldTo(ws(), &group, fold, 1), 1);
  EXPECT_NEAR(fold->angle, -kPi / 2, testkit::kRoundingTolerance);
  fold->presetAngle = 1.0f;
  EXPECT_EQ(solveMateFoldTo(ws(), &group, fold, 2), 1);
  EXPECT_NEAR(fold->angle, 1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(solveMateFoldTo(ws(), &group, nullptr, 1), 0);
}

TEST_F(ClosureFolding, AMatesGroupIsFoldedAgainFromItsMiddleFold) {
  // A kind-2 group of four folds across five faces: the fold nearest the
  // middle of its faces' box (x 0 to 4: the second fold, at x = 2) is
  // folded again to its angle, and the solver brings the group with it.
  SceneDesign* d = addDesign(5);
  FoldGroup* group = newFoldGroup();
  group->kind = 2;
  group->foldCount = 4;
  group->faceCount = 4;
  Face* face = d->faces;
  for (int i = 0; i < 4; ++i, face = face->nextFace) {
    group->folds[i] = foldAt(d, i + 1);
    group->faces[i] = face;
  }
  d->foldGroups = group;
  foldAt(d, 2)->angle = 2.0f;
  Mate mate;
  EXPECT_EQ(refoldMateGroup(ws(), d, &mate), 0);  // no group
  mate.foldGroupLinks[0] = group;
  EXPECT_EQ(refoldMateGroup(ws(), d, &mate), 1);
  EXPECT_NEAR(foldAt(d, 2)->angle, 2.0f, testkit::kRoundingTolerance);
  for (int n : {1, 3, 4}) EXPECT_GT(std::fabs(foldAt(d, n)->angle - kPi), 0.1f) << n;
  group->kind = 11;
  EXPECT_EQ(refoldMateGroup(ws(), d, &mate), 0);
}

}  // namespace closure_folding_test
}  // namespace
}  // namespace fold
