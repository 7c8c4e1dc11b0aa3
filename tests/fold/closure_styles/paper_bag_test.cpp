// Gusseted paper bags: the testkit's blank recognised, its folds split,
// erected and moved through the bottom corner, with every role, cut and
// angle worked out by hand from the blank's layout.
#include "testkit/paper_bag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_search.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace paper_bag_test {

constexpr float kPi = 3.1415927f;
constexpr float kHalf = 1.5707964f;
constexpr float kDeg = 0.01745329f;

class PaperBag : public SceneFixture {
 protected:
  ~PaperBag() override {
    for (engine::Item*& outline : outlines) engine::freeItemList(&outline);
  }

  // The blank as a flat design: one face per region, one flat fold per
  // crease in the blank's order.
  SceneDesign* load(const testkit::PaperBagOptions& options = {}) {
    blank = testkit::paperBagBlank(options);
    SceneDesign* design = newDesign3D();
    design->masterDesign = design;
    design->caliper = 0.5f;
    faces.clear();
    for (const testkit::BagRegion& r : blank.regions) {
      Face* face = appendNewFace(&design->faces);
      engine::Item** slot = &face->outline;
      const size_t n = r.outline.size();
      for (size_t k = 0; k < n; ++k) {
        const testkit::BagPoint a = r.outline[k], b = r.outline[(k + 1) % n];
        *slot = engine::makeLine({a.x, a.y}, {b.x, b.y});
        slot = &(*slot)->next;
      }
      outlines.push_back(face->outline);
      faces.push_back(face);
    }
    design->baseFace = faces[static_cast<size_t>(blank.region("panel2"))];
    Fold** list = &design->folds;
    Fold** order = &design->foldOrder;
    for (const testkit::BagCrease& c : blank.creases) {
      Fold* f = newFold();
      f->design = design;
      f->angle = kFlatFoldAngle;
      f->start = {c.x1, c.y1};
      f->end = {c.x2, c.y2};
      f->middle = {(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2};
      const float l = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
      f->direction = {(c.x2 - c.x1) / l, (c.y2 - c.y1) / l};
      f->lineItems = engine::makeLine(f->start, f->end);
      f->face1 = faces[static_cast<size_t>(c.region1)];
      f->face2 = faces[static_cast<size_t>(c.region2)];
      *list = f;
      list = &f->nextFold;
      *order = f;
      order = &f->nextInOrder;
    }
    appendSceneDesign(ws(), design);
    return design;
  }

  Face* face(const std::string& name) const {
    const int k = blank.region(name);
    return k < 0 ? nullptr : faces[static_cast<size_t>(k)];
  }
  // The fold along the crease from (x1, y1) to (x2, y2), either way round.
  static Fold* crease(const SceneDesign* d, float x1, float y1, float x2, float y2) {
    auto same = [](engine::Point2D p, float x, float y) {
      return std::fabs(p.x - x) < engine::kPointTolerance && std::fabs(p.y - y) < engine::kPointTolerance;
    };
    for (Fold* f = d->folds; f; f = f->nextFold)
      if ((same(f->start, x1, y1) && same(f->end, x2, y2)) ||
          (same(f->start, x2, y2) && same(f->end, x1, y1)))
        return f;
    return nullptr;
  }
  static std::vector<float> cutHeights(const Fold* f) {
    std::vector<float> ys;
    for (const engine::Item* it = f->lineItems; it; it = it->next)
      ys.push_back(static_cast<const engine::LineItem*>(it)->geometry.end.y);
    return ys;
  }
  static int foldStates(const StateSnapshot* s) {
    int n = 0;
    for (const FoldState* f = s ? s->foldStates : nullptr; f; f = f->next) ++n;
    return n;
  }

  testkit::PaperBagBlank blank;
  std::vector<Face*> faces;
  std::vector<engine::Item*> outlines;
};

TEST_F(PaperBag, RolesOfTheBlank) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  const BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, 13);
  EXPECT_EQ(d->state[20], 1);

  // Panels: the front is the main length panel, the back the second; the
  // first gusset's halves are width faces 0 and 1.
  EXPECT_EQ(b->lengthface, face("panel2"));
  EXPECT_EQ(b->lengthface2, face("panel5"));
  EXPECT_EQ(b->lengthface3, nullptr);
  EXPECT_EQ(b->widthface,
            (std::array<Face*, 4>{face("panel0"), face("panel1"), face("panel3"), face("panel4")}));
  EXPECT_EQ(b->glueface, face("panel6"));
  EXPECT_EQ(b->gluefold, crease(d, 560, 40, 560, 300));

  // Gusset diagonals and their triangles.
  EXPECT_EQ(b->dgfold[0], crease(d, 0, 0, 40, 40));
  EXPECT_EQ(b->dgfold[1], crease(d, 80, 0, 40, 40));
  EXPECT_EQ(b->dgfold[2], crease(d, 280, 0, 320, 40));
  EXPECT_EQ(b->dgfold[3], crease(d, 360, 0, 320, 40));
  for (int i : {0, 1, 3, 4}) {
    const size_t slot = static_cast<size_t>(i < 3 ? i : i - 1);
    EXPECT_EQ(b->triface[slot], face("tri" + std::to_string(i))) << i;
    EXPECT_EQ(b->utriface[slot], face("utri" + std::to_string(i))) << i;
    EXPECT_EQ(b->widthbottomface[slot], face("bottom" + std::to_string(i))) << i;
  }
  // Bottom flaps at y = 40 and the bottom line at y = 0.
  EXPECT_EQ(b->ovfold1, crease(d, 80, 40, 280, 40));
  EXPECT_EQ(b->ovfold2, crease(d, 360, 40, 560, 40));
  EXPECT_EQ(b->ovface1, face("strip2"));
  EXPECT_EQ(b->ovface2, face("strip5"));
  EXPECT_EQ(b->wovfold[0], crease(d, 0, 40, 40, 40));
  EXPECT_EQ(b->wovfold[3], crease(d, 320, 40, 360, 40));
  EXPECT_EQ(b->lbfold, crease(d, 80, 0, 280, 0));
  EXPECT_EQ(b->lbfold2, crease(d, 360, 0, 560, 0));
  EXPECT_EQ(b->lbfold3, nullptr);
  EXPECT_EQ(b->lengthbotface, face("bottom2"));
  EXPECT_EQ(b->lengthbotface2, face("bottom5"));
  EXPECT_EQ(b->wbfold[1], crease(d, 40, 0, 80, 0));
  EXPECT_EQ(b->wbfold[2], crease(d, 280, 0, 320, 0));
  EXPECT_EQ(b->bdgfold, (std::array<Fold*, 4>{crease(d, 80, 0, 120, -40), crease(d, 280, 0, 240, -40),
                                              crease(d, 360, 0, 400, -40), crease(d, 560, 0, 520, -40)}));
  EXPECT_EQ(b->lbtriface,
            (std::array<Face*, 4>{face("ltri2l"), face("ltri2r"), face("ltri5l"), face("ltri5r")}));

  // Vertical folds: the length/width creases, the strips below them and the
  // bottom verticals; the first gusset's outer half lies at the blank's edge.
  EXPECT_EQ(b->mvfold, (std::array<Fold*, 4>{crease(d, 80, 40, 80, 300), crease(d, 280, 40, 280, 300),
                                             crease(d, 360, 40, 360, 300), b->gluefold}));
  EXPECT_EQ(b->mvbfold, (std::array<Fold*, 4>{nullptr, crease(d, 80, 0, 80, 40), crease(d, 280, 0, 280, 40),
                                              crease(d, 360, 0, 360, 40)}));
  EXPECT_EQ(b->bvfold, (std::array<Fold*, 4>{nullptr, crease(d, 80, -40, 80, 0), crease(d, 280, -40, 280, 0),
                                             crease(d, 360, -40, 360, 0)}));
  EXPECT_EQ(b->mmidfold, (std::array<Fold*, 2>{crease(d, 40, 40, 40, 300), crease(d, 320, 40, 320, 300)}));
  EXPECT_EQ(b->lmidfold, (std::array<Fold*, 2>{crease(d, 40, 0, 40, 40), crease(d, 320, 0, 320, 40)}));
  EXPECT_EQ(b->bmidfold, (std::array<Fold*, 2>{crease(d, 40, -40, 40, 0), crease(d, 320, -40, 320, 0)}));

  // The glue flap: the seam continues down the flap's strip and bottom.
  EXPECT_EQ(b->gluefold2, crease(d, 560, 0, 560, 40));
  EXPECT_EQ(b->gluefold3, crease(d, 560, -40, 560, 0));
  EXPECT_EQ(b->gluecfold, crease(d, 560, 40, 580, 40));
  EXPECT_EQ(b->gluebfold, crease(d, 560, 0, 580, 0));
  EXPECT_EQ(b->gluefoldtop, nullptr);
  EXPECT_EQ(b->diaggluefold, nullptr);
  EXPECT_EQ(b->glueutriface, face("strip6"));
  EXPECT_EQ(b->gluetriface, nullptr);
  // The seam is mvfold 3: glue kind 0, glued to the width side since the
  // seam lies right of mvfold 1.
  EXPECT_EQ(b->glueKind, 0);
  EXPECT_EQ(b->qMainG, 1);
  EXPECT_EQ(b->qGlueToWidth, 1);
  EXPECT_FLOAT_EQ(b->bagWidth, 40.0f);
  EXPECT_EQ(b->topFoldCount, 0);
  EXPECT_EQ(b->qMated, 0);
  EXPECT_EQ(b->qFoldOrd, 0);

  // A second call keeps the record.
  findBagClosure(ws(), d);
  EXPECT_EQ(d->bagClosure, b);
}

