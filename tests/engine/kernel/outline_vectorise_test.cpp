// Tracing 1-bit pictures into outlines in design coordinates: the smallest
// outline kept, the straight outline of a block, and fitted outlines that
// close and stay within a pixel of the shapes drawn (a disc and a square,
// checked against their own equations).
#include "engine/kernel/outline_vectorise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "platform/status_codes.h"

namespace {
namespace outline_vectorise_test {

using engine::ImageItem;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using Image = engine::ItemPtrOf<ImageItem>;

// A 1-bit picture of the given size whose set pixels answer `inside`
// (column, row), at 100 dpi with the identity placement.
template <typename Inside>
Image bitmap(int width, int height, Inside inside) {
  Image image(engine::newRasterImage(width, height, 1, 100, 2));
  std::vector<uint8_t> row(54000, 0);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) row[static_cast<size_t>(c)] = inside(c, r) ? 1 : 0;
    EXPECT_TRUE(engine::writeImageRowUnpacked(*image->pixels, r, row.data()));
  }
  image->pixels->pixelsValid = true;
  return image;
}

std::vector<const LineItem*> linesOf(const Item* list) {
  std::vector<const LineItem*> out;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = engine::asLine(const_cast<Item*>(item));
    EXPECT_NE(line, nullptr);
    if (line) out.push_back(line);
  }
  return out;
}

// Points along every segment, every `step` of its length.
std::vector<Point2D> sample(const std::vector<const LineItem*>& lines, float step) {
  std::vector<Point2D> out;
  for (const LineItem* line : lines) {
    const float length = line->geometry.length;
    const int n = std::max(1, static_cast<int>(length / step));
    for (int k = 0; k <= n; ++k) {
      Point2D p;
      engine::pointAtDistanceOnSegment(line->geometry, length * static_cast<float>(k) / static_cast<float>(n), p);
      out.push_back(p);
    }
  }
  return out;
}

void expectClosedChain(const std::vector<const LineItem*>& lines) {
  ASSERT_FALSE(lines.empty());
  for (size_t i = 0; i < lines.size(); ++i) {
    const Point2D end = lines[i]->geometry.end, next = lines[(i + 1) % lines.size()]->geometry.start;
    EXPECT_LT(engine::hypotLength(end - next), 0.006f) << "gap after segment " << i;
  }
}

TEST(OutlineVectorise, SmallestOutlineKept) {
  EXPECT_EQ(engine::minimumOutlineSize(300.0f, 8.0f), 94);
  EXPECT_EQ(engine::minimumOutlineSize(100.0f, 1.2f), 12);
  EXPECT_EQ(engine::minimumOutlineSize(100.0f, 0.0f), 0);
  EXPECT_EQ(engine::minimumOutlineSize(600.0f, 1.0f), 24);
}

TEST(OutlineVectorise, UnfittedBlockIsItsPixelSquare) {
  Image image = bitmap(8, 8, [](int c, int r) { return c < 3 && r < 3; });
  platform::StatusWord status;
  Item* list = engine::vectoriseImage(*image, false, false, 0.0f, 0.0f, 0.0f, status);
  const std::vector<const LineItem*> lines = linesOf(list);
  const float q = 0.508f;
  const std::vector<std::vector<float>> want = {{q, -q, q, 0}, {q, 0, 0, 0}, {0, 0, 0, -q}, {0, -q, q, -q}};
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const engine::SegmentGeom& g = lines[i]->geometry;
    EXPECT_NEAR(g.start.x, want[i][0], 1e-5f);
    EXPECT_NEAR(g.start.y, want[i][1], 1e-5f);
    EXPECT_NEAR(g.end.x, want[i][2], 1e-5f);
    EXPECT_NEAR(g.end.y, want[i][3], 1e-5f);
  }
  engine::freeItemList(&list);
  // With the count test on a 3 x 3 block is far below 12 unit steps.
  list = engine::vectoriseImage(*image, false, true, 0.0f, 1.2f, 0.0f, status);
  EXPECT_EQ(list, nullptr);
}

