// Fold groups judged one candidate at a time: collinear pairs, three folds
// round a vertex, loops of four folds and rings of six faces with the angles
// their members share; and the search that offers the candidates while the
// fold stack is processed, with its mirrored pairs of bent folds.
#include "fold/solver/fold_group_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/fold_group_search.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace fold_group_builders_test {

using engine::Point2D;

constexpr float kPi = 3.1415927f;

// A design whose folds are made from their two ends; faces are bare records.
class Groups : public ::testing::Test {
 protected:
  void SetUp() override { design = newDesign3D(); }
  void TearDown() override { freeDesignList(design, kFreeDesignsOnly); }

  Face* face() {
    Face** slot = &design->faces;
    while (*slot) slot = &(*slot)->nextFace;
    *slot = newFace();
    return *slot;
  }
  Fold* fold(Point2D a, Point2D b, Face* f1 = nullptr, Face* f2 = nullptr, float angle = kPi) {
    Fold* f = newFold();
    f->start = a;
    f->end = b;
    f->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float l = std::hypot(b.x - a.x, b.y - a.y);
    f->direction = {(b.x - a.x) / l, (b.y - a.y) / l};
    f->face1 = f1;
    f->face2 = f2;
    f->angle = angle;
    f->design = design;
    f->lineItems = engine::makeLine(a, b);
    f->lineItems->typeCode = 2;
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = f;
    Fold** order = &design->foldOrder;
    while (*order) order = &(*order)->nextInOrder;
    *order = f;
    return f;
  }
  // Without line items a fold's line is its whole straight line (the
  // collinear test then measures across it, not to its items).
  static Fold* bare(Fold* f) {
    engine::freeItemList(&f->lineItems);
    return f;
  }
  int groupCount() const {
    int n = 0;
    for (const FoldGroup* g = design->foldGroups; g; g = g->next) ++n;
    return n;
  }

  SceneDesign* design = nullptr;
};

TEST_F(Groups, CollinearFoldsBetweenTwoFacesGrowOneGroupWithinSixteen) {
  Face* a = face();
  Face* b = face();
  Fold* first = bare(fold({0, 0}, {10, 0}, a, b));
  Fold* second = bare(fold({20, 0}, {30, 0}, a, b));
  EXPECT_EQ(addCollinearFoldPair(design, first, a, second, b), 1);
  ASSERT_EQ(groupCount(), 1);
  EXPECT_EQ(design->foldGroups->kind, 0);
  EXPECT_EQ(design->foldGroups->foldCount, 2);
  // Asked again: already members.
  EXPECT_EQ(addCollinearFoldPair(design, first, a, second, b), 1);
  EXPECT_EQ(design->foldGroups->foldCount, 2);
  // A third on the line joins; one off the line (0.3 across) does not.
  Fold* third = bare(fold({40, 0}, {50, 0}, a, b));
  EXPECT_EQ(addCollinearFoldPair(design, first, a, third, b), 1);
  EXPECT_EQ(design->foldGroups->foldCount, 3);
  Fold* off = bare(fold({60, 0.3f}, {70, 0.3f}, a, b));
  EXPECT_EQ(addCollinearFoldPair(design, first, a, off, b), 0);
  EXPECT_EQ(design->foldGroups->foldCount, 3);
  // Filled to sixteen, the next one is refused.
  for (int k = 4; k <= 16; ++k)
    ASSERT_EQ(
        addCollinearFoldPair(design, first, a, bare(fold({100.0f * k, 0}, {100.0f * k + 5, 0}, a, b)), b), 1);
  EXPECT_EQ(design->foldGroups->foldCount, 16);
  EXPECT_EQ(addCollinearFoldPair(design, first, a, bare(fold({5000, 0}, {5005, 0}, a, b)), b), 0);
  EXPECT_EQ(design->foldGroups->foldCount, 16);
  EXPECT_EQ(groupCount(), 1);
}

