// The design selection: groups of solid-model parts, marks, spreading
// through mates, the workspaces of an undo step and glue-list unlinking.
#include "fold/scene/design_selection.h"

#include <gtest/gtest.h>

#include "engine/base/chained_string.h"
#include "fold/model/mate.h"
#include "fold/model/solid_model.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace design_selection_test {

class DesignSelection : public testing::SceneFixture {
 protected:
  static int16_t mark(const SceneDesign* d) { return d->state[kStateSelection]; }
  // The mate is appended to `from` alone and names `to` as its partner. Nothing is added to `to`,
  // so the link can be followed from one side.
  void glue(SceneDesign* from, SceneDesign* to) {
    Mate* mate = newMate();
    mate->design = from;
    mate->face = from->faces;
    mate->kind = 1;
    mate->state = 1;
    mate->partnerDesign = to;
    appendMate(from, mate);
  }
};

// Entries of one solid model hang together through nextMember, while nextGroup leads to the next
// group. When the top entry leaves, the next member must become the head, or the rest of the group
// would be lost with it.
TEST_F(DesignSelection, PartsOfOneSolidModelFormOneGroupWhoseNextMemberTakesOverTheTop) {
  SolidModel* model = newSceneModel(ws());
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  a->solidModel = b->solidModel = model;
  Mesh* partA = reinterpret_cast<Mesh*>(&a->frame);  // parts are only compared
  Mesh* partB = reinterpret_cast<Mesh*>(&b->frame);

  // A part that was not in the list yet also returns kSelectionKept: the result says that the part
  // is selected afterwards, not whether this call added it.
  EXPECT_EQ(toggleFoldSelection(ws(), nullptr, a, partA, false, false), kSelectionKept);
  EXPECT_EQ(toggleFoldSelection(ws(), nullptr, b, partB, false, false), kSelectionKept);
  FoldSelectionEntry* top = scene().selectedDesigns;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->mesh, partA);
  EXPECT_EQ(top->nextGroup, nullptr);
  ASSERT_NE(top->nextMember, nullptr);
  EXPECT_EQ(top->nextMember->mesh, partB);
  // Present and not removed: left in place.
  EXPECT_EQ(toggleFoldSelection(ws(), nullptr, b, partB, true, false), kSelectionKept);
  EXPECT_EQ(scene().redrawRequested, 1);

  // The last argument asks for removal. partA is the head, so partB moves up to selectedDesigns
  // with no members behind it; removing partB as well leaves the list null.
  EXPECT_EQ(toggleFoldSelection(ws(), nullptr, a, partA, false, true), kSelectionRemoved);
  ASSERT_NE(scene().selectedDesigns, nullptr);
  EXPECT_EQ(scene().selectedDesigns->mesh, partB);
  EXPECT_EQ(scene().selectedDesigns->nextMember, nullptr);
  EXPECT_EQ(toggleFoldSelection(ws(), nullptr, b, partB, false, true), kSelectionRemoved);
  EXPECT_EQ(scene().selectedDesigns, nullptr);
}

// Designs without a solid model each form a group of their own, linked by nextGroup in the order
// they were added. Taking out the middle one must join the first directly to the third.
TEST_F(DesignSelection, RemovingAMiddleDesignKeepsTheOthersInOrder) {
  SceneDesign* d[3] = {addDesign(1), addDesign(1), addDesign(1)};
  for (SceneDesign* x : d) toggleFoldSelection(ws(), nullptr, x, nullptr, false, false);
  EXPECT_EQ(toggleFoldSelection(ws(), nullptr, d[1], nullptr, false, true), kSelectionRemoved);
  FoldSelectionEntry* top = scene().selectedDesigns;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->design, d[0]);
  ASSERT_NE(top->nextGroup, nullptr);
  EXPECT_EQ(top->nextGroup->design, d[2]);
  EXPECT_EQ(top->nextGroup->nextGroup, nullptr);
}

