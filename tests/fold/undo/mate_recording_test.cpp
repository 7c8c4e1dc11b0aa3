// Mates in snapshots: recording a made, removed or changed mate, the kinds
// that record once or into the head state, configurations, which designs a
// mate moves, and restoring (undo, then redo) with the solver steps it calls.
#include "fold/scene/mated_groups.h"
#include "fold/undo/mate_recording.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/model/mate.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_recording_test {

// The solver steps a restore asked for, by name.
std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

class MateRecording : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    calls().clear();
    design = addDesign(2);
    other = addDesign(2);
  }

  // A mate on face n of the design at the anchor, in both lists.
  Mate* mateOn(SceneDesign* d, int face, engine::Point2D anchor) {
    Mate* mate = newMate();
    mate->design = d;
    mate->face = getNthFace(d->faces, face);
    mate->anchor = anchor;
    mate->kind = 1;
    mate->items = testing::lines(1);
    appendMate(d, mate);
    addMateToFace(mate->face, mate);
    return mate;
  }
  static bool inList(const Mate* first, const Mate* mate, bool faceList) {
    for (const Mate* m = first; m; m = faceList ? m->nextInFace : m->nextInDesign)
      if (m == mate) return true;
    return false;
  }
  // Solver steps that only note their calls.
  void useRecordingSolver() {
    mates.redoMatePlacement = [](engine::EngineContext*, Mate*) { calls().push_back("placement"); };
    mates.erectAgain = [](engine::EngineContext*, Mate*) { calls().push_back("erect"); };
    mates.applyMate = [](engine::EngineContext*, Mate*, int32_t mode, StateSnapshot*) {
      calls().push_back("apply " + std::to_string(mode));
    };
  }

  // The mate services the restores use: none until a test gives some.
  MateServices mates;
  SceneDesign* design = nullptr;
  SceneDesign* other = nullptr;
};

TEST_F(MateRecording, AMadeMateIsTakenOutOnUndoAndTheSameRecordComesBackOnRedo) {
  Mate* kept = mateOn(design, 2, {1.2f, 0.5f});
  Mate* made = mateOn(design, 2, {1.5f, 0.5f});
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  recordMateInSnapshot(ws(), step, made, kMateStateMade, kRecordMateOnce);
  trimUndoSnapshots(ws());
  MateState* state = step->mateStates;
  ASSERT_NE(state, nullptr);
  ASSERT_NE(state->savedMates, nullptr);
  EXPECT_NE(state->savedMates, made);  // a copy with lists of its own
  EXPECT_NE(state->savedMates->items, made->items);
  EXPECT_EQ(state->savedMates->faceNumber, 2);
  EXPECT_TRUE(inList(design->mates, made, false));  // the change keeps it

  bool clearRedo = false;
  restoreMateStates(ws(), step, false, &clearRedo, mates);  // undo
  EXPECT_FALSE(inList(design->mates, made, false));
  EXPECT_FALSE(inList(design->faces->nextFace->mates, made, true));
  EXPECT_TRUE(inList(design->mates, kept, false));
  EXPECT_TRUE(inList(design->faces->nextFace->mates, kept, true));
  EXPECT_EQ(state->type, kMateStateRemoved);
  EXPECT_EQ(state->savedMates, made);

  // Redo puts the record itself back; an ordinary mate is then erected
  // again, which without a solver is counted as left undone.
  EXPECT_EQ(restoreMateStates(ws(), step, false, &clearRedo, mates), 1);
  EXPECT_TRUE(inList(design->mates, made, false));
  EXPECT_TRUE(inList(design->faces->nextFace->mates, made, true));
  EXPECT_EQ(state->type, kMateStateMade);
  EXPECT_NE(state->savedMates, made);
  useRecordingSolver();
  restoreMateStates(ws(), step, false, &clearRedo, mates);
  restoreMateStates(ws(), step, false, &clearRedo, mates);
  EXPECT_EQ(calls(), std::vector<std::string>{"erect"});
  EXPECT_FALSE(clearRedo);
}

