// Corner closures built as records: the glue transform of a glued tray
// corner, the bridge fold of a two-corner closure, the fold groups of a
// gusset closure, taking closure mates apart, the fold tables and the angle
// services. Expected values are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/closure_styles/closure_angles.h"
#include "fold/closure_styles/closure_geometry.h"
#include "fold/closure_styles/closure_group_services.h"
#include "fold/closure_styles/corner_closure_entries.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/glue_transform.h"
#include "fold/closures/closure_erection.h"
#include "fold/mates/mate_closures.h"
#include "fold/mates/mate_opening.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/record_lists.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/scene_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/scoped_services.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace corner_closures_test {

using testing::SceneFixture;

constexpr float kDeg = 0.017453292f;

// Faces and folds of one design made by hand; the outlines are the test's.
class CornerClosureRecords : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = newDesign3D();
    design->masterDesign = design;
    design->caliper = 0.5f;
    appendSceneDesign(ws(), design);
  }
  ~CornerClosureRecords() override {
    for (engine::Item*& outline : outlines_) engine::freeItemList(&outline);
  }

  // A face whose outline is the box.
  Face* face(float x0, float y0, float x1, float y1) {
    Face* f = testing::appendNewFace(&design->faces);
    const engine::Point2D c[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    engine::Item* first = nullptr;
    engine::Item** slot = &first;
    for (int i = 0; i < 4; ++i) {
      *slot = engine::makeLine(c[i], c[(i + 1) % 4]);
      slot = &(*slot)->next;
    }
    f->outline = first;
    outlines_.push_back(first);
    return f;
  }
  Face* face() { return face(0, 0, 1, 1); }

  // A flat fold from a to b between the two faces, in the fold list and the
  // folding order.
  Fold* fold(engine::Point2D a, engine::Point2D b, Face* f1, Face* f2) {
    Fold* f = newFold();
    f->design = design;
    f->angle = kFlatFoldAngle;
    f->start = a;
    f->end = b;
    f->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    f->direction = {(b.x - a.x) / d, (b.y - a.y) / d};
    f->lineItems = engine::makeLine(a, b);
    f->face1 = f1;
    f->face2 = f2;
    Fold** list = &design->folds;
    while (*list) list = &(*list)->nextFold;
    *list = f;
    Fold** order = &design->foldOrder;
    while (*order) order = &(*order)->nextInOrder;
    *order = f;
    return f;
  }
  Fold* ray(float degrees, float length, Face* f1, Face* f2) {
    return fold({0, 0}, {length * std::cos(degrees * kDeg), length * std::sin(degrees * kDeg)}, f1, f2);
  }

  FiveFoldClosureData* block(uint32_t type) {
    design->fiveFoldClosure = newFiveFoldClosureData();
    design->fiveFoldClosure->blockType = type;
    return design->fiveFoldClosure;
  }

  Mate* mate(Face* on) {
    Mate* m = newMate();
    m->design = design;
    m->face = on;
    appendMate(design, m);
    addMateToFace(on, m);
    return m;
  }

  SceneDesign* design = nullptr;

 private:
  std::vector<engine::Item*> outlines_;
};

// A glued tray corner at the origin: folds at 0, 45, 90 and 180 degrees,
// the side between 180 and 360 cut open down the negative y axis. The flap
// N (x from 0 to 30 below the x axis) hangs on the fold at 0 degrees; the
// glue-to face K (x from -30 to 0 below it) on the fold at 180 degrees.
class GluedTrayCorner : public CornerClosureRecords {
 protected:
  void SetUp() override {
    CornerClosureRecords::SetUp();
    t1 = face(0, 0, 30, 30);
    t2 = face(0, 0, 30, 30);
    e = face(-30, 0, 0, 30);
    k = face(-30, -30, 0, 0);
    n = face(0, -30, 30, 0);
    f[0] = ray(0, 30, t1, n);
    f[1] = ray(45, 30, t1, t2);
    f[2] = ray(90, 30, t2, e);
    f[3] = ray(180, 30, e, k);
    group = newFoldGroup();
    group->kind = 8;
    group->foldCount = 4;
    group->faceCount = 5;
    for (int i = 0; i < 4; ++i) group->folds[static_cast<size_t>(i)] = f[i];
    group->faces = {t1, t2, e, k, n};
    group->glueFaceIndex = 3;
    group->vertex = {0, 0};
  }
  void TearDown() override { freeFoldGroup(&group); }

