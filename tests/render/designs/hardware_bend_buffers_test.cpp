// The bend buffers of hardware: each mesh of the model sorted by its bend
// slot into the plain triangles, a part's triangles or, for the slots the
// hardware selection names, the bend triangles; two-sided models copied
// again turned over; drawn by the hardware drawing in the bend colour.
#include "render/designs/hardware_bend_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/hardware/bend_state.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/material_colours.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "pal/gl/gl_state.h"
#include "render/designs/designs_pass.h"
#include "render/designs/display_buffers.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "tests/pal/gl/gl_fixture.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace hardware_bend_buffers_test {

struct P {
  float x, y, z;
};

// A mesh of one polygon through the points, without normals; an empty mesh
// for no points.
fold::Mesh* polygonMesh(std::initializer_list<P> points) {
  fold::Mesh* mesh = fold::newMesh();
  const auto n = static_cast<int32_t>(points.size());
  if (n == 0) return mesh;
  mesh->vertexCount = n;
  mesh->vertices = fold::newArray<float>(3 * size_t(n));
  mesh->indices = fold::newArray<int32_t>(size_t(n));
  mesh->polygonStarts = fold::newArray<int32_t>(2);
  int32_t i = 0;
  for (const P& p : points) {
    mesh->vertices[3 * i] = p.x;
    mesh->vertices[3 * i + 1] = p.y;
    mesh->vertices[3 * i + 2] = p.z;
    mesh->indices[i] = i;
    ++i;
  }
  mesh->polygonCount = 1;
  mesh->polygonStarts[0] = 0;
  mesh->polygonStarts[1] = n;
  return mesh;
}

// A bend handle's model (kind 23, slots 1, 2, 3): meshes 1 to 3 one
// triangle each, mesh 4 a quad of two triangles lying at no slot.
fold::SolidModel* handleModel() {
  fold::SolidModel* model = fold::newSolidModel();
  model->kind = fold::kBendHandleKind;
  fold::Mesh** tail = &model->meshes;
  for (int k = 0; k < 3; ++k) {
    *tail = polygonMesh({{float(k), 0, 0}, {float(k) + 1, 0, 0}, {float(k), 1, 0}});
    tail = &(*tail)->nextMesh;
  }
  *tail = polygonMesh({{0, 2, 0}, {1, 2, 0}, {1, 3, 0}, {0, 3, 0}});
  return model;
}

std::size_t triangles(const std::vector<std::uint32_t>& list) {
  return list.size() / 3;
}

TEST(HardwareBendMeshes, EachMeshGoesToItsSlotsGroup) {
  fold::SolidModel* model = handleModel();
  const int slots[3] = {1, 2, 3};
  const struct {
    std::vector<int> selected;
    std::size_t bend, part1, part2, part3;
  } cases[] = {
      {{}, 0, 1, 1, 1},      // not selected: every slot its own part
      {{2}, 1, 1, 0, 1},     // the second slot bent
      {{1, 3}, 2, 0, 1, 0},  // two slots
      {{0}, 3, 0, 0, 0},     // every slot
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.selected));
    const HardwareBendMesh m = sortHardwareMeshes(*model, slots, c.selected);
    EXPECT_EQ(m.positions.size(), 3u * 13);
    EXPECT_EQ(triangles(m.plain), 2u) << "the quad lies at no slot";
    EXPECT_EQ(triangles(m.bend), c.bend);
    EXPECT_EQ(triangles(m.parts[0]), c.part1);
    EXPECT_EQ(triangles(m.parts[1]), c.part2);
    EXPECT_EQ(triangles(m.parts[2]), c.part3);
  }
  // A single bend handle (slots 2, 3, 4): the quad is its third part and
  // the first mesh is plain.
  const int single[3] = {2, 3, 4};
  const HardwareBendMesh m = sortHardwareMeshes(*model, single, {});
  EXPECT_EQ(triangles(m.plain), 1u);
  EXPECT_EQ(triangles(m.parts[2]), 2u);
  fold::freeSolidModel(&model);
}

TEST(HardwareBendMeshes, ATwoSidedModelIsCopiedTurnedOver) {
  fold::SolidModel* model = handleModel();
  const int slots[3] = {1, 2, 3};
  const HardwareBendMesh one = sortHardwareMeshes(*model, slots, {1});
  // Counter-clockwise seen from +z: the polygons' normals are +z.
  ASSERT_EQ(one.normals.size(), 3u * 13);
  for (std::size_t v = 0; v < 13; ++v) {
    EXPECT_FLOAT_EQ(one.normals[3 * v], 0.0f);
    EXPECT_FLOAT_EQ(one.normals[3 * v + 1], 0.0f);
    EXPECT_FLOAT_EQ(one.normals[3 * v + 2], 1.0f);
  }
  model->twoSided = 1;
  const HardwareBendMesh two = sortHardwareMeshes(*model, slots, {1});
  ASSERT_EQ(two.positions.size(), 3u * 26);
  EXPECT_EQ(triangles(two.bend), 2u);
  EXPECT_EQ(triangles(two.plain), 4u);
  // The back copy of mesh 1: the same points 13 further on, normals
  // negated, the triangle wound the other way.
  EXPECT_EQ(two.bend[0], 0u);
  EXPECT_EQ(two.bend[1], 1u);
  EXPECT_EQ(two.bend[2], 2u);
  EXPECT_EQ(two.bend[3], 15u);
  EXPECT_EQ(two.bend[4], 14u);
  EXPECT_EQ(two.bend[5], 13u);
  for (std::size_t i = 0; i < 3 * 13; ++i) {
    EXPECT_FLOAT_EQ(two.positions[3 * 13 + i], two.positions[i]);
    EXPECT_FLOAT_EQ(two.normals[3 * 13 + i], -two.normals[i]);
  }
  fold::freeSolidModel(&model);
}

