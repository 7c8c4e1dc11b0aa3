// Mate, fold and closure queries on small designs built by hand.
#include "fold/mates/mate_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/frame3d.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/fold_loops.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/scene/design_selection.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_queries_test {

using engine::Point2D;

class MateQueries : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design, Face* face, int16_t kind, Point2D anchor, const char* name = "m") {
    Mate* mate = newMate();
    mate->kind = kind;
    mate->design = design;
    mate->face = face;
    mate->anchor = anchor;
    setMateName(mate, name);
    appendMate(design, mate);
    addMateToFace(face, mate);
    return mate;
  }
  static void connect(Mate* a, Mate* b) {
    a->partner = b;
    b->partner = a;
    a->partnerDesign = b->design;
    b->partnerDesign = a->design;
    a->state = b->state = 1;
  }
};

TEST_F(MateQueries, SameAndNearMatesAreTheLastThatMatch) {
  SceneDesign* d = addDesign(2);
  Mate* probe = newMate();
  probe->kind = 2;
  probe->anchor = {1, 1};
  setMateName(probe, "glue");
  Mate* first = addMate(d, d->faces, 2, {1, 1}, "glue");
  Mate* last = addMate(d, d->faces, 2, {1.002f, 1}, "glue");
  addMate(d, d->faces, 3, {1, 1}, "glue");              // another kind
  Mate* renamed = addMate(d, d->faces, 2, {1, 1}, "other");
  addMate(d, d->faces, 2, {1.03f, 1}, "glue");          // 0.03 away
  EXPECT_EQ(findSameMate(d, probe), last);
  EXPECT_EQ(findMateNear(d, probe), renamed);  // the name does not count here
  last->partNumber = 2;                        // nor the part number there
  renamed->partNumber = 3;
  EXPECT_EQ(findSameMate(d, probe), last);
  EXPECT_EQ(findMateNear(d, probe), first);
  freeMate(&probe);
}

TEST_F(MateQueries, FoldOrderEntriesAndTheFaceRelation) {
  SceneDesign* d = addDesign(4);
  Face* f1 = d->faces;
  Face* f2 = f1->nextFace;
  Face* f3 = f2->nextFace;
  Face* f4 = f3->nextFace;
  Fold* a = foldAt(d, 1);  // f1-f2
  Fold* b = foldAt(d, 2);  // f2-f3
  Fold* c = foldAt(d, 3);  // f3-f4
  EXPECT_EQ(findFoldOrderEntry(d, f2, f1), a);
  EXPECT_EQ(findFoldOrderEntry(d, f1, f3), nullptr);
  EXPECT_EQ(findFoldOrderEntry(d, nullptr, f1), nullptr);
  EXPECT_EQ(otherFaceOfFold(a, f1), f2);
  EXPECT_EQ(otherFaceOfFold(a, f2), f1);

  // a and c are paired; a mate on f1 is connected to one on f3.
  FoldGroup* pair = newFoldGroup();
  pair->kind = 4;
  pair->foldCount = 2;
  pair->folds[0] = a;
  pair->folds[1] = c;
  d->foldGroups = pair;
  connect(addMate(d, f4, 2, {3.5f, 0.5f}), addMate(d, f2, 3, {1.5f, 0.5f}));
  EXPECT_EQ(getPairedFold(d, c), a);
  EXPECT_EQ(faceRelationToFold(d, a, f1), 1);
  EXPECT_EQ(faceRelationToFold(d, a, f4), 2);  // through c; the mate on f4 would give 3
  EXPECT_EQ(faceRelationToFold(d, b, f4), 3);  // its partner lies on f2
  EXPECT_EQ(faceRelationToFold(d, b, f1), 0);
}