// Two sources of marks are checked in turn: setDesignSelection, which marks the designs it
// selects, and spreadSelectionThroughMates, which marks the selected design and the partners it
// reaches. Spreading sets selectionMarksPending to 1 and setting a selection puts it back to 0.
TEST_F(DesignSelection, SettingTheSelectionMarksDesignsAndSpreadingFollowsMates) {
  SceneDesign* selected = addDesign(1);
  SceneDesign* glued = addDesign(1);
  SceneDesign* alone = addDesign(1);
  glue(selected, glued);
  glued->state[kStateSelection] = kMarkReachedByMates;  // stale marks are replaced
  scene().selectionMarksPending = 1;

  // The list runs along nextDesign: from `glued` on, `selected` stays out.
  setDesignSelection(ws(), glued);
  EXPECT_EQ(mark(selected), kMarkNotSelected);
  EXPECT_EQ(mark(glued), kMarkSelected);
  EXPECT_EQ(mark(alone), kMarkSelected);
  EXPECT_EQ(scene().selectionMarksPending, 0);

  setDesignSelection(ws(), nullptr);
  EXPECT_EQ(scene().selectedDesigns, nullptr);
  EXPECT_EQ(mark(selected), kMarkNotSelected);
  // Only `selected` is in the list now. Its mate leads to `glued`, which gets the weaker mark
  // kMarkReachedByMates; no mate leads to `alone`, so that one ends unmarked although it was
  // selected before.
  toggleFoldSelection(ws(), nullptr, selected, nullptr, false, false);
  spreadSelectionThroughMates(ws());
  EXPECT_EQ(mark(selected), kMarkSelected);
  EXPECT_EQ(mark(glued), kMarkReachedByMates);
  EXPECT_EQ(mark(alone), kMarkNotSelected);
  EXPECT_EQ(scene().selectionMarksPending, 1);

  // A selected design of a solid model never starts a spread.
  clearTemporarySelectionMarks(ws());
  // The mate to `glued` still exists, so the solid model is the one thing that changed since the
  // last spread. The design itself is still marked as selected.
  selected->solidModel = newSceneModel(ws());
  spreadSelectionThroughMates(ws());
  EXPECT_EQ(mark(selected), kMarkSelected);
  EXPECT_EQ(mark(glued), kMarkNotSelected);
}

// The step keeps workspaces, views and names in parallel slots, up to kMaxStepWorkspaces. A
// seventh workspace is dropped without disturbing the first six.
TEST_F(DesignSelection, AnUndoStepHoldsSixWorkspacesAndUpdatesOnesAlreadyThere) {
  recordStepWorkspace(ws(), ws(), nullptr, "none");  // no step: nothing
  scene().undoSteps = newSnapshot();
  engine::EngineContext* others[7];
  // Each slot holds its own address, which gives seven distinct pointers that are not null. They
  // serve as keys to compare and must not be dereferenced.
  for (int i = 0; i < 7; ++i) others[i] = reinterpret_cast<engine::EngineContext*>(&others[i]);
  for (int i = 0; i < 7; ++i) recordStepWorkspace(ws(), others[i], nullptr, "w");
  StateSnapshot* step = scene().undoSteps;
  EXPECT_EQ(step->workspaceCount, kMaxStepWorkspaces);
  for (int i = 0; i < kMaxStepWorkspaces; ++i) EXPECT_EQ(step->workspaces[i], others[i]);

  engine::EngineView* view = reinterpret_cast<engine::EngineView*>(&view);
  // others[2] is found in slot 2, so its entry is overwritten and the count stays the same. An
  // update has to work even though the step is full.
  recordStepWorkspace(ws(), others[2], view, "second");
  recordStepWorkspaceName(ws(), others[2], "renamed");
  EXPECT_EQ(step->workspaceCount, kMaxStepWorkspaces);
  EXPECT_EQ(step->views[2], view);  // the name-only call keeps the view
  EXPECT_EQ(engine::stringToStd(step->workspaceNames[2]), "renamed");
}

// The head is passed by address because removing the first entry has to move it. Entries are
// unlinked and not freed; here they live on the stack. The removed entry has its own next cleared,
// so it no longer points into the list.
TEST_F(DesignSelection, AGlueEntryIsUnlinkedWhereverItStands) {
  GlueMark marks[3];
  marks[0].next = &marks[1];
  marks[1].next = &marks[2];
  GlueMark* head = &marks[0];
  removeGlueEntry(&marks[1], &head);
  EXPECT_EQ(marks[0].next, &marks[2]);
  EXPECT_EQ(marks[1].next, nullptr);
  removeGlueEntry(&marks[0], &head);
  EXPECT_EQ(head, &marks[2]);
  // An entry that is not in the list leaves both the head and the chain as they are.
  GlueMark stranger;
  removeGlueEntry(&stranger, &head);
  EXPECT_EQ(head, &marks[2]);
}

}  // namespace design_selection_test
}  // namespace
}  // namespace fold
