// Solid models drawn part by part: the drawing order by opacity, the
// material of each mode read back from OpenGL, the highlight of selected
// parts, textures shown or made for one drawing, and the wire frame's loop
// colours and frames, read back from a small framebuffer.
#include "render/solids/solid_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/images/image_release.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/solid_parts.h"
#include "render/lights/materials.h"
#include "render/state/render_state.h"
#include "render/textures/texture_makers.h"
#include "render/textures/textures.h"
#include "testkit/expect_geometry.h"
#include "tests/pal/gl/gl_fixture.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {
namespace solid_drawing_test {

// Reads the front diffuse colour OpenGL holds now, that is, the material left by the last draw
// call. When several parts were drawn, only the last one's material can be seen here.
std::array<float, 4> diffuse() {
  std::array<float, 4> v{};
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, v.data());
  return v;
}

// Packed colours carry red in the lowest byte: 0x336699 gives red 0x99 / 255 = 0.6, green 0x66 /
// 255 = 0.4 and blue 0x33 / 255 = 0.2. So 0x0000FF in the tables below is red, not blue.
std::array<float, 4> rgba(std::uint32_t colour, float alpha) {
  return {float(colour & 0xFF) / 255, float((colour >> 8) & 0xFF) / 255, float((colour >> 16) & 0xFF) / 255,
          alpha};
}

// The tolerance of 0.002 is about half of one 8-bit step (1 / 255 = 0.0039), so a channel that is
// off by a whole step fails.
void expectColour(const std::array<float, 4>& got, const std::array<float, 4>& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 2e-3) << "channel " << i;
}

// The result lists indices into the parts, not opacities: for 0.4, 1.0, 0.7 it is 1, 2, 0. Equal
// opacities need not keep their order; the second case expects index 2 before index 1, so a stable
// sort would fail it.
TEST(SolidDrawingOrder, PartsGoFromTheMostOpaqueToTheMostTransparent) {
  struct Case {
    std::vector<float> opacities;
    std::vector<std::int32_t> order;
  } cases[] = {
      {{0.4f, 1.0f, 0.7f}, {1, 2, 0}},
      {{0.2f, 0.5f, 0.5f, 1.0f}, {3, 2, 1, 0}},  // the exchanges move the later 0.5 first
      {{1.0f}, {0}},
      {{}, {}},
  };
  // The last case passes a count of 0 with the data pointer of an empty vector, which may be null,
  // and expects an empty order back.
  for (const Case& c : cases) {
    std::vector<VertexBufferList> parts(c.opacities.size());
    for (size_t i = 0; i < parts.size(); ++i) parts[i].opacity = c.opacities[i];
    EXPECT_EQ(solidDrawingOrder(parts.data(), std::int32_t(parts.size())), c.order);
  }
}