TEST_F(MateQueries, MateFramesTurnBySecondAnchorAndKind) {
  Mate* mate = newMate();
  mate->anchor2 = {7, 8};
  struct Case {
    int16_t kind, side, group;
    Point2D direction;
    engine::Rotation3D rotation;
  };
  const Case cases[] = {
      // Kind 3 turns only by its direction: (0, 1) is no turn, (1, 0) a
      // quarter turn.
      {3, 1, 0, {0, 1}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      {3, 1, 0, {1, 0}, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}},
      {4, 2, 0, {0, 1}, {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}},
      {4, 1, 0, {0, 1}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      {6, 2, 0, {0, 1}, {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}},
      {7, 1, 0, {0, 1}, {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}},
      {5, 2, 1, {0, 1}, {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}},
      // Kind 5 otherwise: half turn about x, then rows (0,0,-1),(0,1,0),(1,0,0).
      {5, 2, 0, {0, 1}, {{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}}},
  };
  for (const Case& c : cases) {
    mate->kind = c.kind;
    mate->sideFlag = c.side;
    mate->groupNumber = c.group;
    mate->secondDirection = c.direction;
    setMateFrame(mate);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(mate->mateFrame.rotation[r][k], c.rotation[r][k], 1e-6) << c.kind << " " << r << k;
    EXPECT_EQ(mate->mateFrame.translation.x, 7.0f);
    EXPECT_EQ(mate->mateFrame.translation.y, 8.0f);
    EXPECT_EQ(mate->mateFrame.translation.z, 0.0f);
  }
  freeMate(&mate);
}

TEST_F(MateQueries, ClosureFaceTestsAndPairMates) {
  SceneDesign* d = addDesign(4);
  Face* f[4] = {d->faces, d->faces->nextFace, d->faces->nextFace->nextFace,
                d->faces->nextFace->nextFace->nextFace};
  ClosureAnalysis* r = d->closureAnalysis = newClosureAnalysis();
  r->mainFaces[0] = f[0];
  r->partnerFaces[0] = f[1];
  r->thirdFaces[0] = f[2];
  r->cornerFaces[1] = f[3];
  r->facePairs[2] = {f[0], f[1]};
  r->closureCount = 2;
  EXPECT_TRUE(isClosureSideFace(r, f[1]));
  EXPECT_FALSE(isClosureSideFace(r, f[2]));
  EXPECT_TRUE(isClosureFace(r, f[2]));
  EXPECT_TRUE(isClosureCornerFace(d, f[3]));
  EXPECT_FALSE(isClosureCornerFace(d, f[0]));
  int32_t number = -1;
  EXPECT_TRUE(findFaceClosure(d, f[2], &number));
  EXPECT_EQ(number, 1);

  Mate* a = addMate(d, f[0], 2, {0.5f, 0.5f});
  Mate* b = addMate(d, f[1], 3, {1.5f, 0.5f});
  EXPECT_FALSE(isClosureFacePairMate(a));  // not connected
  connect(a, b);
  EXPECT_TRUE(isClosureFacePairMate(a));
  EXPECT_TRUE(isClosureFacePairMate(b));  // the faces the other way round
  r->closureCount = 1;
  EXPECT_FALSE(isClosureFacePairMate(a));

  EXPECT_FALSE(isSingleClosedClosure(d));
  r->found = 1;
  r->baseMates[0] = a;
  EXPECT_TRUE(isSingleClosedClosure(d));

  // Erecting on the pair: an erected closure is left as it is; otherwise
  // both mates are undone and the closure erected again from its analysis
  // (which has no state here, so nothing is erected).
  r->closureCount = 2;
  d->closureData = newBlock<ClosureData>();
  d->closureData->erectFlag = 1;
  EXPECT_EQ(erectClosureOnMate(ws(), a, b, 1), 1);
  EXPECT_EQ(a->state, 1);
  d->closureData->erectFlag = 0;
  EXPECT_EQ(erectClosureOnMate(ws(), a, b, 1), 0);
  EXPECT_EQ(a->state, 0);
  EXPECT_EQ(b->state, 0);
  EXPECT_EQ(r->closureCount, 0);
}

TEST_F(MateQueries, SelectedClosuresReadyAndOpen) {
  SceneDesign* d1 = addDesign(2);
  SceneDesign* d2 = addDesign(2);
  setDesignSelection(ws(), d1);  // both
  EXPECT_EQ(allSelectedClosuresReady(ws()), 0);  // no analysis
  EXPECT_EQ(allSelectedClosuresOpen(ws()), 0);
  for (SceneDesign* d : {d1, d2}) {
    ClosureAnalysis* r = d->closureAnalysis = newClosureAnalysis();
    r->found = 1;
    r->baseMates[0] = addMate(d, d->faces, 2, {0.5f, 0.5f});
    r->baseMates[1] = addMate(d, d->faces->nextFace, 3, {1.5f, 0.5f});
  }
  EXPECT_EQ(allSelectedClosuresReady(ws()), 1);
  EXPECT_EQ(allSelectedClosuresOpen(ws()), 1);  // neither is connected
  connect(d2->closureAnalysis->baseMates[0], d2->closureAnalysis->baseMates[1]);
  EXPECT_EQ(allSelectedClosuresOpen(ws()), 0);  // one is closed
  d1->closureAnalysis->baseMates[1] = nullptr;
  EXPECT_EQ(allSelectedClosuresReady(ws()), 0);
}

TEST_F(MateQueries, TheBaseFaceSwitchesToItsClosurePartnerOnly) {
  SceneDesign* d = addDesign(3);
  Face* f1 = d->faces;
  Face* f2 = f1->nextFace;
  Face* f3 = f2->nextFace;
  ClosureAnalysis* r = d->closureAnalysis = newClosureAnalysis();
  r->mainFaces[1] = f2;
  r->partnerFaces[1] = f3;
  EXPECT_FALSE(swapBaseFaceToPartner(ws(), d, nullptr));  // f1 is no main face
  EXPECT_EQ(d->baseFace, f1);
  EXPECT_EQ(d->secondBaseFace, nullptr);
  d->baseFace = f2;
  EXPECT_TRUE(swapBaseFaceToPartner(ws(), d, nullptr));
  EXPECT_EQ(d->baseFace, f3);
  EXPECT_EQ(d->secondBaseFace, f2);
  EXPECT_EQ(d->baseFaceNumber, 3);
  r->partnerFaces[1] = nullptr;
  d->baseFace = f2;
  EXPECT_FALSE(swapBaseFaceToPartner(ws(), d, nullptr));
}

TEST_F(MateQueries, ACopyFollowsTheBaseFaceSwitchInTheDesignsFoldOrder) {
  SceneDesign* d = addDesign(3);
  SceneDesign* copy = addDesign(3);
  copy->sourceDesign = d;
  // The faces' outlines as sections, for the nearest face of the copy.
  std::vector<engine::ItemTreeNode*> sections;
  for (SceneDesign* x : {d, copy})
    for (Face* f = x->faces; f; f = f->nextFace) {
      engine::Item* list = engine::copyItemList(f->outline);
      engine::buildItemTree(&list, 0, &f->outlineSection);
      sections.push_back(f->outlineSection);
    }
  ClosureAnalysis* r = d->closureAnalysis = newClosureAnalysis();
  r->mainFaces[0] = d->faces;
  r->partnerFaces[0] = getNthFace(d->faces, 3);
  // The copy lists its folds the other way round.
  Fold* c1 = foldAt(copy, 1);
  Fold* c2 = foldAt(copy, 2);
  copy->foldOrder = c2;
  c2->nextInOrder = c1;
  c1->nextInOrder = nullptr;
  copy->folds = c2;
  c2->nextFold = c1;
  c1->nextFold = nullptr;
  Fold* d1 = foldAt(d, 1);
  Fold* d2 = foldAt(d, 2);
  ASSERT_TRUE(swapBaseFaceToPartner(ws(), d, nullptr));
  EXPECT_EQ(d->baseFace, getNthFace(d->faces, 3));
  EXPECT_EQ(d->foldOrder, d1);  // its own order is kept
  EXPECT_EQ(d1->nextInOrder, d2);
  EXPECT_EQ(copy->baseFace, getNthFace(copy->faces, 3));
  EXPECT_EQ(copy->secondBaseFace, copy->faces);
  EXPECT_EQ(copy->baseFaceNumber, 3);
  EXPECT_EQ(copy->foldOrder, c1);
  EXPECT_EQ(c1->nextInOrder, c2);
  // Its fold list follows the design's, whatever order that has now.
  Fold* mine = copy->folds;
  for (Fold* f = d->folds; f; f = f->nextFold, mine = mine->nextFold) {
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->middle.x, f->middle.x);
  }
  EXPECT_EQ(mine, nullptr);
  for (SceneDesign* x : {d, copy})
    for (Face* f = x->faces; f; f = f->nextFace) f->outlineSection = nullptr;
  for (engine::ItemTreeNode*& node : sections) engine::freeItemTree(&node);
}

