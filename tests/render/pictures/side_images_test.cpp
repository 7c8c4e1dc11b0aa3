// The registration picture of a side printed from a linked picture file:
// its size rule, the board rendered over the design's extent in the
// mask's frame, and when a picture already made is kept.
#include "render/pictures/side_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "render/pictures/face_pictures.h"
#include "render/textures/board_pictures.h"
#include "testkit/scratch_folder.h"

namespace render {
namespace {
namespace side_images_test {

TEST(RegImageSize, WidthWithinTenThousandPixels) {
  struct Case {
    float width, height, pixel;
    int n;
    float g;
  } cases[] = {
      {300, 1, 0.02f, 10000, 0.03f},  // 15,001 capped: the pixel grows
      {100, 1, 0.02f, 5001, 0.02f},
      {10, 300, 0.02f, 334, 0.03f},  // the height caps the pixel first
  };
  for (const Case& c : cases) {
    const RegImageSize s = regImageSize(c.width, c.height, c.pixel);
    EXPECT_EQ(s.n, c.n) << c.width;
    EXPECT_NEAR(s.pixelSize, c.g, 1e-6) << c.width;
  }
}

class SideImages : public ::testing::Test {
 protected:
  void SetUp() override {
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    design = fold::newDesign3D();
    design->section = engine::defineSection(engine::newNamedSectionNode("D1"), "D1", 10, ws.root);
    face = fold::newFace();
    design->faces = face;
    const engine::Point2D p[4] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
    for (int i = 0; i < 4; ++i) engine::appendItem(&face->outline, engine::makeLine(p[i], p[(i + 1) % 4]));
    design->outsideTextureValue = 0.5f;
    design->outsideMaterial.baseColour = 0xFFFFFF;
    // The print: a picture linked to a file that is there, framed by the
    // outside mask over the whole design.
    dir = testkit::testScratchFolder("zoreza-reg-");
    const std::string file = (dir / "print.png").string();
    { std::ofstream(file) << "x"; }
    const std::vector<std::uint8_t> white(4 * 4 * 3, 255);
    print = engine::wrapRgbPixels(4, 4, white.data());
    engine::packStdString(file, &print->name);
    print->origin = 1;
    auto* mask = engine::newItemOf<engine::MaskItem>();
    mask->number = 30000;
    mask->position = {50, 30};
    mask->direction = {1, 0};
    mask->width = 60;    // the height
    mask->length = 100;  // the width
    engine::insertItemInSection(&ws, mask, design->section, nullptr);
  }
  void TearDown() override {
    engine::Item* list = print;
    engine::releaseImageItems(&list);
    std::filesystem::remove_all(dir);
    engine::freeItemList(&face->outline);
    fold::freeDesignList(design, fold::kFreeDesignsOnly);
  }
  engine::ImageItem* addBoard() {
    engine::ItemTreeNode* board = engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD",
                                                        kBoardSectionNumber, design->section);
    const std::vector<std::uint8_t> grey(8 * 8 * 3, 90);
    engine::ImageItem* tile = engine::wrapRgbPixels(8, 8, grey.data());
    tile->corners = {engine::Point2D{0, 0}, engine::Point2D{16, 0}, engine::Point2D{0, 16},
                     engine::Point2D{16, 16}};
    engine::placementFromCorners(*tile);
    tile->number = boardPictureNumber(kOutsideBoardPicture);
    engine::insertItemInSection(&ws, tile, board, nullptr);
    boardSectionNode = board;
    return tile;
  }
  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  engine::ImageItem* print = nullptr;
  engine::ItemTreeNode* boardSectionNode = nullptr;
  std::filesystem::path dir;
};

TEST_F(SideImages, TheBoardIsRenderedOverTheDesignAtNineTenthsOfThePixel) {
  engine::ImageItem* tile = addBoard();
  makeRegImage(&ws, design, print, 0, false);
  ASSERT_NE(design->regImage, nullptr);
  const engine::ImagePixels& px = *design->regImage->pixels;
  // 0.9 x 0.5 a pixel over 100 x 60: 223 columns, 134 rows.
  EXPECT_EQ(px.width, 223);
  EXPECT_EQ(px.height, 134);
  int grey = 0;
  for (int r = 0; r < px.height; ++r)
    for (int c = 0; c < px.width; ++c)
      grey += px.pixels[size_t(r) * size_t(px.bytesPerRow) + 3 * size_t(c)] == 90;
  EXPECT_GT(grey, px.width * px.height * 9 / 10) << "the board covers the picture";
  EXPECT_FLOAT_EQ(design->regImage->corners[3].x, 100.0f);
  EXPECT_FLOAT_EQ(design->regImage->corners[3].y, 60.0f);
  EXPECT_EQ(design->sideImageStates[0], kSideImagePrepared);
  EXPECT_EQ(engine::findItem(boardSectionNode, tile->number), tile) << "the board picture is back in place";
  EXPECT_EQ(engine::findSectionNode(boardSectionNode, 1001), nullptr) << "the tiles are gone";

  // 223 pixels is at least 0.85 x 201: kept, unless forced.
  engine::ImageItem* made = design->regImage;
  made->number = 77;
  makeRegImage(&ws, design, print, 0, false);
  EXPECT_EQ(design->regImage, made);
  EXPECT_EQ(design->regImage->number, 77);
  makeRegImage(&ws, design, print, 0, true);
  ASSERT_NE(design->regImage, nullptr);
  EXPECT_NE(design->regImage->number, 77);
}

TEST_F(SideImages, NothingWithoutTheFileOrTheMaskAndAPlainPictureWithoutABoard) {
  // Without a board picture: 512 x 512 of the side's colour.
  makeRegImage(&ws, design, print, 0, false);
  ASSERT_NE(design->regImage, nullptr);
  EXPECT_EQ(design->regImage->pixels->width, 512);
  EXPECT_EQ(design->regImage->pixels->height, 512);
  engine::freeImageItemAndData(design->regImage);
  design->regImage = nullptr;
  design->sideImageStates[0] = kSideImageStale;

  // The inside has no mask; a picture not linked to a file is not framed.
  makeRegImage(&ws, design, print, 1, false);
  EXPECT_EQ(design->regImage, nullptr);
  EXPECT_EQ(design->sideImageStates[1], 0);
  print->origin = 0;
  makeRegImage(&ws, design, print, 0, false);
  EXPECT_EQ(design->regImage, nullptr);
  EXPECT_EQ(design->sideImageStates[0], kSideImageStale);
}

// A side whose registration picture is to be made again gets it before
// the face's picture is drawn, from the picture that covers the face.
TEST_F(SideImages, AStaleSideIsPreparedBeforeTheFacePicture) {
  engine::ItemTreeNode* faceSection =
      engine::defineSection(engine::newNamedSectionNode("FACE1"), "FACE1", 10, design->section);
  face->faceSection = faceSection;
  face->printSection = engine::defineSection(engine::newNamedSectionNode("PRINT"), "PRINT", 300, faceSection);
  print->corners = {engine::Point2D{0, 0}, engine::Point2D{100, 0}, engine::Point2D{0, 60},
                    engine::Point2D{100, 60}};
  engine::placementFromCorners(*print);
  // Filed as face finding files a picture: "F1" of class 992, the picture at 2.00.
  engine::ItemTreeNode* frame =
      engine::defineSection(engine::newNamedSectionNode("F1"), "F1", 100, face->printSection);
  print->number = 200;
  engine::insertItemInSection(&ws, print, frame, nullptr);
  frame->record->sectionClass = engine::kClassImageFrame;
  print = nullptr;  // the section holds it now
  design->sideImageStates[0] = kSideImageStale;
  ASSERT_NE(makeFaceImage(&ws, nullptr, design, face, 0, 2, true), nullptr);
  ASSERT_NE(design->regImage, nullptr);
  EXPECT_EQ(design->sideImageStates[0], kSideImagePrepared);
  engine::ImageItem* made = design->regImage;
  ensureSideImage(&ws, design, 0);  // made already
  EXPECT_EQ(design->regImage, made);
}

}  // namespace side_images_test
}  // namespace
}  // namespace render
