// Emptying the scene's selections, highlight and hover lists, animations and
// references to a closing document, and the curves of a closure's faces.
#include "fold/designs/scene_clearing.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/mesh/face_display.h"
#include "fold/model/animation.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/highlight_list.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace scene_clearing_test {

using testing::SceneFixture;

using SceneClearing = SceneFixture;

// Three designs share two workspaces, so closing one has to clear the references of two designs
// and leave the third alone. The undo and redo snapshots are mixed in the same way, to show that a
// reference is judged by the workspace it points to.
TEST_F(SceneClearing, AClosingDocumentIsForgottenEverywhere) {
  engine::WorkspacePtr closing = engine::makeWorkspace(engine::engineServices());
  engine::WorkspacePtr kept = engine::makeWorkspace(engine::engineServices());
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  SceneDesign* c = addDesign(1);
  a->sourceWorkspace = closing.get();
  b->sourceWorkspace = kept.get();
  c->sourceWorkspace = closing.get();
  scene().foldVariableWorkspace = closing.get();
  // The count is of different workspaces, not of designs: a and c share one and b has the other,
  // which gives 2. The forget call below must bring it down to 1 itself, since the test does not
  // count again.
  countSourceWorkspaces(ws());
  EXPECT_EQ(scene().sourceWorkspaceCount, 2);
  StateSnapshot* undo = newSnapshot();
  undo->savedWorkspace = newBlock<SavedWorkspaceState>();
  undo->savedWorkspace->workspace = closing.get();
  // Slot 0 holds the kept workspace and slot 1 the closing one, so the checks also show that a
  // slot is cleared in place and the others do not move.
  undo->workspaces[0] = kept.get();
  undo->workspaces[1] = closing.get();
  scene().undoSteps = undo;
  StateSnapshot* redo = newSnapshot();
  redo->savedWorkspace = newBlock<SavedWorkspaceState>();
  redo->savedWorkspace->workspace = kept.get();
  scene().redoSteps = redo;

  forgetSourceWorkspace(ws(), closing.get());
  EXPECT_EQ(a->sourceWorkspace, nullptr);
  EXPECT_EQ(b->sourceWorkspace, kept.get());
  EXPECT_EQ(c->sourceWorkspace, nullptr);
  EXPECT_EQ(scene().foldVariableWorkspace, nullptr);
  EXPECT_EQ(scene().sourceWorkspaceCount, 1);
  // The saved state goes as a whole, not just its workspace pointer, while the snapshot around it
  // lives on.
  EXPECT_EQ(undo->savedWorkspace, nullptr);
  EXPECT_EQ(undo->workspaces[0], kept.get());
  EXPECT_EQ(undo->workspaces[1], nullptr);
  EXPECT_NE(redo->savedWorkspace, nullptr);  // another workspace's state stays
}

// The meshes the release hands to the renderer, in order.
std::vector<render::HighlightBuffers*> releasedMeshes;

// The service is a plain function pointer, which cannot capture a local, so the record is kept at
// namespace scope. Nulling the caller's pointer marks the mesh as gone: an entry that kept the old
// pointer could hand it over again when its list is freed.
void countRelease(render::HighlightBuffers** mesh) {
  releasedMeshes.push_back(*mesh);
  *mesh = nullptr;
}