// A disc of radius 20 pixels centred at (30, 30): the boundary through the
// centres of its outermost pixels lies about half a pixel inside the
// circle; every fitted point stays within a pixel (0.254 at 100 dpi) of it,
// and the outline is one closed chain of lines and arcs with arcs among them.
TEST(OutlineVectorise, FittedDiscStaysWithinAPixel) {
  Image image = bitmap(60, 60, [](int c, int r) {
    const float dx = static_cast<float>(c) + 0.5f - 30.0f, dy = static_cast<float>(r) + 0.5f - 30.0f;
    return dx * dx + dy * dy <= 400.0f;
  });
  platform::StatusWord status;
  for (float gap : {0.0f, 0.2f}) {
    Item* list = engine::vectoriseImage(*image, true, true, gap, 1.2f, 0.0f, status);
    const std::vector<const LineItem*> lines = linesOf(list);
    expectClosedChain(lines);
    bool arcs = false;
    for (const LineItem* line : lines) {
      arcs = arcs || !engine::isStraight(line->geometry);
      EXPECT_EQ(line->typeCode, 14);
    }
    EXPECT_TRUE(arcs) << gap;
    const Point2D centre{30.0f * 0.254f - 0.127f, -30.0f * 0.254f + 0.127f};
    for (const Point2D& p : sample(lines, 0.05f))
      EXPECT_NEAR(engine::hypotLength(p - centre), 19.5f * 0.254f, 0.254f) << gap << ": " << p.x << "," << p.y;
    engine::freeItemList(&list);
  }
}

// A square of 30 x 30 pixels: one closed chain whose points lie within a
// pixel of the square through the boundary pixels' centres, corners too.
TEST(OutlineVectorise, FittedSquareKeepsItsSides) {
  Image image = bitmap(50, 50, [](int c, int r) { return c >= 10 && c < 40 && r >= 10 && r < 40; });
  platform::StatusWord status;
  Item* list = engine::vectoriseImage(*image, true, true, 0.0f, 1.2f, 0.0f, status);
  const std::vector<const LineItem*> lines = linesOf(list);
  expectClosedChain(lines);
  const float px = 0.254f, lo = 10.0f * px, hi = 39.0f * px;
  for (const Point2D& p : sample(lines, 0.05f)) {
    const float x = p.x, y = -p.y;
    const float dx = std::min(std::fabs(x - lo), std::fabs(x - hi));
    const float dy = std::min(std::fabs(y - lo), std::fabs(y - hi));
    EXPECT_TRUE(x > lo - px && x < hi + px && y > lo - px && y < hi + px) << x << "," << y;
    EXPECT_LT(std::min(dx, dy), px) << x << "," << y;
  }
  engine::freeItemList(&list);
}

TEST(OutlineVectorise, StatusStopsTheWork) {
  Image image = bitmap(50, 50, [](int c, int r) { return c >= 10 && c < 40 && r >= 10 && r < 40; });
  platform::StatusWord status(status::UILSPA);
  EXPECT_EQ(engine::vectoriseImage(*image, true, true, 0.0f, 1.2f, 0.0f, status), nullptr);
}

// A hardware picture's outline: white pixels above 95 % of all three
// channels, straight lines on line type 14 around the block's pixel centres;
// the threshold picture leaves the registry again.
TEST(OutlineVectorise, HardwarePictureOutline) {
  Image image(engine::newRasterImage(40, 30, (4 << 8) | 24, 100, 2));
  std::vector<uint8_t> row(54000, 0);
  for (int r = 0; r < 30; ++r) {
    std::fill(row.begin(), row.end(), uint8_t{0});
    for (int c = 0; c < 40; ++c)
      if (r >= 5 && r < 25 && c >= 10 && c < 30) row[3 * c] = row[3 * c + 1] = row[3 * c + 2] = 250;
    ASSERT_TRUE(engine::writeImageRowUnpacked(*image->pixels, r, row.data()));
  }
  image->pixels->pixelsValid = true;
  const size_t entries = engine::imageRegistrySize();
  platform::StatusWord status;
  Item* list = engine::traceImageOutline(*image, status);
  EXPECT_TRUE(status.isBlank());
  EXPECT_EQ(engine::imageRegistrySize(), entries);
  const std::vector<const LineItem*> lines = linesOf(list);
  ASSERT_EQ(lines.size(), 4u);
  expectClosedChain(lines);
  for (const LineItem* line : lines) {
    EXPECT_EQ(line->typeCode, 14);
    EXPECT_TRUE(engine::isStraight(line->geometry));
    for (const Point2D p : {line->geometry.start, line->geometry.end}) {
      EXPECT_TRUE(std::fabs(p.x - 10 * 0.254f) < 1e-4f || std::fabs(p.x - 29 * 0.254f) < 1e-4f) << p.x;
      EXPECT_TRUE(std::fabs(p.y + 5 * 0.254f) < 1e-4f || std::fabs(p.y + 24 * 0.254f) < 1e-4f) << p.y;
    }
  }
  engine::freeItemList(&list);
}

}  // namespace outline_vectorise_test
}  // namespace
