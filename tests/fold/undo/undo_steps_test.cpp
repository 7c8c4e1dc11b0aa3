// Undo steps of the 3D scene: opening, nesting, cancelling and ending a step,
// the limit of ten heavy steps, closure mates, the pending animation frame,
// merging two steps, and the recording operations that fill a step.
#include "fold/undo/undo_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "fold/mesh/face_display.h"
#include "fold/model/animation.h"
#include "fold/model/fold_check.h"
#include "fold/model/mate.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_angles.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/mate_services.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace undo_steps_test {

using testing::countSnapshots;

// The curved-face test compares part1Angle with this by EXPECT_EQ, so the match must be exact to
// the last bit and not merely close.
constexpr float kPi = 3.1415927f;

class UndoSteps : public testing::SceneFixture {
 protected:
  // A step that adds a design, ended.
  void designStep() {
    StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
    // A failed ASSERT returns from designStep alone. The test that called it runs on, so its own
    // counts have to show that a step is absent.
    ASSERT_NE(step, nullptr);
    recordAddedDesign(ws(), addDesign(1), step, false);
    trimUndoSnapshots(ws());
  }
};

// Entries that hold the scene as it stands are dropped: a placement off by
// 0.01 in one axis (within 0.015) with the same rotation, and a fold state
// within 1e-5 of its fold; one off by 0.02, one turned by 1e-4 and a fold
// state 1e-3 away stay. A design without a base face is compared by its
// own frame.
TEST_F(UndoSteps, PruningDropsTheEntriesThatHoldThePresentState) {
  SceneDesign* faced = addDesign(2);
  SceneDesign* bare = addDesign(1);
  bare->baseFace = nullptr;
  // The design's own frame is moved away from the origin so that it differs from a default frame.
  // The comparison has to read this very frame: a shift of -0.01 gives z = 4.99 and is dropped,
  // while 0.016 gives x = 5.016 and stays.
  bare->frame.translation = {5, 5, 5};
  faced->baseFace->frame.translation = {1, 2, 3};
  struct Case {
    SceneDesign* design;
    engine::Point3D shift;
    float turn;  // added to the first rotation value
    bool stays;
  } cases[] = {
      {faced, {0.01f, 0, 0}, 0, false}, {faced, {0, 0.02f, 0}, 0, true}, {faced, {0, 0, 0}, 1e-4f, true},
      {bare, {0, 0, -0.01f}, 0, false}, {bare, {0.016f, 0, 0}, 0, true},
  };
  for (const Case& c : cases) {
    StateSnapshot* snapshot = newSnapshot();
    DesignPlacement* placement = newDesignPlacement();
    placement->design = c.design;
    // Each case starts from the frame that pruning will compare with, the base face's where there
    // is one. After that the shift and the turn of the case are the only difference.
    placement->frame = c.design->baseFace ? c.design->baseFace->frame : c.design->frame;
    placement->frame.translation = placement->frame.translation + c.shift;
    placement->frame.rotation[0][0] += c.turn;
    snapshot->placements = placement;
    pruneUnchangedSnapshotEntries(snapshot);
    // The placement is the snapshot's single entry, so the list is null exactly when pruning
    // dropped it.
    EXPECT_EQ(snapshot->placements != nullptr, c.stays) << c.shift.x << " " << c.shift.y << " " << c.turn;
    freeSnapshot(&snapshot);
  }
  Fold* fold = faced->folds;
  fold->angle = 2.0f;
  StateSnapshot* snapshot = newSnapshot();
  // Each state is put in at the head, so the list reads 2 - 5e-6, 2.001, 2 + 5e-6. The one that
  // stays lies in the middle, and pruning has to unlink both the head and the tail around it.
  for (float angle : {2.0f + 5e-6f, 2.001f, 2.0f - 5e-6f}) {
    FoldState* state = newFoldState();
    state->fold = fold;
    state->angle = angle;
    state->next = snapshot->foldStates;
    snapshot->foldStates = state;
  }
  pruneUnchangedSnapshotEntries(snapshot);
  ASSERT_NE(snapshot->foldStates, nullptr);
  EXPECT_FLOAT_EQ(snapshot->foldStates->angle, 2.001f);
  EXPECT_EQ(snapshot->foldStates->next, nullptr);
  freeSnapshot(&snapshot);
  // A null snapshot is accepted and nothing happens.
  pruneUnchangedSnapshotEntries(nullptr);
}

