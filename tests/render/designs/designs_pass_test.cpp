// The designs pass: edge pieces in colour numbers with the edge-identity
// table in entry order, the edges of the first tile drawn as paths in the
// full picture's size and the paths found drawn by later tiles, copies
// placed by their copy frame with their highlight, cartons with their
// textures (made for one draw while memory ran out) and glue, and hardware
// parts in the colours of their bend state; read back from a small
// framebuffer.
#include "render/designs/designs_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_release.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/texture_set.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/solid_parts.h"
#include "render/designs/bend_buffers.h"
#include "render/designs/display_buffers.h"
#include "render/meshes/face_edge_data.h"
#include "render/solids/solid_drawing.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"
#include "tests/pal/gl/gl_fixture.h"
#include "tests/render/mesh_fixture.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace designs_pass_test {

using Pixel = std::tuple<int, int, int>;

// A quad in OpenGL axes over x0..x1 of the viewport, facing the viewer.
std::vector<RenderVertex> quad(float x0, float x1) {
  return {{x0, -1, 0, 0, 0, 1, 0, 0}, {x1, -1, 0, 0, 0, 1, 1, 0}, {x1, 1, 0, 0, 0, 1, 1, 1}, {x0, 1, 0, 0, 0, 1, 0, 1}};
}
std::vector<std::uint16_t> quadIndices(std::uint16_t base = 0) {
  return {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base, std::uint16_t(base + 2),
          std::uint16_t(base + 3)};
}

VertexBufferPair pairOf(const std::vector<RenderVertex>& v, const std::vector<std::uint16_t>& i, bool textured) {
  VertexBufferPair pair;
  bool outOfMemory = false;
  setVertexBuffer2(&pair, v.data(), i.data(), textured, std::uint32_t(v.size()), std::uint32_t(i.size()),
                   &outOfMemory);
  return pair;
}
// Only the vertex data of a pair, or only its index data.
VertexBufferPair verticesOf(RenderState& state, VertexBufferPair pair) {
  freeIndexBuffer(state, pair.indexData, pair.storage);
  pair.indexData = 0;
  return pair;
}
VertexBufferPair indicesOf(RenderState& state, VertexBufferPair pair) {
  freeVertexBuffer(state, pair.vertexData, pair.storage);
  pair.vertexData = 0;
  return pair;
}

