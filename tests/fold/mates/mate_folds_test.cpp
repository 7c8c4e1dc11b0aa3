// Mate folds: which side of a mate pair is driven, the fold a partner's fold
// induces, taking folds out of the folding order, and the fold-on-face test.
#include "fold/mates/mate_folds.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "fold/closures/closure_services.h"
#include "fold/creases/fold_stack.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/solver/curved_faces.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_folds_test {

using engine::Item;
using engine::Point2D;

class MateFolds : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    scene().keepFoldModels = 1;
  }
  // Two unit faces with the fold at x = 1 running up.
  SceneDesign* twoFaces() {
    SceneDesign* d = addDesign(2);
    Fold* f = d->folds;
    f->start = {1, 0};
    f->end = {1, 1};
    f->direction = {0, 1};
    f->middle = {1, 0.5f};
    f->lineItems = engine::makeLine(f->start, f->end);
    return d;
  }
  Mate* mateOn(SceneDesign* d, Face* face, Point2D corner, float side) {
    Mate* m = newMate();
    m->kind = 2;
    m->design = d;
    m->face = face;
    m->anchor = {corner.x + side / 2, corner.y + side / 2};
    Item** slot = &m->items;
    const Point2D c[] = {corner, {corner.x + side, corner.y}, {corner.x + side, corner.y + side}, {corner.x, corner.y + side}};
    for (int i = 0; i < 4; ++i) {
      *slot = engine::makeLine(c[i], c[(i + 1) % 4]);
      slot = &(*slot)->next;
    }
    m->foldEntry = d->folds;
    appendMate(d, m);
    addMateToFace(face, m);
    return m;
  }
  static void pair(Mate* a, Mate* b) {
    a->partner = b;
    b->partner = a;
    a->state = b->state = 1;
  }
  // A quarter turn about the middle of the second face: a partner's fold at
  // x = 1 lands along that face's lower edge, across the design's own fold.
  static engine::Transform2D quarterTurn() {
    engine::Transform2D t;
    engine::rotationAboutPoint(1.5707963f, 1.0f, {1.5f, 0.5f}, t);
    return t;
  }
};