TEST_F(MateRecording, ARemovedMateLeavesItsListsIntoTheStepAndComesBackOnUndo) {
  Mate* removed = mateOn(other, 1, {0.5f, 0.5f});
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  recordMateInSnapshot(ws(), step, removed, kMateStateRemoved, kRecordMateOnce);
  trimUndoSnapshots(ws());
  EXPECT_EQ(other->mates, nullptr);
  EXPECT_EQ(other->faces->mates, nullptr);
  ASSERT_NE(step->mateStates, nullptr);
  EXPECT_EQ(step->mateStates->savedMates, removed);
  restoreMateStates(ws(), step, false, nullptr, mates);
  EXPECT_EQ(other->mates, removed);
  EXPECT_EQ(other->faces->mates, removed);
  EXPECT_EQ(step->mateStates->type, kMateStateMade);
}

TEST_F(MateRecording, AChangedStateIsPutBackWithItsElementSetAndTheTypesExchange) {
  Mate* mate = mateOn(design, 1, {0.5f, 0.5f});
  Mate* partner = mateOn(other, 1, {0.5f, 0.5f});
  mate->partner = partner;
  mate->partnerDesign = other;
  partner->partner = mate;
  partner->partnerDesign = design;
  mate->state = 1;
  mate->sideId = 1;
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  recordMateInSnapshot(ws(), step, mate, kMateStateWasMade, kRecordMateOnce);
  trimUndoSnapshots(ws());
  MateState* state = step->mateStates;
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->mode, 2);
  EXPECT_EQ(state->savedState, 1);
  EXPECT_EQ(state->refCount, 2);
  EXPECT_EQ(state->refIndex, 1);
  EXPECT_EQ(state->refs[0], mate);
  EXPECT_EQ(state->refs[1], partner);
  // The other design moves with the mate: its placement is in the step.
  ASSERT_NE(step->placements, nullptr);
  EXPECT_EQ(step->placements->design, other);
  EXPECT_EQ(step->placements->next, nullptr);

  mate->state = 0;  // the change opened it
  useRecordingSolver();
  restoreMateStates(ws(), step, false, nullptr, mates);
  EXPECT_EQ(mate->state, 1);
  EXPECT_EQ(partner->state, 1);
  EXPECT_EQ(partner->sideId, 2);  // the second side
  EXPECT_EQ(state->type, kMateStateOpen);
  EXPECT_EQ(calls(), (std::vector<std::string>{"placement", "erect"}));
  restoreMateStates(ws(), step, false, nullptr, mates);  // redo: open again
  EXPECT_EQ(mate->state, 0);
  EXPECT_EQ(partner->state, 0);
  EXPECT_EQ(state->type, kMateStateWasMade);
  // Without its partner's design in the scene the mate cannot be made.
  state->refs[1] = nullptr;
  restoreMateStates(ws(), step, false, nullptr, mates);
  EXPECT_EQ(mate->state, 0);
}

TEST_F(MateRecording, KindsRecordOnceOrIntoTheHeadStateAndLikeStatesJoinTheHead) {
  Mate* a = mateOn(design, 1, {0.2f, 0.2f});
  Mate* b = mateOn(design, 1, {0.4f, 0.2f});
  StateSnapshot* snapshot = newSnapshot();
  recordMateInSnapshot(ws(), snapshot, a, kMateStateOpen, kRecordMateAsOpen);
  EXPECT_EQ(snapshot->mateStates->savedState, 0);  // recorded as open
  recordMateInSnapshot(ws(), snapshot, a, kMateStateOpen, kRecordMateOnce);
  EXPECT_EQ(snapshot->mateStates->next, nullptr);  // once per mate
  recordMateInSnapshot(ws(), snapshot, b, kMateStateWasMade, kRecordMateAsOpen);
  EXPECT_EQ(snapshot->mateStates->next, nullptr);  // type 3 of kind 2 joins no snapshot with states
  recordMateInSnapshot(ws(), snapshot, b, kMateStateWasMade, kRecordIntoHeadState);
  EXPECT_EQ(snapshot->mateStates->mate, b);  // into the head state
  EXPECT_EQ(snapshot->mateStates->next, nullptr);
  freeSnapshot(&snapshot);

  // Two made mates of a tool (positive priority, same state) in one state.
  a->priority = 2;
  b->priority = 2;
  snapshot = newSnapshot();
  recordMateInSnapshot(ws(), snapshot, a, kMateStateMade, kRecordMateOnce);
  recordMateInSnapshot(ws(), snapshot, b, kMateStateMade, kRecordMateOnce);
  ASSERT_NE(snapshot->mateStates, nullptr);
  EXPECT_EQ(snapshot->mateStates->next, nullptr);
  ASSERT_NE(snapshot->mateStates->savedMates, nullptr);
  ASSERT_NE(snapshot->mateStates->savedMates->nextInDesign, nullptr);
  EXPECT_EQ(snapshot->mateStates->savedMates->anchor.x, 0.4f);
  EXPECT_EQ(snapshot->mateStates->savedMates->nextInDesign->anchor.x, 0.2f);
  freeSnapshot(&snapshot);
}

