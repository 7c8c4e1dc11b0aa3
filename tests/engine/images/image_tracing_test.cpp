// Reducing pictures to two levels and tracing the regions of their levels
// into closed polygons: the thresholds of the level percentages and of the
// automatic level, the channel selections, and the polygons' names, classes,
// corner lines and the perimeter below which they are dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/images/boundary_trace.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_threshold.h"
#include "engine/images/raster_image.h"

namespace {
namespace image_tracing_test {

using engine::ImageItem;
using Image = engine::ItemPtrOf<ImageItem>;

// A picture from its unpacked rows (one sample a byte; three for 24 bits).
Image picture(int width, const std::vector<std::vector<uint8_t>>& rows, int depthWord) {
  // The depth word carries the bits per pixel in its low byte and, where given, the colour model
  // in the next: (4 << 8) | 24 is model 4 with 24 bits. The picture's height is the number of
  // rows.
  Image image(engine::newRasterImage(width, static_cast<int>(rows.size()), depthWord, 100, 2));
  for (size_t r = 0; r < rows.size(); ++r) {
    std::vector<uint8_t> row = rows[r];
    // The row writer gets a bare pointer without a length, so each row is padded with zeros to a
    // size far beyond what these pictures need.
    row.resize(54000, 0);
    EXPECT_TRUE(engine::writeImageRowUnpacked(*image->pixels, static_cast<int>(r), row.data()));
  }
  // Set last, once every row is in place.
  image->pixels->pixelsValid = true;
  return image;
}

// Gives one byte per pixel, unpacked whatever the stored depth. The cut to the width suits
// pictures with one sample a pixel, not 24-bit ones.
std::vector<uint8_t> samplesOf(const ImageItem& image, int row) {
  std::vector<uint8_t> out(54000, 0);
  EXPECT_TRUE(engine::readImageRowUnpacked(*image.pixels, row, out.data()));
  out.resize(static_cast<size_t>(image.pixels->width));
  return out;
}

// Frees a reduced picture that no registry entry holds: first the pixel data, then the item's
// reference to it, then the item. The caller's pointer is dead afterwards and has to be reassigned
// before further use.
void release(ImageItem* reduced) {
  engine::freeImageData(*reduced->pixels);
  reduced->pixels.reset();
  engine::Item* item = reduced;
  engine::freeItem(&item);
}

TEST(ImageThreshold, LevelsAndTheAutomaticThreshold) {
  std::vector<uint8_t> grey;
  // Tens from 10 to 200 put the middle level at (10 + 200) / 2 = 105. The added 105 and 106 lie on
  // both sides of the cut without moving it.
  for (int v = 10; v <= 200; v += 10) grey.push_back(static_cast<uint8_t>(v));
  grey.push_back(105);
  grey.push_back(106);
  Image eight = picture(static_cast<int>(grey.size()), {grey}, 8);
  EXPECT_EQ(engine::imageMidLevel(*eight, 0), 105);
  // 95 % of 255 is 242.25, and the fraction is dropped.
  EXPECT_EQ(engine::thresholdForLevel(*eight, 0, 95.0f), 242);
  // A level of 0 asks for the automatic threshold, here the middle level 105. Only samples above
  // it become 1, so 105 gives 0 and 106 gives 1.
  ImageItem* reduced = engine::thresholdImage(*eight, 0, 0.0f, false);
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->pixels->bitsPerPixel, 1);
  EXPECT_EQ(reduced->pixels->colourModel, 0);
  // 22 samples at one bit each take (22 + 7) / 8 = 3 bytes, with no padding to 4.
  EXPECT_EQ(reduced->pixels->bytesPerRow, (static_cast<int>(grey.size()) + 7) / 8);
  EXPECT_EQ(engine::sharedEntry(*reduced), nullptr);
  const std::vector<uint8_t> bits = samplesOf(*reduced, 0);
  for (size_t i = 0; i < grey.size(); ++i) EXPECT_EQ(bits[i], grey[i] > 105 ? 1 : 0) << int(grey[i]);
  release(reduced);

  Image rgb = picture(2, {{10, 20, 30, 200, 210, 220}}, (4 << 8) | 24);
  // Selection 0 sums the three channels, so the full scale is 765, and 95 % of it is 726.75, cut
  // to 726.
  EXPECT_EQ(engine::thresholdForLevel(*rgb, 0, 95.0f), 726);
  EXPECT_EQ(engine::thresholdForLevel(*rgb, 5, 50.0f), 255);   // 510 for selections above 3
  EXPECT_EQ(engine::thresholdForLevel(*rgb, 9, 50.0f), 255);   // red alone, factor 510
  EXPECT_EQ(engine::thresholdForLevel(*rgb, 2, 50.0f), 127);   // 255 for one channel
  EXPECT_EQ(engine::thresholdForLevel(*rgb, -1, 50.0f), 127);