TEST_F(PaperBag, TopFlapGivesTopFolds) {
  SceneDesign* d = load({.topFlap = true});
  findBagClosure(ws(), d);
  const BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->topFoldCount, 7);
  EXPECT_EQ(b->topfold[0], crease(d, 0, 300, 40, 300));
  EXPECT_EQ(b->topfold[6], crease(d, 560, 300, 580, 300));
  EXPECT_EQ(b->topfold[7], nullptr);
  EXPECT_EQ(b->gluefoldtop, crease(d, 560, 300, 560, 330));

  // A crease rising from the top line: no top folds, still a bag.
  SceneDesign* cut = load({.topFlap = true, .topFlapDiagonal = true});
  findBagClosure(ws(), cut);
  ASSERT_NE(cut->bagClosure, nullptr);
  EXPECT_EQ(cut->bagClosure->topFoldCount, 0);
  EXPECT_EQ(cut->bagClosure->topfold[0], nullptr);
}

TEST_F(PaperBag, LayoutsThatAreNoBag) {
  struct Case {
    const char* what;
    testkit::PaperBagOptions options;
    bool bag;
  };
  const Case cases[] = {
      {"back 6.0 narrower", {.backWidth = 194.0f}, true},
      {"back 6.2 narrower", {.backWidth = 193.8f}, false},
      {"a gusset half without its diagonal", {.dropFirstDiagonal = true}, false},
  };
  for (const Case& c : cases) {
    SceneDesign* d = load(c.options);
    findBagClosure(ws(), d);
    EXPECT_EQ(d->bagClosure != nullptr, c.bag) << c.what;
    EXPECT_EQ(d->state[20], c.bag ? 1 : 0) << c.what;
  }
}

