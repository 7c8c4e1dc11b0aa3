// Display lists of faces: compiled once with the textures their passes
// need (none for a highlighted face or a hidden design, colour pictures in
// wire mode 3, the corrugation picture for fluted boards) and released with
// them; and which hidden designs are drawn.
#include "render/designs/face_display_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_names.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "render/designs/bend_buffers.h"
#include "render/designs/carton_buffers.h"
#include "render/designs/display_buffers.h"
#include "render/drawing/render_services.h"
#include "render/pictures/side_pictures.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"
#include "tests/pal/gl/gl_fixture.h"
#include "view3d/picking/view_selection.h"

namespace render {
namespace {
namespace face_display_lists_test {

// Builds one 10 by 4 rectangular face in a GL context and checks which display lists, textures and
// buffers the renderer makes for it, keeps and lets go. The fixture owns the design; a test that
// needs the pass over the whole scene hangs the design in the scene and takes it out again before
// it ends. Some tests compile the face directly, others go through the pass, which first decides
// whether a design is drawn at all and whether as one carton or face by face. The pictures are all
// zero pixels, since the tests ask whether a texture exists and not what it shows.
engine::ImageItem* redPicture(float x0, float y0, float x1, float y1) {
  const std::vector<std::uint8_t> rgb(4 * 4 * 3, 0);
  engine::ImageItem* image = engine::wrapRgbPixels(4, 4, rgb.data());
  // The corners go row by row, not round the rectangle: both at y0 first, then both at y1.
  image->corners = {engine::Point2D{x0, y0}, engine::Point2D{x1, y0}, engine::Point2D{x0, y1},
                    engine::Point2D{x1, y1}};
  return image;
}

// Holds one design with one face, linked to no scene list at first. The render state is the
// fixture's own, so all lists and buffers made through it have to be released through it too.
class FaceDisplayLists : public pal_gl_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // A skipped base set-up leaves design and face null, which is why TearDown tests design before
    // it touches either.
    if (IsSkipped()) return;
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    design = fold::newDesign3D();
    design->caliper = 2.0f;
    face = fold::testing::appendNewFace(&design->faces);
    const engine::Point2D p[4] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    // The modulo closes the outline: for i = 3 the line runs from (0, 4) back to p[0], (0, 0).
    for (int i = 0; i < 4; ++i) {
      engine::LineItem* line = engine::makeLine(p[i], p[(i + 1) % 4]);
      line->typeCode = 1;
      engine::appendItem(&face->outline, line);
    }
    fold::FaceNodeOptions options;
    options.showThickness = true;
    // The display node has to exist before a test runs, because node() and compile() dereference
    // it without a check.
    ASSERT_NE(fold::getFaceDisplayNode(design, design, face, options), nullptr);
    face->printImage = redPicture(0, 0, 10, 4);
  }
  // Goes from the GL objects inwards: carton data and display list first, while the design and the
  // face's node still exist, then the node's data, the outline and the corrugation picture, and
  // the design last. The outline and that picture are freed by hand, as the design is freed with
  // kFreeDesignsOnly. The scene follows, and the state's buffers go while the GL context is still
  // there.
  void TearDown() override {
    if (design) {
      freeCartonData(state, design);
      releaseFaceDisplayList(state, face->displayNode);
      fold::freeFaceDisplayData(render::foldDisplayServices(), design, design);
      engine::freeItemList(&face->outline);
      if (design->corrugationImage) engine::freeImageItemAndData(design->corrugationImage);
      fold::freeDesignList(design, fold::kFreeDesignsOnly);
    }
    engine::freeScene3D(&ws.scene3d);
    releaseRenderStateBuffers(state);
    GLTest::TearDown();
  }
  // Valid just while the face has a display node; the thickness test, which releases the node,
  // reads the pointer itself instead.
  fold::FaceDisplayNode& node() { return *face->displayNode; }
  // Which of the three texture slots a fresh compilation fills.
  std::vector<bool> compile() {
    releaseFaceDisplayList(state, face->displayNode);
    makeFaceDisplayList(state, nullptr, *scene, nullptr, 1, design, face);
    EXPECT_NE(node().displayList, 0u);
    EXPECT_TRUE(glIsList(node().displayList));
    return {node().textures[0] != nullptr, node().textures[1] != nullptr, node().textures[2] != nullptr};
  }

  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  // Refers into the workspace that owned holds, so owned must stay declared before it.
  engine::EngineContext& ws = *owned;
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  RenderState state{};
};

TEST_F(FaceDisplayLists, EachPassGetsTheTextureOfItsPicture) {
  using V = std::vector<bool>;
  EXPECT_EQ(compile(), (V{true, false, false}));  // a print picture only
  node().highlightMode = 1;
  EXPECT_EQ(compile(), (V{false, false, false})) << "a highlighted face has no textures";
  node().highlightMode = 0;
  design->state[fold::kStateHidden] = 1;
  EXPECT_EQ(compile(), (V{false, false, false})) << "nor a hidden design";
  design->state[fold::kStateHidden] = 0;
  scene->wireMode = 3;
  EXPECT_EQ(compile(), (V{true, true, false})) << "the back side's colour picture";
  scene->wireMode = 0;
  design->fluteName = "B";
  // The corrugation picture is set together with the flute name and stays set, so the third slot
  // is still filled in the next step, where the print graphics are off.
  design->corrugationImage = redPicture(0, 0, 8, 8);
  EXPECT_EQ(compile(), (V{true, false, true})) << "flutes: the corrugation picture";
  scene->graphicsMode = 0;
  EXPECT_EQ(compile(), (V{false, false, true})) << "no print graphics: the sides are plain";

  // The list's name is copied because the release zeroes the field, and glIsList needs the old
  // name to show that GL dropped the list as well.
  const std::uint32_t list = node().displayList;
  releaseFaceDisplayList(state, face->displayNode);
  EXPECT_EQ(node().displayList, 0u);
  EXPECT_FALSE(glIsList(list));
  EXPECT_EQ(node().textures[2], nullptr);
}

TEST_F(FaceDisplayLists, ThePassCompilesTheFacesOfEveryDrawnDesign) {
  fold::SceneDesign* source = fold::newDesign3D();  // without faces: not compiled
  source->fluteDirection = 2;
  // The design's own source is kept and put back at the end, since the borrowed one is freed
  // before TearDown runs.
  fold::SceneDesign* ownSource = design->sourceDesign;
  design->sourceDesign = source;
  design->fluteName = "C";
  // The source stands first in the list, so the pass has to get past a design without faces to
  // reach the one with a face.
  source->nextDesign = design;
  scene->designs = source;
  design->state[fold::kStateHidden] = 1;
  scene->showInvisible = 0;
  makeDisplayLists(state, nullptr, *scene, nullptr, 1);
  EXPECT_EQ(node().displayList, 0u) << "a hidden design that is not drawn";
  EXPECT_EQ(design->fluteDirection, 0);
  design->state[fold::kStateHidden] = 0;
  makeDisplayLists(state, nullptr, *scene, nullptr, 1);
  const std::uint32_t list = node().displayList;
  EXPECT_NE(list, 0u);
  EXPECT_EQ(design->fluteDirection, 2) << "taken from the source";
  makeDisplayLists(state, nullptr, *scene, nullptr, 1);
  EXPECT_EQ(node().displayList, list) << "made once";
  scene->designs = nullptr;
  // Cuts the source off from the list before it is freed, leaving the design for TearDown to free.
  source->nextDesign = nullptr;
  design->sourceDesign = ownSource;
  fold::freeDesignList(source, fold::kFreeDesignsOnly);
}

// A camera of one unit a pixel: the dragged design of caliper 2 is made
// 2.1 thick, its caliper kept; the same design not dragged keeps 2.
TEST_F(FaceDisplayLists, TheDraggedDesignIsMadeAtLeastTwoPixelsAndATenthThick) {
  scene->designs = design;
  engine::Camera camera;
  camera.pictureWidth = camera.pictureHeight = 100;
  camera.distance = 100.0f;
  // The visible height is 2 x 100 x tan(fov / 2) = 2 x 100 x 0.5 = 100 units over 100 pixels,
  // hence one unit a pixel. At distance 50 it is 50 units, hence two pixels a unit.
  camera.fieldOfView = 2.0f * std::atan(0.5f);
  // Releases the node as well as its list, because the thickness is fixed when the node is made;
  // the pass then has to build both anew. Returns -1 when the pass made no node, which no expected
  // value matches.
  auto madeThickness = [&] {
    releaseFaceDisplayList(state, face->displayNode);
    EXPECT_EQ(fold::releaseFaceDisplayNode(render::foldDisplayServices(), design, design, face), nullptr);
    makeDisplayLists(state, &ws, *scene, &camera, 1);
    return face->displayNode ? face->displayNode->thickness : -1.0f;
  };
  EXPECT_FLOAT_EQ(madeThickness(), 2.0f);
  scene->draggedDesign = design;
  EXPECT_NEAR(madeThickness(), 2.1f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(design->caliper, 2.0f) << "the caliper is put back";
  camera.distance = 50.0f;  // two pixels a unit: 4 pixels thick already
  EXPECT_FLOAT_EQ(madeThickness(), 2.0f);
  scene->draggedDesign = nullptr;
  scene->designs = nullptr;
  struct Case {
    float caliper, pixelsPerUnit, drawn;
  } cases[] = {{2.0f, 1.0f, 2.1f}, {0.5f, 2.0f, 1.05f}, {3.0f, 1.0f, 3.0f}, {2.0f, 0.0f, 2.0f}};
  for (const Case& c : cases) EXPECT_NEAR(draggedCaliper(c.caliper, c.pixelsPerUnit), c.drawn, 1e-6f);
}

TEST_F(FaceDisplayLists, ANewTextureQualityFreesTexturesAndPicturesOrAfterAFailureAllDisplayData) {
  // The quality change gets no design passed in; it finds the lists and pictures to free through
  // the workspace's scene.
  scene->designs = design;
  scene->textureQuality = 2;
  design->fluteName = "B";
  design->corrugationImage = redPicture(0, 0, 8, 8);
  makeDisplayLists(state, &ws, *scene, nullptr, 1);
  ASSERT_NE(node().displayList, 0u);
  ASSERT_NE(node().textures[2], nullptr);
  // The return value is the level before the call: 2 here, 2 again for the change to 3, and 3 for
  // the later change to 1.
  EXPECT_EQ(setTextureQuality(state, &ws, nullptr, 2), 2);  // the same level: nothing
  EXPECT_NE(node().displayList, 0u);

  EXPECT_EQ(setTextureQuality(state, &ws, nullptr, 3), 2);
  EXPECT_EQ(scene->textureQuality, 3);
  EXPECT_EQ(node().displayList, 0u) << "compiled again with new textures";
  EXPECT_EQ(node().textures[2], nullptr);
  EXPECT_EQ(design->corrugationImage, nullptr);
  EXPECT_EQ(face->printImage, nullptr);

  // The change of level freed the print picture and cleared its pointer, so a new one is needed
  // for the first texture slot to be filled again.
  face->printImage = redPicture(0, 0, 10, 4);
  makeDisplayLists(state, &ws, *scene, nullptr, 1);
  ASSERT_NE(node().displayList, 0u);
  // Stands for a failed render; the next change of level has to clear the flag besides freeing the
  // display data.
  scene->renderOutOfMemory = 1;
  EXPECT_EQ(setTextureQuality(state, &ws, nullptr, 1), 3);
  EXPECT_EQ(scene->renderOutOfMemory, 0) << "lowered after a failure";
  EXPECT_EQ(node().displayList, 0u);
  EXPECT_EQ(node().textures[0], nullptr);
  scene->designs = nullptr;
}

TEST_F(FaceDisplayLists, ABuiltOpaqueDesignIsDrawnAsOneCarton) {
  EXPECT_FALSE(isDrawnAsCarton(&ws, *scene, nullptr, design)) << "its folded model is not built";
  // From here the design counts as a carton, and each condition below is switched on alone and put
  // back, so that a false result has a single cause.
  design->facesPlaced = 1;
  EXPECT_TRUE(isDrawnAsCarton(&ws, *scene, nullptr, design));
  engine::Camera camera;
  camera.transparencyMode = 1;
  EXPECT_FALSE(isDrawnAsCarton(&ws, *scene, &camera, design)) << "a see-through camera";
  design->transparency = 0.1f;
  EXPECT_FALSE(isDrawnAsCarton(&ws, *scene, nullptr, design)) << "0.1 percent transparent";
  design->transparency = 0.0f;
  scene->makingEdgesBitmap = 1;
  EXPECT_FALSE(isDrawnAsCarton(&ws, *scene, nullptr, design)) << "while the edges picture is made";
  scene->makingEdgesBitmap = 0;

  scene->designs = design;
  makeDisplayLists(state, &ws, *scene, nullptr, 1);
  EXPECT_EQ(design->drawnAsCarton, 1);
  ASSERT_NE(design->displayNode, nullptr);
  EXPECT_NE(design->displayNode->buffers->outside.vertexData, 0u);
  EXPECT_EQ(node().displayList, 0u) << "no face lists for a carton";
  // Transparency turns the same design from a carton into single faces; the pass decides anew on
  // each call and makes the face list it left out before.
  design->transparency = 0.5f;
  makeDisplayLists(state, &ws, *scene, nullptr, 1);
  EXPECT_EQ(design->drawnAsCarton, 0);
  EXPECT_NE(node().displayList, 0u) << "drawn face by face again";
  // Has to come before the design leaves the scene, as it is handed the scene and not the design.
  freeSceneDisplayData(state, *scene);
  EXPECT_EQ(design->displayNode, nullptr);
  EXPECT_EQ(design->textures, nullptr);
  scene->designs = nullptr;
}

// A design the bend panel works on is drawn face by face, and the pass
// makes its entries' bend buffers after the faces' lists.
TEST_F(FaceDisplayLists, ADesignOfTheBendSelectionIsDrawnFaceByFaceWithItsBendBuffers) {
  design->facesPlaced = 1;
  scene->designs = design;
  fold::BendSelectionEntry* entry = fold::appendBendSelection(design, face, &scene->bendSelection);
  // The entry alone is enough to rule out the carton, although the design's faces are placed and
  // it is opaque.
  entry->regions = 2;
  EXPECT_FALSE(isDrawnAsCarton(&ws, *scene, nullptr, design));
  makeDisplayLists(state, &ws, *scene, nullptr, 1);
  EXPECT_EQ(design->drawnAsCarton, 0);
  EXPECT_NE(node().displayList, 0u);
  ASSERT_NE(entry->buffers, nullptr);
  EXPECT_NE(entry->buffers->vertices.vertexData, 0u);
  EXPECT_GT(entry->buffers->plain.triangleCount, 0) << "a flat face bends nowhere";
  EXPECT_EQ(entry->buffers->bend.triangleCount, 0);
  // The entries' GL buffers are released while the entries still exist; freeing the selection
  // after that makes the design a carton again.
  freeBendSelectionDisplay(state, *scene, nullptr);
  fold::freeBendSelection(render::foldDisplayServices(), &scene->bendSelection);
  EXPECT_TRUE(isDrawnAsCarton(&ws, *scene, nullptr, design));
  freeSceneDisplayData(state, *scene);
  scene->designs = nullptr;
}

TEST_F(FaceDisplayLists, HiddenDesignsAreDrawnOnlyWhileShownAndNotBesideAShownGroup) {
  fold::SceneDesign* other = fold::newDesign3D();
  design->nextDesign = other;
  scene->designs = design;
  EXPECT_TRUE(isHiddenDesignDrawn(*scene, design));
  design->state[fold::kStateHidden] = 1;
  scene->showInvisible = 0;
  EXPECT_FALSE(isHiddenDesignDrawn(*scene, design));
  scene->showInvisible = 1;
  EXPECT_TRUE(isHiddenDesignDrawn(*scene, design));
  // Both designs get the same group number. The hidden one is then left out while the other is
  // shown, even though showInvisible is on, and comes back once the other is hidden too.
  design->state[fold::kStateCopyGroup] = 3;
  other->state[fold::kStateCopyGroup] = 3;
  EXPECT_FALSE(isHiddenDesignDrawn(*scene, design)) << "a shown design of its group";
  other->state[fold::kStateHidden] = 1;
  EXPECT_TRUE(isHiddenDesignDrawn(*scene, design));
  other->state[fold::kStateHidden] = 0;
  fold::SceneDesign* ownSource = design->sourceDesign;
  design->sourceDesign = other;  // a copy: the group does not count
  EXPECT_TRUE(isHiddenDesignDrawn(*scene, design));
  design->sourceDesign = ownSource;
  scene->designs = nullptr;
  // Unlinks the second design before it is freed, so that TearDown's release of the first does not
  // follow a pointer to freed memory.
  design->nextDesign = nullptr;
  fold::freeDesignList(other, fold::kFreeDesignsOnly);
}

}  // namespace face_display_lists_test
}  // namespace
}  // namespace render
