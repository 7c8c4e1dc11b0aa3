// Closure glue mates and anchors: the two glue mate pairs of a two-group
// closure with partners moved by the faces' box edges, no second pair on a
// second call, the glue regions measured on a mate, a closure fold's anchor
// on the face edge and the glue inset of a curved face.
#include "fold/closure_styles/closure_glue_anchors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/model/closure_record.h"
#include "fold/model/mate.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_glue_anchors_test {

using engine::Item;
using engine::Point2D;

constexpr float kTol = engine::kPointTolerance;

class ClosureGlue : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(6);
    for (Face* f = design->faces; f; f = f->nextFace) faces.push_back(f);
    for (int n = 1; n <= 5; ++n) {
      Fold* fold = foldAt(design, n);
      fold->nearFace = fold->face1;
      fold->farFace = fold->face2;
      folds.push_back(fold);
    }
    closure = new ClosureRecord;
    closure->kind = 1;
    design->closures = closure;
  }
  // The fold between faces n and n + 1.
  Fold* between(int n) { return folds[size_t(n)]; }
  int matesOn(const Face* face) {
    int n = 0;
    for (const Mate* m = design->mates; m; m = m->nextInDesign) n += m->face == face;
    return n;
  }

  SceneDesign* design = nullptr;
  std::vector<Face*> faces;
  std::vector<Fold*> folds;
  ClosureRecord* closure = nullptr;
};

TEST_F(ClosureGlue, TwoPairsOfGlueMates) {
  closure->glueFolds = {between(0), between(2)};
  closure->groups[1][14] = between(1);
  closure->groups[0][9] = between(2);
  closure->groups[0][1] = between(3);
  closure->groups[0][11] = between(3);
  closure->groups[0][7] = between(4);
  makeClosureGlueMates(design, closure);
  // q = face 1 (glue fold 0 and slot 14), r = face 2, s = face 3, p2 = face 4.
  ASSERT_NE(closure->mates[0], nullptr);
  ASSERT_NE(closure->mates[1], nullptr);
  const Mate* glue1 = closure->mates[0];
  const Mate* glue2 = closure->mates[1];
  EXPECT_EQ(glue1->face, faces[1]);
  EXPECT_EQ(glue2->face, faces[2]);
  EXPECT_STREQ(glue1->name.data(), "Glue1");
  EXPECT_STREQ(glue2->name.data(), "Glue2");
  EXPECT_EQ(glue1->kind, 1);
  EXPECT_EQ(glue1->stageWord, 2);
  EXPECT_EQ(glue1->foldRef, between(0));
  EXPECT_NEAR(glue1->anchor.x, 1.5f, kTol);
  EXPECT_NEAR(glue1->anchor.y, 0.5f, kTol);
  EXPECT_EQ(closure->gluedFaces[0], faces[3]);
  // The design's list: the second pair in front, each glue mate before its
  // partner.
  const Mate* first = design->mates;
  ASSERT_EQ(first, glue2);
  const Mate* partner2 = first->nextInDesign;
  const Mate* partner1 = glue1->nextInDesign;
  ASSERT_NE(partner1, nullptr);
  ASSERT_NE(partner2, nullptr);
  EXPECT_EQ(partner1->face, faces[3]);
  EXPECT_EQ(partner2->face, faces[4]);
  EXPECT_EQ(partner1->kind, 3);
  EXPECT_EQ(partner1->stageWord, 1);
  EXPECT_STREQ(partner1->name.data(), "Glue1");
  // The partner's area is the glue area moved by 3 - 1 along x, point for
  // point (not mirrored).
  const Item* a = glue1->items;
  const Item* b = partner1->items;
  ASSERT_EQ(engine::countItems(a), engine::countItems(b));
  for (; a && b; a = a->next, b = b->next) {
    Point2D as, ae, bs, be;
    engine::itemEndPoints(a, &as, &ae);
    engine::itemEndPoints(b, &bs, &be);
    EXPECT_NEAR(bs.x, as.x + 2.0f, kTol);
    EXPECT_NEAR(bs.y, as.y, kTol);
    EXPECT_NEAR(be.x, ae.x + 2.0f, kTol);
  }
  EXPECT_NEAR(partner1->anchor.x, 3.5f, kTol);
  // Again: the mates on q and r stay, no second pair.
  makeClosureGlueMates(design, closure);
  EXPECT_EQ(closure->mates[0], glue1);
  EXPECT_EQ(closure->mates[1], glue2);
  EXPECT_EQ(matesOn(faces[1]), 1);
  EXPECT_EQ(matesOn(faces[3]), 1);
  // Four mates with four items each: the regions stay empty.
  EXPECT_FLOAT_EQ(closure->glueRegions[1].width, 0.0f);
}