TEST_F(MateFolds, AFoldIsBrokenOnlyWhenNoElementLiesAlongItsFace) {
  SceneDesign* d = addDesign(1);
  struct Case {
    const char* what;
    float offsets[2];
    int count;
    int16_t broken;
  };
  const Case cases[] = {
      {"0.049 off the edge", {0.049f, 0}, 1, 0},
      {"0.05 off the edge", {0.05f, 0}, 1, 1},
      {"one far, one near", {3.0f, 0.01f}, 2, 0},
      {"no elements", {0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    Fold* fold = newFold();
    Item** slot = &fold->lineItems;
    for (int i = 0; i < c.count; ++i) {
      *slot = engine::makeLine({0.3f, -c.offsets[i]}, {0.7f, -c.offsets[i]});
      slot = &(*slot)->next;
    }
    checkFoldNearFace(fold, d->faces);
    EXPECT_EQ(fold->broken, c.broken) << c.what;
    freeFold(&fold);
  }
}

TEST_F(MateFolds, APartnerFoldGivesOneMateFoldWhereNoParallelFoldLies) {
  SceneDesign* mine = twoFaces();
  SceneDesign* theirs = twoFaces();
  Face* face = mine->faces->nextFace;
  Mate* m = mateOn(mine, face, {1.2f, 0.2f}, 0.4f);
  Mate* n = mateOn(theirs, theirs->faces->nextFace, {1.2f, 0.2f}, 0.4f);
  pair(m, n);
  // Onto the design's own fold at x = 1: there is a fold already.
  m->partnerFrame = engine::identityTransform();
  EXPECT_EQ(addMateFold(m, 0), nullptr);
  // Far off the face.
  m->partnerFrame = engine::identityTransform();
  m->partnerFrame.ox = 100;
  EXPECT_EQ(addMateFold(m, 0), nullptr);
  // Turned across it, along the face's lower edge.
  m->partnerFrame = quarterTurn();
  Fold* made = addMateFold(m, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(mine->mateFolds, made);
  EXPECT_EQ(made->sourceFold, n->foldEntry);
  EXPECT_EQ(made->face1, face);
  EXPECT_EQ(made->mateFoldKind, 1);
  EXPECT_NEAR(made->start.x, 2, engine::kPointToleranceD);
  EXPECT_NEAR(made->start.y, 0, engine::kPointToleranceD);
  EXPECT_NEAR(made->end.x, 1, engine::kPointToleranceD);
  EXPECT_NEAR(made->direction.x, -1, testkit::kRoundingTolerance);
  ASSERT_NE(made->lineItems, nullptr);
  // Made once: asked again (mode 5) it is the same fold with kind 2.
  EXPECT_EQ(addMateFold(m, 5), made);
  EXPECT_EQ(made->mateFoldKind, 2);
  EXPECT_EQ(made->nextFold, nullptr);
}

TEST_F(MateFolds, TheMateWhoseOutlineLiesNearerItsFoldIsDriven) {
  struct Case {
    const char* what;
    float partnerCorner;  // x of the partner's outline; the mate's lies at 1.2
    bool mateDriven;
  };
  for (const Case& c : {Case{"equally far: the first", 1.2f, true}, Case{"partner nearer", 1.05f, false}}) {
    SceneDesign* mine = twoFaces();
    SceneDesign* theirs = twoFaces();
    Mate* m = mateOn(mine, mine->faces->nextFace, {1.2f, 0.2f}, 0.4f);
    Mate* n = mateOn(theirs, theirs->faces->nextFace, {c.partnerCorner, 0.2f}, 0.4f);
    pair(m, n);
    m->partnerFrame = n->partnerFrame = quarterTurn();
    assignMateSides(ws(), m, 0);
    EXPECT_EQ(m->drivenSide, c.mateDriven ? 1 : 0) << c.what;
    EXPECT_EQ(n->drivenSide, c.mateDriven ? 0 : 1) << c.what;
    EXPECT_EQ(m->mateFold != nullptr, c.mateDriven) << c.what;
    EXPECT_EQ(n->mateFold != nullptr, !c.mateDriven) << c.what;
  }
}

// The designs whose curved faces the finishing steps were asked to solve.
std::vector<const SceneDesign*>* gCurveSolved = nullptr;

TEST_F(MateFolds, ReleasedFoldModelsAreFinishedAgainExceptInModesTwoAndFour) {
  std::vector<const SceneDesign*> solved;
  gCurveSolved = &solved;
  CurveFaceSteps steps;
  steps.solveCurvedFaces = [](SceneDesign* d) { gCurveSolved->push_back(d); };
  scene().keepFoldModels = 0;
  SceneDesign* mine = twoFaces();
  SceneDesign* theirs = twoFaces();
  Mate* m = mateOn(mine, mine->faces->nextFace, {1.2f, 0.2f}, 0.4f);
  Mate* n = mateOn(theirs, theirs->faces->nextFace, {1.2f, 0.2f}, 0.4f);
  pair(m, n);
  m->otherDesign = m->partnerDesign = theirs;
  n->otherDesign = n->partnerDesign = mine;
  m->partnerFrame = n->partnerFrame = quarterTurn();
  for (int32_t mode : {0, 2, 4, 1}) {
    solved.clear();
    assignMateSides(ws(), m, mode, steps);
    const bool again = mode != 2 && mode != 4;
    EXPECT_EQ(solved.size(), again ? 2u : 0u) << mode;
  }
  // Kept fold models are not released, nor finished again.
  scene().keepFoldModels = 1;
  solved.clear();
  assignMateSides(ws(), m, 0, steps);
  EXPECT_TRUE(solved.empty());
  gCurveSolved = nullptr;
}

TEST_F(MateFolds, FoldingMatedFacesTakesTheirFoldsOutOfTheOrder) {
  SceneDesign* d = addDesign(3);
  Face* f1 = d->faces;
  Face* f3 = f1->nextFace->nextFace;
  Mate* a = mateOn(d, f1, {0.2f, 0.2f}, 0.4f);
  Mate* b = mateOn(d, f3, {2.2f, 0.2f}, 0.4f);
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 1), kMateFoldNone);  // no partner
  pair(a, b);
  a->kind = 4;
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 1), kMateFoldDone);  // left to the mate operations
  a->kind = 2;
  // No fold group closes the pair: within one design nothing moves.
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 1), kMateFoldSameDesign);
  EXPECT_EQ(d->foldOrder, nullptr);  // both folds touch a mated face
  int folds = 0;
  for (Fold* f = d->folds; f; f = f->nextFold) ++folds;
  EXPECT_EQ(folds, 2);  // still the design's

  SceneDesign* other = addDesign(2);
  Mate* c = mateOn(other, other->faces, {0.2f, 0.2f}, 0.4f);
  a->partner = c;
  c->partner = a;
  a->otherDesign = nullptr;
  EXPECT_EQ(foldMatedFaces(ws(), a, true, 1), kMateFoldOtherDesign);
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 1), kMateFoldDone);
}