  Face *t1 = nullptr, *t2 = nullptr, *e = nullptr, *k = nullptr, *n = nullptr;
  Fold* f[4] = {};
  FoldGroup* group = nullptr;
};

// Folding N flat over the 45-degree fold and then over the fold at 180
// degrees maps (x, y) to (y, x) and then to (y, -x): N lands on K. The first
// pair tried (the folds at 0 and 90 degrees) turns N by half a turn onto E.
TEST_F(GluedTrayCorner, TheFlapIsCarriedOntoTheGlueToFaceOverTheSecondPair) {
  GlueTransformResult r;
  ASSERT_TRUE(getConFourGlueTrans(ws(), design, group, &r));
  EXPECT_EQ(r.glueFold, f[0]);
  EXPECT_EQ(r.glueToFold, f[3]);
  EXPECT_EQ(group->glueToFoldIndex, 3);
  EXPECT_EQ(r.firstFold, f[1]);
  EXPECT_EQ(r.secondFold, f[3]);
  EXPECT_NEAR(r.transform.a, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.transform.b, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.transform.c, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.transform.d, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.transform.ox, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(r.transform.oy, 0.0f, testkit::kComputedTolerance);
  // The glue centre lies on the flap, half way from an inside point to the
  // glue fold, and lands at (y, -x).
  EXPECT_GT(r.gluePoint.x, 0.0f);
  EXPECT_LT(r.gluePoint.x, 30.0f);
  EXPECT_LT(r.gluePoint.y, 0.0f);
  EXPECT_GT(r.gluePoint.y, -15.0f);
  EXPECT_NEAR(r.placedPoint.x, r.gluePoint.y, engine::kPointToleranceD);
  EXPECT_NEAR(r.placedPoint.y, -r.gluePoint.x, engine::kPointToleranceD);
}

// The glue-to fold (180 degrees) and the fold opposite it (45 degrees) must
// be parallel within 3 degrees or at 45 degrees within a band of 0.02 of
// the cosine: cos 46 = 0.6947 lies within, cos 47.5 = 0.6756 not.
TEST_F(GluedTrayCorner, TheOppositeFoldMustBeParallelOrAtFortyFive) {
  struct Case {
    float degrees;
    bool accepted;
  };
  for (const Case c : {Case{45.0f, true}, Case{46.0f, true}, Case{47.5f, false}, Case{60.0f, false}}) {
    f[1]->direction = {std::cos(c.degrees * kDeg), std::sin(c.degrees * kDeg)};
    GlueTransformResult r;
    EXPECT_EQ(getConFourGlueTrans(ws(), design, group, &r), c.accepted) << c.degrees;
    EXPECT_EQ(r.glueFold, f[0]);
    if (!c.accepted) EXPECT_EQ(r.firstFold, nullptr);
  }
}

TEST_F(GluedTrayCorner, NoFoldOnTheGlueToFaceFindsNoTransform) {
  group->glueFaceIndex = 3;
  group->faces[3] = face(50, 50, 60, 60);
  GlueTransformResult r;
  EXPECT_FALSE(getConFourGlueTrans(ws(), design, group, &r));
  EXPECT_EQ(group->glueToFoldIndex, -1);
  EXPECT_EQ(r.glueFold, f[0]);
  EXPECT_EQ(r.glueToFold, nullptr);
}

// A glued tray closure of the corner above (both corner slots hold it):
// a mate pair on its flap and its glue-to face, apart in 3D, closes the
// closure through the tray flap pair entry (its fold groups are made and its
// glue mates added); opening the closure's mates again takes the groups
// apart and leaves the closure to be closed again.
TEST_F(GluedTrayCorner, ATrayFlapPairClosesAndOpensTheClosure) {
  testkit::ScopedServices services;
  addFoldServices(services.services);
  services.install();
  FiveFoldClosureData* blk = block(kGluedTrayClosure);
  blk->qnclosure = 1;
  FiveFoldClosure& entry = blk->closures[0];
  entry.closureType = kGluedTrayClosure;
  entry.n5folds = 2;
  FoldCorner corner;
  corner.point = {0, 0};
  corner.foldCount = 4;
  corner.glueFaceIndex = 3;
  corner.folds = {f[0], f[1], f[2], f[3], nullptr};
  corner.faces = {t1, t2, e, k, n};
  entry.corners[0] = corner;
  entry.corners[1] = corner;
  entry.trayBendsDone = 1;
  Mate* flap = mate(n);
  flap->anchor = {10, -5};
  Mate* glueTo = mate(k);
  glueTo->anchor = {-5, -10};
  const int before = [&] {
    int count = 0;
    for (const Mate* m = design->mates; m; m = m->nextInDesign) ++count;
    return count;
  }();

  EXPECT_EQ(closeTrayFlapPair(ws(), flap, glueTo), 1);
  EXPECT_EQ(entry.qMated, 1);
  ASSERT_NE(entry.foldGroups[0], nullptr);
  ASSERT_NE(entry.foldGroups[1], nullptr);
  EXPECT_EQ(entry.foldGroups[0]->foldCount, 4);
  EXPECT_NE(entry.mainfold[0], nullptr);
  int after = 0;
  for (const Mate* m = design->mates; m; m = m->nextInDesign) ++after;
  EXPECT_GE(after, before);
  // A pair that is no flap pair of the closure closes nothing.
  EXPECT_EQ(closeTrayFlapPair(ws(), flap, mate(t1)), 0);

  design->closureData = newBlock<ClosureData>();
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->partner) m->state = 1;
  EXPECT_TRUE(openClosureOfMate(ws(), design, flap, false));
  EXPECT_EQ(entry.qMated, 0);
  EXPECT_EQ(entry.foldGroups[0], nullptr);
  for (const Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->groupCount > 0) EXPECT_EQ(m->partner, nullptr);
}