  Image one = picture(4, {{1, 0, 1, 1}}, 1);
  // One bit has a full scale of 1: half of it is cut to 0, a set bit is above 0, and the picture
  // comes back unchanged.
  EXPECT_EQ(engine::thresholdForLevel(*one, 0, 50.0f), 0);
  reduced = engine::thresholdImage(*one, 0, 50.0f, false);
  EXPECT_EQ(samplesOf(*reduced, 0), (std::vector<uint8_t>{1, 0, 1, 1}));
  release(reduced);

  // Palette indices, not palette colours: factor 15 (50 % gives 7).
  Image palette = picture(3, {{3, 7, 8}}, (6 << 8) | 4);
  EXPECT_EQ(engine::thresholdForLevel(*palette, 0, 50.0f), 7);
  reduced = engine::thresholdImage(*palette, 0, 50.0f, false);
  // Index 7 equals the threshold and therefore falls to 0; index 8 is the first to become 1.
  EXPECT_EQ(samplesOf(*reduced, 0), (std::vector<uint8_t>{0, 0, 1}));
  release(reduced);
}

TEST(ImageThreshold, ChannelSelectionsTestTheirBytes) {
  // Green runs 0..100, red and blue stay 255.
  Image rgb = picture(3, {{255, 0, 255, 255, 60, 255, 255, 100, 255}}, (4 << 8) | 24);
  // The middle of 0 and 100 is 50, so the greens 0, 60 and 100 give 0, 1 and 1. Had red or blue
  // been counted, the constant 255 would have moved the level.
  EXPECT_EQ(engine::imageMidLevel(*rgb, 2), 50);
  ImageItem* reduced = engine::thresholdImage(*rgb, 2, 0.0f, false);
  EXPECT_EQ(samplesOf(*reduced, 0), (std::vector<uint8_t>{0, 1, 1}));
  release(reduced);
  // Green alone is 60, so each sum tells whether green was counted: 570 is all three channels, 315
  // is green with one other, 510 is red with blue. Red and blue share the value 255, so the table
  // cannot tell those two apart.
  const struct { int channels; int value; } cases[] = {
      {0, 255 + 60 + 255}, {1, 255}, {2, 60}, {3, 255}, {4, 60 + 255}, {5, 510}, {6, 315}, {7, 255}};
  // With a single pixel the lowest and the highest value coincide, and the middle level is the
  // selected sum itself.
  Image single = picture(1, {{255, 60, 255}}, (4 << 8) | 24);
  for (const auto& c : cases) EXPECT_EQ(engine::imageMidLevel(*single, c.channels), c.value) << c.channels;
}

TEST(ImageThreshold, RegisteredResultHasAnEntry) {
  Image eight = picture(2, {{0, 200}}, 8);
  const size_t before = engine::imageRegistrySize();
  ImageItem* reduced = engine::thresholdImage(*eight, 0, 0.0f, true);
  ASSERT_NE(engine::sharedEntry(*reduced), nullptr);
  EXPECT_EQ(engine::imageRegistrySize(), before + 1);
  // The entry leaves the registry first and the item's mark is cleared, so the item no longer
  // claims a use of an entry that is gone when release() frees it.
  engine::removeImageEntry(*engine::sharedEntry(*reduced));
  reduced->holdsEntryUse = 0;
  release(reduced);
  EXPECT_EQ(engine::imageRegistrySize(), before);
}

// The traced output of a 1-bit picture given as text rows ('#' set).
struct Polygon {
  // Ten characters, padded with blanks on the right.
  std::string name;
  // 1000 plus the level of the traced region: 1000 for a hole of level 0, 1001 for set pixels.
  int sectionClass = 0;
  std::vector<std::vector<float>> lines;  // x1, y1, x2, y2
};

// Turns the text into a 1-bit picture, scans it and copies each polygon out of the item lists. The
// first row sets the width, so rows must not be empty and the others should be as long.
std::vector<Polygon> trace(const std::vector<std::string>& rows) {
  std::vector<std::vector<uint8_t>> samples;
  for (const std::string& r : rows) {
    std::vector<uint8_t> row;
    for (char c : r) row.push_back(c == '#' ? 1 : 0);
    samples.push_back(row);
  }
  Image image = picture(static_cast<int>(rows[0].size()), samples, 1);
  engine::TracerState state;
  std::vector<Polygon> out;
  engine::scanImageBoundaries(
      *image->pixels, state,
      [&](engine::Item* batch) {
        // A batch is a linked list in which a section item comes before the line items of its
        // polygon; out.back() relies on that order.
        for (engine::Item* item = batch; item; item = item->next) {
          if (const engine::SectionItem* s = engine::asSection(item)) {
            out.push_back(Polygon{std::string(s->name.begin(), s->name.end()), s->typeCode, {}});
          } else if (const engine::LineItem* l = engine::asLine(item)) {
            EXPECT_EQ(l->typeCode, 0);
            EXPECT_EQ(l->number, 0);
            out.back().lines.push_back({l->geometry.start.x, l->geometry.start.y, l->geometry.end.x, l->geometry.end.y});
          }
        }
        // The callback owns the batch. Names and coordinates have been copied by now, so nothing
        // in out refers to the freed items.
        engine::freeItemList(&batch);
      },
      [] { return false; });
  return out;
}

using Lines = std::vector<std::vector<float>>;

TEST(BoundaryTrace, BlocksRingsAndDroppedSmallOutlines) {
  // Corners are pixel positions, with y falling from 0 at the top row, so the 3 x 3 block spans x
  // 0 to 2 and y 0 to -2. Three lines are listed; the closing side from (0, -2) back to (2, -2) is
  // left out.
  std::vector<Polygon> p = trace({"###.", "###.", "###.", "...."});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].name, "A0        ");
  EXPECT_EQ(p[0].sectionClass, 1001);
  EXPECT_EQ(p[0].lines, (Lines{{2, -2, 2, 0}, {2, 0, 0, 0}, {0, 0, 0, -2}}));

  // Perimeters 3 and 4 go, exactly 5 stays (its number is the next free one).
  EXPECT_TRUE(trace({"##", "##"}).empty());
  // The closing side does not count: a 3 x 2 block measures 1 + 2 + 1 = 4, while the 4 x 2 block
  // below reaches 1 + 3 + 1 = 5 and is kept.
  EXPECT_TRUE(trace({"###", "###"}).empty());
  p = trace({"##....####", "##....####"});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].name, "A0        ");
  EXPECT_EQ(p[0].lines, (Lines{{9, -1, 9, 0}, {9, 0, 6, 0}, {6, 0, 6, -1}}));

  // The hole closes first.
  p = trace({"###", "#.#", "###"});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].name, "A0        ");
  EXPECT_EQ(p[0].sectionClass, 1000);
  // The outline of the single empty pixel at (1, -1) runs through its four set neighbours. Here
  // all four sides are slanting and all are listed.
  EXPECT_EQ(p[0].lines, (Lines{{1, -2, 0, -1}, {0, -1, 1, 0}, {1, 0, 2, -1}, {2, -1, 1, -2}}));
  EXPECT_EQ(p[1].name, "A1        ");
  EXPECT_EQ(p[1].sectionClass, 1001);

  // Level 0 that reaches the picture's edge is background and gives no polygon, unlike the
  // enclosed hole above.
  EXPECT_TRUE(trace({"....", "...."}).empty());
}