TEST_F(ClosureGlue, ClosuresOfFourCornersGetNoGlueMates) {
  closure->glueFolds = {between(0), between(2)};
  closure->groups[1][14] = between(1);
  closure->groups[0][9] = between(2);
  closure->groups[0][1] = between(3);
  for (int16_t kind : {4, 5}) {
    closure->kind = kind;
    makeClosureGlueMates(design, closure);
    EXPECT_EQ(design->mates, nullptr) << kind;
  }
  closure->kind = 2;
  makeSceneGlueMates(ws());
  EXPECT_NE(design->mates, nullptr);
}

TEST_F(ClosureGlue, GlueRegionOfAMateOfSixItems) {
  // p = face 1 (slots 10 and 2 of group 1); a mate of six items on it.
  closure->groups[0][10] = between(0);
  closure->groups[0][2] = between(1);
  Mate* mate = newMate();
  mate->face = faces[1];
  mate->design = design;
  mate->anchor = {8, 2};
  const Point2D p[6] = {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {5, 4}, {0, 4}};
  for (int i = 0; i < 6; ++i) engine::appendItem(&mate->items, engine::makeLine(p[i], p[(i + 1) % 6]));
  appendMate(design, mate);
  makeClosureGlueMates(design, closure);
  // F = the fifth item, (5,4)-(0,4): I = |8 - 5| = 3; box width 10.
  const ClosureGlueRegion& r = closure->glueRegions[0];
  EXPECT_EQ(r.mate, mate);
  EXPECT_NEAR(r.width, 2.0f, kTol);
  EXPECT_NEAR(r.centreOffset, 4.0f, kTol);
  EXPECT_NEAR(r.anchorX, 8.0f, kTol);
  EXPECT_NEAR(r.depth, 50.0f, kTol);
  EXPECT_NEAR(r.baseY, 0.0f, kTol);
  // Five items leave the width at 0.
  Item* last = nullptr;
  engine::lastItem(mate->items, &last);
  engine::deleteLastItem(&mate->items);
  makeClosureGlueMates(design, closure);
  EXPECT_FLOAT_EQ(closure->glueRegions[0].width, 0.0f);
}

TEST_F(ClosureGlue, FoldAnchorOnTheFaceEdge) {
  // Faces 0 and 1 ten times larger; face 1 reaches 2 below the fold line.
  for (int n = 0; n < 2; ++n)
    for (Item* item = faces[size_t(n)]->outline; item; item = item->next) {
      auto& g = engine::asLine(item)->geometry;
      g.start = {g.start.x * 10, g.start.y * 10};
      g.end = {g.end.x * 10, g.end.y * 10};
      if (n == 1 && g.start.y == 0.0f) g.start.y = -2.0f;
      if (n == 1 && g.end.y == 0.0f) g.end.y = -2.0f;
      g.length = std::hypot(g.end.x - g.start.x, g.end.y - g.start.y);
    }
  Fold* fold = between(0);
  fold->start = {10, 0};
  fold->end = {10, 10};
  Point2D centre, anchor;
  ASSERT_TRUE(closureFoldAnchor(fold, faces[0], &centre, &anchor));
  // Face 1 spans -2 .. 10 along the fold line: its middle is 4 up.
  EXPECT_NEAR(centre.x, 10.0f, kTol);
  EXPECT_NEAR(centre.y, 4.0f, kTol);
  EXPECT_NEAR(anchor.x, 10.0f, kTol);
  EXPECT_NEAR(anchor.y, 4.0f, kTol);
  EXPECT_FALSE(closureFoldAnchor(nullptr, faces[0], &centre, &anchor));
}

TEST_F(ClosureGlue, GlueInsetOfACurvedFace) {
  closure->glueWidth = 10.0f;
  closure->cornerGlueWidth = 8.0f;
  closure->groups[1][14] = between(1);
  closure->groups[1][3] = between(2);
  Face* face = faces[2];
  face->curveData = new FaceCurveData;
  Fold* pair[2] = {between(2), between(1)};
  face->curveData->folds = pair;
  face->curveData->foldCount = 2;
  EXPECT_FLOAT_EQ(closureGlueInset(design, face), 5.0f) << "two folds, one of role 14";
  face->curveData->foldCount = 1;
  EXPECT_FLOAT_EQ(closureGlueInset(design, face), 2.0f);
  closure->kind = 4;
  closure->cornerGroups[0][1] = between(2);
  EXPECT_FLOAT_EQ(closureGlueInset(design, face), 2.0f) << "a quarter of the corner width";
  face->curveData->folds = nullptr;
  face->curveData->foldCount = 0;
  delete face->curveData;
  face->curveData = nullptr;
  EXPECT_FLOAT_EQ(closureGlueInset(design, face), 0.0f);
}

}  // namespace closure_glue_anchors_test
}  // namespace
}  // namespace fold
