// Faces and folds carried over between designs by outline, midpoint, score,
// position and name.
#include "fold/model/copy_matching.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace copy_matching_test {

struct Designs {
  Designs() : a(newDesign3D()), b(newDesign3D()) {}
  ~Designs() {
    for (SceneDesign* d : {a.get(), b.get()})
      for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemTree(&f->outlineSection);
  }
  // A face whose outline is the rectangle.
  static Face* addFace(SceneDesign* design, float x0, float y0, float x1, float y1) {
    Face* face = testing::appendNewFace(&design->faces);
    const engine::Point2D c[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    engine::Item* list = nullptr;
    for (int i = 0; i < 4; ++i) engine::appendItem(&list, engine::makeLine(c[i], c[(i + 1) % 4]));
    engine::buildItemTree(&list, 0, &face->outlineSection);
    return face;
  }
  // A fold from start to end, appended to the list.
  static Fold* addFold(Fold** list, engine::Point2D start, engine::Point2D end, int16_t kind = 0,
                       const char* name = nullptr) {
    Fold* fold = newFold();
    fold->start = start;
    fold->end = end;
    fold->middle = {0.5f * (start.x + end.x), 0.5f * (start.y + end.y)};
    fold->kind = kind;
    fold->name = name ? copyText(name) : nullptr;
    while (*list) list = &(*list)->nextFold;
    *list = fold;
    return fold;
  }
  DesignListPtr a;
  DesignListPtr b;
};

TEST(CopyMatching, NearestOutlineWeighsCornersAndInteriorPointsOnlyWhenClose) {
  Designs d;
  Face* face = Designs::addFace(d.a.get(), 0, 0, 10, 10);
  // 1.5 from the face by centre, but its lower-left corner lies 3 away.
  Face* shifted = Designs::addFace(d.b.get(), 3, 0, 10, 10);
  Face* farther = Designs::addFace(d.b.get(), 2.5f, 0, 12.5f, 10);
  EXPECT_EQ(findNearestSection(face, d.b->faces), farther);
  (void)shifted;
  EXPECT_EQ(findNearestSection(face, nullptr), nullptr);
  EXPECT_EQ(findNearestSection(nullptr, d.b->faces), nullptr);
  // A face at the same place wins; position lookups follow list order.
  Face* same = Designs::addFace(d.b.get(), 0, 0, 10, 10);
  EXPECT_EQ(findNearestSection(face, d.b->faces), same);
  EXPECT_EQ(matchingFaceByPosition(d.a.get(), d.b.get(), face), shifted);
  EXPECT_EQ(matchingFaceByPosition(d.b.get(), d.a.get(), same), nullptr);
}

TEST(CopyMatching, FoldsByMidpointScoreKindAndName) {
  Designs d;
  Fold* fold = Designs::addFold(&d.a->folds, {0, 0}, {0, 10}, 1, "(P,1.00)");
  // Midpoint exactly 1 away does not count within 1; nearer does.
  Fold* oneAway = Designs::addFold(&d.b->folds, {1, 0}, {1, 10}, 1);
  EXPECT_EQ(findNearestFoldWithin(d.b.get(), fold), nullptr);
  EXPECT_EQ(findNearestFold(d.b.get(), fold), oneAway);
  // Same midpoint but 4 shorter scores 2; 1 away and as long scores 1.
  Fold* shorter = Designs::addFold(&d.b->folds, {0, 2}, {0, 8}, 1);
  Fold* otherKind = Designs::addFold(&d.b->folds, {0, 0}, {0, 10}, 2);
  EXPECT_EQ(findNearestFoldWithin(d.b.get(), fold), shorter);
  EXPECT_EQ(findMatchingFold(d.a.get(), d.b.get(), fold), oneAway);
  (void)otherKind;

  // By name: the other list's fold is found even when the design has none.
  Fold* others = nullptr;
  Fold* named = Designs::addFold(&others, {50, 50}, {60, 50}, 0, "(P,1.00)");
  Fold* inOther = nullptr;
  EXPECT_EQ(findFoldByNameOrPlace(d.b.get(), others, fold, false, &inOther), nullptr);
  EXPECT_EQ(inOther, named);
  EXPECT_EQ(findFoldByNameOrPlace(d.b.get(), others, fold, true, &inOther), oneAway);
  Fold* sameName = Designs::addFold(&d.b->folds, {90, 90}, {95, 90}, 7, "(P,1.00)");
  EXPECT_EQ(findFoldByNameOrPlace(d.b.get(), others, fold, false, &inOther), sameName);
  freeFoldList(&others);
}

TEST(CopyMatching, HingeFoldsMatchOnlyHingeFoldsOfAnyKind) {
  Designs d;
  Fold* hinge = Designs::addFold(&d.a->hingeFolds, {0, 0}, {0, 10}, 1);
  Designs::addFold(&d.b->folds, {0, 0}, {0, 10}, 1);
  Fold* otherHinge = Designs::addFold(&d.b->hingeFolds, {3, 0}, {3, 10}, 5);
  EXPECT_EQ(findMatchingFold(d.a.get(), d.b.get(), hinge), otherHinge);
}

// A copy's closure references taken over from its source point at the
// copy's own faces and folds; a slot the source leaves empty becomes empty.
TEST(CopyMatching, ACopysClosureReferencesPointAtItsOwnRecords) {
  Designs d;
  SceneDesign* source = d.a.get();
  SceneDesign* copy = d.b.get();
  Face* s0 = Designs::addFace(source, 0, 0, 10, 10);
  Face* s1 = Designs::addFace(source, 10, 0, 20, 10);
  Fold* sf = Designs::addFold(&source->folds, {10, 0}, {10, 10}, 1);
  Face* c0 = Designs::addFace(copy, 0, 0, 10, 10);
  Face* c1 = Designs::addFace(copy, 10, 0, 20, 10);
  Designs::addFold(&copy->folds, {0, 5}, {20, 5}, 1);
  Fold* cf = Designs::addFold(&copy->folds, {10, 0}, {10, 10}, 1);
  source->closureData = newBlock<ClosureData>();
  copy->closureData = newBlock<ClosureData>();
  source->closureData->elements[0] = s0;
  source->closureData->elements[9] = s1;
  source->closureData->elements[17] = s1;
  source->closureData->elements[21] = sf;
  // The copy still holds the source's records, and one the source lacks.
  copy->closureData->elements = source->closureData->elements;
  copy->closureData->elements[5] = s0;
  copy->sourceDesign = source;
  remapCopyReferences(copy);
  const auto& slots = copy->closureData->elements;
  EXPECT_EQ(slots[0], c0);
  EXPECT_EQ(slots[9], c1);
  EXPECT_EQ(slots[17], c1);
  EXPECT_EQ(slots[21], cf);
  EXPECT_EQ(slots[5], nullptr);

  // Without face slot 9 nothing changes.
  copy->closureData->elements[9] = nullptr;
  copy->closureData->elements[0] = s0;
  remapCopyReferences(copy);
  EXPECT_EQ(slots[0], s0);
}

}  // namespace copy_matching_test
}  // namespace
}  // namespace fold
