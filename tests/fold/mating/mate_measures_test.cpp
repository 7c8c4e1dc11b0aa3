// Measures of flaps and folds for the mate tools, on a strip of three
// panels and a flap worked by hand: A (0..10) | B (10..40) | C (40..50)
// along x, with a flap D hanging on C at y = 20.
#include "fold/mating/mate_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace mate_measures_test {

class MateMeasures : public ::testing::Test {
 protected:
  void SetUp() override {
    design = newDesign3D();
    a = face(0, 0, 10, 20);
    b = face(10, 0, 40, 20);
    c = face(40, 0, 50, 20);
    d = face(40, 20, 50, 35);
    ab = fold(a, b, {10, 0}, {10, 20});
    bc = fold(b, c, {40, 0}, {40, 20});
    cd = fold(c, d, {40, 20}, {50, 20});
  }
  void TearDown() override {
    // The outlines are the flat design's; the design list does not free them.
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }

  Face* face(float x0, float y0, float x1, float y1) {
    Face* f = testing::appendNewFace(&design->faces);
    f->outline = testkit::rectangle(x0, y0, x1, y1, testkit::kMadeLineType);
    return f;
  }
  Fold* fold(Face* one, Face* two, engine::Point2D start, engine::Point2D end) {
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = newFold();
    Fold* f = *slot;
    f->face1 = one;
    f->face2 = two;
    f->start = start;
    f->end = end;
    const float length = std::hypot(end.x - start.x, end.y - start.y);
    f->direction = {(end.x - start.x) / length, (end.y - start.y) / length};
    f->lineItems = engine::makeLine(start, end);
    return f;
  }

  SceneDesign* design = nullptr;
  Face *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  Fold *ab = nullptr, *bc = nullptr, *cd = nullptr;
};

TEST_F(MateMeasures, AttachingFoldIsTheOneWithMostBehindIt) {
  std::vector<Fold*> folds;
  std::vector<int32_t> counts;
  // C: B and A lie behind bc, D behind cd.
  EXPECT_EQ(attachingFold(design, c, &folds, &counts), bc);
  EXPECT_EQ(folds, (std::vector<Fold*>{bc, cd}));
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(attachingFold(design, d), cd);
  EXPECT_EQ(attachingFold(design, a), ab);
  // B: one face each way, the first of equals wins... until D joins C.
  EXPECT_EQ(attachingFold(design, b, &folds, &counts), bc);
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
  Face* loose = testing::appendNewFace(&design->faces);
  loose->outline = testkit::rectangle(100, 0, 110, 10, testkit::kMadeLineType);
  EXPECT_EQ(attachingFold(design, loose), nullptr);
}

TEST_F(MateMeasures, FlapDepthAcrossItsFolds) {
  // D hangs on a fold along x: 15 deep; B has two folds along y: 30.
  EXPECT_FLOAT_EQ(flapDepth(design, d), 15.0f);
  EXPECT_FLOAT_EQ(flapDepth(design, b), 30.0f);
  // C: 10 across bc, 20 across cd.
  EXPECT_FLOAT_EQ(flapDepth(design, c), 20.0f);
  Face* loose = testing::appendNewFace(&design->faces);
  loose->outline = testkit::rectangle(100, 0, 110, 10, testkit::kMadeLineType);
  EXPECT_FLOAT_EQ(flapDepth(design, loose), 0.0f);
}

TEST_F(MateMeasures, FixedFolds) {
  EXPECT_FALSE(faceHasFixedFold(design, c));
  struct Case {
    int16_t kind;
    int16_t lineType;
    bool fixed;
  };
  for (const Case& k : {Case{2, 0, true}, Case{0, 206, true}, Case{0, 101, true}, Case{5, 101, false},
                        Case{5, 206, true}, Case{1, 2, false}}) {
    cd->kind = k.kind;
    cd->lineItems->typeCode = k.lineType;
    EXPECT_EQ(faceHasFixedFold(design, d), k.fixed) << k.kind << " " << k.lineType;
    EXPECT_FALSE(faceHasFixedFold(design, a));
  }
}

TEST(MateMeasuresPlain, BoxesAndPaths) {
  engine::Box3D unit;
  unit.min = {0, 0, 0};
  unit.max = {1, 1, 1};
  EXPECT_TRUE(pointInBox3D({0.5f, 0.5f, 0.5f}, unit, 0.0f));
  EXPECT_FALSE(pointInBox3D({1.0f, 0.5f, 0.5f}, unit, 0.0f));  // on the surface
  EXPECT_TRUE(pointInBox3D({1.0f, 0.5f, 0.5f}, unit, engine::kPointTolerance));
  EXPECT_FALSE(pointInBox3D({0.5f, 0.5f, -0.01f}, unit, engine::kPointTolerance));

  EXPECT_EQ(directoryOfPath("carton.ard"), "");
  EXPECT_EQ(directoryOfPath("a/b\\c.ard"), "a/b");
  EXPECT_EQ(directoryOfPath("a\\b/c.ard"), "a\\b");
  EXPECT_EQ(directoryOfPath("/x"), "");
  // A backslash inside a two-byte sequence's place is not a separator; one
  // after it is.
  EXPECT_EQ(directoryOfPath("d\xc3\xa9p\\f"), "d\xc3\xa9p");
}

}  // namespace mate_measures_test
}  // namespace
}  // namespace fold
