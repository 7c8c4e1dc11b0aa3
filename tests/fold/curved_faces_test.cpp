// Curved faces of fluted board: which faces bend, what their lines and
// folds become, and which designs are finished together.
#include "fold/faces/curved_faces.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {

// A rectangle whose sides (bottom, right, top, left) have the given types.
engine::Item* panel(float x0, float x1, std::vector<int16_t> types) {
  const engine::Point2D p[4] = {{x0, 0}, {x1, 0}, {x1, 10}, {x0, 10}};
  engine::Item* first = nullptr;
  engine::Item** slot = &first;
  for (int i = 0; i < 4; ++i) {
    engine::LineItem* line = engine::makeLine(p[i], p[(i + 1) % 4]);
    line->typeCode = types[size_t(i)];
    *slot = line;
    slot = &line->next;
  }
  return first;
}

Fold* foldBetween(Face* a, Face* b, int16_t lineType) {
  Fold* fold = newFold();
  fold->nearFace = a;
  fold->farFace = b;
  fold->angle = 1.0f;
  fold->lineItems = engine::makeLine({0, 0}, {0, 10});
  fold->lineItems->typeCode = lineType;
  return fold;
}

struct Panels {
  // A: partial cuts with one reverse partial cut; B: reverse partial cuts,
  // its right side on C's crease; C: cuts and that crease.
  Panels() : design(newDesign3D()) {
    a = testing::appendNewFace(&design->faces);
    a->outline = panel(0, 10, {4, 9, 4, 4});
    b = testing::appendNewFace(&design->faces);
    b->outline = panel(10, 20, {9, 9, 9, 9});
    c = testing::appendNewFace(&design->faces);
    c->outline = panel(20, 30, {1, 1, 1, 2});
    design->folds = foldBetween(a, b, 4);
    design->folds->nextFold = foldBetween(b, c, 2);
  }
  ~Panels() {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  SceneDesign* design;
  Face* a;
  Face* b;
  Face* c;
};

TEST(CurvedFaces, FlutedPanelsOfPartialCutsBend) {
  Panels p;
  recogniseCurvedFaces(p.design, true);
  EXPECT_EQ(p.a->curved, kCurvedByPartialCuts);
  EXPECT_EQ(p.b->curved, kFlatFace);  // touches C's crease
  EXPECT_EQ(p.c->curved, kFlatFace);  // mixes cuts and a crease
  for (engine::Item* i = p.a->outline; i; i = i->next) EXPECT_EQ(i->typeCode, 4);
  EXPECT_FLOAT_EQ(p.design->folds->angle, 3.14159274f);
  EXPECT_EQ(p.design->folds->curvedFace, 1);
  EXPECT_FLOAT_EQ(p.design->folds->nextFold->angle, 1.0f);
  EXPECT_EQ(p.design->folds->nextFold->curvedFace, 0);
}

TEST(CurvedFaces, SolidBoardKeepsItsFacesFlat) {
  Panels p;
  recogniseCurvedFaces(p.design, false);
  EXPECT_EQ(p.a->curved, kFlatFace);
  EXPECT_EQ(p.a->outline->next->typeCode, 9);
  EXPECT_FLOAT_EQ(p.design->folds->angle, 1.0f);
}

TEST(CurvedFaces, WorkListHoldsEachSourceOnce) {
  SceneDesign source;
  SceneDesign copy;
  SceneDesign other;
  source.sourceDesign = &source;
  copy.sourceDesign = &source;
  other.sourceDesign = &other;
  EXPECT_EQ(curveFaceWorkList({&copy, &source, &other}), (std::vector<SceneDesign*>{&source, &other}));
  EXPECT_EQ(curveFaceWorkList({&source, &other}), (std::vector<SceneDesign*>{&source, &other}));
}

}  // namespace
}  // namespace fold
