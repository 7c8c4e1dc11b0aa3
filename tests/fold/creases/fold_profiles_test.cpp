// The cross-section generators of fold edges: points and normals worked by
// hand for bends, creases with a bead, partial cuts and torn liners, the
// mirror for negative angles and the crease width by caliper.
#include "fold/creases/fold_profiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fold/creases/bend_profiles.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_profiles_test {

constexpr float kPi = 3.14159265f;
constexpr float kTol = engine::kPointTolerance;
constexpr float kNormalTol = 1e-5f;

void expectUnitNormals(const FoldProfile& p) {
  for (size_t i = 0; i < p.normals.size(); ++i)
    EXPECT_NEAR(std::hypot(p.normals[i].x, p.normals[i].y), 1.0f, testkit::kComputedTolerance)
        << "normal " << i;
}

void expectFlatEnds(const FoldProfile& p, float caliper) {
  EXPECT_NEAR(p.points[5].x, p.points[6].x, kNormalTol);
  EXPECT_NEAR(p.points[5].y, caliper / 2.0f, kTol);
  EXPECT_NEAR(p.points[6].y, -caliper / 2.0f, kTol);
}

class FoldProfiles : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(2);
    design->caliper = 2.0f;
    fold = foldAt(design, 1);
  }
  SceneDesign* design = nullptr;
  Fold* fold = nullptr;
};

TEST_F(FoldProfiles, BendFoldedFlatHasStraightRows) {
  FoldProfile p;
  makeBendProfile(ws(), design, nullptr, nullptr, kPi, 2.0f, &p);
  // Half-width 0.75 x 2 without a fold.
  const float xs[] = {0.0f, -0.36f, -0.72f, -1.08f, -1.29f, -1.5f};
  for (int i = 0; i < 6; ++i) {
    testkit::expectNear(p.points[size_t(i)], {xs[i], 1.0f}, kTol, "top row");
    testkit::expectNear(p.points[size_t(11 - i)], {xs[i], -1.0f}, kTol, "bottom row");
  }
  // N0 = (-cos a, sin a) with a = pi/2.
  EXPECT_NEAR(p.normals[0].x, 0.0f, kNormalTol);
  EXPECT_NEAR(p.normals[0].y, 1.0f, kNormalTol);
  EXPECT_NEAR(p.normals[11].y, -1.0f, kNormalTol);
  expectUnitNormals(p);
}

TEST_F(FoldProfiles, OpenBendArcAndTopRow) {
  // Angle 1 on caliper 2: x = 2/pi, radius u = 1.90191 about (-1.5, u - 1);
  // Q = P11 back along (-cos 0.5, sin 0.5) by |P11 - P5| - 0.8.
  FoldProfile p;
  makeBendProfile(ws(), design, nullptr, nullptr, 1.0f, 2.0f, &p);
  const float u = 1.901907f;
  for (int k = 7; k <= 11; ++k)
    EXPECT_NEAR(std::hypot(p.points[size_t(k)].x + 1.5f, p.points[size_t(k)].y - (u - 1.0f)), u, kTol) << k;
  testkit::expectNear(p.points[11], {0.169080f, -0.009916f}, kTol, "P11");
  testkit::expectNear(p.points[0], {-0.840873f, 0.541824f}, kTol, "Q");
  // P1..P4 on the segment Q -> P5 at 0.24 .. 0.86.
  testkit::expectNear(p.points[2],
                      {-0.840873f + 0.48f * (-1.5f + 0.840873f), 0.541824f + 0.48f * (1.0f - 0.541824f)},
                      kTol, "P2");
  EXPECT_NEAR(p.normals[0].x, -std::cos(0.5f), kNormalTol);
  EXPECT_NEAR(p.normals[0].y, std::sin(0.5f), kNormalTol);
  expectFlatEnds(p, 2.0f);
  expectUnitNormals(p);
}

TEST_F(FoldProfiles, ClosingBendArcAndLip) {
  // Angle 2: b = pi/2 - 1, h = 1.5 cot b, radius 1 + h about (-1.5, h).
  FoldProfile p;
  makeBendProfile(ws(), design, nullptr, nullptr, 2.0f, 2.0f, &p);
  const float b = kPi / 2.0f - 1.0f;
  const float h = 1.5f * std::cos(b) / std::sin(b);
  for (int k = 7; k <= 11; ++k)
    EXPECT_NEAR(std::hypot(p.points[size_t(k)].x + 1.5f, p.points[size_t(k)].y - h), 1.0f + h, kTol) << k;
  testkit::expectNear(p.points[11], {0.302509f, -0.471130f}, kTol, "P11");
  testkit::expectNear(p.points[0], {-0.438342f, 0.682678f}, kTol, "P0 = s P11");
  expectFlatEnds(p, 2.0f);
  expectUnitNormals(p);
}

