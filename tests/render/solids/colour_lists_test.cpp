// Colour lists of solid models: meshes grouped by material and image, the
// highlight of selected meshes, opacities, vertices in OpenGL axes with
// their texture coordinates, polygons as fans, chunks of at most the chunk
// size triangles with degenerate triangles left out, and back sides.
#include "render/solids/colour_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/images/image_release.h"
#include "engine/sections/boxes.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "render/buffers/solid_parts.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "testkit/expect_geometry.h"
#include "tests/pal/gl/gl_fixture.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {
namespace colour_lists_test {

using render_test::makeMesh;

// A unit square in the plane z = 0 as one polygon.
fold::Mesh* square(std::uint32_t colour, float transparency = 0) {
  // Four corners, counterclockwise seen from +z. As a fan the square is 2 triangles on 4 vertices,
  // and the counts expected in the tests are built up from these.
  fold::Mesh* m = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
  fold::setMaterialColours(colour, &m->material.colours);
  // Transparency is in percent and runs against a list's opacity: 40 here becomes an opacity of
  // 0.6.
  m->transparency = transparency;
  return m;
}

// A test sets model, then build() assigns its meshes to lists, fill() copies vertices and
// triangles into them, and makeBuffers() cuts them into chunks; each step reads what the one
// before wrote.
class ColourLists : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    fold::newScene3D(&workspace.scene3d);
    scene = fold::sceneOf(&workspace);
    const std::uint8_t red[12] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    const std::uint8_t blue[12] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    redImage = engine::wrapRgbPixels(2, 2, red);
    blueImage = engine::wrapRgbPixels(2, 2, blue);
  }
  void TearDown() override {
    // Lists and parts go before the model and the images they were built from, and while the GL
    // context still exists. The size checks cover a test that never called build().
    if (lists.size()) freeAllVertexData4(state, lists.data(), std::int32_t(lists.size()), false);
    if (parts.size()) freeAllVertexData3(state, parts.data(), std::int32_t(parts.size()), true);
    fold::freeSolidModel(&model);
    engine::freeScene3D(&workspace.scene3d);
    if (redImage) engine::freeImageItemAndData(redImage);
    if (blueImage) engine::freeImageItemAndData(blueImage);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  // Lists and parts for the model's meshes (twice as many for back sides).
  void build(int drawingKind = 0, bool textured = true) {
    int meshes = 0;
    for (fold::Mesh* m = model->meshes; m; m = m->nextMesh) ++meshes;
    // Room for the worst case, a front and a back list for each mesh. assign() overwrites old
    // entries without releasing what they point to, so a test that builds again after fill() has
    // to free lists and parts first.
    lists.assign(size_t(2 * meshes), ColorList{});
    parts.assign(size_t(2 * meshes), VertexBufferList{});
    count = 0;
    texturedCount = 0;
    buildColorLists(*scene, &camera, drawingKind, model, lists.data(), std::int32_t(lists.size()), &count,
                    &texturedCount, true, textured, true);
  }
  void fill(std::int32_t chunk = 2048) {
    ASSERT_TRUE(allocVertexDataForColorList(lists.data(), parts.data(), count, chunk));
    // The first slot behind the lists in use, where a textured mesh's own list would go.
    std::int32_t texturedIndex = count;
    ASSERT_TRUE(copyVertexDataForColorList(*scene, model, lists.data(), parts.data(),
                                           std::int32_t(lists.size()), count, &texturedIndex, chunk, false));
  }
  // The scratch arrays hold one chunk with no vertex shared, 3 per triangle. The largest chunk
  // used here, 16384 triangles, needs at most 49152 vertices, which 16-bit indices can still
  // number.
  void makeBuffers(std::int32_t total, std::int32_t chunk) {
    std::vector<RenderVertex> vertices(3 * size_t(chunk));
    std::vector<std::uint16_t> indices(3 * size_t(chunk));
    ASSERT_EQ(createColorListVertexBuffer(*scene, model, lists.data(), parts.data(), vertices.data(),
                                          indices.data(), total, chunk),
              1);
  }

  RenderState state{};
  engine::EngineContext workspace{engine::engineServices()};
  fold::Scene3D* scene = nullptr;
  engine::Camera camera;
  engine::ImageItem* redImage = nullptr;
  engine::ImageItem* blueImage = nullptr;
  fold::SolidModel* model = nullptr;
  std::vector<ColorList> lists;
  std::vector<VertexBufferList> parts;
  std::int32_t count = 0;
  std::int32_t texturedCount = 0;
};

