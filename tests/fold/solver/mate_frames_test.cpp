// The alignment frame of a mate and its partner, glue strip bands and the
// 2D placement of a frame, against values worked out by hand.
#include "fold/solver/mate_frames.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_frames_test {

using engine::Frame3D;
using engine::Point2D;

void expectFrame(const Frame3D& f, const engine::Rotation3D& rotation, engine::Point3D t) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(f.rotation[r][c], rotation[r][c], testkit::kRoundingTolerance) << r << "," << c;
  EXPECT_NEAR(f.translation.x, t.x, testkit::kRoundingTolerance);
  EXPECT_NEAR(f.translation.y, t.y, testkit::kRoundingTolerance);
  EXPECT_NEAR(f.translation.z, t.z, testkit::kRoundingTolerance);
}

class MateFrames : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    mine = addDesign(1);
    theirs = addDesign(1);
    mine->caliper = 1;
    theirs->caliper = 2;
    for (SceneDesign* d : {mine, theirs}) engine::setIdentity3D(&d->faces->frame);
    mate.design = mine;
    mate.face = mine->faces;
    partner.design = theirs;
    partner.face = theirs->faces;
  }
  SceneDesign* mine = nullptr;
  SceneDesign* theirs = nullptr;
  Mate mate;
  Mate partner;
};

TEST_F(MateFrames, IdentityWithoutBothMatesOrDesigns) {
  const engine::Transform2D anchor{3, 4, 0, 1, -1, 0};
  const engine::Rotation3D identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  expectFrame(mateAlignmentFrame(&mate, nullptr, anchor, 1), identity, {0, 0, 0});
  partner.design = nullptr;
  expectFrame(mateAlignmentFrame(&mate, &partner, anchor, 1), identity, {0, 0, 0});
}

