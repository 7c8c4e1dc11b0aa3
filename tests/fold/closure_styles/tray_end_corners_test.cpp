// A gusseted tray laid flat, built as fold records: the base 100 x 60 with
// its four base folds, and at each base corner the two wall folds running
// on past the corner and the gusset diagonal between them. The corners are
// found, ordered round their points, grouped into one closure of four and
// turned to follow the ring, each step checked against the layout.
#include <gtest/gtest.h>

#include <array>

#include "engine/base/tolerances.h"
#include "fold/closure_styles/fold_corners.h"
#include "tests/fold/corner_fixture.h"

namespace fold {
namespace {
namespace tray_end_corners_test {

using engine::Point2D;

struct TrayEnd {
  testing::CornerDesign d{0.5f};
  // Base folds A-B, B-C, C-D, D-A of the base corners.
  const Point2D corner[4] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
  Fold* base[4];
  TrayEnd() {
    for (int k = 0; k < 4; ++k) base[k] = d.add(corner[k], corner[(k + 1) % 4]);
    // Outside each corner: the base folds run on (extensions) and the
    // gusset diagonal halves the quarter between them.
    const float outward[4] = {225, 315, 45, 135};
    for (int k = 0; k < 4; ++k) {
      d.ray(corner[k], outward[k] - 45, 30);
      d.ray(corner[k], outward[k], 42, true);
      d.ray(corner[k], outward[k] + 45, 30);
    }
  }
};

TEST(TrayEndCorners, FourGussetCornersMakeOneClosure) {
  TrayEnd tray;
  FoldCorner four[kMaxFoldCorners], five[kMaxFoldCorners];
  int32_t fourCount = -1, fiveCount = -1, shortCount = 0;
  Fold* shortFolds[24] = {};
  collectFoldCorners(tray.d.design, four, five, &fourCount, &fiveCount, 24, shortFolds, &shortCount);
  EXPECT_EQ(fourCount, 0);
  ASSERT_EQ(fiveCount, 4);
  // Found from the base folds in order: A and B from A-B, then C, then D.
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(five[k].point.x, tray.corner[k].x, engine::kPointToleranceD);
    EXPECT_NEAR(five[k].point.y, tray.corner[k].y, engine::kPointToleranceD);
    EXPECT_EQ(five[k].foldCount, 5);
  }

  // At A the folds by direction: A-B (0), D-A (90, ending at A), the
  // extension of A-B (180), the diagonal (225, ending at A), the extension
  // of D-A (270).
  sortCornerFolds(five, 4);
  EXPECT_EQ(five[0].folds[0], tray.base[0]);
  EXPECT_EQ(five[0].folds[1], tray.base[3]);
  EXPECT_EQ(five[0].endFlags, (std::array<uint8_t, 5>{0, 1, 0, 1, 0}));
  EXPECT_EQ(five[0].cross, 0);

  CornerGroup groups[kMaxCornerGroups];
  ASSERT_EQ(makeGroup5Folds(tray.d.design, five, 4, 0, groups, nullptr), 1);
  EXPECT_EQ(groups[0].count, 4);
  EXPECT_EQ(groups[0].firstFoldCount, 5);
  EXPECT_EQ(groups[0].members, (std::array<int32_t, 4>{0, 1, 2, 3}));

  // Round the ring each corner starts with the base fold it shares with the
  // corner before it: B with A-B, C with B-C, D with C-D, A with D-A.
  FoldCorner ring[4] = {five[0], five[1], five[2], five[3]};
  alignCornerFolds(tray.d.design, ring, 4, nullptr, false);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(ring[(k + 1) % 4].folds[0], tray.base[k]) << k;

  // The gusset angle test reads the corner's folds from fold 0: with the
  // base fold shared with the next corner first (A: A-B, extension,
  // diagonal, extension, D-A) the gusset lies at folds 1 to 3.
  FoldCorner a = five[0];
  const std::array<Fold*, 5> byDirection = a.folds;
  a.folds = {byDirection[0], byDirection[4], byDirection[3], byDirection[2], byDirection[1]};
  EXPECT_TRUE(checkGussetCornerAngles(tray.d.design, &a, 1));
  EXPECT_FALSE(checkGussetCornerAngles(tray.d.design, &five[0], 1));
}

}  // namespace tray_end_corners_test
}  // namespace
}  // namespace fold
