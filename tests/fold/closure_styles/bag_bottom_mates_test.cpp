// The bottom mates of the testkit's paper bag: the four sides' faces and
// folds, the mates found by the analysis and the bottom closed when enough
// of them are made, the extra fold lines of the glued side, and the bag
// kept in step when a mate entry is applied or a mate deleted.
#include "fold/closure_styles/bag_bottom_mates.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/closure_styles/closure_copies.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/mates/mate_opening.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "testkit/paper_bag.h"
#include "tests/fold/model_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace bag_bottom_mates_test {

class BagBottom : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    mates_ = mateServices();
    mates_.findPartnerMate = [](engine::EngineContext*, Mate* m) -> Mate* {
      for (const auto& [a, b] : pairs())
        if (a == m)
          return b;
        else if (b == m)
          return a;
      return nullptr;
    };
    pairs().clear();
  }
  void TearDown() override {
    pairs().clear();
  }
  ~BagBottom() override {
    for (engine::Item*& outline : outlines) engine::freeItemList(&outline);
  }
  static std::vector<std::pair<Mate*, Mate*>>& pairs() {
    static std::vector<std::pair<Mate*, Mate*>> p;
    return p;
  }

  // The blank as a flat design: one face per region, one flat fold per
  // crease.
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

  // A mate on the face along the fold's line.
  static Mate* mateOn(SceneDesign* d, Face* f, const Fold* line, int16_t state) {
    Mate* m = newMate();
    m->design = d;
    m->face = f;
    m->state = state;
    m->items = engine::makeLine(line->start, line->end);
    appendMate(d, m);
    addMateToFace(f, m);
    return m;
  }
  // Both mates of every side, the width-bottom one along the width fold and
  // its partner along the side fold; states from the list (width, length
  // per side).
  std::array<std::pair<Mate*, Mate*>, 4> giveMates(SceneDesign* d, const std::array<int16_t, 8>& states) {
    std::array<std::pair<Mate*, Mate*>, 4> made{};
    for (int i = 0; i < 4; ++i) {
      const BagBottomSide s = bagBottomSide(*d->bagClosure, i);
      Mate* w = mateOn(d, s.widthBottom, s.widthFold, states[static_cast<size_t>(2 * i)]);
      Mate* l = mateOn(d, s.lengthBottom, s.sideFold, states[static_cast<size_t>(2 * i + 1)]);
      pairs().push_back({w, l});
      made[static_cast<size_t>(i)] = {w, l};
    }
    return made;
  }
  static int hingeFoldCount(const SceneDesign* d) {
    int n = 0;
    for (const Fold* f = d->hingeFolds; f; f = f->nextFold) ++n;
    return n;
  }

  testkit::PaperBagBlank blank;
  std::vector<Face*> faces;
  std::vector<engine::Item*> outlines;
  // The mates' services with a partner search over the pairs.
  MateServices mates_;
};

// Moves every end of the face's outline lying at x = from to x = to.
void moveOutlineX(Face* face, float from, float to) {
  for (engine::Item* it = face->outline; it; it = it->next) {
    auto& g = static_cast<engine::LineItem*>(it)->geometry;
    if (std::fabs(g.start.x - from) < 0.01f) g.start.x = to;
    if (std::fabs(g.end.x - from) < 0.01f) g.end.x = to;
  }
}

