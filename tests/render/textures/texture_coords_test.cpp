// Texture coordinates of folded designs and the atlas picture: the side
// mapping (mirrored outside), the copied and filled regions of an atlas,
// the squeezed coordinates of filled faces, and copies and fills whose
// rectangles reach off either picture's edges (the sanitizers see any
// access outside both pictures).
#include "render/textures/texture_coords.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/texture_set.h"

namespace render {
namespace {
namespace texture_coords_test {

// A face whose flat outline is the given points.
struct FlatFace {
  explicit FlatFace(std::vector<engine::Point2D> outline) : points(std::move(outline)) {
    tessellation.points = points.data();
    tessellation.pointsPerLayer = static_cast<std::int16_t>(points.size());
    node.tessellation = &tessellation;
    face.displayNode = &node;
    face.tessellation = &tessellation;
  }
  ~FlatFace() {
    fold::freeSideWallTables(&tessellation.sideWalls);
    fold::freeBuffer(&tessellation.edgeSegments);
    face.tessellation = nullptr;
  }
  FlatFace(const FlatFace&) = delete;
  FlatFace& operator=(const FlatFace&) = delete;
  std::vector<engine::Point2D> points;
  fold::FaceTessellation tessellation{};
  fold::FaceDisplayNode node{};
  fold::Face face;
};

std::vector<engine::Point2D> square(float x0, float x1, float y0, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A w x h picture of pixel (r, c) = (r, c, 9) over the box.
engine::ImageItem* picture(int w, int h, float x0, float x1, float y0, float y1) {
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      rgb[(static_cast<size_t>(r) * w + c) * 3] = static_cast<std::uint8_t>(r);
      rgb[(static_cast<size_t>(r) * w + c) * 3 + 1] = static_cast<std::uint8_t>(c);
      rgb[(static_cast<size_t>(r) * w + c) * 3 + 2] = 9;
    }
  engine::ImageItem* image = engine::wrapRgbPixels(w, h, rgb.data());
  image->corners = {engine::Point2D{x0, y0}, engine::Point2D{x1, y0}, engine::Point2D{x0, y1},
                    engine::Point2D{x1, y1}};
  return image;
}

TEST(TextureCoordinates, SidesMapThePictureBoxTheOutsideMirrored) {
  FlatFace a(square(0, 10, 0, 10));
  fold::SceneDesign design;
  design.faces = &a.face;
  const engine::BoundingBox box{0, 10, 0, 10};
  const std::vector<float> outside = makeTextCoords(design, box, false);
  const std::vector<float> inside = makeTextCoords(design, box, true);
  // Vertices (0,0) (10,0) (10,10) (0,10): the right edge is s 0 outside, 1 inside; the top t 0.
  EXPECT_EQ(outside, (std::vector<float>{1, 1, 0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(inside, (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));
}

TEST(TextureCoordinates, TheMasterGetsTheMissingSideCoordinates) {
  FlatFace a(square(0, 4, 0, 2));
  fold::SceneDesign master;
  master.faces = &a.face;
  fold::TextureSet set;
  set.secondImage = picture(2, 2, 0, 4, 0, 2);
  master.textures = &set;
  fold::SceneDesign copy;
  copy.masterDesign = &master;
  makeureftextcoords(nullptr, &copy);
  EXPECT_EQ(set.outsideTextureCoordinates.size(), 8u);
  EXPECT_TRUE(set.insideTextureCoordinates.empty());  // no inside picture
  EXPECT_EQ(set.vertexCount, 4u);
  engine::freeImageItemAndData(set.secondImage);
}

TEST(TextureCoordinates, EdgeCoordinatesOnlyForFlutedBoardsOrAnEdgePicture) {
  // A thick square with edge quads on two of its sides.
  FlatFace a(square(0, 4, 0, 2));
  a.tessellation.vertexCount = 8;
  std::int32_t indices[8] = {0, 1, 5, 4, 1, 2, 6, 5};
  fold::FacePrimitive primitives[3] = {{0, fold::kEdgeQuad}, {4, fold::kEdgeQuad}, {8, 0}};
  a.tessellation.indices = indices;
  a.tessellation.primitives = primitives;
  a.tessellation.primitiveCount = 2;
  fold::SceneDesign master;
  master.faces = &a.face;
  fold::TextureSet set;
  master.textures = &set;
  makeureftextcoords(nullptr, &master);
  EXPECT_EQ(set.edgeTextureCoordinates, nullptr);  // plain board, no edge picture
  EXPECT_EQ(set.edgeVertexCount, 0u);

  master.fluteLayers = {{8.0f, 3.2f}};
  master.edgeTextureLength = 2.0f;
  master.state[fold::kStateGrain] = 0;  // the grain along x
  makeureftextcoords(nullptr, &master);
  ASSERT_NE(set.edgeTextureCoordinates, nullptr);
  EXPECT_EQ(set.edgeVertexCount, 4u);
  // Two side walls meeting at a corner, two points of their own a surface.
  // The second wall runs across the grain from x = 4: its end on the second
  // surface (point 3 + 4) is 4 / 2 + 2 / 2 along, v 0; the first wall's
  // start on the first surface is at 0, v 1.
  EXPECT_FLOAT_EQ(set.edgeTextureCoordinates[2 * 7], 3.0f);
  EXPECT_FLOAT_EQ(set.edgeTextureCoordinates[2 * 7 + 1], 0.0f);
  EXPECT_FLOAT_EQ(set.edgeTextureCoordinates[0], 0.0f);
  EXPECT_FLOAT_EQ(set.edgeTextureCoordinates[1], 1.0f);
  delete[] set.edgeTextureCoordinates;
  master.faces = nullptr;
}

class Atlas : public ::testing::Test {
 protected:
  void TearDown() override { engine::freeImageItemAndData(side); }
  const std::uint8_t* at(int r, int c) const { return &side->pixels->pixels[(static_cast<size_t>(r) * 20 + c) * 3]; }

  // A 20 x 10 atlas of 20 x 10 units; a 10 x 10 side picture over 0..10.
  AtlasLayout layout{20.0f, 10.0f, 20, 10, {}, {}, kNoImagePixelSize};
  engine::ImageItem* side = picture(10, 10, 0, 10, 0, 10);
  fold::SceneDesign design;
};

TEST_F(Atlas, PiecesAreCopiedAndOtherFacesFilledWithTheSideColour) {
  FlatFace copied(square(0, 10, 0, 10));
  FlatFace filled(square(0, 10, 0, 10));
  design.insideMaterial.baseColour = 0x00CC8844;  // bytes 0x44, 0x88, 0xCC
  layout.entries = {AtlasEntry{&copied.face, kCopyPieceEntry, 100, {0, 10, 0, 10}, {0, 10, 0, 10}},
                    AtlasEntry{&filled.face, 0, 100, {0, 10, 0, 10}, {12, 18, 2, 8}}};
  std::vector<float> coords;
  mapSparseTextureCoords(nullptr, &layout, true, side, design, &coords);

  ASSERT_EQ(coords.size(), 16u);
  // The copied face's vertex (0, 0) sits at the atlas's lower left.
  EXPECT_FLOAT_EQ(coords[0], 0.0f);
  EXPECT_FLOAT_EQ(coords[1], 1.0f);
  // The filled face is squeezed around its region's centre (15, 5): within
  // the middle 65 % of the region's width and 25 % of its height.
  for (size_t i = 8; i < 16; i += 2) {
    EXPECT_NEAR(coords[i] * 20.0f, 15.0f, 0.65f * 6.0f / 2.0f + 1e-4f);
    EXPECT_NEAR(10.0f - coords[i + 1] * 10.0f, 5.0f, 0.25f * 6.0f / 2.0f + 1e-4f);
  }
  EXPECT_FLOAT_EQ(coords[8] * 20.0f, 15.0f - 0.65f * 3.0f);  // (0, 0) inside: left of centre

  ASSERT_EQ(side->pixels->width, 20);
  EXPECT_EQ(side->typeCode, kAtlasPictureType);
  EXPECT_EQ(side->corners[3].x, 20.0f);
  EXPECT_EQ(side->corners[3].y, 10.0f);
  EXPECT_EQ(at(3, 4)[0], 3);  // the copy keeps rows and columns
  EXPECT_EQ(at(3, 4)[1], 4);
  EXPECT_EQ(at(2, 12)[0], 0x44);  // fill: rows 2..7, columns 12..17
  EXPECT_EQ(at(7, 17)[2], 0xCC);
  EXPECT_EQ(at(8, 12)[0], 255);  // white outside every region
  EXPECT_EQ(at(2, 18)[0], 255);
  EXPECT_TRUE(layout.entries.empty());
}

TEST_F(Atlas, RectanglesOffEitherPicturesEdgesStayInsideBoth) {
  FlatFace a(square(-5, 5, 0, 10));
  FlatFace b(square(0, 10, 0, 10));
  layout.entries = {
      // The face starts left of the side picture (source column -5) and its
      // region runs past the atlas's right edge.
      AtlasEntry{&a.face, kCopyPieceEntry, 100, {-5, 5, 0, 10}, {15, 25, 0, 10}},
      // The face reaches above the picture (source row -2) and its region
      // runs below the atlas (atlas row 4 on).
      AtlasEntry{&b.face, kCopyPieceEntry, 100, {0, 10, 2, 12}, {0, 10, -4, 6}},
      // A fill larger than the atlas on every side.
      AtlasEntry{&b.face, 0, 100, {0, 10, 0, 10}, {-30, -20, -30, -20}},
      AtlasEntry{&b.face, 0, 100, {0, 10, 0, 10}, {18, 40, 9, 40}},
  };
  design.insideMaterial.baseColour = 0x000000FF;
  std::vector<float> coords;
  mapSparseTextureCoords(nullptr, &layout, true, side, design, &coords);
  ASSERT_EQ(side->pixels->width, 20);
  // Entry 1: atlas columns 15..19 would read source columns -5..-1, and
  // source columns 0..4 would land at atlas columns 20..24: nothing is copied.
  EXPECT_EQ(at(5, 15)[0], 255);
  EXPECT_EQ(at(5, 19)[0], 255);
  // Entry 2: atlas rows 4 and 5 would read source rows -2 and -1 and stay
  // white; rows 6..9 take source rows 0..3.
  EXPECT_EQ(at(4, 3)[0], 255);
  EXPECT_EQ(at(5, 3)[0], 255);
  EXPECT_EQ(at(6, 3)[0], 0);
  EXPECT_EQ(at(6, 3)[1], 3);
  EXPECT_EQ(at(9, 3)[0], 3);
  EXPECT_EQ(at(0, 19)[0], 0xFF);  // the last fill reaches the atlas's top right corner
}

TEST_F(Atlas, TheOutsideCopiesMirroredColumnsFromThePicturesRight) {
  FlatFace a(square(6, 10, 0, 10));
  layout.entries = {AtlasEntry{&a.face, kCopyPieceEntry, 40, {6, 10, 0, 10}, {0, 4, 0, 10}}};
  std::vector<float> coords;
  mapSparseTextureCoords(nullptr, &layout, false, side, design, &coords);
  // Outside: the source column is (10 - 10) x 10 / 10 = 0 of the mirrored picture.
  EXPECT_EQ(at(0, 0)[1], 0);
  EXPECT_EQ(at(0, 3)[1], 3);
  // Vertex (6, 0) maps to u = 4 + 6 - 6 = 4.
  EXPECT_FLOAT_EQ(coords[0] * 20.0f, 4.0f);
}

}  // namespace texture_coords_test
}  // namespace
}  // namespace render