class SolidDrawing : public pal_gl_test::GLTest {
 protected:
  // The base class goes first because the clear calls need its OpenGL context. The black clear
  // lets a pixel that no part covers read as 0, 0, 0.
  void SetUp() override {
    GLTest::SetUp();
    fold::newScene3D(&workspace.scene3d);
    scene = fold::sceneOf(&workspace);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The OpenGL data goes before the model that holds it, and the base class comes last so that the
  // context still exists while buffers and textures are released. The image is freed on its own
  // because the parts only point at it. Tests that build no model leave the pointer null.
  void TearDown() override {
    if (model) freeSolidDisplayData(state, model);
    fold::freeSolidModel(&model);
    engine::freeScene3D(&workspace.scene3d);
    if (image) engine::freeImageItemAndData(image);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  // A quad in OpenGL axes over x0..x1 of the viewport, facing the viewer.
  static void quadPart(VertexBufferList* part, float x0, float x1, bool textured) {
    // Each vertex is a position, a normal towards the viewer along +z, and a texture coordinate
    // that runs from 0 to 1 across the quad.
    const RenderVertex v[4] = {{x0, -1, 0, 0, 0, 1, 0, 0},
                               {x1, -1, 0, 0, 0, 1, 1, 0},
                               {x1, 1, 0, 0, 0, 1, 1, 1},
                               {x0, 1, 0, 0, 0, 1, 0, 1}};
    // Two triangles share the diagonal from corner 0 to corner 2. Both run anticlockwise as seen
    // by the viewer, so they face the same way.
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    part->groups = new VertexBufferPair[1];
    part->groupCount = 1;
    bool outOfMemory = false;
    setVertexBuffer2(&part->groups[0], v, indices, textured, 4, 6, &outOfMemory);
  }
  // A model of two parts, left and right half, with own shaded colours.
  void twoPartModel(bool textured = false) {
    model = render_test::makeModel({});
    model->partBuffers = new VertexBufferList[2];
    model->partBufferCount = 2;
    for (int i = 0; i < 2; ++i) {
      VertexBufferList& part = model->partBuffers[i];
      quadPart(&part, i == 0 ? -1.0f : 0.0f, i == 0 ? 0.0f : 1.0f, textured);
      // The base colour is the same for both parts, while the shaded colours differ: 0x000040 is
      // red 64 on the left and 0x004000 is green 64 on the right. A pixel read back therefore
      // tells which part was drawn there and whether it kept its own colour.
      part.colours.baseColour = 0x808080;
      part.colours.shadedColour = i == 0 ? 0x000040 : 0x004000;
    }
    design.solidModel = model;
  }
  // Ambient white light only: a surface shows its shaded colour.
  static void ambientOnly() {
    // Without the depth test a later drawing at the same depth, z = 0, paints over the earlier
    // one, so a test can draw several times without clearing in between.
    pal::initLighting(1, 1, 1);
    pal::enableDepthTest(false);
  }
  // Pixels are three bytes each, row after row from the bottom, with no padding between rows.
  // Pixel (3, 1) thus starts at byte 3 * (kWidth + 3). Each call reads the whole framebuffer
  // again, so it sees the latest drawing.
  std::tuple<int, int, int> pixel(int x, int y) {
    const auto rgb = readRGB(kWidth, kHeight);
    const size_t at = 3 * size_t(y * kWidth + x);
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }

  RenderState state{};
  engine::EngineContext workspace{engine::engineServices()};
  // Points into the workspace, which holds the scene; TearDown releases it through the workspace
  // and not through this pointer.
  fold::Scene3D* scene = nullptr;
  engine::Camera camera;
  fold::SceneDesign design;
  fold::SolidModel* model = nullptr;
  engine::ImageItem* image = nullptr;
};

// The part is given no vertex groups, since only the material left behind is examined. A
// transparent camera halves the part's own opacity, 0.9 to 0.45, and puts the base colour back
// even in mode 4, which otherwise draws opaque magenta. The white flag turns that magenta into
// white.
TEST_F(SolidDrawing, EachModeSetsItsMaterialAndOpacity) {
  VertexBufferList part;
  part.colours.baseColour = 0x336699;
  part.opacity = 0.9f;
  struct Case {
    int mode;
    bool selected;
    bool white;
    bool transparentCamera;
    std::uint32_t colour;
    float opacity;
  } cases[] = {
      {0, false, false, false, 0x336699, 0.9f},  {3, false, false, false, 0x336699, 0.1f},
      {1, false, false, false, 0x336699, 0.9f},  {1, true, false, false, 0xFF00FF, 1.0f},
      {4, false, false, false, 0xFF00FF, 1.0f},  {5, false, false, false, 0xFFFF7F, 1.0f},
      {7, false, false, false, 0xFF00FF, 0.4f},  {6, false, false, false, 0x0000FF, 0.8f},
      {8, false, false, false, 0x0000FF, 0.8f},  {4, false, true, false, 0xFFFFFF, 1.0f},
      {0, false, false, true, 0x336699, 0.45f},  {4, false, false, true, 0x336699, 0.45f},
  };
  for (const Case& c : cases) {
    // Selection matters in mode 1: the same part goes from its base colour at 0.9 to opaque
    // magenta.
    part.selected = c.selected ? 1 : 0;
    camera.transparencyMode = c.transparentCamera ? 1 : 0;
    drawSolidTriangles(state, *scene, &camera, &part, c.mode, c.white, nullptr);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " white " << c.white << " camera " << c.transparentCamera);
    expectColour(diffuse(), rgba(c.colour, c.opacity));
  }
  // Mode 2 keeps the material in place.
  drawSolidTriangles(state, *scene, &camera, &part, 2, false, nullptr);
  // The expected values are those of the table's last row, which set the material before this
  // call. A row added after it changes what has to be expected here.
  expectColour(diffuse(), rgba(0x336699, 0.45f));
  // A null part has to be accepted; there is nothing to compare afterwards, the call just has to
  // return.
  drawSolidTriangles(state, *scene, &camera, nullptr, 0, false, nullptr);
}

// Through drawSolid, mode 1 highlights part 1 although it is not selected. That differs from
// calling drawSolidTriangles directly, where mode 1 leaves an unselected part in its own colour.
// The highlight is 0.3 * 255 = 76.5 in red and blue, read back as 76.
TEST_F(SolidDrawing, ModeTwoHighlightsTheSelectedPartsAndModeOneAllOfThem) {
  twoPartModel();
  model->partBuffers[0].selected = 1;
  ambientOnly();
  const auto magentaShade = std::tuple{76, 0, 76};  // 0xFF00FF at 30 percent
  drawSolid(state, *scene, &camera, &design, 2, nullptr);
  EXPECT_EQ(pixel(0, 1), magentaShade);
  EXPECT_EQ(pixel(3, 1), (std::tuple{0, 0x40, 0}));
  drawSolid(state, *scene, &camera, &design, 1, nullptr);
  EXPECT_EQ(pixel(0, 1), magentaShade);
  EXPECT_EQ(pixel(3, 1), magentaShade);
  // Part 0 is still selected, yet mode 0 shows its own red 64 again: the highlight belongs to the
  // mode and leaves the part's colours unchanged.
  drawSolid(state, *scene, &camera, &design, 0, nullptr);
  EXPECT_EQ(pixel(0, 1), (std::tuple{0x40, 0, 0}));
}

TEST_F(SolidDrawing, AGhostedDesignDrawsEveryPartAtOpacityOneTenth) {
  twoPartModel();
  design.ghosted = 1;
  drawSolid(state, *scene, &camera, &design, 0, nullptr);
  // The alpha read is that of the part drawn last. It is the same 0.1 that mode 3 gives, here
  // reached with mode 0 through the ghosted flag alone.
  EXPECT_NEAR(diffuse()[3], 0.1f, testkit::kChainedTolerance);
  design.ghosted = 0;
  drawSolid(state, *scene, &camera, &design, 4, nullptr);
  EXPECT_NEAR(diffuse()[3], 1.0f, testkit::kChainedTolerance);
}

TEST_F(SolidDrawing, TexturesShowOnlyWhileTheSceneShowsThemAndAreMadeForOneDrawingWhenMemoryRanOut) {
  const std::uint8_t red[12] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
  image = engine::wrapRgbPixels(2, 2, red);
  twoPartModel(true);
  for (int i = 0; i < 2; ++i) {
    // White surfaces let the texture decide the pixel: red where a texture is applied, plain white
    // where none is.
    model->partBuffers[i].colours.shadedColour = 0xFFFFFF;
    model->partBuffers[i].image = image;
  }
  // Only part 0 gets a texture of its own. Part 1 has just the image, which is what the drawing
  // with renderOutOfMemory set has to work from.
  model->partBuffers[0].texture = makeTexture(scene, image, 1, 0.0f, false);
  ASSERT_NE(model->partBuffers[0].texture, nullptr);
  ambientOnly();
  scene->graphicsMode = 1;
  drawSolid(state, *scene, &camera, &design, 0, nullptr);
  EXPECT_EQ(pixel(0, 1), (std::tuple{255, 0, 0})) << "the part's own texture";
  EXPECT_EQ(pixel(3, 1), (std::tuple{255, 255, 255})) << "a part without a texture";
  // While memory ran out, the part with only its image gets a texture for
  // this drawing, released again at once.
  scene->renderOutOfMemory = 1;
  drawSolid(state, *scene, &camera, &design, 0, nullptr);
  EXPECT_EQ(pixel(3, 1), (std::tuple{255, 0, 0}));
  EXPECT_EQ(model->partBuffers[1].texture, nullptr);
  // A negative shadow setting, the edges picture or wire mode 4 switch
  // textures off.
  scene->renderOutOfMemory = 0;
  // Each triple changes one setting and leaves the other two at 0, so each switch is tested alone.
  // Part 0 still holds its texture, so a white pixel means the texture was ignored, not that it
  // was missing.
  for (const auto& [shadow, edges, wire] : {std::tuple{-1, 0, 0}, {0, 1, 0}, {0, 0, 4}}) {
    scene->shadowOn = std::int16_t(shadow);
    scene->makingEdgesBitmap = std::int16_t(edges);
    scene->wireMode = std::int16_t(wire);
    drawSolid(state, *scene, &camera, &design, 0, nullptr);
    EXPECT_EQ(pixel(0, 1), (std::tuple{255, 255, 255})) << shadow << edges << wire;
  }
}

TEST_F(SolidDrawing, WireFrameLoopsTakeTheMeshColourGreyForAGhostAndMagentaInTheMatePreview) {
  // A flat loop along the viewport's middle row (OpenGL y = model z = 0).
  fold::Mesh* mesh = render_test::makeMesh({{-1, 0, 0}, {1, 0, 0}, {1, 0, 0.001f}}, {{0, 1, 2}});
  fold::setMaterialColours(0xFFFFFF, &mesh->material.colours);
  model = render_test::makeModel({mesh});
  design.solidModel = model;
  struct Case {
    int16_t ghosted;
    int16_t preview;
    bool selectable;
    bool selected;
    std::tuple<int, int, int> colour;
  } cases[] = {
      {0, 0, false, false, {200, 200, 200}},  // pure white drawn as 0xC8C8C8
      {1, 0, false, false, {191, 191, 191}},
      {1, 1, true, true, {255, 0, 255}},
      {0, 1, false, true, {200, 200, 200}},  // not selectable
      {0, 1, true, false, {200, 200, 200}},  // not selected
  };
  // Magenta needs the preview, the selectable argument and a selection together, and it then wins
  // over the ghost's grey. The last two rows each take one of these away and fall back to the mesh
  // colour.
  for (const Case& c : cases) {
    // Without this clear, a loop that was not drawn at all would still show the colour of the case
    // before.
    glClear(GL_COLOR_BUFFER_BIT);
    design.ghosted = c.ghosted;
    scene->matePreviewOn = c.preview;
    scene->wholeModelSelected = c.selected;
    drawWireFrameSolid(*scene, nullptr, &design, nullptr, c.selectable);
    EXPECT_EQ(pixel(1, 1), c.colour) << c.ghosted << c.preview << c.selectable << c.selected;
  }
  // A mesh named by the fold selection counts as selected too.
  scene->wholeModelSelected = false;
  // The preview is still on from the last row of the table. With the whole-model flag off, this
  // entry, naming both the design and the mesh, is what makes the mesh count as selected.
  scene->foldSelection = fold::newSelectionEntry();
  scene->foldSelection->design = &design;
  scene->foldSelection->mesh = mesh;
  design.ghosted = 0;
  drawWireFrameSolid(*scene, nullptr, &design, nullptr, true);
  EXPECT_EQ(pixel(2, 1), (std::tuple{255, 0, 255}));
}

TEST_F(SolidDrawing, WireFrameLoopsAreCarriedThroughTheFrame) {
  // The loop lies on the bottom row's centre line until the frame lifts it
  // by two thirds of the viewport's half height.
  fold::Mesh* mesh = render_test::makeMesh({{-1, 0, -2.0f / 3}, {1, 0, -2.0f / 3}, {1, 0, -0.666f}}, {{0, 1, 2}});
  // Pure red, so the loop stands out from the black background and is not changed as pure white
  // is.
  fold::setMaterialColours(0x0000FF, &mesh->material.colours);
  model = render_test::makeModel({mesh});
  design.solidModel = model;
  drawWireFrameSolid(*scene, nullptr, &design, nullptr, false);
  EXPECT_EQ(pixel(1, 0), (std::tuple{255, 0, 0}));
  // The middle row must be black before the lift; otherwise finding red there afterwards would
  // prove nothing.
  EXPECT_EQ(pixel(1, 1), (std::tuple{0, 0, 0}));
  glClear(GL_COLOR_BUFFER_BIT);
  engine::Frame3D lift;
  // Three rows over a height of 2 are 2/3 each, with centres at -2/3, 0 and 2/3. Lifting by 2/3
  // takes the loop from the bottom row's centre to the middle row's, so row 0 turns black and row
  // 1 red.
  lift.translation = {0, 0, 2.0f / 3};
  drawWireFrameSolid(*scene, nullptr, &design, &lift, false);
  EXPECT_EQ(pixel(1, 0), (std::tuple{0, 0, 0}));
  EXPECT_EQ(pixel(1, 1), (std::tuple{255, 0, 0}));
}

}  // namespace solid_drawing_test
}  // namespace
}  // namespace render