TEST_F(UndoSteps, OpeningAStepPutsItAtTheHeadAndEmptiesTheRedoList) {
  scene().redoSteps = newSnapshot();  // as after two undos
  scene().redoSteps->next = newSnapshot();
  // The second redo entry carries content of its own, so emptying the list has to deal with a
  // filled entry behind the head as well.
  scene().redoSteps->next->foldStates = newFoldState();
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecordingAll);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(scene().undoSteps, step);
  EXPECT_EQ(scene().redoSteps, nullptr);
  EXPECT_EQ(scene().undoRecordingMode, kUndoRecordingAll);
  EXPECT_EQ(currentUndoStep(ws()), step);
  // Trimming is also what ends the step: it returns the view flag and sets the mode back to not
  // recording, after which currentUndoStep yields null.
  EXPECT_EQ(trimUndoSnapshots(ws()), 0);  // no view
  EXPECT_EQ(scene().undoRecordingMode, kUndoNotRecording);
  EXPECT_EQ(currentUndoStep(ws()), nullptr);
  EXPECT_EQ(beginUndoStep(nullptr, kUndoRecording), nullptr);
}

TEST_F(UndoSteps, AStepAskedForWhileOneRecordsOpensNoneAndTheOpenStepGoesOn) {
  StateSnapshot* outer = beginUndoStep(&scene(), kUndoRecording);
  // The null result tells the nested caller that it owns no step. The request still leaves a
  // trace, because the mode changes from recording to nested request.
  EXPECT_EQ(beginUndoStep(&scene(), kUndoRecording), nullptr);
  EXPECT_EQ(scene().undoRecordingMode, kUndoNestedRequest);
  EXPECT_EQ(countSnapshots(scene().undoSteps), 1);
  EXPECT_EQ(currentUndoStep(ws()), outer);
  // Requests are not counted: one trim ends the recording although two were made. The step holds
  // no entries and still stays in the list.
  trimUndoSnapshots(ws());  // the outer operation ends it
  EXPECT_EQ(scene().undoRecordingMode, kUndoNotRecording);
  EXPECT_EQ(scene().undoSteps, outer);
}

// A nested operation that fails cancels nothing: the outer operation's step
// stays alive and at the head (the build that really frees would report a
// use after free below otherwise), and only the outer operation's own cancel
// removes it.
TEST_F(UndoSteps, ANestedFailureNeverFreesTheOuterStep) {
  SceneDesign* design = addDesign();
  StateSnapshot* outer = beginUndoStep(&scene(), kUndoRecording);
  StateSnapshot* nested = beginUndoStep(&scene(), kUndoRecording);
  // The nested pointer is null, and this cancel leaves both the step and the mode as they were. A
  // caller can therefore pass on whatever beginUndoStep gave it without checking first.
  cancelUndoStep(ws(), nested);
  EXPECT_EQ(scene().undoSteps, outer);
  // recordFoldState writes to the step it is handed, so it works in the nested mode too.
  // setFoldAngle differs: it depends on the mode and records nothing there.
  recordFoldState(outer, design, design->foldOrder);
  EXPECT_EQ(outer->foldStates->fold, design->foldOrder);
  EXPECT_EQ(scene().undoRecordingMode, kUndoNestedRequest);
  // The cancel goes by the step pointer, so it succeeds in the nested mode as well and resets the
  // mode together with removing the step.
  cancelUndoStep(ws(), outer);
  EXPECT_EQ(scene().undoSteps, nullptr);
  EXPECT_EQ(scene().undoRecordingMode, kUndoNotRecording);
  // A cancel with no step of the caller's changes nothing.
  scene().undoRecordingMode = kUndoRecording;
  // The list is empty by now, so there is no step for this pointer to match. The mode was set by
  // hand beforehand because a wrong reset would not show if it were already not recording.
  cancelUndoStep(ws(), outer);
  EXPECT_EQ(scene().undoRecordingMode, kUndoRecording);
}