TEST_F(SceneClearing, HighlightAndHoverMeshesAreReleasedOnce) {
  DisplayReleaseServices services;
  services.releaseHighlightBuffers = &countRelease;
  scene().display = &services;
  // The record outlives a single test, so it is emptied before use.
  releasedMeshes.clear();
  int tokens[4] = {};
  // Each mesh is just the distinct address of a local int. countRelease stores the pointer and
  // reads nothing behind it, so no renderer is needed.
  auto mesh = [&](int k) { return reinterpret_cast<render::HighlightBuffers*>(&tokens[k]); };
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  appendHighlightEntry(&scene().highlights, a, nullptr)->mesh = mesh(0);
  appendHighlightEntry(&scene().highlights, b, nullptr)->mesh = mesh(1);
  // A second entry of the same design, without a mesh: it must add nothing to the record.
  appendHighlightEntry(&scene().highlights, a, nullptr);
  // The design's meshes go, the entries stay.
  releaseHighlightMeshes(ws(), a);
  EXPECT_EQ(releasedMeshes, (std::vector<render::HighlightBuffers*>{mesh(0)}));
  ASSERT_NE(scene().highlights, nullptr);
  EXPECT_EQ(scene().highlights->mesh, nullptr);
  EXPECT_EQ(scene().highlights->next->mesh, mesh(1));
  // Only mesh(1) is left to release. The first entry's pointer is null by now, so the record grows
  // from one to two and mesh(0) is not repeated.
  freeHighlightList(ws());
  EXPECT_EQ(scene().highlights, nullptr);
  EXPECT_EQ(releasedMeshes, (std::vector<render::HighlightBuffers*>{mesh(0), mesh(1)}));
  // The hover list with its current entries and index.
  HighlightEntry* first = appendHighlightEntry(&scene().hovers, a, nullptr);
  first->mesh = mesh(2);
  HighlightEntry* second = appendHighlightEntry(&scene().hovers, b, nullptr);
  second->mesh = mesh(3);
  // These two point at entries of the list itself and would dangle if freeing the list left them
  // set.
  scene().hoverCurrent = second;
  scene().hoverLast = first;
  scene().hoverIndex = 2;
  freeHoverList(ws());
  EXPECT_EQ(scene().hovers, nullptr);
  EXPECT_EQ(scene().hoverCurrent, nullptr);
  EXPECT_EQ(scene().hoverLast, nullptr);
  EXPECT_EQ(scene().hoverIndex, 0);
  EXPECT_EQ(releasedMeshes.size(), 4u);
  // What the lists hold when the scene goes is freed with it.
  appendHighlightEntry(&scene().highlights, a, nullptr);
  appendHighlightEntry(&scene().hovers, b, nullptr);
  // The services object is a local that dies with the test body, before the fixture tears the
  // scene down, so the scene must not keep its address.
  scene().display = nullptr;
}

TEST_F(SceneClearing, SelectionAndAnimationsGo) {
  SceneDesign* a = addDesign(2);
  a->state[kStateSelection] = 1;
  FoldSelectionEntry* entry = newSelectionEntry();
  entry->design = a;
  entry->fold = foldAt(a, 1);
  scene().foldSelection = entry;
  scene().highlightedFolds = {1, 2};
  // The flag is separate from the numbers, so emptying the vector alone would not reset it.
  scene().hasHighlightedFoldList = true;
  clearFoldSelection(ws());
  EXPECT_EQ(scene().foldSelection, nullptr);
  EXPECT_EQ(a->state[kStateSelection], 0);
  EXPECT_TRUE(scene().highlightedFolds.empty());
  EXPECT_FALSE(scene().hasHighlightedFoldList);

  scene().animations.resize(2);
  animationFrames(&scene().animations[0])->toPlay = newSnapshot();
  // An index into the animations, where 0 is a valid position; that is why -1 stands for none once
  // they are freed.
  scene().currentAnimation = 1;
  scene().pendingFrame = newSnapshot();
  freeSceneAnimations(ws());
  EXPECT_TRUE(scene().animations.empty());
  EXPECT_EQ(scene().currentAnimation, -1);
  EXPECT_EQ(scene().pendingFrame, nullptr);
}

TEST_F(SceneClearing, ClosureFacesLoseTheirCurvesAndNodes) {
  SceneDesign* a = addDesign(3);
  Face* panel = a->faces->nextFace;
  Face* paired = a->faces;
  Face* plain = panel->nextFace;
  // One face gets curve parameters and the other curve data, because either kind alone must be
  // enough for the face to be released.
  ensureCurveParams(panel);
  paired->curveData = newFaceCurve();
  for (Face* f : {panel, paired, plain}) getFaceDisplayNode(scene().designs, a, f, FaceNodeOptions{});
  a->closureData = newBlock<ClosureData>();
  a->closureData->elements[11] = panel;
  a->closureData->elements[5] = paired;
  a->closureData->elements[12] = plain;  // no curve: kept
  // Taken once all three nodes exist. The free list is shared, so the test checks the change and
  // not a total: two nodes go back and the plain face keeps its own.
  const int64_t nodes = faceDisplayNodeFreeList().inUse();
  releaseClosureFaceCurves(ws(), a);
  EXPECT_EQ(panel->curveParams, nullptr);
  EXPECT_EQ(paired->curveData, nullptr);
  EXPECT_EQ(panel->displayNode, nullptr);
  EXPECT_EQ(paired->displayNode, nullptr);
  EXPECT_NE(plain->displayNode, nullptr);
  EXPECT_EQ(faceDisplayNodeFreeList().inUse(), nodes - 2);
}

}  // namespace scene_clearing_test
}  // namespace
}  // namespace fold