// The side table: triangles first, then the length panel's bottom faces;
// side 3 takes the third bottom face only with its fold.
TEST_F(BagBottom, SidesTakeTheirFacesAndFolds) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 4; ++i) {
    const BagBottomSide s = bagBottomSide(*b, i);
    const size_t k = static_cast<size_t>(i);
    EXPECT_EQ(s.lengthBottom, b->lbtriface[k]) << i;
    EXPECT_EQ(s.sideFold, b->bdgfold[k]) << i;
    EXPECT_EQ(s.widthBottom, b->widthbottomface[(k + 1) % 4]) << i;
    EXPECT_EQ(s.widthFold, b->wbfold[(k + 1) % 4]) << i;
  }
  Face* third = face("panel4");  // stands in for a third bottom face
  Fold* thirdFold = b->ovfold1;
  b->lbtriface = {};
  struct Row {
    Face* face3;
    Fold* fold3;
    Face* want3;
    Fold* wantFold3;
  };
  for (const Row& r :
       {Row{third, thirdFold, third, thirdFold}, Row{third, nullptr, b->lengthbotface2, b->lbfold2},
        Row{nullptr, nullptr, b->lengthbotface2, b->lbfold2}}) {
    b->lengthbotface3 = r.face3;
    b->lbfold3 = r.fold3;
    EXPECT_EQ(bagBottomSide(*b, 0).lengthBottom, b->lengthbotface);
    EXPECT_EQ(bagBottomSide(*b, 0).sideFold, b->lbfold);
    EXPECT_EQ(bagBottomSide(*b, 1).lengthBottom, b->lengthbotface);
    EXPECT_EQ(bagBottomSide(*b, 2).lengthBottom, b->lengthbotface2);
    EXPECT_EQ(bagBottomSide(*b, 2).sideFold, b->lbfold2);
    EXPECT_EQ(bagBottomSide(*b, 3).lengthBottom, r.want3);
    EXPECT_EQ(bagBottomSide(*b, 3).sideFold, r.wantFold3);
  }
  b->lengthbotface3 = nullptr;
  b->lbfold3 = nullptr;
}

// The analysis closes the bottom when all eight mates are there and at
// least four are made; with three made, or a side without its mates, it
// stays open (and that side's slots are empty).
TEST_F(BagBottom, AnalysisClosesTheBottomWithFourMadeOfEight) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->qMated, 0);  // no mates yet
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(b->qbotmate[k], nullptr);

  const auto made = giveMates(d, {1, 0, 1, 0, 0, 1, 0, 0});
  matePaperBagBottom(ws(), nullptr, d, -1, mates_);
  EXPECT_EQ(b->qMated, 0);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(b->qbotmate[k], made[k].first) << k;
    EXPECT_EQ(b->qbotoppmate[k], made[k].second) << k;
  }
  EXPECT_EQ(made[3].first->state, 0);

  made[3].second->state = 1;  // the fourth made mate
  matePaperBagBottom(ws(), nullptr, d, -1, mates_);
  EXPECT_EQ(b->qMated, 1);
  for (const auto& [w, l] : made) {
    EXPECT_EQ(w->state, 1);
    EXPECT_EQ(l->state, 1);
    EXPECT_EQ(w->partner, l);
    EXPECT_EQ(l->partner, w);
  }
  // Glue kind 0: no extra fold lines.
  EXPECT_EQ(hingeFoldCount(d), 0);

  // Side 2's width-bottom mate gone: the side is empty and the bag open.
  b->qMated = 0;
  Mate* gone = made[2].first;
  removeMateFromFace(gone->face, gone);
  ASSERT_TRUE(removeMateFromDesign(d, gone));
  freeMate(&gone);
  matePaperBagBottom(ws(), nullptr, d, -1, mates_);
  EXPECT_EQ(b->qMated, 0);
  EXPECT_EQ(b->qbotmate[2], nullptr);
  EXPECT_EQ(b->qbotoppmate[2], nullptr);
  EXPECT_EQ(b->qbotmate[1], made[1].first);
}

// Opening and closing existing mates: every state follows, qMated with it.
TEST_F(BagBottom, ExistingMatesOpenAndCloseTogether) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  const auto made = giveMates(d, {1, 1, 1, 1, 1, 1, 1, 1});
  matePaperBagBottom(ws(), nullptr, d, -1, mates_);
  ASSERT_EQ(b->qMated, 1);
  matePaperBagBottom(ws(), nullptr, d, 0, mates_);
  EXPECT_EQ(b->qMated, 0);
  for (const auto& [w, l] : made) EXPECT_EQ(w->state + l->state, 0);
  matePaperBagBottom(ws(), nullptr, d, 1, mates_);
  EXPECT_EQ(b->qMated, 1);
  for (const auto& [w, l] : made) EXPECT_EQ(w->state + l->state, 2);
}

