// Releasing what a rebuild replaces, the redo steps, the temporary mates and
// a solve's work arrays.
#include "fold/model/model_release.h"

#include <gtest/gtest.h>

#include "fold/model/edge_table.h"
#include "fold/model/mate.h"
#include "fold/model/weld_groups.h"
#include "fold/solver/fold_solve_work.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace model_release_test {

// Checks what is let go when a fold model is rebuilt, a redo chain dropped, temporary mates
// discarded, a shadow image removed or a solve finished. Each test fills the fields by hand, calls
// the release and looks at what is cleared and what has to survive. Most releases are called again
// on the emptied state, since a caller may reach them with nothing left to free. Some tests leave
// records in the scene on purpose, so that the fixture's teardown has to release them.
class ModelRelease : public testing::SceneFixture {};

TEST_F(ModelRelease, ARebuildDropsWeldsTablesAndTheCopiesCurves) {
  SceneDesign* source = addDesign(2);
  SceneDesign* copy = addDesign(2);
  SceneDesign* unrelated = addDesign(2);
  // This link alone decides whose curves are dropped: `copy` and `unrelated` get the same curve
  // data and `built` flag below, and differ only here.
  copy->sourceDesign = source;
  source->weldGroups = newArray<WeldGroup>(1);
  source->weldGroups[0].members = newArray<WeldMember>(2);
  source->weldGroupCount = source->vertexWeldCount = 1;
  source->weldState = kWeldGroupsBuilt;
  source->faces->edgeTable = newFaceEdgeTable(4, 4, 1);
  for (SceneDesign* d : {copy, unrelated}) {
    d->built = 1;
    d->faces->curveData = newFaceCurve();
    d->folds->curveData = newBlock<BendCurve>();
  }
  // Called for the source, yet it reaches into other designs of the scene: curves made from the
  // old model of the source would no longer fit the rebuilt one.
  clearDesignFoldModel(ws(), source);
  EXPECT_EQ(source->weldGroups, nullptr);
  EXPECT_EQ(source->weldState, 0);
  ASSERT_NE(source->faces->edgeTable, nullptr);  // kept, emptied
  EXPECT_EQ(source->faces->edgeTable->points, nullptr);
  EXPECT_EQ(source->faces->edgeTable->entryCount, 0);
  EXPECT_EQ(copy->faces->curveData, nullptr);
  EXPECT_EQ(copy->folds->curveData, nullptr);
  EXPECT_EQ(copy->built, 0);
  // A design made from another source keeps its own.
  EXPECT_NE(unrelated->faces->curveData, nullptr);
  EXPECT_EQ(unrelated->built, 1);
  clearDesignFoldModel(ws(), source);  // a second time: nothing left to do
}

TEST_F(ModelRelease, RedoStepsAndTemporaryMates) {
  scene().redoSteps = newSnapshot();
  // A chain of two: clearing has to follow `next`, not just release the head.
  scene().redoSteps->next = newSnapshot();
  clearRedoSteps(&scene());
  EXPECT_EQ(scene().redoSteps, nullptr);
  clearRedoSteps(&scene());

  freeTemporaryMates(ws());  // no table
  SceneDesign* design = addDesign(2);
  Mate* kept = newMate();
  // An ordinary mate, owned by the design's list although the table below refers to it as well.
  kept->kind = 2;
  appendMate(design, kept);
  Mate* temporary = newMate();
  temporary->kind = kTemporaryMateKind;
  scene().temporaryMates = newArray<Mate*>(3);
  scene().temporaryMates[0] = temporary;
  scene().temporaryMates[1] = kept;
  // The count takes in a third slot that is never filled, so the release has to step over an empty
  // entry.
  scene().temporaryMateCount = 3;
  const int64_t inUse = mateFreeList().inUse();
  freeTemporaryMates(ws());
  // Just one mate goes back. Releasing `kept` too would leave `design->mates` pointing at a
  // released record.
  EXPECT_EQ(mateFreeList().inUse(), inUse - 1);
  EXPECT_EQ(scene().temporaryMates, nullptr);
  EXPECT_EQ(scene().temporaryMateCount, 0);
  EXPECT_EQ(design->mates, kept);
  // A table still held when the scene goes is released with it.
  Mate* late = newMate();
  late->kind = kTemporaryMateKind;
  scene().temporaryMates = newArray<Mate*>(1);
  scene().temporaryMates[0] = late;
  scene().temporaryMateCount = 1;
}

int texturesReleased = 0;
// Stands in for the texture's owner, which is why it frees the buffer itself. `freeBuffer` clears
// only the local parameter here, so the caller of the callback must clear the `texture` field.
void countRelease(void* texture) {
  ++texturesReleased;
  freeBuffer(&texture);
}

TEST_F(ModelRelease, TheShadowsTextureGoesFirstThenTheImage) {
  releaseShadowTexture(ws());  // no shadow image
  freeSceneShadow(ws());
  scene().shadow = newBlock<SceneShadowImage>();
  scene().shadow->pixels = newArray<uint8_t>(16);
  scene().shadow->texture = newArray<uint8_t>(4);
  scene().shadow->releaseTexture = &countRelease;
  texturesReleased = 0;
  releaseShadowTexture(ws());
  // Finds the field already null and does not call the callback again, so the count stays at 1.
  releaseShadowTexture(ws());
  EXPECT_EQ(texturesReleased, 1);
  ASSERT_NE(scene().shadow, nullptr);
  EXPECT_EQ(scene().shadow->texture, nullptr);
  // The pixels outlive the texture; only `freeSceneShadow` gives up the whole image.
  EXPECT_NE(scene().shadow->pixels, nullptr);
  // A new texture under the callback set earlier: the count of 2 shows that `freeSceneShadow`
  // releases a texture still held through that callback.
  scene().shadow->texture = newArray<uint8_t>(4);
  freeSceneShadow(ws());
  EXPECT_EQ(texturesReleased, 2);
  EXPECT_EQ(scene().shadow, nullptr);
  // One still held when the scene goes is released with it.
  scene().shadow = newBlock<SceneShadowImage>();
  scene().shadow->pixels = newArray<uint8_t>(16);
}

TEST(FoldSolveWork, FreeingEmptiesBothArrays) {
  FoldSolveWork work;
  // Room for 12 with a count of 3: the count says how many entries are in use, not how long the
  // array is, and the whole array goes in one release.
  work.targets = newArray<FoldTarget>(12);
  work.targetCount = 3;
  work.groupEntries = newArray<GroupEntry>(4);
  work.groupEntryCount = 1;
  freeFoldSolveWork(&work);
  EXPECT_EQ(work.targets, nullptr);
  EXPECT_EQ(work.groupEntries, nullptr);
  EXPECT_EQ(work.targetCount, 0);
  freeFoldSolveWork(&work);
}

}  // namespace model_release_test
}  // namespace
}  // namespace fold
