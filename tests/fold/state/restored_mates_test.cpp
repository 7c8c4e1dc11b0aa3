// The glue path a glue mate gets from its element chain.
#include "fold/state/restored_mates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace restored_mates_test {

using engine::Item;
using engine::Point2D;

class GluePath : public ::testing::Test {
 protected:
  void SetUp() override {
    face = newFace();
    face->outline = testkit::square(-20, -20, 40, false, testkit::kMadeLineType);
    mate = newMate();
    mate->kind = 2;
    mate->face = face;
  }
  void TearDown() override {
    freeMate(&mate);
    engine::freeItemList(&face->outline);
    freeFace(&face);
  }
  Face* face = nullptr;
  Mate* mate = nullptr;
};

// A quarter arc of radius 10 about the face's middle, then a line of no
// length: every group starts on the arc and runs the mate's width towards
// the middle, one group per piece and one at the end; the line adds none.
TEST_F(GluePath, ArcsArePiecedAndEachGroupRunsAcrossTowardsTheMiddle) {
  engine::LineItem* arc = engine::makeLine({10, 0}, {0, 10});
  engine::segmentFromSweep({10, 0}, {0, 10}, 1.5707963f, &arc->geometry);
  mate->items = arc;
  engine::appendItem(&mate->items, engine::makeLine({0, 10}, {0, 10}));
  mate->width = 3.0f;
  ASSERT_TRUE(prepareGlueMate(nullptr, nullptr, mate));
  ASSERT_GE(mate->pathCount, 12);  // at least two pieces
  ASSERT_EQ(mate->pathCount % 4, 0);
  for (int g = 0; g < mate->pathCount / 4; ++g) {
    const Point2D* p = mate->path + 4 * g;
    EXPECT_NEAR(std::hypot(p[0].x, p[0].y), 10, engine::kPointToleranceD) << g;
    // Across a chord, towards the middle: the far point lies nearer it by
    // about the width (the chord's normal leans at most half a piece).
    const float inward = std::hypot(p[0].x, p[0].y) - std::hypot(p[3].x, p[3].y);
    EXPECT_GT(inward, 2.9f) << g;
    EXPECT_LE(inward, 3.0f + 1e-4f) << g;
    EXPECT_NEAR(std::hypot(p[3].x - p[0].x, p[3].y - p[0].y), 3, testkit::kComputedTolerance) << g;
    EXPECT_NEAR(std::hypot(p[1].x - p[0].x, p[1].y - p[0].y), 1, testkit::kComputedTolerance) << g;
  }
  const Point2D* last = mate->path + mate->pathCount - 4;
  EXPECT_NEAR(last[0].x, 0, engine::kPointToleranceD);
  EXPECT_NEAR(last[0].y, 10, engine::kPointToleranceD);
}

// Mates that are no glue mates, or lack a face or a chain, keep no path;
// a path already there is dropped.
TEST_F(GluePath, OnlyGlueMatesWithAFaceAndAChainGetAPath) {
  // Its normal points away from the middle and is turned round; the mate
  // has no width of its own.
  mate->items = engine::makeLine({10, -15}, {-10, -15});
  ASSERT_TRUE(prepareGlueMate(nullptr, nullptr, mate));
  ASSERT_EQ(mate->pathCount, 8);
  EXPECT_NEAR(mate->path[3].x, 10, testkit::kRoundingTolerance);
  EXPECT_NEAR(mate->path[3].y, -13.2f, testkit::kRoundingTolerance);
  EXPECT_NEAR(mate->path[7].x, -10, testkit::kRoundingTolerance);
  mate->kind = 3;
  EXPECT_FALSE(prepareGlueMate(nullptr, nullptr, mate));
  EXPECT_EQ(mate->pathCount, 0);
  EXPECT_EQ(mate->path, nullptr);
  mate->kind = 2;
  mate->face = nullptr;
  EXPECT_FALSE(prepareGlueMate(nullptr, nullptr, mate));
  mate->face = face;
  engine::freeItemList(&mate->items);
  EXPECT_FALSE(prepareGlueMate(nullptr, nullptr, mate));
  EXPECT_EQ(mate->pathCount, 0);
}

}  // namespace restored_mates_test
}  // namespace
}  // namespace fold