TEST_F(UndoSteps, AScopeCancelsItsStepWhenAFoldFaultUnwindsItAndANestedScopeEndsNothing) {
  {
    UndoStepScope outer(ws(), kUndoRecording);
    ASSERT_NE(outer.step(), nullptr);
    {
      UndoStepScope nested(ws(), kUndoRecording);
      EXPECT_EQ(nested.step(), nullptr);
      // Ending a scope that holds no step returns 0 and must not end the outer recording, which
      // goes on until outer.end().
      EXPECT_EQ(nested.end(), 0);
    }  // and its cancel on leaving does nothing
    EXPECT_EQ(scene().undoSteps, outer.step());
    // The step survives because end() runs before the scope is left. A scope left without it
    // cancels its step, as the throwing case below shows.
    outer.end();
  }
  EXPECT_EQ(countSnapshots(scene().undoSteps), 1);
  // foldCheck throws when its condition is true, so the argument names the fault and not the
  // expected state. Unwinding destroys the scope before the exception is caught, and the cancel is
  // complete when the counts are checked.
  EXPECT_THROW(
      {
        UndoStepScope step(ws(), kUndoRecording);
        foldCheck(true, "undotest");
      },
      FoldFault);
  // The one step left is the outer scope's from the first block.
  EXPECT_EQ(countSnapshots(scene().undoSteps), 1);  // the failed step is gone
  EXPECT_EQ(scene().undoRecordingMode, kUndoNotRecording);
}

TEST_F(UndoSteps, TheListKeepsTenHeavyStepsAndTheLighterOnesNewerThanTheTenth) {
  // Every call adds a design and records it, which makes the step a heavy one. The designs are
  // numbered from 1 in the order they were added, so design i + 1 belongs to round i.
  for (int i = 0; i < 12; ++i) designStep();
  EXPECT_EQ(countSnapshots(scene().undoSteps), 10);
  StateSnapshot* light = beginUndoStep(&scene(), kUndoRecording);
  light->foldStates = newFoldState();
  trimUndoSnapshots(ws());
  // A step with nothing but a fold state does not count towards the ten, so it is kept on top of
  // them: 10 + 1 = 11.
  ASSERT_EQ(countSnapshots(scene().undoSteps), 11);
  EXPECT_EQ(scene().undoSteps, light);
  // The ten design steps are the newest ten: the last names design 12.
  EXPECT_EQ(scene().undoSteps->next->addedDesigns->design, sceneDesignAt(&scene(), 12));
  const StateSnapshot* oldest = scene().undoSteps;
  while (oldest->next) oldest = oldest->next;
  // Twelve heavy steps less the limit of ten drops the two oldest, those of designs 1 and 2, and
  // leaves design 3 at the end of the list.
  EXPECT_EQ(oldest->addedDesigns->design, sceneDesignAt(&scene(), 3));
}

TEST_F(UndoSteps, OfConsecutiveClosureMatesOnOneDesignOnlyTheFirstStays) {
  MateServices services;
  // The service is replaced by a plain test on the kind, so here kind 5 means a closure mate and
  // any other kind does not.
  services.isClosureMate = [](engine::EngineContext*, const Mate* mate) { return mate->kind == 5; };
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  auto addState = [&](SceneDesign* design, int16_t kind) {
    MateState* state = newMateState();
    state->savedMates = newMate();
    state->savedMates->design = design;
    state->savedMates->kind = kind;
    // States are appended at the tail, so the list order is the order of the addState calls. The
    // rule under test depends on that order.
    MateState** slot = &step->mateStates;
    while (*slot) slot = &(*slot)->next;
    *slot = state;
    return state;
  };
  // The list is a5, a5, a1, a5, b5 and becomes a5, a1, b5. The fourth state goes although the
  // plain mate stands between it and the first, so a plain mate does not start a new run. A change
  // of design does.
  MateState* first = addState(a, 5);
  addState(a, 5);
  MateState* plain = addState(a, 1);
  addState(a, 5);
  MateState* other = addState(b, 5);
  trimUndoSnapshots(ws(), services);
  ASSERT_EQ(step->mateStates, first);
  EXPECT_EQ(first->next, plain);
  EXPECT_EQ(plain->next, other);
  EXPECT_EQ(other->next, nullptr);
}

