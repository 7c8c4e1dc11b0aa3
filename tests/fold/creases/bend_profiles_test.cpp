// The edge offsets of a flat fold and the bend profile of a fold: the board
// classes and line types that take each section, the profile angle's rows,
// the mirror flag, the preset crease's lip and the scene's drawing switches.
// Expected values are worked by hand from the profile tables' rows.
#include "fold/creases/bend_profiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fold/board/fold_edge_profiles.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace bend_profiles_test {

constexpr float kPi = 3.14159265f;
constexpr float kTol = engine::kPointTolerance;

class BendProfiles : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    fillFlutedProfileTable(&flutedProfileTable());
    fillSolidProfileTable(&solidProfileTable());
    design = addDesign(2);
    design->caliper = 2.0f;
    design->boardSide = 1;
    fold = foldAt(design, 1);
  }
  SceneDesign* design = nullptr;
  Fold* fold = nullptr;
};

TEST_F(BendProfiles, EdgeOffsetsByBoardAndLineType) {
  struct Case {
    float caliper;
    bool fluted;
    int16_t lineType;
    float preset;
    bool filled;
    float second, sixth;
  };
  const float crease8 = std::tan(0.5f) * 8.0f + 0.06f;  // bead 0.06 on a caliper of 8
  const Case cases[] = {
      {2.0f, false, 2, 0.0f, true, 0.6f, 3.0f},         // solid: 15 tenths deep
      {0.1f, false, 2, 0.0f, true, 0.06f, 0.3f},        // the caliper is taken as 0.2
      {4.0f, true, 8, 0.0f, true, 0.6668f, 3.0f},       // fluted: 7.5 tenths deep
      {2.0f, false, 4, 0.0f, true, 0.05f, 0.5f},        // partial cut: nick 0.05, depth 0.5
      {2.0f, false, 103, 0.0f, true, 0.2f, 0.92f},      // code 103: 0.42 t + 0.08 deep
      {8.0f, false, 2, 0.0f, true, 0.05f, 0.5f},        // thick board: the partial cut's section
      {8.0f, false, 206, 0.0f, true, 1.44f, 6.0f},      // bend folded flat: half-width 0.75 t
      {2.0f, false, 108, 0.0f, true, 0.6283f, kPi},     // torn liner: band t pi/2, fifths
      {8.0f, false, 2, 0.5f, true, 0.06f, crease8},     // preset: the crease's section
      {8.0f, false, 2, 1e-6f, true, 0.05f, 0.5f},       // too small to count as preset
  };
  for (const Case& c : cases) {
    design->caliper = c.caliper;
    design->fluteName = c.fluted ? "C" : "";
    fold->presetAngle = c.preset;
    EdgeOffsets out{};
    out.fill(-99.0f);
    const bool filled = foldEdgeOffsets(ws(), design, c.lineType, fold, &out);
    ASSERT_EQ(filled, c.filled) << c.caliper << " " << c.lineType;
    if (!filled) {
      EXPECT_EQ(out[0], -99.0f) << "left untouched";
      continue;
    }
    EXPECT_NEAR(out[0], 0.0f, kTol) << c.lineType;
    EXPECT_NEAR(out[1], c.second, kTol) << c.caliper << " " << c.lineType;
    EXPECT_NEAR(out[5], c.sixth, kTol) << c.caliper << " " << c.lineType;
  }
  EdgeOffsets out{};
  EXPECT_FALSE(foldEdgeOffsets(ws(), nullptr, 2, nullptr, &out));
  EXPECT_FALSE(foldEdgeOffsets(ws(), design, 2, nullptr, nullptr));

  fold->presetAngle = 0.0f;
  design->fluteName = "";
  design->caliper = 2.0f;
  EXPECT_NEAR(flatFoldOffset(ws(), design), 3.0f, kTol);
  design->caliper = 8.0f;
  EXPECT_NEAR(flatFoldOffset(ws(), design), 0.5f, kTol) << "thick board: the partial cut's depth";
}

