// Board pictures: the length along the flutes and the extent across them
// for each slot, the quarter turn and mirrors that end with the picture's
// box at the origin, and the known and present flags of the slots.
#include "render/textures/board_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/item.h"
#include "engine/images/image_release.h"
#include "fold/model/scene_design.h"

namespace render {
namespace {

struct Picture {
  // A picture of 4 x 2 pixels placed along x: aspect (height / width) 0.5.
  Picture() {
    const std::uint8_t rgb[4 * 2 * 3] = {};
    image = engine::wrapRgbPixels(4, 2, rgb);
  }
  ~Picture() { engine::freeImageItemAndData(image); }
  // Extent of the corners along x and y, and the box's lower left.
  float width() const { return span(&engine::Point2D::x); }
  float height() const { return span(&engine::Point2D::y); }
  float span(float engine::Point2D::*axis) const {
    float lo = image->corners[0].*axis;
    float hi = lo;
    for (const engine::Point2D& p : image->corners) {
      lo = std::min(lo, p.*axis);
      hi = std::max(hi, p.*axis);
    }
    EXPECT_NEAR(lo, 0.0f, 1e-5f);
    return hi - lo;
  }
  engine::ImageItem* image = nullptr;
};

TEST(BoardPictures, LengthAlongAndExtentAcrossTheFlutes) {
  BoardPictureMeasures board;
  board.basePitch = 7.0f;
  board.layerPitches = {8.0f, 6.0f};
  board.outsideFlutes = 2;
  board.insideFlutes = 3;
  struct Case {
    int slot;
    float length;
    float across;  // d
    float along;   // c
  };
  // Outside: d = 2 x 8 (the first layer, no fitted pitch); a length of 0.5
  // takes d x aspect, one of 3 becomes 5, one of 12 stays. Inside: the last
  // layer, d = 3 x 6.
  const Case cases[] = {{kOutsideBoardPicture, 0.5f, 16.0f, 8.0f},
                        {kOutsideBoardPicture, 3.0f, 16.0f, 5.0f},
                        {kOutsideBoardPicture, 12.0f, 16.0f, 12.0f},
                        {kInsideBoardPicture, 0.5f, 18.0f, 9.0f}};
  for (const Case& c : cases) {
    Picture picture;
    board.outsideLength = board.insideLength = c.length;
    EXPECT_FLOAT_EQ(placeBoardImage(board, c.slot, picture.image), c.across) << c.slot << " " << c.length;
    EXPECT_NEAR(picture.width(), c.across, 1e-4f);
    EXPECT_NEAR(picture.height(), c.along, 1e-4f);
    EXPECT_EQ(picture.image->cornerSwitch, 1);
  }
  board.outsidePitch = 4.0f;  // a fitted pitch comes first
  Picture fitted;
  EXPECT_FLOAT_EQ(placeBoardImage(board, kOutsideBoardPicture, fitted.image), 8.0f);
}

TEST(BoardPictures, EdgePicturesAndTurnedFlutes) {
  BoardPictureMeasures board;
  board.basePitch = 7.0f;
  board.edgeLayers = 2;
  Picture edge;
  // No caliper: 1 unit long; 2 layers of pitch 7 across; mirrored in y and
  // moved back to the origin.
  EXPECT_FLOAT_EQ(placeBoardImage(board, kEdgeBoardPicture, edge.image), 14.0f);
  EXPECT_NEAR(edge.width(), 14.0f, 1e-5f);
  EXPECT_NEAR(edge.height(), 1.0f, 1e-5f);
  EXPECT_NEAR(edge.image->corners[0].y, 1.0f, 1e-5f);  // the lower left corner went up

  board.layerPitches = {8.0f};
  board.outsideFlutes = 2;
  board.outsideLength = 12.0f;
  board.fluteDirection = 2;
  Picture turned;
  placeBoardImage(board, kOutsideBoardPicture, turned.image);
  EXPECT_NEAR(turned.width(), 12.0f, 1e-4f);  // the quarter turn swaps the sides
  EXPECT_NEAR(turned.height(), 16.0f, 1e-4f);
  EXPECT_EQ(placeBoardImage(board, 4, turned.image), 0.0f);
}

TEST(BoardPictures, SlotFlagsRecordKnownAndPresentOnTheMaster) {
  fold::SceneDesign master;
  fold::SceneDesign copy;
  copy.masterDesign = &master;
  setBoardImageFlag(&copy, kInsideBoardPicture, true);
  EXPECT_EQ(master.imageSideFlags, 0x22u);
  setBoardImageFlag(&copy, kEdgeBoardPicture, false);
  EXPECT_EQ(master.imageSideFlags, 0x62u);
  master.imageSideFlags |= 0x300;
  setBoardImageFlag(&master, kInsideBoardPicture, false);  // absent: bits above 7 go
  EXPECT_EQ(master.imageSideFlags, 0x60u);
  EXPECT_EQ(copy.imageSideFlags, 0u);
}

}  // namespace
}  // namespace render
