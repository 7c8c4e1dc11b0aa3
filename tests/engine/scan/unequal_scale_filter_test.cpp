// The unequal-scale node of an item scan carries the transform's stretch
// factors, larger first, and the arc-piece tolerance.
#include "engine/scan/unequal_scale_filter.h"

#include <gtest/gtest.h>

namespace engine {
namespace {
namespace unequal_scale_filter_test {

TEST(UnequalScaleFilter, NodeCarriesKindFactorsAndTolerance) {
  Transform2D t;
  t.a = 0.5f;
  t.d = 4.0f;
  ScanFilterNode* node = unequalScaleFilter(t);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->kind, -4);
  EXPECT_FLOAT_EQ(node->scaleLarger, 4.0f);
  EXPECT_FLOAT_EQ(node->scaleSmaller, 0.5f);
  EXPECT_FLOAT_EQ(node->arcTolerance, 0.254f);
  releaseToFreeList(&node);
  EXPECT_EQ(node, nullptr);
}

}  // namespace unequal_scale_filter_test
}  // namespace
}  // namespace engine
