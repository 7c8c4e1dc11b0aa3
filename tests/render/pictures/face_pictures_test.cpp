// Pictures of a face's print artwork: sizes in powers of two with square
// texels, the outside mirrored, the other side's sections left out only
// while a side is rendered, a picture of the right size kept, and a face
// that shows only a board picture.
#include "render/pictures/face_pictures.h"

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
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/texture_set.h"
#include "render/drawing/render_services.h"
#include "render/pictures/side_pictures.h"
#include "render/state/render_state.h"
#include "render/textures/board_pictures.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"

namespace render {
namespace {
namespace face_pictures_test {

TEST(FacePictureSizes, PowersOfTwoWithSquareTexels) {
  struct Case {
    float w, h;
    std::int32_t columns, rows;
    float ymin, ymax;
  } const cases[] = {
      {100, 60, 1024, 1024, -20, 80},  // 1,000 x 600 pixels: the y range widened to 100 about its centre
      {100, 50, 1024, 512, 0, 50},     // square already
  };
  for (const Case& c : cases) {
    const FacePictureSize size = facePictureSize({0, c.w, 0, c.h}, 0.1f, 2, 0, false);
    EXPECT_EQ(size.columns, c.columns);
    EXPECT_EQ(size.rows, c.rows);
    EXPECT_NEAR(size.box.ymin, c.ymin, testkit::kChainedTolerance);
    EXPECT_NEAR(size.box.ymax, c.ymax, testkit::kChainedTolerance);
    EXPECT_NEAR(size.box.xmax - size.box.xmin, c.w, testkit::kChainedTolerance);
  }
  const FacePictureSize board = facePictureSize({0, 10, 0, 5}, 1.0f, 2, 0, true);
  EXPECT_EQ(board.columns, 256);  // at least 256 for a board picture
  EXPECT_EQ(board.rows, 256);
  EXPECT_EQ(facePictureSize({0, 10, 0, 5}, 0.0f, 2, 0, false).rows, 0);
}

class FacePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    design = fold::newDesign3D();
    design->section = engine::defineSection(engine::newNamedSectionNode("D1"), "D1", 10, ws.root);
    engine::ItemTreeNode* faceSection =
        engine::defineSection(engine::newNamedSectionNode("FACE1"), "FACE1", 10, design->section);
    face = fold::newFace();
    design->faces = face;
    face->faceSection = faceSection;
    face->printSection = engine::defineSection(engine::newNamedSectionNode("PRINT"), "PRINT", 300, faceSection);
    face->backPrintSection =
        engine::defineSection(engine::newNamedSectionNode("BACKPRINT"), "BACKPRINT", 400, faceSection);
    const engine::Point2D p[4] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
    for (int i = 0; i < 4; ++i) engine::appendItem(&face->outline, engine::makeLine(p[i], p[(i + 1) % 4]));
    design->outsideTextureValue = 0.1f;
    design->insideTextureValue = 0.1f;
    design->outsideMaterial.baseColour = 0xFFFFFF;
    design->insideMaterial.baseColour = 0xFFFFFF;
  }
  void TearDown() override {
    engine::freeItemList(&face->outline);
    fold::freeDesignList(design, fold::kFreeDesignsOnly);
  }
  void artwork(engine::ItemTreeNode* section, engine::Point2D a, engine::Point2D b) {
    engine::Item* line = engine::makeLine(a, b);
    line->typeCode = 1;
    line->number = 100;
    engine::insertItemInSection(&ws, line, section, nullptr);
  }
  // A piece of a face side's artwork as face finding files it: the next
  // "F%d" section of the side, of the class (992 holds a picture at 2.00).
  engine::ItemTreeNode* artworkSection(engine::ItemTreeNode* side, engine::Item* item, std::int16_t sectionClass) {
    int n = 0;
    engine::forEachSectionEntry(side, [&](engine::ItemTreeNode*) { ++n; });
    const std::string name = "F" + std::to_string(n + 1);
    engine::ItemTreeNode* piece = engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(),
                                                        static_cast<std::int16_t>(100 + n), side);
    engine::insertItemInSection(&ws, item, piece, nullptr);
    piece->record->sectionClass = sectionClass;
    return piece;
  }
  void printArtwork(engine::ItemTreeNode* side, engine::Point2D a, engine::Point2D b) {
    engine::Item* line = engine::makeLine(a, b);
    line->typeCode = 1;
    line->number = 100;
    artworkSection(side, line, 0);
  }
  engine::ItemTreeNode* printPicture(engine::ItemTreeNode* side, engine::ImageItem* picture) {
    picture->number = 200;
    return artworkSection(side, picture, engine::kClassImageFrame);
  }
  // The columns of the picture's dark pixels.
  static std::vector<int> darkColumns(const engine::ImageItem* picture) {
    std::vector<int> columns;
    const engine::ImagePixels& px = *picture->pixels;
    for (int r = 0; r < px.height; ++r)
      for (int c = 0; c < px.width; ++c) {
        const std::uint8_t* rgb = &px.pixels[size_t(r) * size_t(px.bytesPerRow) + 3 * size_t(c)];
        if (rgb[0] + rgb[1] + rgb[2] < 384) columns.push_back(c);
      }
    return columns;
  }
  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
};