TEST_F(Groups, ThreeFoldsOfWhichTwoShareTheirEndsMakeAVertexGroupRunningCounterClockwise) {
  Face* f0 = face();
  Face* f1 = face();
  Face* f2 = face();
  // The lone fold from the vertex (0, 0) along -y; the two coinciding folds
  // both run (0, 0) to (10, 0) (a doubled pair, one of them given reversed).
  Fold* lone = fold({0, 0}, {0, -10}, f0, f1);
  Fold* up = fold({0, 0}, {10, 1}, f1, f2);
  Fold* down = fold({10, 1}, {0, 0}, f2, f0);
  up->middle = {5, 1};     // above the line from the vertex
  down->middle = {5, -1};  // below it
  ASSERT_EQ(makeThreeFoldGroup(design, up, f0, down, f1, lone, f2), 1);
  const FoldGroup* g = design->foldGroups;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, 5);
  EXPECT_EQ(g->foldCount, 3);
  EXPECT_EQ(g->folds[0], lone);
  EXPECT_EQ(lone->kind, 4);
  EXPECT_FLOAT_EQ(g->vertex.x, 0);
  EXPECT_FLOAT_EQ(g->vertex.y, 0);
  // Counter-clockwise from the vertex: folds 1 then 2 turn left.
  const Point2D u1 = g->folds[1]->middle, u2 = g->folds[2]->middle;
  EXPECT_GT(u1.x * u2.y - u1.y * u2.x, 0.0f);
  EXPECT_EQ(g->folds[1], down);
  // A second offer of the same faces changes nothing.
  EXPECT_EQ(makeThreeFoldGroup(design, up, f0, down, f1, lone, f2), 1);
  EXPECT_EQ(groupCount(), 1);
  // Repeated folds or faces are no candidate.
  EXPECT_EQ(makeThreeFoldGroup(design, up, f0, up, f1, lone, f2), 0);
}

TEST_F(Groups, FourFoldLoopsByTheirCorners) {
  struct Case {
    const char* what;
    std::vector<Point2D> ends;  // four folds, two ends each
    int kind;                   // -1: no group
  };
  const std::vector<Case> cases = {
      // Two crossing fold lines (folds 0 and 1 on one line, 2 and 3 on the
      // other) that do not meet in the middle: parallel pairs.
      {"parallel pairs", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 5}, {10, 5}, {20, 5}, {30, 5}}, 3},
      // Four parallel folds round a ring of faces, each 2 across from the next.
      {"ring", {{0, 0}, {10, 0}, {0, 2}, {10, 2}, {0, 4}, {10, 4}, {20, 2}, {30, 2}}, 1},
      // The same with the last fold 6 across: one side longer than the
      // other three together allow.
      {"no ring", {{0, 0}, {10, 0}, {0, 2}, {10, 2}, {0, 4}, {10, 4}, {0, 6}, {10, 6}}, -1},
      // Four folds round a vertex at (0, 0), opposite folds nearly
      // perpendicular to each other: no vertex, no group.
      {"vertex far from perpendicular pairs",
       {{0, 0}, {10, 0}, {0, 0}, {0, 10}, {0, 0}, {0.5f, -10}, {0, 0}, {-10, 0.5f}},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freeFoldGroupList(&design->foldGroups);
    Face* faces[4] = {face(), face(), face(), face()};
    Fold* folds[4];
    for (int k = 0; k < 4; ++k)
      folds[k] = fold(c.ends[2 * k], c.ends[2 * k + 1], faces[k], faces[(k + 3) % 4]);
    const int32_t made = makeFourFoldGroup(design, folds, faces);
    if (c.kind < 0) {
      EXPECT_EQ(made, 0);
      EXPECT_EQ(design->foldGroups, nullptr);
      continue;
    }
    EXPECT_EQ(made, 1);
    ASSERT_NE(design->foldGroups, nullptr);
    EXPECT_EQ(design->foldGroups->kind, c.kind);
    EXPECT_EQ(design->foldGroups->foldCount, 4);
    // Offered again: grouped already, nothing new.
    EXPECT_EQ(makeFourFoldGroup(design, folds, faces), 1);
    EXPECT_EQ(groupCount(), 1);
  }
}