// The same closure erected with the selected designs: its groups and glue
// mates are made and its main fold stands at a right angle.
TEST_F(GluedTrayCorner, ErectingTheSelectedDesignMakesTheTrayClosure) {
  testkit::ScopedServices services;
  addFoldServices(services.services);
  services.install();
  FiveFoldClosureData* blk = block(kGluedTrayClosure);
  blk->qnclosure = 1;
  FiveFoldClosure& entry = blk->closures[0];
  entry.closureType = kGluedTrayClosure;
  entry.n5folds = 2;
  FoldCorner corner;
  corner.point = {0, 0};
  corner.foldCount = 4;
  corner.glueFaceIndex = 3;
  corner.folds = {f[0], f[1], f[2], f[3], nullptr};
  corner.faces = {t1, t2, e, k, n};
  entry.corners[0] = corner;
  entry.corners[1] = corner;
  entry.trayBendsDone = 1;
  design->baseFace = e;
  scene().selectedDesigns = newSelectionEntry();
  scene().selectedDesigns->design = design;
  erectAutoBottom(ws(), kErectAutoBottoms);
  EXPECT_EQ(entry.qMated, 1);
  ASSERT_NE(entry.foldGroups[0], nullptr);
  ASSERT_NE(entry.mainfold[0], nullptr);
  EXPECT_NEAR(std::fabs(entry.mainfold[0]->angle), 1.5707964f, testkit::kChainedTolerance);
}

// Two corners sharing their main fold F (y = 0 from 0 to 100); the side folds
// r (x = 0) and q (x = 100) run up to y = 50 and share the face S. A fold of
// S whose ends lie d1 and d2 from the far ends (0, 50) and (100, 50) bridges
// the closure when d1 + d2 < min(28, 6 x caliper + 4).
TEST_F(CornerClosureRecords, TheBridgeFoldMustLieNearBothFarEnds) {
  Face* s = face(0, 0, 100, 50);
  Face* below = face(0, -50, 100, 0);
  Fold* f = fold({0, 0}, {100, 0}, s, below);
  Fold* r = fold({0, 0}, {0, 50}, s, face());
  Fold* q = fold({100, 0}, {100, 50}, s, face());
  struct Case {
    float offset;  // the candidate runs from (offset, 50 + offset) to (100 - offset, 50 + offset)
    float caliper;
    bool bridged;
  };
  // offset 1: 2 x sqrt(2) = 2.83 < 7; offset 3: 2 x 4.24 = 8.49 > 7 (caliper
  // 0.5) but < 28 (caliper 5); offset 10: 28.3 > 28.
  const Case cases[] = {{1, 0.5f, true}, {3, 0.5f, false}, {3, 5.0f, true}, {10, 5.0f, false}};
  for (const Case& c : cases) {
    Fold* candidate = fold({c.offset, 50 + c.offset}, {100 - c.offset, 50 + c.offset}, s, face());
    design->caliper = c.caliper;
    FiveFoldClosure entry;
    entry.mainfold = {f, f};
    entry.sidefold = {r, q};
    bridgeClosureFolds(design, &entry);
    EXPECT_EQ(entry.mainfold[1] == candidate, c.bridged) << c.offset << " " << c.caliper;
    EXPECT_EQ(entry.bridged, 0);
    candidate->face1 = nullptr;  // out of the way of the next case
  }
  // The shared pair on the side: the flag is set and the side pair gets the
  // bridge; with no shared pair nothing changes.
  Fold* near = fold({1, 51}, {99, 51}, s, face());
  FiveFoldClosure side;
  side.mainfold = {r, q};
  side.sidefold = {f, f};
  bridgeClosureFolds(design, &side);
  EXPECT_EQ(side.bridged, 1);
  EXPECT_EQ(side.sidefold[1], near);
  FiveFoldClosure none;
  none.mainfold = {r, q};
  none.sidefold = {q, r};
  bridgeClosureFolds(design, &none);
  EXPECT_EQ(none.mainfold[1], q);
  EXPECT_EQ(none.sidefold[1], r);
}

