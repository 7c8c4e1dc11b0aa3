// The bend-panel selection's buffers: a face's fans split by the bend
// zones its entry chooses, drawn in two materials.
#include "render/designs/bend_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fold/model/bend_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/material_colours.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "pal/gl/gl_state.h"
#include "render/lights/materials.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "tests/pal/gl/gl_fixture.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace bend_buffers_test {

// A face curved about the axis x = -1 (along x): the first curve part
// ends 1 from it, the second 2.
struct CurvedFace {
  // The face points at its two sibling members rather than at allocated records. The axis
  // direction has length 2 on purpose: distances still come out in plain units, so x = 0 counts as
  // 1 from the axis point and not 2.
  fold::FaceCurveData curve;
  fold::CurveParams parts;
  fold::Face face;
  CurvedFace() {
    curve.axisPoint = {-1, 0};
    curve.axisDirection = {2, 0};
    parts.part1End = 1.0f;
    parts.part2End = 2.0f;
    face.curveData = &curve;
    face.curveParams = &parts;
    face.curveCount = 1;
  }
  ~CurvedFace() {
    // The pointers lead into this object's own members, so they are cleared before the face is
    // destroyed and nothing can follow or release them through it.
    face.curveData = nullptr;
    face.curveParams = nullptr;
  }
};

// The distance is taken from the axis point along the axis direction, without sign, and a zone
// includes its far end: x = 0 is 1 away and still zone 1, x = 1 is 2 away and still zone 2, x =
// -3.5 is 2.5 away and zone 3. The y of 7 plays no part.
TEST(BendZone, MeasuredAlongTheCurveAxis) {
  CurvedFace f;
  const struct {
    float x;
    int zone;
  } cases[] = {{-1, 1}, {0, 1}, {0.5f, 2}, {1, 2}, {1.5f, 3}, {-3.5f, 3}};
  for (const auto& k : cases) EXPECT_EQ(bendZone(&f.face, {k.x, 7}), k.zone) << k.x;
  // No first part: zone 1 throughout; no second: zone 2 beyond the first.
  f.parts.part1End = 0.0f;
  // This point is 6 from the axis, well past the second end of 2, yet a first end of 0 decides the
  // zone before the second is looked at.
  EXPECT_EQ(bendZone(&f.face, {5, 0}), 1);
  f.parts.part1End = 1.0f;
  f.parts.part2End = 0.0f;
  EXPECT_EQ(bendZone(&f.face, {5, 0}), 2);
  // Flat, or without curve parts: zone 0.
  f.face.curveCount = 0;
  EXPECT_EQ(bendZone(&f.face, {5, 0}), 0);
  // The count is put back so that the null parameters alone account for the zone 0 below.
  f.face.curveCount = 1;
  f.face.curveParams = nullptr;
  EXPECT_EQ(bendZone(&f.face, {5, 0}), 0);
}

class BendBuffersTest : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // A skipped test leaves scene, node and scene3d null, which is why TearDown checks them before
    // releasing.
    if (IsSkipped()) return;
    fold::newScene3D(&scene3d);
    scene = fold::sceneOf(scene3d);
    // Two quads side by side over the picture, x from -1 to 0 and 0 to 1,
    // each one fan.
    node = fold::newFaceDisplayNode();
    node->tessellation = fold::newFaceTessellation();
    fold::FaceTessellation& t = *node->tessellation;
    const engine::Point2D points[6] = {{-1, -1}, {0, -1}, {1, -1}, {1, 1}, {0, 1}, {-1, 1}};
    // The first four indices run round the left quad, the last four round the right; points 1 and
    // 4 on the middle line belong to both.
    const std::int32_t indices[8] = {0, 1, 4, 5, 1, 2, 3, 4};
    t.points = fold::newArray<engine::Point2D>(6);
    std::copy(points, points + 6, t.points);
    t.indices = fold::newArray<std::int32_t>(8);
    std::copy(indices, indices + 8, t.indices);
    t.primitives = fold::newArray<fold::FacePrimitive>(3);
    t.primitives[0] = {0, fold::kTopTriangle};
    t.primitives[1] = {4, fold::kTopTriangle};
    // An end mark not counted in primitiveCount: it starts at 8, the number of indices, so a fan's
    // length can be read as the next start less its own, 4 - 0 and 8 - 4.
    t.primitives[2] = {8, 0};
    t.primitiveCount = 2;
    t.pointsPerLayer = 6;
    t.vertexCount = 6;
    node->vertices = fold::newArray<float>(18);
    node->normals = fold::newArray<float>(18);
    // The height of the vertices and the x and y of the normals are not written, so this relies on
    // newArray handing out zeroed memory.
    for (int i = 0; i < 6; ++i) {
      node->vertices[3 * i] = points[i].x;
      node->vertices[3 * i + 1] = points[i].y;
      node->normals[3 * i + 2] = 1.0f;
    }
    curved.face.displayNode = node;
  }
  void TearDown() override {
    if (scene) {
      // The entries' buffers go before the entries, and both while the node, the scene and the GL
      // fixture still exist.
      freeBendSelectionDisplay(state, *scene, nullptr);
      fold::freeBendSelection(render::foldDisplayServices(), &scene->bendSelection);
    }
    curved.face.displayNode = nullptr;
    if (node) {
      fold::freeFaceTessellation(&node->tessellation);
      fold::freeFaceDisplayNode(render::foldDisplayServices(), &node);
    }
    if (scene3d) engine::freeScene3D(&scene3d);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  // Sets the zone mask directly, without toggleBendRegion; bit 1 stands for zone 1, 2 for zone 2
  // and 4 for zone 3.
  fold::BendSelectionEntry* select(int16_t regions) {
    fold::BendSelectionEntry* entry = fold::appendBendSelection(&design, &curved.face, &scene->bendSelection);
    entry->regions = regions;
    return entry;
  }

  engine::Scene3DCore* scene3d = nullptr;
  fold::Scene3D* scene = nullptr;
  RenderState state{};
  fold::FaceDisplayNode* node = nullptr;
  CurvedFace curved;
  fold::SceneDesign design;
};