TEST(BoundaryTrace, CornerNeighboursAndStaircases) {
  // Two blocks meeting only at a corner are one region.
  std::vector<Polygon> p = trace({"###...", "###...", "###...", "...###", "...###", "...###"});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].sectionClass, 1001);
  // Steps that all go right and down make one line.
  p = trace({"###########", ".##########", "..#########", "...########", "....#######", ".....######"});
  ASSERT_EQ(p.size(), 1u);
  // The left edge moves one pixel right in each row, and its five steps merge into the single line
  // from (0, 0) to (5, -5).
  EXPECT_EQ(p[0].lines, (Lines{{10, -5, 10, 0}, {10, 0, 0, 0}, {0, 0, 5, -5}}));
  // Two levels of a 2-bit picture are traced apart.
  Image two = picture(8, {{1, 1, 1, 0, 2, 2, 2, 2}, {1, 1, 1, 0, 2, 2, 2, 2}, {1, 1, 1, 0, 2, 2, 2, 2}}, 2);
  engine::TracerState state;
  std::vector<int> classes;
  engine::scanImageBoundaries(
      *two->pixels, state,
      [&](engine::Item* batch) {
        for (engine::Item* item = batch; item; item = item->next)
          if (item->kind == engine::ItemKind::Section) classes.push_back(item->typeCode);
        engine::freeItemList(&batch);
      },
      [] { return false; });
  // Sorted because only the classes matter here, not which region closes first. The empty column
  // between the blocks touches the edge and adds no 1000.
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<int>{1001, 1002}));
}

}  // namespace image_tracing_test
}  // namespace
