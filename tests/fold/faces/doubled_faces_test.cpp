// Faces doubled over between two main folds of joined groups, and the member
// folds tied to those main folds.
#include "fold/faces/doubled_faces.h"

#include <gtest/gtest.h>

#include "engine/geometry/line_items.h"
#include "fold/creases/fold_stack.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace doubled_faces_test {

class DoubledFaces : public ::testing::Test {
 protected:
  Face* face(int16_t kind) {
    Face* f = testing::appendNewFace(&design->faces);
    f->kind = kind;
    return f;
  }
  // A fold of the role on the faces along y = height from x 0 to 10; main
  // folds also join the fold order.
  Fold* fold(int16_t role, Face* a, Face* b, float height) {
    Fold* f = newFold();
    f->groupRole = role;
    f->face1 = a;
    f->face2 = b;
    f->middle = {5, height};
    f->lineItems = engine::makeLine({0, height}, {10, height});
    Fold** tail = &design->folds;
    while (*tail) tail = &(*tail)->nextFold;
    *tail = f;
    if (role == 1) {
      Fold** order = &design->foldOrder;
      while (*order) order = &(*order)->nextInOrder;
      *order = f;
    }
    return f;
  }
  DesignListPtr design{newDesign3D()};
};

TEST_F(DoubledFaces, AFaceBetweenTwoMainFoldsIsDoubledAndItsMembersTied) {
  Face* between = face(kFaceBetweenMainFolds);
  Face* split = face(kFaceSplitByMembers);
  Face* outer = face(0);
  Fold* f1 = fold(1, between, outer, 0);
  Fold* f2 = fold(1, outer, between, 5);
  Fold* b = fold(2, split, outer, 0.01f);   // runs along f1
  Fold* a = fold(2, outer, split, 4.99f);   // runs along f2
  Fold* other = fold(2, outer, outer, 0);   // not on the split face
  EXPECT_TRUE(markDoubledFaceFolds(design.get()));
  EXPECT_EQ(between->kind, kDoubledFace);
  EXPECT_EQ(split->kind, kDoubledSplitFace);
  EXPECT_EQ(f1->groupRole, 3);
  EXPECT_EQ(f2->groupRole, 3);
  EXPECT_EQ(b->groupRole, 4);
  EXPECT_EQ(a->groupRole, 4);
  EXPECT_EQ(b->broken, kBrokenFold);
  EXPECT_EQ(b->locked, kBrokenFold);
  EXPECT_EQ(a->broken, kTreeFold);  // only the member on F1 is broken
  EXPECT_EQ(other->groupRole, 2);
}

TEST_F(DoubledFaces, NothingIsMarkedUnlessExactlyTwoMainFoldsBoundTheFace) {
  for (int mains : {1, 3}) {
    DesignListPtr own(newDesign3D());
    std::swap(own, design);
    Face* between = face(kFaceBetweenMainFolds);
    Face* split = face(kFaceSplitByMembers);
    for (int i = 0; i < mains; ++i) fold(1, between, split, float(i));
    Fold* member = fold(2, split, split, 0.01f);
    EXPECT_FALSE(markDoubledFaceFolds(design.get())) << mains;
    EXPECT_EQ(between->kind, kFaceBetweenMainFolds) << mains;
    EXPECT_EQ(member->groupRole, 2) << mains;
    std::swap(own, design);
  }
  // Only the member on the second main fold: it is tied, nothing is broken.
  Face* between = face(kFaceBetweenMainFolds);
  Face* split = face(kFaceSplitByMembers);
  fold(1, between, split, 0);
  Fold* f2 = fold(1, between, split, 5);
  Fold* a = fold(2, split, split, 5);
  EXPECT_FALSE(markDoubledFaceFolds(design.get()));
  EXPECT_EQ(f2->groupRole, 3);
  EXPECT_EQ(a->groupRole, 4);
  EXPECT_EQ(a->broken, kTreeFold);
  EXPECT_EQ(split->kind, kFaceSplitByMembers);
}

}  // namespace doubled_faces_test
}  // namespace
}  // namespace fold
