// Corners grouped into closures: hand-built corner records sharing folds,
// grouped, merged across crossing corners, chained in ring order, and their
// folds turned to follow the chain.
#include <gtest/gtest.h>

#include "fold/closure_styles/fold_corners.h"
#include "tests/fold/corner_fixture.h"

namespace fold {
namespace {
namespace corner_grouping_test {

using testing::cornerOf;

// Folds that are only compared, never read.
struct Folds {
  Fold f[40];
  Fold* operator[](int i) { return &f[i]; }
};

TEST(CornerGrouping, FourCornersRoundAnEndMakeOneRing) {
  // Corners 0-3 round a rectangle: corner k shares fold s(k) with corner
  // k + 1 and s(k - 1) with corner k - 1; they are stored out of ring order.
  Folds f;
  Fold *s01 = f[0], *s12 = f[1], *s23 = f[2], *s30 = f[3];
  const FoldCorner ring[4] = {
      cornerOf({0, 0}, {s01, f[10], f[11], s30}), cornerOf({1, 0}, {s01, s12, f[12], f[13]}),
      cornerOf({1, 1}, {f[14], s12, s23, f[15]}), cornerOf({0, 1}, {f[16], f[17], s23, s30})};
  const FoldCorner corners[4] = {ring[0], ring[2], ring[1], ring[3]};
  CornerGroup groups[kMaxCornerGroups];
  FoldPairs pairs;
  ASSERT_EQ(makeGroup5Folds(nullptr, corners, 4, 0, groups, &pairs), 1);
  EXPECT_EQ(groups[0].count, 4);
  EXPECT_EQ(groups[0].firstFoldCount, 4);
  // Chained from the first corner: ring corners 0, 1, 2, 3.
  EXPECT_EQ(groups[0].members, (std::array<int32_t, 4>{0, 2, 1, 3}));
  EXPECT_EQ(pairs.count, 0);

  // Turned so that each corner starts with the fold shared with the one
  // before it in the ring.
  FoldCorner chained[4] = {ring[0], ring[1], ring[2], ring[3]};
  alignCornerFolds(nullptr, chained, 4, &pairs, true);
  EXPECT_EQ(chained[1].folds[0], s01);
  EXPECT_EQ(chained[2].folds[0], s12);
  EXPECT_EQ(chained[3].folds[0], s23);
  EXPECT_EQ(chained[0].folds[0], s30);
  EXPECT_EQ(chained[0].folds[1], s01);  // turned, not reordered
}

TEST(CornerGrouping, AFifthCornerOverflowsTheGroup) {
  Folds f;
  FoldCorner corners[5];
  for (int k = 0; k < 5; ++k)
    corners[k] = cornerOf({float(k), 0}, {f[k], f[k + 1], f[20 + 2 * k], f[21 + 2 * k]});
  CornerGroup groups[kMaxCornerGroups];
  EXPECT_EQ(makeGroup5Folds(nullptr, corners, 5, 0, groups, nullptr), 0);
  EXPECT_EQ(makeGroup5Folds(nullptr, corners, 4, 0, groups, nullptr), 1);
}

TEST(CornerGrouping, GroupsOfCornersAndCrossingsJoinOnlyThroughAThirdGroup) {
  // Corners 0 and 1 share a; crossing corners 2 and 3 share b; corner 1 and
  // crossing corner 2 share x, whose opposite round corner 2 is j.
  Folds f;
  Fold *a = f[0], *b = f[1], *x = f[2], *j = f[3];
  FoldCorner corners[6] = {
      cornerOf({0, 0}, {a, f[10], f[11], f[12]}), cornerOf({1, 0}, {a, x, f[13], f[14]}),
      cornerOf({2, 0}, {x, b, j, f[15]}),         cornerOf({3, 0}, {b, f[16], f[17], f[18]}),
      cornerOf({4, 0}, {j, f[4], f[19], f[20]}),  cornerOf({5, 0}, {f[4], f[21], f[22], f[23]}),
  };
  corners[2].cross = 1;
  corners[3].cross = 1;
  {
    SCOPED_TRACE("no third group holds the opposite fold");
    CornerGroup groups[kMaxCornerGroups];
    FoldPairs pairs;
    ASSERT_EQ(makeGroup5Folds(nullptr, corners, 4, 0, groups, &pairs), 2);
    EXPECT_EQ(groups[0].count, 2);
    EXPECT_EQ(groups[1].count, 2);
    EXPECT_EQ(pairs.count, 0);
  }
  {
    SCOPED_TRACE("corners 4 and 5 hold the opposite fold j");
    CornerGroup groups[kMaxCornerGroups];
    FoldPairs pairs;
    ASSERT_EQ(makeGroup5Folds(nullptr, corners, 6, 0, groups, &pairs), 2);
    // Corners 0, 1 and 4, 5 merged, chained 0, 1, 4 (through the pair x, j), 5.
    EXPECT_EQ(groups[0].count, 4);
    EXPECT_EQ(groups[0].members, (std::array<int32_t, 4>{0, 1, 4, 5}));
    EXPECT_EQ(groups[1].count, 2);
    ASSERT_EQ(pairs.count, 2);
    EXPECT_EQ(pairs.folds[0], x);
    EXPECT_EQ(pairs.folds[1], j);
    EXPECT_EQ(findSharedFold(&pairs, corners[1], corners[4]), x);
    EXPECT_EQ(findSharedFold(nullptr, corners[1], corners[4]), nullptr);
  }
}

TEST(CornerGrouping, LinksAcrossACrossingCornerRecordAPair) {
  Folds f;
  Fold *x = f[0], *j = f[1];
  FoldCorner corners[3] = {cornerOf({0, 0}, {x, f[10], f[11], f[12]}), cornerOf({1, 0}, {x, f[13], j, f[14]}),
                           cornerOf({2, 0}, {j, f[15], f[16], f[17]})};
  corners[1].cross = 1;
  FoldPairs pairs;
  EXPECT_FALSE(linkCornerPair(nullptr, corners, 3, 0, 2));
  EXPECT_TRUE(linkCornerPair(&pairs, corners, 3, 0, 2));
  ASSERT_EQ(pairs.count, 2);
  EXPECT_EQ(pairs.folds[0], x);
  EXPECT_EQ(pairs.folds[1], j);
  EXPECT_TRUE(linkCornerPair(nullptr, corners, 3, 1, 2));  // shares j itself
}

TEST(CornerGrouping, FiveFoldGroupsFollowTheFourFoldOnes) {
  Folds f;
  const FoldCorner corners[2] = {cornerOf({0, 0}, {f[0], f[1], f[2], f[3], f[4]}),
                                 cornerOf({1, 0}, {f[0], f[5], f[6], f[7], f[8]})};
  CornerGroup groups[kMaxCornerGroups];
  groups[2].count = 3;  // left by the four-fold run
  EXPECT_EQ(makeGroup5Folds(nullptr, corners, 2, 3, groups, nullptr), 4);
  EXPECT_EQ(groups[2].count, 3);
  EXPECT_EQ(groups[3].count, 2);
  EXPECT_EQ(groups[3].firstFoldCount, 5);
  EXPECT_EQ(makeGroup5Folds(nullptr, corners, 2, 13, groups, nullptr), 13);
}

TEST(CornerAlignment, TwoCornersTurnTheSharedFoldLastOnTheLastTurn) {
  Folds f;
  Fold* s = f[0];
  const FoldCorner pair[2] = {cornerOf({0, 0}, {f[10], s, f[11], f[12]}),
                              cornerOf({1, 0}, {f[13], f[14], s, f[15]})};
  FoldCorner first[2] = {pair[0], pair[1]}, last[2] = {pair[0], pair[1]};
  alignCornerFolds(nullptr, first, 2, nullptr, false);
  EXPECT_EQ(first[1].folds[0], s);
  EXPECT_EQ(first[0].folds[0], s);
  alignCornerFolds(nullptr, last, 2, nullptr, true);
  EXPECT_EQ(last[1].folds[0], s);
  EXPECT_EQ(last[0].folds[3], s);
  EXPECT_EQ(last[0].folds[0], f[11]);
}

TEST(CornerAlignment, AFiveFoldPairPutsTheNarrowestFoldInTheMiddle) {
  // Two gusset corners (folds at 0, 90, 135, 180, 270 degrees, the
  // diagonal at 135 the narrowest) stored starting from the diagonal.
  testing::CornerDesign d;
  auto gusset = [&](engine::Point2D p) {
    FoldCorner c;
    c.point = p;
    c.foldCount = 5;
    const float order[5] = {135, 180, 270, 0, 90};
    for (size_t i = 0; i < 5; ++i) {
      c.folds[i] = d.ray(p, order[i], 20);
      c.endFlags[i] = static_cast<uint8_t>(i);
    }
    return c;
  };
  FoldCorner corners[2] = {gusset({0, 0}), gusset({100, 0})};
  Fold* shared = corners[0].folds[1];  // corner 0's 180 degree fold
  corners[1].folds[3] = shared;        // standing for corner 1's 0 degree fold
  const FoldCorner stored[2] = {corners[0], corners[1]};
  alignCornerFolds(nullptr, corners, 2, nullptr, false);
  // Each corner turned by three, the end flags with its folds: the diagonal
  // stands at 2. Corner 1 then starts with the fold shared with corner 0;
  // corner 0 is turned once more (its end flags stay) to start with it too.
  EXPECT_EQ(corners[1].folds[2], stored[1].folds[0]);
  EXPECT_EQ(corners[1].folds[0], shared);
  EXPECT_EQ(corners[1].endFlags[2], 0);
  EXPECT_EQ(corners[1].endFlags[0], 3);
  EXPECT_EQ(corners[0].folds[0], shared);
  EXPECT_EQ(corners[0].folds[4], stored[0].folds[0]);
  EXPECT_EQ(corners[0].endFlags[2], 0);
}

}  // namespace corner_grouping_test
}  // namespace
}  // namespace fold