TEST_F(FacePictures, BothSidesAreRenderedTheOutsideMirroredAndKeptWhenNothingChanged) {
  printArtwork(face->printSection, {10, 5}, {10, 55});  // near the left edge
  printArtwork(face->backPrintSection, {40, 5}, {40, 55});
  EXPECT_EQ(getFacePrintStatus(&ws, design, face, 0, nullptr), kPrintOtherArtwork);
  engine::ImageItem* print = makeFaceImage(&ws, nullptr, design, face, 0, 2, true);
  ASSERT_NE(print, nullptr);
  ASSERT_EQ(print, face->printImage);
  ASSERT_NE(face->backPrintImage, nullptr);
  EXPECT_EQ(print->pixels->width, 1024);
  EXPECT_EQ(print->pixels->height, 1024);
  EXPECT_TRUE(print->pixels->pixelsValid) << "readable by the texture makers";
  EXPECT_NEAR(print->corners[0].y, -20.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(print->corners[3].y, 80.0f, testkit::kChainedTolerance);
  // The outside is seen from the other side: its line lies near the right
  // (column 921 of 1,024); each picture shows its own side's line only.
  const std::vector<int> outside = darkColumns(print);
  const std::vector<int> inside = darkColumns(face->backPrintImage);
  ASSERT_FALSE(outside.empty());
  ASSERT_FALSE(inside.empty());
  for (int c : outside) EXPECT_NEAR(c, 921, 4);
  for (int c : inside) EXPECT_NEAR(c, 410, 4);
  // Both sections are shown again.
  EXPECT_EQ(face->printSection->record->sectionClass, 0);
  EXPECT_EQ(face->backPrintSection->record->sectionClass, 0);
  const engine::ImageItem* back = face->backPrintImage;
  EXPECT_EQ(makeFaceImage(&ws, nullptr, design, face, 0, 2, true), print);  // nothing rendered again
  EXPECT_EQ(face->backPrintImage, back);
}

// A side with its prepared picture is rendered from that picture alone (a
// black picture over the face gives a dark outside, the artwork line not
// drawn over it); the inside, without one, from its artwork. Afterwards the
// plotting's linked-picture budget is 15,000,000 again.
TEST_F(FacePictures, APreparedSidePictureIsRenderedInPlaceOfTheArtwork) {
  printArtwork(face->printSection, {10, 5}, {10, 55});
  printArtwork(face->backPrintSection, {40, 5}, {40, 55});
  const std::vector<std::uint8_t> black(2 * 2 * 3, 0);
  engine::ImageItem* prepared = engine::wrapRgbPixels(2, 2, black.data());
  prepared->corners = {engine::Point2D{0, 0}, engine::Point2D{100, 0}, engine::Point2D{0, 60},
                       engine::Point2D{100, 60}};
  prepared->cornerSwitch = 1;
  engine::placementFromCorners(*prepared);
  design->regImage = prepared;
  design->sideImageStates[0] = 2;
  engine::plotGlobals().linkedPicturePixelBudget = 7;
  ASSERT_NE(makeFaceImage(&ws, nullptr, design, face, 0, 2, true), nullptr);
  EXPECT_EQ(engine::plotGlobals().linkedPicturePixelBudget, 15000000);
  const auto darkShare = [](const engine::ImageItem* picture, float y0, float y1) {
    // Over the rows of the face (the picture spans y -20 to 80).
    const engine::ImagePixels& px = *picture->pixels;
    int dark = 0, all = 0;
    for (int r = 0; r < px.height; ++r) {
      const float y = 80.0f - 100.0f * (float(r) + 0.5f) / float(px.height);
      if (y < y0 || y > y1) continue;
      for (int c = 0; c < px.width; ++c, ++all) {
        const std::uint8_t* rgb = &px.pixels[size_t(r) * size_t(px.bytesPerRow) + 3 * size_t(c)];
        dark += rgb[0] + rgb[1] + rgb[2] < 384;
      }
    }
    return all ? double(dark) / all : 0.0;
  };
  EXPECT_GT(darkShare(face->printImage, 5, 55), 0.9);
  EXPECT_LT(darkShare(face->backPrintImage, 5, 55), 0.1);
  EXPECT_FALSE(darkColumns(face->backPrintImage).empty());
  // The design section is as it was: no "A" left behind.
  EXPECT_EQ(engine::lookupSection(&ws, ws.root, "A"), nullptr);
}

TEST_F(FacePictures, CartonPicturesCoverTheWholeDesignInItsTextureSet) {
  EXPECT_EQ(makeFaceImage(&ws, nullptr, design, nullptr, 1, 2, true), nullptr) << "no texture set";
  fold::TextureSet set;
  design->textures = &set;
  EXPECT_EQ(makeFaceImage(&ws, nullptr, design, nullptr, 1, 2, true), nullptr) << "no print";
  printArtwork(face->printSection, {10, 5}, {10, 55});
  engine::ImageItem* outside = makeFaceImage(&ws, nullptr, design, nullptr, 1, 2, true);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(set.secondImage, outside);
  EXPECT_EQ(set.firstImage, nullptr);
  EXPECT_EQ(face->printImage, nullptr) << "the face's own pictures are not touched";
  // 1,000 x 600 pixels at quality 2 fit twice the 1,024 side: 1,024 x 1,024.
  EXPECT_EQ(outside->pixels->width, 1024);
  EXPECT_EQ(makeFaceImage(&ws, nullptr, design, nullptr, 1, 2, true), outside) << "made once";

  // A new texture quality frees the carton pictures and makes them again.
  fold::newScene3D(&ws.scene3d);
  fold::Scene3D* scene = fold::sceneOf(ws.scene3d);
  scene->designs = design;
  scene->textureQuality = 2;
  RenderState state{};
  EXPECT_EQ(setTextureQuality(state, &ws, nullptr, 3), 2);
  ASSERT_NE(set.secondImage, nullptr);
  EXPECT_EQ(set.firstImage, nullptr) << "the inside has no print";
  scene->designs = nullptr;
  engine::freeScene3D(&ws.scene3d);
  engine::freeImageItemAndData(set.secondImage);
  design->textures = nullptr;
}

TEST_F(FacePictures, ACoveringPictureBoundsThePixelSizeUnlessItsFileIsThere) {
  const std::vector<std::uint8_t> grey(10 * 6 * 3, 90);
  engine::ImageItem* cover = engine::wrapRgbPixels(10, 6, grey.data());
  cover->corners = {engine::Point2D{0, 0}, engine::Point2D{100, 0}, engine::Point2D{0, 60},
                    engine::Point2D{100, 60}};
  cover->cornerSwitch = 1;
  engine::placementFromCorners(*cover);
  engine::ItemTreeNode* frame = printPicture(face->printSection, cover);
  engine::ImageItem* found = nullptr;
  EXPECT_EQ(getFacePrintStatus(&ws, design, face, 0, &found), kPrintOnePicture);
  EXPECT_EQ(found, cover);
  // 10 units a pixel: 10 x 6 pixels, rounded up to 16 x 8.
  engine::ImageItem* print = makeFaceImage(&ws, nullptr, design, face, 0, 2, true);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->pixels->width, 16);
  EXPECT_EQ(print->pixels->height, 8);

  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-cover-");
  const std::string file = (dir / "cover.png").string();
  { std::ofstream(file) << "x"; }
  engine::packStdString(file, &cover->name);
  cover->origin = 1;  // read again from its file: the side's own pixel size holds
  engine::freeImageItemAndData(face->printImage);
  print = makeFaceImage(&ws, nullptr, design, face, 0, 2, true);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->pixels->width, 1024);
  std::filesystem::remove_all(dir);
  engine::Item* item = engine::detachItem(frame, 200);
  engine::releaseImageItems(&item);
}