TEST_F(BendBuffersTest, FansReachingAChosenZoneAreBendTriangles) {
  // The left quad's points lie 0 and 1 from the axis (zone 1), the right
  // quad's 1 and 2 (zones 1 and 2).
  const struct {
    int16_t regions;
    int plain, bend;
  } cases[] = {{1, 0, 4}, {2, 2, 2}, {4, 4, 0}, {6, 2, 2}, {0, 4, 0}};
  // A fan goes whole to the bend half as soon as one of its points lies in a chosen zone, and a
  // fan of four points is two triangles. Mask 1 therefore takes both fans, 6 the right one for its
  // zone 2 points, and 4 neither.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.regions);
    fold::BendSelectionEntry* entry = select(k.regions);
    makeBendVertexBuffer(state, *scene, entry);
    ASSERT_NE(entry->buffers, nullptr);
    EXPECT_NE(entry->buffers->vertices.vertexData, 0u);
    EXPECT_EQ(entry->buffers->vertices.vertexCount, 6u);
    EXPECT_EQ(entry->buffers->plain.triangleCount, k.plain);
    EXPECT_EQ(entry->buffers->bend.triangleCount, k.bend);
    // The halves share one vertex buffer; a half without triangles gets no index buffer.
    EXPECT_EQ(entry->buffers->plain.indexData != 0, k.plain > 0);
    EXPECT_EQ(entry->buffers->bend.indexData != 0, k.bend > 0);
    BendBuffers* made = entry->buffers;
    makeBendVertexBuffer(state, *scene, entry);  // made already: kept
    EXPECT_EQ(entry->buffers, made);
    freeBendSelectionDisplay(state, *scene, &design);
    EXPECT_EQ(entry->buffers, nullptr);
    fold::freeBendSelection(render::foldDisplayServices(), &scene->bendSelection);
  }
}

TEST_F(BendBuffersTest, TheBendHalfIsDrawnInTheBendMaterial) {
  fold::BendSelectionEntry* entry = select(2);
  makeBendVertexBuffer(state, *scene, entry);
  // Black makes a pixel that neither half covers fail the red check below.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  pal::initLighting(0, 0, 0);
  pal::setLight(0, 1, 1, 1, 0.0f, 0.0f);
  pal::enableDepthTest(false);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // For example, picture point (1, 1, 0) is held as (1, 0, -1), and the turn takes it back to (1,
  // 1, 0). With both matrices otherwise identity the two quads fill the viewport.
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // the fold model's (x, z, -y) back onto the picture
  pal::enableVertexArrays(false);
  fold::MaterialColours white, red;
  white.baseColour = 0xFFFFFF;
  // The low byte is red, so red stays 255 in both halves and green and blue tell them apart.
  red.baseColour = 0x0000FF;
  drawBendBuffers(*entry, white, red);
  glFinish();
  const std::vector<std::uint8_t> rgb = readRGB(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      SCOPED_TRACE(::testing::Message() << x << ", " << y);
      const std::uint8_t* p = &rgb[size_t(3 * (y * kWidth + x))];
      EXPECT_EQ(p[0], 255);
      EXPECT_EQ(p[1], x < kWidth / 2 ? 255 : 0);
      EXPECT_EQ(p[2], x < kWidth / 2 ? 255 : 0);
    }
  // Released through the display services when the zones change, and
  // with the selection.
  fold::toggleBendRegion(render::foldDisplayServices(), &design, &curved.face, 4, &scene->bendSelection);
  EXPECT_EQ(entry->buffers, nullptr);
  makeBendVertexBuffer(state, *scene, entry);
  // The mask is now 2 + 4 = 6, and the right fan is still the only one reaching a chosen zone.
  EXPECT_EQ(entry->buffers->bend.triangleCount, 2);
  fold::freeBendSelection(render::foldDisplayServices(), &scene->bendSelection);
  EXPECT_EQ(scene->bendSelection, nullptr);
}

}  // namespace bend_buffers_test
}  // namespace
}  // namespace render
