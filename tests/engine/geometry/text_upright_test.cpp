#include "engine/geometry/text_upright.h"

#include <gtest/gtest.h>

#include "engine/geometry/points.h"

namespace engine {
namespace {
namespace text_upright_test {

TEST(TextUpright, TurnedTextsFlipTheirJustification) {
  struct Case {
    float angle;
    int16_t justification;
    float size, width, height;
    int16_t newJustification;
    float newAngle;
  };
  const Case cases[] = {
      {kHalfTurn, 0, 1, 10, 1, 8, 0},      // half turn: upright again
      {-kHalfTurn, 6, 1, 10, 1, 2, 0},
      {2.0f, 0, 1, 10, 1, 8, 2.0f},        // beyond a quarter turn: only the anchor moves
      {1.0f, 0, 1, 10, 1, 0, 1.0f},        // readable as it is
      {1.0f, 4, 12, 10, 1, 4, 0},          // centred and larger than width - height
      {1.0f, 4, 5, 10, 1, 4, 1.0f},
  };
  for (const Case& c : cases) {
    TextPlacement block;
    block.angle = c.angle;
    block.size = c.size;
    block.width = c.width;
    block.height = c.height;
    int16_t j = c.justification;
    uprightTextBlock(block, j);
    EXPECT_EQ(j, c.newJustification) << c.angle;
    EXPECT_EQ(block.angle, c.newAngle) << c.angle;
  }
}

}  // namespace text_upright_test
}  // namespace
}  // namespace engine