TEST_F(MateQueries, TheClosureGroupsFirstFoldIsFoldedToAQuarterTurn) {
  SceneDesign* d = addDesign(5);
  EXPECT_FALSE(foldClosureGroupTo90(ws(), d));  // no analysis, no group
  ClosureAnalysis* r = d->closureAnalysis = newClosureAnalysis();
  Face* face = d->faces;
  for (int i = 0; i < 5; ++i, face = face->nextFace) r->panels[i] = face;
  FoldGroup* group = newFoldGroup();
  group->kind = 2;
  group->foldCount = 4;
  group->faceCount = 4;
  face = d->faces;
  for (int i = 0; i < 4; ++i, face = face->nextFace) {
    group->folds[i] = foldAt(d, i + 1);
    group->faces[i] = face;
  }
  d->foldGroups = group;
  // The solver moves the group's folds together, not the first alone.
  EXPECT_TRUE(foldClosureGroupTo90(ws(), d));
  for (int n = 1; n <= 4; ++n)
    EXPECT_NEAR(foldAt(d, n)->angle, kFlatFoldAngle / 2, testkit::kRoundingTolerance) << n;
}

TEST_F(MateQueries, PartnerDesignsOfPlainAndSeveralPartMates) {
  SceneDesign* d1 = addDesign(1);
  SceneDesign* d2 = addDesign(1);
  SceneDesign* d3 = addDesign(1);
  Mate* m = addMate(d1, d1->faces, 2, {0.5f, 0.5f});
  std::vector<SceneDesign*> designs;
  std::vector<Mate*> mates;
  EXPECT_EQ(getMatePartnerDesigns(m, &designs, &mates), 0);
  m->partnerDesign = d1;  // its own design is no partner design
  EXPECT_EQ(getMatePartnerDesigns(m, &designs, &mates), 0);
  Mate* p = addMate(d2, d2->faces, 3, {0.5f, 0.5f});
  connect(m, p);
  EXPECT_EQ(getMatePartnerDesigns(m, &designs, &mates), 1);
  EXPECT_EQ(designs[0], d2);
  EXPECT_EQ(mates[0], p);

  Mate* q = addMate(d3, d3->faces, 5, {0.5f, 0.5f});
  Mate* own = addMate(d1, d1->faces, 5, {0.2f, 0.2f});
  m->kind = 5;
  m->partCount = 3;
  m->partnerSlots = {};
  m->partnerSlots[0] = q;
  m->partnerSlots[1] = own;
  m->partnerSlots[3] = p;
  EXPECT_EQ(getMatePartnerDesigns(m, &designs, &mates), 2);
  EXPECT_EQ(designs, (std::vector<SceneDesign*>{d3, d2}));
  EXPECT_EQ(mates, (std::vector<Mate*>{q, own, p}));
}