// A gusset closure of two five-fold corners: corner 0 takes its fold 4 as
// main fold and fold 0 as side fold, corner 1 its fold 0 and fold 4. A second
// call finds the entry mated and changes nothing.
TEST_F(CornerClosureRecords, AGussetClosureGetsItsGroupsAndMainFoldsOnce) {
  FiveFoldClosureData* b = block(kGussetClosure);
  b->qnclosure = 1;
  FiveFoldClosure& entry = b->closures[0];
  entry.closureType = kGussetClosure;
  entry.n5folds = 2;
  for (int h = 0; h < 2; ++h) {
    FoldCorner& c = entry.corners[static_cast<size_t>(h)];
    c.point = {100.0f * h, 0};
    c.foldCount = 5;
    for (int i = 0; i < 5; ++i) c.faces[static_cast<size_t>(i)] = face();
    for (int i = 0; i < 5; ++i)
      c.folds[static_cast<size_t>(i)] =
          fold(c.point, {c.point.x + 10, float(i + 1)}, c.faces[static_cast<size_t>(i)],
               c.faces[static_cast<size_t>((i + 4) % 5)]);
  }
  EXPECT_EQ(get5FoldGroups(ws(), nullptr, nullptr, design, 0, nullptr, nullptr, kGroupsOnly, true, false), 1);
  EXPECT_EQ(entry.qMated, 1);
  ASSERT_NE(entry.foldGroups[0], nullptr);
  ASSERT_NE(entry.foldGroups[1], nullptr);
  EXPECT_EQ(entry.foldGroups[0]->roleIndexA, 4);
  EXPECT_EQ(entry.foldGroups[1]->roleIndexA, 0);
  EXPECT_EQ(entry.foldGroups[0]->infoldIndex, 2);
  EXPECT_EQ(entry.mainfold[0], entry.foldGroups[0]->folds[4]);
  EXPECT_EQ(entry.sidefold[0], entry.foldGroups[0]->folds[0]);
  EXPECT_EQ(entry.mainfold[1], entry.foldGroups[1]->folds[0]);
  EXPECT_EQ(entry.sidefold[1], entry.foldGroups[1]->folds[4]);
  int groups = 0;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) ++groups;
  EXPECT_GE(groups, 2);
  EXPECT_EQ(b->qOrthogonal, 0);  // mode 0 folds nothing

  EXPECT_EQ(get5FoldGroups(ws(), nullptr, nullptr, design, 0, nullptr, nullptr, kGroupsOnly, true, false), 0);
  int again = 0;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) ++again;
  EXPECT_EQ(again, groups);
  // No block, an entry without a type: 0.
  EXPECT_EQ(get5FoldGroups(ws(), nullptr, nullptr, design, 1, nullptr, nullptr, kGroupsOnly, true, false), 0);
}

// A face that left the design empties its corner slots.
TEST_F(CornerClosureRecords, StaleCornerFacesAreCleared) {
  FoldCorner c;
  c.foldCount = 3;
  Face* kept = face();
  Face* gone = newFace();
  c.faces = {kept, gone, nullptr, gone, nullptr};
  EXPECT_TRUE(isCornerFaceStale(design, &c));
  EXPECT_EQ(c.faces[0], kept);
  EXPECT_EQ(c.faces[1], nullptr);
  EXPECT_EQ(c.faces[3], gone);  // beyond the fold count
  EXPECT_FALSE(isCornerFaceStale(design, &c));
  freeFace(&gone);
}

