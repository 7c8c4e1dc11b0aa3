// Gable-top carton services on hand-made tops: the coupling after a solver
// pass, the glue update and saved style, the twisted gable panels and the
// erection's driving folds and angles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_services.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/trace_sink.h"
#include "fold/solver/fold_solve_work.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace milk_top_services_test {

constexpr float kDeg = 0.01745329f;

class MilkTop : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(14);
    block = newFiveFoldClosureData();
    block->blockType = kMilkCartonBlock;
    block->nMilkVuvo = 1;
    design->fiveFoldClosure = block;
  }
  // A group of the design holding the given folds (appended to its list).
  FoldGroup* group(int32_t kind, std::initializer_list<int> folds) {
    FoldGroup* g = newFoldGroup();
    g->kind = kind;
    for (int n : folds) g->folds[static_cast<size_t>(g->foldCount++)] = fold(n);
    FoldGroup** slot = &design->foldGroups;
    while (*slot) slot = &(*slot)->next;
    *slot = g;
    return g;
  }
  Fold* fold(int n) const { return foldAt(design, n); }
  MilkCartonTop& top() { return block->vuvo[0]; }

  SceneDesign* design = nullptr;
  FiveFoldClosureData* block = nullptr;
};

// ---- Coupling

TEST_F(MilkTop, SolvedFoldAngleMovesItsTargetOnlyBeyondTheTolerance) {
  FoldSolveWork work{};
  allocateFoldSolveWork(&work, 4, 1);
  work.targets[0] = FoldTarget{fold(1), design, nullptr, kTargetRequested, 1.0f};
  work.targets[1] = FoldTarget{fold(1), design, nullptr, kTargetRequested, 1.0f};
  work.targetCount = 2;
  fold(1)->angle = 1.0f;
  setSolvedFoldAngle(&work, fold(1), 1.0f + 0.5e-5f);
  EXPECT_FLOAT_EQ(fold(1)->angle, 1.0f);
  EXPECT_FLOAT_EQ(work.targets[1].angle, 1.0f);
  setSolvedFoldAngle(&work, fold(1), 1.2f);
  EXPECT_FLOAT_EQ(fold(1)->angle, 1.2f);
  EXPECT_FLOAT_EQ(work.targets[1].angle, 1.2f);  // the last entry of the fold
  EXPECT_FLOAT_EQ(work.targets[0].angle, 1.0f);
  setSolvedFoldAngle(&work, fold(2), 0.5f);  // not in the list: only the fold
  EXPECT_FLOAT_EQ(fold(2)->angle, 0.5f);
  freeFoldSolveWork(&work);
}

TEST_F(MilkTop, SkippedAndFarCornersRollAgainstEachOther) {
  // Corner groups: side folds (roleIndexB 1) 1 at the skipped corner 0 and
  // 2 at the far corner 3.
  for (int k = 0; k < 4; ++k)
    top().cornerGroup[static_cast<size_t>(k)] = group(kMilkCornerGroup, {k + 3, k + 1});
  for (FoldGroup* g : top().cornerGroup) g->roleIndexB = 1;
  top().cornerGroup[3]->folds[1] = fold(2);
  top().skipCorner = 0;
  top().farCorner = 3;
  top().qTopFour = 1;
  top().glueLimitSide = 70.0f;
  struct Case {
    float farDegrees;
    float t;
    uint8_t closing;
  };
  // t = 1 - (c - 70) / (160 - 70), at most 0.7; closing while 70 + 25 > c.
  for (const Case& c : {Case{100, 1.0f - 30.0f / 90.0f, 0}, Case{90, 0.7f, 1}, Case{70, 0.7f, 1}}) {
    SCOPED_TRACE(c.farDegrees);
    fold(2)->angle = c.farDegrees * kDeg;
    coupleMilkCartonVuvo(ws(), design, 5, nullptr, nullptr);
    EXPECT_NEAR(fold(1)->layerOffset, -c.t, testkit::kRoundingTolerance);
    EXPECT_NEAR(fold(1)->layerDepth, c.t, testkit::kRoundingTolerance);
    EXPECT_NEAR(fold(2)->layerOffset, c.t, testkit::kRoundingTolerance);
    EXPECT_NEAR(fold(2)->layerDepth, -c.t, testkit::kRoundingTolerance);
    EXPECT_EQ(top().qClosing, c.closing);
  }
  // A top whose flag is negative is left alone, its closing flag too.
  fold(1)->layerOffset = 0.0f;
  const int32_t skip = -1;
  coupleMilkCartonVuvo(ws(), design, 5, nullptr, &skip);
  EXPECT_EQ(fold(1)->layerOffset, 0.0f);
  EXPECT_EQ(top().qClosing, 1);
}

