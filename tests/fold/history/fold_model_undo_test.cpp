// Whole fold models in undo steps (saved, exchanged, shared by copies) and
// designs added to and removed from the scene by applying steps.
#include "fold/history/fold_model_undo.h"

#include <gtest/gtest.h>

#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/mate.h"
#include "fold/model/scene_lists.h"
#include "fold/undo/undo_steps.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_model_undo_test {

// Works on one master design of three faces and two copies that share its fold model. One group of
// tests saves the master's model, changes the live one and exchanges the two, so that the snapshot
// ends up holding whichever model is not in use. The last test records added designs in an undo
// step, then undoes and redoes it, which passes the designs and the links naming them back and
// forth between scene and step.
int countFaces(const SceneDesign* design) {
  int n = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++n;
  return n;
}

class FoldModelUndo : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The root comes first because the master's section is defined beneath it. The master then
    // stands at position 1 in the scene and the copies at 2 and 3.
    ws()->root = engine::newNamedSectionNode("");
    master = addDesign(3);
    master->section = engine::newNamedSectionNode("D1");
    engine::defineSection(master->section, "D1", 1, ws()->root);
    for (int i = 0; i < 2; ++i) {
      SceneDesign* copy = addDesign(0);
      copy->masterDesign = master;
      copy->section = master->section;
      shareFoldModel(master, copy);
      copies[i] = copy;
    }
  }

  SceneDesign* master = nullptr;
  SceneDesign* copies[2] = {};
};

TEST_F(FoldModelUndo, ASavedModelCopiesFacesFoldsAndMatesInOrder) {
  master->folds->angle = 1.25f;
  // Marks the second fold, so that a copy with its folds out of order would show.
  master->folds->nextFold->kind = 3;
  Mate* mate = newMate();
  mate->anchor = {0.5f, 0.5f};
  appendMate(master, mate);
  // Only the pointer is set here. Saving works out the number from it, 2 for the second face, and
  // the saved model's base face is found by that number among its own faces.
  master->baseFace = master->faces->nextFace;
  SavedFoldModel* saved = saveFoldModel(master);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(master->baseFaceNumber, 2);
  EXPECT_EQ(saved->baseFace, getNthFace(saved->faces, 2));
  Fold* first = saved->folds;
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, master->folds);
  EXPECT_FLOAT_EQ(first->angle, 1.25f);
  EXPECT_EQ(first->nextFold->kind, 3);
  // Folds are chained twice, by nextFold and by nextInOrder; both chains must lead to the copied
  // folds, not back into the master's.
  EXPECT_EQ(first->nextInOrder, first->nextFold);
  // The copied folds join the copied faces with the same numbers.
  EXPECT_EQ(first->face1, saved->faces);
  EXPECT_EQ(first->face2, saved->faces->nextFace);
  ASSERT_NE(saved->mates, nullptr);
  EXPECT_NE(saved->mates, mate);
  EXPECT_EQ(saved->mates->anchor.x, 0.5f);
  freeSavedFoldModel(&saved);
}

TEST_F(FoldModelUndo, ExchangingAModelTwiceGivesTheAnglesBackAndTheCopiesShareTheNewSections) {
  master->folds->angle = 2.0f;
  StateSnapshot* snapshot = newSnapshot();
  snapshot->foldModels = saveFoldModel(master);
  // Live and saved angles are now 0.5 and 2.0; the first exchange makes them 2.0 and 0.5, the
  // second 0.5 and 2.0 again.
  master->folds->angle = 0.5f;  // the change after the model was saved
  Face* before = master->faces;

  exchangeFoldModels(ws(), snapshot, false);
  // The face list itself is replaced, so a Face pointer taken before an exchange no longer names
  // the master's first face.
  EXPECT_NE(master->faces, before);
  EXPECT_FLOAT_EQ(master->folds->angle, 2.0f);
  EXPECT_FLOAT_EQ(snapshot->foldModels->folds->angle, 0.5f) << "the step now holds the model it replaced";
  // New "FACE%d" sections under the master's section, numbered 10 n; the
  // copies share them and the master's base face number.
  int n = 1;
  for (Face* face = master->faces; face; face = face->nextFace, ++n) {
    ASSERT_NE(face->faceSection, nullptr);
    EXPECT_EQ(face->faceSection->firstNumber, 10 * n);
    // Looking the name up under the master's section must give the very node the face points to:
    // FACE1 to FACE3, numbered 10, 20 and 30.
    EXPECT_EQ(engine::lookupSection(ws(), master->section, ("FACE" + std::to_string(n)).c_str()), face->faceSection);
  }
  for (SceneDesign* copy : copies) {
    EXPECT_EQ(countFaces(copy), 3);
    EXPECT_EQ(copy->faces->faceSection, master->faces->faceSection);
    EXPECT_EQ(copy->section, master->section);
    EXPECT_EQ(copy->baseFace, getNthFace(copy->faces, master->baseFaceNumber));
    EXPECT_FLOAT_EQ(copy->folds->angle, 2.0f);
  }

  exchangeFoldModels(ws(), snapshot, true);
  EXPECT_FLOAT_EQ(master->folds->angle, 0.5f);
  EXPECT_FLOAT_EQ(copies[1]->folds->angle, 0.5f);
  EXPECT_FLOAT_EQ(snapshot->foldModels->folds->angle, 2.0f);
  freeSnapshot(&snapshot);
}

