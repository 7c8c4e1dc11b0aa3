// The torn liner picture tiled along torn-liner folds: whole tiles straight
// in the section, cut tiles in clip groups, the grid from the whole tile at
// or below the band, the band reaching beyond a fold between two faces,
// the side's line type, and nothing without a fold or a picture.
#include "fold/board/reboard_section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "testkit/icode_writer.h"
#include "testkit/scratch_folder.h"

namespace fold {
namespace {
namespace reboard_section_test {

class Reboard : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::uint8_t> grey(4 * 4 * 3, 90);
    design.tornEdgeImage = engine::wrapRgbPixels(4, 4, grey.data());
    design.tornEdgeImage->corners = {engine::Point2D{0, 0}, engine::Point2D{4, 0}, engine::Point2D{0, 4},
                                     engine::Point2D{4, 4}};
    design.caliper = 4.0f / 1.5707964f;  // a band 4 to either side
    fold = newFold();
    design.folds = fold;
    fold->start = {5, 20};
    fold->end = {45, 20};
    fold->lineItems = engine::makeLine(fold->start, fold->end);
    fold->lineItems->typeCode = 108;
  }
  void TearDown() override {
    engine::freeItemTree(&section);
    freeFoldList(&design.folds);
    engine::freeImageItemAndData(design.tornEdgeImage);
    design.tornEdgeImage = nullptr;
  }
  // The pieces: whole tiles (pictures straight in the section) and clip
  // groups, with the x of each picture's left edge in number order.
  struct Pieces {
    int whole = 0;
    int clipped = 0;
    std::vector<float> left;
  };
  Pieces pieces() const {
    Pieces p;
    engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
      const engine::ImageItem* picture = nullptr;
      if (entry.section) {
        ++p.clipped;
        EXPECT_EQ(entry.section->record->sectionClass, kReboardClipGroupClass);
        picture = engine::asImage(engine::findItem(entry.section, 200));
      } else {
        ++p.whole;
        picture = engine::asImage(entry.item);
      }
      if (picture) p.left.push_back(picture->corners[0].x);
    });
    return p;
  }
  engine::EngineContext ws{engine::engineServices()};
  SceneDesign design;
  Fold* fold = nullptr;
  engine::ItemTreeNode* section = nullptr;
};

// The band x 5..45, y 16..24 over tiles of 4: columns from 4 (5..8 and
// 44..45 cut), two rows (16..20, 20..24); the row at 24 only touches it.
TEST_F(Reboard, WholeTilesGoStraightInAndCutTilesGetAClipOutline) {
  section = makeReboardSection(&ws, &design, 0, {0, 100, 0, 100});
  ASSERT_NE(section, nullptr);
  const Pieces p = pieces();
  EXPECT_EQ(p.whole, 18);
  EXPECT_EQ(p.clipped, 4);
  ASSERT_EQ(p.left.size(), 22u);
  EXPECT_FLOAT_EQ(p.left[0], 4.0f);
  EXPECT_FLOAT_EQ(p.left[10], 44.0f);
  // The first cut tile: its clip outline is the band's piece 5..8 x 16..20.
  engine::ItemTreeNode* first = engine::findSectionNode(section, 1);
  ASSERT_NE(first, nullptr);
  engine::ItemTreeNode* clip = engine::findSectionNode(first, 100);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->record->sectionClass, kReboardClipClass);
  engine::BoundingBox box;
  int lines = 0;
  engine::forEachItemBelow(clip, [&](engine::Item* item) {
    ++lines;
    EXPECT_EQ(item->typeCode, kReboardClipLineType);
  });
  box = clip->box;
  EXPECT_EQ(lines, 4);
  EXPECT_NEAR(box.xmin, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.xmax, 8.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymin, 16.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymax, 20.0f, testkit::kComputedTolerance);

  // Clipped to a box: only what lies in 0..20.
  engine::freeItemTree(&section);
  section = makeReboardSection(&ws, &design, 0, {0, 20, 0, 100});
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(pieces().whole, 6);  // 8..12, 12..16, 16..20 in both rows
}