// Closure mates taken apart: a tray closure's mates are disconnected, its
// fold groups and the mate's group freed and the entry no longer mated; a
// milk carton's mates with the remove flag stay on their faces, disconnected.
TEST_F(CornerClosureRecords, ClosureMatesAreTakenApart) {
  Face* a = face();
  Face* b = face();
  FiveFoldClosureData* blk = block(kGluedTrayClosure);
  blk->qnclosure = 1;
  FiveFoldClosure& entry = blk->closures[0];
  entry.closureType = kGluedTrayClosure;
  entry.n5folds = 2;
  entry.qMated = 1;
  entry.corners[0].faces = {a, b, nullptr, nullptr, nullptr};
  FoldGroup* corner = newFoldGroup();
  appendFoldGroup(corner, design);
  entry.foldGroups[0] = corner;
  FoldGroup* glue = newFoldGroup();
  appendFoldGroup(glue, design);
  Mate* m1 = mate(a);
  Mate* m2 = mate(b);
  m1->partner = m2;
  m2->partner = m1;
  m1->state = m2->state = 1;
  m1->foldGroupLinks[0] = corner;
  m2->foldGroupLinks[0] = glue;
  m1->groupCount = m2->groupCount = 1;

  unmateClosures(design, m1, false);
  EXPECT_EQ(design->foldGroups, glue);  // the mate's own group was the corner group
  EXPECT_EQ(entry.foldGroups[0], nullptr);
  EXPECT_EQ(entry.qMated, 0);
  EXPECT_EQ(m1->partner, nullptr);
  EXPECT_EQ(m2->partner, nullptr);
  EXPECT_EQ(m1->state, 0);
  EXPECT_EQ(m1->foldGroupLinks[0], nullptr);
  EXPECT_EQ(m1->groupCount, 0);
  EXPECT_EQ(a->mates, m1);

  // A milk carton: every top concerned, the mates stay on their faces.
  blk->blockType = kMilkCartonType;
  entry.qMated = 1;
  m1->partner = m2;
  m2->partner = m1;
  m1->state = m2->state = 1;
  m2->foldGroupLinks[0] = glue;
  m2->groupCount = 1;
  entry.foldGroups[0] = glue;
  unmateClosures(design, m1, true);
  EXPECT_EQ(m1->partner, nullptr);
  EXPECT_EQ(m2->state, 0);
  EXPECT_EQ(a->mates, m1);
  EXPECT_EQ(b->mates, m2);
  EXPECT_EQ(design->foldGroups, nullptr);
  EXPECT_EQ(entry.qMated, 0);
}

// Ungluing a mate of a closure group in the 3D view goes to the closure
// code: the closure is open again, its group freed and the pair apart.
TEST_F(CornerClosureRecords, UngluingAClosureMateOpensTheClosure) {
  Face* a = face();
  Face* b = face();
  FiveFoldClosureData* blk = block(kGluedTrayClosure);
  blk->qnclosure = 1;
  FiveFoldClosure& entry = blk->closures[0];
  entry.closureType = kGluedTrayClosure;
  entry.n5folds = 2;
  entry.qMated = 1;
  entry.corners[0].faces = {a, b, nullptr, nullptr, nullptr};
  FoldGroup* corner = newFoldGroup();
  appendFoldGroup(corner, design);
  entry.foldGroups[0] = corner;
  Mate* m1 = mate(a);
  Mate* m2 = mate(b);
  m1->partner = m2;
  m2->partner = m1;
  m1->state = m2->state = 1;
  m1->priority = m2->priority = 1;
  m1->foldGroupLinks[0] = corner;
  m1->groupCount = 1;
  EXPECT_EQ(unglueMate(ws(), m1, nullptr), kUnglueDone);
  EXPECT_EQ(entry.qMated, 0);
  EXPECT_EQ(entry.foldGroups[0], nullptr);
  EXPECT_EQ(design->foldGroups, nullptr);
  EXPECT_EQ(m1->partner, nullptr);
  EXPECT_EQ(m2->partner, nullptr);
  EXPECT_EQ(m1->state, 0);
  EXPECT_EQ(a->mates, m1);
}