TEST_F(ColourLists, MeshesShareAListOnlyWithEqualColoursOpacityAndImage) {
  fold::Mesh* a = square(0x336699);
  fold::Mesh* b = square(0x336699);
  fold::Mesh* c = square(0x336699);
  fold::Mesh* d = square(0x336699);
  fold::Mesh* e = square(0x336699, 50);
  for (fold::Mesh* m : {a, b, c}) render_test::setImageCoordinates(m, {0, 0, 1, 0, 1, 1, 0, 1});
  a->image = redImage;
  b->image = blueImage;
  c->image = redImage;
  model = render_test::makeModel({a, b, c, d, e});
  build();
  // Five meshes, four lists: a and c agree in everything, b differs by its image, d by having
  // none, e by its opacity.
  ASSERT_EQ(count, 4);
  EXPECT_EQ(a->colourList, 0);
  EXPECT_EQ(b->colourList, 1);
  EXPECT_EQ(c->colourList, 0);
  EXPECT_EQ(d->colourList, 2) << "without an image a mesh does not join the textured list";
  EXPECT_EQ(e->colourList, 3) << "another opacity";
  // Counts meshes, not lists: a, b and c, although a and c share one.
  EXPECT_EQ(texturedCount, 3);
  EXPECT_EQ(lists[0].partCount, 2);
  EXPECT_EQ(lists[0].triangleCount, 4);
  EXPECT_EQ(lists[0].vertexCount, 8);
  EXPECT_EQ(lists[0].image, redImage);
  ASSERT_NE(lists[0].texture, nullptr);
  EXPECT_NE(lists[0].texture->name, 0u);
  EXPECT_EQ(lists[2].texture, nullptr);
  EXPECT_FLOAT_EQ(lists[3].opacity, 0.5f);
  // Textured lists are greyed so that their texture shows at full brightness.
  EXPECT_EQ(lists[0].colours.baseColour, 0xFFFFFFu);
  EXPECT_EQ(lists[2].colours.baseColour, 0x336699u);
  freeAllVertexData4(state, lists.data(), count, true);
}

TEST_F(ColourLists, ASelectedMeshIsOpaqueMagentaWhateverItsMaterial) {
  fold::Mesh* chosen = square(0x00FF00, 40);
  chosen->material.colours.shininess = 50;
  render_test::setImageCoordinates(chosen, {0, 0, 1, 0, 1, 1, 0, 1});
  chosen->image = redImage;
  fold::Mesh* other = square(0x00FF00, 40);
  model = render_test::makeModel({chosen, other});
  fold::SceneDesign design;
  design.solidModel = model;
  scene->foldSelection = fold::newSelectionEntry();
  scene->foldSelection->design = &design;
  scene->foldSelection->mesh = chosen;
  // 2 means that an entry names this mesh, 1 that it names the whole model, 0 that no entry
  // applies.
  EXPECT_EQ(isSolidSelected(*scene, model, chosen), 2);
  EXPECT_EQ(isSolidSelected(*scene, model, other), 0);
  build();
  ASSERT_EQ(count, 2);
  const ColorList& lit = lists[std::size_t(chosen->colourList)];
  EXPECT_EQ(lit.highlight, 1);
  EXPECT_EQ(lit.colours.baseColour, 0xFF00FFu);
  EXPECT_EQ(lit.colours.shadedColour, engine::scaleColorref(0xFF00FF, 0.3));
  EXPECT_EQ(lit.colours.highlightColour, 0x7F7F7Fu);
  EXPECT_EQ(lit.colours.fourthColour, 0u);
  EXPECT_FLOAT_EQ(lit.opacity, 1.0f);
  EXPECT_EQ(lit.image, nullptr) << "a highlighted mesh is not textured";
  EXPECT_EQ(texturedCount, 0);
  EXPECT_FLOAT_EQ(lists[std::size_t(other->colourList)].opacity, 0.6f);
  // An entry without a mesh names the whole model.
  scene->foldSelection->mesh = nullptr;
  EXPECT_EQ(isSolidSelected(*scene, model, other), 1);
}

