// What a mate pair within one design does to its closures: the gable
// closure entry holding the pair's faces, its flat flag, the kind-4 closure
// made again, the gusset faces, the tray style, the fold states kept for the
// step, and the closure opened when its mate is released.
#include "fold/mates/mate_closures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/line_items.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_services.h"
#include "fold/mates/mate_connect.h"
#include "fold/mates/mate_release.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "fold/model/gusset_record.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/snapshot.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_closures_test {

using engine::Point2D;

ClosureDataView describedView;

bool describe(const SceneDesign* design, ClosureDataView* out) {
  if (!design->closureData) return false;
  *out = describedView;
  return true;
}

class MateClosures : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The library's styles would open closures in place of the plain
    // reopening checked here.
    styles.openClosureMates = nullptr;
  }
  void TearDown() override { describedView = {}; }
  // A design answering to the fixture's closure tables.
  SceneDesign* ownDesign(int faces = 2) {
    SceneDesign* design = addDesign(faces);
    design->closureTables = &own;
    return design;
  }
  static Face* faceAt(SceneDesign* design, int n) {
    Face* face = design->faces;
    for (int i = 1; face && i < n; ++i) face = face->nextFace;
    return face;
  }
  Mate* addMate(SceneDesign* design, int16_t kind, int faceNumber, const char* name = "Tab") {
    Mate* mate = newMate();
    mate->kind = kind;
    mate->design = design;
    mate->face = faceAt(design, faceNumber);
    mate->anchor = {float(faceNumber) - 0.5f, 0.5f};
    mate->items = engine::makeLine({0.0f, 0.0f}, {1.0f, 0.0f});
    setMateName(mate, name);
    appendMate(design, mate);
    return mate;
  }
  static FoldGroup* addGroup(SceneDesign* design, int32_t kind) {
    FoldGroup* group = newFoldGroup();
    group->kind = kind;
    group->next = design->foldGroups;
    design->foldGroups = group;
    return group;
  }

  ClosureStyles styles = closureStyles();
  ClosureServices services = closureServices();
  const ClosureTables own{.services = &services, .styles = &styles};
};

TEST_F(MateClosures, AGableEntryUsesThePairWhenItsFoldsHoldBothFaces) {
  SceneDesign* design = ownDesign(4);  // folds 1 | 2 | 3 | 4
  design->closureData = newBlock<ClosureData>();
  styles.describeClosureData = &describe;
  describedView.kind = kGableClosureData;
  describedView.entryCount = 1;
  describedView.entries[0].mainFolds = {foldAt(design, 1), nullptr};
  describedView.entries[0].endFolds = {foldAt(design, 3), nullptr};
  const struct {
    int mateFace, partnerFace;
    int32_t kind;
    bool uses;
  } cases[] = {
      {1, 4, kGableClosureData, true},                    // one fold each
      {2, 3, kGableClosureData, true},                    // fold 1 holds face 2, fold 3 face 3
      {1, 2, kGableClosureData, true},                    // fold 1 holds both
      {1, 1, kGableClosureData, true},                    // one face twice over one fold
      {2, 2, kGableClosureData, true}, {1, 1, 9, false},  // not a gable closure
  };
  for (const auto& c : cases) {
    describedView.kind = c.kind;
    Mate* mate = addMate(design, 1, c.mateFace);
    Mate* partner = addMate(design, 3, c.partnerFace);
    EXPECT_EQ(closureUsesFacePair(mate, partner), c.uses)
        << c.mateFace << "/" << c.partnerFace << " " << c.kind;
  }
  // A face no entry fold holds.
  describedView.kind = kGableClosureData;
  describedView.entries[0].endFolds = {nullptr, nullptr};
  EXPECT_FALSE(closureUsesFacePair(addMate(design, 1, 1), addMate(design, 3, 4)));
  // Without closure data nothing is used.
  SceneDesign* plain = ownDesign(2);
  EXPECT_FALSE(closureUsesFacePair(addMate(plain, 1, 1), addMate(plain, 3, 2)));
}