// Whatever the loop search does with the fold lists, they come back in
// folding order with the folds taken out of it behind, none lost.
TEST_F(MateFolds, TheFoldListsFollowTheFoldingOrderAfterwards) {
  ClosureServices services;
  services.closeFoldLoops = [](SceneDesign*, SceneDesign*, Fold* const*, int32_t, FoldGroup**, int32_t) {
    return 0;
  };
  const ClosureTables own{.services = &services};
  SceneDesign* d = addDesign(4);  // folds 1 | 2 | 3 in order
  d->closureTables = &own;
  Fold* f1 = foldAt(d, 1);
  Fold* f2 = foldAt(d, 2);
  Fold* f3 = foldAt(d, 3);
  // The fold list runs 3, 1, 2; the order 2, 3, 1 folds.
  d->folds = f3;
  f3->nextFold = f1;
  f1->nextFold = f2;
  f2->nextFold = nullptr;
  d->foldOrder = f2;
  f2->nextInOrder = f3;
  f3->nextInOrder = f1;
  f1->nextInOrder = nullptr;
  Face* f4face = d->faces->nextFace->nextFace->nextFace;
  Mate* a = mateOn(d, d->faces, {0.2f, 0.2f}, 0.4f);  // on the face of fold 1
  Mate* b = mateOn(d, f4face, {3.2f, 0.2f}, 0.4f);    // on the face of fold 3
  pair(a, b);
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 1), kMateFoldSameDesign);
  EXPECT_EQ(d->foldOrder, f2);
  EXPECT_EQ(f2->nextInOrder, nullptr);
  std::vector<Fold*> listed;
  for (Fold* f = d->folds; f; f = f->nextFold) listed.push_back(f);
  EXPECT_EQ(listed, (std::vector<Fold*>{f2, f3, f1}));
}

TEST_F(MateFolds, TheFoldNearestTheAnchorCarriesTheMate) {
  SceneDesign* d = addDesign(3);  // folds at x = 1 and x = 2
  Face* middle = d->faces->nextFace;
  Mate* m = mateOn(d, middle, {1.1f, 0.2f}, 0.2f);  // anchor (1.2, 0.3)
  EXPECT_EQ(chooseMateFold(d, m), foldAt(d, 1));
  m->anchor = {1.8f, 0.3f};
  EXPECT_EQ(chooseMateFold(d, m), foldAt(d, 2));
  EXPECT_EQ(m->foldEntry, foldAt(d, 2));
  // A broken fold does not carry it; a face without folds leaves none.
  foldAt(d, 2)->broken = kBrokenFold;
  EXPECT_EQ(chooseMateFold(d, m), foldAt(d, 1));
  SceneDesign* lone = addDesign(1);
  Mate* alone = mateOn(lone, lone->faces, {0.2f, 0.2f}, 0.2f);
  EXPECT_EQ(chooseMateFold(lone, alone), nullptr);
  EXPECT_EQ(alone->foldEntry, nullptr);
}

TEST_F(MateFolds, GlueEntriesAreAppendedAtTheEnd) {
  GlueMark first, second, third;
  GlueMark* list = nullptr;
  for (GlueMark* e : {&first, &second, &third}) appendGlueEntry(e, &list);
  EXPECT_EQ(list, &first);
  EXPECT_EQ(first.next, &second);
  EXPECT_EQ(second.next, &third);
  EXPECT_EQ(third.next, nullptr);
}

}  // namespace mate_folds_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace mate_folds_test {

