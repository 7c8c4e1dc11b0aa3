// Corner groups of the fold stack sorted into crossings or dropped, flat
// folds of a corner taking their opposite's angle, the fold a five-fold
// vertex starts from; the angle rule of folds moving together, a vector made
// perpendicular to another, and designs made their own source.
#include "fold/solver/corner_angles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/placement/solver_geometry.h"
#include "fold/scene/copy_links.h"
#include "fold/solver/bend_geometry.h"
#include "fold/solver/fold_solve_work.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace corner_angles_test {

using engine::Point2D;

constexpr float kPi = 3.1415927f;

class Corners : public ::testing::Test {
 protected:
  void SetUp() override { design = newDesign3D(); }
  void TearDown() override { freeDesignList(design, kFreeDesignsOnly); }

  Fold* fold(Point2D middle, Point2D direction, float angle = kPi) {
    Fold* f = newFold();
    f->middle = middle;
    f->start = {middle.x - 5 * direction.x, middle.y - 5 * direction.y};
    f->end = {middle.x + 5 * direction.x, middle.y + 5 * direction.y};
    f->direction = direction;
    f->angle = angle;
    f->nextFold = design->folds;
    design->folds = f;
    return f;
  }
  FoldGroup* corner(std::array<Fold*, 4> folds, int32_t kind = kCornerGroup) {
    FoldGroup* g = newFoldGroup();
    g->kind = kind;
    g->foldCount = 4;
    g->faceCount = 4;
    for (int k = 0; k < 4; ++k) g->folds[k] = folds[k];
    g->next = design->foldGroups;
    design->foldGroups = g;
    return g;
  }
  SceneDesign* design = nullptr;
};

TEST_F(Corners, MiddlesLinedUpInPairsMakeACrossingAndHalfLinedUpCornersGo) {
  // Folds 0 and 1 on y = 0, 2 and 3 on y = 4: pairs in line.
  FoldGroup* crossing =
      corner({fold({0, 0}, {1, 0}), fold({10, 0}, {1, 0}), fold({10, 4}, {1, 0}), fold({0, 4}, {1, 0})});
  propagateCornerAngles(nullptr, design);
  EXPECT_EQ(crossing->kind, kCrossingGroup);
  Fold* second = crossing->folds[1];

  // Lined up from fold 1 on: rotated by one.
  freeFoldGroupList(&design->foldGroups);
  FoldGroup* rotated =
      corner({fold({0, 0}, {1, 0}), fold({0, 4}, {1, 0}), fold({10, 4}, {1, 0}), fold({10, 0}, {1, 0})});
  Fold* firstBefore = rotated->folds[1];
  propagateCornerAngles(nullptr, design);
  EXPECT_EQ(rotated->kind, kCrossingGroup);
  EXPECT_EQ(rotated->folds[0], firstBefore);
  (void)second;

  // Only fold 0 -> 1 in line: dropped.
  freeFoldGroupList(&design->foldGroups);
  corner({fold({0, 0}, {1, 0}), fold({10, 0}, {1, 0}), fold({10, 4}, {1, 0}), fold({0, 9}, {1, 0})});
  propagateCornerAngles(nullptr, design);
  EXPECT_EQ(design->foldGroups, nullptr);
}

TEST_F(Corners, AFlatFoldTakesItsFoldedOppositesAngleTurnedByTheCorner) {
  // A corner whose opposite offsets agree (2 and 2 across fold 0): fold 0
  // folded at 2.0, its opposite fold 2 flat.
  Fold* f0 = fold({0, 0}, {1, 0}, 2.0f);
  Fold* f1 = fold({3, 2}, {1, 0});
  Fold* f2 = fold({6, 4}, {1, 0});
  Fold* f3 = fold({3, 2.0f}, {1, 0}, 1.0f);
  // Offsets: 0->1 +2, 1->2 +2, 2->3 -2, 3->0 -2.
  corner({f0, f1, f2, f3});
  propagateCornerAngles(nullptr, design);
  EXPECT_FLOAT_EQ(f2->angle, -2.0f);  // the corner turns the other way
  EXPECT_FLOAT_EQ(f1->angle, -1.0f);
}

