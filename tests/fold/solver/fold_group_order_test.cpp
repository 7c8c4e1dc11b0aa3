// Fold groups put in order after the fold-stack walk: start angles of
// vertex groups, rings turned to their start fold, parallel-fold groups (one
// record as both of its makers fill it), the angles inside groups made equal
// and the bend points of member folds taken from their main fold.
#include "fold/solver/fold_group_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/solver/fold_group_builders.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace fold_group_order_test {

using engine::Point2D;

constexpr float kPi = 3.1415927f;

class GroupOrder : public ::testing::Test {
 protected:
  void SetUp() override { design = newDesign3D(); }
  void TearDown() override {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }

  Face* face(float x0 = 0, float y0 = 0, float x1 = 0, float y1 = 0) {
    Face** slot = &design->faces;
    while (*slot) slot = &(*slot)->nextFace;
    *slot = newFace();
    if (x1 > x0) (*slot)->outline = testkit::rectangle(x0, y0, x1, y1);
    return *slot;
  }
  Fold* fold(Point2D a, Point2D b, Face* f1 = nullptr, Face* f2 = nullptr, float angle = kPi) {
    Fold* f = newFold();
    f->start = a;
    f->end = b;
    f->middle = (a + b) * 0.5f;
    f->direction = engine::unitBetween(a, b);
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
  static Fold* bare(Fold* f) {
    engine::freeItemList(&f->lineItems);
    return f;
  }
  FoldGroup* group(int kind, std::initializer_list<Fold*> folds) {
    FoldGroup* g = newFoldGroup();
    g->kind = kind;
    for (Fold* f : folds) g->folds[static_cast<size_t>(g->foldCount++)] = f;
    FoldGroup** link = &design->foldGroups;
    while (*link) link = &(*link)->next;
    *link = g;
    return g;
  }
  int groupCount() const {
    int n = 0;
    for (const FoldGroup* g = design->foldGroups; g; g = g->next) ++n;
    return n;
  }

  SceneDesign* design = nullptr;
};

// A kind-3 group: a flat fold takes its partner's angle, a folded first one
// gives its angle to a different second one; a kind-0 group follows the
// member of the smallest key (state 0 before a closing fold, state 2);
// other kinds stay.
TEST_F(GroupOrder, GroupAnglesFollowTheirLeaders) {
  std::vector<Fold*> f;
  for (int i = 0; i < 9; ++i) f.push_back(fold({float(i), 0}, {float(i), 10}));
  group(3, {f[0], f[1], f[2], f[3]});
  group(0, {f[4], f[5], f[6], f[7]});
  group(5, {f[7], f[8]});
  f[1]->angle = 2.0f;  // fold 0 is flat: it takes 2.0
  f[1]->valueS = 0.5f;
  f[2]->angle = -0.5f;  // folded first: fold 3 takes it
  f[3]->angle = 1.0f;
  f[4]->angle = 1.5f;  // closing fold (state 2, key 1)
  f[4]->broken = 2;
  f[6]->angle = 0.75f;  // state 0 (key 0) leads although it comes later
  f[8]->angle = 0.25f;  // a kind-5 group: not touched
  syncGroupAngles(design);
  const float want[9] = {2.0f, 2.0f, -0.5f, -0.5f, 0.75f, 0.75f, 0.75f, 0.75f, 0.25f};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(f[size_t(i)]->angle, want[i]) << i;
  EXPECT_FLOAT_EQ(f[0]->valueS, 0.5f);

}

// Both makers of kind-0 groups fill one record alike: folds from position
// 0, fold count, face count 2 and the two faces at face positions 0 and 1;
// each finds the other's group instead of making a second one, and one
// record holds sixteen folds with its two faces.
TEST_F(GroupOrder, ParallelFoldGroupsShareTheCollinearBuildersRecord) {
  Face* a = face();
  Face* b = face();
  Face* c = face();
  // Without line items a fold's line is its whole straight line (the
  // collinear builder then measures across it).
  Fold* first = bare(fold({0, 0}, {10, 0}, a, b));
  Fold* second = bare(fold({20, 0}, {30, 0}, b, a, 2.0f));
  fold({0, 5}, {10, 5}, a, c);  // other faces
  findParallelFoldGroups(design);
  ASSERT_EQ(groupCount(), 1);
  const FoldGroup* g = design->foldGroups;
  EXPECT_EQ(g->kind, 0);
  EXPECT_EQ(g->foldCount, 2);
  EXPECT_EQ(g->faceCount, 2);
  EXPECT_EQ(g->faces[0], a);
  EXPECT_EQ(g->faces[1], b);
  EXPECT_EQ(g->folds[0], first);
  EXPECT_EQ(g->folds[1], second);
  EXPECT_FLOAT_EQ(first->angle, 2.0f);  // the common angle: the folded one's
  findParallelFoldGroups(design);
  EXPECT_EQ(groupCount(), 1);
  // The collinear builder adds to the same record.
  Fold* third = bare(fold({40, 0}, {50, 0}, a, b));
  EXPECT_EQ(addCollinearFoldPair(design, first, a, third, b), 1);
  EXPECT_EQ(groupCount(), 1);
  EXPECT_EQ(design->foldGroups->folds[2], third);

  // Sixteen more folds between two other faces: the builder's record takes
  // sixteen, its faces stay beside them, a seventeenth is refused.
  freeFoldGroupList(&design->foldGroups);
  Face* d = face();
  Face* e = face();
  std::vector<Fold*> row;
  for (int i = 0; i < 17; ++i) row.push_back(bare(fold({float(20 * i), 100}, {float(20 * i + 10), 100}, d, e)));
  findParallelFoldGroups(design);
  const FoldGroup* big = nullptr;
  for (const FoldGroup* x = design->foldGroups; x; x = x->next)
    if (x->faces[0] == d) big = x;
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->foldCount, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(big->folds[size_t(i)], row[size_t(i)]) << i;
  EXPECT_EQ(big->faces[0], d);
  EXPECT_EQ(big->faces[1], e);
  EXPECT_EQ(addCollinearFoldPair(design, row[0], d, row[16], e), 0);
  EXPECT_EQ(big->foldCount, 16);
  EXPECT_EQ(big->faces[1], e);
}

// Two five-fold vertices sharing a fold start at pi/2, 3 pi/4, -3 pi/4; a
// four-fold vertex starts flat; a grouped fold in state 1 becomes a
// closing fold (2).
TEST_F(GroupOrder, VertexGroupsTakeTheirStartAngles) {
  auto ray = [&](Point2D v, float degrees) {
    const float t = degrees * kPi / 180;
    return fold(v, {v.x + 10 * std::cos(t), v.y + 10 * std::sin(t)});
  };
  const Point2D a{0, 0}, b{20, 0};
  Fold* shared = fold(a, b);
  FoldGroup* ga = group(10, {shared, ray(a, 30), ray(a, 60), ray(a, 180), ray(a, 270)});
  FoldGroup* gb = group(10, {ray(b, 150), ray(b, 170), shared, ray(b, 270), ray(b, 0)});
  ga->vertex = a;
  gb->vertex = b;
  FoldGroup* lone = group(10, {ray({100, 0}, 0), ray({100, 0}, 30), ray({100, 0}, 60), ray({100, 0}, 180),
                               ray({100, 0}, 270)});
  lone->vertex = {100, 0};
  FoldGroup* four = group(6, {ray({200, 0}, 0), ray({200, 0}, 90), ray({200, 0}, 180), ray({200, 0}, 270)});
  four->angles[2] = 1.0f;
  four->folds[1]->broken = 1;
  orderDesignStackCorners(design);
  EXPECT_EQ(ga->folds[1], shared);
  EXPECT_EQ(gb->folds[1], shared);
  for (const FoldGroup* g : {ga, gb}) {
    EXPECT_FLOAT_EQ(g->angles[0], 1.5707964f);
    EXPECT_FLOAT_EQ(g->angles[1], 2.3561945f);
    EXPECT_FLOAT_EQ(g->angles[2], -2.3561945f);
    EXPECT_FLOAT_EQ(g->angles[3], kPi);
  }
  for (size_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(lone->angles[k], kPi) << k;
  EXPECT_FLOAT_EQ(four->angles[2], kPi);
  EXPECT_EQ(four->folds[1]->broken, 2);
}

// A ring of four parallel folds (x = 0, 10, 20, 30 in a tube of faces):
// the steps between the middles run to one side of fold 0, so folds 1 and 3
// are the candidates; the one whose faces are larger leads, the first on a
// tie; faces and angles turn with the folds.
TEST_F(GroupOrder, ARingStartsAtTheCandidateWithTheLargerFaces) {
  for (const bool thirdLarger : {true, false}) {
    if (!thirdLarger) {  // a fresh design for the second case
      TearDown();
      SetUp();
    }
    Face* p = face(-10, 0, 0, 10);
    Face* q = face(0, 0, 10, 10);
    Face* r = face(10, 0, 20, 10);
    Face* s = face(20, 0, 30, 10);
    Face* t = face(30, 0, thirdLarger ? 60.0f : 40.0f, 10);  // a tie without the larger face
    std::array<Fold*, 4> folds{fold({0, 0}, {0, 10}, p, q), fold({10, 0}, {10, 10}, q, r),
                               fold({20, 0}, {20, 10}, r, s), fold({30, 0}, {30, 10}, s, t)};
    FoldGroup* ring = group(1, {folds[0], folds[1], folds[2], folds[3]});
    ring->faces = {p, q, r, s};
    ring->faceCount = 4;
    for (size_t k = 0; k < 4; ++k) ring->angles[k] = float(k);
    orderDesignStackCorners(design);
    const size_t start = thirdLarger ? 3 : 1;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(ring->folds[k], folds[(start + k) % 4]) << thirdLarger << k;
      EXPECT_FLOAT_EQ(ring->angles[k], float((start + k) % 4));
    }
    EXPECT_EQ(ring->faces[0], thirdLarger ? s : q);
  }
}

// A member fold's bend point takes the nearest point of its main fold's
// bend within 1.0 (all but its own position); farther, it keeps its data.
// Most points without normals make a bend mostly degenerate.
TEST_F(GroupOrder, MemberBendPointsFollowTheirMainFold) {
  Face* a = face();
  Face* b = face();
  Fold* main = fold({0, 0}, {10, 0}, a, b);
  main->groupRole = 1;
  Fold* member = fold({2, 0}, {4, 0}, a, b);
  member->groupRole = 2;
  const int32_t counts[1] = {3};
  main->bendData = newBendData(1, counts);
  member->bendData = newBendData(1, counts);
  for (int i = 0; i < 3; ++i) {
    BendPoint& p = main->bendData->ends[0].points[i];
    p.position = {float(i * 3), 0};
    p.rib3DFirst = {0, 0, float(i + 1)};
    p.normalFirst = {0, 1, 0};
  }
  BendPoint* points = member->bendData->ends[0].points;
  points[0].position = {3.5f, 0};   // nearest main point 1 at 0.5
  points[1].position = {6.0f, 0.9f};  // main point 2 at 0.9
  points[2].position = {1.5f, 1.2f};  // 1.5 from every point
  points[2].rib3DFirst = {7, 7, 7};
  refreshSubFoldBendPoints(design);
  EXPECT_FLOAT_EQ(points[0].rib3DFirst.z, 2.0f);
  EXPECT_FLOAT_EQ(points[0].position.x, 3.5f);
  EXPECT_FLOAT_EQ(points[1].rib3DFirst.z, 3.0f);
  EXPECT_FLOAT_EQ(points[1].position.y, 0.9f);
  EXPECT_FLOAT_EQ(points[2].rib3DFirst.x, 7.0f);
  EXPECT_EQ(matchParentBendPoint(design, member, &points[2]), nullptr);

  // Main: every point has its vectors. Member: points 0 and 1 of 3 (the
  // last does not count) lack a normal: 2 against 0.
  EXPECT_FALSE(bendMostlyDegenerate(main));
  for (int i = 0; i < 3; ++i) points[i].normalFirst = {0, 0.05f, 0};
  EXPECT_TRUE(bendMostlyDegenerate(member));
  points[1].normalFirst = {0, 1, 0};  // one against one is no majority
  EXPECT_FALSE(bendMostlyDegenerate(member));
}

}  // namespace fold_group_order_test
}  // namespace
}  // namespace fold