TEST_F(UndoSteps, WhileAnAnimationIsCurrentEndedStepsGatherInThePendingFrame) {
  SceneDesign* design = addDesign();
  scene().animations.emplace_back();
  scene().animations.back().frameCount = 1;
  scene().currentAnimation = 0;
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  // The step receives the angle from before this call, the flat one, and that is the value the
  // frame shows below, not 1.0.
  setFoldAngle(ws(), design, design->foldOrder, 1.0f, false);
  trimUndoSnapshots(ws());
  ASSERT_NE(scene().pendingFrame, nullptr);
  ASSERT_NE(scene().pendingFrame->foldStates, nullptr);
  // The frame has a state of its own, so freeing or changing the step's state does not reach into
  // the frame.
  EXPECT_NE(scene().pendingFrame->foldStates, step->foldStates);  // a copy
  EXPECT_EQ(scene().pendingFrame->foldStates->angle, kFlatFoldAngle);
  EXPECT_EQ(scene().pendingFrameFlag, 0);
  // A step with a mate state meets the frame's fold states: the flag is set;
  // the fold the frame holds already is not taken twice.
  step = beginUndoStep(&scene(), kUndoRecording);
  // This step records 1.0 as the earlier angle, but the frame already has a state for the fold
  // with the flat angle. The older value is the one to keep, since it is where the fold stood
  // before the gathered steps.
  setFoldAngle(ws(), design, design->foldOrder, 0.5f, false);
  step->mateStates = newMateState();
  step->mateStates->mate = newMate();
  trimUndoSnapshots(ws());
  EXPECT_EQ(scene().pendingFrameFlag, 1);
  EXPECT_EQ(scene().pendingFrame->foldStates->next, nullptr);
  EXPECT_NE(scene().pendingFrame->mateStates, nullptr);
  // The mate was made by the test and hangs in no design's list, so the test has to free it
  // itself.
  Mate* mate = step->mateStates->mate;
  freeMate(&mate);
}

TEST_F(UndoSteps, TheStepKeepsTheViewFlag) {
  engine::EngineViewPtr view(engine::newEngineView());
  scene().currentView = view.get();
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  // The flag is 0 without a view, 1 with a view while hidden designs are not shown, and 2 with a
  // view while they are.
  EXPECT_EQ(trimUndoSnapshots(ws()), 2);  // hidden designs shown
  EXPECT_EQ(step->viewFlag, 2);
  scene().showInvisible = 0;
  // The step was already ended by the first trim. A further trim still works out the flag anew
  // from showInvisible.
  EXPECT_EQ(trimUndoSnapshots(ws()), 1);
  // The view is a local that dies with the test body, so the scene must let go of the pointer
  // before the fixture is torn down.
  scene().currentView = nullptr;
}