// With the remove flag a pair other than the given mate's leaves the design.
TEST_F(CornerClosureRecords, RemovedClosureMatesLeaveTheDesign) {
  Face* a = face();
  Face* b = face();
  FiveFoldClosureData* blk = block(kGluedTrayClosure);
  blk->qnclosure = 1;
  blk->closures[0].closureType = kGluedTrayClosure;
  blk->closures[0].n5folds = 2;
  blk->closures[0].corners[0].faces = {a, b, nullptr, nullptr, nullptr};
  FoldGroup* g = newFoldGroup();
  appendFoldGroup(g, design);
  blk->closures[0].foldGroups[0] = g;
  Mate* given = mate(a);
  Mate* m1 = mate(a);
  Mate* m2 = mate(b);
  m1->partner = m2;
  m2->partner = m1;
  m1->foldGroupLinks[0] = g;
  m1->groupCount = 1;
  unmateClosures(design, given, true);
  EXPECT_EQ(design->mates, given);
  EXPECT_EQ(given->nextInDesign, nullptr);
  EXPECT_EQ(a->mates, given);
  EXPECT_EQ(b->mates, nullptr);
  EXPECT_EQ(design->foldGroups, nullptr);
}

TEST(FoldLineTable, LinesWithinHalfAHundredthJoin) {
  std::vector<FoldLineEntry> lines(3);
  int32_t count = 0;
  bool overflow = false;
  Fold* f = reinterpret_cast<Fold*>(0x10);
  addFoldToFoldLine(f, 10.000f, 5, 1, 3, lines.data(), &count, &overflow);
  addFoldToFoldLine(f, 10.004f, 7, 9, 3, lines.data(), &count, &overflow);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(lines[0].count, 2);
  EXPECT_FLOAT_EQ(lines[0].low, 1);
  EXPECT_FLOAT_EQ(lines[0].high, 9);
  addFoldToFoldLine(f, 10.006f, 0, 1, 3, lines.data(), &count, &overflow);
  addFoldToFoldLine(f, 2.0f, 0, 1, 3, lines.data(), &count, &overflow);
  ASSERT_EQ(count, 3);
  EXPECT_FLOAT_EQ(lines[0].coordinate, 2.0f);  // sorted
  EXPECT_FLOAT_EQ(lines[2].coordinate, 10.006f);
  EXPECT_FALSE(overflow);
  addFoldToFoldLine(f, 50.0f, 0, 1, 3, lines.data(), &count, &overflow);
  EXPECT_TRUE(overflow);
  EXPECT_EQ(count, 3);
  overflow = false;
  for (int i = 0; i < 9; ++i) addFoldToFoldLine(f, 2.0f, 0, 1, 3, lines.data(), &count, &overflow);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(lines[0].count, 10);
  addFoldToFoldLine(f, 2.0f, 0, 1, 3, lines.data(), &count, &overflow);
  EXPECT_TRUE(overflow);  // the eleventh fold is dropped
  EXPECT_EQ(lines[0].count, 10);
}

TEST(ClosureTables, PointsAndGableFolds) {
  std::vector<engine::Point2D> points;
  addUniquePoint(&points, {1, 1});
  addUniquePoint(&points, {1.004f, 0.996f});
  addUniquePoint(&points, {1.006f, 1});
  EXPECT_EQ(points.size(), 2u);

  engine::Item* longLine = engine::makeLine({0, 0}, {10, 0});
  engine::Item* shortLine = engine::makeLine({0, 0}, {4, 0});
  engine::Item* midLine = engine::makeLine({0, 0}, {6, 0});
  const TableFold a{nullptr, longLine}, b{nullptr, shortLine}, c{nullptr, midLine};
  Face* key = reinterpret_cast<Face*>(0x20);
  std::vector<FaceFoldTableEntry> table(2);
  int32_t entries = 0;
  addExtraGableFold(&b, key, table.data(), &entries, 2);
  addExtraGableFold(&a, key, table.data(), &entries, 2);
  addExtraGableFold(&c, key, table.data(), &entries, 2);
  addExtraGableFold(&a, key, table.data(), &entries, 2);  // already before any shorter fold
  ASSERT_EQ(entries, 1);
  ASSERT_EQ(table[0].count, 3);
  EXPECT_EQ(table[0].folds[0], &a);
  EXPECT_EQ(table[0].folds[1], &c);
  EXPECT_EQ(table[0].folds[2], &b);
  for (engine::Item* item : {longLine, shortLine, midLine}) engine::freeItemList(&item);
}