TEST_F(MilkTop, ParallelPairsAndTheTiedMidGroupFollow) {
  top().skipCorner = 0;  // no corner groups and no upper corners: no rolling
  top().farCorner = 1;
  top().parFolds = {fold(1), fold(2), fold(3), fold(4)};
  fold(1)->angle = 2.0f;
  fold(3)->angle = 2.5f;
  struct Case {
    int16_t pairs;
    float second, fourth;
  };
  for (const Case& c : {Case{0, 3.1415927f, 3.1415927f}, Case{2, 2.0f, 3.1415927f}, Case{4, 2.0f, 2.5f}}) {
    SCOPED_TRACE(c.pairs);
    fold(2)->angle = fold(4)->angle = kFlatFoldAngle;
    top().nParFolds = c.pairs;
    coupleMilkCartonVuvo(ws(), design, 5, nullptr, nullptr);
    EXPECT_FLOAT_EQ(fold(2)->angle, c.second);
    EXPECT_FLOAT_EQ(fold(4)->angle, c.fourth);
  }
  // Mid group 0 holds a parallel fold with a partner: it is tied and takes
  // the angles of mid group 1, fold by fold.
  top().nParFolds = 2;
  top().midGroup[0] = group(kMilkMidGroup, {5, 1, 6, 7, 8});
  top().midGroup[1] = group(kMilkMidGroup, {9, 10, 11, 5, 5});
  fold(9)->angle = 0.3f;
  fold(11)->angle = 0.9f;
  coupleMilkCartonVuvo(ws(), design, 5, nullptr, nullptr);
  EXPECT_EQ(top().tiedMidGroup, 0);
  EXPECT_EQ(top().freeMidGroup, 1);
  EXPECT_FLOAT_EQ(fold(5)->angle, 0.3f);
  EXPECT_FLOAT_EQ(fold(6)->angle, 0.9f);
}

TEST_F(MilkTop, MidGroupOrderAndTopOfAGroup) {
  top().parFolds = {fold(1), fold(2), nullptr, nullptr};
  top().nParFolds = 2;
  orderMilkTopMidGroups(&top());
  EXPECT_EQ(top().tiedMidGroup, -1);  // no mid groups: both none
  EXPECT_EQ(top().freeMidGroup, -1);
  top().midGroup[0] = group(kMilkMidGroup, {3, 4});
  top().midGroup[1] = group(kMilkMidGroup, {5, 2});
  orderMilkTopMidGroups(&top());
  EXPECT_EQ(top().tiedMidGroup, 1);
  EXPECT_EQ(top().freeMidGroup, 0);

  // An upper-corner group holding the partner of mid group 1's parallel
  // fold at slot 1: roleIndexB 1, roleIndexC 2, roleIndexA 3.
  FoldGroup* upper = group(kMilkTopFourGroup, {6, 1, 7, 8});
  // The length of fold 8's line items (the fixture's folds have none).
  EXPECT_FLOAT_EQ(matchMidGroupFold(&top(), upper), 0.0f);
  EXPECT_EQ(upper->roleIndexB, 1);
  EXPECT_EQ(upper->roleIndexC, 2);
  EXPECT_EQ(upper->roleIndexA, 3);

  block->nMilkVuvo = 2;
  block->vuvo[1].cornerGroup[2] = upper;
  EXPECT_EQ(milkTopOfGroup(design, upper), 1);
  EXPECT_EQ(milkTopOfGroup(design, top().midGroup[0]), 0);
}

// ---- Glue update and saved style

