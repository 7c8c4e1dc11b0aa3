// Inserting a crease position among the ones held: kept in order, and once
// for positions closer than 0.005.
#include "engine/layouts/cumulative_positions.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {
namespace cumulative_positions_test {

TEST(CumulativePositions, InsertSortedDistinct) {
  const struct {
    std::vector<float> held;
    float x;
    std::vector<float> result;
  } cases[] = {
      {{}, 30.0f, {30.0f}},
      {{0.0f, 100.0f}, 30.0f, {0.0f, 30.0f, 100.0f}},
      {{0.0f, 30.0f}, 30.004f, {0.0f, 30.0f}},   // two creases 0.004 apart: one position
      {{0.0f, 30.0f}, 29.996f, {0.0f, 30.0f}},
      {{0.0f, 30.0f}, 30.006f, {0.0f, 30.0f, 30.006f}},
      {{10.0f, 30.0f}, -5.0f, {-5.0f, 10.0f, 30.0f}},
      {{10.0f, 30.0f}, 40.0f, {10.0f, 30.0f, 40.0f}},
  };
  for (const auto& c : cases) {
    std::vector<float> positions = c.held;
    insertSortedDistinct(c.x, positions);
    EXPECT_EQ(positions, c.result) << c.x;
  }
}

}  // namespace cumulative_positions_test
}  // namespace
}  // namespace engine