TEST_F(FacePictures, AFaceWithOnlyABoardPictureShowsOneTileOfIt) {
  engine::ItemTreeNode* board = engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD",
                                                      kBoardSectionNumber, design->section);
  const std::vector<std::uint8_t> grey(8 * 8 * 3, 90);
  engine::ImageItem* tile = engine::wrapRgbPixels(8, 8, grey.data());
  tile->corners = {engine::Point2D{0, 0}, engine::Point2D{16, 0}, engine::Point2D{0, 16},
                   engine::Point2D{16, 16}};
  tile->number = boardPictureNumber(kOutsideBoardPicture);
  engine::insertItemInSection(&ws, tile, board, nullptr);
  EXPECT_EQ(getFacePrintStatus(&ws, design, face, 0, nullptr), kPrintBoardOnly);
  EXPECT_EQ(getFacePrintStatus(&ws, design, face, 1, nullptr), kPrintNothing);
  engine::ImageItem* print = makeFaceImage(&ws, nullptr, design, face, 0, 2, true);
  ASSERT_NE(print, nullptr);
  EXPECT_GE(print->pixels->width, 256);
  EXPECT_GE(print->pixels->height, 256);
  EXPECT_NEAR(print->corners[3].x - print->corners[0].x, 16.0f,
              testkit::kChainedTolerance);  // the tile's own box
  EXPECT_EQ(face->backPrintImage, nullptr);
  EXPECT_EQ(engine::findItem(board, tile->number), tile) << "the board picture is back in place";
  ASSERT_TRUE(tile->pixels);
  EXPECT_TRUE(tile->pixels->pixelsValid) << "with its pixels";
  EXPECT_EQ(tile->pixels->pixels.size(), 8u * 8u * 3u);
  engine::Item* item = engine::detachItem(board, tile->number);
  engine::releaseImageItems(&item);
}