TEST_F(UndoSteps, MergingTwoStepsKeepsTheLowerPlacementsOfDesignsBothPlace) {
  SceneDesign* d1 = addDesign();
  SceneDesign* d2 = addDesign();
  SceneDesign* d3 = addDesign();
  StateSnapshot* lower = beginUndoStep(&scene(), kUndoRecording);
  // The pointer is kept to check later that the merge moves this very node into the newer step
  // instead of copying it.
  DesignPlacement* lowerOfD2 = addDesignPlacement(ws(), d2, lower);
  addDesignPlacement(ws(), d3, lower);
  recordAddedDesign(ws(), d1, lower, false);
  recordAddedDesign(ws(), d2, lower, false);
  lower->workspaceCount = 1;
  lower->workspaceNames[0] = testing::text("D1");
  trimUndoSnapshots(ws());
  StateSnapshot* newer = beginUndoStep(&scene(), kUndoRecording);
  addDesignPlacement(ws(), d1, newer);
  addDesignPlacement(ws(), d2, newer);
  recordAddedDesign(ws(), d1, newer, false);
  trimUndoSnapshots(ws());

  // The newer step survives and takes over the lower one's content. Placements d1, d2 and d2, d3
  // become d1, d2, d3, with d2 from the lower step, because undoing the merged step has to return
  // to the state before both. Added designs d1 and d1, d2 become d1, d2 without a second d1.
  mergeUndoSteps(ws());
  ASSERT_EQ(countSnapshots(scene().undoSteps), 1);
  EXPECT_EQ(scene().undoSteps, newer);
  const DesignPlacement* p = newer->placements;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->design, d1);
  EXPECT_EQ(p->next, lowerOfD2);
  EXPECT_EQ(p->next->next->design, d3);
  EXPECT_EQ(newer->addedDesigns->design, d1);
  ASSERT_NE(newer->addedDesigns->next, nullptr);
  EXPECT_EQ(newer->addedDesigns->next->design, d2);
  EXPECT_EQ(newer->addedDesigns->next->next, nullptr);
  // The newer step had no workspace names, so the count and the name come from the lower one.
  EXPECT_EQ(newer->workspaceCount, 1);
  EXPECT_NE(newer->workspaceNames[0], nullptr);
  mergeUndoSteps(ws());  // no second step: nothing
  EXPECT_EQ(scene().undoSteps, newer);
}

TEST_F(UndoSteps, AllPlacementsAreRecordedOncePerStepAndOnlyWhileRecording) {
  addDesign();
  SceneDesign* solid = addDesign(0);
  SolidModel model;
  solid->solidModel = &model;
  solid->frame.translation = {4, 5, 6};
  recordAllPlacements(ws());  // not recording
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  recordAllPlacements(ws());
  // The second call finds placementsRecorded set and adds nothing, so the list ends after two
  // placements, one for each design.
  recordAllPlacements(ws());
  ASSERT_NE(step->placements, nullptr);
  ASSERT_NE(step->placements->next, nullptr);
  EXPECT_EQ(step->placements->next->next, nullptr);
  EXPECT_EQ(step->placementsRecorded, 1);
  // The base face placement: face 1, its reference point the middle of its
  // outline, carried by its frame.
  const DesignPlacement& folded = *step->placements;
  EXPECT_EQ(folded.baseFaceNumber, 1);
  EXPECT_FLOAT_EQ(folded.referencePoint.x, 0.5f);
  EXPECT_FLOAT_EQ(folded.referencePoint.y, 0.5f);
  const DesignPlacement& shown = *step->placements->next;
  // A design shown through its solid model has no base face to name. The number is 0, and the
  // reference point follows the translation of the design's own frame, here z = 6.
  EXPECT_EQ(shown.baseFaceNumber, 0);
  EXPECT_FLOAT_EQ(shown.referencePoint.z, 6.0f);
  EXPECT_FLOAT_EQ(shown.frame.translation.y, 5.0f);
  // The model is a local variable, so the design has to drop its pointer before the model goes out
  // of scope.
  solid->solidModel = nullptr;
}

TEST_F(UndoSteps, SettingAFoldTwiceInOneStepKeepsTheAngleFromBeforeTheFirstChange) {
  SceneDesign* design = addDesign(3);
  Fold* second = foldAt(design, 2);
  second->layerOffset = 2.0f;
  // This creates the display node of the face, so that its removal by the next angle change can be
  // seen.
  ASSERT_NE(getFaceDisplayNode(scene().designs, design, second->face1, FaceNodeOptions{}), nullptr);
  setFoldAngle(ws(), design, second, 2.0f, false);  // no step: nothing recorded
  EXPECT_EQ(second->angle, 2.0f);
  EXPECT_EQ(second->face1->displayNode, nullptr);
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  setFoldAngle(ws(), design, second, 1.5f, false);
  // The final argument true clears the layer offset as well. The state made by the call before
  // already holds 2.0 for both angle and offset, and this second change must not overwrite it.
  setFoldAngle(ws(), design, second, 1.0f, true);
  ASSERT_NE(step->foldStates, nullptr);
  EXPECT_EQ(step->foldStates->next, nullptr);
  EXPECT_EQ(step->foldStates->angle, 2.0f);
  EXPECT_EQ(step->foldStates->layerOffset, 2.0f);
  EXPECT_EQ(step->foldStates->foldIndex, 2);
  EXPECT_EQ(second->angle, 1.0f);
  EXPECT_EQ(second->layerOffset, 0.0f);  // cleared
  // The angle after the change is filled in separately from the fold as it stands now, so this has
  // to run after the last change of the step.
  captureFoldStatesAfter(step);
  EXPECT_EQ(step->foldStates->angleAfter, 1.0f);
  // After a nested request the mode is 3: setFoldAngle records no more.
  EXPECT_EQ(beginUndoStep(&scene(), kUndoRecording), nullptr);
  setFoldAngle(ws(), design, design->foldOrder, 0.5f, false);
  EXPECT_EQ(step->foldStates->next, nullptr);
  trimUndoSnapshots(ws());
}