TEST_F(MilkTop, GlueUpdateFollowsTheGlueMate) {
  design->fiveFoldClosure = nullptr;
  EXPECT_FALSE(updateMilkCartonGlue(ws(), design));
  block->blockType = 9;
  design->fiveFoldClosure = block;
  EXPECT_FALSE(updateMilkCartonGlue(ws(), design));
  EXPECT_EQ(block->closures[0].closureType, 0u);

  block->blockType = kMilkCartonBlock;
  block->closures[0].qMated = 1;
  EXPECT_TRUE(updateMilkCartonGlue(ws(), design));  // no closure data: not glued
  EXPECT_EQ(block->closures[0].closureType, 12u);
  EXPECT_EQ(block->closures[0].qMated, 0);

  // A glue mate already made is not connected again.
  auto* data = newBlock<ClosureData>();
  design->closureData = data;
  Mate* glue = newMate();
  glue->state = 1;
  glue->slotCount = 3;
  data->qgluemate = glue;
  EXPECT_TRUE(updateMilkCartonGlue(ws(), design));
  EXPECT_EQ(block->closures[0].qMated, 1);
  EXPECT_EQ(glue->slotCount, 3);
  EXPECT_EQ(glue->partner, nullptr);
  design->closureData = nullptr;
  freeMate(&glue);
  freeBuffer(&data);
}

TEST_F(MilkTop, SavedStyleIsReadWhenItExists) {
  engine::WorkspacePtr source = engine::makeWorkspace(engine::engineServices());
  for (const char* name : {"FOLDA.", "FOLDA.D2.", "FOLDA.D2.STYLE"})
    engine::defineVariable(&source->variables.store, engine::engineStatus().statusCode, name);
  ASSERT_EQ(engine::setNumberVariable(&source->variables.store, engine::engineStatus().statusCode,
                                      "FOLDA.D2.STYLE", 2.0f),
            1);
  design->state[kStateClosureStyle] = 5;
  readDesignStyle(ws(), source.get(), "FOLDA.D1.", design);
  EXPECT_EQ(design->state[kStateClosureStyle], 5);
  readDesignStyle(ws(), source.get(), "FOLDA.D2.", design);
  EXPECT_EQ(design->state[kStateClosureStyle], 2);
}

// ---- Twisted gable panels

class GableTwist : public MilkTop {
 protected:
  void SetUp() override {
    MilkTop::SetUp();
    // The upper-corner group's side fold 1 (faces 1 | 2) and corner fold 2
    // (2 | 3) share panel face 2; fold 12 (2 | 4) closes it.
    Fold* closing = fold(11);
    closing->face1 = faceAt(2);
    closing->face2 = faceAt(4);
    FoldGroup* g = group(kMilkTopFourGroup, {1, 5, 2, 6});
    g->roleIndexB = 0;
    g->roleIndexC = 2;
    top().topFourGroup[0] = g;
    top().qTopFour = 1;
    top().glueLimitMain = 93.0f;
    block->qOrthogonal = 1;
    for (int n : {1, 2, 11}) fold(n)->kind = 5;
  }
  Face* faceAt(int n) const {
    Face* f = design->faces;
    for (int i = 1; f && i < n; ++i) f = f->nextFace;
    return f;
  }
  std::array<int16_t, 3> kinds(SceneDesign* d) const {
    return {foldAt(d, 1)->kind, foldAt(d, 2)->kind, foldAt(d, 11)->kind};
  }
};

TEST_F(GableTwist, SquaredSingleTopTwistsItsPanel) {
  setGableTwistedFolds(ws(), design);
  EXPECT_EQ(faceAt(2)->curved, 1);
  EXPECT_EQ(kinds(design), (std::array<int16_t, 3>{6, 8, 7}));
  // Twisted already: the state matches and nothing changes.
  fold(1)->kind = 5;
  setGableTwistedFolds(ws(), design);
  EXPECT_EQ(fold(1)->kind, 5);
}

