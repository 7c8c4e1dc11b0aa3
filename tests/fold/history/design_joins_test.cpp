// Joins of designs in undo steps, the 2D design brought in line with a 3D
// undo, moving a design's fold geometry, and the box of a turned box.
#include "fold/history/design_joins.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/undo_state.h"
#include "engine/context/view.h"
#include "engine/undo/undo_records.h"
#include "fold/history/apply_snapshot.h"
#include "fold/history/fold_model_undo.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace design_joins_test {

int countFaces(const SceneDesign* design) {
  int n = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++n;
  return n;
}

// Pushes a group whose one record has the text onto the workspace's undo
// list.
engine::UndoGroup* pushGroup(engine::EngineContext* workspace, const char* text) {
  engine::UndoGroup* group = engine::allocUndoGroup();
  engine::UndoRecord* record = engine::allocUndoRecord();
  record->hasText = true;
  record->commandText = text;
  group->records = record;
  group->complete = 1;
  group->next = workspace->undo.undoList;
  workspace->undo.undoList = group;
  ++workspace->undo.undoCount;
  return group;
}

class DesignJoins : public testing::SceneFixture {
 protected:
  // The snapshot records the workspace with the name of its undo group.
  void recordWorkspace(StateSnapshot* snapshot, engine::EngineContext* workspace, const char* name) {
    const auto i = static_cast<size_t>(snapshot->workspaceCount++);
    snapshot->workspaces[i] = workspace;
    snapshot->views[i] = &view;
    snapshot->workspaceNames[i] = testing::text(name);
  }
  engine::EngineView view;
};

TEST_F(DesignJoins, TheTwoDDesignUndoesOnlyItsNewestGroupAndOnlyWhenItIsTheRecordedOne) {
  engine::WorkspacePtr flat = engine::makeWorkspace(engine::engineServices());
  engine::UndoGroup* fold3d = pushGroup(flat.get(), "FOLD 3D");
  StateSnapshot* snapshot = newSnapshot();
  recordWorkspace(snapshot, flat.get(), "FOLD 3D");

  // A newer edit lies on top: nothing is undone, not the newer edit and not
  // the matching group under it.
  engine::UndoGroup* edit = pushGroup(flat.get(), "LINE 1,2");
  EXPECT_FALSE(syncSourceWorkspaceUndo(ws(), snapshot, flat.get(), &view, false, kSyncAfterSnapshot));
  EXPECT_EQ(flat->undo.undoList, edit);
  EXPECT_EQ(edit->next, fold3d);
  EXPECT_EQ(flat->undo.redoList, nullptr);

  // Without the edit the recorded group is the newest: it is undone, and a
  // redo takes it from the redo list again.
  flat->undo.undoList = fold3d;
  edit->next = nullptr;
  engine::freeUndoGroups(flat.get(), &edit);
  EXPECT_TRUE(syncSourceWorkspaceUndo(ws(), snapshot, flat.get(), &view, false, kSyncAfterSnapshot));
  EXPECT_NE(flat->undo.undoList, fold3d);
  EXPECT_NE(flat->undo.redoList, nullptr);

  // An empty list, a workspace the snapshot does not name, and marker 63
  // for a workspace without canvas parts.
  engine::WorkspacePtr stranger = engine::makeWorkspace(engine::engineServices());
  EXPECT_FALSE(syncSourceWorkspaceUndo(ws(), snapshot, stranger.get(), &view, false, kSyncAfterSnapshot));
  pushGroup(stranger.get(), "FOLD 3D");
  EXPECT_FALSE(syncSourceWorkspaceUndo(ws(), snapshot, stranger.get(), &view, false, kSyncAfterSnapshot));
  EXPECT_TRUE(syncSourceWorkspaceUndo(ws(), snapshot, stranger.get(), &view, false, kSyncAfterJoin));
  EXPECT_TRUE(syncSourceWorkspaceUndo(ws(), snapshot, nullptr, &view, false, kSyncAfterSnapshot));
  freeSnapshot(&snapshot);
}

TEST_F(DesignJoins, AStepWhoseTwoDDesignDoesNotFollowAsksForARebuild) {
  engine::WorkspacePtr flat = engine::makeWorkspace(engine::engineServices());
  pushGroup(flat.get(), "SOMETHING ELSE");
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  recordWorkspace(step, flat.get(), "FOLD 3D");
  trimUndoSnapshots(ws());
  EXPECT_EQ(applySnapshot(ws(), kApplyUndo, nullptr), kApplyRebuild);
  EXPECT_NE(flat->undo.undoList, nullptr);
}

TEST_F(DesignJoins, TheBoxOfTheUnitCubeTurnedAboutZ) {
  engine::Box3D cube;
  cube.min = {0, 0, 0};
  cube.max = {1, 1, 1};
  const float c = std::cos(0.78539816f), s = std::sin(0.78539816f);
  engine::Frame3D turn;
  turn.rotation = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
  turn.translation = {2, 0, 0};
  engine::Box3D out;
  boxOfTransformedBox(cube, turn, &out);
  EXPECT_NEAR(out.max.x - out.min.x, std::sqrt(2.0f), testkit::kRoundingTolerance);
  EXPECT_NEAR(out.max.y - out.min.y, std::sqrt(2.0f), testkit::kRoundingTolerance);
  EXPECT_NEAR(out.max.z - out.min.z, 1.0f, 1e-6);
  // Corner (1, 1) turned lies at x = 0 and y = sqrt 2, then moved by 2.
  EXPECT_NEAR(out.min.x, 2.0f - s, testkit::kRoundingTolerance);
  EXPECT_NEAR(out.max.y, std::sqrt(2.0f), testkit::kRoundingTolerance);
  boxOfTransformedBox(engine::Box3D{}, turn, &out);
  EXPECT_GT(out.min.x, out.max.x) << "empty stays empty";
}