TEST_F(MateQueries, DesignsAreOrderedThroughTheirMates) {
  std::vector<SceneDesign*> order;
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  SceneDesign* c = addDesign(1);
  for (SceneDesign* d : {a, b, c}) d->sourceDesign = d;
  EXPECT_EQ(orderDesignsByMates(ws(), a, 10, &order), 0);  // no mates
  EXPECT_TRUE(order.empty());
  // Of designs of equal size the earliest comes first; a design mated to it
  // follows at once, ahead of the earlier b.
  Mate* ma = addMate(a, a->faces, 2, {0.5f, 0.5f});
  addMate(b, b->faces, 2, {0.5f, 0.5f});
  Mate* mc = addMate(c, c->faces, 3, {0.5f, 0.5f});
  connect(ma, mc);
  EXPECT_EQ(orderDesignsByMates(ws(), a, 10, &order), 3);
  EXPECT_EQ(order, (std::vector<SceneDesign*>{a, c, b}));
  EXPECT_EQ(orderDesignsByMates(ws(), a, 2, &order), 2);  // within the room given
}

TEST_F(MateQueries, MatesOfOneNameOrderTheirDesignsTogether) {
  // No mate is connected: a's mate finds c's of the same name through its
  // partner slots, so c follows a ahead of the earlier b; the slots are
  // given up again afterwards.
  std::vector<SceneDesign*> order;
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  SceneDesign* c = addDesign(1);
  for (SceneDesign* d : {a, b, c}) d->sourceDesign = d;
  Mate* ma = addMate(a, a->faces, 2, {0.5f, 0.5f}, "lid");
  addMate(b, b->faces, 2, {0.5f, 0.5f}, "base");
  addMate(c, c->faces, 3, {0.5f, 0.5f}, "lid");
  EXPECT_EQ(orderDesignsByMates(ws(), a, 10, &order), 3);
  EXPECT_EQ(order, (std::vector<SceneDesign*>{a, c, b}));
  EXPECT_EQ(ma->partnerSlots[1], nullptr);
  EXPECT_EQ(ma->partner, nullptr);
}

TEST_F(MateQueries, RestackKeepsTheClosureGroupsAndEveryFold) {
  SceneDesign* d = addDesign(3);
  FoldGroup* plain = newFoldGroup();
  FoldGroup* flap = newFoldGroup();
  flap->kind = 11;
  FoldGroup* other = newFoldGroup();
  other->kind = 9;
  plain->next = other;
  other->next = flap;
  d->foldGroups = plain;
  for (Fold* f = d->folds; f; f = f->nextFold) {
    f->nearFace = f->face1;
    f->farFace = f->face2;
    f->start = {f->middle.x, -5};  // long enough to be followed
    f->end = {f->middle.x, 5};
  }
  d->baseFace = d->faces->nextFace;
  restackDesignFolds(ws(), d, true);
  ASSERT_NE(d->foldGroups, nullptr);
  EXPECT_EQ(d->foldGroups, flap);
  EXPECT_EQ(flap->next, other);
  EXPECT_EQ(other->next, nullptr);
  int folds = 0;
  for (Fold* f = d->folds; f; f = f->nextFold) ++folds;
  EXPECT_EQ(folds, 2);
  EXPECT_EQ(d->faces->placed, 1);  // reached from the middle face
  restackDesignFolds(ws(), d, false);
  EXPECT_EQ(d->foldGroups, nullptr);
}

}  // namespace mate_queries_test
}  // namespace
}  // namespace fold
