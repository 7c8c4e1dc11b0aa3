// Board pictures: the length along the flutes and the extent across them
// for each slot, the quarter turn and mirrors that end with the picture's
// box at the origin, and the known and present flags of the slots.
#include "render/textures/board_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/layers/board_record.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "render/designs/drawing_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"

namespace render {
namespace {
namespace board_pictures_test {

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
    EXPECT_NEAR(lo, 0.0f, testkit::kRoundingTolerance);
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
    EXPECT_NEAR(picture.width(), c.across, testkit::kComputedTolerance);
    EXPECT_NEAR(picture.height(), c.along, testkit::kComputedTolerance);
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
  EXPECT_NEAR(edge.width(), 14.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(edge.height(), 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(edge.image->corners[0].y, 1.0f, testkit::kRoundingTolerance);  // the lower left corner went up

  board.layerPitches = {8.0f};
  board.outsideFlutes = 2;
  board.outsideLength = 12.0f;
  board.fluteDirection = 2;
  Picture turned;
  placeBoardImage(board, kOutsideBoardPicture, turned.image);
  EXPECT_NEAR(turned.width(), 12.0f, testkit::kComputedTolerance);  // the quarter turn swaps the sides
  EXPECT_NEAR(turned.height(), 16.0f, testkit::kComputedTolerance);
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

// A scene of one master design (section "D1" with "FACE1" and "OUTSIDE"
// below it) and a copy of it, and picture files made by Pillow.
class BoardPictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-board-");
    imagetest::runPillow(dir,
                         "Image.new('RGB', (4, 2), (200, 10, 30)).save('red.png')\n"
                         "Image.new('RGB', (2, 6), (0, 0, 255)).save('blue.png')\n");
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    fold::newScene3D(&ws.scene3d);
    master = fold::newDesign3D();
    copy = fold::newDesign3D();
    copy->masterDesign = master;
    master->nextDesign = copy;
    // The scene's sections as the folded model keeps them: "UNFOLDED" with
    // "D1" for the master; the copy draws from the master's.
    engine::ItemTreeNode* unfolded =
        engine::defineSection(engine::newNamedSectionNode("UNFOLDED"), "UNFOLDED", 10, ws.root);
    master->section = engine::defineSection(engine::newNamedSectionNode("D1"), "D1", 10, unfolded);
    engine::ItemTreeNode* face =
        engine::defineSection(engine::newNamedSectionNode("FACE1"), "FACE1", 10, master->section);
    engine::ItemTreeNode* outside =
        engine::defineSection(engine::newNamedSectionNode("OUTSIDE"), "OUTSIDE", 100, face);
    // The face's outline gives the design's section its extent (an empty
    // section would be bound again from the scene's).
    engine::LineItem* edge = engine::makeLine({0.0f, 0.0f}, {10.0f, 0.0f});
    edge->number = 101;
    engine::insertItemInSection(&ws, edge, outside, nullptr);
    for (fold::SceneDesign* d : {master, copy}) {
      d->faces = fold::newFace();
      d->faces->faceSection = reinterpret_cast<engine::ItemTreeNode*>(0x10);  // stale until bound again
    }
    master->caliper = 4.0f;
    master->fluteLayers = {{8.0f, 3.2f}};
    master->basePitch = 8.0f;
    master->printImages.onpValue = 2;
    master->printImages.oimhValue = 12.0f;
    master->printImages.enpValue = 3;
    fold::sceneOf(&ws)->designs = master;
  }
  void TearDown() override {
    if (engine::ItemTreeNode* board = boardSection(&ws, master)) {
      for (int slot = 1; slot <= 3; ++slot) {
        engine::Item* item = engine::detachItem(board, boardPictureNumber(slot));
        if (item) engine::releaseImageItems(&item);
      }
    }
    fold::sceneOf(&ws)->designs = nullptr;
    fold::freeDesignList(master, fold::kFreeDesignsOnly);
    engine::freeScene3D(&ws.scene3d);
    std::filesystem::remove_all(dir);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  engine::ImageItem* slotItem(int slot) {
    engine::ItemTreeNode* board = boardSection(&ws, master);
    return board ? engine::asImage(engine::findItem(board, boardPictureNumber(slot))) : nullptr;
  }

  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  std::filesystem::path dir;
  fold::SceneDesign* master = nullptr;
  fold::SceneDesign* copy = nullptr;
};

TEST_F(BoardPictureFiles, APictureIsInstalledInTheBoardSectionOfTheMasterAndTheFacesAreBoundAgain) {
  EXPECT_EQ(boardSection(&ws, master), nullptr);
  ASSERT_EQ(setBoardImage(&ws, copy, kOutsideBoardPicture, path("red.png")), 1);
  engine::ItemTreeNode* board = boardSection(&ws, master);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->firstNumber, kBoardSectionNumber);
  engine::ImageItem* picture = slotItem(kOutsideBoardPicture);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(getBoardImageState(copy, kOutsideBoardPicture), 1);
  EXPECT_EQ(master->imageSideFlags, 0x11u);
  // Placed from the master's board: 2 flutes of the fitted pitch (no faces
  // to fit to: the layer's 8) across, 12 along, mirrored for the outside.
  EXPECT_FLOAT_EQ(master->outsidePitch, 8.0f);
  float xmax = 0.0f, ymax = 0.0f;
  for (const engine::Point2D& p : picture->corners) xmax = std::max(xmax, p.x), ymax = std::max(ymax, p.y);
  EXPECT_NEAR(xmax, 16.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(ymax, 12.0f, testkit::kComputedTolerance);
  engine::ItemTreeNode* faceSection = engine::lookupSection(&ws, master->section, "FACE1");
  EXPECT_EQ(master->faces->faceSection, faceSection);
  EXPECT_EQ(copy->faces->faceSection, faceSection);

  // The same picture again keeps the one item; another replaces it.
  EXPECT_EQ(setBoardImage(&ws, master, kOutsideBoardPicture, path("red.png")), 1);
  EXPECT_EQ(slotItem(kOutsideBoardPicture), picture);
  ASSERT_EQ(setBoardImage(&ws, master, kOutsideBoardPicture, path("blue.png")), 1);
  ASSERT_NE(slotItem(kOutsideBoardPicture), nullptr);
  EXPECT_EQ(slotItem(kOutsideBoardPicture)->pixels->height, 6);
  EXPECT_EQ(findBoardImage(&ws, copy, kOutsideBoardPicture), slotItem(kOutsideBoardPicture));

  // Cleared: the slot is known and absent.
  EXPECT_EQ(setBoardImage(&ws, master, kOutsideBoardPicture, ""), 0);
  EXPECT_EQ(slotItem(kOutsideBoardPicture), nullptr);
  EXPECT_EQ(getBoardImageState(master, kOutsideBoardPicture), 0);
}

TEST_F(BoardPictureFiles, EdgePictureHeightsReachEveryDesignOfTheMaster) {
  ASSERT_EQ(setBoardImage(&ws, master, kEdgeBoardPicture, path("blue.png")), 1);
  EXPECT_FLOAT_EQ(master->edgePictureHeight, 3 * 8.0f);  // 3 layers of the base pitch
  EXPECT_FLOAT_EQ(copy->edgePictureHeight, 3 * 8.0f);
  EXPECT_EQ(master->imageSideFlags, 0x44u);
}

TEST_F(BoardPictureFiles, UnreadableFilesAndEmptySlotsChangeNothingButTheRecordedState) {
  EXPECT_EQ(getBoardImageState(master, kInsideBoardPicture), 2);
  EXPECT_NE(setBoardImage(&ws, master, kInsideBoardPicture, path("missing.png")), 1);
  EXPECT_EQ(setBoardImage(&ws, master, kInsideBoardPicture, path("notes.txt")), 14);
  EXPECT_EQ(boardSection(&ws, master), nullptr);
  EXPECT_EQ(master->imageSideFlags, 0u);
  EXPECT_EQ(setBoardImage(&ws, master, kInsideBoardPicture, ""), 0);  // nothing to clear
  EXPECT_EQ(boardSection(&ws, master), nullptr);
  EXPECT_EQ(getBoardImageState(master, kInsideBoardPicture), 0);
  // An unknown slot is looked up once and recorded.
  EXPECT_EQ(findBoardImage(&ws, master, kEdgeBoardPicture), nullptr);
  EXPECT_EQ(getBoardImageState(master, kEdgeBoardPicture), 0);
}

// The pictures the design's board names are installed slot by slot; a
// name that is no file fails the load, the others still go in.
TEST_F(BoardPictureFiles, TheBoardsNamedPicturesAreLoadedIntoTheirSlots) {
  engine::BoardRecord board;
  board.code = "B1";
  board.description = "White board";
  board.caliper = 4.0f;
  board.outsideImage = path("red.png");
  board.insideImage = path("missing.png");
  board.edgeImage = path("blue.png");
  engine::setPartBoard(&ws, nullptr, 0, board);
  EXPECT_EQ(loadBoardTextures(&ws, master), 0);
  EXPECT_NE(slotItem(kOutsideBoardPicture), nullptr);
  EXPECT_EQ(slotItem(kInsideBoardPicture), nullptr);
  EXPECT_NE(slotItem(kEdgeBoardPicture), nullptr);
  board.insideImage.clear();
  engine::setPartBoard(&ws, nullptr, 0, board);
  EXPECT_EQ(loadBoardTextures(&ws, master), 1);
}

}  // namespace board_pictures_test
}  // namespace
}  // namespace render