TEST_F(ColourLists, TheLastSelectionEntryOfTheModelDecidesAndAGroupNamesItsMembersMeshes) {
  fold::Mesh* chosen = square(0x00FF00);
  fold::Mesh* other = square(0x00FF00);
  fold::Mesh* third = square(0x00FF00);
  model = render_test::makeModel({chosen, other, third});
  fold::SceneDesign design;
  design.overrideModel = model;  // a model shown instead of the design's own counts too
  fold::SceneDesign stranger;
  fold::FoldSelectionEntry* first = fold::newSelectionEntry();
  first->design = &design;
  first->mesh = chosen;
  fold::FoldSelectionEntry* second = fold::newSelectionEntry();
  second->design = &design;  // the whole model
  // The mesh's entry comes first and the whole model's after it; a later match replaces an earlier
  // one, so the 2 for the mesh gives way to 1.
  first->nextGroup = second;
  scene->foldSelection = first;
  EXPECT_EQ(isSolidSelected(*scene, model, chosen), 1) << "the later whole-model entry wins";
  // An entry of another design is passed over; a member names its group's meshes.
  second->design = &stranger;
  fold::FoldSelectionEntry* member = fold::newSelectionEntry();
  member->design = &design;
  member->mesh = other;
  // The member hangs below the first entry, not behind it in the chain of groups. Both named
  // meshes then answer 2, and third, named by neither, answers 0.
  first->nextMember = member;
  EXPECT_EQ(isSolidSelected(*scene, model, chosen), 2);
  EXPECT_EQ(isSolidSelected(*scene, model, other), 2);
  EXPECT_EQ(isSolidSelected(*scene, model, third), 0);
}

TEST_F(ColourLists, TransparencyHalvesTheOpacityOfDrawingKindOneAndWireModeThreeLightensTheShade) {
  struct Case {
    int kind;
    int16_t cameraTransparent;
    int16_t sceneTransparent;
    int16_t wireMode;
    float opacity;
    std::uint32_t shaded;
  } cases[] = {
      {0, 1, 0, 0, 0.8f, 0x0F1E2D},  // only drawing kind 1 halves
      {1, 1, 0, 0, 0.4f, 0x0F1E2D},
      {1, 0, 1, 0, 0.4f, 0x0F1E2D},
      {1, 0, 0, 3, 0.8f, 0xBFAFB7},  // red 0x70, green 0x60, blue 0x80 averaged with 255
  };
  for (const Case& c : cases) {
    fold::freeSolidModel(&model);
    fold::Mesh* m = square(0x806070, 20);
    // Differs from the base colour, so the expected value shows which of the two went into the
    // list.
    m->material.colours.shadedColour = 0x0F1E2D;
    model = render_test::makeModel({m});
    camera.transparencyMode = c.cameraTransparent;
    scene->transparency = c.sceneTransparent;
    scene->wireMode = c.wireMode;
    build(c.kind);
    ASSERT_EQ(count, 1);
    EXPECT_FLOAT_EQ(lists[0].opacity, c.opacity) << c.kind << c.cameraTransparent << c.sceneTransparent;
    // Wire mode 3 starts from the base colour, not the material's shaded one: red (0x70 + 0xFF) /
    // 2 = 0xB7, green (0x60 + 0xFF) / 2 = 0xAF, blue (0x80 + 0xFF) / 2 = 0xBF, with halves
    // dropped.
    EXPECT_EQ(lists[0].colours.shadedColour, c.shaded);
  }
}

TEST_F(ColourLists, VerticesGoInOpenGLAxesAndPolygonsBecomeFansAfterTheMeshesBefore) {
  fold::Mesh* first = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}});
  // A, B, C, D.
  fold::Mesh* quad = makeMesh({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}}, {{0, 1, 2, 3}});
  quad->normals = fold::newArray<float>(12);
  for (int i = 0; i < 4; ++i) {
    quad->normals[3 * i + 0] = 0.0f;
    quad->normals[3 * i + 1] = 1.0f;
    quad->normals[3 * i + 2] = 0.0f;
  }
  model = render_test::makeModel({first, quad});
  build();
  ASSERT_EQ(count, 1);
  fill();
  const ColorList& list = lists[0];
  EXPECT_EQ(list.partCount, 2);
  EXPECT_EQ(list.trianglesFilled, 3);
  // Running starts: part 1 begins after the first mesh's 1 triangle and 3 vertices, and the entry
  // behind the last part holds the totals, 3 and 7. The array thus needs one entry more than
  // partCount.
  EXPECT_EQ(list.parts[1].firstTriangle, 1);
  EXPECT_EQ(list.parts[1].firstVertex, 3);
  EXPECT_EQ(list.parts[2].firstTriangle, 3);
  EXPECT_EQ(list.parts[2].firstVertex, 7);
  // (A, B, C) and (A, C, D) of the quad, after the first mesh's 3 vertices.
  const std::vector<std::int32_t> triangles(list.triangles, list.triangles + 9);
  EXPECT_EQ(triangles, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
  // Vertex 4 is the quad's B, (4, 5, 6). The axes change from (x, y, z) to (x, z, -y), giving (4,
  // 6, -5), and the normal (0, 1, 0) turns the same way into (0, 0, -1).
  const RenderVertex& b = list.vertices[4];
  EXPECT_EQ(b.x, 4.0f);
  EXPECT_EQ(b.y, 6.0f);
  EXPECT_EQ(b.z, -5.0f);
  EXPECT_EQ(b.nx, 0.0f);
  EXPECT_EQ(b.ny, 0.0f);
  EXPECT_EQ(b.nz, -1.0f);
  EXPECT_EQ(b.s, 0.0f) << "no image: no texture coordinates";
  EXPECT_EQ(parts[0].groupCount, 1);
}

