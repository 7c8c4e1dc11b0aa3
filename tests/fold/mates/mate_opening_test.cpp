// Opening a made mate: what it opens with it (element set, the design's
// mates at or above a priority limit), what it records in the undo step,
// the hinges it releases, and the closure mates it leaves to the closure
// code; and the recording of a mate's tied designs.
#include "fold/mates/mate_opening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fold/history/apply_snapshot.h"
#include "fold/mates/mate_group_recording.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_opening_test {

class MateOpening : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design, int16_t state, int16_t priority = 0) {
    Mate* mate = newMate();
    mate->design = design;
    mate->state = state;
    mate->priority = priority;
    appendMate(design, mate);
    return mate;
  }
  // Two designs glued by a pair whose element set is the pair itself.
  void gluePair() {
    a = addDesign();
    b = addDesign();
    mate = addMate(a, 1);
    partner = addMate(b, 1);
    mate->partner = partner;
    partner->partner = mate;
    mate->partnerDesign = b;
    partner->partnerDesign = a;
    for (Mate* m : {mate, partner}) {
      m->elementCount = 2;
      m->driven[1] = mate;
      m->driven[2] = partner;
    }
  }
  static int count(const DesignPlacement* p) {
    int n = 0;
    for (; p; p = p->next) ++n;
    return n;
  }
  static int count(const FoldState* f) {
    int n = 0;
    for (; f; f = f->next) ++n;
    return n;
  }
  SceneDesign* a = nullptr;
  SceneDesign* b = nullptr;
  Mate* mate = nullptr;
  Mate* partner = nullptr;
};

