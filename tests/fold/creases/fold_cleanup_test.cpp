// Clean-ups of a design's folds (empty, overlapping and duplicate folds) and
// the fold found under an item.
#include "fold/creases/fold_cleanup.h"

#include <gtest/gtest.h>

#include "engine/geometry/line_items.h"
#include "fold/model/fold.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_cleanup_test {

class FoldCleanup : public testing::SceneFixture {
 protected:
  // A design of three unit faces in a row with no folds of its own.
  SceneDesign* design() {
    if (!design_) {
      design_ = addDesign(3);
      freeFoldList(&design_->folds);
      design_->foldOrder = nullptr;
    }
    return design_;
  }
  // A fold along p..q of the line type appended to the design's list and order.
  Fold* addFold(engine::Point2D p, engine::Point2D q, int16_t lineType = 2, int16_t state = 0) {
    Fold* fold = newFold();
    fold->lineItems = engine::makeLine(p, q);
    fold->lineItems->typeCode = lineType;
    fold->start = p;
    fold->end = q;
    fold->middle = {0.5f * (p.x + q.x), 0.5f * (p.y + q.y)};
    fold->broken = state;
    Fold** list = &design()->folds;
    while (*list) list = &(*list)->nextFold;
    *list = fold;
    Fold** order = &design()->foldOrder;
    while (*order) order = &(*order)->nextInOrder;
    *order = fold;
    return fold;
  }
  std::vector<Fold*> folds() {
    std::vector<Fold*> out;
    for (Fold* f = design()->folds; f; f = f->nextFold) out.push_back(f);
    return out;
  }
  std::vector<Fold*> order() {
    std::vector<Fold*> out;
    for (Fold* f = design()->foldOrder; f; f = f->nextInOrder) out.push_back(f);
    return out;
  }
  Face* face(int n) {
    Face* f = design()->faces;
    for (int i = 1; i < n; ++i) f = f->nextFace;
    return f;
  }

 private:
  SceneDesign* design_ = nullptr;
};

TEST_F(FoldCleanup, EmptyFoldsGoAndTheOrderFollowsTheList) {
  Fold* a = addFold({1, 0}, {1, 1});
  Fold* b = addFold({2, 0}, {2, 1});
  Fold* c = addFold({3, 0}, {3, 1});
  engine::freeItemList(&b->lineItems);
  design()->foldOrder = c;  // a stale order
  c->nextInOrder = nullptr;
  dropEmptyFolds(design());
  EXPECT_EQ(folds(), (std::vector<Fold*>{a, c}));
  EXPECT_EQ(order(), (std::vector<Fold*>{a, c}));
  EXPECT_EQ(design()->foldCount, 2);
}

TEST_F(FoldCleanup, DuplicatesLoseTheLargerStateOrTheLaterOne) {
  Fold* a = addFold({1, 0}, {1, 1}, 2);
  addFold({1, 0}, {1, 1}, 5);  // same line, same state: the later goes
  dropDuplicateFolds(design());
  EXPECT_EQ(folds(), (std::vector<Fold*>{a}));

  Fold* broken = addFold({2, 0}, {2, 1}, 2, 1);
  Fold* tree = addFold({2.003f, 0}, {2, 1.004f}, 2, 0);
  dropDuplicateFolds(design());
  EXPECT_EQ(folds(), (std::vector<Fold*>{a, tree}));
  EXPECT_EQ(order(), (std::vector<Fold*>{a, tree}));
  EXPECT_EQ(design()->foldCount, 2);
  EXPECT_EQ(design()->faceCount, 3);
  (void)broken;
}

TEST_F(FoldCleanup, APresetAngleKeepsTheFoldAndEndsTheSearch) {
  Fold* a = addFold({1, 0}, {1, 1});
  Fold* b = addFold({1, 0}, {1, 1});
  b->presetAngle = 0.5f;
  Fold* c = addFold({2, 0}, {2, 1});
  Fold* d = addFold({2, 0}, {2, 1});  // a duplicate never reached
  dropDuplicateFolds(design());
  EXPECT_EQ(folds(), (std::vector<Fold*>{a, b, c, d}));
}