// Artwork on a board picture of 16 x 16: the board is tiled under the
// artwork over the whole face (100 x 60: 7 x 4 tiles), and only the board
// picture is left in the board section afterwards.
TEST_F(FacePictures, ArtworkIsDrawnOnTheBoardTiledOverTheFace) {
  engine::ItemTreeNode* board = engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD",
                                                      kBoardSectionNumber, design->section);
  const std::vector<std::uint8_t> grey(8 * 8 * 3, 90);
  engine::ImageItem* tile = engine::wrapRgbPixels(8, 8, grey.data());
  tile->corners = {engine::Point2D{0, 0}, engine::Point2D{16, 0}, engine::Point2D{0, 16},
                   engine::Point2D{16, 16}};
  engine::placementFromCorners(*tile);
  tile->number = boardPictureNumber(kOutsideBoardPicture);
  engine::insertItemInSection(&ws, tile, board, nullptr);
  // Line artwork alone is other artwork: the board goes under it as well.
  printArtwork(face->printSection, {10, 30}, {90, 30});
  ASSERT_EQ(getFacePrintStatus(&ws, design, face, 0, nullptr), kPrintOtherArtwork);
  {
    engine::ImageItem* lines = makeFaceImage(&ws, nullptr, design, face, 0, 2, true);
    ASSERT_NE(lines, nullptr);
    const engine::ImagePixels& px = *lines->pixels;
    int greyPixels = 0;
    for (int r = 0; r < px.height; ++r)
      for (int c = 0; c < px.width; ++c)
        greyPixels += px.pixels[size_t(r) * size_t(px.bytesPerRow) + 3 * size_t(c)] == 90;
    EXPECT_GT(greyPixels, px.width * px.height * 9 / 10) << "the board covers the face under the lines";
    engine::freeImageItemAndData(face->printImage);
    face->printImage = nullptr;
  }
  // A partial print: a picture over the left half of the face.
  engine::ImageItem* half = engine::wrapRgbPixels(8, 8, grey.data());
  half->corners = {engine::Point2D{0, 0}, engine::Point2D{50, 0}, engine::Point2D{0, 60}, engine::Point2D{50, 60}};
  half->cornerSwitch = 1;
  engine::placementFromCorners(*half);
  engine::ItemTreeNode* frame = printPicture(face->printSection, half);
  ASSERT_EQ(getFacePrintStatus(&ws, design, face, 0, nullptr), kPrintArtwork);
  engine::ImageItem* print = makeFaceImage(&ws, nullptr, design, face, 0, 2, true);
  ASSERT_NE(print, nullptr);
  const engine::ImagePixels& px = *print->pixels;
  int greyPixels = 0;
  for (int r = 0; r < px.height; ++r)
    for (int c = 0; c < px.width; ++c)
      greyPixels += px.pixels[size_t(r) * size_t(px.bytesPerRow) + 3 * size_t(c)] == 90;
  EXPECT_GT(greyPixels, px.width * px.height * 9 / 10) << "the board covers the face";
  EXPECT_EQ(engine::findSectionNode(board, 1), nullptr) << "the tiles are gone";
  EXPECT_EQ(engine::findItem(board, tile->number), tile) << "the board picture is back in place";

  engine::Item* item = engine::detachItem(board, tile->number);
  engine::releaseImageItems(&item);
  item = engine::detachItem(frame, 200);
  engine::releaseImageItems(&item);
}