TEST_F(UndoSteps, MergedFoldStatesKeepOnlyFoldsThatMovedAndNotThoseOfTheMatesElement) {
  SceneDesign* design = addDesign(5);
  Fold* folds[4] = {foldAt(design, 1), foldAt(design, 2), foldAt(design, 3), foldAt(design, 4)};
  folds[3]->broken = 1;
  // The states are collected before any fold is changed, since the merge compares them with the
  // present angles to tell which folds moved.
  FoldState* before = collectFoldStates(design);  // three folds, the broken one left out
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->fold, folds[2]);  // newest first
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  setFoldAngle(ws(), design, folds[0], 1.0f, false);                    // moved
  // A difference of 1e-4 is too small to count as a move in this merge, although pruning already
  // keeps a placement whose rotation is off by as much.
  setFoldAngle(ws(), design, folds[1], kFlatFoldAngle + 1e-4f, false);  // moved too little
  setFoldAngle(ws(), design, folds[2], 2.0f, false);                    // the mate's element
  MateElement element;
  // The fold is put in the second place of the element and the first is left empty, so an empty
  // place must not end the search.
  element.folds[1] = folds[2];
  Mate* mate = newMate();
  mate->slotRefs[0] = &element;
  mate->slotCount = 1;
  // All three changes were recorded in the step by setFoldAngle, so the merge must also remove
  // states the step already holds, not just leave out those from the collected list.
  mergeFoldStates(step, before, mate);
  ASSERT_NE(step->foldStates, nullptr);
  EXPECT_EQ(step->foldStates->fold, folds[0]);
  EXPECT_EQ(step->foldStates->next, nullptr);
  EXPECT_EQ(mate->priority, 4);
  freeMate(&mate);
  trimUndoSnapshots(ws());
}

TEST_F(UndoSteps, AChangedMeshIsRecordedWithACopyOnlyWhenItHasNormals) {
  SolidModel* model = newSceneModel(ws());
  ASSERT_EQ(scene().models, model);  // the head of an empty list
  // New models are appended: the second call returns the model that follows the first, and the
  // head stays.
  EXPECT_EQ(newSceneModel(ws()), model->nextModel);
  EXPECT_EQ(newSceneModel(nullptr), nullptr);
  model->meshes = newMesh();
  Mesh* mesh = model->meshes;
  mesh->vertexCount = 1;
  mesh->vertices = newArray<float>(3);
  mesh->vertices[0] = 7.0f;
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  // With no normals the mesh is passed over without an entry. The same call succeeds below once
  // they are there.
  recordMeshInUndoStep(step, model, mesh);
  EXPECT_EQ(step->changedMeshes, nullptr);
  mesh->normals = newArray<float>(3);
  recordMeshInUndoStep(step, model, mesh);
  ASSERT_NE(step->changedMeshes, nullptr);
  EXPECT_EQ(step->changedMeshes->mesh, mesh);
  // The entry has both the pointer to the live mesh and a copy of its data at the time of
  // recording, so later changes to the mesh leave the old values at hand.
  ASSERT_NE(step->changedMeshes->copy, nullptr);
  EXPECT_EQ(step->changedMeshes->copy->vertices[0], 7.0f);
  EXPECT_NE(step->changedMeshes->copy->normals, nullptr);
  trimUndoSnapshots(ws());
}

