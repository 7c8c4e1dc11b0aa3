// VECTORise and SMOOTH through command text on a written design: the
// refusals that leave the design as it was, a picture that holds only its
// stored bytes traced once its pixels are decoded, a range too small for
// the smoothed lines, and sections smoothed in place.
#include "engine/item_commands/vectorise_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "item_fixture.h"

namespace engine {
namespace {
namespace vectorise_commands_test {

using VectoriseTest = ItemCommandTest;

// A 40 x 30 grey picture at 100 dpi with a white 20 x 10 block, kept as its
// stored (JPEG) bytes only (as a design restores it), as item 20.00 of the top section.
void addStoredPicture(EngineContext& workspace, ItemTreeNode* section) {
  ImageItem* image = newRasterImage(40, 30, 8, 100, 2);
  ASSERT_NE(image, nullptr);
  std::vector<uint8_t> row(54000, 0);
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 40; ++c) row[static_cast<size_t>(c)] = (r >= 10 && r < 20 && c >= 10 && c < 30) ? 255 : 0;
    ASSERT_TRUE(writeImageRowUnpacked(*image->pixels, r, row.data()));
  }
  image->pixels->pixelsValid = true;
  ASSERT_TRUE(ensureStoredImageDataDefault(*image));
  ASSERT_GT(image->pixels->storedSize, 0);
  image->pixels->pixels.clear();
  image->pixels->pixelsValid = false;
  image->number = 2000;
  insertItemInSection(&workspace, image, section, nullptr);
}

TEST_F(VectoriseTest, RefusalsLeaveTheDesignAsItWas) {
  load(sample());
  const std::vector<int> before = numbers(top());
  EXPECT_EQ(run("VECTORise 1"), "UILDAT");
  EXPECT_EQ(run("VECTORise 10"), "UILDAT");  // a plain section
  EXPECT_EQ(run("VECTORise"), "UIDMIS");
  EXPECT_EQ(run("VECTORise 9"), "UILNEX");
  EXPECT_EQ(numbers(top()), before);
}

TEST_F(VectoriseTest, StoredPictureIsDecodedAndTraced) {
  load(sample());
  addStoredPicture(workspace, top());
  ASSERT_EQ(run("VECTORise 20 ARC"), "");
  ItemTreeNode* output = child("VEC100");
  ASSERT_NE(output, nullptr);
  ItemTreeNode* chain = child("L1", output);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->record->sectionClass, 1000);
  EXPECT_EQ(child("L2", output), nullptr);
  // One closed chain on line type 14 and pen 0 around the block (pixel
  // centres 10..29 by 10..19, 0.254 a pixel, y downwards).
  std::vector<const LineItem*> lines;
  forEachItemBelow(chain, [&](const Item* item) {
    if (item->kind == ItemKind::Line) lines.push_back(static_cast<const LineItem*>(item));
  });
  ASSERT_FALSE(lines.empty());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]->typeCode, 14);
    EXPECT_EQ(lines[i]->pen, 0);
    const Point2D end = lines[i]->geometry.end, next = lines[(i + 1) % lines.size()]->geometry.start;
    EXPECT_LT(std::fabs(end.x - next.x) + std::fabs(end.y - next.y), 0.01f);
    for (const Point2D p : {lines[i]->geometry.start, lines[i]->geometry.end}) {
      EXPECT_GT(p.x, 9.0f * 0.254f);
      EXPECT_LT(p.x, 30.0f * 0.254f);
      EXPECT_LT(p.y, -9.0f * 0.254f);
      EXPECT_GT(p.y, -20.0f * 0.254f);
    }
  }
}

// Two lines at a right angle, 20.00 and 20.01: nothing to smooth, and no
// room for two numbers between them, so the range keeps its lines.
TEST_F(VectoriseTest, RangeTooSmallKeepsItsLines) {
  load(sample());
  LineItem* a = makeLine({0, 20}, {10, 20});
  LineItem* b = makeLine({10, 20}, {10, 30});
  a->number = 2000;
  b->number = 2001;
  insertItemInSection(&workspace, a, top(), nullptr);
  insertItemInSection(&workspace, b, top(), nullptr);
  ASSERT_EQ(run("SET LAST = 20.01"), "");
  EXPECT_EQ(run("SMOOTH 20..LAST"), "UILSPA");
  ASSERT_NE(lineAt(top(), 2000), nullptr);
  ASSERT_NE(lineAt(top(), 2001), nullptr);
  EXPECT_FLOAT_EQ(lineAt(top(), 2001)->geometry.end.y, 30.0f);
  // Texts and other items of a range are left alone; a range of none changes nothing.
  EXPECT_EQ(run("SMOOTH 10..12"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 1000, 1100, 1200, 2000, 2001}));
}

// 36 chords of a half circle of radius 10 smooth into fewer lines and arcs
// in their range, numbered from its first number.
TEST_F(VectoriseTest, ChordsOfAHalfCircleSmoothIntoTheirRange) {
  load(sample());
  for (int k = 0; k < 36; ++k) {
    const float a0 = 3.14159265f * k / 36, a1 = 3.14159265f * (k + 1) / 36;
    LineItem* line = makeLine({50 + 10 * std::cos(a0), 10 * std::sin(a0)}, {50 + 10 * std::cos(a1), 10 * std::sin(a1)});
    line->number = static_cast<int16_t>(3000 + 100 * k);
    insertItemInSection(&workspace, line, top(), nullptr);
  }
  ASSERT_EQ(run("SMOOTH 30..65 GAP 0.5"), "");
  std::vector<const LineItem*> lines;
  for (int n : numbers(top()))
    if (n >= 3000) lines.push_back(lineAt(top(), n));
  ASSERT_GE(lines.size(), 1u);
  EXPECT_LT(lines.size(), 36u);
  EXPECT_EQ(lines.front()->number, 3000);
  float total = 0.0f;
  for (const LineItem* line : lines) {
    ASSERT_NE(line, nullptr);
    total += line->geometry.length;
    // Every end stays on the circle.
    EXPECT_NEAR(std::hypot(line->geometry.end.x - 50, line->geometry.end.y), 10.0f, 0.05f);
  }
  EXPECT_NEAR(total, 10.0f * 3.14159265f, 0.2f);
}

// Without a list every section of the view's section that holds items is
// smoothed in place: its lines stay, its text goes.
TEST_F(VectoriseTest, SectionsSmoothInPlaceAndLoseTheirOtherItems) {
  load(sample());
  TextItem* text = newItemOf<TextItem>();
  text->number = 200;
  insertItemInSection(&workspace, text, child("C"), nullptr);
  ASSERT_EQ(numbers(child("C")).size(), 2u);
  ASSERT_EQ(run("SMOOTH"), "");
  const std::vector<int> kept = numbers(child("C"));
  ASSERT_EQ(kept.size(), 1u);
  const LineItem* line = lineAt(child("C"), kept[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->geometry.start.y, 8.0f);
  EXPECT_EQ(numbers(child("A")).size(), 2u);
}

}  // namespace vectorise_commands_test
}  // namespace
}  // namespace engine