// Two fold-over-fold records sharing one fold X: the group holds the fold
// two places after X in the first, X, and the fold two places after X in
// the second, with their six faces; records sharing two folds make none,
// and the same six faces are grouped once.
TEST_F(CornerClosureRecords, TheCollinearGroupOfTwoCrossings) {
  Face* fc[12];
  for (Face*& f : fc) f = face();
  auto make = [&](int k) { return fold({0, 0}, {1, float(k)}, fc[k], fc[k + 1]); };
  Fold* x = make(0);
  Fold* u = make(2);
  Fold* p = make(4);
  Fold* v = make(6);
  Fold* w1 = make(8);
  Fold* w3 = make(10);
  FiveFoldClosureData* blk = block(kGluedTrayClosure);
  FiveFoldClosure& e = blk->closures[0];
  e.n5folds = 2;
  e.foldOverFold[0].folds = {x, u, p, v, nullptr};
  e.foldOverFold[1].folds = {w1, x, u, w3, nullptr};  // x and u: two shared folds
  addColinearFoldGroup(design, 0);
  EXPECT_EQ(design->foldGroups, nullptr);
  Fold* w2 = make(1);
  e.foldOverFold[1].folds = {w1, x, w2, w3, nullptr};
  addColinearFoldGroup(design, 0);
  ASSERT_NE(design->foldGroups, nullptr);
  const FoldGroup* g = design->foldGroups;
  EXPECT_EQ(g->kind, 0);
  EXPECT_EQ(g->foldCount, 3);
  EXPECT_EQ(g->folds[0], p);
  EXPECT_EQ(g->folds[1], x);
  EXPECT_EQ(g->folds[2], w3);
  EXPECT_EQ(g->faceCount, 6);
  EXPECT_EQ(g->faces[0], fc[4]);
  EXPECT_EQ(g->faces[5], fc[11]);
  addColinearFoldGroup(design, 0);
  EXPECT_EQ(g->next, nullptr);
}

TEST(GableAngleBackoff, LinearBetweenBreakpointsInDegrees) {
  struct Case {
    float degrees, backoff;
  };
  const Case cases[] = {{0, 0},  {1, 0.5f},  {10, 2.5f}, {40, 3.5f},  {60, 4},
                        {90, 1}, {25, 3.0f}, {120, 1},   {-1, -0.5f}, {75, 2.5f}};
  for (const Case& c : cases)
    EXPECT_NEAR(gableAngleBackoff(c.degrees * 0.01745329f), c.backoff, testkit::kComputedTolerance)
        << c.degrees;
}

TEST_F(CornerClosureRecords, TheClosureOfAMateFace) {
  Face* shared = face();
  Face* other = face();
  Mate* m = mate(shared);
  EXPECT_EQ(findClosureOfMateFace(design, m), 0);  // no block
  FiveFoldClosureData* blk = block(kGussetClosure);
  blk->qnclosure = 2;
  blk->closures[0].n5folds = 2;
  blk->closures[1].n5folds = 2;
  blk->closures[0].corners[1].faces[2] = shared;
  blk->closures[1].corners[0].faces[4] = shared;
  EXPECT_EQ(findClosureOfMateFace(design, m), 1);
  m->face = other;
  EXPECT_EQ(findClosureOfMateFace(design, m), -1);
  // A corner past the count is not looked at.
  blk->closures[1].corners[3].faces[0] = other;
  EXPECT_EQ(findClosureOfMateFace(design, m), -1);
  m->face = shared;
}

}  // namespace corner_closures_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace corner_closures_test {

