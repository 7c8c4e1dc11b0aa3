// The graphics option of a design side and the atlas its faces are laid
// out in: the layout's places (checked against numbers worked out by hand),
// the cases without a layout, the options and what keeps a side out of an
// atlas, and a carton side rendered into its atlas picture.
#include "render/pictures/design_graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/texture_set.h"
#include "render/pictures/face_pictures.h"
#include "render/textures/board_pictures.h"
#include "render/textures/texture_coords.h"
#include "testkit/expect_geometry.h"

namespace render {
namespace {
namespace design_graphics_test {

AtlasEntry entry(std::int32_t kind, float x0, float x1, float y0, float y1) {
  AtlasEntry e;
  e.kind = kind;
  e.faceBox = {x0, x1, y0, y1};
  e.area = (x1 - x0) * (y1 - y0);
  return e;
}

void expectBox(const engine::BoundingBox& got, const engine::BoundingBox& want, const char* what) {
  EXPECT_FLOAT_EQ(got.xmin, want.xmin) << what;
  EXPECT_FLOAT_EQ(got.xmax, want.xmax) << what;
  EXPECT_FLOAT_EQ(got.ymin, want.ymin) << what;
  EXPECT_FLOAT_EQ(got.ymax, want.ymax) << what;
}

// Two faces with artwork (20 x 10 and 10 x 30), a plain face and a face
// filled with engine colour 4. A = 200 + 300 + 4, T = 13,000; W = 30,
// H = 30 > 6 K = 6, so g = 30 / 1024 = 0.029296875 and the height is 30.
// Widened by 0.8 g = 0.0234375 a side: 20.046875 and 10.046875 wide, 2 g =
// 0.05859375 apart; the column starts g after the second at 30.240234375
// and is 45 g = 1.318359375 wide; D = 30 / 2.
TEST(AtlasLayoutMaker, FacesWithArtworkGoLeftToRightAndTheOthersShareAColumn) {
  AtlasLayout layout;
  layout.entries = {entry(1, 0, 20, 0, 10), entry(1, 30, 40, 0, 30), entry(0, 0, 100, 40, 140),
                    entry(1004, 100, 150, 0, 50)};
  ASSERT_TRUE(layoutAtlas(&layout));
  EXPECT_FLOAT_EQ(layout.width, 31.55859375f);
  EXPECT_FLOAT_EQ(layout.height, 30.0f);
  const std::vector<AtlasEntry>& e = layout.entries;
  expectBox(e[0].faceBox, {-0.0234375f, 20.0234375f, 0, 10}, "first face widened");
  expectBox(e[0].region, {0, 20.046875f, 0, 10}, "first place");
  expectBox(e[1].region, {20.10546875f, 30.15234375f, 0, 30}, "second place");
  expectBox(e[2].region, {30.240234375f, 31.55859375f, 0, 15}, "plain face");
  expectBox(e[3].region, {30.240234375f, 31.55859375f, 15, 30}, "stacked fill");
  expectBox(e[2].faceBox, {0, 100, 40, 140}, "a filled face keeps its box");
  expectBox(layout.box, {-0.0234375f, 40.0234375f, 0, 30}, "union of the widened boxes");

  // Low artwork beside two fills: H = 4 <= 6 K = 12, so g = 0.2 and the
  // height is 12, D = 4; the column starts at 10.32 + 0.4 + 0.2.
  AtlasLayout low;
  low.entries = {entry(1, 0, 10, 0, 4), entry(1001, 0, 100, 10, 60), entry(1002, 0, 100, 60, 110)};
  ASSERT_TRUE(layoutAtlas(&low));
  EXPECT_FLOAT_EQ(low.height, 12.0f);
  expectBox(low.entries[0].region, {0, 10.32f, 0, 4}, "widened by 0.16 a side");
  expectBox(low.entries[1].region, {10.92f, 19.92f, 4, 8}, "first fill");
  expectBox(low.entries[2].region, {10.92f, 19.92f, 8, 12}, "second fill");
}

TEST(AtlasLayoutMaker, NoLayoutWhenTheArtworkIsTooLittleOrTooMuch) {
  struct Case {
    const char* what;
    std::vector<AtlasEntry> entries;
  } const cases[] = {
      {"no artwork", {entry(0, 0, 10, 0, 10), entry(0, 10, 20, 0, 10)}},
      {"artwork over most of the design", {entry(1, 0, 70, 0, 10), entry(0, 70, 100, 0, 10)}},
      {"a wide and a tall face: W x H over 0.6 T", {entry(1, 0, 100, 0, 1), entry(1, 0, 1, 0, 100),
                                                   entry(0, 0, 100, 0, 100)}},
  };
  for (const Case& c : cases) {
    AtlasLayout layout;
    layout.entries = c.entries;
    EXPECT_FALSE(layoutAtlas(&layout)) << c.what;
    EXPECT_TRUE(layout.entries.empty()) << c.what;
  }
}

// A design of three faces side by side in the workspace's section tree:
// the first 20 x 10, the others 100 x 100, each with its display points.
class DesignGraphics : public ::testing::Test {
 protected:
  struct Points {
    std::vector<engine::Point2D> points;
    fold::FaceTessellation tessellation{};
    fold::FaceDisplayNode node{};
  };
  void SetUp() override {
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    design = fold::newDesign3D();
    design->section = engine::defineSection(engine::newNamedSectionNode("D1"), "D1", 10, ws.root);
    design->outsideMaterial.baseColour = 0x00FF00;
    design->insideMaterial.baseColour = 0x0000FF;
    const float boxes[3][4] = {{0, 20, 0, 10}, {20, 120, 0, 100}, {120, 220, 0, 100}};
    fold::Face** link = &design->faces;
    for (int i = 0; i < 3; ++i) {
      fold::Face* face = fold::newFace();
      *link = face;
      link = &face->nextFace;
      faces[i] = face;
      const std::string name = "FACE" + std::to_string(i + 1);
      face->faceSection = engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(),
                                                static_cast<std::int16_t>(10 + i), design->section);
      face->printSection =
          engine::defineSection(engine::newNamedSectionNode("PRINT"), "PRINT", 300, face->faceSection);
      face->backPrintSection =
          engine::defineSection(engine::newNamedSectionNode("BACKPRINT"), "BACKPRINT", 400, face->faceSection);
      const float* b = boxes[i];
      Points& p = points[i];
      p.points = {{b[0], b[2]}, {b[1], b[2]}, {b[1], b[3]}, {b[0], b[3]}};
      for (int k = 0; k < 4; ++k) engine::appendItem(&face->outline, engine::makeLine(p.points[k], p.points[(k + 1) % 4]));
      p.tessellation.points = p.points.data();
      p.tessellation.pointsPerLayer = 4;
      p.node.tessellation = &p.tessellation;
      face->displayNode = &p.node;
    }
  }
  void TearDown() override {
    for (fold::Face* face : faces) {
      engine::freeItemList(&face->outline);
      face->displayNode = nullptr;
    }
    fold::freeDesignList(design, fold::kFreeDesignsOnly);
  }
  void artwork(engine::ItemTreeNode* section, engine::Point2D a, engine::Point2D b) {
    engine::Item* line = engine::makeLine(a, b);
    line->typeCode = 1;
    line->number = 100;
    engine::insertItemInSection(&ws, line, section, nullptr);
  }
  // A line of a face side's artwork as face finding files it: in the next
  // "F%d" section of the side.
  void printArtwork(engine::ItemTreeNode* side, engine::Point2D a, engine::Point2D b) {
    int n = 0;
    engine::forEachSectionEntry(side, [&](engine::ItemTreeNode*) { ++n; });
    const std::string name = "F" + std::to_string(n + 1);
    engine::ItemTreeNode* piece = engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(),
                                                        static_cast<std::int16_t>(100 + n), side);
    artwork(piece, a, b);
  }
  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  fold::SceneDesign* design = nullptr;
  fold::Face* faces[3] = {nullptr, nullptr, nullptr};
  Points points[3];
};

TEST_F(DesignGraphics, OptionsAndWhatKeepsASideOutOfAnAtlas) {
  AtlasLayout layout;
  EXPECT_EQ(desgraphicsoption(&ws, design, 0, &layout, false), kGraphicsNone) << "sections without graphics";
  printArtwork(faces[0]->printSection, {5, 2}, {5, 8});
  EXPECT_EQ(desgraphicsoption(&ws, design, 0, &layout, false), kGraphicsRender);
  ASSERT_EQ(layout.entries.size(), 3u) << "one entry a face";
  EXPECT_EQ(layout.entries[0].kind, 1);
  EXPECT_EQ(layout.entries[0].face, faces[0]);
  EXPECT_EQ(layout.entries[1].kind, 0);
  EXPECT_FLOAT_EQ(layout.entries[1].area, 10000.0f);
  EXPECT_EQ(layout.smallestPixelSize, kNoImagePixelSize);
  EXPECT_EQ(desgraphicsoption(&ws, design, 1, &layout, false), kGraphicsNone) << "the inside has none";

  struct Case {
    const char* what;
    bool force;
    std::int16_t mark, outsideSwitch;
    int option;
  } const cases[] = {
      {"forced", true, 0, 0, kGraphicsRender},
      {"layout mark", false, 1, 0, kGraphicsRender},
      {"stored pictures as they are", false, 0, 1, kGraphicsStoredImages},
  };
  for (const Case& c : cases) {
    design->layoutMark = c.mark;
    design->graphicsSwitch[0] = c.outsideSwitch;
    EXPECT_EQ(desgraphicsoption(&ws, design, 0, &layout, c.force), c.option) << c.what;
    EXPECT_TRUE(layout.entries.empty()) << c.what;
  }
  design->layoutMark = 0;
  design->graphicsSwitch[0] = 0;

  // A stored image kept at its own size makes the option 2, layout or not.
  engine::ItemTreeNode* group = engine::defineSection(engine::newNamedSectionNode("I"), "I", 200, faces[1]->printSection);
  group->record->sectionClass = 992;
  engine::ItemTreeNode* mark = engine::defineSection(engine::newNamedSectionNode("O"), "O", 100, group);
  artwork(mark, {60, 40}, {80, 40});
  artwork(mark, {80, 40}, {80, 60});
  auto* image = engine::newItemOf<engine::ImageItem>();
  image->mode = 1;
  image->pixels = std::make_shared<engine::ImagePixels>();
  image->pixels->storedData = {1, 2, 3};
  image->number = 200;
  engine::insertItemInSection(&ws, image, group, nullptr);
  EXPECT_EQ(desgraphicsoption(&ws, design, 0, &layout, false), kGraphicsStoredImages);
  EXPECT_EQ(desgraphicsoption(&ws, design, 0, &layout, true), kGraphicsStoredImages);
  EXPECT_TRUE(layout.entries.empty());
}

TEST_F(DesignGraphics, ADesignWithoutPrintSectionsAnswersItsOwnPicture) {
  for (fold::Face* face : faces) face->printSection = nullptr;
  AtlasLayout layout;
  EXPECT_EQ(desgraphicsoption(&ws, design, 0, &layout, false), kGraphicsNone);
  engine::ItemTreeNode* board = engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD",
                                                      kBoardSectionNumber, design->section);
  const std::vector<std::uint8_t> grey(4 * 4 * 3, 90);
  engine::ImageItem* tile = engine::wrapRgbPixels(4, 4, grey.data());
  tile->corners = {engine::Point2D{0, 0}, engine::Point2D{16, 0}, engine::Point2D{0, 16}, engine::Point2D{16, 16}};
  tile->number = boardPictureNumber(kOutsideBoardPicture);
  engine::insertItemInSection(&ws, tile, board, nullptr);
  design->imageSideFlags = 0;  // looked up again
  EXPECT_EQ(desgraphicsoption(&ws, design, 0, &layout, false), kGraphicsOwnImage);
  EXPECT_TRUE(layout.entries.empty());
  engine::Item* item = engine::detachItem(board, tile->number);
  engine::releaseImageItems(&item);
}