class DesignsPassTest : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    fold::newScene3D(&workspace.scene3d);
    scene = fold::sceneOf(&workspace);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pal::initLighting(1, 1, 1);  // ambient white only: surfaces show their shaded colour
    pal::enableDepthTest(false);
  }
  void TearDown() override {
    for (fold::Face* face : faces) {
      if (face->displayNode) {
        freeFaceEdgeData(state, &face->displayNode->edgeData);
        fold::freeFaceDisplayNode(render::foldDisplayServices(), &face->displayNode);
      }
      engine::freeItemList(&face->outline);
      fold::freeFace(&face);
    }
    if (design.displayNode) {
      freeCartonBuffers(state, &design.displayNode->buffers);
      fold::freeDesignDisplayNode(render::foldDisplayServices(), &design.displayNode);
    }
    if (design.textures) {
      freeCartonBuffers(state, &design.textures->indexBuffers);
      freeDesignTextures(state, &design, 2);
      delete[] design.textures->edgeTextureCoordinates;
      delete design.textures;
      design.textures = nullptr;
    }
    for (fold::HardwareItem* item = scene->hardwareItems; item; item = item->next)
      freeHardwareBuffers(state, &item->buffers);
    if (model) freeSolidDisplayData(state, model);
    fold::freeSolidModel(&model);
    engine::freeScene3D(&workspace.scene3d);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  Pixel pixel(int x, int y) {
    const auto rgb = readRGB(kWidth, kHeight);
    const size_t at = 3 * size_t(y * kWidth + x);
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  fold::Face* newFace() {
    fold::Face* face = fold::newFace();
    face->frame = engine::Frame3D{};
    faces.push_back(face);
    return face;
  }
  // A face whose edge pieces cover the quads given (an empty range is a
  // piece without index data).
  fold::Face* edgeFace(const std::vector<std::pair<float, float>>& pieces) {
    fold::Face* face = newFace();
    face->displayNode = fold::newFaceDisplayNode();
    FaceEdgeData* data = new FaceEdgeData();
    std::vector<RenderVertex> vertices;
    for (const auto& [x0, x1] : pieces) {
      const auto q = quad(x0, x1);
      vertices.insert(vertices.end(), q.begin(), q.end());
    }
    data->vertices = verticesOf(state, pairOf(vertices, quadIndices(), false));
    for (size_t i = 0; i < pieces.size(); ++i)
      data->pieces.push_back(pieces[i].first == pieces[i].second
                                 ? VertexBufferPair{}
                                 : indicesOf(state, pairOf(vertices, quadIndices(std::uint16_t(4 * i)), false)));
    face->displayNode->edgeData = data;
    return face;
  }
  DesignsPass passOf(const std::vector<DrawEntry>& entries) {
    DesignsPass pass;
    pass.view = &view;
    pass.camera = &camera;
    pass.entries = entries.data();
    pass.entryCount = std::int32_t(entries.size());
    pass.copyFrame = &copy;
    pass.fullWidth = pass.tileWidth = kWidth;
    pass.fullHeight = pass.tileHeight = kHeight;
    return pass;
  }
  // A solid model of one part over the viewport's left half.
  void leftHalfSolid(std::uint32_t shaded) {
    model = render_test::makeModel({});
    model->partBuffers = new VertexBufferList[1];
    model->partBufferCount = 1;
    VertexBufferList& part = model->partBuffers[0];
    part.groups = new VertexBufferPair[1];
    part.groupCount = 1;
    part.groups[0] = pairOf(quad(-1, 0), quadIndices(), false);
    part.colours.shadedColour = shaded;
    design.solidModel = model;
  }

  RenderState state{};
  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineView view;
  fold::Scene3D* scene = nullptr;
  engine::Camera camera;
  engine::Frame3D copy;
  fold::SceneDesign design;
  fold::SolidModel* model = nullptr;
  std::vector<fold::Face*> faces;
};

TEST_F(DesignsPassTest, EdgePiecesGetColourNumbersFromZeroAndTheTableFollowsTheEntries) {
  scene->colourNumberCounter = 77;
  fold::Face* first = edgeFace({{0, 0}, {-1, 0}});  // an empty piece, then the left half
  fold::Face* second = edgeFace({{0, 1}});
  const std::vector<DrawEntry> entries{{&design, first, 0, 0}, {&design, second, 0, 0}};
  EdgeIdEntry table[4] = {};
  DesignsPass pass = passOf(entries);
  pass.edgesRequest = 2;
  pass.edgeIdTable = table;
  pass.edgeIdCapacity = 4;
  draw3ddesigns(state, *scene, pass);
  EXPECT_EQ(pixel(0, 1), (Pixel{1, 0, 0}));
  EXPECT_EQ(pixel(3, 1), (Pixel{2, 0, 0}));
  ASSERT_EQ(pass.edgeIdCount, 2);
  EXPECT_EQ(table[0].face, first);
  EXPECT_EQ(table[0].firstColour, 0);
  EXPECT_EQ(table[1].face, second);
  EXPECT_EQ(table[1].design, &design);
  EXPECT_EQ(table[1].firstColour, 2);
  EXPECT_EQ(scene->colourNumberCounter, 3);
  // A table with room for one face takes the first and no more.
  pass.edgeIdCapacity = 1;
  table[1] = EdgeIdEntry{};
  draw3ddesigns(state, *scene, pass);
  EXPECT_EQ(pass.edgeIdCount, 1);
  EXPECT_EQ(table[1].face, nullptr);
  EXPECT_EQ(scene->colourNumberCounter, 3) << "both faces drawn all the same";
}

TEST_F(DesignsPassTest, TheColourNumberCounterWrapsAtItsLimit) {
  fold::Face* face = edgeFace({{-1, 1}, {0, 0}});
  scene->colourNumberCounter = 16711423;
  drawFaceEdgeData(*scene, face);
  // 16711423 = 0xFEFFFF; the software driver may round a full channel down.
  const auto [red, green, blue] = pixel(0, 1);
  EXPECT_NEAR(red, 0xFF, 1);
  EXPECT_NEAR(green, 0xFF, 1);
  EXPECT_NEAR(blue, 0xFE, 1);
  EXPECT_EQ(scene->colourNumberCounter, 0);
}

TEST_F(DesignsPassTest, TheFirstTileDrawsEdgesAsPathsInTheFullSizeAndLaterTilesDrawThePathsFound) {
  fold::Face* face = newFace();
  engine::appendItem(&face->outline, engine::makeLine({0, 0}, {1, 0}));
  camera.viewFrame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  camera.viewFrame.translation = {0, 10, 0};
  camera.eye = {0, 0, 10};
  camera.perspectiveOn = 1;
  camera.fieldOfView = 2 * std::atan(0.5f);
  scene->makingEdgesBitmap = 1;
  // A path found before, drawn only by later tiles.
  scene->edgePaths = new fold::EdgePath();
  scene->edgePaths->number = 0x0000C0;
  scene->edgePaths->first = new fold::EdgePathNode{{-1, 0, 0}, {1, 0, 0}, nullptr, nullptr};
  scene->edgePaths->nodeCount = 1;
  scene->edgePathCounter = 5;
  const std::vector<DrawEntry> entries{{&design, face, 0, 0}};
  DesignsPass pass = passOf(entries);
  pass.edgesRequest = 1;
  pass.fullWidth = 200;
  pass.fullHeight = 200;
  pass.tileWidth = 50;
  pass.tileHeight = 50;
  draw3ddesigns(state, *scene, pass);
  ASSERT_NE(scene->edgePaths->number, 0xC0);
  EXPECT_EQ(scene->edgePaths->number, 5);
  const auto& screen = static_cast<const engine::LineItem&>(*scene->edgePaths->first->screenLine);
  EXPECT_NEAR(screen.geometry.end.x, 120, 0.1) << "projected into the full 200 x 200 picture";
  EXPECT_EQ(camera.pictureWidth, 50) << "the tile's size again after the entry";
  EXPECT_NE(pixel(0, 1), (Pixel{0xC0, 0, 0})) << "the first tile does not draw the paths found";
  glClear(GL_COLOR_BUFFER_BIT);
  pass.tileNumber = 1;
  scene->makingEdgesBitmap = 0;
  draw3ddesigns(state, *scene, pass);
  EXPECT_EQ(pixel(0, 1), (Pixel{0xC0, 0, 0}));
}

TEST_F(DesignsPassTest, CopiesArePlacedByTheirCopyFrameAndTheDesignItselfLosesItsHighlightWhileSuppressed) {
  leftHalfSolid(0x000080);
  scene->copyMode = 1;
  scene->copies.dragDirection = {1, 0, 0};
  scene->copies.step = 1;
  scene->copyHighlight = 1;
  design.copyMark = 5;
  const std::vector<DrawEntry> entries{{&design, nullptr, 0, 0}, {&design, nullptr, 0, 1}};
  DesignsPass pass = passOf(entries);
  const Pixel yellow{38, 76, 76};  // 0xFFFF7F at 30 percent
  draw3ddesigns(state, *scene, pass);
  EXPECT_EQ(pixel(0, 1), yellow);
  EXPECT_EQ(pixel(3, 1), yellow) << "the copy one unit along x";
  scene->copies.copyBufferCount = 1;
  scene->copies.copyBufferActive = true;
  copy = engine::Frame3D{};
  draw3ddesigns(state, *scene, pass);
  EXPECT_EQ(pixel(0, 1), (Pixel{0x80, 0, 0}));
  EXPECT_EQ(pixel(3, 1), yellow);
  // Off screen nothing is highlighted; the tool record's state 1 gives 7.
  pass.renderType = 2;
  copy = engine::Frame3D{};
  draw3ddesigns(state, *scene, pass);
  EXPECT_EQ(pixel(3, 1), (Pixel{0x80, 0, 0}));
}

TEST_F(DesignsPassTest, ACartonDrawsItsSidesWithTheMastersTexturesAndMakesThemForOneDrawWhenMemoryRanOut) {
  const std::uint8_t red[12] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
  design.displayNode = fold::newDesignDisplayNode();
  design.displayNode->buffers = new CartonBuffers();
  design.textures = new fold::TextureSet();
  design.textures->indexBuffers = new CartonBuffers();
  design.textures->vertexCount = 4;
  const VertexBufferPair outside = pairOf(quad(-1, 0), quadIndices(), true);
  design.displayNode->buffers->outside = verticesOf(state, outside);
  design.textures->indexBuffers->outside = indicesOf(state, pairOf(quad(-1, 0), quadIndices(), true));
  design.outsideMaterial.baseColour = 0xFFFFFF;
  design.outsideMaterial.shadedColour = 0xFFFFFF;
  design.textures->secondImage = engine::wrapRgbPixels(2, 2, red);
  scene->graphicsMode = 1;
  drawCarton(state, *scene, &design, 1, 0, nullptr);
  EXPECT_EQ(pixel(0, 1), (Pixel{255, 255, 255})) << "no texture yet";
  // While memory ran out the outside picture gives a texture for this draw.
  glClear(GL_COLOR_BUFFER_BIT);
  scene->renderOutOfMemory = 1;
  drawCarton(state, *scene, &design, 1, 0, nullptr);
  EXPECT_EQ(pixel(0, 1), (Pixel{255, 0, 0}));
  EXPECT_EQ(design.textures->slots[fold::kOutsideSlot].texture, nullptr) << "it was not kept";
  // The master's own texture otherwise.
  scene->renderOutOfMemory = 0;
  design.textures->slots[fold::kOutsideSlot].texture = makeTexture(scene, design.textures->secondImage, 1, 0, false);
  glClear(GL_COLOR_BUFFER_BIT);
  drawCarton(state, *scene, &design, 1, 0, nullptr);
  EXPECT_EQ(pixel(0, 1), (Pixel{255, 0, 0}));
  // Glue areas in the glue colour, only while the design shows them.
  design.displayNode->buffers->glue = verticesOf(state, pairOf(quad(0, 1), quadIndices(), false));
  design.textures->indexBuffers->glue = indicesOf(state, pairOf(quad(0, 1), quadIndices(), false));
  design.glueColour = 0x00FF00;
  drawCarton(state, *scene, &design, 1, 0, nullptr);
  EXPECT_EQ(pixel(3, 1), (Pixel{0, 0, 0}));
  design.glueShown = 1;
  drawCarton(state, *scene, &design, 1, 0, nullptr);
  EXPECT_EQ(pixel(3, 1), (Pixel{0, 76, 0}));
}

// A face of the bend-panel selection is drawn from its bend buffers: the
// half of it in the chosen zone in the bend colour, the rest in the
// design's outside material; without buffers it falls back to its display
// list (none here: nothing drawn).
TEST_F(DesignsPassTest, ABendSelectionFaceShowsWhatItBendsInTheBendColour) {
  // Two quads side by side, x from -1 to 0 and 0 to 1, one fan each; the
  // face's curve axis at x = -1 puts the left quad in zone 1, the right
  // one's far side in zone 2.
  fold::Face* face = newFace();
  face->frame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};  // the face plane onto the picture
  fold::FaceCurveData curve;
  curve.axisPoint = {-1, 0};
  curve.axisDirection = {2, 0};
  fold::CurveParams parts;
  parts.part1End = 1.0f;
  parts.part2End = 2.0f;
  face->curveData = &curve;
  face->curveParams = &parts;
  face->curveCount = 1;
  fold::FaceDisplayNode* node = face->displayNode = fold::newFaceDisplayNode();
  node->tessellation = fold::newFaceTessellation();
  fold::FaceTessellation& t = *node->tessellation;
  const engine::Point2D points[6] = {{-1, -1}, {0, -1}, {1, -1}, {1, 1}, {0, 1}, {-1, 1}};
  const std::int32_t indices[8] = {0, 1, 4, 5, 1, 2, 3, 4};
  t.points = fold::newArray<engine::Point2D>(6);
  std::copy(points, points + 6, t.points);
  t.indices = fold::newArray<std::int32_t>(8);
  std::copy(indices, indices + 8, t.indices);
  t.primitives = fold::newArray<fold::FacePrimitive>(3);
  t.primitives[0] = {0, fold::kTopTriangle};
  t.primitives[1] = {4, fold::kTopTriangle};
  t.primitives[2] = {8, 0};
  t.primitiveCount = 2;
  t.pointsPerLayer = t.vertexCount = 6;
  node->vertices = fold::newArray<float>(18);
  node->normals = fold::newArray<float>(18);
  for (int i = 0; i < 6; ++i) {
    node->vertices[3 * i] = points[i].x;
    node->vertices[3 * i + 1] = points[i].y;
    node->normals[3 * i + 1] = -1.0f;  // towards the viewer once placed
  }
  design.outsideMaterial.shadedColour = 0x0000FF;
  fold::BendSelectionEntry* entry = fold::appendBendSelection(&design, face, &scene->bendSelection);
  entry->regions = 2;
  makeBendVertexBuffer(state, *scene, entry);
  ASSERT_NE(entry->buffers, nullptr);

  const std::vector<DrawEntry> entries = {{&design, face, 1.0f, 0}};
  struct Case {
    int wireMode;
    Pixel bend;
  } cases[] = {{0, {45, 76, 51}}, {3, {202, 255, 212}}};  // 0xAAFF96 at 30 percent; halfway to white
  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    DesignsPass pass = passOf(entries);
    pass.wireMode = c.wireMode;
    draw3ddesigns(state, *scene, pass);
    EXPECT_EQ(pixel(0, kHeight / 2), (Pixel{255, 0, 0})) << c.wireMode;
    EXPECT_EQ(pixel(kWidth - 1, kHeight / 2), c.bend) << c.wireMode;
  }
  freeBendSelectionDisplay(state, *scene, nullptr);
  glClear(GL_COLOR_BUFFER_BIT);
  DesignsPass pass = passOf(entries);
  draw3ddesigns(state, *scene, pass);
  EXPECT_EQ(pixel(kWidth - 1, kHeight / 2), (Pixel{0, 0, 0}));

  fold::freeBendSelection(render::foldDisplayServices(), &scene->bendSelection);
  fold::freeFaceTessellation(&node->tessellation);
  face->curveData = nullptr;
  face->curveParams = nullptr;
  face->curveCount = 0;
}