TEST_F(BendProfiles, AFlatFoldIsTheStraightBoardWithItsNormals) {
  BendProfile p;
  ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi, 2, &p));
  // Caliper 2: the outer surface at y = 1 from the fold line to 3 into the
  // face, the inner surface back at y = -1.
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(p.points[size_t(i)].x, -0.6f * float(i), kTol) << i;
    EXPECT_NEAR(p.points[size_t(i)].y, 1.0f, kTol) << i;
    EXPECT_NEAR(p.points[size_t(11 - i)].x, -0.6f * float(i), kTol) << i;
    EXPECT_NEAR(p.points[size_t(11 - i)].y, -1.0f, kTol) << i;
    EXPECT_NEAR(p.normals[size_t(i)].x, 0.0f, testkit::kRoundingTolerance) << i;
    EXPECT_NEAR(p.normals[size_t(i)].y, 1.0f, testkit::kRoundingTolerance) << i;
    EXPECT_NEAR(p.normals[size_t(11 - i)].y, -1.0f, testkit::kRoundingTolerance) << i;
  }
}

TEST_F(BendProfiles, TheMirrorFlagFollowsTheSideAndTheReverseLineTypes) {
  struct Case {
    uint8_t side;
    int16_t lineType;
    bool mirrored;
  };
  const Case cases[] = {
      {1, 2, false}, {0, 2, true}, {0, 8, false}, {1, 8, true}, {0, 206, false}, {1, 101, false},
  };
  for (const Case& c : cases) {
    design->boardSide = c.side;
    BendProfile p;
    ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi, c.lineType, &p)) << c.lineType;
    EXPECT_NEAR(p.points[0].y, c.mirrored ? -1.0f : 1.0f, kTol) << int(c.side) << " " << c.lineType;
    EXPECT_NEAR(p.normals[0].y, c.mirrored ? -1.0f : 1.0f, testkit::kRoundingTolerance)
        << int(c.side) << " " << c.lineType;
  }
}

TEST_F(BendProfiles, TheProfileAngleChoosesAndWeighsTheTableRows) {
  // Points 6 and 7 (the flat ends) keep the rows' values; the fold angle a
  // gives the profile angle pi - a (or -pi - a for a negative angle).
  struct Case {
    float angle;
    int rowC;
    float weightC;  // the share of row C, the rest from row C + 1
  };
  const Case cases[] = {
      {0.0f, 7, 0.0f},            // +180 degrees: row 8 alone
      {-1e-7f, 0, 1.0f},          // -180 degrees: row 0 alone
      {kPi / 2.0f, 6, 1.0f},      // +90
      {kPi * 7.0f / 8.0f, 4, 0.5f},  // +22.5: half way between flat and +45
      {-kPi / 2.0f, 2, 1.0f},     // -90
  };
  const FoldEdgeProfileTable& table = solidProfileTable();
  for (const Case& c : cases) {
    BendProfile p;
    ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, c.angle, 2, &p));
    for (int point : {5, 6}) {
      const float tx = c.weightC * table[size_t(c.rowC)][size_t(2 * point)] +
                       (1.0f - c.weightC) * table[size_t(c.rowC + 1)][size_t(2 * point)];
      const float ty = c.weightC * table[size_t(c.rowC)][size_t(2 * point + 1)] +
                       (1.0f - c.weightC) * table[size_t(c.rowC + 1)][size_t(2 * point + 1)];
      EXPECT_NEAR(p.points[size_t(point)].x, tx * 0.2f, kTol) << c.angle << " " << point;
      EXPECT_NEAR(p.points[size_t(point)].y, (ty - 5.0f) * 0.2f, kTol) << c.angle << " " << point;
    }
    const float l = (c.angle >= 0.0f ? kPi : -kPi) - c.angle;
    EXPECT_NEAR(p.normals[0].x, -std::sin(l / 2), testkit::kRoundingTolerance) << c.angle;
    EXPECT_NEAR(p.normals[0].y, std::cos(l / 2), testkit::kRoundingTolerance) << c.angle;
    EXPECT_NEAR(p.normals[11].x, std::sin(l / 2), testkit::kRoundingTolerance) << c.angle;
    EXPECT_NEAR(p.normals[11].y, -std::cos(l / 2), testkit::kRoundingTolerance) << c.angle;
    for (const auto& n : p.normals)
      EXPECT_NEAR(std::hypot(n.x, n.y), 1.0f, testkit::kRoundingTolerance) << c.angle;
  }
}

