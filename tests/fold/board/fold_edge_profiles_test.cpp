// The fold-edge profile tables of fluted and solid boards, their look-up by
// the fold's turn and the bending of a profile for a fold's own settings.
#include "fold/board/fold_edge_profiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace fold_edge_profiles_test {

constexpr float kPi = 3.14159265f;

float px(const FoldEdgeProfile& e, int point) { return e[2 * (point - 1)]; }
float py(const FoldEdgeProfile& e, int point) { return e[2 * (point - 1) + 1]; }

FoldEdgeProfileTable fluted() {
  FoldEdgeProfileTable t{};
  fillFlutedProfileTable(&t);
  return t;
}

FoldEdgeProfileTable solid() {
  FoldEdgeProfileTable t{};
  fillSolidProfileTable(&t);
  return t;
}

// Entry 8 - k is entry k seen from the board's other surface, points in
// reverse: the rule the solid table's positive turns are made by (a fluted
// board is crushed on one side and is not symmetric).
void expectMirrorPairs(const FoldEdgeProfileTable& t, const char* name, float tolerance) {
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 12; ++p) {
      EXPECT_NEAR(px(t[8 - k], p), px(t[k], 13 - p), tolerance) << name << " entry " << k << " point " << p;
      EXPECT_NEAR(py(t[8 - k], p), 10.0f - py(t[k], 13 - p), tolerance) << name << " entry " << k << " point " << p;
    }
}

TEST(FoldEdgeProfiles, TheFlutedTableHoldsItsEntriesAndIsBentOnCirclesAtQuarterTurns) {
  const FoldEdgeProfileTable t = fluted();
  EXPECT_EQ(px(t[0], 1), 3.481f);
  EXPECT_EQ(py(t[4], 1), 5.0f);
  EXPECT_EQ(px(t[8], 12), 3.48f);
  EXPECT_EQ(py(t[2], 8), 0.116f);
  // Outer points 1-4 at -90 on a circle of radius 10 about (-5, 0), at +90
  // about its mirror (-5, 10) for points 9-12.
  for (int p = 1; p <= 4; ++p)
    EXPECT_NEAR(std::hypot(px(t[2], p) + 5, py(t[2], p)), 10.0f, engine::kPointTolerance) << p;
  for (int p = 9; p <= 12; ++p)
    EXPECT_NEAR(std::hypot(px(t[6], p) + 5, py(t[6], p) - 10), 10.0f, engine::kPointTolerance) << p;
  for (int k : {1, 3, 5, 7}) {
    for (int i = 0; i < 24; ++i) EXPECT_FLOAT_EQ(t[k][i], (t[k - 1][i] + t[k + 1][i]) / 2) << k << " " << i;
    EXPECT_NEAR(px(t[k], 6), -7.5f, 0.01f) << k;  // 7.5 deep into the face
  }
}

TEST(FoldEdgeProfiles, TheSolidTableIsFifteenDeepFlatInTheMiddleAndMirrored) {
  const FoldEdgeProfileTable t = solid();
  EXPECT_EQ(px(t[0], 1), 1.495f);
  EXPECT_EQ(py(t[0], 12), -1.249f);
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(py(t[4], p), 10.0f) << p;
  for (int p = 7; p <= 12; ++p) EXPECT_EQ(py(t[4], p), 0.0f) << p;
  EXPECT_EQ(px(t[4], 1), 0.0f);
  EXPECT_EQ(px(t[4], 12), 0.0f);
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(px(t[k], 6), -15.0f, 0.01f) << k;
    EXPECT_NEAR(px(t[k], 7), -15.0f, 0.01f) << k;
  }
  // Each step of the negative turns is a quarter of the way from folded back
  // to flat.
  for (int i = 0; i < 24; ++i)
    EXPECT_NEAR(t[2][i], (t[0][i] + t[4][i]) / 2, testkit::kRoundingTolerance) << i;
  expectMirrorPairs(t, "solid", engine::kPointTolerance);
}