TEST_F(FacePictures, SidePixelSizesComeFromTheLargestPrintAndTheQuality) {
  fold::Face* small = fold::newFace();
  face->nextFace = small;
  small->faceSection = engine::defineSection(engine::newNamedSectionNode("FACE2"), "FACE2", 20, design->section);
  small->printSection = engine::defineSection(engine::newNamedSectionNode("PRINT"), "PRINT", 300, small->faceSection);
  printArtwork(small->printSection, {0, 0}, {1, 1});
  printArtwork(face->printSection, {0, 0}, {90, 50});
  EXPECT_EQ(findSidePrintPicture(&ws, design, 0, nullptr), face);
  EXPECT_EQ(findSidePrintPicture(&ws, design, 1, nullptr), nullptr) << "an empty section is no print";
  design->outsideTextureValue = 0.0f;
  remakeSideImage(&ws, 1, design, 0);  // artwork, no covering picture: the budget rule
  const float low = design->outsideTextureValue;
  remakeSideImage(&ws, 4, design, 0);
  EXPECT_GT(low, 0.0f);
  EXPECT_LT(design->outsideTextureValue, low) << "finer pixels at a higher quality";
  EXPECT_EQ(design->ownResolution[0], 0);
  face->nextFace = nullptr;
  fold::freeFaceList(&small);
}

TEST(ReboardEdges, OnlyPixelsBothRendersAgreeOnAreCopiedToTheMirroredColumn) {
  // One row of four pixels: background, opaque grey, a half-transparent
  // pixel, background.
  const std::uint8_t onWhite[12] = {255, 255, 255, 90, 90, 90, 200, 120, 120, 255, 255, 255};
  const std::uint8_t onBlack[12] = {0, 0, 0, 90, 90, 90, 150, 20, 20, 0, 0, 0};
  const std::uint8_t face[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  engine::ImageItem* w = engine::wrapRgbPixels(4, 1, onWhite);
  engine::ImageItem* b = engine::wrapRgbPixels(4, 1, onBlack);
  engine::ImageItem* picture = engine::wrapRgbPixels(4, 1, face);
  copyOpaquePixelsMirrored(*w, *b, picture);
  const std::vector<std::uint8_t> got(picture->pixels->pixels.begin(), picture->pixels->pixels.begin() + 12);
  EXPECT_EQ(got, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 90, 90, 90, 10, 11, 12}));
  for (engine::ImageItem* image : {w, b, picture}) engine::freeImageItemAndData(image);
}

TEST_F(FacePictures, TornEdgesAreDrawnIntoTheFacePictureMirrored) {
  engine::ItemTreeNode* edges = engine::newNamedSectionNode("G");
  artwork(edges, {10, 0}, {10, 50});  // near the left of the box
  const std::vector<std::uint8_t> white(64 * 32 * 3, 255);
  engine::ImageItem* picture = engine::wrapRgbPixels(64, 32, white.data());
  ASSERT_TRUE(overlayReboardEdges(&ws, edges, picture, {0, 100, 0, 50}));
  const std::vector<int> columns = darkColumns(picture);
  ASSERT_FALSE(columns.empty());
  for (int c : columns) EXPECT_NEAR(c, 57, 2);  // 64 - 1 - 6.4
  EXPECT_FALSE(overlayReboardEdges(&ws, nullptr, picture, {0, 100, 0, 50}));
  engine::freeImageItemAndData(picture);
  engine::freeItemTree(&edges);
}