// The glue flap beside the front (the front 5 mm wider than the back, so it
// stays the main panel): the seam is mvfold 0, glue kind 2, and the fold
// below the seam stands in for the missing strip fold beside the far
// gusset.
TEST_F(PaperBag, SeamBesideTheFront) {
  SceneDesign* d = load({.backWidth = 195.0f, .glueFirst = true});
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->lengthface, face("panel1"));
  EXPECT_EQ(b->lengthface2, face("panel4"));
  EXPECT_EQ(b->widthface,
            (std::array<Face*, 4>{face("panel5"), face("panel6"), face("panel2"), face("panel3")}));
  EXPECT_EQ(b->glueface, face("panel0"));
  EXPECT_EQ(b->gluefold, crease(d, 20, 40, 20, 300));
  EXPECT_EQ(b->mvfold[0], b->gluefold);
  EXPECT_EQ(b->mvfold[1], crease(d, 220, 40, 220, 300));
  EXPECT_EQ(b->mvfold[2], crease(d, 300, 40, 300, 300));
  EXPECT_EQ(b->mvfold[3], crease(d, 495, 40, 495, 300));
  EXPECT_EQ(b->glueKind, 2);
  EXPECT_EQ(b->qMainG, 1);
  EXPECT_EQ(b->qGlueToWidth, 1);
  EXPECT_EQ(b->gluefold2, crease(d, 20, 0, 20, 40));
  EXPECT_EQ(b->mvbfold[1], b->gluefold2);
  EXPECT_EQ(b->mvbfold[2], crease(d, 220, 0, 220, 40));
  EXPECT_EQ(b->gluefold->kind, 9);

  // Glue kind 2 takes mvbfold 1 late: the fourth fold is mvbfold 2.
  orderBagFolds(ws(), d);
  std::vector<Fold*> order;
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_GT(order.size(), 5u);
  EXPECT_EQ(order[3], b->mvbfold[2]);
  EXPECT_EQ(order[4], b->dgfold[2]);
  const auto at = [&](const Fold* f) { return std::find(order.begin(), order.end(), f) - order.begin(); };
  EXPECT_GT(at(b->mvbfold[1]), at(b->wovfold[1]));
}