// Design A (first) and design B (second, one copy C of B): B's group is
// joined to A's model and taken back.
class JoinedDesigns : public DesignJoins {
 protected:
  void SetUp() override {
    DesignJoins::SetUp();
    a = addDesign(2);
    b = addDesign(3);
    c = addDesign(0);
    c->masterDesign = b;
    shareFoldModel(b, c);
    for (SceneDesign* d : {a, b, c}) d->designId = sceneDesignNumber(&scene(), d->masterDesign);
    b->folds->angle = 1.0f;
    Mate* mate = newMate();
    mate->design = b;
    mate->anchor = {0.5f, 0.5f};
    mate->description = copyText("P2:3");
    appendMate(b, mate);
    a->designNumber = 1;
    b->designNumber = 2;
  }

  JoinEntry* joinOf(SceneDesign* first, SceneDesign* second, SceneDesign* copy) {
    JoinEntry* entry = newBlock<JoinEntry>();
    entry->firstGroup = newArray<JoinGroupEntry>(1);
    entry->firstGroup[0].design = first;
    entry->firstGroupCount = 1;
    entry->secondGroup = newArray<JoinGroupEntry>(2);
    entry->secondGroup[0].design = second;
    entry->secondGroup[1].design = copy;
    entry->secondGroupCount = copy ? 2 : 1;
    entry->offsetX = 10.0f;
    entry->offsetY = -4.0f;
    return entry;
  }

  SceneDesign* a = nullptr;
  SceneDesign* b = nullptr;
  SceneDesign* c = nullptr;
};

TEST_F(JoinedDesigns, AJoinAppliedTwiceLeavesDesignsFramesAndMatesAsTheyWere) {
  StateSnapshot* snapshot = newSnapshot();
  snapshot->joinEntries = joinOf(a, b, c);
  Face* bFaces = b->faces;
  Fold* bFolds = b->folds;
  const engine::Point2D anchor = b->mates->anchor;

  EXPECT_EQ(exchangeJoinedDesigns(ws(), snapshot), kJoinNoWorkspace);
  // B and its copy are copies of A now, moved by the negated offset.
  for (SceneDesign* d : {b, c}) {
    EXPECT_EQ(d->masterDesign, a);
    EXPECT_EQ(d->designId, 1);
    EXPECT_EQ(countFaces(d), 2);
    EXPECT_NEAR(d->faces->frame.translation.x, 10.0f, 1e-6);
    EXPECT_NEAR(d->faces->frame.translation.y, -4.0f, 1e-6);
  }
  EXPECT_EQ(snapshot->joinEntries->savedDesign->faces, bFaces);
  EXPECT_NEAR(b->mates->anchor.x, anchor.x - 10.0f, 1e-6);
  EXPECT_STREQ(b->mates->description, "P1:3");
  EXPECT_EQ(snapshot->joinEntries->toggle, 1);

  EXPECT_EQ(exchangeJoinedDesigns(ws(), snapshot), kJoinNoWorkspace);
  EXPECT_EQ(b->masterDesign, b);
  EXPECT_EQ(c->masterDesign, b);
  EXPECT_EQ(b->faces, bFaces);
  EXPECT_EQ(b->folds, bFolds);
  EXPECT_FLOAT_EQ(b->folds->angle, 1.0f);
  EXPECT_EQ(countFaces(c), 3);
  for (SceneDesign* d : {b, c}) {
    EXPECT_EQ(d->designId, 2);
    EXPECT_NEAR(d->faces->frame.translation.x, 0.0f, 1e-6);
    EXPECT_NEAR(d->faces->frame.translation.y, 0.0f, 1e-6);
  }
  EXPECT_FLOAT_EQ(b->mates->anchor.x, anchor.x);
  EXPECT_STREQ(b->mates->description, "P2:3");
  EXPECT_FLOAT_EQ(snapshot->joinEntries->offsetX, 10.0f) << "the first sign again";
  EXPECT_EQ(snapshot->joinEntries->savedDesign, nullptr);
  EXPECT_EQ(snapshot->joinEntries->toggle, 0);
  freeSnapshot(&snapshot);
}

TEST_F(JoinedDesigns, JoiningToALaterDesignMakesTheEarlierTheSharedMaster) {
  // A second (position 2) joined to B first (position 1 is A here, so join
  // B's group onto C's position order): the second group's first design
  // lies before the first group's, and it becomes the master of both.
  StateSnapshot* snapshot = newSnapshot();
  snapshot->joinEntries = joinOf(b, a, nullptr);  // A (g = 1) joined to B (h = 2)
  exchangeJoinedDesigns(ws(), snapshot);
  EXPECT_EQ(a->masterDesign, a);
  EXPECT_EQ(b->masterDesign, a) << "the first group follows the earlier design";
  EXPECT_EQ(countFaces(a), 3) << "A holds B's model";
  exchangeJoinedDesigns(ws(), snapshot);
  EXPECT_EQ(a->masterDesign, a);
  EXPECT_EQ(b->masterDesign, b);
  EXPECT_EQ(countFaces(a), 2);
  EXPECT_EQ(countFaces(b), 3);
  freeSnapshot(&snapshot);
}

}  // namespace design_joins_test
}  // namespace
}  // namespace fold