TEST_F(Reboard, AFoldBetweenTwoFacesReachesBeyondItsEndsAndTheGridStartsBelow) {
  Face* a = newFace();
  Face* b = newFace();
  fold->nearFace = a;
  fold->farFace = b;
  section = makeReboardSection(&ws, &design, 0, {-100, 100, 0, 100});
  ASSERT_NE(section, nullptr);
  const Pieces p = pieces();
  ASSERT_FALSE(p.left.empty());
  EXPECT_FLOAT_EQ(p.left[0], -4.0f) << "the band from -3: the tile at or below it";
  EXPECT_FLOAT_EQ(p.left.back(), 52.0f) << "to 53";
  fold->nearFace = fold->farFace = nullptr;
  Face* faces = a;
  a->nextFace = b;
  freeFaceList(&faces);
}

TEST_F(Reboard, OnlyTheSidesTornLinerFoldsWithAPicture) {
  struct Case {
    const char* what;
    std::int16_t lineType;
    int side;
    std::uint8_t boardSide;
    bool made;
  } const cases[] = {
      {"printed side, 108", 108, 0, 0, true},
      {"other side, 109", 109, 1, 0, true},
      {"109 is not the printed side's", 109, 0, 0, false},
      {"shown from its other side: 109 on the printed side", 109, 0, 1, true},
      {"a plain crease", 2, 0, 0, false},
  };
  for (const Case& c : cases) {
    fold->lineItems->typeCode = c.lineType;
    design.boardSide = c.boardSide;
    section = makeReboardSection(&ws, &design, c.side, {0, 100, 0, 100});
    EXPECT_EQ(section != nullptr, c.made) << c.what;
    engine::freeItemTree(&section);
  }
  design.boardSide = 0;
  fold->lineItems->typeCode = 108;
  EXPECT_EQ(makeReboardSection(&ws, &design, 0, {60, 100, 60, 100}), nullptr) << "the box misses the band";
  engine::ImageItem* picture = design.tornEdgeImage;
  design.tornEdgeImage = nullptr;
  EXPECT_EQ(makeReboardSection(&ws, &design, 0, {0, 100, 0, 100}), nullptr) << "no picture";
  design.tornEdgeImage = picture;
}

// The picture beside the design's file, 8 x 4 pixels: placed 24 x 12 from
// the origin; no file, no picture.
TEST(TornLinerPicture, IsReadBesideTheDesignsFileAndPlaced24Wide) {
  const std::filesystem::path dir = testkit::testScratchFolder("zrz-torn-");
  SceneDesign design;
  design.fileName = (dir / "carton.x3q").string();
  EXPECT_EQ(loadTornTopImage(nullptr, &design), nullptr);
  const std::vector<std::uint8_t> rgb(8 * 4 * 3, 120);
  engine::ImageItem* source = engine::wrapRgbPixels(8, 4, rgb.data());
  std::vector<std::uint8_t> png;
  platform::StatusWord status;
  ASSERT_TRUE(engine::encodePngImage(png, *source, status));
  engine::freeImageItemAndData(source);
  ASSERT_TRUE(testkit::writeFileBytes((dir / kTornLinerPictureFile).string(), png));
  engine::ImageItem* picture = loadTornTopImage(nullptr, &design);
  ASSERT_NE(picture, nullptr);
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (const engine::Point2D& c : picture->corners) {
    xmin = std::min(xmin, c.x);
    xmax = std::max(xmax, c.x);
    ymin = std::min(ymin, c.y);
    ymax = std::max(ymax, c.y);
  }
  EXPECT_FLOAT_EQ(xmin, 0.0f);
  EXPECT_FLOAT_EQ(ymin, 0.0f);
  EXPECT_FLOAT_EQ(xmax, 24.0f);
  EXPECT_FLOAT_EQ(ymax, 12.0f);
  engine::freeImageItemAndData(picture);
  std::filesystem::remove_all(dir);
}

}  // namespace reboard_section_test
}  // namespace
}  // namespace fold