TEST_F(Groups, ALoopHeldByAMateIsClosedByTheMateAndItsPartner) {
  // Four folds meeting at no point, each one's end level with the next
  // one's start (the steps between them run along the first fold), with a
  // mate tied to the first fold.
  const std::vector<Point2D> ends{{0, 0}, {10, 0}, {20, 0}, {20, 4}, {30, 4}, {40, 0}, {50, 0}, {60, 0}};
  Face* faces[4] = {face(), face(), face(), face()};
  Fold* folds[4];
  for (int k = 0; k < 4; ++k) folds[k] = fold(ends[2 * k], ends[2 * k + 1], faces[k], faces[(k + 3) % 4]);
  Mate* mate = newMate();
  mate->boundToFold = 1;
  mate->boundFold = folds[0];
  Mate* partner = newMate();
  mate->partner = partner;
  appendMate(design, mate);
  // Another group already linked to the partner keeps its place.
  FoldGroup other;
  partner->foldGroupLinks[0] = &other;

  EXPECT_EQ(makeFourFoldGroup(design, folds, faces), 1);
  FoldGroup* group = design->foldGroups;
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->kind, 2);
  EXPECT_EQ(mate->foldGroupLinks[0], group);
  EXPECT_EQ(mate->foldGroupLinks[1], nullptr);
  EXPECT_EQ(partner->foldGroupLinks[0], &other);
  EXPECT_EQ(partner->foldGroupLinks[1], group);
  // A group is held once; a mate whose links are all taken takes no more.
  EXPECT_TRUE(addGroupToMate(group, mate));
  EXPECT_EQ(mate->foldGroupLinks[1], nullptr);
  partner->foldGroupLinks.fill(&other);
  EXPECT_FALSE(addGroupToMate(group, partner));
  freeMate(&partner);
}

TEST_F(Groups, AFourFoldVertexIsAGroupOnlyAtTheSpecialConstructionAndNotInItsClosure) {
  // Two straight fold lines crossing at (0, 0), each in two folds.
  const std::vector<Point2D> ends{{0, 0}, {10, 0}, {0, 0}, {0, 10}, {0, 0}, {-10, 0}, {0, 0}, {0, -10}};
  Face* faces[4] = {face(), face(), face(), face()};
  Fold* folds[4];
  for (int k = 0; k < 4; ++k) folds[k] = fold(ends[2 * k], ends[2 * k + 1], faces[k], faces[(k + 3) % 4]);
  struct Case {
    const char* what;
    bool construction, closure;
    int32_t made;
    int kind;  // -1: no group
  };
  const Case cases[] = {
      {"an ordinary vertex", false, false, 0, -1},
      {"at the special construction", true, false, 1, 6},
      {"the closure's own loop", true, true, 1, -1},
  };
  static int classified = 0;
  static bool construction = false, closure = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freeFoldGroupList(&design->foldGroups);
    classified = 0;
    construction = c.construction, closure = c.closure;
    SolverClosureHooks hooks;
    hooks.isSpecialConstructionVertex = [](const SceneDesign*, Fold* const*, Face* const*) {
      return construction;
    };
    hooks.isSpecialClosureQuad = [](const SceneDesign*, Fold* const*) { return closure; };
    hooks.classifyVertexGroup = [](SceneDesign*, FoldGroup*) { ++classified; };
    const ClosureTables own{.solver = &hooks};
    design->closureTables = &own;
    EXPECT_EQ(makeFourFoldGroup(design, folds, faces), c.made);
    design->closureTables = nullptr;
    if (c.kind < 0) {
      EXPECT_EQ(design->foldGroups, nullptr);
      EXPECT_EQ(classified, 0);
      continue;
    }
    ASSERT_NE(design->foldGroups, nullptr);
    EXPECT_EQ(design->foldGroups->kind, c.kind);
    EXPECT_NEAR(design->foldGroups->vertex.x, 0.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(design->foldGroups->vertex.y, 0.0f, testkit::kComputedTolerance);
    EXPECT_EQ(classified, 1);
  }
}