// The loop search and the group solve stand in for the solver: the group
// closing the pair is a kind-2 group of the design's three folds.
class MateFoldSolve : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    scene().keepFoldModels = 1;
    d = addDesign(4);
    group = newFoldGroup();
    group->kind = 2;
    group->foldCount = 3;
    for (int i = 0; i < 3; ++i) group->folds[static_cast<size_t>(i)] = foldAt(d, i + 1);
    d->foldGroups = group;
    gGroup = group;
    services.closeFoldLoops = [](SceneDesign*, SceneDesign*, Fold* const*, int32_t, FoldGroup** out, int32_t) {
      out[0] = gGroup;
      return 1;
    };
    services.solveMateFold = [](engine::EngineContext*, FoldGroup* g, Fold* fold, int32_t) {
      gMoved = fold;
      for (int i = 0; i < g->foldCount; ++i) g->folds[static_cast<size_t>(i)]->angle = 1.0f;
      return gSolve;
    };
    services.disconnectMate = [](engine::EngineContext*, Mate* m) { m->state = 0; };
    d->closureTables = &own;
    for (Face* f : {d->faces, d->faces->nextFace->nextFace->nextFace}) {
      Mate* m = newMate();
      m->kind = 2;
      m->design = d;
      m->face = f;
      appendMate(d, m);
      addMateToFace(f, m);
    }
    a = d->mates;
    b = a->nextInDesign;
    a->partner = b;
    b->partner = a;
    a->state = b->state = 1;
    a->foldEntry = foldAt(d, 1);
  }
  static inline FoldGroup* gGroup = nullptr;
  static inline Fold* gMoved = nullptr;
  static inline int32_t gSolve = 1;
  // The design's own closure services.
  ClosureServices services;
  ClosureTables own{.services = &services};
  SceneDesign* d = nullptr;
  FoldGroup* group = nullptr;
  Mate* a = nullptr;
  Mate* b = nullptr;
};

TEST_F(MateFoldSolve, TheFoldTwoPlacesOnIsFoldedAndAPartialSolveIsTakenBack) {
  gSolve = 1;
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 1), kMateFoldDone);
  EXPECT_EQ(gMoved, group->folds[2]);  // the mate sits on the first fold of the ring
  EXPECT_EQ(a->foldGroupLinks[0], group);
  // The folds of the two mated faces left the order; the middle one stays.
  EXPECT_EQ(d->foldOrder, group->folds[1]);
  EXPECT_EQ(d->foldOrder->nextInOrder, nullptr);

  for (int i = 0; i < 3; ++i) group->folds[static_cast<size_t>(i)]->angle = 2.5f;
  gSolve = 2;
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 1), kMateFoldPartial);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(group->folds[static_cast<size_t>(i)]->angle, 2.5f);
  EXPECT_EQ(a->state, 0);  // disconnected
  // Modes 5 and 6 find the group but fold nothing.
  gMoved = nullptr;
  EXPECT_EQ(foldMatedFaces(ws(), a, false, 5), kMateFoldDone);
  EXPECT_EQ(gMoved, nullptr);
}

TEST_F(MateFoldSolve, AnAnalysedClosureClosedByItsBaseMateIsErectedAndRefreshed) {
  static int flatness = 0, board = 0, glue = 0;
  flatness = board = glue = 0;
  services.updateClosureFlatness = [](engine::EngineContext*, SceneDesign*) { return ++flatness; };
  services.updateClosureBoard = [](engine::EngineContext*, SceneDesign*, int32_t) { return ++board; };
  services.updateMilkCartonGlue = [](engine::EngineContext*, SceneDesign*) { return ++glue > 0; };
  d->closureAnalysis = newClosureAnalysis();
  struct Case {
    int16_t state;
    bool baseMate;
    int16_t erected;
    int refreshed;
  };
  // State 1 erects and refreshes; above 8 only erects; a mate that is no
  // base mate settles nothing; the milk-carton glue is looked at each time.
  const Case cases[] = {{1, true, 1, 1}, {9, true, 1, 0}, {5, true, 0, 0}, {1, false, 0, 0}};
  int calls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    flatness = board = 0;
    d->closureAnalysis->erected = 0;
    d->closureAnalysis->state = c.state;
    d->closureAnalysis->baseMates = {c.baseMate ? a : nullptr, nullptr};
    a->state = b->state = 1;
    gSolve = 1;
    (void)foldMatedFaces(ws(), a, false, 1);
    EXPECT_EQ(d->closureAnalysis->erected, c.erected);
    EXPECT_EQ(flatness, c.refreshed);
    EXPECT_EQ(board, c.refreshed);
    EXPECT_EQ(glue, ++calls);
  }
  // Without the services nothing is refreshed and nothing claims it was.
  const ClosureServices none;
  own.services = &none;
  EXPECT_EQ(serviceUpdateClosureFlatness(ws(), d), kClosureServiceMissing);
  EXPECT_EQ(serviceUpdateClosureBoard(ws(), d, 0), kClosureServiceMissing);
  EXPECT_FALSE(serviceUpdateMilkCartonGlue(ws(), d));
}

}  // namespace mate_folds_test
}  // namespace
}  // namespace fold