// The carton's outside rendered over the first face only, at the atlas's
// texel size, and turned into the atlas picture: a line 5 units from the
// face's left edge lands mirrored in the first region, the plain faces'
// column is the outside colour, and the faces' coordinates point into
// their regions.
TEST_F(DesignGraphics, ACartonSideIsRenderedIntoItsAtlasPicture) {
  printArtwork(faces[0]->printSection, {5, 1}, {5, 9});
  design->outsideTextureValue = 0.05f;
  design->insideTextureValue = 0.05f;
  fold::TextureSet set;
  design->textures = &set;
  engine::ImageItem* outside = makeFaceImage(&ws, nullptr, design, nullptr, 1, 2, true);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside, set.secondImage);
  EXPECT_EQ(set.firstImage, nullptr);
  EXPECT_EQ(outside->typeCode, kAtlasPictureType);
  // g = 20 / 1024; the atlas is 20 + 1.6 g + 3 g + 45 g = 20.96875 wide, 10
  // high: 419.4 x 200 pixels at 0.05, 512 x 256.
  const float W = 20.96875f;
  EXPECT_FLOAT_EQ(outside->corners[3].x, W);
  EXPECT_FLOAT_EQ(outside->corners[3].y, 10.0f);
  const engine::ImagePixels& px = *outside->pixels;
  ASSERT_EQ(px.width, 512);
  ASSERT_EQ(px.height, 256);
  const auto pixel = [&](int r, int c) { return &px.pixels[size_t(r) * size_t(px.bytesPerRow) + 3 * size_t(c)]; };
  // The line at x = 5 of a face widened to -0.015625..20.015625, mirrored:
  // 15.015625 units from the region's left, column 366.7.
  int darkest = -1;
  int least = 3 * 255 + 1;
  for (int c = 0; c < 480; ++c) {
    const std::uint8_t* p = pixel(128, c);
    if (p[0] + p[1] + p[2] < least) least = p[0] + p[1] + p[2], darkest = c;
  }
  EXPECT_LT(least, 384);
  EXPECT_NEAR(darkest, 367, 2);
  // The plain faces' column, the whole height (no fills stacked above):
  // columns 490 to 510; the last column is left white.
  for (int r : {0, 128, 255}) {
    const std::uint8_t* fill = pixel(r, 500);
    EXPECT_EQ(fill[0], 0);
    EXPECT_EQ(fill[1], 255);
    EXPECT_EQ(fill[2], 0);
  }
  const std::uint8_t* edge = pixel(128, 511);
  EXPECT_EQ(edge[0] + edge[1] + edge[2], 3 * 255);

  // Outside coordinates: the first face's corner (0, 0) at u = the region's
  // right (20.03125) + the widened box's left (-0.015625), t = 1; the plain
  // faces within the middle 65 % of the column (45 g wide at the right).
  const std::vector<float>& st = set.outsideTextureCoordinates;
  ASSERT_EQ(st.size(), 24u);
  EXPECT_NEAR(st[0] * W, 20.03125f - 0.015625f, testkit::kComputedTolerance);
  EXPECT_NEAR(st[1], 1.0f, 1e-6f);
  const float column = 45.0f * 20.0f / 1024.0f;
  for (size_t i = 8; i < st.size(); i += 2) {
    EXPECT_GE(st[i] * W, W - column + 0.175f * column - 1e-4f);
    EXPECT_LE(st[i] * W, W - 0.175f * column + 1e-4f);
  }
  engine::freeImageItemAndData(set.secondImage);
  design->textures = nullptr;
}

}  // namespace design_graphics_test
}  // namespace
}  // namespace render