// Glue kind 2 (the seam beside the front): T is the upper triangle 535-575
// and the glue flap ends at x = 20, so the lines move by 575 - 20 = 555:
// the width panel's line from x = 20 to x = 575 (40 to 300 high), the
// triangle's from (20, 0)-(20, 40) to x = 575. Made once, removed again.
TEST_F(BagBottom, GluedSideLinesFollowTheMatedBottom) {
  SceneDesign* d = load({.backWidth = 195.0f, .glueFirst = true});
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->glueKind, 2);
  setPaperBagMateFolds(ws(), d, false);
  EXPECT_FLOAT_EQ(b->glueOffset, 555.0f);
  ASSERT_NE(b->gluematefold, nullptr);
  ASSERT_NE(b->gluematefold2, nullptr);
  const Fold* one = b->gluematefold;
  const Fold* two = b->gluematefold2;
  EXPECT_EQ(one->face1, b->widthface[1]);
  EXPECT_EQ(one->sourceFold, b->mvfold[0]);
  EXPECT_FLOAT_EQ(one->start.x, 575.0f);
  EXPECT_FLOAT_EQ(one->start.y, 40.0f);
  EXPECT_FLOAT_EQ(one->end.y, 300.0f);
  EXPECT_FLOAT_EQ(one->middle.x, 575.0f);
  const auto& items = static_cast<const engine::LineItem*>(one->lineItems)->geometry;
  EXPECT_FLOAT_EQ(items.start.x, 575.0f);
  EXPECT_EQ(two->face1, b->utriface[1]);
  EXPECT_FLOAT_EQ(two->start.x, 575.0f);
  EXPECT_FLOAT_EQ(two->end.y, 40.0f);
  EXPECT_EQ(hingeFoldCount(d), 2);
  // The crossed diagonal (575, 0)-(535, 40) meets the line at its own end:
  // not cut.
  EXPECT_EQ(engine::countItems(b->dgfold[1]->lineItems), 1);

  setPaperBagMateFolds(ws(), d, false);  // found again by their middles
  EXPECT_EQ(hingeFoldCount(d), 2);
  EXPECT_EQ(b->gluematefold, one);
  setPaperBagMateFolds(ws(), d, true);
  EXPECT_EQ(hingeFoldCount(d), 0);
  EXPECT_EQ(b->gluematefold, nullptr);
  EXPECT_EQ(b->gluematefold2, nullptr);

  // A diagonal crossed half-way is cut at the crossing (575, 20).
  engine::freeItemList(&b->dgfold[1]->lineItems);
  b->dgfold[1]->lineItems = engine::makeLine({595, 0}, {555, 40});
  setPaperBagMateFolds(ws(), d, false);
  ASSERT_EQ(engine::countItems(b->dgfold[1]->lineItems), 2);
  const auto& cut = static_cast<const engine::LineItem*>(b->dgfold[1]->lineItems)->geometry;
  EXPECT_NEAR(cut.end.x, 575.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(cut.end.y, 20.0f, testkit::kChainedTolerance);
  setPaperBagMateFolds(ws(), d, true);
}

// A wider U than T: 10 wider moves the lines 10 farther (555 + 10); with no
// offset of its own the offset is minus the difference.
TEST_F(BagBottom, WiderSecondTriangleWidensTheGlueOffset) {
  SceneDesign* d = load({.backWidth = 195.0f, .glueFirst = true});
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  ASSERT_NE(b, nullptr);
  moveOutlineX(b->utriface[2], 260.0f, 270.0f);
  setPaperBagMateFolds(ws(), d, false);
  EXPECT_FLOAT_EQ(b->glueOffset, 565.0f);
  setPaperBagMateFolds(ws(), d, true);
  moveOutlineX(b->glueface, 20.0f, 575.0f);
  setPaperBagMateFolds(ws(), d, false);
  EXPECT_FLOAT_EQ(b->glueOffset, -10.0f);
  setPaperBagMateFolds(ws(), d, true);
  EXPECT_EQ(hingeFoldCount(d), 0);
}

