// The recorded crease an item of a fold came from.
#include "fold/creases/crease_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace crease_index {

using engine::Point2D;

class CreaseIndex : public ::testing::Test {
 protected:
  ~CreaseIndex() override {
    for (engine::Item*& item : items_) engine::freeItemList(&item);
  }
  engine::Item* line(Point2D a, Point2D b) {
    items_.push_back(testkit::line(a, b, testkit::kMadeLineType));
    return items_.back();
  }
  void record(Point2D a, Point2D b, int16_t design) {
    RecordedCrease crease;
    crease.copy = line(a, b);
    crease.identity.design = design;
    creases.push_back(crease);
  }
  std::vector<RecordedCrease> creases;

 private:
  std::vector<engine::Item*> items_;
};

// Crease 0 stands for no saved fold, 1 and 2 do; 1 runs along y = 0 from 0
// to 10, 2 along y = 5.
TEST_F(CreaseIndex, AStraightItemTakesTheSavedCreaseItLiesOnOrThatLiesOnIt) {
  record({0, 0}, {10, 0}, 0);
  record({0, 0}, {10, 0}, 1);
  record({0, 5}, {10, 5}, 2);
  int32_t second = 7;
  // The same line: crease 1, the first that stands for a saved fold.
  EXPECT_EQ(creaseIndexOf(creases, line({0, 0}, {10, 0}), &second), 1);
  EXPECT_EQ(second, -1);
  // A stretch of it (within 0.02): the item lies on crease 1.
  EXPECT_EQ(creaseIndexOf(creases, line({2, 0.01f}, {6, 0.01f}), &second), 1);
  // A longer line holding crease 2.
  EXPECT_EQ(creaseIndexOf(creases, line({-3, 5}, {14, 5}), nullptr), 2);
}

// Items that match no saved crease end to end are found by their probes: 3
// along (half way when shorter than 6), then their middle.
TEST_F(CreaseIndex, ProbesFindTheCreasesAStretchRunsOver) {
  record({0, 0}, {10, 0}, 0);  // no saved fold: found only by the probes
  record({4, 0}, {20, 0}, 3);  // overlaps the first from x = 4
  record({0, 8}, {10, 8}, 4);
  int32_t second = 7;
  // The probe 3 along, (5, 0), lies on the first and on the second.
  EXPECT_EQ(creaseIndexOf(creases, line({2, 0}, {12, 0}), &second), 0);
  EXPECT_EQ(second, 1);
  // The first probe, (22, 0), lies beyond every crease; the middle, (17, 0),
  // finds the second.
  EXPECT_EQ(creaseIndexOf(creases, line({25, 0}, {9, 0}), &second), 1);
  EXPECT_EQ(second, -1);
  // A probe within 0.1 of a crease's end does not count.
  EXPECT_EQ(creaseIndexOf(creases, line({-0.1f, 8}, {0.1f, 8}), &second), -1);
  // Nothing near: -1 and the second index -1.
  EXPECT_EQ(creaseIndexOf(creases, line({0, 3}, {10, 3}), &second), -1);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(creaseIndexOf(creases, nullptr, &second), -1);
}

}  // namespace crease_index
}  // namespace fold