TEST_F(BendProfiles, APresetFoldTakesTheCreaseSectionWithItsLipHeld) {
  fold->presetAngle = 0.5f;
  BendProfile p;
  ASSERT_TRUE(bendProfile(ws(), design, fold, fold->face1, kPi / 2.0f, 2, &p));
  // Caliper 2: the bead runs 0.03 x tan(0.5) x 2 along the face; the lip
  // (bead depth 0.08) is held to 0.8 of that and shifts point 12 by as much
  // (tan of a quarter turn is 1); points 10 and 11 follow by three quarters.
  const float f = 0.03f * std::tan(0.5f) * 2.0f;
  EXPECT_NEAR(p.points[0].y, -1.0f + 0.8f * f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.points[1].y, std::min(1.0f, -0.92f + f / std::tan(0.5f)) - (0.08f - 0.8f * f),
              testkit::kComputedTolerance);
  EXPECT_NEAR(p.points[11].x, 0.8f * f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.points[11].y, -1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.points[10].x, -f + 0.6f * f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.points[9].x, -f + 0.6f * f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.normals[0].x, -std::sin(kPi / 4), testkit::kRoundingTolerance);
  EXPECT_NEAR(p.normals[0].y, std::cos(kPi / 4), testkit::kRoundingTolerance);

  // Folded right back the lip's shift stays within the profile's depth.
  ASSERT_TRUE(bendProfile(ws(), design, fold, fold->face1, 0.0f, 2, &p));
  for (const auto& q : p.points) EXPECT_LE(std::fabs(q.x), std::tan(0.5f) * 2.0f + f + kTol);

  // Without a second face and with a negative preset: flat-topped and seen
  // from the other side.
  fold->presetAngle = -0.5f;
  fold->face2 = nullptr;
  ASSERT_TRUE(bendProfile(ws(), design, fold, fold->face1, kPi / 2.0f, 2, &p));
  EXPECT_NEAR(p.points[0].y, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.points[11].y, 1.0f, testkit::kComputedTolerance);
}

TEST_F(BendProfiles, TornLinersAndPartialCutsTakeTheirSections) {
  // Torn liners and partial cuts come from their own sections at the angle.
  for (int16_t lineType : {108, 109, 4, 9}) {
    BendProfile p;
    p.points[0] = {-99.0f, -99.0f};
    ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi, lineType, &p)) << lineType;
    EXPECT_NEAR(p.points[0].x, 0.0f, kTol) << lineType;
    EXPECT_NEAR(p.points[6].y, -1.0f, kTol) << lineType;
  }
  // Thick board's bends take the design's edge geometry, not held here.
  design->caliper = 8.0f;
  BendProfile p;
  p.points[0] = {-99.0f, -99.0f};
  EXPECT_FALSE(bendProfile(ws(), design, nullptr, nullptr, kPi, 2, &p));
  EXPECT_EQ(p.points[0].x, -99.0f);
  // Special creases on thick board still come from the tables.
  EXPECT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi, 206, &p));
  EXPECT_FALSE(bendProfile(ws(), nullptr, nullptr, nullptr, kPi, 2, &p));
}

TEST_F(BendProfiles, TheScenesSwitchesTightenBendsAndCloseLips) {
  // A quarter turn moves the inner end by the inner offset; with tight bends
  // an offset of 0.5 on a caliper of 2 is reduced to nothing.
  BendProfile plain, offset, tight;
  ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi / 2.0f, 2, &plain));
  design->innerOffset = 0.5f;
  ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi / 2.0f, 2, &offset));
  EXPECT_GT(std::hypot(offset.points[11].x - plain.points[11].x, offset.points[11].y - plain.points[11].y), 0.01f);
  scene().drawFlags = kDrawTightBends;
  ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi / 2.0f, 2, &tight));
  EXPECT_NEAR(tight.points[11].x, plain.points[11].x, testkit::kRoundingTolerance);
  EXPECT_NEAR(tight.points[11].y, plain.points[11].y, testkit::kRoundingTolerance);
  scene().drawFlags = 0;
  design->innerOffset = 0.0f;

  // Display mode 1 closes the lip of a face's profile: points 1 and 12 meet.
  scene().displayMode = kDisplayHalfLips;
  BendProfile closed, faceless;
  ASSERT_TRUE(bendProfile(ws(), design, fold, fold->face1, kPi / 2.0f, 2, &closed));
  EXPECT_NEAR(closed.points[0].x, closed.points[11].x, testkit::kRoundingTolerance);
  EXPECT_NEAR(closed.points[0].y, closed.points[11].y, testkit::kRoundingTolerance);
  ASSERT_TRUE(bendProfile(ws(), design, nullptr, nullptr, kPi / 2.0f, 2, &faceless));
  EXPECT_GT(std::fabs(faceless.points[0].y - faceless.points[11].y), 0.5f);
  scene().displayMode = 0;
}

}  // namespace bend_profiles_test
}  // namespace
}  // namespace fold
