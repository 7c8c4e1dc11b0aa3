// The edges picture's size rule, the visible pieces of a path found from
// the pixels of its colour, and the section tree the pieces go into.
#include "render/drawing/edges_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace edges_bitmap_test {

// Tests the steps that turn a picture of coloured edges into line sections: choosing the picture
// size, cutting a path into its visible pieces, and filing those pieces in a section tree. Picture
// stands in for the drawn image: run paints it, pixelsOf gathers one colour's pixels, and lookup
// answers for single pixels. Lines holds the path, and visiblePathPieces takes all of these and
// returns new items, which spans reads and frees. The tree test passes the same root and counters
// to successive calls, because numbering carries on from one path to the next.
TEST(EdgesPictureSize, TheLongerSideBecomesThePictureSide) {
  struct Case {
    std::int32_t w, h, side, width, height;
  } cases[] = {
      {1200, 600, 2400, 2400, 1200},
      {600, 1000, 2400, 1440, 2400},
      // 1442.4 is cut to 1440, the height following: 1440 / 1442.4 x 2400.
      {601, 1000, 2400, 1440, 2396},
      {1000, 1000, 2400, 2400, 2400},
      {601, 1000, 800, 480, 800},  // 480.8 gives 480, a multiple of 4: no cut
      {0, 600, 2400, 0, 0},
      {600, 0, 2400, 0, 0},
      {1, 100000, 2400, 0, 0},
  };
  // The first row scales by 2400 / 1200 = 2. In the last, the width would be 1 x 2400 / 100000 =
  // 0.024, which is cut to 0, and then the height is 0 too, as it is for an input side of 0.
  for (const Case& c : cases) {
    const EdgesPictureSize size = edgesPictureSize(c.w, c.h, c.side);
    EXPECT_EQ(size.width, c.width) << c.w << " x " << c.h;
    EXPECT_EQ(size.height, c.height) << c.w << " x " << c.h;
  }
}

// A picture of 100 x 40 pixels, white, with runs of colour numbers drawn on
// row 20.
struct Picture {
  // Row by row: pixel (x, y) is at y * 100 + x. 0xFFFFFF is the white that counts as nothing
  // drawn.
  std::vector<std::int32_t> colours = std::vector<std::int32_t>(100 * 40, 0xFFFFFF);
  // Both ends are included, so run(10, 89, 7) paints 80 pixels. A later run overwrites an earlier
  // one, which is how the tests hide part of an edge.
  void run(std::int32_t from, std::int32_t to, std::int32_t colour) {
    for (std::int32_t x = from; x <= to; ++x) colours[20 * 100 + x] = colour;
  }
  // The result is a copy taken at the time of the call, so paint every run first; pixels covered
  // by another colour are left out.
  std::vector<PathPixel> pixelsOf(std::int32_t colour) const {
    std::vector<PathPixel> pixels;
    for (std::int32_t i = 0; i < 100 * 40; ++i)
      if (colours[i] == colour) pixels.push_back({i % 100, i / 100});
    return pixels;
  }
  // The returned function refers to this picture, so it sees later changes to colours and must not
  // outlive it. Outside the picture it answers -1, which matches no colour used here.
  PixelColour lookup() const {
    return [this](std::int32_t x, std::int32_t y) {
      return x < 0 || y < 0 || x >= 100 || y >= 40 ? -1 : colours[y * 100 + x];
    };
  }
};

// The same items are kept twice: owned frees them at the end, and view offers them as the const
// pointers that visiblePathPieces takes.
struct Lines {
  std::vector<engine::Item*> owned;
  std::vector<const engine::Item*> view;
  void add(float x0, float y0, float x1, float y1) {
    owned.push_back(engine::makeLineXY(x0, y0, x1, y1));
    view.push_back(owned.back());
  }
  ~Lines() {
    for (engine::Item*& item : owned) engine::freeItem(&item);
  }
};

// The start and end x of each piece's lines.
std::vector<std::pair<float, float>> spans(std::vector<engine::Item*>& pieces) {
  std::vector<std::pair<float, float>> out;
  // Each piece must be a line, and it is freed once its ends are copied, so a set of pieces can be
  // read only once.
  for (engine::Item*& item : pieces) {
    const engine::LineItem* line = engine::asLine(item);
    out.push_back({line->geometry.start.x, line->geometry.end.x});
    engine::freeItem(&item);
  }
  return out;
}

TEST(VisiblePathPieces, AnEdgeHiddenInItsMiddleGivesTwoPieces) {
  Lines path;
  // y = 20.5 runs through the centres of the pixels in row 20.
  path.add(10.0f, 20.5f, 90.0f, 20.5f);
  Picture picture;
  picture.run(10, 89, 7);
  picture.run(40, 59, 9);  // another path drawn over the middle
  std::vector<engine::Item*> pieces = visiblePathPieces(path.view, picture.pixelsOf(7), 7, picture.lookup());
  const auto got = spans(pieces);
  ASSERT_EQ(got.size(), 2u);
  // Colour 7 is left on pixels 10 to 39 and 60 to 89. At the hidden part the pieces end on pixel
  // centres, 39.5 and 60.5, while the outer ends keep the line's own 10 and 90 instead of moving
  // to 10.5 and 89.5.
  EXPECT_NEAR(got[0].first, 10.0f, 0.01f);
  EXPECT_NEAR(got[0].second, 39.5f, 0.01f);
  EXPECT_NEAR(got[1].first, 60.5f, 0.01f);
  EXPECT_NEAR(got[1].second, 90.0f, 0.01f);
}