TEST_F(FoldCleanup, CutLinesBetweenTheSameFacesAreDuplicates) {
  // Different ends, but a cut line between faces 1 and 2 lying along the other.
  Fold* a = addFold({1, 0}, {1, 1}, 2);
  Fold* b = addFold({1.01f, 0.2f}, {1.01f, 0.6f}, 1);
  a->face1 = b->face2 = face(1);
  a->face2 = b->face1 = face(2);
  Fold* c = addFold({2, 0}, {2, 1}, 2);
  Fold* d = addFold({2.01f, 0.2f}, {2.01f, 0.6f}, 3);  // no cut line: kept
  c->face1 = d->face1 = face(2);
  c->face2 = d->face2 = face(3);
  dropDuplicateFolds(design());
  EXPECT_EQ(folds(), (std::vector<Fold*>{a, c, d}));
}

TEST_F(FoldCleanup, OverlappingShorterFoldsGoUnlessAllFacesAreSound) {
  Fold* longA = addFold({1, 0}, {1, 1});
  addFold({1.05f, 0.4f}, {1.05f, 0.6f});  // no faces: it goes
  Fold* longB = addFold({2, 0}, {2, 1});
  Fold* shortB = addFold({2.05f, 0.4f}, {2.05f, 0.6f});
  longB->face1 = shortB->face1 = face(2);
  longB->face2 = shortB->face2 = face(3);  // unit squares: area 1 > 0.1 x 4
  Fold* far = addFold({1.2f, 0.4f}, {1.2f, 0.6f});  // 0.2 away: kept
  dropOverlappingFolds(design());
  EXPECT_EQ(order(), (std::vector<Fold*>{longA, longB, shortB, far}));
  EXPECT_EQ(folds(), (std::vector<Fold*>{longA, longB, shortB, far}));
}

TEST_F(FoldCleanup, FoldNearAnItemWithinTheLimit) {
  addFold({1, 0}, {1, 1});
  Fold* b = addFold({2, 0}, {2, 1});
  engine::Item* item = engine::makeLine({1.6f, 0.5f}, {2.2f, 0.5f});  // half-way at 1.9
  EXPECT_EQ(findFoldNearItem(design(), item, 0.11f), b);
  EXPECT_EQ(findFoldNearItem(design(), item, 0.09f), nullptr);
  engine::freeItemList(&item);
}

}  // namespace fold_cleanup_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_cleanup_test {

class LooseFolds : public testing::SceneFixture {};

TEST_F(LooseFolds, FoldsFindTheirFacesByTheWayTheOutlineRuns) {
  SceneDesign* design = addDesign(3);  // folds at x = 1 and x = 2 between unit squares
  Fold* folds[2] = {foldAt(design, 1), foldAt(design, 2)};
  for (int n = 0; n < 2; ++n) {
    folds[n]->face1 = folds[n]->face2 = nullptr;
    folds[n]->start = {float(n + 1), 0};
    folds[n]->end = {float(n + 1), 1};
  }
  Fold* stray = newFold();  // far from every face
  stray->start = {10, 0};
  stray->end = {10, 1};
  stray->middle = {10, 0.5f};
  folds[1]->nextFold = stray;
  folds[1]->nextInOrder = stray;

  engine::Item* items = engine::makeLine({1.01f, 0.2f}, {1.01f, 0.8f});  // along the first fold
  items->next = engine::makeLine({5, 5}, {6, 5});
  Fold* loose = nullptr;
  int32_t chains = -1;
  attachLooseFolds(design, &loose, &chains, &items);

  Face* first = design->faces;
  EXPECT_EQ(folds[0]->face1, first);  // its right side runs up with the fold
  EXPECT_EQ(folds[0]->face2, first->nextFace);
  EXPECT_EQ(folds[1]->face1, first->nextFace);
  EXPECT_EQ(folds[1]->face2, first->nextFace->nextFace);
  EXPECT_EQ(loose, stray);
  EXPECT_EQ(folds[1]->nextFold, nullptr);
  EXPECT_EQ(design->foldCount, 2);
  EXPECT_EQ(chains, 1);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->next, nullptr);
  EXPECT_FLOAT_EQ(static_cast<engine::LineItem*>(items)->geometry.start.x, 5.0f);
  engine::freeItemList(&items);
  freeFoldList(&loose);
}

}  // namespace fold_cleanup_test
}  // namespace
}  // namespace fold