class HardwareBendBuffersTest : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (IsSkipped()) return;
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    design = fold::newDesign3D();
    design->outsideMaterial.baseColour = 0xFFFFFF;
    item = fold::newHardwareItem();
    item->design = design;
    scene->hardwareItems = item;
  }
  void TearDown() override {
    RenderState& state = *getRenderState();
    for (fold::HardwareItem* i = scene ? scene->hardwareItems : nullptr; i; i = i->next)
      freeHardwareBuffers(state, &i->buffers);
    if (scene) {
      while (fold::HardwareItem* i = scene->hardwareItems) {
        scene->hardwareItems = i->next;
        fold::freeHardwareItem(render::foldDisplayServices(), &i);
      }
      scene->hardwareSelection.clear();
    }
    if (design) {
      fold::freeSolidModel(&design->solidModel);
      fold::freeDesignList(design, fold::kFreeDesignsOnly);
    }
    if (ws.scene3d) engine::freeScene3D(&ws.scene3d);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }

  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
  fold::HardwareItem* item = nullptr;
};

TEST_F(HardwareBendBuffersTest, MadeOnceForBendableHardwareOutsideEdgePasses) {
  design->solidModel = handleModel();
  scene->hardwareSelection = {{design, 2, 0}};
  // Nothing while an edge pass draws, for a folded design or a hand hold.
  scene->makingEdgesBitmap = 1;
  makeBendVertexBuffer(&ws, item);
  EXPECT_EQ(item->buffers, nullptr);
  scene->makingEdgesBitmap = 0;
  design->solidModel->kind = fold::kHandHoldKind;
  makeBendVertexBuffer(&ws, item);
  EXPECT_EQ(item->buffers, nullptr);
  design->solidModel->kind = fold::kBendHandleKind;

  makeBendVertexBuffer(&ws, item);
  ASSERT_NE(item->buffers, nullptr);
  const HardwareBuffers& b = *item->buffers;
  EXPECT_EQ(b.vertices.vertexCount, 13u);
  EXPECT_EQ(b.mainMesh.triangleCount, 2);
  EXPECT_EQ(b.secondMesh.triangleCount, 1);
  EXPECT_EQ(b.parts[0].indices.triangleCount, 1);
  EXPECT_EQ(b.parts[1].indices.indexData, 0u);
  EXPECT_EQ(b.parts[2].indices.triangleCount, 1);
  const std::uint64_t made = b.vertices.vertexData;
  makeBendVertexBuffer(&ws, item);
  EXPECT_EQ(item->buffers->vertices.vertexData, made) << "made already: kept";

  // A second entry of the design takes over: the first lets its buffers go.
  fold::HardwareItem* second = fold::newHardwareItem();
  second->design = design;
  item->next = second;
  makeBendVertexBuffer(&ws, second);
  EXPECT_NE(second->buffers, nullptr);
  EXPECT_EQ(item->buffers, nullptr);
}

TEST_F(HardwareBendBuffersTest, TheCurvedFaceSwitchBuildsTheSceneHardwareBuffers) {
  scene->display = &foldDisplayServices();
  scene->hardwareItems = nullptr;
  fold::freeHardwareItem(render::foldDisplayServices(), &item);
  design->solidModel = handleModel();
  scene->designs = design;
  fold::setCurvedFaceDisplay(&ws, true);
  scene->designs = nullptr;
  ASSERT_NE(scene->hardwareItems, nullptr);
  EXPECT_EQ(scene->hardwareItems->design, design);
  ASSERT_NE(scene->hardwareItems->buffers, nullptr);
  EXPECT_EQ(scene->hardwareItems->buffers->vertices.vertexCount, 13u);
  EXPECT_EQ(scene->hardwareItems->buffers->mainMesh.triangleCount, 2);
}

TEST_F(HardwareBendBuffersTest, TheSelectedSlotIsDrawnInTheBendColour) {
  // Mesh 1 covers the left half of the picture, mesh 4 (no slot) the right.
  fold::SolidModel* model = fold::newSolidModel();
  model->kind = fold::kBendHandleKind;
  model->meshes = polygonMesh({{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}});
  model->meshes->nextMesh = polygonMesh({});
  model->meshes->nextMesh->nextMesh = polygonMesh({});
  model->meshes->nextMesh->nextMesh->nextMesh = polygonMesh({{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}});
  design->solidModel = model;
  item->ownColours = 1;  // the plain triangles in the design's white
  scene->hardwareSelection = {{design, 1, 0}};
  makeBendVertexBuffer(&ws, item);
  ASSERT_NE(item->buffers, nullptr);
  ASSERT_EQ(item->buffers->secondMesh.triangleCount, 2);

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  pal::initLighting(0, 0, 0);
  pal::setLight(0, 1, 1, 1, 0.0f, 0.0f);
  pal::enableDepthTest(false);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // the fold model's (x, z, -y) back onto the picture
  drawHardwareItem(*scene, design, item);
  glFinish();
  const std::vector<std::uint8_t> rgb = readRGB(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      SCOPED_TRACE(::testing::Message() << x << ", " << y);
      const std::uint8_t* p = &rgb[size_t(3 * (y * kWidth + x))];
      EXPECT_EQ(p[0], 255);
      EXPECT_EQ(p[1], x < kWidth / 2 ? 0 : 255);
      EXPECT_EQ(p[2], 255);
    }
}

}  // namespace hardware_bend_buffers_test
}  // namespace
}  // namespace render