TEST_F(FoldProfiles, BendHalfWidthFollowsTheCreaseFlag) {
  FoldProfile plain;
  makeBendProfile(ws(), design, nullptr, fold, kPi, 4.0f, &plain);
  EXPECT_NEAR(plain.points[5].x, -3.0f, kTol) << "0.75 x caliper while the flag is clear";
  fold->creaseWidthFlag = 1;
  FoldProfile flagged;
  makeBendProfile(ws(), design, nullptr, fold, kPi, 4.0f, &flagged);
  EXPECT_NEAR(flagged.points[5].x, -getCreaseProfileValue(ws(), design), kTol);
}

TEST_F(FoldProfiles, DisplayModeLetsTheLipsStandOut) {
  sceneOf(ws())->displayMode = kDisplayBendLips;
  FoldProfile p;
  makeBendProfile(ws(), design, nullptr, nullptr, kPi, 2.0f, &p);
  // Outward along P1 -> P0 (the -x direction reversed) by 0.1 x 2 + 0.005.
  testkit::expectNear(p.points[0], {0.205f, 1.0f}, kTol, "P0");
  testkit::expectNear(p.points[11], {0.205f, -1.0f}, kTol, "P11");
}

TEST_F(FoldProfiles, NegativeAnglesMirror) {
  const auto check = [](const FoldProfile& pos, const FoldProfile& neg, const char* what) {
    for (size_t i = 0; i < 12; ++i) {
      EXPECT_NEAR(neg.points[i].x, pos.points[11 - i].x, kNormalTol) << what << i;
      EXPECT_NEAR(neg.points[i].y, -pos.points[11 - i].y, kNormalTol) << what << i;
      EXPECT_NEAR(neg.normals[i].x, pos.normals[11 - i].x, kNormalTol) << what << i;
      EXPECT_NEAR(neg.normals[i].y, -pos.normals[11 - i].y, kNormalTol) << what << i;
    }
  };
  for (float angle : {0.7f, 2.2f}) {
    FoldProfile pos, neg;
    makeBendProfile(ws(), design, nullptr, nullptr, angle, 2.0f, &pos);
    makeBendProfile(ws(), design, nullptr, nullptr, -angle, 2.0f, &neg);
    check(pos, neg, "bend ");
    makeCreaseBeadProfile(design, nullptr, fold, angle, 2.0f, &pos);
    makeCreaseBeadProfile(design, nullptr, fold, -angle, 2.0f, &neg);
    check(pos, neg, "bead ");
  }
  // The torn liner's side flips with the sign too: side 108 at -x is the
  // mirror of side 109 at x.
  fold->lineItems = engine::makeLine({1, 0}, {1, 1});
  fold->lineItems->typeCode = 109;
  FoldProfile side109, side108;
  makeTornLinerProfile(design, nullptr, fold, 2.0f, 2.0f, &side109);
  fold->lineItems->typeCode = 108;
  makeTornLinerProfile(design, nullptr, fold, -2.0f, 2.0f, &side108);
  check(side109, side108, "torn ");
  engine::freeItemList(&fold->lineItems);
}

TEST_F(FoldProfiles, CreaseBeadRows) {
  // Flat (angle pi): b = 0, d = cos(pi/2) = 0, k = cos a = 0; q = 1 so
  // w(s) = s^4. E = 1.5, u = -0.18, D = 0, F = 0.18.
  FoldProfile p;
  makeCreaseBeadProfile(design, nullptr, fold, kPi, 2.0f, &p);
  testkit::expectNear(p.points[0], {0.0f, 1.0f - 0.18f}, kTol, "P0 groove bottom");
  testkit::expectNear(p.points[1], {-0.36f, 1.0f - std::pow(0.76f, 4.0f) * 0.18f}, kTol, "P1");
  testkit::expectNear(p.points[11], {0.0f, -1.0f + 0.18f}, kTol, "P11 bead");
  testkit::expectNear(p.points[8], {0.28f * 1.5f - 1.5f, -1.0f + std::pow(0.28f, 4.0f) * 0.18f}, kTol, "P8");
  expectFlatEnds(p, 2.0f);
  EXPECT_NEAR(p.points[5].x, -1.5f, kTol);
  expectUnitNormals(p);
  // A quarter turn: b = pi/4 between 0.4 and 1.17, g = 0 so
  // k = sin 0.4 x 0.2; d = cos(pi/4).
  makeCreaseBeadProfile(design, nullptr, fold, kPi / 2.0f, 2.0f, &p);
  const float d = std::cos(kPi / 4.0f);
  const float depth = 0.62f * d;
  testkit::expectNear(p.points[0], {-depth, 1.0f - (0.8f * depth + 0.18f)}, kTol, "P0");
  const float u = 0.5f * std::sin(0.4f) * 0.2f - 0.18f;
  testkit::expectNear(p.points[11], {0.0f, -1.0f - u}, kTol, "P11");
}