TEST_F(UndoSteps, AnAddedDesignEntersOffsetAnimationFramesAndClearsThePendingDesign) {
  scene().animations.emplace_back();
  scene().currentAnimation = 0;
  Animation* frames = animationFrames(&scene().animations.back());
  ASSERT_NE(frames, nullptr);
  frames->toPlay = newSnapshot();
  frames->toPlay->frameOffset = {2, 0, 0};
  frames->played = newSnapshot();
  SceneDesign* design = addDesign();
  scene().pendingDesign = design;
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  // The final argument true is what enters the design into the animation frames as well as into
  // the step.
  recordAddedDesign(ws(), design, step, true);
  EXPECT_EQ(scene().pendingDesign, nullptr);
  ASSERT_NE(step->addedDesigns, nullptr);
  EXPECT_EQ(step->addedDesigns->design, design);
  ASSERT_NE(frames->toPlay->placements, nullptr);
  EXPECT_FLOAT_EQ(frames->toPlay->placements->referencePoint.x, 2.5f);  // moved by the frame's offset
  // The design stands at x = 0, so the offset of 2 gives 2.0 here, and the reference point goes
  // from 0.5 to 2.5.
  EXPECT_FLOAT_EQ(frames->toPlay->placements->frame.translation.x, 2.0f);
  // This frame has no offset of its own but still gets a placement, unmoved, because one offset
  // frame among the animation's frames is enough.
  ASSERT_NE(frames->played->placements, nullptr);
  EXPECT_FLOAT_EQ(frames->played->placements->referencePoint.x, 0.5f);
  // Without an offset frame no frame gets a placement.
  frames->toPlay->frameOffset = {};
  SceneDesign* more = addDesign();
  recordAddedDesign(ws(), more, step, true);
  // The placement of the first design is still the single one, so the second design was not
  // entered although the argument was true.
  EXPECT_EQ(frames->toPlay->placements->next, nullptr);
  trimUndoSnapshots(ws());
}

TEST_F(UndoSteps, ADesignsWholeStateTakesItsFoldsCurvedFacesAndTheMatesThatMoveIt) {
  SceneDesign* design = addDesign(3);
  foldAt(design, 2)->broken = 1;
  Face* curved = design->faces->nextFace;
  curved->curveData = newFaceCurve();
  Face* bent = curved->nextFace;
  bent->curveData = newFaceCurve();
  bent->curveParams = newBlock<CurveParams>();
  bent->curveParams->part1Angle = 2.0f;
  SceneDesign* other = addDesign(1);
  Mate* moving = newMate();  // its partner is on this design: it moves it
  moving->design = other;
  moving->partnerDesign = design;
  moving->state = 1;
  // Both mates are put in this design's list, so being in the list does not decide what is
  // recorded. The partner does: moving has it on this design, own has it elsewhere.
  appendMate(design, moving);
  Mate* own = newMate();  // its partner is elsewhere
  own->design = design;
  own->partnerDesign = other;
  appendMate(design, own);
  StateSnapshot* snapshot = newSnapshot();
  // An empty fold state is put in beforehand. It is gone after the call, so recordDesignState
  // replaces the fold states and does not add to them.
  snapshot->foldStates = newFoldState();
  recordDesignState(ws(), design, snapshot);
  ASSERT_NE(snapshot->foldStates, nullptr);
  EXPECT_EQ(snapshot->foldStates->fold, foldAt(design, 1));
  EXPECT_EQ(snapshot->foldStates->next, nullptr);
  EXPECT_EQ(snapshot->foldStates->angleAfter, snapshot->foldStates->angle);
  ASSERT_NE(snapshot->faceStates, nullptr);
  // Face 1 has no curve data and gets no state, so the list starts with face 2.
  EXPECT_EQ(snapshot->faceStates->faceNumber, 2);
  // Face 2 has curve data but no parameters, so its state takes defaults: pi for the first part
  // and 0 for the third. Face 3 has parameters, and its 2.0 is copied.
  EXPECT_EQ(snapshot->faceStates->curveParams.part1Angle, kPi);
  EXPECT_EQ(snapshot->faceStates->curveParams.part3Angle, 0.0f);
  EXPECT_EQ(snapshot->faceStates->next->curveParams.part1Angle, 2.0f);
  ASSERT_NE(snapshot->mateStates, nullptr);
  EXPECT_EQ(snapshot->mateStates->mate, moving);
  EXPECT_EQ(snapshot->mateStates->type, kMateStateWasMade);
  EXPECT_EQ(snapshot->mateStates->next, nullptr);
  freeSnapshot(&snapshot);
}