TEST_F(GableTwist, TopNotWantingTheTwistIsMadePlain) {
  for (const char* name : {"glue limit of 92", "a copy in the scene"}) {
    SCOPED_TRACE(name);
    top().glueLimitMain = 93.0f;
    if (std::string(name) == "glue limit of 92") {
      top().glueLimitMain = 92.0f;
    } else {
      addDesign(12)->masterDesign = design;
    }
    faceAt(2)->curved = 0;
    setGableTwistedFolds(ws(), design);
    EXPECT_EQ(faceAt(2)->curved, 0);
    EXPECT_EQ(kinds(design), (std::array<int16_t, 3>{0, 0, 0}));
    for (int n : {1, 2, 11}) fold(n)->kind = 5;
  }
}

TEST_F(GableTwist, FoldKindsInCopiesNeedAMaster) {
  design->masterDesign = nullptr;
  setFoldKindInCopies(ws(), design, fold(1), 6);
  EXPECT_EQ(fold(1)->kind, 5);
  design->masterDesign = design;
  SceneDesign* copy = addDesign(12);
  copy->masterDesign = design;
  setFoldKindInCopies(ws(), design, fold(1), 6);
  EXPECT_EQ(fold(1)->kind, 6);
  EXPECT_EQ(foldAt(copy, 1)->kind, 6);
}

TEST_F(GableTwist, SquareStateFromKind2GroupsAndFromTheCornerFold) {
  FoldGroup* loop = group(2, {7, 8, 9, 10});
  for (int n : {7, 8, 9, 10}) fold(n)->angle = 91.4f * kDeg;
  block->qOrthogonal = 0;
  updateMilkOrthogonal(ws(), design);
  EXPECT_EQ(block->qOrthogonal, 1);
  loop->folds[3]->angle = 91.6f * kDeg;
  updateMilkOrthogonal(ws(), design);
  EXPECT_EQ(block->qOrthogonal, 0);

  // The first fold of a corner group at 89.6 degrees squares the top only
  // with a linked glue mate.
  group(kMilkCornerGroup, {3, 4});
  EXPECT_FALSE(onClosureFoldAngle(ws(), design, fold(4), 89.6f));
  EXPECT_TRUE(onClosureFoldAngle(ws(), design, fold(3), 89.6f));
  EXPECT_EQ(block->qOrthogonal, 0);
  auto* data = newBlock<ClosureData>();
  design->closureData = data;
  Mate* glue = newMate();
  glue->state = 1;
  data->qgluemate = glue;
  EXPECT_TRUE(onClosureFoldAngle(ws(), design, fold(3), 89.6f));
  EXPECT_EQ(block->qOrthogonal, 1);
  EXPECT_EQ(kinds(design), (std::array<int16_t, 3>{6, 8, 7}));  // and the panel twists
  design->closureData = nullptr;
  freeMate(&glue);
  freeBuffer(&data);
}

// ---- Erection

std::vector<std::string>& traced() {
  static std::vector<std::string> lines;
  return lines;
}