TEST_F(Groups, FlatMembersOfParallelPairsTakeTheirFoldedPartnersAngles) {
  Face* faces[4] = {face(), face(), face(), face()};
  Fold* folds[4] = {fold({0, 0}, {10, 0}, faces[0], faces[3], 2.0f),
                    fold({20, 0}, {30, 0}, faces[1], faces[0]), fold({0, 5}, {10, 5}, faces[2], faces[1]),
                    fold({20, 5}, {30, 5}, faces[3], faces[2], 1.5f)};
  folds[0]->valueF = 0.25f;
  // Fold 1 lies on fold 0's line, fold 2 on fold 3's.
  ASSERT_EQ(makeFourFoldGroup(design, folds, faces), 1);
  EXPECT_FLOAT_EQ(folds[1]->angle, 2.0f);
  EXPECT_FLOAT_EQ(folds[1]->valueF, 0.25f);
  EXPECT_FLOAT_EQ(folds[2]->angle, 1.5f);
  // Angles that cancel are not shared.
  freeFoldGroupList(&design->foldGroups);
  Fold* cancel[4] = {
      fold({0, 10}, {10, 10}, faces[0], faces[3], 1.0f), fold({20, 10}, {30, 10}, faces[1], faces[0], -1.01f),
      fold({0, 15}, {10, 15}, faces[2], faces[1]), fold({20, 15}, {30, 15}, faces[3], faces[2])};
  ASSERT_EQ(makeFourFoldGroup(design, cancel, faces), 1);
  EXPECT_FLOAT_EQ(cancel[1]->angle, -1.01f);
}

TEST_F(Groups, ThreePairsShareOnlyWhenEveryPairLiesAlongItsPartner) {
  Fold* p[3] = {fold({0, 0}, {10, 0}, nullptr, nullptr, 2.0f), fold({0, 5}, {10, 5}), fold({0, 9}, {10, 9})};
  Fold* q[3] = {fold({2, 0.01f}, {8, 0.01f}), fold({2, 5}, {8, 5}, nullptr, nullptr, 1.0f),
                fold({1, 9}, {4, 9})};
  EXPECT_EQ(shareAnglesOfThreePairs(design, p, q), 0);
  EXPECT_FLOAT_EQ(q[0]->angle, 2.0f);
  EXPECT_FLOAT_EQ(p[1]->angle, 1.0f);
  // One pair 0.05 apart: nobody shares.
  Fold* p2[3] = {fold({0, 20}, {10, 20}, nullptr, nullptr, 2.0f), p[1], p[2]};
  Fold* q2[3] = {fold({2, 20.05f}, {8, 20.05f}), q[1], q[2]};
  shareAnglesOfThreePairs(design, p2, q2);
  EXPECT_FLOAT_EQ(q2[0]->angle, kPi);
}

TEST_F(Groups, AVertexGroupIsMirroredAcrossTheCollinearPartnerOfItsLoneFold) {
  Face* f0 = face();
  Face* f1 = face();
  Face* f2 = face();
  Fold* lone = fold({0, 0}, {0, -10}, f0, f1);
  Fold* up = fold({0, 0}, {10, 0}, f1, f2);
  Fold* down = fold({10, 0}, {0, 0}, f2, f0);
  up->middle = {5, 1};
  down->middle = {5, -1};
  ASSERT_EQ(makeThreeFoldGroup(design, up, f0, down, f1, lone, f2), 1);
  // The lone fold's collinear partner lies beyond the far end of the pair.
  Fold* partner = fold({10, 0}, {10, -10}, f0, f1);
  Fold* collinear[2] = {lone, partner};
  Face* sides[2] = {f0, f1};
  newFoldGroup(design, nullptr, 0, collinear, sides, 2, 0);
  addMirroredVertexGroups(design);
  ASSERT_EQ(groupCount(), 3);
  const FoldGroup* copy = design->foldGroups->next->next;
  EXPECT_EQ(copy->kind, 5);
  EXPECT_EQ(copy->folds[0], partner);
  EXPECT_EQ(copy->folds[1], design->foldGroups->folds[1]);
  EXPECT_EQ(partner->kind, 4);
  EXPECT_FLOAT_EQ(copy->vertex.x, 10);
  EXPECT_FLOAT_EQ(copy->vertex.y, 0);
}

