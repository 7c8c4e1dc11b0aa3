// Loading a torn flat design into the 3D scene: its pieces become designs
// of their own after it.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/designs/base_face.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/state/design_loading.h"

namespace fold {
namespace {
namespace torn_design_loading_test {

using engine::Item;
using engine::ItemTreeNode;

// Returns the new node so that calls nest: the result of one call can be the parent in the next,
// as in S holding U below.
ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
  ItemTreeNode* node = engine::newNamedSectionNode(name);
  engine::defineSection(node, name, number, parent);
  return node;
}

// The layer goes into the line's subtype and the line type into its typeCode, so a perforation on
// layer 5 is type 3 with subtype 5.
void addLine(ItemTreeNode* to, engine::Point2D a, engine::Point2D b, int16_t type, uint8_t layer,
             int16_t number) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = type;
  line->subtype = layer;
  line->number = number;
  engine::addItemToSection(line, to, nullptr);
}

class PieceDesignLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pending designs are kept outside both workspaces, so they are cleared before and after
    // each test; otherwise one test's load could reach into the next.
    setPendingDesigns(nullptr, nullptr);
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    engine::constructWorkspace(&flat);
    flat.root = engine::newNamedSectionNode("");
  }
  void TearDown() override {
    setPendingDesigns(nullptr, nullptr);
    view.reset();
    engine::releaseWorkspace(&scene);
    engine::releaseWorkspace(&flat);
    engine::engineStatus().statusCode.clear();
  }

  // Two separate contexts on the same engine services: the flat drawing is the source, and the
  // scene receives the designs.
  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext flat{engine::engineServices()};
  engine::EngineViewPtr view;
};

TEST_F(PieceDesignLoading, APerforationAcrossAPanelMakesTwoPieceDesigns) {
  // A 100 x 50 blank creased at x = 50; a perforation on layer 5 across it
  // at y = 25 tears it into a lower and an upper half, each of both panels
  // held by the fold.
  ItemTreeNode* u = section(section(flat.root, "S", 100), "U", 100);
  ItemTreeNode* cuts = section(u, "CUT", 100);
  const engine::Point2D corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  // The modulo closes the outline: for k = 3 the line runs from (0, 50) back to (0, 0) and gets
  // number 400.
  for (int k = 0; k < 4; ++k)
    addLine(cuts, corners[k], corners[(k + 1) % 4], 1, 0, static_cast<int16_t>(100 * (k + 1)));
  addLine(section(u, "CREASE", 200), {50, 0}, {50, 50}, 2, 0, 100);
  addLine(section(u, "PERF", 300), {0, 25}, {100, 25}, 3, 5, 100);
  engine::setSectionCursor(&flat, flat.root, &flat.currentSection);

  DesignLoadResult result;
  SceneDesign* design = loadDesignInto3D(&scene, &flat, view.get(), &result);
  // Freed before the first assertion, because a failing ASSERT leaves the test at once and would
  // skip it.
  engine::freeItemList(&result.problemItems);
  ASSERT_NE(design, nullptr) << result.status;
  EXPECT_EQ(design->pieceCount, 2);
  Scene3D* s = sceneOf(&scene);
  // The loaded design stays in the list and its two pieces follow it, which makes three. This has
  // to hold before nextDesign is followed twice without null checks.
  ASSERT_EQ(countSceneDesigns(s), 3);
  SceneDesign* first = design->nextDesign;
  SceneDesign* second = first->nextDesign;
  EXPECT_EQ(first->pieceIndex, 1);
  EXPECT_EQ(second->pieceIndex, 2);
  EXPECT_EQ(first->pieceGroup, design->pieceGroup);
  EXPECT_GT(design->pieceGroup, 0);
  for (const SceneDesign* piece : {first, second}) {
    double area = 0.0;
    int faces = 0;
    for (const Face* f = piece->faces; f; f = f->nextFace, ++faces)
      area += engine::itemListSignedArea(f->outline);
    EXPECT_EQ(faces, 2);
    // Each half is 100 x 25, two panels of 50 x 25 = 1250 each. The area is signed, so an outline
    // running the other way round would lower the sum and fail here.
    EXPECT_NEAR(area, 2500.0, 0.5);
    ASSERT_NE(piece->folds, nullptr);
    EXPECT_EQ(piece->folds->nextFold, nullptr);
    EXPECT_NEAR(piece->folds->start.x, 50.0f, 0.01f);
    // The tear at y = 25 halves the 50 long crease. The absolute value accepts a fold running up
    // or down, and neither piece is tied to the lower or upper half.
    EXPECT_NEAR(std::fabs(piece->folds->end.y - piece->folds->start.y), 25.0f, 0.01f);
  }
  // Each piece has its section under UNFOLDED with its faces' sections.
  ASSERT_NE(first->section, nullptr);
  ASSERT_NE(second->section, nullptr);
  for (const Face* f = first->faces; f; f = f->nextFace) EXPECT_NE(f->faceSection, nullptr);
}

}  // namespace torn_design_loading_test
}  // namespace
}  // namespace fold