TEST_F(FoldProfiles, PartialCutRows) {
  struct Case {
    float caliper;
    int16_t lineType;
    float p0y, p1x, p2x, p3x, p4x, p5x, d;
  };
  const Case cases[] = {
      // t 2: B 0.5, e 0.2, n 0.05, g 0.05, o -0.1, f3 0.15, r 0.5.
      {2.0f, 4, -0.8f, -0.05f, -0.1f, -0.15f, -0.325f, -0.5f, 1.0f},
      // below 0.2 computes as 0.2: B 0.1, e 0.02, n 0.02, r = 5n = 0.1.
      {0.05f, 9, -0.08f, -0.02f, -0.04f, -0.06f, -0.08f, -0.1f, 0.1f},
      // code 103 on t 4: B 1.69, e 0.4, f 0.4, o -1.04, f3 1.2, r 1.69.
      {4.0f, 103, -1.6f, -0.4f, -1.04f, -1.2f, -1.445f, -1.69f, 2.0f},
      // code 103 on t 8: B 2.34, e 0.2 -> min(0.8, 0.5) = 0.5, f 0.5.
      {8.0f, 103, -3.5f, -0.5f, -1.3f, -1.5f, -1.92f, -2.34f, 4.0f},
  };
  for (const Case& c : cases) {
    design->caliper = c.caliper;
    FoldProfile p;
    makePartialCutProfile(design, nullptr, nullptr, c.lineType, &p);
    testkit::expectNear(p.points[0], {0.0f, c.p0y}, kTol, "P0");
    EXPECT_NEAR(p.points[1].x, c.p1x, kTol) << c.caliper;
    EXPECT_NEAR(p.points[2].x, c.p2x, kTol) << c.caliper;
    EXPECT_NEAR(p.points[3].x, c.p3x, kTol) << c.caliper;
    EXPECT_NEAR(p.points[4].x, c.p4x, kTol) << c.caliper;
    EXPECT_NEAR(p.points[5].x, c.p5x, kTol) << c.caliper;
    EXPECT_NEAR(p.points[5].y, c.d, kTol) << c.caliper;
    EXPECT_NEAR(p.points[6].x, c.p5x, kTol) << c.caliper;
    EXPECT_NEAR(p.points[9].x, c.p2x, kTol) << c.caliper;
    testkit::expectNear(p.points[11], {0.0f, -c.d}, kTol, "P11");
    EXPECT_NEAR(p.normals[1].x, 0.954f, kNormalTol);
    EXPECT_NEAR(p.normals[7].y, -1.0f, kNormalTol);
  }
}

TEST_F(FoldProfiles, TornLinerFlatAndBent) {
  // Flat on caliper 2, no fold (ratio 0), no board layers (liner 0.1): band
  // width pi; side 108 unflipped: top at 0.9, bottom at -1.
  FoldProfile p;
  makeTornLinerProfile(design, nullptr, nullptr, kPi, 2.0f, &p);
  testkit::expectNear(p.points[5], {-kPi, 1.0f}, kTol, "P5");
  testkit::expectNear(p.points[4], {-kPi + kPi / 5.0f, 0.9f}, kTol, "P4");
  testkit::expectNear(p.points[0], {0.0f, 0.9f}, kTol, "P0");
  testkit::expectNear(p.points[7], {-kPi + kPi / 5.0f, -1.0f}, kTol, "P7");
  testkit::expectNear(p.points[11], {0.0f, -1.0f}, kTol, "P11");

  // Side 109 flips: top at 1, bottom at -0.9.
  fold->lineItems = engine::makeLine({0, 0}, {0, 1});
  fold->lineItems->typeCode = 109;
  makeTornLinerProfile(design, nullptr, fold, kPi, 2.0f, &p);
  testkit::expectNear(p.points[0], {0.0f, 1.0f}, kTol, "P0 flipped");
  testkit::expectNear(p.points[11], {0.0f, -0.9f}, kTol, "P11 flipped");
  engine::freeItemList(&fold->lineItems);

  // A quarter turn: h = pi/2, l = 0.5, m = 2 (+0.1 liner), centre y 3,
  // outer radius 4; P0 and P11 at a = pi/4.
  makeTornLinerProfile(design, nullptr, nullptr, kPi / 2.0f, 2.0f, &p);
  const float s = std::sin(kPi / 4.0f);
  testkit::expectNear(p.points[0], {-kPi + 2.1f * s, 3.0f - 2.1f * s}, kTol, "P0");
  testkit::expectNear(p.points[11], {-kPi + 4.0f * s, 3.0f - 4.0f * s}, kTol, "P11");
  EXPECT_NEAR(p.normals[0].x, -s, kNormalTol);
  EXPECT_NEAR(p.normals[11].y, -s, kNormalTol);

  // The fold's ratio widens the band: pi/2 x 2 / (1 - 0.5).
  fold->bendRatio = 0.5f;
  makeTornLinerProfile(design, nullptr, fold, kPi, 2.0f, &p);
  EXPECT_NEAR(p.points[5].x, -2.0f * kPi, kTol);
}

TEST_F(FoldProfiles, CreaseWidthByCaliper) {
  const std::pair<float, float> cases[] = {
      {0.2f, 0.2667f}, {0.35f, 0.3556f}, {2.0f, 0.3556f}, {7.5f, 0.3556f}, {8.0f, 0.5334f}};
  for (const auto& [caliper, width] : cases) {
    design->caliper = caliper;
    EXPECT_FLOAT_EQ(creaseWidthForCaliper(design), width) << caliper;
  }
}

}  // namespace fold_profiles_test
}  // namespace
}  // namespace fold