class MilkErection : public MilkTop {
 protected:
  void SetUp() override {
    MilkTop::SetUp();
    setTraceLineReceiver([](const std::string& line) { traced().push_back(line); });
    traced().clear();
    top().mainFolds = {fold(1), fold(2)};
    top().sideFolds = {fold(3), fold(4)};
  }
  void TearDown() override { setTraceLineReceiver(nullptr); }
  std::vector<std::string> targets() const {
    std::vector<std::string> out;
    for (const std::string& l : traced())
      if (l.rfind("erectMilkCarton option", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(MilkErection, DrivingFoldAndAngleFollowTheGlueLimits) {
  // The driving fold alone in a group of its own, so that the solver folds
  // exactly that fold.
  for (int n : {1, 4}) {
    FoldGroup* g = group(0, {n});
    g->faceCount = 2;
    g->faces[0] = fold(n)->face1;
    g->faces[1] = fold(n)->face2;
  }
  EXPECT_EQ(erectMilkCarton(ws(), design, nullptr, kErectAutoBottoms), 1);
  EXPECT_EQ(targets(), (std::vector<std::string>{"erectMilkCarton option 1 angle1 90.00"}));
  EXPECT_NEAR(fold(1)->angle, 90.0f * kDeg, testkit::kRoundingTolerance);
  EXPECT_EQ(scene().foldSelection, nullptr);

  traced().clear();
  top().glueLimitMain = 80.0f;
  top().glueLimitSide = 72.0f;
  top().glueLimitSide2 = 75.0f;
  EXPECT_EQ(erectMilkCarton(ws(), design, nullptr, kErectAutoBottoms), 1);
  EXPECT_EQ(targets(), (std::vector<std::string>{"erectMilkCarton option 1 angle1 75.00"}));
  EXPECT_NEAR(fold(4)->angle, 75.0f * kDeg, testkit::kRoundingTolerance);

  traced().clear();
  EXPECT_EQ(erectMilkCarton(ws(), design, nullptr, kErectGussetsLong), 1);
  EXPECT_EQ(targets(), (std::vector<std::string>{"erectMilkCarton option 2 angle1 180.00"}));
  EXPECT_NEAR(fold(4)->angle, kFlatFoldAngle, testkit::kRoundingTolerance);
}

// Marks the labelling service was asked for, and its answer.
struct LabelCalls {
  int32_t answer = 1;
  std::vector<std::pair<Mate*, Mate*>> pairs;
};
LabelCalls& labelCalls() {
  static LabelCalls calls;
  return calls;
}

// With a point to mate at, an open seam is glued before the tops fold: a
// carton without closure data or without a glue mate has nothing to glue
// and folds; a glue mate and its opposite are connected as one pair and
// flagged; a seam the flat design cannot be marked with stays open and
// nothing folds (14); a glued seam is not mated again.
TEST_F(MilkErection, AnOpenSeamIsGluedBeforeTheTopsFold) {
  const engine::Point3D at{1, 2, 3};
  EXPECT_EQ(erectMilkCarton(ws(), design, &at, kErectAutoBottoms), 1);
  EXPECT_EQ(targets().size(), 1u);

  ClosureServices services = closureServices();
  services.labelMatePair = [](engine::EngineContext*, SceneDesign*, Mate* a, Mate* b) {
    labelCalls().pairs.emplace_back(a, b);
    return labelCalls().answer;
  };
  const ClosureTables own{.services = &services};
  design->closureTables = &own;
  labelCalls() = LabelCalls{};

  auto* data = newBlock<ClosureData>();
  design->closureData = data;
  Mate* glue = newMate();
  Mate* opposite = newMate();
  for (Mate* m : {glue, opposite}) {
    m->design = design;
    m->face = fold(1)->face1;
  }
  data->qgluemate = glue;
  data->oppositeGlueMate = opposite;

  // The design comes from a 2D workspace: the mark comes first.
  design->sourceWorkspace = ws();
  labelCalls().answer = 0;
  traced().clear();
  EXPECT_EQ(erectMilkCarton(ws(), design, &at, kErectAutoBottoms), 14);
  EXPECT_TRUE(targets().empty());
  EXPECT_EQ(glue->state, 0);
  EXPECT_EQ(opposite->state, 0);
  EXPECT_EQ(data->qFourPanelGlue, 0);

  labelCalls().answer = 1;
  EXPECT_EQ(erectMilkCarton(ws(), design, &at, kErectAutoBottoms), 1);
  EXPECT_EQ(targets().size(), 1u);
  ASSERT_EQ(labelCalls().pairs.size(), 2u);
  EXPECT_EQ(labelCalls().pairs[1], std::make_pair(glue, opposite));
  EXPECT_EQ(glue->state, 1);
  EXPECT_EQ(opposite->state, 1);
  EXPECT_EQ(glue->partner, opposite);
  EXPECT_EQ(opposite->partner, glue);
  EXPECT_EQ(data->qFourPanelGlue, 1);

  // Glued: no second mating, and no mark asked for.
  EXPECT_EQ(erectMilkCarton(ws(), design, &at, kErectAutoBottoms), 1);
  EXPECT_EQ(labelCalls().pairs.size(), 2u);

  // A glue mate with no partner anywhere is left open and the tops fold.
  glue->state = opposite->state = 0;
  glue->partner = opposite->partner = nullptr;
  data->oppositeGlueMate = nullptr;
  data->qFourPanelGlue = 0;
  traced().clear();
  EXPECT_EQ(erectMilkCarton(ws(), design, &at, kErectAutoBottoms), 1);
  EXPECT_EQ(targets().size(), 1u);
  EXPECT_EQ(glue->state, 0);

  design->closureTables = nullptr;
  design->sourceWorkspace = nullptr;
  design->closureData = nullptr;
  freeMate(&glue);
  freeMate(&opposite);
  freeBuffer(&data);
}

TEST_F(MilkErection, BodyAlreadySquareIsLeftAsItIs) {
  block->closures[0].qMated = 1;
  top().cornerGroup[0] = group(kMilkCornerGroup, {5});
  top().cornerGroup[1] = group(kMilkCornerGroup, {6});
  fold(5)->angle = 90.3f * kDeg;
  fold(6)->angle = 1.0f;
  EXPECT_EQ(erectMilkCarton(ws(), design, nullptr, kErectGussetsLong), 1);
  EXPECT_EQ(block->qOrthogonal, 1);
  EXPECT_FLOAT_EQ(fold(6)->angle, 1.0f);
}

}  // namespace milk_top_services_test
}  // namespace
}  // namespace fold::testing

namespace fold::testing {
namespace {
namespace milk_top_services_test {

// ---- Gusset side angles

TEST_F(MilkTop, GussetSideAnglesFromTheCornerFolds) {
  struct Case {
    const char* name;
    float d1, d2;  // directions (degrees) of folds 1 and 2; fold 0 at 0, 3 at 180, 4 at 270
    float sideA, sideB, skew, result;
    int16_t flapOutside, variant;
  };
  // Fold 3 and 4 at right angles: A = acos 0 = 90; B = acos(d0 . d1 / 1).
  // The skew is the turn from fold 2 to 3 less the turn from 1 to 2.
  const Case cases[] = {
      {"symmetric", 90, 135, 90, 90, 0, 100, 0, 0},
      // Skew 40 - 50 = -10: side A 80, side B 90.6 and then 0.25 more.
      {"skewed", 90, 140, 80, 90.85f, -10, 100, 2, 16},
      // B = acos 0.5 = 60, below 80: both one more, the result side B.
      {"narrow", 60, 120, 91, 61, 0, 61, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneDesign* d = addDesign(2);
    d->fiveFoldClosure = newFiveFoldClosureData();
    FoldGroup g;
    g.vertex = {0, 0};
    std::vector<Fold*> folds;
    for (float deg : {0.0f, c.d1, c.d2, 180.0f, 270.0f}) {
      Fold* f = newFold();
      f->start = {0, 0};
      f->end = {10 * std::cos(deg * kDeg), 10 * std::sin(deg * kDeg)};
      g.folds[static_cast<size_t>(g.foldCount++)] = f;
    }
    EXPECT_NEAR(calcGussetSideAngles(d, &g), c.result, testkit::kChainedTolerance);
    EXPECT_NEAR(g.sideAngleA, c.sideA, testkit::kChainedTolerance);
    EXPECT_NEAR(g.sideAngleB, c.sideB, testkit::kChainedTolerance);
    EXPECT_NEAR(g.middleSkew, c.skew, testkit::kChainedTolerance);
    EXPECT_EQ(g.qFlapOutside, c.flapOutside);
    EXPECT_EQ(d->fiveFoldClosure->topVariant, c.variant);
    for (size_t i = 0; i < 5; ++i) freeFold(&g.folds[i]);
  }
}

}  // namespace milk_top_services_test
}  // namespace
}  // namespace fold::testing

namespace fold::testing {
namespace {
namespace milk_top_services_test {

// ---- Extra gable folds

TEST_F(MilkTop, OutsideFaceTakesItsLongestFoldFirst) {
  // Faces 1 and 2 belong to the top's corner group; folds 1 to 3 join its
  // face 1 (the design's face 2) to face 9 outside the gable, with line
  // items 10, 30 and 20 long; fold 4 joins it to face 1, inside the gable.
  Face* gable = design->faces->nextFace;
  Face* outside = design->faces;
  for (int i = 1; i < 9; ++i) outside = outside->nextFace;
  FoldGroup* corner = group(kMilkCornerGroup, {5});
  corner->faceCount = 2;
  corner->faces[0] = design->faces;
  corner->faces[1] = gable;
  top().cornerGroup[0] = corner;
  const float lengths[3] = {10, 30, 20};
  for (int n = 1; n <= 3; ++n) {
    fold(n)->face1 = outside;
    fold(n)->face2 = gable;
    fold(n)->lineItems = engine::makeLine({0, 0}, {lengths[n - 1], 0});
  }
  fold(4)->face1 = gable;
  fold(4)->face2 = design->faces;
  getExtraGableFolds(design, &top());
  EXPECT_EQ(block->extraGableFoldCount, (std::array<int16_t, 2>{1, 2}));
  EXPECT_EQ(block->extraGableFolds[0][0], fold(2));
  EXPECT_EQ(block->extraGableFolds[1][0], fold(3));
  EXPECT_EQ(block->extraGableFolds[1][1], fold(1));
}

}  // namespace milk_top_services_test
}  // namespace
}  // namespace fold::testing

namespace fold::testing {
namespace {
namespace milk_top_services_test {

// ---- Parallel folds

class GableParallel : public MilkTop {
 protected:
  // Corner groups at x = 0, 30, 60 and 100 (main fold 1, in-fold 2, side
  // fold 4); the first corner's main fold is the shortest (5 mm). At the far
  // corner (x = 100) the main fold runs up to (100, 40) and the in-fold to
  // (130, 30), both on face 3.
  void SetUp() override {
    MilkTop::SetUp();
    design->caliper = 0.5f;
    const float xs[4] = {0, 30, 60, 100};
    int next = 1;
    for (int k = 0; k < 4; ++k) {
      FoldGroup* g = group(kMilkCornerGroup, {});
      g->foldCount = 5;
      g->vertex = {xs[k], 0};
      g->roleIndexA = 1;
      g->roleIndexB = 4;
      g->infoldIndex = 2;
      g->roleIndexC = 3;
      for (size_t s : {1u, 2u, 4u}) {
        Fold* f = fold(next++);
        f->start = {xs[k], 0};
        f->end = {xs[k], s == 1 && k == 0 ? 5.0f : 50.0f};
        g->folds[s] = f;
      }
      top().cornerGroup[static_cast<size_t>(k)] = g;
    }
    Fold* w = top().cornerGroup[3]->folds[1];
    Fold* c = top().cornerGroup[3]->folds[2];
    w->end = {100, 40};
    c->end = {130, 30};
    w->face2 = c->face2 = faceAt(3);
    for (Fold* f = design->folds; f; f = f->nextFold) f->lineItems = engine::makeLine(f->start, f->end);
  }
  Face* faceAt(int n) const {
    Face* f = design->faces;
    for (int i = 1; f && i < n; ++i) f = f->nextFace;
    return f;
  }
};

TEST_F(GableParallel, ABridgeNearTheFarEndsPairsWithTheSkippedInFold) {
  // Fold 13 bridges the two far ends: used below 1.5 x 0.5 + 3 = 3.75 mm.
  Fold* bridge = fold(13);
  for (float gap : {0.0f, 3.75f}) {
    SCOPED_TRACE(gap);
    bridge->start = {100, 40 + gap};
    bridge->end = {130, 30};
    bridge->face1 = faceAt(3);
    bridge->face2 = faceAt(9);
    top().nParFolds = 0;
    getGableParFold(design, &top(), nullptr, 0);
    EXPECT_EQ(top().skipCorner, 0);
    EXPECT_EQ(top().farCorner, 3);
    EXPECT_EQ(top().qParMain, 1);
    FoldGroup* skipped = top().cornerGroup[0];
    if (gap == 0.0f) {
      EXPECT_EQ(top().nParFolds, 2);
      EXPECT_EQ(top().parFolds[0], skipped->folds[2]);
      EXPECT_EQ(top().parFolds[1], bridge);
      EXPECT_EQ(skipped->parallelMark, 1);
      EXPECT_EQ(skipped->folds[5], bridge);
      EXPECT_EQ(skipped->faces[5], faceAt(9));
    } else {
      EXPECT_EQ(top().nParFolds, 0);
    }
  }
}

}  // namespace milk_top_services_test
}  // namespace
}  // namespace fold::testing