TEST_F(MateRecording, ConfigurationsWithoutMateStatesGetTheMate) {
  Mate* mate = mateOn(design, 1, {0.5f, 0.5f});
  mate->state = 1;
  DesignConfigurations entry;
  entry.design = design;
  for (int i = 0; i < 3; ++i)
    entry.configurations.push_back({newSnapshot(), "c" + std::to_string(i), nullptr});
  entry.configurations[1].snapshot->mateStates = newMateState();
  entry.configurations.push_back({nullptr, "name only", nullptr});
  scene().configurations.push_back(std::move(entry));
  recordMateInConfigurations(ws(), design, mate);
  const auto& configurations = scene().configurations[0].configurations;
  for (int i : {0, 2}) {
    ASSERT_NE(configurations[size_t(i)].snapshot->mateStates, nullptr) << i;
    EXPECT_EQ(configurations[size_t(i)].snapshot->mateStates->mate, mate);
    EXPECT_EQ(configurations[size_t(i)].snapshot->mateStates->mode, 2);
  }
  EXPECT_EQ(configurations[1].snapshot->mateStates->mate, nullptr);
}

TEST_F(MateRecording, AMateMovesThePartnersDesignOrWhatThePartnerSearchPicks) {
  Mate* mate = mateOn(design, 1, {0.5f, 0.5f});
  Mate* partner = mateOn(other, 1, {0.5f, 0.5f});
  EXPECT_FALSE(mateMovesDesign(ws(), other, mate, mates));  // no partner and no search
  static Mate* pick = nullptr;
  pick = partner;
  mates.findPartnerMate = [](engine::EngineContext*, Mate*) { return pick; };
  EXPECT_TRUE(mateMovesDesign(ws(), other, mate, mates));
  EXPECT_FALSE(mateMovesDesign(ws(), design, mate, mates));
  mate->partner = partner;
  EXPECT_TRUE(mateMovesDesign(ws(), other, mate, mates));
  SceneDesign* third = addDesign(1);
  pick = nullptr;
  EXPECT_FALSE(mateMovesDesign(ws(), third, mate, mates));  // with a partner, only its design
  mate->partnerDesign = third;
  EXPECT_TRUE(mateMovesDesign(ws(), third, mate, mates));
}

TEST_F(MateRecording, TheMateAtAnAnchorIsTheLastOnTheSameFaceAndTheMatedGroupFollowsMadeMates) {
  Mate* first = mateOn(design, 1, {0.5f, 0.5f});
  Mate* elsewhere = mateOn(design, 2, {0.5f, 0.5f});
  Mate* last = mateOn(design, 1, {0.502f, 0.498f});
  EXPECT_EQ(findMateAtAnchor(first), last);
  EXPECT_EQ(findMateAtAnchor(elsewhere), elsewhere);
  EXPECT_EQ(findMateAtAnchor(nullptr), nullptr);

  SceneDesign* third = addDesign(1);
  first->state = 1;
  first->partnerDesign = other;
  Mate* chained = mateOn(other, 1, {0.5f, 0.5f});
  chained->state = 1;
  chained->partnerDesign = third;
  Mate* open = mateOn(third, 1, {0.5f, 0.5f});
  open->kind = 2;
  open->partnerDesign = addDesign(1);
  std::vector<SceneDesign*> group;
  collectMatedGroup(design, false, &group);
  EXPECT_EQ(group, (std::vector<SceneDesign*>{other, third}));
  collectMatedGroup(design, true, &group);
  EXPECT_EQ(group.size(), 3u);  // the open kind-2 mate is followed too
  collectMateMovedDesigns(ws(), first, &group, mates);
  EXPECT_EQ(group, (std::vector<SceneDesign*>{other, third}));
}

}  // namespace mate_recording_test
}  // namespace
}  // namespace fold
