// The list routines of the folded model: appending, counting, finding and
// unlinking designs, faces, folds, mates and fold groups; the clamped arc
// cosine and the reversed-duplicate test.
#include "fold/model/model_lists.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/chained_string.h"
#include "engine/geometry/line_items.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/weld_groups.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace model_lists_test {

using testing::SceneFixture;

// Checks the routines that link, number, find and unlink the records of the folded model, along
// with two small geometry helpers. Tests that need a scene take one from the fixture, whose
// `addDesign(n)` gives a design of n faces in a row with n - 1 folds between them; the others
// build loose records and release them by hand. The expectations settle who owns a record after
// each call: some routines only unlink it and leave it to the caller, while `unlinkFreeFold`
// releases it as well.
class ModelLists : public SceneFixture {};

TEST(ListAppends, AppendAtTheEndAndReportTheFormerLast) {
  Fold* folds = nullptr;
  Fold* a = newFold();
  Fold* b = newFold();
  // An empty list has no former last, hence null. The head goes in by address because the first
  // append has to set it.
  EXPECT_EQ(appendFold(a, &folds), nullptr);
  EXPECT_EQ(folds, a);
  EXPECT_EQ(appendFold(b, &folds), a);
  EXPECT_EQ(a->nextFold, b);
  freeFoldList(&folds);

  Mate* mates = nullptr;
  Mate* m1 = newMate();
  Mate* m2 = newMate();
  EXPECT_EQ(appendMate(m1, &mates), nullptr);
  EXPECT_EQ(appendMate(m2, &mates), m1);
  EXPECT_EQ(m1->nextInDesign, m2);
  freeMateList(&mates);

  Face* faces = nullptr;
  Face* f1 = newFace();
  Face* f2 = newFace();
  appendFace(f1, &faces);
  appendFace(f2, &faces);
  EXPECT_EQ(faces, f1);
  EXPECT_EQ(f1->nextFace, f2);
  // Faces are numbered from 1, so 0 finds nothing, and neither does 3 in a list of two.
  EXPECT_EQ(getNthFace(faces, 0), nullptr);
  EXPECT_EQ(getNthFace(faces, 1), f1);
  EXPECT_EQ(getNthFace(faces, 3), nullptr);
  freeFaceList(&faces);

  SceneDesign* design = newDesign3D();
  FoldGroup* g1 = newFoldGroup();
  FoldGroup* g2 = newFoldGroup();
  // Takes the design rather than the address of a head; the groups hang from `design->foldGroups`.
  appendFoldGroup(g1, design);
  appendFoldGroup(g2, design);
  EXPECT_EQ(design->foldGroups, g1);
  EXPECT_EQ(g1->next, g2);
  SceneDesign* list = nullptr;
  SceneDesign* other = newDesign3D();
  appendDesignToList(design, &list);
  appendDesignToList(other, &list);
  EXPECT_EQ(design->nextDesign, other);
  // Releases both designs from the head, and the two fold groups go with the first design, so none
  // of them is freed singly.
  freeDesignList(list, kFreeDesignsOnly);
}

// A mate has a separate link for each list, `nextInDesign` and `nextInFace`, so taking it out of
// one must leave the other as it was.
TEST_F(ModelLists, AMateStaysInBothOfItsLists) {
  SceneDesign* design = addDesign(2);
  Face* face = design->faces;
  Mate* first = newMate();
  Mate* second = newMate();
  for (Mate* m : {first, second}) {
    appendMate(design, m);
    addMateToFace(face, m);
  }
  // Out of the face's list: the predecessor comes back; the design's list
  // is untouched.
  EXPECT_EQ(removeMateFromFace(face, second), first);
  EXPECT_EQ(face->mates, first);
  EXPECT_EQ(first->nextInFace, nullptr);
  EXPECT_EQ(first->nextInDesign, second);
  // A mate no longer in the list: null, nothing changes.
  EXPECT_EQ(removeMateFromFace(face, second), nullptr);
  EXPECT_EQ(face->mates, first);
  // The first mate comes back as itself.
  EXPECT_EQ(removeMate(first, &design->mates), first);
  EXPECT_EQ(design->mates, second);
  // Leaving the design's list does not take the mate out of the face's list; a caller has to do
  // both before releasing it.
  EXPECT_EQ(face->mates, first);
  EXPECT_EQ(removeMateFromFace(face, first), first);
  EXPECT_EQ(face->mates, nullptr);
  // Released only now that neither list leads to it; earlier, one of the heads would have pointed
  // at a released record.
  freeMate(&first);
}

