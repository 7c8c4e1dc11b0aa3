// The board's surface pattern tiled into "BOARD": the grid from the whole
// tile at or below the box (checked by covering the box), the back side's
// shift, a stretched single tile, the 30,000-copy sub-sections, the torn
// edges after the tiles, and an empty, boxless "BOARD" with nothing to lay.
#include "fold/board/board_pattern.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace board_pattern_test {

using engine::BoundingBox;

class BoardPattern : public ::testing::Test {
 protected:
  void SetUp() override {
    section = engine::newNamedSectionNode("D1");
    pattern = picture(10, 4);
  }
  void TearDown() override {
    engine::freeItemTree(&section);
    engine::freeImageItemAndData(pattern);
    if (design.tornEdgeImage) engine::freeImageItemAndData(design.tornEdgeImage);
    design.tornEdgeImage = nullptr;
    freeFoldList(&design.folds);
  }
  static engine::ImageItem* picture(float w, float h) {
    const std::vector<std::uint8_t> grey(2 * 2 * 3, 90);
    engine::ImageItem* p = engine::wrapRgbPixels(2, 2, grey.data());
    p->corners = {engine::Point2D{0, 0}, engine::Point2D{w, 0}, engine::Point2D{0, h}, engine::Point2D{w, h}};
    engine::placementFromCorners(*p);
    return p;
  }
  // The boxes of the copies in a sub-section, in number order.
  static std::vector<BoundingBox> tiles(engine::ItemTreeNode* sub) {
    std::vector<BoundingBox> out;
    engine::forEachEntry(sub, [&](const engine::SectionEntry& entry) {
      if (!entry.item) return;
      BoundingBox b;
      engine::itemBox(entry.item, &b);
      out.push_back(b);
    });
    return out;
  }

  engine::EngineContext ws{engine::engineServices()};
  SceneDesign design;
  engine::ItemTreeNode* section = nullptr;
  engine::ImageItem* pattern = nullptr;
};

TEST_F(BoardPattern, GridStartsAtTheWholeTileBelowANegativeBoxAndCoversIt) {
  const BoundingBox box{-5, 25, -3, 8};
  engine::ItemTreeNode* board = tileBoardPattern(&ws, section, &design, 0, 2, box, pattern, false);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board, engine::findSectionNode(section, kBoardPatternSection));
  engine::ItemTreeNode* b1 = engine::findSectionNode(board, 1);
  ASSERT_NE(b1, nullptr);
  const std::vector<BoundingBox> got = tiles(b1);
  // x from -10 in steps of 10 (4 columns to pass 25), y from -4 in steps
  // of 4 (4 rows to pass 8): 16 copies, row by row.
  ASSERT_EQ(got.size(), 16u);
  EXPECT_NEAR(got[0].xmin, -10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(got[0].ymin, -4.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(got[0].xmax, -10.0f + 10.001f, testkit::kComputedTolerance) << "scaled by 1.0001";
  EXPECT_NEAR(got[1].xmin, 0.0f, testkit::kComputedTolerance) << "columns first";
  EXPECT_NEAR(got[4].ymin, 0.0f, testkit::kComputedTolerance);
  // Every point of the box lies on some tile.
  for (float x = box.xmin; x <= box.xmax; x += 0.5f)
    for (float y = box.ymin; y <= box.ymax; y += 0.5f) {
      bool covered = false;
      for (const BoundingBox& t : got) covered = covered || (x >= t.xmin && x <= t.xmax && y >= t.ymin && y <= t.ymax);
      EXPECT_TRUE(covered) << x << "," << y;
    }
  EXPECT_FLOAT_EQ(board->box.xmin, box.xmin);
  EXPECT_FLOAT_EQ(board->box.ymax, box.ymax);
  // The pattern is copied, not taken.
  EXPECT_EQ(pattern->next, nullptr);
  EXPECT_FLOAT_EQ(pattern->corners[3].x, 10.0f);
}

TEST_F(BoardPattern, BackSideShiftsByHalfATileOverTheDivisor) {
  design.patternShiftDivisor = 2;
  struct Case {
    int side;
    std::int16_t alongX;
    float x0, y0;
  };
  // Box 0..20 x 0..8: the back side moves the start by 0.5 x 10 / 2 in x
  // (or 0.5 x 4 / 2 in y), then steps back a whole tile below the box.
  for (const Case& c : {Case{0, 1, 0.0f, 0.0f}, Case{1, 1, -7.5f, 0.0f}, Case{1, 0, 0.0f, -3.0f}}) {
    design.patternShiftAlongX = c.alongX;
    engine::ItemTreeNode* board = tileBoardPattern(&ws, section, &design, c.side, 2, {0, 20, 0, 8}, pattern, false);
    ASSERT_NE(board, nullptr);
    const std::vector<BoundingBox> got = tiles(engine::findSectionNode(board, 1));
    ASSERT_FALSE(got.empty());
    EXPECT_NEAR(got[0].xmin, c.x0, testkit::kComputedTolerance) << c.side << c.alongX;
    EXPECT_NEAR(got[0].ymin, c.y0, testkit::kComputedTolerance) << c.side << c.alongX;
  }
}

TEST_F(BoardPattern, KindFourStretchesOneTileAndDoublesItOnTheBack) {
  const BoundingBox box{0, 50, 0, 20};
  engine::ItemTreeNode* board = tileBoardPattern(&ws, section, &design, 0, 4, box, pattern, false);
  std::vector<BoundingBox> got = tiles(engine::findSectionNode(board, 1));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].ymax, 20.0f * 1.0001f, testkit::kChainedTolerance) << "4 high stretched to the box";
  EXPECT_NEAR(got[0].xmax, 10.0f * 1.0001f, testkit::kChainedTolerance);

  design.patternShiftDivisor = 2;
  design.patternShiftAlongX = 1;
  board = tileBoardPattern(&ws, section, &design, 1, 4, box, pattern, false);
  got = tiles(engine::findSectionNode(board, 1));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].xmin, -12.5f, testkit::kChainedTolerance);
  EXPECT_NEAR(got[1].xmin, -12.5f + 50.0f, testkit::kChainedTolerance) << "stepped by the box's width";
}

