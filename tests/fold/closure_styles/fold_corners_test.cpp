// Corners of flat designs: where four or five folds meet, found from the
// folds of hand-built designs, the order of a corner's folds round its point
// and the corner that continues a row.
#include "fold/closure_styles/fold_corners.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/model/face.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/corner_fixture.h"

namespace fold {
namespace {
namespace fold_corners_test {

using engine::Point2D;
using testing::CornerDesign;
using testing::cornerOf;

struct Found {
  FoldCorner four[kMaxFoldCorners];
  FoldCorner five[kMaxFoldCorners];
  int32_t fourCount = -1;
  int32_t fiveCount = -1;
  std::vector<Fold*> shortFolds = std::vector<Fold*>(20);
  int32_t shortCount = 0;
  explicit Found(SceneDesign* design) {
    collectFoldCorners(design, four, five, &fourCount, &fiveCount, static_cast<int32_t>(shortFolds.size()),
                       shortFolds.data(), &shortCount);
  }
};

// A tray corner: two walls and the base meet with a glue flap between
// (four folds at right angles, two of them stored ending at the corner).
TEST(FoldCorners, FourFoldsAtRightAnglesMakeOneCorner) {
  CornerDesign d;
  const Point2D p{10, 20};
  Fold* east = d.ray(p, 0, 50);
  Fold* north = d.ray(p, 90, 50, true);
  Fold* west = d.ray(p, 180, 50);
  Fold* south = d.ray(p, 270, 50, true);
  Found found(d.design);
  ASSERT_EQ(found.fourCount, 1);
  EXPECT_EQ(found.fiveCount, 0);
  const FoldCorner& c = found.four[0];
  EXPECT_NEAR(c.point.x, 10, engine::kPointToleranceD);
  EXPECT_NEAR(c.point.y, 20, engine::kPointToleranceD);
  EXPECT_EQ(c.foldCount, 4);
  // Collected in folding order, with the end at the corner flagged.
  EXPECT_EQ(c.folds[0], east);
  EXPECT_EQ(c.folds[1], north);
  EXPECT_EQ(c.folds[2], west);
  EXPECT_EQ(c.folds[3], south);
  EXPECT_EQ(c.endFlags[0], 0);
  EXPECT_EQ(c.endFlags[1], 1);
  EXPECT_EQ(c.endFlags[3], 1);
  EXPECT_EQ(found.shortCount, 0);
}

// A gusset corner of a tray end: the two walls' folds, the base fold and
// the diagonal of the gusset between.
TEST(FoldCorners, FiveFoldsMakeAGussetCorner) {
  CornerDesign d;
  const Point2D p{0, 0};
  for (float a : {0.0f, 90.0f, 135.0f, 180.0f, 270.0f}) d.ray(p, a, 40, a == 135.0f);
  Found found(d.design);
  EXPECT_EQ(found.fourCount, 0);
  ASSERT_EQ(found.fiveCount, 1);
  EXPECT_EQ(found.five[0].foldCount, 5);
  EXPECT_TRUE(checkGussetCornerAngles(d.design, found.five, 1));
}

// Fold ends 1.9 calipers apart (caliper 1: merge distance 3, end tolerance
// 1.75) are one corner, found where the fold lines cross.
TEST(FoldCorners, NearbyEndsMakeOneCorner) {
  CornerDesign d(1.0f);
  d.add({-1.9f, 0}, {-60, 0});  // its end lies 1.9 off the corner, on its line
  d.ray({0, 0}, 0, 50);
  d.ray({0, 0}, 90, 50);
  d.ray({0, 0}, 270, 50);
  Found found(d.design);
  ASSERT_EQ(found.fourCount, 1);
  EXPECT_NEAR(found.four[0].point.x, 0, engine::kPointToleranceD);
  EXPECT_NEAR(found.four[0].point.y, 0, engine::kPointToleranceD);
}

// Caliper 0.5 (merge 2, end tolerance 1.375, reach 6): A and B end at the
// origin; the diagonal C passes through it and E ends 1.5 below A's crease
// (3.35 from the origin, off its own line by 3). The star takes C as a fold
// through the point and E as a fold ending on A; the point is the weighted
// mean of the crossings (0, 0) (weight 1 + 2w), (3, 0) (weight 1) and (3, 3)
// (weight w), w = sqrt(1/2).
TEST(FoldCorners, FoldsThroughThePointAndFoldsEndingOnACrease) {
  const struct {
    const char* what;
    int stopper;  // 0 none, 1 an offset crease, 2 a face-finder fold
    bool first;   // the stopper heads the folding order
    int32_t corners;
  } cases[] = {
      {"plain", 0, false, 1},
      {"an offset crease first ends both scans", 1, true, 0},
      {"a face-finder fold first ends both scans", 2, true, 0},
      {"an offset crease last", 1, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CornerDesign d;
    Fold* a = d.add({0, 0}, {50, 0});
    Fold* b = d.add({0, 0}, {0, 50});
    Fold* through = d.add({-20, -20}, {30, 30});
    Fold* joining = d.add({3, -1.5f}, {3, -40});
    if (c.stopper) {
      Fold* stopper = d.add({200, 0}, {200, 50});
      if (c.stopper == 1)
        stopper->offset = 0.5f;
      else
        stopper->kind = 5;
      if (c.first) {
        joining->nextInOrder = nullptr;
        stopper->nextInOrder = d.design->foldOrder;
        d.design->foldOrder = stopper;
      }
    }
    const Found found(d.design);
    ASSERT_EQ(found.fourCount, c.corners);
    EXPECT_EQ(found.fiveCount, 0);
    if (!c.corners) continue;
    const FoldCorner& k = found.four[0];
    EXPECT_EQ(k.folds, (std::array<Fold*, 5>{a, b, through, joining, nullptr}));
    EXPECT_EQ(k.endFlags, (std::array<uint8_t, 5>{0, 0, 0, 0, 0}));
    const double w = std::sqrt(0.5), total = 2 + 3 * w;
    EXPECT_NEAR(k.point.x, (3 + 3 * w) / total, testkit::kComputedTolerance);
    EXPECT_NEAR(k.point.y, 3 * w / total, testkit::kComputedTolerance);
  }
}

TEST(FoldCorners, UnsoundCornersAreNotStored) {
  {
    SCOPED_TRACE("a fold of kind 2");
    CornerDesign d;
    for (float a : {0.0f, 90.0f, 180.0f}) d.ray({0, 0}, a, 50);
    d.ray({0, 0}, 270, 50)->kind = 2;
    EXPECT_EQ(Found(d.design).fourCount, 0);
  }
  {
    SCOPED_TRACE("a crease shorter than three calipers (caliper 0.5: 1.5)");
    CornerDesign d;
    for (float a : {0.0f, 90.0f, 180.0f}) d.ray({0, 0}, a, 50);
    Fold* f = d.ray({0, 0}, 270, 50);
    engine::freeItemList(&f->lineItems);
    f->lineItems = engine::makeLine({0, 0}, {0, -1.4f});
    EXPECT_EQ(Found(d.design).fourCount, 0);
  }
  {
    SCOPED_TRACE("three folds");
    CornerDesign d;
    for (float a : {0.0f, 90.0f, 180.0f}) d.ray({0, 0}, a, 50);
    const Found found(d.design);
    EXPECT_EQ(found.fourCount + found.fiveCount, 0);
  }
}

TEST(FoldCorners, ShortFoldsAreListedAndMarkedNotCounted) {
  // Caliper 0.5: a fold shorter than 2b + 5 = 6 is a short fold.
  CornerDesign d;
  for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) d.ray({0, 0}, a, 50);
  Fold* stub = d.add({0, 0}, {0, 5});  // a short piece along the 90 degree fold
  const Found found(d.design);
  ASSERT_EQ(found.fourCount, 1);
  EXPECT_EQ(found.four[0].foldCount, 4);
  ASSERT_EQ(found.shortCount, 1);
  EXPECT_EQ(found.shortFolds[0], stub);
  EXPECT_EQ(stub->broken, 1);
}

TEST(FoldCorners, AThirteenthCornerIsDropped) {
  CornerDesign d;
  for (int k = 0; k < 13; ++k)
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) d.ray({200.0f * float(k), 0}, a, 50);
  const Found found(d.design);
  EXPECT_EQ(found.fourCount, 12);
  EXPECT_NEAR(found.four[11].point.x, 2200, engine::kPointToleranceD);
}

TEST(FoldCorners, NoFoldsNoCorners) {
  CornerDesign d;
  const Found found(d.design);
  EXPECT_EQ(found.fourCount, 0);
  EXPECT_EQ(found.fiveCount, 0);
}

TEST(CornerFoldOrder, FoldsSortedByDirectionAndCrossesMarked) {
  CornerDesign d;
  const Point2D p{5, 5};
  Fold* f270 = d.ray(p, 270, 30, true);
  Fold* f0 = d.ray(p, 0, 30);
  Fold* f180 = d.ray(p, 180, 30, true);
  Fold* f90 = d.ray(p, 90, 30);
  FoldCorner c[2] = {cornerOf(p, {f270, f0, f180, f90}), cornerOf(p, {f270, f0, f180, d.ray(p, 260, 30)})};
  sortCornerFolds(c, 2);
  EXPECT_EQ(c[0].folds[0], f0);
  EXPECT_EQ(c[0].folds[1], f90);
  EXPECT_EQ(c[0].folds[2], f180);
  EXPECT_EQ(c[0].folds[3], f270);
  // End flags follow their folds: the inward folds end at the corner.
  EXPECT_EQ(c[0].endFlags[0], 0);
  EXPECT_EQ(c[0].endFlags[2], 1);
  EXPECT_EQ(c[0].endFlags[3], 1);
  EXPECT_EQ(c[0].cross, 1);
  EXPECT_EQ(c[1].cross, 0);  // 0, 180, 260, 270
}

TEST(CornerFoldOrder, FiveFoldsNeverCrossAndTiesKeepTheirOrder) {
  CornerDesign d;
  const Point2D p{0, 0};
  Fold* a = d.add(p, {0, 30});
  Fold* b = d.add(p, {0, 20});
  Fold* level = d.add({-3, 4}, {3, 4});  // both ends 5 from the corner
  FoldCorner c = cornerOf(p, {a, b, d.ray(p, 0, 30), d.ray(p, 180, 30), d.ray(p, 270, 30)});
  sortCornerFolds(&c, 1);
  EXPECT_EQ(c.folds[1], a);
  EXPECT_EQ(c.folds[2], b);
  EXPECT_EQ(c.cross, 0);
  FoldCorner tie = cornerOf(p, {level});
  tie.endFlags[0] = 1;
  sortCornerFolds(&tie, 1);
  EXPECT_EQ(tie.endFlags[0], 0);
  sortCornerFolds(nullptr, 0);
}

TEST(CornerFoldOrder, BendSamplesMoveIntoTheFrame) {
  // A quarter turn about z, then a shift of (1, 2, 3).
  engine::Frame3D frame;
  frame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  frame.translation = {1, 2, 3};
  BendSample s[1];
  s[0].point = {1, 0, 0};
  s[0].first = {1, 0, 0};
  s[0].second = {0, 1, 1};
  transformBendSamples(frame, s, 1);
  EXPECT_NEAR(s[0].point.x, 1, 1e-6);
  EXPECT_NEAR(s[0].point.y, 3, 1e-6);
  EXPECT_NEAR(s[0].point.z, 3, 1e-6);
  EXPECT_NEAR(s[0].first.y, 1, 1e-6);
  EXPECT_NEAR(s[0].second.x, -1, 1e-6);
  EXPECT_NEAR(s[0].second.z, 1, 1e-6);
  transformBendSamples(frame, s, 0);
  EXPECT_NEAR(s[0].point.y, 3, 1e-6);
}

TEST(AlignedCorner, TheCornerThatContinuesTheRow) {
  CornerDesign d;
  Fold* row = d.add({100, 0}, {200, 0});
  Fold* up = d.add({100, 0}, {100, 100});
  FoldCorner c[4] = {cornerOf({0, 0}, {d.add({0, 0}, {100, 0})}), cornerOf({100, 0}, {row, up}),
                     cornerOf({200, 0}, {row, d.add({200, 0}, {200, 50})}),
                     cornerOf({100, 100}, {up, d.add({100, 100}, {0, 100})})};
  EXPECT_EQ(findAlignedCorner(c, 4, 0, 1), 2);
  // Sharing both folds with the second corner does not continue it.
  c[2].folds[1] = up;
  EXPECT_EQ(findAlignedCorner(c, 4, 0, 1), -1);
}

TEST(FoldCorners, FifthFaceIsTheFirstFaceOutsideTheRing) {
  CornerDesign d;
  Face* f[6];
  for (Face*& face : f) face = d.face();
  FoldCorner c = cornerOf(
      {0, 0}, {d.ray({0, 0}, 0, 9), d.ray({0, 0}, 90, 9), d.ray({0, 0}, 180, 9), d.ray({0, 0}, 270, 9)});
  for (int i = 0; i < 4; ++i) {
    c.folds[static_cast<size_t>(i)]->face1 = f[i];
    c.folds[static_cast<size_t>(i)]->face2 = f[(i + 1) % 4];
    c.faces[static_cast<size_t>(i)] = f[(i + 1) % 4];
  }
  c.folds[2]->face1 = f[4];  // fold 3 has only ring faces; fold 2's face1 is the first other
  fillCornerFifthFace(&c);
  EXPECT_EQ(c.faces[4], f[4]);
  c.folds[2]->face1 = f[2];
  c.faces[4] = f[5];
  fillCornerFifthFace(&c);
  EXPECT_EQ(c.faces[4], f[5]);  // unchanged: every face is in the ring
}

}  // namespace fold_corners_test
}  // namespace
}  // namespace fold