// A torn-liner fold across the face at x = 50: the torn liner picture
// (grey, tiles of 2) is drawn along it into a white picture of the face's
// outside over 0..100 x -20..80 (mirrored: about column 511 of 1,024), over
// a band of caliper x pi / 2 = 3.14 to either side, and only while the
// fold's crease is of the torn liner type. The whole tiles 48..52 show for
// certain (columns 492 to 532); nothing lies beyond the band (46.86..53.14:
// columns 479 to 543).
TEST_F(FacePictures, TornLinerFoldsAreDrawnIntoTheFacePicture) {
  fold::Fold* fold = fold::newFold();
  design->folds = fold;
  fold->start = {50, -5};
  fold->end = {50, 65};
  fold->lineItems = engine::makeLine(fold->start, fold->end);
  design->caliper = 2.0f;
  design->facesPlaced = 1;
  const std::vector<std::uint8_t> grey(4 * 4 * 3, 90);
  design->tornEdgeImage = engine::wrapRgbPixels(4, 4, grey.data());
  design->tornEdgeImage->corners = {engine::Point2D{0, 0}, engine::Point2D{2, 0}, engine::Point2D{0, 2},
                                    engine::Point2D{2, 2}};
  const engine::BoundingBox box{0, 100, -20, 80};
  for (const std::int16_t lineType : {std::int16_t{2}, std::int16_t{108}}) {
    fold->lineItems->typeCode = lineType;
    design->imageSideFlags = 1;  // the outside is printed
    const std::vector<std::uint8_t> white(1024 * 1024 * 3, 255);
    engine::ImageItem* picture = engine::wrapRgbPixels(1024, 1024, white.data());
    const bool drawn = overlayReboardEdges(&ws, design, picture, box, 0);
    std::vector<int> columns;
    const engine::ImagePixels& px = *picture->pixels;
    for (int c = 0; c < px.width; ++c)
      if (px.pixels[size_t(512) * size_t(px.bytesPerRow) + 3 * size_t(c)] == 90) columns.push_back(c);
    engine::freeImageItemAndData(picture);
    if (lineType != 108) {
      EXPECT_FALSE(drawn) << "a plain crease";
      EXPECT_TRUE(columns.empty());
      continue;
    }
    EXPECT_TRUE(drawn);
    ASSERT_FALSE(columns.empty());
    EXPECT_LE(columns.front(), 494);
    EXPECT_GE(columns.back(), 530);
    EXPECT_GE(columns.front(), 477);
    EXPECT_LE(columns.back(), 545);
  }
  EXPECT_EQ(buildReboardSection(&ws, design, {0, 40, -20, 80}, 0), nullptr) << "a box away from the fold";
  design->folds = nullptr;
  fold::freeFoldList(&fold);
}

TEST_F(FacePictures, TheCorrugationPictureIsSizedFromTheBoardsCrossSection) {
  struct Case {
    const char* flute;
    std::int32_t columns, rows;
  } const cases[] = {
      // One layer of height 4, pitch 10: 10 x 4, 64 x 10 / 4 = 160 -> 256, 0.8 x 256 x 4 / 10 = 81 -> 128.
      {"B", 256, 128},
      // Two layers (pitches 4 and 6, repeating over 12): 128 x 12 / 4 = 384 -> 512, 136 -> 256.
      {"BC", 512, 256},
  };
  for (const Case& c : cases) {
    design->caliper = 4.0f;
    design->fluteName = c.flute;
    design->fluteLayers.clear();
    design->buildUp = {};
    design->basePitch = 0.0f;
    engine::ImageItem* picture = makeCorrugationImage(&ws, nullptr, 1, design);
    ASSERT_NE(picture, nullptr) << c.flute;
    EXPECT_EQ(picture->pixels->width, c.columns) << c.flute;
    EXPECT_EQ(picture->pixels->height, c.rows) << c.flute;
    EXPECT_FLOAT_EQ(picture->corners[3].x, float(c.columns));
    EXPECT_FLOAT_EQ(picture->corners[3].y, float(c.rows));
    EXPECT_FALSE(darkColumns(picture).empty()) << "the liners and flutes are drawn";
    EXPECT_EQ(makeCorrugationImage(&ws, nullptr, 1, design), picture) << "made once";
    engine::ImageItem* fresh = makeCorrugationImage(&ws, nullptr, kUncachedCorrugation, design);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, picture);
    EXPECT_EQ(fresh->typeCode, kCorrugationPictureType);
    EXPECT_EQ(design->corrugationImage, picture);
    engine::freeImageItemAndData(fresh);
    engine::freeImageItemAndData(design->corrugationImage);
  }
}

}  // namespace face_pictures_test
}  // namespace
}  // namespace render