TEST_F(Groups, MirroredBentFoldsOfNearlyEqualLengthBecomePairs) {
  struct Case {
    float secondLength;
    bool paired;
  };
  // 0.9 is below 0.05 x 20.9; 1.2 is above 0.05 x 21.2.
  for (const Case c : {Case{10.9f, true}, Case{11.2f, false}}) {
    SCOPED_TRACE(c.secondLength);
    freeFoldGroupList(&design->foldGroups);
    Face* shared = face();
    Face* left = face();
    Face* right = face();
    // Two bends either side of x = 0 leaning apart, mirror images across it.
    Fold* p = fold({-1, 0}, {-1, 10}, shared, left);
    Fold* q = fold({1, 0}, {1, c.secondLength}, shared, right);
    p->kind = q->kind = 2;
    findMirroredFoldPairs(design);
    const FoldGroup* g = design->foldGroups;
    if (!c.paired) {
      EXPECT_EQ(g, nullptr);
      continue;
    }
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind, 4);
    EXPECT_EQ(g->foldCount, 2);
    EXPECT_EQ(g->faceCount, 3);
    EXPECT_EQ(g->faces[0], shared);
    EXPECT_EQ(g->faces[1], left);
    EXPECT_EQ(g->faces[2], right);
    // Taken out of the fold order so the next case starts afresh.
    design->foldOrder = nullptr;
  }
}

TEST_F(Groups, AFoldSecondInAGroupIsNotPairedButOneFirstInAGroupIs) {
  Face* shared = face();
  Face* left = face();
  Face* right = face();
  Fold* p = fold({-1, 0}, {-1, 10}, shared, left);
  Fold* q = fold({1, 0}, {1, 10}, shared, right);
  p->kind = q->kind = 2;
  Fold* other = fold({50, 0}, {60, 0});
  Face* none[2] = {nullptr, nullptr};
  Fold* firstP[2] = {p, other};
  newFoldGroup(design, nullptr, 9, firstP, none, 2, 0);
  findMirroredFoldPairs(design);
  EXPECT_EQ(design->foldGroups->kind, 4);
  freeFoldGroupList(&design->foldGroups);
  Fold* secondQ[2] = {other, q};
  newFoldGroup(design, nullptr, 9, secondQ, none, 2, 0);
  findMirroredFoldPairs(design);
  EXPECT_EQ(design->foldGroups->kind, 9);
  EXPECT_EQ(groupCount(), 1);
}

TEST_F(Groups, TheSearchRoundAFoldFindsTheCollinearFoldAndTheRing) {
  // Faces A and B either side of y = 0 joined by F and a second fold on its
  // line: a collinear pair. A ring of four parallel folds: F (A|B), h (B|v),
  // x (v|f) and a (f|A).
  Face* a = face();
  Face* b = face();
  Face* f = face();
  Face* v = face();
  Fold* main = bare(fold({0, 0}, {10, 0}, a, b));
  Fold* along = bare(fold({20, 0}, {30, 0}, a, b));
  Fold* atA = fold({0, 2}, {10, 2}, a, f);
  Fold* across = fold({0, 4}, {10, 4}, f, v);
  Fold* atB = fold({20, 2}, {30, 2}, v, b);
  (void)atA, (void)across, (void)atB;
  // The search reads the folds from the placed folds and the list given.
  design->foldStack = along;
  along->nextFold = atA;
  atA->nextFold = across;
  across->nextFold = atB;
  atB->nextFold = nullptr;
  main->nextFold = along;
  EXPECT_TRUE(groupFoldsAroundFold(design, main, nullptr));
  int kinds[16] = {};
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) ++kinds[g->kind];
  EXPECT_EQ(kinds[0], 1);
  EXPECT_EQ(kinds[1], 1);
  design->folds = main;  // the fold list, relinked above, is freed from its head
}

}  // namespace fold_group_builders_test
}  // namespace
}  // namespace fold