TEST_F(FoldModelUndo, AFoldStateOfAnOlderStepFollowsTheReplacedFold) {
  StateSnapshot* older = beginUndoStep(&scene(), kUndoRecording);
  // The step refers to the second fold by pointer, which the exchange below would leave naming a
  // fold no longer in the master.
  recordFoldState(older, master, master->folds->nextFold);
  trimUndoSnapshots(ws());
  StateSnapshot* snapshot = newSnapshot();
  snapshot->foldModels = saveFoldModel(master);
  exchangeFoldModels(ws(), snapshot, false);
  // The old fold is gone; the step names the new one in its place.
  EXPECT_EQ(older->foldStates->fold, master->folds->nextFold);
  // Fold indices count from 1, so the second fold stays 2.
  EXPECT_EQ(older->foldStates->foldIndex, 2);
  freeSnapshot(&snapshot);
}

TEST_F(FoldModelUndo, UndoingAStepThatAddedTwoDesignsRemovesThemAndTheirLinks) {
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  SceneDesign* first = addDesign(1);
  SceneDesign* second = addDesign(1);
  // Only the first new design is passed, yet the undo must take out the one after it too.
  recordAddedDesigns(ws(), first, step, false);
  trimUndoSnapshots(ws());
  DesignLink* kept = newDesignLink();
  kept->firstDesign = 1;
  kept->secondDesign = 2;
  DesignLink* naming = newDesignLink();
  naming->firstDesign = 2;
  // Links name designs by position: 5 is the second added design, so this link must leave with it,
  // while the link from 1 to 2 stays.
  naming->secondDesign = 5;
  kept->next = naming;
  scene().designLinks = kept;

  EXPECT_EQ(applySnapshot(ws(), kApplyUndo, nullptr), kApplyDone);
  EXPECT_EQ(countSceneDesigns(&scene()), 3);
  EXPECT_EQ(scene().designLinks, kept);
  EXPECT_EQ(kept->next, nullptr);
  // The step holds the removed designs still chained in their order, which lets redo put them back
  // at positions 4 and 5.
  EXPECT_EQ(step->removedDesigns, first);
  EXPECT_EQ(first->nextDesign, second);
  EXPECT_EQ(step->savedLinks, naming);

  // Redo puts both back in order, with the link.
  applySnapshot(ws(), kApplyRedo, nullptr);
  EXPECT_EQ(countSceneDesigns(&scene()), 5);
  EXPECT_EQ(sceneDesignAt(&scene(), 4), first);
  EXPECT_EQ(sceneDesignAt(&scene(), 5), second);
  EXPECT_EQ(step->removedDesigns, nullptr);
  ASSERT_NE(step->addedDesigns, nullptr);
  EXPECT_EQ(step->addedDesigns->design, first);
  bool linkBack = false;
  // Searches the whole list, as the restored link may stand anywhere in it.
  for (DesignLink* l = scene().designLinks; l; l = l->next) linkBack = linkBack || l->secondDesign == 5;
  EXPECT_TRUE(linkBack);
  // And undo takes them out again.
  applySnapshot(ws(), kApplyUndo, nullptr);
  EXPECT_EQ(countSceneDesigns(&scene()), 3);
}

}  // namespace fold_model_undo_test
}  // namespace
}  // namespace fold