TEST_F(MateFrames, AnchorLiftedBetweenTheTwoFaceFrames) {
  // A quarter turn anchor at (3, 4): rows (a, c, 0), (b, d, 0), (0, 0, 1),
  // height half the calipers (1.5), negated on the inner side.
  const engine::Transform2D turn{3, 4, 0, 1, -1, 0};
  expectFrame(mateAlignmentFrame(&mate, &partner, turn, 1), {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {3, 4, 1.5f});
  expectFrame(mateAlignmentFrame(&mate, &partner, turn, kMateInnerSide), {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
              {3, 4, -1.5f});
  // The partner's face 5 up: first undone (p - (0, 0, 5)), then the anchor;
  // the mate's face moved by (10, 0, 0) last.
  theirs->faces->frame.translation = {0, 0, 5};
  mine->faces->frame.translation = {10, 0, 0};
  expectFrame(mateAlignmentFrame(&mate, &partner, turn, 1), {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
              {13, 4, 1.5f - 5});
}

TEST_F(MateFrames, MirroredAnchorTurnsTheThirdAxis) {
  const engine::Transform2D mirror{0, 0, 1, 0, 0, -1};
  const Frame3D f = mateAlignmentFrame(&mate, &partner, mirror, 1);
  EXPECT_NEAR(f.rotation[1][1], -1, testkit::kRoundingTolerance);
  EXPECT_NEAR(f.rotation[2][2], -1, testkit::kRoundingTolerance);
}

TEST(MateStrip, BandOfUPiecesHasFourUPlusFourVerticesAndSixUTriangles) {
  engine::Item* first = engine::makeLine({0, 0}, {2, 0});
  first->next = engine::makeLine({2, 0}, {4, 0});
  engine::Item* second = engine::makeLine({4, 1}, {0, 1});
  MateStripMesh mesh;
  addStripBand(first, second, &mesh);
  ASSERT_EQ(mesh.vertices.size(), 12u);
  ASSERT_EQ(mesh.triangleCount(), 12);
  // Sample 1 at s = 2 meets the second side 2 from its start: (2, 1).
  const Point2D expected[] = {{0, 0}, {0, 1 / 3.0f}, {0, 2 / 3.0f}, {0, 1}, {2, 0}, {2, 1 / 3.0f},
                              {2, 2 / 3.0f}, {2, 1}, {4, 0}, {4, 1 / 3.0f}, {4, 2 / 3.0f}, {4, 1}};
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_NEAR(mesh.vertices[i].x, expected[i].x, testkit::kRoundingTolerance) << i;
    EXPECT_NEAR(mesh.vertices[i].y, expected[i].y, testkit::kRoundingTolerance) << i;
  }
  const int32_t firstStep[] = {0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7};
  for (size_t i = 0; i < 18; ++i) EXPECT_EQ(mesh.triangles[i], firstStep[i]) << i;
  EXPECT_EQ(mesh.triangles[18], 4);  // the second step starts at sample 1
  // A second band continues the numbering.
  addStripBand(first, second, &mesh);
  EXPECT_EQ(mesh.vertices.size(), 24u);
  EXPECT_EQ(mesh.triangles[36], 12);
  engine::freeItemList(&first);
  engine::freeItemList(&second);
}

TEST(MateStrip, FrameTo2DKeepsTheSignsOfARotationAboutZ) {
  for (float degrees : {30.0f, 150.0f, -60.0f}) {
    const float t = degrees * 3.14159265f / 180.0f;
    Frame3D f;
    f.rotation = {{{std::cos(t), std::sin(t), 0}, {-std::sin(t), std::cos(t), 0}, {0, 0, 1}}};
    f.translation = {7, -2, 9};
    const engine::Transform2D r = frameTo2DTransform(f);
    EXPECT_EQ(r.ox, 7);
    EXPECT_EQ(r.oy, -2);
    EXPECT_NEAR(r.a, std::cos(t), testkit::kRoundingTolerance) << degrees;
    EXPECT_NEAR(r.b, -std::sin(t), testkit::kRoundingTolerance) << degrees;
    EXPECT_NEAR(r.c, std::sin(t), testkit::kRoundingTolerance) << degrees;
    EXPECT_NEAR(r.d, std::cos(t), testkit::kRoundingTolerance) << degrees;
  }
}

TEST(MateStrip, TheGlueBandOfAMateLiesAlongItsLine) {
  Mate* mate = newMate();
  mate->width = 1.0f;
  // A closed 4 x 4 square: one band between its offsets half the width
  // either side; building again replaces the strip.
  mate->items = testkit::path({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, testkit::kMadeLineType);
  for (int pass = 0; pass < 2; ++pass) {
    buildMateStripMesh(nullptr, mate);
    ASSERT_GT(mate->stripIndexCount, 0);
    EXPECT_EQ(mate->stripIndexCount % 6, 0);
    EXPECT_EQ(mate->stripVertexCount, 4 * (mate->stripIndexCount / 6) + 4);
    // Half the width off the line (a sharp outer corner sqrt(0.5)), on
    // either side of it.
    for (int v = 0; v < mate->stripVertexCount; v += 4) {
      for (int side : {0, 3}) {
        const engine::Point2D p = mate->stripVertices[v + side];
        const float d = engine::distanceToList(p, mate->items);
        EXPECT_GE(d, 0.499f) << v;
        EXPECT_LE(d, 0.7072f) << v;
        const bool outside = p.x < 0 || p.y < 0 || p.x > 4 || p.y > 4;
        EXPECT_EQ(outside, side == 0) << v;
      }
    }
    for (int t = 0; t < 3 * mate->stripIndexCount; ++t) EXPECT_LT(mate->stripIndices[t], mate->stripVertexCount);
  }
  // A copy holds a strip of its own.
  Mate* copy = copyMate(*mate);
  EXPECT_NE(copy->stripVertices, mate->stripVertices);
  EXPECT_EQ(copy->stripVertices[3].x, mate->stripVertices[3].x);
  freeMate(&copy);

  // An open line turning sharply: one band between its two legs; a straight
  // open line has a single chain and no band.
  engine::freeItemList(&mate->items);
  mate->items = testkit::path({{0, 0}, {10, 0}, {10, 1}}, testkit::kMadeLineType);
  mate->targetItems = testkit::path({{0, 0}, {10, 0}, {10, 1}, {0, 1}}, testkit::kMadeLineType);
  buildMateStripMesh(nullptr, mate);
  // The longest leg (10, split at max(3, 10 / 12) into 4) against the next.
  EXPECT_EQ(mate->stripIndexCount, 6 * 4);
  EXPECT_EQ(mate->stripVertexCount, 4 * 4 + 4);
  engine::freeItemList(&mate->targetItems);
  mate->targetItems = testkit::path({{0, 0}, {10, 0}}, testkit::kMadeLineType);
  buildMateStripMesh(nullptr, mate);
  EXPECT_EQ(mate->stripIndexCount, 0);
  EXPECT_EQ(mate->stripVertices, nullptr);
  freeMate(&mate);
}

TEST(MateStrip, DistanceToTheMeshOfAFaceOrASolidModel) {
  SceneDesign* design = newDesign3D();
  EXPECT_EQ(distanceToFaceMesh(nullptr, {0, 0, 0}, 5, design), 1e10f);  // no mesh
  // The first face's display mesh: one triangle, the face one unit up.
  Face* face = newFace();
  face->frame = engine::Frame3D{};
  face->frame.translation = {0, 0, 1};
  design->faces = face;
  float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  int32_t triangle[3] = {0, 1, 2};
  FaceTessellation tessellation{};
  tessellation.triangleCount = 1;
  tessellation.triangles = triangle;
  FaceDisplayNode node{};
  node.vertices = vertices;
  node.tessellation = &tessellation;
  face->displayNode = &node;
  EXPECT_NEAR(distanceToFaceMesh(nullptr, {0.2f, 0.2f, 4}, 10, design), 3.0f, testkit::kRoundingTolerance);
  face->displayNode = nullptr;

  // A solid model: a unit square polygon, its sphere of radius 1 round the
  // origin; the design placed 2 along x.
  SolidModel model;
  Mesh mesh;
  float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  int32_t indices[4] = {0, 1, 2, 3};
  int32_t starts[2] = {0, 4};
  mesh.vertexCount = 4;
  mesh.polygonCount = 1;
  mesh.vertices = square;
  mesh.indices = indices;
  mesh.polygonStarts = starts;
  model.meshes = &mesh;
  model.radius = 1.0f;
  design->solidModel = &model;
  design->frame.translation = {2, 0, 0};
  EXPECT_NEAR(distanceToFaceMesh(nullptr, {12, 0, 0}, 2, design), 9.0f,
              testkit::kRoundingTolerance);  // beyond the sphere
  EXPECT_NEAR(distanceToFaceMesh(nullptr, {2.8f, 0.9f, 0.5f}, 2, design), 0.5f,
              testkit::kRoundingTolerance);  // over the second half
  mesh.vertices = nullptr;
  mesh.indices = nullptr;
  mesh.polygonStarts = nullptr;
  model.meshes = nullptr;
  design->solidModel = nullptr;
  design->faces = nullptr;
  freeFace(&face);
  freeDesignList(design, kFreeDesignsOnly);
}

}  // namespace mate_frames_test
}  // namespace
}  // namespace fold