TEST_F(MateClosures, TheFlatFlagFollowsTheBaseGroupsAngles) {
  SceneDesign* design = ownDesign();
  design->closureData = newBlock<ClosureData>();
  design->closureData->closureKind = kGableClosureData;
  FoldGroup* base = addGroup(design, 2);
  FoldGroup* other = addGroup(design, 11);
  other->angles[0] = 40.0f;  // other kinds do not count
  updateClosureFlatFlag(ws(), design);
  EXPECT_EQ(design->closureData->flatFlag, 1);
  base->angles[3] = 12.0f;
  updateClosureFlatFlag(ws(), design);
  EXPECT_EQ(design->closureData->flatFlag, 0);
  base->angles[3] = 0.0f;
  base->angles[4] = 12.0f;  // only the first four angles are the group's
  updateClosureFlatFlag(ws(), design);
  EXPECT_EQ(design->closureData->flatFlag, 1);
  // Only a gable closure keeps the flag.
  design->closureData->closureKind = 9;
  design->closureData->flatFlag = 7;
  updateClosureFlatFlag(ws(), design);
  EXPECT_EQ(design->closureData->flatFlag, 7);
}

int32_t appliedKind4(engine::EngineContext*, SceneDesign*) {
  return 4;
}

TEST_F(MateClosures, TheKind4ClosureIsMadeAgainOnlyForARestoredAnalysedPair) {
  SceneDesign* design = ownDesign(3);
  SceneDesign* other = ownDesign(3);
  design->closureAnalysis = newClosureAnalysis();
  design->closureAnalysis->state = 1;
  Mate* mate = addMate(design, 1, 1);
  Mate* partner = addMate(design, 3, 2);
  Mate* elsewhere = addMate(other, 3, 2);
  // Without the closure service it is not made, and says so.
  EXPECT_EQ(redoKind4Closure(ws(), mate, partner, 0), 0);
  EXPECT_EQ(design->closureAnalysis->kind4Count, 0);

  services.applyClosureKind4 = &appliedKind4;
  EXPECT_EQ(redoKind4Closure(ws(), mate, partner, 1), 0);    // not a restore
  EXPECT_EQ(redoKind4Closure(ws(), mate, elsewhere, 0), 0);  // another design
  design->closureAnalysis->state = 2;
  EXPECT_EQ(redoKind4Closure(ws(), mate, partner, 0), 0);  // not analysed from panels
  design->closureAnalysis->state = 1;
  EXPECT_EQ(redoKind4Closure(ws(), mate, partner, 0), 1);
  EXPECT_EQ(design->closureAnalysis->kind4Count, 4);
}

TEST_F(MateClosures, AGussetPairIsKeptAndItsMainFoldErected) {
  SceneDesign* design = ownDesign(3);
  auto* record = newBlock<GussetRecord>();
  design->gusset = record;
  record->closureFaces = {faceAt(design, 2), faceAt(design, 3), nullptr, nullptr};
  Fold* main = foldAt(design, 1);
  record->mainFold = main;
  Mate* mate = addMate(design, 1, 2);
  Mate* partner = addMate(design, 3, 3);

  // The connection stops at the gusset: the pair is the record's, the main
  // fold goes from flat to a quarter turn, and the mates stay open.
  EXPECT_EQ(applyMate(ws(), mate, kMateModeClick, nullptr, nullptr), kMateConnected);
  EXPECT_EQ(record->mates[0], mate);
  EXPECT_EQ(record->mates[1], partner);
  EXPECT_NEAR(main->angle, 1.5707963f, testkit::kRoundingTolerance);
  EXPECT_EQ(mate->state, 0);

  // Not erecting keeps the present angle; a fold already past the quarter
  // turn keeps its angle when erecting too.
  main->angle = 2.5f;
  EXPECT_TRUE(mateGussetFaces(ws(), mate, false));
  EXPECT_NEAR(main->angle, 2.5f, testkit::kRoundingTolerance);
  main->angle = 1.0f;
  EXPECT_TRUE(mateGussetFaces(ws(), mate, true));
  EXPECT_NEAR(main->angle, 1.0f, testkit::kRoundingTolerance);

  // A pair not on two closure faces is no gusset pair.
  record->mates = {};
  Mate* off = addMate(design, 1, 1, "Off");
  addMate(design, 3, 2, "Off");
  EXPECT_FALSE(mateGussetFaces(ws(), off, true));
  EXPECT_EQ(record->mates[0], nullptr);
}