// Through the program's road: the analysis finds the bag before the
// five-fold search, and the automatic erection of the selection stands it.
TEST_F(PaperBag, AnalysedAndErectedThroughTheSceneEntries) {
  SceneDesign* d = load();
  analyseClosures(ws(), d);
  const BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(d->fiveFoldClosure, nullptr);

  scene().selectedDesigns = newSelectionEntry();
  scene().selectedDesigns->design = d;
  erectAutoBottom(ws(), kErectAutoBottoms);
  releaseSelectionEntries(&scene().selectedDesigns);
  EXPECT_EQ(b->qFoldOrd, 1);
  EXPECT_EQ(b->closed, 1);
  for (const Fold* f : {b->lbfold, b->wbfold[3], b->mvfold[1], b->mvbfold[2]})
    EXPECT_NEAR(f->angle, kHalf, testkit::kRoundingTolerance);
  for (const Fold* f : b->dgfold) EXPECT_NEAR(f->angle, -kPi, testkit::kRoundingTolerance);
}

TEST_F(PaperBag, BentFoldsCutFromTheLowerEnd) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  const BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  // mvfold 0 is 260 long, bag width 40: sixths of 40 up to 40 itself, then
  // c = 4 (2 x 220 / 40 capped) cuts at 40 + 55 k.
  const float y0 = 40.0f;
  std::vector<float> want;
  for (int k = 1; k <= 6; ++k) want.push_back(y0 + 40.0f * float(k) / 6.0f);
  for (int k = 1; k <= 3; ++k) want.push_back(y0 + 40.0f + 55.0f * float(k));
  want.push_back(300.0f);
  for (const Fold* f : {b->mvfold[0], b->mvfold[1]}) {
    EXPECT_EQ(f->kind, 9);
    const std::vector<float> got = cutHeights(f);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], engine::kPointTolerance) << k;
  }
  // The strips below are 40 long (not above 1.2 x 40): five cuts.
  for (const Fold* f : {b->mvbfold[1], b->mvbfold[2]}) {
    EXPECT_EQ(f->kind, 9);
    const std::vector<float> got = cutHeights(f);
    ASSERT_EQ(got.size(), 6u);
    for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], 40.0f * float(k + 1) / 6.0f, engine::kPointTolerance);
  }
  // Glue kind 0: the seam is not split; other folds keep their kind.
  EXPECT_EQ(b->mvfold[3]->kind, 0);
  EXPECT_EQ(engine::countItems(b->mvfold[2]->lineItems), 1);

  // Split once: a second call keeps the pieces.
  Fold* f = b->mvfold[0];
  splitBagFold(d, f);
  EXPECT_EQ(engine::countItems(f->lineItems), 10);

  // The mid fold's copy is cut where the bent fold's pieces end, except at
  // its own top end (within 1 of the item's end).
  const engine::ItemListPtr mid = splitBagMidFoldLine(d, b->mmidfold[0]);
  ASSERT_NE(mid.get(), nullptr);
  EXPECT_EQ(engine::countItems(mid.get()), 10);
  EXPECT_EQ(splitBagMidFoldLine(d, b->lbfold).get(), nullptr);
}