TEST_F(ColourLists, TextureCoordinatesRunOverTheImageBoxFromItsTopLeftCorner) {
  engine::BoundingBox box;
  engine::imageBox(*redImage, &box);
  const float w = box.xmax - box.xmin;
  const float h = box.ymax - box.ymin;
  for (const bool clamped : {false, true}) {
    fold::freeSolidModel(&model);
    // build() would overwrite the last round's lists, so they are freed here; on the first round
    // the arrays are empty and count is 0.
    freeAllVertexData4(state, lists.data(), count, false);
    freeAllVertexData3(state, parts.data(), count, true);
    fold::Mesh* m = square(0xFFFFFF);
    // A quarter in from the left and the top, and one past the right edge.
    render_test::setImageCoordinates(m, {box.xmin + w / 4, box.ymax - h / 4, box.xmax + w, box.ymin, 0, 0, 0, 0});
    m->image = redImage;
    m->clampTexture = clamped ? 1 : 0;
    model = render_test::makeModel({m});
    build();
    fill();
    // t counts down from the top: the point h / 4 below ymax gives 0.25, and ymin gives 1.
    EXPECT_NEAR(lists[0].vertices[0].s, 0.25f, testkit::kRoundingTolerance);
    EXPECT_NEAR(lists[0].vertices[0].t, 0.25f, testkit::kRoundingTolerance);
    // xmax + w lies two widths from xmin, so s is 2 unless clamping holds it at 1.
    EXPECT_NEAR(lists[0].vertices[1].s, clamped ? 1.0f : 2.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(lists[0].vertices[1].t, 1.0f, testkit::kRoundingTolerance);
    EXPECT_EQ(lists[0].textureCoordinates, clamped ? 1 : 0);
  }
}

TEST_F(ColourLists, FortyThousandTrianglesMakeThreeChunksAndDegenerateTrianglesAreLeftOut) {
  std::vector<render_test::Vec> points;
  std::vector<std::vector<int>> triangles;
  // A zigzag strip: the points run (0, 0), (0, 1), (1, 0), (1, 1) and so on, and triangle i uses
  // points i to i + 2, so 40000 triangles need 40002 points.
  for (int i = 0; i < 40002; ++i) points.push_back({float(i / 2), float(i % 2), 0.0f});
  for (int i = 0; i < 40000; ++i) triangles.push_back({i, i + 1, i + 2});
  // Two degenerate triangles at the end: first equal to second, and to third.
  triangles.back() = {5, 5, 6};
  triangles[39998] = {7, 8, 7};
  model = render_test::makeModel({makeMesh(points, triangles)});
  build();
  fill(16384);
  // 40000 / 16384 rounded up. The number is already set by fill(), before makeBuffers() drops the
  // degenerate triangles.
  ASSERT_EQ(parts[0].groupCount, 3);
  makeBuffers(count, 16384);
  EXPECT_EQ(parts[0].groups[0].triangleCount, 16384);
  EXPECT_EQ(parts[0].groups[1].triangleCount, 16384);
  // 40000 - 2 x 16384 = 7232 triangles are left for the last chunk, and both degenerate ones,
  // 39998 and 39999, fall into it.
  EXPECT_EQ(parts[0].groups[2].triangleCount, 7232 - 2);
  // Each chunk renumbers the vertices it uses from 0.
  EXPECT_EQ(parts[0].groups[0].vertexCount, 16386u);
  // Neighbours in the strip share two points, so n triangles in a row use n + 2 vertices; points 5
  // to 8 of the dropped triangles add none to this chunk.
  EXPECT_EQ(parts[0].groups[2].vertexCount, 7230u + 2);
  EXPECT_EQ(scene->renderOutOfMemory, 0);
}

TEST_F(ColourLists, BackSidesNegateTheNormalsAndReverseTheWinding) {
  fold::Mesh* m = square(0x204060);
  m->normals = fold::newArray<float>(12);
  for (int i = 0; i < 4; ++i) m->normals[3 * i + 2] = 1.0f;
  model = render_test::makeModel({m});
  model->twoSided = 1;
  build();
  fill();
  // Back lists follow the front ones, so with count 1 the back of list 0 is list 1, and the arrays
  // need room for 2 x count.
  ASSERT_EQ(addBackSideToColorList(*scene, model, lists.data(), parts.data(), std::int32_t(lists.size()), count,
                                   0, 2048),
            1);
  const ColorList& back = lists[1];
  EXPECT_EQ(back.vertexCount, 4);
  EXPECT_EQ(back.triangleCount, 2);
  EXPECT_EQ(back.vertices[0].ny, -1.0f);  // +z becomes -z, in OpenGL axes y
  // The front fan is (0, 1, 2), (0, 2, 3); swapping the last two corners of each triangle turns it
  // over.
  EXPECT_EQ((std::vector<std::int32_t>(back.triangles, back.triangles + 6)),
            (std::vector<std::int32_t>{0, 2, 1, 0, 3, 2}));
  EXPECT_EQ(parts[1].colours.baseColour, 0x204060u);
  EXPECT_EQ(parts[1].groupCount, 1);
  makeBuffers(2 * count, 2048);
  EXPECT_EQ(parts[1].groups[0].triangleCount, 2);
  // More lists than the arrays hold are refused.
  EXPECT_EQ(addBackSideToColorList(*scene, model, lists.data(), parts.data(), 1, count, 0, 2048), 0);
}

TEST_F(ColourLists, ATexturedMeshOfAOneSidedModelGetsAListOfItsOwn) {
  fold::Mesh* m = square(0xFFFFFF);
  render_test::setImageCoordinates(m, {0, 0, 1, 0, 1, 1, 0, 1});
  m->image = redImage;
  m->backTextureLevel = 60;
  model = render_test::makeModel({m});
  build();
  // The steps of fill() are written out because fill() passes false as the last argument of the
  // copy, and this test needs true there.
  ASSERT_TRUE(allocVertexDataForColorList(lists.data(), parts.data(), count, 2048));
  std::int32_t texturedIndex = count;
  ASSERT_TRUE(copyVertexDataForColorList(*scene, model, lists.data(), parts.data(), std::int32_t(lists.size()),
                                         count, &texturedIndex, 2048, true));
  // Moved on from 1 by the one list added; that list sits in slot 1, which the mesh then names in
  // vertexBuffer.
  EXPECT_EQ(texturedIndex, 2);
  EXPECT_EQ(m->vertexBuffer, 1);
  EXPECT_EQ(lists[1].triangleCount, 2);
  EXPECT_EQ(lists[1].image, redImage);
  ASSERT_NE(lists[1].texture, nullptr) << "a back texture for a level of 0.5 or more";
  EXPECT_EQ(parts[1].texture, lists[1].texture);
  // The winding is reversed, as on a back side: the front's first triangle is (0, 1, 2).
  EXPECT_EQ((std::vector<std::int32_t>(lists[1].triangles, lists[1].triangles + 3)),
            (std::vector<std::int32_t>{0, 2, 1}));
}

TEST_F(ColourLists, MeshesBeyondTheListArraysRoomAreLeftOut) {
  fold::Mesh* a = square(0x111111);
  fold::Mesh* b = square(0x222222);
  model = render_test::makeModel({a, b});
  // Room for one list instead of the two per mesh that build() gives, so the second colour finds
  // no slot.
  lists.assign(1, ColorList{});
  parts.assign(1, VertexBufferList{});
  buildColorLists(*scene, &camera, 0, model, lists.data(), 1, &count, &texturedCount, true, true, false);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(a->colourList, 0);
  // -1 marks a mesh without a list, so colourList has to be checked before it is used as an index.
  EXPECT_EQ(b->colourList, -1);
  fill();
  EXPECT_EQ(lists[0].trianglesFilled, 2) << "the mesh without a list is not copied";
}

TEST(ColourListChunks, TheChunkIsThePowerOfTwoFrom2048To16384ThatHoldsTheLargestPart) {
  // The size doubles from 2048: 2049 no longer fits and takes 4096. For 40000 it stops at 16384,
  // and such a part is spread over several chunks.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 2048}, {2048, 2048}, {2049, 4096}, {3000, 4096}, {16384, 16384}, {40000, 16384}};
  for (const auto& [largest, chunk] : cases) EXPECT_EQ(colourListChunkSize(largest), chunk) << largest;
}

}  // namespace colour_lists_test
}  // namespace
}  // namespace render
