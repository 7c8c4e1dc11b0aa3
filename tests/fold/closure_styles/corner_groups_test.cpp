// Corner fold groups: the class of a four-fold corner and its in-fold roles
// worked out by hand from the angles between its folds, the groups made from
// corner records, the gusset angle test and a corner's faces from its folds.
#include <gtest/gtest.h>

#include <cmath>

#include "fold/closure_styles/fold_corners.h"
#include "fold/model/face.h"
#include "fold/model/fold_group.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/corner_fixture.h"

namespace fold {
namespace {
namespace corner_groups_test {

using engine::Point2D;
using testing::CornerDesign;
using testing::cornerOf;

// Four folds out from the origin at the given directions (degrees).
struct FourFolds {
  CornerDesign d;
  Fold* f[4];
  explicit FourFolds(const float (&degrees)[4]) {
    for (int i = 0; i < 4; ++i) f[i] = d.ray({0, 0}, degrees[i], 40, i % 2 == 1);
  }
};

TEST(CornerClass, ByTheNarrowAnglesBetweenFolds) {
  // Ring angles (degrees between folds i and i + 1) give the directions.
  const struct {
    const char* what;
    float directions[4];
    int16_t expectedClass, smallest, second;
    float smallestDegrees;
  } cases[] = {
      // Exact right angles: the first angle stays smallest, not below 70.
      {"right angles", {0, 90, 180, 270}, 0, 0, 1, 90},
      // 40 then 41: side by side and within 3 degrees.
      {"folds in", {0, 40, 81, 220}, 1, 0, 1, 40},
      // 41 then 44.5: more than 3 degrees apart.
      {"too far apart", {0, 41, 85.5f, 220}, 0, 0, 1, 41},
      // Ring 100, 60, 105, 95: smallest at 1; sumA = cos 165 + cos 100 =
      // -1.140, sumB = cos 105 + cos 160 = -1.199, not below -1.3.
      {"one fold apart", {0, 100, 160, 265}, 2, 1, 3, 60},
      // Ring 110, 50, 130, 70: sumA = cos 180 + cos 110 = -1.342, sumB =
      // cos 130 + cos 160 = -1.583: below -1.3, sumB not above sumA: 2.
      {"opposite, second", {0, 110, 160, 290}, 3, 2, 3, 50},
      // Ring 130, 50, 110, 70: sumA = -1.583 below sumB = -1.342: 1 stays.
      {"opposite, first", {0, 130, 180, 290}, 3, 1, 3, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FourFolds four(c.directions);
    int16_t s = -1, t = -1;
    float narrowest = 0;
    EXPECT_EQ(classifyCornerFolds({0, 0}, four.f, &s, &t, &narrowest), c.expectedClass);
    EXPECT_EQ(s, c.smallest);
    EXPECT_EQ(t, c.second);
    EXPECT_NEAR(narrowest, c.smallestDegrees * testing::kDegree, testkit::kRoundingTolerance);
  }
}

void setFolds(FoldGroup* g, Fold* const* folds) {
  for (int i = 0; i < 4; ++i) g->folds[static_cast<size_t>(i)] = folds[i];
  g->foldCount = 4;
}

TEST(InfoldGroup, RolesFollowTheClass) {
  {
    SCOPED_TRACE("class 1: in-fold (0 + 1) / 2 + 1 = 1");
    FourFolds four({0, 40, 81, 220});
    FoldGroup g;
    setFolds(&g, four.f);
    EXPECT_EQ(isInfoldGroup(&g), 1);
    EXPECT_EQ(g.infoldIndex, 1);
    EXPECT_EQ(g.roleIndexA, 0);
    EXPECT_EQ(g.roleIndexB, 3);
    EXPECT_EQ(g.roleIndexC, 2);
    EXPECT_EQ(g.cornerClass, 1);
    EXPECT_EQ(g.infoldFlag, 0);  // the folds cross only at the corner
  }
  {
    SCOPED_TRACE("class 3: the in-fold is the fold standing apart");
    FourFolds four({0, 110, 160, 290});
    FoldGroup g;
    setFolds(&g, four.f);
    EXPECT_EQ(isInfoldGroup(&g), 3);
    EXPECT_EQ(g.infoldIndex, 2);
    EXPECT_EQ(g.roleIndexA, 3);
    EXPECT_EQ(g.roleIndexB, 0);
    EXPECT_EQ(g.roleIndexC, 1);
  }
  {
    SCOPED_TRACE("class 0: the in-fold is the fold touching the fifth face");
    FourFolds four({0, 90, 180, 270});
    Face* fifth = four.d.face();
    four.f[2]->face2 = fifth;
    FoldGroup g;
    setFolds(&g, four.f);
    g.faces[4] = fifth;
    EXPECT_EQ(isInfoldGroup(&g), 0);
    EXPECT_EQ(g.glueFoldIndex, 2);
    EXPECT_EQ(g.infoldIndex, 2);
    EXPECT_EQ(g.roleIndexA, 3);
    // Without a fifth face the index is kept.
    FoldGroup kept;
    setFolds(&kept, four.f);
    kept.glueFoldIndex = 3;
    isInfoldGroup(&kept);
    EXPECT_EQ(kept.glueFoldIndex, 3);
    EXPECT_EQ(kept.infoldIndex, 3);
  }
}

TEST(InfoldGroup, ACornerFoldsInWhenTheMiddleFoldCrossesFartherOut) {
  // Class 1 with the in-fold 1: O = fold 0 (along x), L = fold 3, M = fold 2.
  // Fold 2 starts just below the x axis and crosses it at x = 3, fold 3 at
  // the corner: 3 lies more than 0.1 farther along O.
  CornerDesign d;
  const Point2D cross{3, 0};
  Fold* f[4] = {d.ray({0, 0}, 0, 50), d.ray({0, 0}, 40, 50),
                d.add(testing::polar(cross, 261, 0.5f), testing::polar(cross, 81, 50)),
                d.ray({0, 0}, 220, 50)};
  FoldGroup g;
  setFolds(&g, f);
  EXPECT_EQ(isInfoldGroup(&g), 1);
  EXPECT_EQ(g.infoldFlag, 1);
}

TEST(CornerFoldGroup, GluedAndGussetGroupsFromACorner) {
  CornerDesign d;
  Face* faces[5];
  for (Face*& f : faces) f = d.face();
  FoldCorner corner = cornerOf(
      {4, 5}, {d.ray({4, 5}, 0, 9), d.ray({4, 5}, 90, 9), d.ray({4, 5}, 180, 9), d.ray({4, 5}, 270, 9)});
  for (int i = 0; i < 5; ++i) corner.faces[static_cast<size_t>(i)] = faces[i];
  corner.folds[1]->angle = 2.5f;
  corner.glueFaceIndex = 3;
  {
    SCOPED_TRACE("glued four-fold closure");
    FoldGroup g;
    makeCornerFoldGroup(d.design, 10, corner, &g);
    EXPECT_EQ(g.kind, 8);
    EXPECT_EQ(g.foldCount, 4);
    EXPECT_EQ(g.faceCount, 5);
    EXPECT_EQ(g.glueFaceIndex, 3);
    EXPECT_EQ(g.faces[4], faces[4]);
    EXPECT_EQ(g.faceIndices[4], 5);
    EXPECT_EQ(g.faceIndices[0], 1);
    EXPECT_EQ(g.folds[2], corner.folds[2]);
    EXPECT_FLOAT_EQ(g.angles[0], 1.3962634f);
    EXPECT_FLOAT_EQ(g.angles[1], 2.5f);
    EXPECT_FLOAT_EQ(g.angles[2], kFlatFoldAngle);
    EXPECT_FLOAT_EQ(g.angles[3], 1.3962634f);
    EXPECT_EQ(g.design, d.design);
    EXPECT_EQ(g.vertex.x, 4);
    EXPECT_EQ(g.vertex.y, 5);
  }
  {
    SCOPED_TRACE("gusset corner");
    FoldGroup g;
    makeCornerFoldGroup(d.design, 9, corner, &g);
    EXPECT_EQ(g.kind, 12);
    EXPECT_EQ(g.faceCount, 4);
    EXPECT_EQ(g.glueFaceIndex, 0);
    EXPECT_EQ(g.faces[4], nullptr);
    EXPECT_FLOAT_EQ(g.angles[0], kFlatFoldAngle);
    EXPECT_FLOAT_EQ(g.angles[1], 1.5707964f);
    EXPECT_FLOAT_EQ(g.angles[2], -0.785398f);
    EXPECT_FLOAT_EQ(g.angles[3], 1.5707964f);
  }
  {
    SCOPED_TRACE("top group");
    FoldGroup* g = makeTopFoldGroup(d.design, corner, 13);
    EXPECT_EQ(d.design->foldGroups, g);
    EXPECT_EQ(g->kind, 13);
    EXPECT_EQ(g->foldCount, 4);
    EXPECT_EQ(g->faceCount, 4);
    EXPECT_EQ(g->foldMarks[3], 1);
    EXPECT_EQ(g->faceIndices[3], 4);
    EXPECT_FLOAT_EQ(g->angles[1], 2.5f);
  }
}

// A five-fold corner with folds out at the given directions (degrees).
struct FiveFolds {
  CornerDesign d;
  FoldCorner corner;
  explicit FiveFolds(const float (&degrees)[5]) {
    corner.point = {0, 0};
    corner.foldCount = 5;
    for (size_t i = 0; i < 5; ++i) corner.folds[i] = d.ray({0, 0}, degrees[i], 30, i == 2);
  }
};

TEST(GussetCornerAngles, TheAnglesBetweenTheFolds) {
  const struct {
    const char* what;
    float directions[5];
    bool passes;
  } cases[] = {
      {"square gusset: 90, 45, 45, 90, 90", {0, 90, 135, 180, 270}, true},
      {"a(1,2) = 60, a(2,3) = 56", {0, 77, 137, 193, 270}, true},
      {"a(1,2) = 60.2", {0, 77, 137.2f, 193, 270}, false},
      {"a(1,2) = 29.8", {0, 105.2f, 135, 195, 270}, false},
      {"a(1,2) and a(2,3) 7.2 apart", {0, 90, 138.6f, 180, 270}, false},
      {"a(4,0) = 91.2", {0, 90, 135, 180, 268.8f}, false},
      // a(1,2) = a(2,3): the sides may differ by up to 10.1 (here 9).
      {"sides 94.5 and 85.5, equal gusset", {0, 94.5f, 139.5f, 184.5f, 270}, true},
      // a(1,2) = 47, a(2,3) = 43: more than 2 apart, sides below 8 only.
      {"sides 94.5 and 85.5, gusset 47 and 43", {0, 94.5f, 141.5f, 184.5f, 270}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiveFolds five(c.directions);
    EXPECT_EQ(checkGussetCornerAngles(five.d.design, &five.corner, 1), c.passes);
  }
  EXPECT_TRUE(checkGussetCornerAngles(nullptr, nullptr, 0));
}

TEST(CornerFaces, SharedFacesAndTheClosedRing) {
  CornerDesign d;
  Face* faces[4];
  for (Face*& f : faces) f = d.face();
  FoldCorner c = cornerOf(
      {0, 0}, {d.ray({0, 0}, 0, 9), d.ray({0, 0}, 90, 9), d.ray({0, 0}, 180, 9), d.ray({0, 0}, 270, 9)});
  // Fold i between faces i and i + 1: fold i shares face i + 1 with fold i + 1.
  for (int i = 0; i < 4; ++i) {
    c.folds[static_cast<size_t>(i)]->face1 = faces[i];
    c.folds[static_cast<size_t>(i)]->face2 = faces[(i + 1) % 4];
    c.folds[static_cast<size_t>(i)]->broken = 2;
  }
  FoldCorner open = c;
  fillCornerFaces(&c);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.faces[static_cast<size_t>(i)], faces[(i + 1) % 4]);
    EXPECT_EQ(c.folds[static_cast<size_t>(i)]->broken, 0);
  }
  for (int i = 0; i < 4; ++i) c.folds[static_cast<size_t>(i)]->broken = 2;
  open.folds[3]->face2 = d.face();  // folds 3 and 0 no longer share a face
  fillCornerFaces(&open);
  EXPECT_EQ(open.faces[3], nullptr);
  EXPECT_EQ(open.faces[0], faces[1]);
  EXPECT_EQ(open.folds[0]->broken, 2);
}

}  // namespace corner_groups_test
}  // namespace
}  // namespace fold