TEST(FoldEdgeProfiles, TheLookUpInterpolatesBetweenTheNearestEntries) {
  const FoldEdgeProfileTable t = fluted();
  struct Case {
    float turn;
    int entry;
    float t;  // share of the next entry
  };
  const Case cases[] = {{0.0f, 4, 0.0f}, {-kPi, 0, 0.0f}, {kPi, 7, 1.0f}, {kPi / 8, 4, 0.5f}, {-kPi * 0.6f, 1, 0.6f}};
  for (const Case& c : cases) {
    FoldEdgeProfile out{};
    interpolateFoldEdgeProfile(t, c.turn, &out);
    for (int i = 0; i < 24; ++i)
      EXPECT_NEAR(out[i], (1 - c.t) * t[c.entry][i] + c.t * t[c.entry + 1][i], testkit::kChainedTolerance)
          << c.turn << " " << i;
  }
  FoldEdgeProfile p = t[4];
  scaleFoldEdgeProfile(0.05f, &p);  // taken as 0.2
  EXPECT_NEAR(py(p, 1), 0.0f, 1e-6f);
  EXPECT_NEAR(py(p, 6), 0.1f, 1e-6f);
  EXPECT_NEAR(px(p, 6), -0.15f, 1e-6f);
}

TEST(FoldEdgeProfiles, ShapingMovesTheInnerEndAlongTheBisectorAndSideways) {
  const FoldEdgeProfileTable t = fluted();
  Face near;
  Face far;
  Fold fold;
  fold.nearFace = &near;
  fold.farFace = &far;
  fold.valueF = 1.0f;  // sideways 5 sqrt(0.5)
  struct Case {
    const Fold* fold;
    bool sideFlag;
    float moveX, moveY;  // of point 12, by hand
  };
  // A quarter turn with caliper 1 and no flute offset: along the bisector
  // (cos 45, sin 45) by 10 sqrt(0.5) / 2, that is (2.5, 2.5); the sideways
  // shift is (-2.5, 2.5), turned round when the face is the far face and
  // the side flag is set.
  const Case cases[] = {{nullptr, false, 2.5f, 2.5f}, {&fold, true, 5.0f, 0.0f}, {&fold, false, 0.0f, 5.0f}};
  for (const Case& c : cases) {
    FoldEdgeProfile p = t[6];
    shapeFoldEdgeProfile(&far, c.fold, c.sideFlag, kPi / 2, 10.0f, 1.0f, 0.0f, &p);
    EXPECT_NEAR(px(p, 12) - px(t[6], 12), c.moveX, testkit::kComputedTolerance) << c.sideFlag;
    EXPECT_NEAR(py(p, 12) - py(t[6], 12), c.moveY, testkit::kComputedTolerance) << c.sideFlag;
    // The flat part stays; nothing goes further into the face than it.
    EXPECT_EQ(px(p, 6), px(t[6], 6));
    EXPECT_EQ(px(p, 7), px(t[6], 7));
    for (int i = 1; i <= 12; ++i) EXPECT_GE(px(p, i), px(t[6], 6)) << i;
  }
  // Point 1 follows the inner end all the way along the bisector.
  FoldEdgeProfile p = t[6];
  shapeFoldEdgeProfile(&far, nullptr, false, kPi / 2, 10.0f, 1.0f, 0.0f, &p);
  const float d = std::sqrt(0.5f);
  EXPECT_NEAR((px(p, 12) - px(p, 1)) * d + (py(p, 12) - py(p, 1)) * d, 0.0f, testkit::kComputedTolerance);
  // Flat: no turn factor, nothing moves without a fold.
  FoldEdgeProfile flat = t[4];
  shapeFoldEdgeProfile(&far, nullptr, false, 0.0f, 10.0f, 1.0f, 0.0f, &flat);
  for (int i = 0; i < 24; ++i) EXPECT_NEAR(flat[i], t[4][i], testkit::kRoundingTolerance) << i;
}

}  // namespace fold_edge_profiles_test
}  // namespace
}  // namespace fold