TEST_F(ModelLists, DesignsOfTheScene) {
  SceneDesign* first = addDesign(2);
  SceneDesign* second = addDesign(3);
  // Numbers below 1 also give the first design, unlike the face lookups, which return null for 0.
  for (int n : {-1, 0, 1}) EXPECT_EQ(getSceneDesign(ws(), n), first) << n;
  EXPECT_EQ(getSceneDesign(ws(), 2), second);
  EXPECT_EQ(getSceneDesign(ws(), 3), nullptr);
  // `foldAt` counts from 1 too: fold 2 is the last of this three-face design, so the search has to
  // pass the first design and the fold before it.
  EXPECT_EQ(findFoldDesign(ws(), foldAt(second, 2)), second);
  Fold* loose = newFold();
  EXPECT_EQ(findFoldDesign(ws(), loose), nullptr);
  freeFold(&loose);
  EXPECT_EQ(getDesignFace(second, 3), second->faces->nextFace->nextFace);
  EXPECT_EQ(getDesignFace(second, 0), nullptr);
  EXPECT_EQ(getDesignFace(second, 4), nullptr);
  EXPECT_EQ(getDesignFace(nullptr, 1), nullptr);
  // Writes its results into the design itself: three faces in a row are joined by two folds.
  countFoldsAndFaces(second);
  EXPECT_EQ(second->faceCount, 3);
  EXPECT_EQ(second->foldCount, 2);
  // Cleared first, so that the 2 below can come only from the recount and not from a number kept
  // while appending.
  scene().designCount = 0;
  countSceneDesigns(ws());
  EXPECT_EQ(scene().designCount, 2);
}

TEST_F(ModelLists, AppendingWithoutASceneChangesNothing) {
  engine::WorkspacePtr plain = engine::makeWorkspace(engine::engineServices());
  SceneDesign* design = newDesign3D();
  // With no scene to take it, the design stays with the caller, who frees it at the end of the
  // test.
  appendSceneDesign(plain.get(), design);
  EXPECT_EQ(plain->scene3d, nullptr);
  EXPECT_EQ(getSceneDesign(plain.get(), 1), nullptr);
  countSceneDesigns(plain.get());
  freeDesign3D(&design);
}

TEST_F(ModelLists, UnlinkingFacesAndFolds) {
  SceneDesign* design = addDesign(3);
  Face* middle = design->faces->nextFace;
  // The unlinked face has its link cleared and still belongs to the caller, hence the `freeFace`
  // below. A second try returns false and does not throw, in contrast to the folds.
  EXPECT_TRUE(unlinkFace(middle, &design->faces));
  EXPECT_EQ(middle->nextFace, nullptr);
  EXPECT_EQ(design->faces->nextFace->nextFace, nullptr);
  EXPECT_FALSE(unlinkFace(middle, &design->faces));
  freeFace(&middle);
  // The folds: the last one out and freed; one not in the list is a fault.
  Fold* last = foldAt(design, 2);
  // The folds carry a second link, `nextInOrder`. It is cleared by hand before the last fold is
  // released, so that the first fold is not left pointing at a released record.
  foldAt(design, 1)->nextInOrder = nullptr;
  // The count of records handed out tells a release from a mere unlinking: it has to drop by
  // exactly one.
  const int64_t inUse = foldFreeList().inUse();
  unlinkFreeFold(last, &design->folds);
  EXPECT_EQ(foldFreeList().inUse(), inUse - 1);
  EXPECT_EQ(design->folds->nextFold, nullptr);
  Fold* loose = newFold();
  // The throw leaves the loose fold unreleased, so the test still has to free it.
  EXPECT_THROW(unlinkFreeFold(loose, &design->folds), FoldFault);
  freeFold(&loose);
}