TEST_F(PaperBag, FoldDrawnDownwardsIsCutFromItsLowerEnd) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  ASSERT_NE(d->bagClosure, nullptr);
  // 100 long, drawn from y = 100 down: 1.2 x 40 exceeded, c = int(120 / 40)
  // = 3, so cuts at 40/6 .. 40 and 60, 80 above the lower end.
  Fold* f = newFold();
  f->start = {1000, 100};
  f->end = {1000, 0};
  f->lineItems = engine::makeLine(f->start, f->end);
  splitBagFold(d, f);
  const std::vector<float> got = cutHeights(f);
  const std::vector<float> want{80, 60, 40, 33.333f, 26.667f, 20, 13.333f, 6.667f, 0};
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], engine::kPointTolerance) << k;
  freeFold(&f);
}

TEST_F(PaperBag, ErectionSetsEveryRole) {
  SceneDesign* d = load({.topFlap = true});
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  erectBagClosure(ws(), nullptr, d, false);
  const StateSnapshot* step = scene().undoSteps;
  ASSERT_NE(step, nullptr);
  EXPECT_GT(foldStates(step), 0);

  for (const Fold* f : {b->lbfold, b->lbfold2, b->wbfold[0], b->mvfold[2], b->mvbfold[3], b->gluebfold,
                        b->gluefold2, b->gluefold})
    EXPECT_NEAR(f->angle, kHalf, testkit::kRoundingTolerance);
  // Flat; the bottom corner's solution takes some of them flat the other
  // way (-pi).
  for (const Fold* f :
       {b->ovfold1, b->wovfold[1], b->mmidfold[0], b->lmidfold[1], b->bmidfold[0], b->gluecfold})
    EXPECT_NEAR(std::fabs(f->angle), kPi, testkit::kRoundingTolerance);
  for (const Fold* f : b->dgfold) EXPECT_NEAR(f->angle, -kPi, testkit::kRoundingTolerance);
  // The top folds stand at 0.2 degrees.
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(b->topfold[static_cast<size_t>(k)]->angle, 0.0034906582f, 1e-6f);
  EXPECT_EQ(b->closed, 1);
  EXPECT_NEAR(b->bagLengthAngle, kHalf, testkit::kRoundingTolerance);
  // The erection closed the bottom by its mates, so the bottom corner's
  // solution at the bottom line's angle has the last word on the folds it
  // sets (the bottom diagonals, the seam's top): setting that angle again
  // changes nothing.
  EXPECT_EQ(b->qMated, 1);
  const float diagonal = b->bdgfold[2]->angle, seamTop = b->gluefoldtop->angle;
  EXPECT_NEAR(std::fabs(diagonal), kPi, testkit::kRoundingTolerance);
  (void)setBagClosureAngle(ws(), d, b->lbfold, 90.0f);
  EXPECT_NEAR(b->bdgfold[2]->angle, diagonal, testkit::kRoundingTolerance);
  EXPECT_NEAR(b->gluefoldtop->angle, seamTop, testkit::kRoundingTolerance);

  // Erected again: the bottom's mates are found, not made again.
  int mates = 0;
  for (const Mate* m = d->mates; m; m = m->nextInDesign) ++mates;
  erectBag(ws(), nullptr, d);
  int again = 0;
  for (const Mate* m = d->mates; m; m = m->nextInDesign) ++again;
  EXPECT_EQ(again, mates);
}