TEST_F(Corners, TheFiveFoldVertexStartsBetweenItsTwoNarrowestNeighbouringSectors) {
  // Five folds from the origin at 0, 30, 60, 180 and 270 degrees: the
  // sectors 30, 30, 120, 90 and 90; the narrowest neighbouring pair is
  // (0, 1), so the fold between them, fold 1.
  const float degrees[5] = {0, 30, 60, 180, 270};
  FoldGroup* g = newFoldGroup();
  g->kind = 10;
  g->foldCount = 5;
  for (int k = 0; k < 5; ++k) {
    const float a = degrees[k] * kPi / 180;
    Fold* f = fold({5 * std::cos(a), 5 * std::sin(a)}, {std::cos(a), std::sin(a)});
    f->start = {0, 0};
    f->end = {10 * std::cos(a), 10 * std::sin(a)};
    g->folds[k] = f;
  }
  g->next = design->foldGroups;
  design->foldGroups = g;
  EXPECT_EQ(pickFiveFoldVertexFold(g), 1);
  // Turned so that the narrow pair is (3, 4): fold 4.
  std::rotate(g->folds.begin(), g->folds.begin() + 2, g->folds.begin() + 5);
  EXPECT_EQ(pickFiveFoldVertexFold(g), 4);
}

TEST(ParallelGroup, TheDriverSetsTheFreeFoldsAndSolvedChangesStay) {
  struct Case {
    const char* what;
    std::array<int16_t, 3> states;
    std::array<float, 3> expected;
  };
  const Case cases[] = {
      {"one requested, two free", {0, 1, 0}, {2.0f, 2.0f, 2.0f}},
      // Counted as solved, the changed fold drives; it keeps its own angle.
      {"a solved change drives", {0, 1, 3}, {3.0f, 3.0f, 3.0f}},
      {"a solved fold before a requested one drives", {2, 1, 0}, {1.0f, 1.0f, 1.0f}},
      {"nothing free: unchanged", {1, 2, 3}, {1.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FoldGroup group;
    group.foldCount = 3;
    std::array<FoldTarget, 3> targets{};
    GroupEntry entry{&group, 0, {}};
    for (int k = 0; k < 3; ++k) {
      targets[k].state = c.states[k];
      targets[k].angle = float(k + 1);
      entry.slots[k] = &targets[k];
    }
    std::array<float, 3> angles{};
    EXPECT_EQ(solveParallelGroup(entry, angles), 1);
    EXPECT_EQ(angles, c.expected);
  }
}

TEST(Orthogonalize, TheSecondVectorLosesItsPartAlongTheFirst) {
  // a = (2, 0, 0), b = (1, 1, 0): n = a x b / |a x b| = (0, 0, 1); n x a =
  // (0, 2, 0), of length 2, normalised to (0, 1, 0).
  engine::Point3D b{1, 1, 0};
  EXPECT_FLOAT_EQ(orthogonalizeAgainst3D({2, 0, 0}, &b), 2.0f);
  EXPECT_FLOAT_EQ(b.x, 0.0f);
  EXPECT_FLOAT_EQ(b.y, 1.0f);
  EXPECT_FLOAT_EQ(b.z, 0.0f);
}

class OwnSource : public testing::SceneFixture {};

TEST_F(OwnSource, DesignsWithoutASoundSourceBecomeTheirOwn) {
  SceneDesign* first = addDesign();
  SceneDesign* second = addDesign();
  SceneDesign* third = addDesign();
  SceneDesign* fourth = addDesign();
  first->sourceDesign = first;     // its own already: kept
  second->sourceDesign = nullptr;  // missing
  third->sourceDesign = fourth;    // a copy of a design that is no source
  fourth->sourceDesign = first;    // a sound copy
  second->sourcePosition = 0;
  setOwnSource(ws());
  EXPECT_EQ(first->sourcePosition, 0);
  EXPECT_EQ(second->sourceDesign, second);
  EXPECT_EQ(second->sourcePosition, 2);
  EXPECT_EQ(third->sourceDesign, third);
  EXPECT_EQ(third->sourcePosition, 3);
  EXPECT_EQ(fourth->sourceDesign, first);
}

}  // namespace corner_angles_test
}  // namespace
}  // namespace fold