TEST_F(DesignsPassTest, HardwarePartsShowTheirBendStateAndSelectionInTheirColours) {
  model = render_test::makeModel({});
  model->kind = 25;
  design.solidModel = model;
  design.hardwareAngles = {10, 20, 90};
  fold::HardwareItem* item = fold::newHardwareItem();
  item->design = &design;
  item->buffers = new HardwareBuffers();
  scene->hardwareItems = item;
  std::vector<RenderVertex> vertices;
  for (float x0 : {-1.0f, -0.5f, 0.0f}) {
    const auto q = quad(x0, x0 + 0.5f);
    vertices.insert(vertices.end(), q.begin(), q.end());
  }
  item->buffers->vertices = verticesOf(state, pairOf(vertices, quadIndices(), false));
  const float angles[3] = {90, 45, 90};
  for (int i = 0; i < 3; ++i) {
    item->buffers->parts[size_t(i)].indices = indicesOf(state, pairOf(vertices, quadIndices(std::uint16_t(4 * i)), false));
    item->buffers->parts[size_t(i)].angle = angles[i];
  }
  // The bend panel works on the design's third bend: its state is 90
  // degrees, and part 3 is the selected one.
  scene->hardwareSelection.push_back({&design, 3, 0});
  struct Case {
    int16_t wireMode;
    Pixel first, second, third;
  } cases[] = {
      // Not moved 0xAAFF96, moved 0xFFFF82, selected 0xFF7FFF, at 30 percent.
      {0, {45, 76, 51}, {39, 76, 76}, {76, 38, 76}},
      // The shades of wire-frame mode 3: 0xD4FFCA, 0xFFFFC0, 0xFFBFFF.
      {3, {202, 255, 212}, {192, 255, 255}, {255, 191, 255}},
      {4, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    scene->wireMode = c.wireMode;
    drawHardwareItem(*scene, &design, nullptr);
    EXPECT_EQ(pixel(0, 1), c.first) << c.wireMode;
    EXPECT_EQ(pixel(1, 1), c.second) << c.wireMode;
    EXPECT_EQ(pixel(2, 1), c.third) << c.wireMode;
  }
  // Nothing while an edges picture is asked for.
  glClear(GL_COLOR_BUFFER_BIT);
  scene->edgesBitmapRequest = 1;
  drawHardwareItem(*scene, &design, nullptr);
  EXPECT_EQ(pixel(0, 1), (Pixel{0, 0, 0}));
}

}  // namespace designs_pass_test
}  // namespace
}  // namespace render
