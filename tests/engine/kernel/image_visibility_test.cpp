// Which part of a picture lies over a design's region: a picture inside the
// design's outline is wholly visible, one beside it not at all, and one
// across the outline's edge gives the rows and columns over the region.
#include "engine/kernel/image_visibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/base/item.h"
#include "engine/images/image_placement.h"
#include "engine/images/raster_image.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace image_visibility_test {

struct FreeImage {
  void operator()(ImageItem* image) const {
    Item* p = image;
    freeItem(&p);
  }
};

// A 100 x 100 pixel picture at 100 dpi (25.4 mm square) whose top-left
// corner is at (x, y).
std::unique_ptr<ImageItem, FreeImage> pictureAt(float x, float y) {
  std::unique_ptr<ImageItem, FreeImage> image(newRasterImage(100, 100, (4 << 8) | 24, 100, 2));
  image->placement = identityTransform();
  image->placement.ox = x;
  image->placement.oy = y;
  resetImageCorners(*image);
  return image;
}

TEST(ImageVisibility, RowsAndColumnsOverTheDesignsOutline) {
  testing::TreeWorkspace t;
  // The design's outline: the square 0..100.
  ItemTreeNode* design = t.addSection("D", 100);
  t.add(testkit::line({0, 0}, {100, 0}, {.type = 0, .number = 1}), design);
  t.add(testkit::line({100, 0}, {100, 100}, {.type = 0, .number = 2}), design);
  t.add(testkit::line({100, 100}, {0, 100}, {.type = 0, .number = 3}), design);
  t.add(testkit::line({0, 100}, {0, 0}, {.type = 0, .number = 4}), design);
  int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;

  EXPECT_EQ(visibleImageRange(design, *pictureAt(30, 70), r0, c0, r1, c1), kImageWhollyVisible);
  EXPECT_EQ(visibleImageRange(design, *pictureAt(200, 70), r0, c0, r1, c1), kImageNotVisible);

  // Across the right edge at x 100: the picture spans x 87.3..112.7, so
  // about its left half lies over the design.
  ASSERT_EQ(visibleImageRange(design, *pictureAt(100 - 12.7f, 70), r0, c0, r1, c1), kImagePartlyVisible);
  EXPECT_EQ(r0, 0);
  EXPECT_EQ(r1, 100);
  EXPECT_EQ(c0, 0);
  EXPECT_GE(c1, 50);
  EXPECT_LE(c1, 53);  // the last column inside, widened by two
  // Across the bottom edge at y 0: the rows from the top down to it.
  ASSERT_EQ(visibleImageRange(design, *pictureAt(30, 12.7f), r0, c0, r1, c1), kImagePartlyVisible);
  EXPECT_EQ(r0, 0);
  EXPECT_GE(r1, 50);
  EXPECT_LE(r1, 53);
  EXPECT_EQ(c1, 100);
}

}  // namespace image_visibility_test
}  // namespace
}  // namespace engine