TEST_F(BoardPattern, MoreThan30000CopiesOpenASecondSubSection) {
  engine::ImageItem* small = picture(1, 1);
  // 302 columns (0..301) by 100 rows (0..99): 30,200 copies.
  engine::ItemTreeNode* board = tileBoardPattern(&ws, section, &design, 0, 2, {0, 301, 0, 99}, small, false);
  engine::freeImageItemAndData(small);
  ASSERT_NE(board, nullptr);
  engine::ItemTreeNode* b1 = engine::findSectionNode(board, 1);
  engine::ItemTreeNode* b2 = engine::findSectionNode(board, 2);
  ASSERT_NE(b1, nullptr);
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(engine::lookupSection(&ws, board, "B2"), b2);
  EXPECT_EQ(engine::countEntriesBetween(b1, 1, 32767), 30000);
  EXPECT_EQ(engine::countEntriesBetween(b2, 1, 32767), 200);
  EXPECT_EQ(engine::lastEntryNumber(b2), 200) << "numbered from 1 in each";
}

TEST_F(BoardPattern, NothingToLayLeavesAnEmptyBoxlessBoard) {
  // A "BOARD" holding an old tile is emptied and reused.
  engine::ItemTreeNode* old = engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD", 5, section);
  engine::Item* stale = engine::makeLine({0, 0}, {1, 1});
  stale->number = 100;
  engine::insertItemInSection(&ws, stale, old, nullptr);
  engine::ItemTreeNode* board = tileBoardPattern(&ws, section, &design, 0, 2, {0, 10, 0, 10}, nullptr, true);
  EXPECT_EQ(board, old);
  EXPECT_EQ(engine::lastEntryNumber(board), 0);
  EXPECT_GT(board->box.xmin, board->box.xmax) << "no box";
  // Kind 9 makes a new one at 0.91.
  engine::ItemTreeNode* fresh = tileBoardPattern(&ws, section, &design, 0, 9, {0, 10, 0, 10}, nullptr, false);
  EXPECT_EQ(fresh, engine::findSectionNode(section, kNewBoardPatternSection));
  // Entry 0.05 taken by an item: no board.
  engine::ItemTreeNode* other = engine::newNamedSectionNode("D2");
  engine::Item* item = engine::makeLine({0, 0}, {1, 0});
  item->number = 5;
  engine::insertItemInSection(&ws, item, other, nullptr);
  EXPECT_EQ(tileBoardPattern(&ws, other, &design, 0, 2, {0, 10, 0, 10}, pattern, false), nullptr);
  engine::freeItemTree(&other);
}

TEST_F(BoardPattern, TornEdgesFollowTheLastCopy) {
  // A printed outside with a torn-liner fold across the box.
  design.imageSideFlags = 1;
  design.facesPlaced = 1;
  design.caliper = 4.0f / 1.5707964f;
  design.tornEdgeImage = picture(4, 4);
  Fold* fold = newFold();
  design.folds = fold;
  fold->start = {5, 5};
  fold->end = {15, 5};
  fold->lineItems = engine::makeLine(fold->start, fold->end);
  fold->lineItems->typeCode = 108;
  engine::ItemTreeNode* board = tileBoardPattern(&ws, section, &design, 0, 2, {0, 20, 0, 8}, pattern, true);
  ASSERT_NE(board, nullptr);
  // 3 columns by 3 rows of copies, the torn edges as entry 10.
  EXPECT_EQ(engine::lastEntryNumber(engine::findSectionNode(board, 1)), 9);
  engine::ItemTreeNode* edges = engine::findSectionNode(board, 10);
  ASSERT_NE(edges, nullptr);
  EXPECT_EQ(engine::lookupSection(&ws, board, "REBOARD"), edges);
  EXPECT_GT(engine::lastEntryNumber(edges), 0);
  // Not asked for: no torn edges.
  board = tileBoardPattern(&ws, section, &design, 0, 2, {0, 20, 0, 8}, pattern, false);
  EXPECT_EQ(engine::lookupSection(&ws, board, "REBOARD"), nullptr);
}

}  // namespace board_pattern_test
}  // namespace
}  // namespace fold