// A snapshot's entry: types 1 and 3 on a bottom mate close the bag with all
// pairs linked; type 2 opens it. Deleting a bottom mate empties its slot
// and opens a closed bag.
TEST_F(BagBottom, MateEntriesAndDeletionKeepTheBagInStep) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  const auto made = giveMates(d, {0, 0, 0, 0, 0, 0, 0, 0});
  updateBagMateState(ws(), made[1].first, 3);
  EXPECT_EQ(b->qMated, 1);
  EXPECT_EQ(b->closed, 1);
  for (const auto& [w, l] : made) {
    EXPECT_EQ(w->state, 1);
    EXPECT_EQ(w->partner, l);
  }
  updateBagMateState(ws(), made[1].first, 2);
  EXPECT_EQ(b->qMated, 0);
  EXPECT_EQ(b->closed, 0);
  for (const auto& [w, l] : made) EXPECT_EQ(w->state + l->state, 0);
  // Type 0 only marks the bag.
  updateBagMateState(ws(), made[1].first, 1);
  EXPECT_EQ(b->qMated, 1);

  forgetBagBottomMate(ws(), made[2].second);
  EXPECT_EQ(b->qbotoppmate[2], nullptr);
  EXPECT_EQ(b->qbotmate[2], made[2].first);
  EXPECT_EQ(b->qMated, 0);
  forgetBagBottomMate(ws(), made[0].first);
  EXPECT_EQ(b->qbotmate[0], nullptr);
  EXPECT_EQ(b->qMated, 0);
}

// The erection closes the bottom: every side gets its "pb" pair, partners
// of each other and made; a second erection makes none again.
TEST_F(BagBottom, ErectionMakesTheFourPairs) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  erectBag(ws(), nullptr, d);
  EXPECT_EQ(b->qMated, 1);
  int mates = 0;
  for (const Mate* m = d->mates; m; m = m->nextInDesign) ++mates;
  EXPECT_EQ(mates, 8);
  for (int i = 0; i < 4; ++i) {
    const size_t k = static_cast<size_t>(i);
    const BagBottomSide s = bagBottomSide(*b, i);
    Mate* w = b->qbotmate[k];
    Mate* l = b->qbotoppmate[k];
    ASSERT_NE(w, nullptr) << i;
    ASSERT_NE(l, nullptr) << i;
    EXPECT_EQ(w->face, s.widthBottom);
    EXPECT_EQ(l->face, s.lengthBottom);
    EXPECT_EQ(std::string(l->name.data()), "pb" + std::to_string(i + 1));
    EXPECT_EQ(std::string(w->name.data()), "pb" + std::to_string(i + 1));
    EXPECT_EQ(w->partner, l);
    EXPECT_GT(w->state, 0);
    EXPECT_GT(l->state, 0);
    EXPECT_EQ(l->items ? l->items->typeCode : 0, 211);
    EXPECT_EQ(w->items ? w->items->typeCode : 0, 84);
  }
  erectBag(ws(), nullptr, d);
  mates = 0;
  for (const Mate* m = d->mates; m; m = m->nextInDesign) ++mates;
  EXPECT_EQ(mates, 8);
}

// Ungluing one side of the erected bottom opens the whole bottom: all eight
// mates open, the bag no longer mated, in the one undo step the unglue
// opened, the unglued mate recorded as made.
TEST_F(BagBottom, UngluingOneSideOpensTheBottom) {
  SceneDesign* d = load();
  findBagClosure(ws(), d);
  BagClosureData* b = d->bagClosure;
  erectBag(ws(), nullptr, d);
  ASSERT_EQ(b->qMated, 1);
  Mate* side = b->qbotmate[2];
  ASSERT_NE(side, nullptr);
  EXPECT_TRUE(isBagBottomMate(side));
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(unglueMate(ws(), side, step), kUnglueDone);
  (void)trimUndoSnapshots(ws());
  EXPECT_EQ(b->qMated, 0);
  int open = 0;
  for (size_t k = 0; k < 4; ++k)
    for (const Mate* m : {b->qbotmate[k], b->qbotoppmate[k]}) {
      ASSERT_NE(m, nullptr) << k;
      open += m->state == 0 ? 1 : 0;
    }
  EXPECT_EQ(open, 8);
  // Every bottom mate is in the step once; the one unglued as made, the
  // entry whose undo links the whole bottom again.
  int recorded = 0;
  const MateState* unglued = nullptr;
  for (const MateState* e = step->mateStates; e; e = e->next) {
    EXPECT_TRUE(isBagBottomMate(e->mate));
    if (e->mate == side) unglued = e;
    ++recorded;
  }
  EXPECT_EQ(recorded, 8);
  ASSERT_NE(unglued, nullptr);
  EXPECT_EQ(unglued->type, kMateStateWasMade);
  EXPECT_EQ(unglued->savedState, 1);
}