TEST(VisiblePathPieces, AShortGapOfWhiteOnlyKeepsOnePiece) {
  Lines path;
  path.add(10.0f, 20.5f, 90.0f, 20.5f);
  Picture picture;
  picture.run(10, 44, 7);
  // Pixels 45 to 52 stay white between the two runs.
  picture.run(53, 89, 7);  // 8 pixels left white
  std::vector<engine::Item*> pieces = visiblePathPieces(path.view, picture.pixelsOf(7), 7, picture.lookup());
  const auto got = spans(pieces);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].first, 10.0f, 0.01f);
  EXPECT_NEAR(got[0].second, 90.0f, 0.01f);

  // The same gap with something else beside the line is real.
  picture.colours[21 * 100 + 48] = 3;
  // Pixel (48, 21) lies just below the gap, so the gap may now be a real covering and the path
  // splits. The earlier pieces were already freed by spans, so the vector can be reused.
  pieces = visiblePathPieces(path.view, picture.pixelsOf(7), 7, picture.lookup());
  EXPECT_EQ(spans(pieces).size(), 2u);
}

TEST(VisiblePathPieces, ShortLinesAreTakenWholeOnlyWithEnoughPixels) {
  struct Case {
    float length;
    std::int32_t pixels;
    std::size_t pieces;
  } cases[] = {
      {3.0f, 1, 1}, {4.0f, 1, 0},  // too long for one pixel; the walk starts and ends on it
      {4.0f, 2, 1}, {5.0f, 2, 1}, {3.0f, 0, 0},
  };
  for (const Case& c : cases) {
    Lines path;
    path.add(10.0f, 20.5f, 10.0f + c.length, 20.5f);
    Picture picture;
    // With a count of 0 nothing is painted and pixelsOf returns an empty list, the case that must
    // give no piece.
    if (c.pixels > 0) picture.run(10, 10 + c.pixels - 1, 7);
    std::vector<engine::Item*> pieces =
        visiblePathPieces(path.view, picture.pixelsOf(7), 7, picture.lookup());
    const auto got = spans(pieces);
    EXPECT_EQ(got.size(), c.pieces) << c.length << " long, " << c.pixels << " pixels";
    if (got.size() == 1) {
      EXPECT_NEAR(got[0].second - got[0].first, c.length, testkit::kComputedTolerance) << "the whole line";
    }
  }
}

TEST(VisiblePathPieces, PixelsAwayFromThePathAreNotIts) {
  Lines path;
  path.add(10.0f, 10.5f, 90.0f, 10.5f);  // ten rows above the pixels
  Picture picture;
  picture.run(10, 89, 7);
  // The colour matches, but distance from the line rules the pixels out.
  std::vector<engine::Item*> pieces = visiblePathPieces(path.view, picture.pixelsOf(7), 7, picture.lookup());
  EXPECT_TRUE(pieces.empty());
}

// Section names are a fixed number of characters filled up with blanks, so the name is cut at the
// first blank.
std::string nameOf(const engine::ItemTreeNode* section) {
  std::string name(section->record->name.data(), engine::kSectionNameLength);
  return name.substr(0, name.find(' '));
}

TEST(VisiblePaths, EachPathIsASectionOfNumberedLinesUnderGroups) {
  engine::ItemTreeNode* root = nullptr;
  std::int32_t groups = 0, sections = 0;
  // Starting from an empty root and zero counters, this one call has to create the root, the first
  // group and the first section.
  addVisiblePath(&root, &groups, &sections, {engine::makeLineXY(0, 0, 1, 0), engine::makeLineXY(1, 0, 2, 0)});
  addVisiblePath(&root, &groups, &sections, {engine::makeLineXY(5, 5, 6, 6)});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(nameOf(root), "L");
  engine::ItemTreeNode* group = engine::findSectionNode(root, 1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(nameOf(group), "L1");
  engine::ItemTreeNode* first = engine::findSectionNode(group, 1);
  engine::ItemTreeNode* second = engine::findSectionNode(group, 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(nameOf(first), "D1");
  EXPECT_EQ(nameOf(second), "D2");
  // Items are numbered in hundredths, and each section starts again at 100.
  EXPECT_NE(engine::findItem(first, 100), nullptr) << "item 1.00";
  EXPECT_NE(engine::findItem(first, 101), nullptr) << "item 1.01";
  EXPECT_NE(engine::findItem(second, 100), nullptr);

  // A full group: the next path starts the group "L2" again at "D1".
  sections = kEdgesSectionsPerGroup;
  // The tree holds only two sections at this point; the call goes by the counter, which was set to
  // the limit by hand.
  addVisiblePath(&root, &groups, &sections, {engine::makeLineXY(0, 0, 3, 0)});
  engine::ItemTreeNode* next = engine::findSectionNode(root, 2);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(nameOf(next), "L2");
  ASSERT_NE(engine::findSectionNode(next, 1), nullptr);
  EXPECT_EQ(nameOf(engine::findSectionNode(next, 1)), "D1");
  engine::freeItemTree(&root);
}

TEST(EdgePathList, DeletingFreesEveryPathAndEmptiesTheSlot) {
  fold::EdgePath* list = nullptr;
  for (int i = 0; i < 3; ++i) {
    auto* path = new fold::EdgePath();
    path->number = i + 1;
    auto* node = new fold::EdgePathNode();
    node->screenLine = engine::makeLineXY(0, 0, 1, 1);
    path->first = node;
    path->nodeCount = 1;
    // Each path is put in front, so the list runs 3, 2, 1. Each has one node with its own line,
    // giving the call three levels to free.
    path->next = list;
    list = path;
  }
  deletepathlist(&list);
  EXPECT_EQ(list, nullptr);
  deletepathlist(&list);  // an empty slot changes nothing
  EXPECT_EQ(list, nullptr);
}

}  // namespace edges_bitmap_test
}  // namespace
}  // namespace render