TEST_F(PaperBag, ErectionWithoutMainGlueKeepsTheSeamFolds) {
  SceneDesign* d = load({.topFlap = true});
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  b->qMainG = 0;
  erectBag(ws(), nullptr, d);
  EXPECT_FLOAT_EQ(b->gluefold2->angle, kFlatFoldAngle);
  EXPECT_FLOAT_EQ(b->gluefoldtop->angle, kFlatFoldAngle);
}

// The bottom corner has sectors of 45, 45, 90 and 90 degrees between the
// wide-bottom fold, the diagonal, the vertical and the bottom line. With the
// bottom line at L the diagonal across from it closes at cos(VW) = cos(L);
// the two 90-degree sides make right angles at V and W in their triangle,
// and the 45-degree triangle adds acos((cos 45 - cos 45 cos VW) / (sin 45
// sin VW)), so V = W = 90 -+ that, folded back below 90.
TEST_F(PaperBag, ClosureAngleThroughTheBottomCorner) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(setBagClosureAngle(ws(), d, b->lbfold, 60.0f), 0);  // not mated
  b->qMated = 1;
  const float before = b->lbfold->angle;
  EXPECT_EQ(setBagClosureAngle(ws(), d, b->lbfold, 95.0f), 0);
  EXPECT_EQ(b->lbfold->angle, before);

  struct Case {
    float degrees, w, dg, v;
  };
  const float side = std::acos((std::cos(45 * kDeg) - std::cos(45 * kDeg) * 0.5f) /
                               (std::sin(45 * kDeg) * std::sin(60 * kDeg)));  // 54.7356 degrees
  const Case cases[] = {
      {90.0f, kHalf, -kPi, kHalf},
      {60.0f, kHalf - side, -kHalf, kHalf - side},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(setBagClosureAngle(ws(), d, b->lbfold, c.degrees), 1) << c.degrees;
    const float l = c.degrees * kDeg;
    EXPECT_NEAR(b->lbfold->angle, l, testkit::kComputedTolerance);
    EXPECT_NEAR(b->lbfold2->angle, l, testkit::kComputedTolerance);
    EXPECT_NEAR(b->ovfold1->angle, -2 * l, testkit::kComputedTolerance);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(b->wbfold[i]->angle, c.w, testkit::kComputedTolerance) << c.degrees;
      EXPECT_NEAR(b->dgfold[i]->angle, c.dg, testkit::kComputedTolerance) << c.degrees;
      if (i > 0) EXPECT_NEAR(b->mvfold[i]->angle, c.v, testkit::kComputedTolerance) << c.degrees;
    }
    EXPECT_NEAR(b->mmidfold[1]->angle, -2 * c.v, testkit::kComputedTolerance);
    EXPECT_NEAR(b->gluefold2->angle, c.v, testkit::kComputedTolerance);
    // Glue kind 0 glued to the width side: mvfold 0 and mvbfold 1 take
    // V + V m / 90 degrees, m = (200 + 0.5 - 200) / (2 x 40).
    const float g = c.v + c.v * (0.5f / 80.0f) / kHalf;
    EXPECT_NEAR(b->mvfold[0]->angle, g, testkit::kComputedTolerance);
    EXPECT_NEAR(b->mvbfold[1]->angle, g, testkit::kComputedTolerance);
    EXPECT_NEAR(b->gluebfold->angle, c.w, testkit::kComputedTolerance);
    EXPECT_FLOAT_EQ(b->gluecfold->angle, kFlatFoldAngle);
    EXPECT_NEAR(b->bagWidthAngle, c.w, testkit::kComputedTolerance);
    EXPECT_NEAR(b->bagLengthAngle, l, testkit::kComputedTolerance);
  }
}

TEST_F(PaperBag, MatedBagOnlyMovesItsClosure) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  b->qMated = 1;
  erectBagClosure(ws(), nullptr, d, true);
  for (const Fold* f : b->wbfold) EXPECT_NEAR(f->angle, 0.3f * kDeg, testkit::kRoundingTolerance);
  EXPECT_EQ(scene().undoSteps, nullptr);

  Fold* first = b->wbfold[0];
  b->wbfold[0] = nullptr;
  const float lb = b->lbfold->angle;
  erectBagClosure(ws(), nullptr, d, false);
  EXPECT_EQ(b->lbfold->angle, lb);
  b->wbfold[0] = first;
}