int32_t trayPair(engine::EngineContext*, Mate*, Mate*) {
  return 1;
}

TEST_F(MateClosures, ATrayFlapPairIsLeftToItsStyle) {
  SceneDesign* design = ownDesign(3);
  Mate* mate = addMate(design, 1, 1);
  Mate* partner = addMate(design, 3, 3);
  EXPECT_EQ(closeTrayFlapPair(ws(), mate, partner), 0);  // no style: not a tray pair
  styles.closeTrayFlapPair = &trayPair;
  EXPECT_EQ(applyMate(ws(), mate, kMateModeClick, nullptr, nullptr), 1);
  EXPECT_EQ(mate->partner, nullptr);  // the style, not the mate, closed it
}

TEST_F(MateClosures, SavedFoldStatesFillOnlyWhatTheStepLacks) {
  SceneDesign* design = ownDesign(4);
  Fold* first = foldAt(design, 1);
  Fold* second = foldAt(design, 2);
  Fold* third = foldAt(design, 3);
  StateSnapshot* step = newSnapshot();
  first->angle = 0.5f;
  recordFoldState(step, design, first);  // the step holds it at 0.5
  FoldState* saved = nullptr;
  for (Fold* f : {first, second}) {
    f->angle = f == first ? 1.0f : 2.0f;
    appendFoldState(design, f, &saved);
  }
  first->angle = second->angle = 3.0f;  // moved since they were kept
  third->angle = 2.75f;
  Mate* mate = addMate(design, 1, 1);
  FoldGroup* group = addGroup(design, 2);
  group->foldCount = 1;
  group->folds[0] = third;
  mate->foldGroupLinks[0] = group;

  recordSavedFoldStates(ws(), step, saved, mate);
  ASSERT_NE(findFoldState(step, first), nullptr);
  EXPECT_FLOAT_EQ(findFoldState(step, first)->angle, 0.5f);
  ASSERT_NE(findFoldState(step, second), nullptr);
  EXPECT_FLOAT_EQ(findFoldState(step, second)->angle, 2.0f);
  ASSERT_NE(findFoldState(step, third), nullptr);
  EXPECT_FLOAT_EQ(findFoldState(step, third)->angle, 2.75f);
  freeFoldStateList(saved);
  freeSnapshot(&step);
}

TEST_F(MateClosures, ReleasingAClosureMateOpensItsClosure) {
  const struct {
    int32_t kind;
    bool reopen;
    int16_t glueClosureState;
    bool glueOpened;
  } cases[] = {
      {kGableClosureData, true, 1, true},  // a gable closure opens every mate it holds
      {9, true, 1, false},                 // others only the mate's closure state
      {9, true, 3, true},
      {kGableClosureData, false, 1, false},  // without reopen only the mark
  };
  for (const auto& c : cases) {
    SceneDesign* design = ownDesign(3);
    design->closureData = newBlock<ClosureData>();
    design->closureData->closureKind = c.kind;
    design->closureData->erectFlag = 1;
    Mate* glue = addMate(design, 2, 1, "Glue");
    Mate* gluePartner = addMate(design, 3, 2, "Glue");
    glue->partner = gluePartner;
    glue->state = gluePartner->state = 1;
    glue->closureState = c.glueClosureState;
    design->closureData->qgluemate = glue;
    Mate* mate = addMate(design, 1, 3);
    mate->state = 1;
    mate->closureState = 3;
    releaseMate(ws(), &design, 1, mate, nullptr, c.reopen);
    EXPECT_EQ(design->closureData->erectFlag, 0) << c.kind;
    EXPECT_EQ(glue->state == 0, c.glueOpened) << c.kind << " " << c.reopen;
    EXPECT_EQ(gluePartner->state == 0, c.glueOpened) << c.kind << " " << c.reopen;
    EXPECT_EQ(mate->state == 0, c.reopen);
  }
  // Without closure data there is nothing to open.
  SceneDesign* plain = ownDesign(2);
  EXPECT_FALSE(openClosureOfMate(ws(), plain, nullptr, true));
}

}  // namespace mate_closures_test
}  // namespace
}  // namespace fold