TEST(WeldGroupRelease, FreesEveryGroupsMembersAndClearsTheState) {
  SceneDesign* design = newDesign3D();
  design->weldState = 2;
  freeWeldGroups(design);  // no groups: the state still goes
  EXPECT_EQ(design->weldState, 0);
  // Two vertex groups and a hinge pair: the pair's members are freed too
  // (the sanitizers' leak check in the really-freeing run).
  design->weldGroups = newArray<WeldGroup>(3);
  for (int i = 0; i < 3; ++i) {
    design->weldGroups[i].members = newArray<WeldMember>(2);
    design->weldGroups[i].memberCount = design->weldGroups[i].capacity = 2;
  }
  // The total covers both kinds of group, while `vertexWeldCount` covers two of the three. A
  // release that walked only those two would leak the two members of the third.
  design->weldGroupCount = 3;
  design->vertexWeldCount = 2;
  design->weldState = 2;
  freeWeldGroups(design);
  EXPECT_EQ(design->weldGroups, nullptr);
  EXPECT_EQ(design->weldGroupCount, 0);
  EXPECT_EQ(design->vertexWeldCount, 0);
  EXPECT_EQ(design->weldState, 0);
  freeDesign3D(&design);
}

TEST(ClampedAcos, StaysInRangeAtAndBeyondTheEnds) {
  struct Case {
    float x;
    float expected;
  };
  // 1.0000001f is just above 1, where a plain arc cosine gives NaN; clamping to 1 gives 0. In the
  // same way -1.2 is treated as -1 and gives pi. Inside the range nothing changes: 0.5 gives pi/3,
  // 1.0471976.
  const Case cases[] = {{1.0000001f, 0.0f}, {1.0f, 0.0f}, {-1.2f, 3.1415927f}, {-1.0f, 3.1415927f},
                        {0.5f, 1.0471976f}, {0.0f, 1.5707964f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(clampedAcos(c.x), c.expected) << c.x;
}

TEST(ReversedDuplicate, TheSameGeometryTheOtherWay) {
  engine::Item* line = engine::makeLine({0, 0}, {3, 1});
  // Starts exactly where `line` ends and ends 0.003 from where it starts, which still counts as
  // the same place. The 0.01 of `shifted` does not, so the tolerance lies between the two.
  engine::Item* back = engine::makeLine({3, 1}, {0, 0.003f});
  engine::Item* shifted = engine::makeLine({3, 1}, {0, 0.01f});
  // A line is no reversed duplicate of itself: its start (0, 0) would have to meet its own end (3,
  // 1).
  EXPECT_FALSE(isReversedDuplicate(*line, *line));
  EXPECT_TRUE(isReversedDuplicate(*line, *back));
  EXPECT_FALSE(isReversedDuplicate(*line, *shifted));
  engine::Item* text = nullptr;
  engine::Item* made = appendTextElement("FACE7", &text);
  EXPECT_EQ(text, made);
  EXPECT_FALSE(isReversedDuplicate(*line, *made));  // kinds differ
  EXPECT_EQ(engine::stringToStd(engine::asText(made)->text), "FACE7");
  // The head stays at the first text and the new one goes behind it, so freeing the list from
  // `text` releases both.
  appendTextElement("next", &text);
  EXPECT_EQ(engine::stringToStd(engine::asText(text->next)->text), "next");
  for (engine::Item** list : {&line, &back, &shifted, &text}) engine::freeItemList(list);
}

}  // namespace model_lists_test
}  // namespace
}  // namespace fold