TEST_F(PaperBag, FoldOrderFromTheBottomPanel) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  int before = 0;
  for (const Fold* f = d->foldOrder; f; f = f->nextInOrder) ++before;
  orderBagFolds(ws(), d);
  EXPECT_EQ(b->qFoldOrd, 1);
  EXPECT_EQ(d->baseFace, b->lengthbotface);
  // The bottom line is turned so that the bottom panel comes first; glue
  // kind 0 takes mvbfold 1 fourth, then its own sequence.
  const std::vector<Fold*> head{b->lbfold,     b->bdgfold[0], b->bdgfold[1], b->mvbfold[1],
                                b->mvbfold[2], b->dgfold[1],  b->dgfold[2],  b->wbfold[1]};
  std::vector<Fold*> order;
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_EQ(static_cast<int>(order.size()), before);
  EXPECT_EQ(std::vector<Fold*>(order.begin(), order.begin() + 8), head);
  EXPECT_EQ(b->lbfold->face1, b->lengthbotface);
  EXPECT_EQ(b->lbfold->broken, 0);
  // Every fold the order takes places a new face, or is marked broken when
  // both of its faces were already placed.
  std::vector<const Face*> placed{d->baseFace};
  for (const Fold* f : order) {
    const bool both = std::find(placed.begin(), placed.end(), f->face2) != placed.end();
    if (!both) placed.push_back(f->face2);
    EXPECT_EQ(f->broken != 0, both) << getFoldIndex(d, f);
  }
  int bent = 0;
  for (const Fold* f : order) bent += f->kind == 9;
  EXPECT_EQ(bent, 4);
  EXPECT_FLOAT_EQ(b->lmidfold[0]->angle, kFlatFoldAngle);

  // Built again from the same order: the same order.
  orderBagFolds(ws(), d);
  std::vector<Fold*> again;
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) again.push_back(f);
  EXPECT_EQ(again, order);
}

// The bottom slot of a mate pair: slot k joins width bottom (k + 1) mod 4
// with the length-side triangle k; with link 0 the pairs are still linked
// (state 0) and the bag counts as open.
TEST_F(PaperBag, BottomMatePairsFillTheirSlot) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  static Mate* pair[2];
  Mate* onTriangle = newMate();
  Mate* onWidth = newMate();
  onTriangle->face = b->lbtriface[0];
  onWidth->face = b->widthbottomface[1];
  for (Mate* m : {onTriangle, onWidth}) {
    m->design = d;
    appendMate(d, m);
  }
  pair[0] = onTriangle;
  pair[1] = onWidth;
  MateServices services = mateServices();
  services.findPartnerMate = [](engine::EngineContext*, Mate* m) { return m == pair[0] ? pair[1] : pair[0]; };

  ASSERT_TRUE(linkBagBottomMates(ws(), onTriangle, 1, services));
  EXPECT_EQ(b->qbotmate[0], onWidth);
  EXPECT_EQ(b->qbotoppmate[0], onTriangle);
  EXPECT_EQ(b->qMated, 1);
  EXPECT_EQ(onWidth->partner, onTriangle);
  EXPECT_EQ(onTriangle->state, 1);
  EXPECT_EQ(b->qFoldOrd, 1);
  // A flat bottom line (180 degrees) is taken as open: 90.
  EXPECT_NEAR(b->lbfold->angle, kHalf, testkit::kComputedTolerance);

  ASSERT_TRUE(linkBagBottomMates(ws(), onWidth, 0, services));
  EXPECT_EQ(b->qMated, 0);
  EXPECT_EQ(b->closed, 0);
  EXPECT_EQ(onWidth->state, 0);
  EXPECT_EQ(onWidth->partner, onTriangle);

  // A pair on two faces of no bottom slot.
  onWidth->face = b->lengthface;
  EXPECT_FALSE(linkBagBottomMates(ws(), onTriangle, 1, services));
}

}  // namespace paper_bag_test
}  // namespace
}  // namespace fold::testing