TEST_F(MateOpening, PlainPairOpensWithItsElementSetAndOneRecord) {
  gluePair();
  Fold* glueFold = newFold();
  a->mateFolds = glueFold;
  mate->mateFold = glueFold;
  FoldGroup* group = newFoldGroup();
  group->kind = 2;
  a->foldGroups = group;
  mate->foldGroupLinks[0] = group;

  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(unglueMate(ws(), mate, step), kUnglueDone);
  EXPECT_EQ(mate->state, 0);
  EXPECT_EQ(partner->state, 0);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(mate->driven[static_cast<size_t>(i)], nullptr);
    EXPECT_EQ(partner->driven[static_cast<size_t>(i)], nullptr);
  }
  // The hinge fold and the group the mate made are gone.
  EXPECT_EQ(a->mateFolds, nullptr);
  EXPECT_EQ(a->foldGroups, nullptr);
  EXPECT_EQ(mate->foldGroupLinks[0], nullptr);

  // Both designs placed once, their one fold each recorded, and the mate
  // kept as made (type 3) in the one mate entry.
  EXPECT_EQ(count(step->placements), 2);
  EXPECT_EQ(count(step->foldStates), 2);
  const MateState* recorded = step->mateStates;
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->type, kMateStateWasMade);
  EXPECT_EQ(recorded->mate, mate);
  EXPECT_EQ(recorded->savedState, 1);
  EXPECT_EQ(recorded->next, nullptr);
  (void)trimUndoSnapshots(ws());
  // Undo makes the mate again.
  EXPECT_NE(applySnapshot(ws(), kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(mate->state, 1);
}

TEST_F(MateOpening, PriorityLimitOpensTheDesignsHigherMatesButSnaps) {
  a = addDesign();
  a->closureData = newBlock<ClosureData>();
  mate = addMate(a, 1, 2);
  Mate* same = addMate(a, 1, 2);
  Mate* higher = addMate(a, 1, 3);
  Mate* snap = addMate(a, 1, kSnapMatePriority);
  Mate* lower = addMate(a, 1, 1);
  Mate* open = addMate(a, 0, 3);

  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  EXPECT_EQ(unglueMate(ws(), mate, step), kUnglueDone);
  EXPECT_EQ(mate->state, 0);
  EXPECT_EQ(same->state, 0);
  EXPECT_EQ(higher->state, 0);
  EXPECT_EQ(snap->state, 1);
  EXPECT_EQ(lower->state, 1);
  EXPECT_EQ(open->state, 0);
  // One record for each mate opened, none for the group.
  int recorded = 0;
  for (const MateState* s = step->mateStates; s; s = s->next) {
    ++recorded;
    EXPECT_TRUE(s->mate == mate || s->mate == same || s->mate == higher);
  }
  EXPECT_EQ(recorded, 3);
  EXPECT_EQ(step->placements, nullptr);
  (void)trimUndoSnapshots(ws());
}

TEST_F(MateOpening, ClosureMatesAreLeftToTheClosureCode) {
  MateServices closures = mateServices();
  closures.isClosureMate = [](engine::EngineContext*, const Mate* m) { return m->kind == 7; };
  closures.unmateClosures = nullptr;  // no closure code to hand them to
  gluePair();
  partner->kind = 7;  // the partner's closure counts too
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  EXPECT_EQ(unglueMate(ws(), mate, step, closures), kUnglueNeedsClosureCode);
  EXPECT_EQ(mate->state, 1);
  EXPECT_EQ(partner->state, 1);
  EXPECT_EQ(mate->driven[2], partner);
  EXPECT_EQ(step->mateStates, nullptr);
  cancelUndoStep(ws(), step);
}

// With the closure code installed a closure mate goes to its unmating
// alone; the made mates of its closure at or above its priority are
// recorded, those of another closure and lower ones are not.
std::vector<const Mate*>& unmated() {
  static std::vector<const Mate*> mates;
  return mates;
}

TEST_F(MateOpening, ClosureMatesGoToTheClosureUnmating) {
  MateServices closures = mateServices();
  closures.isClosureMate = [](engine::EngineContext*, const Mate* m) { return m->kind == 7; };
  closures.closureOfMateFace = [](const SceneDesign*, const Mate* m) -> int32_t { return m->faceNumber; };
  closures.unmateClosures = [](engine::EngineContext*, SceneDesign*, Mate* m) { unmated().push_back(m); };
  unmated().clear();
  a = addDesign();
  mate = addMate(a, 1, 2);
  mate->kind = 7;
  Mate* same = addMate(a, 1, 3);
  Mate* otherClosure = addMate(a, 1, 3);
  otherClosure->faceNumber = 1;
  Mate* lower = addMate(a, 1, 1);
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  EXPECT_EQ(unglueMate(ws(), mate, step, closures), kUnglueDone);
  EXPECT_EQ(unmated(), (std::vector<const Mate*>{mate}));
  std::vector<const Mate*> recorded;
  for (const MateState* s = step->mateStates; s; s = s->next) recorded.push_back(s->mate);
  std::sort(recorded.begin(), recorded.end());
  std::vector<const Mate*> expected{mate, same};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(recorded, expected);
  // The states are the closure code's to change.
  for (const Mate* m : {mate, same, otherClosure, lower}) EXPECT_EQ(m->state, 1);
  // A design with a bag closure is refused without the bag entries.
  closures.isBagClosureMate = nullptr;
  a->bagClosure = reinterpret_cast<BagClosureData*>(a);
  EXPECT_EQ(unglueMate(ws(), mate, nullptr, closures), kUnglueNeedsClosureCode);
  a->bagClosure = nullptr;
  EXPECT_EQ(unmated().size(), 1u);
  cancelUndoStep(ws(), step);
}

TEST_F(MateOpening, AnElementCountBeyondTheSetStaysWithinIt) {
  gluePair();
  // As read from a damaged file: more elements than the set can hold.
  mate->elementCount = 40;
  mate->driven[kMateDrivenRecords - 1] = partner;
  EXPECT_EQ(unglueMate(ws(), mate, nullptr), kUnglueDone);
  EXPECT_EQ(partner->state, 0);
  for (void* entry : mate->driven) EXPECT_EQ(entry, nullptr);
}

TEST_F(MateOpening, GroupRecordingWithoutStepOrLimited) {
  gluePair();
  recordMateGroupDesigns(ws(), nullptr, mate, partner, 2);  // nothing, no crash

  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  mate->state = kLimitedRecordingState;
  recordMateGroupDesigns(ws(), step, mate, partner, 2);
  ASSERT_NE(step->mateStates, nullptr);
  EXPECT_EQ(step->mateStates->mate, mate);
  // Only the partner's group is placed, and no fold recorded.
  EXPECT_EQ(count(step->placements), 2);
  EXPECT_EQ(step->foldStates, nullptr);
  cancelUndoStep(ws(), step);
}

}  // namespace mate_opening_test
}  // namespace
}  // namespace fold