int itemsIn(const engine::Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// Two 10 x 10 squares joined by a strip 1.5 wide and 2 long: outline length
// 40 + 40 - 2 x 1.5 + 2 x 2 = 81. Taken 1 in, the strip vanishes; the
// squares brought back measure about 80, within 6 percent, and replace the
// outline. A plain rectangle, and an outline with a gap, stay.
TEST(OutlineNecks, TwoSquaresJoinedByAStripComeApart) {
  engine::Item* joined = testkit::polygon({{0, 0},
                                           {10, 0},
                                           {10, 4.25f},
                                           {12, 4.25f},
                                           {12, 0},
                                           {22, 0},
                                           {22, 10},
                                           {12, 10},
                                           {12, 5.75f},
                                           {10, 5.75f},
                                           {10, 10},
                                           {0, 10}},
                                          testkit::kMadeLineType);
  splitOutlineAtNecks(&joined);
  const float length = engine::itemListLength(joined);
  EXPECT_NEAR(length, 80.0f, 0.06f * 80.0f);
  for (const engine::Item* it = joined; it; it = it->next) {
    engine::Point2D s, e;
    ASSERT_TRUE(engine::itemEndPoints(it, &s, &e));
    const float mx = (s.x + e.x) / 2;
    EXPECT_FALSE(mx > 10.1f && mx < 11.9f) << mx;  // nothing left of the strip
  }
  engine::freeItemList(&joined);

  engine::Item* plain = testkit::polygon({{0, 0}, {30, 0}, {30, 10}, {0, 10}}, testkit::kMadeLineType);
  splitOutlineAtNecks(&plain);
  EXPECT_EQ(itemsIn(plain), 4);
  EXPECT_NEAR(engine::itemListLength(plain), 80.0f, engine::kPointTolerance);
  engine::freeItemList(&plain);

  // A gap between the strip's two sides: left alone.
  engine::Item* gapped =
      testkit::polygon({{0, 0}, {10, 0}, {10, 4.25f}, {12, 4.25f}, {12, 0}, {22, 0}, {22, 10}, {0, 10}},
                       testkit::kMadeLineType);
  // The line from (12, 4.25) to (12, 0) is moved to start at (12, 4.5),
  // off the end of the item before it.
  auto* moved = static_cast<engine::LineItem*>(gapped->next->next->next);
  moved->geometry.start = {12, 4.5f};
  moved->geometry.length = 4.5f;
  const float gappedLength = engine::itemListLength(gapped);
  splitOutlineAtNecks(&gapped);
  EXPECT_EQ(itemsIn(gapped), 8);
  EXPECT_NEAR(engine::itemListLength(gapped), gappedLength, engine::kPointTolerance);
  engine::freeItemList(&gapped);
}

TEST_F(CornerClosureRecords, AnItemEndsTowardItsFacesHingeFold) {
  Face* panel = face(0, 0, 10, 10);
  Fold* hinge = fold({0, 10}, {10, 10}, panel, face());
  hinge->kind = 7;
  engine::Item* up = engine::makeLine({5, 0}, {5, 8});
  engine::Item* down = engine::makeLine({5, 8}, {5, 0});
  EXPECT_TRUE(endsTowardHingeFold(design, panel, up));
  EXPECT_FALSE(endsTowardHingeFold(design, panel, down));
  hinge->kind = 0;
  EXPECT_FALSE(endsTowardHingeFold(design, panel, up));
  engine::freeItemList(&up);
  engine::freeItemList(&down);
}

}  // namespace corner_closures_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace corner_closures_test {

// A carton top's side-fold angle: the side fold whose middle lies nearer the
// fold (or the group's corner point), in degrees, once the block stands
// square and the top has its four upper corners; 0 otherwise. The extra
// gable folds are marked: the first list foldable, the second held.
TEST_F(CornerClosureRecords, MilkTopSideFoldAnglesAndGableMarks) {
  Fold* near0 = fold({0, 0}, {0, 10}, face(), face());    // middle (0, 5)
  Fold* near1 = fold({20, 0}, {20, 10}, face(), face());  // middle (20, 5)
  near0->angle = 60 * 0.01745329f;
  near1->angle = 120 * 0.01745329f;
  Fold* probe = fold({12, 0}, {12, 10}, face(), face());  // middle (12, 5): nearer (20, 5)
  FiveFoldClosureData* blk = block(kMilkCartonType);
  MilkCartonTop& top = blk->vuvo[0];
  top.sideFolds = {near0, near1};
  EXPECT_EQ(getMilkSideFoldAngleAt(design, 0, probe), 0.0f);  // not square yet
  blk->qOrthogonal = 1;
  EXPECT_EQ(getMilkSideFoldAngleAt(design, 0, probe), 0.0f);  // no upper corners
  top.qTopFour = 1;
  EXPECT_NEAR(getMilkSideFoldAngleAt(design, 0, probe), 120.0f, testkit::kChainedTolerance);
  FoldGroup group;
  group.kind = 13;
  group.vertex = {3, 5};
  top.cornerGroup[0] = &group;
  EXPECT_NEAR(getMilkSideFoldAngle(design, &group), 60.0f, testkit::kChainedTolerance);

  Fold* keep = fold({0, 20}, {5, 20}, face(), face());
  Fold* hold = fold({0, 30}, {5, 30}, face(), face());
  keep->broken = 1;
  blk->extraGableFolds[0][0] = keep;
  blk->extraGableFolds[1][0] = hold;
  blk->extraGableFoldCount = {1, 1};
  reapplyMilkMainFolds(nullptr, design);
  EXPECT_EQ(keep->broken, 0);
  EXPECT_EQ(hold->broken, 1);
  EXPECT_EQ(hold->locked, 1);
}

}  // namespace corner_closures_test
}  // namespace
}  // namespace fold