// A copy of the bag takes the master's record re-pointed to its own faces
// and folds (each at the master's place in its lists). Asked for every copy
// of the same shape, a copy whose gusset panels span another box keeps its
// own record; one of the same box without refresh finds its bag afresh.
TEST_F(BagBottom, CopiesTakeTheRecordReferringToTheirOwnElements) {
  SceneDesign* master = load();
  SceneDesign* copy = load();
  copy->masterDesign = master;
  findBagClosure(ws(), master);
  ASSERT_NE(master->bagClosure, nullptr);
  master->bagClosure->bagWidth = 123.0f;
  auto faceAt = [](const SceneDesign* d, const Face* f) {
    int k = 0;
    for (const Face* g = d->faces; g; g = g->nextFace, ++k)
      if (g == f) return k;
    return -1;
  };
  // Faces are matched by their sections: each face gets one of its outline.
  for (SceneDesign* d : {master, copy})
    for (Face* f = d->faces; f; f = f->nextFace) {
      engine::Item* list = engine::copyItemList(f->outline);
      engine::buildItemTree(&list, 0, &f->outlineSection);
    }
  auto inCopy = [&](const Fold* f) {
    for (const Fold* g = copy->folds; g; g = g->nextFold)
      if (g == f) return true;
    return false;
  };
  (void)copyBagClosure(ws(), master, copy, true, false, true);
  const BagClosureData* m = master->bagClosure;
  const BagClosureData* c = copy->bagClosure;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->bagWidth, 123.0f);
  const std::pair<const Face*, const Face*> facePairs[] = {{m->lengthface, c->lengthface},
                                                           {m->glueface, c->glueface},
                                                           {m->widthface[2], c->widthface[2]},
                                                           {m->lbtriface[1], c->lbtriface[1]},
                                                           {m->widthbottomface[3], c->widthbottomface[3]}};
  for (const auto& [a, b] : facePairs) {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(faceAt(copy, b), faceAt(master, a));
  }
  const std::pair<const Fold*, const Fold*> foldPairs[] = {{m->lbfold, c->lbfold},
                                                           {m->bdgfold[1], c->bdgfold[1]},
                                                           {m->mvfold[0], c->mvfold[0]},
                                                           {m->wbfold[2], c->wbfold[2]}};
  for (const auto& [a, b] : foldPairs) {
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(inCopy(b));
    EXPECT_NEAR(b->middle.x, a->middle.x, engine::kPointTolerance);
    EXPECT_NEAR(b->middle.y, a->middle.y, engine::kPointTolerance);
  }

  // Gusset panels of another span: the copy keeps its record.
  copy->bagClosure->bagWidth = -1.0f;
  // The gusset panel that reaches farthest right widens the span.
  Face* panel = copy->bagClosure->widthface[0];
  for (Face* f : copy->bagClosure->widthface)
    if (bagFaceBox(f).xmax > bagFaceBox(panel).xmax) panel = f;
  const engine::BoundingBox box = bagFaceBox(panel);
  moveOutlineX(panel, box.xmax, box.xmax + 5.0f);
  copyBagClosureToCopies(ws(), 1, master, false, false);
  ASSERT_NE(copy->bagClosure, nullptr);
  EXPECT_EQ(copy->bagClosure->bagWidth, -1.0f);
  // The same span: without refresh the copy's bag is found again.
  moveOutlineX(panel, box.xmax + 5.0f, box.xmax);
  copyBagClosureToCopies(ws(), 1, master, false, false);
  ASSERT_NE(copy->bagClosure, nullptr);
  EXPECT_NE(copy->bagClosure->bagWidth, -1.0f);
  EXPECT_NE(copy->bagClosure->bagWidth, 123.0f);
  for (SceneDesign* d : {master, copy})
    for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemTree(&f->outlineSection);
}

}  // namespace bag_bottom_mates_test
}  // namespace
}  // namespace fold::testing