TEST_F(UndoSteps, StatesOfARebuiltDesignFindItsNewFoldsAndFaces) {
  SceneDesign* design = addDesign(3);
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  recordFoldState(step, design, foldAt(design, 2));
  FaceState* face = newFaceState();
  face->design = design;
  face->face = design->faces->nextFace->nextFace;
  step->faceStates = face;
  trimUndoSnapshots(ws());
  // The rebuilt model: the same folds and faces in the other order.
  Fold* oldFolds = design->folds;
  Face* oldFaces = design->faces;
  // The lists are emptied before the swap, so the helper design ends up with null lists and no
  // fold or face belongs to two designs.
  design->folds = design->foldOrder = nullptr;
  design->faces = nullptr;
  SceneDesign* rebuilt = addDesign(3);
  std::swap(design->faces, rebuilt->faces);
  std::swap(design->folds, rebuilt->folds);
  std::swap(design->foldOrder, rebuilt->foldOrder);
  // Until this call the states still point into the old lists, which is why those are freed only
  // at the end of the test.
  refreshSnapshotRefs(ws(), design);
  EXPECT_EQ(step->foldStates->fold, foldAt(design, 2));
  EXPECT_EQ(step->foldStates->foldIndex, 2);
  EXPECT_EQ(face->face, design->faces->nextFace->nextFace);
  // The test never set this number, so it was worked out from the face.
  EXPECT_EQ(face->faceNumber, 3);
  freeFoldList(&oldFolds);
  freeFaceList(&oldFaces);
}

TEST_F(UndoSteps, FaceAnchoredItemsOfTheCopyGroupTakeTheFaceUnderTheirAnchor) {
  SceneDesign* design = addDesign(3);
  SceneDesign* copy = addDesign(3);
  copy->masterDesign = design;
  SceneDesign* stranger = addDesign(3);
  FaceAnchor* onCopy = newFaceAnchor();
  onCopy->design = copy;
  // The box is given as x from, x to, y from, y to, so its middle is (2.3, 0.3). The faces are
  // unit squares in a row, and face 3 covers x from 2 to 3.
  onCopy->anchorBox = {2.2f, 2.4f, 0.2f, 0.4f};  // inside face 3
  FaceAnchor* outside = newFaceAnchor();
  outside->design = design;
  outside->anchorBox = {-3.0f, -2.0f, 0.4f, 0.6f};  // left of face 1
  FaceAnchor* untouched = newFaceAnchor();
  untouched->design = stranger;
  // The box is the same as that of onCopy, so position alone would match. The anchor stays without
  // a face because its design is outside the copy group.
  untouched->anchorBox = onCopy->anchorBox;
  scene().faceAnchors[0] = onCopy;
  onCopy->next = untouched;
  scene().faceAnchors[1] = outside;
  reanchorFaceAnchors(ws(), design);
  // The call names the master, yet the anchor on the copy is handled too and gets a face of its
  // own design, not the master's face 3.
  EXPECT_EQ(onCopy->face, copy->faces->nextFace->nextFace);
  EXPECT_EQ(onCopy->faceNumber, 3);
  // The middle of this box, (-2.5, 0.5), lies over no face. The anchor is still given one: face 1,
  // the first and also the nearest.
  EXPECT_EQ(outside->face, design->faces);
  EXPECT_EQ(outside->faceNumber, 1);
  EXPECT_EQ(untouched->face, nullptr);
}

}  // namespace undo_steps_test
}  // namespace
}  // namespace fold
