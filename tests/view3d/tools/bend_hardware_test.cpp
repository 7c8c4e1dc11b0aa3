// The bend-panel tool on selected hardware: a bend length fitted by a bend
// handle's arc, bend angles set on the selected panels, one undo step per
// drag holding the handle's angles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/bend_state.h"
#include "fold/hardware/handle_sections.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"
#include "view3d/tools/bend_editing.h"

namespace render {
namespace {
namespace bend_hardware_test {

using engine::ItemTreeNode;

class BendHandleTool : public fold::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(fold::initFoldSectionTree(ws(), false));
    handle = addDesign(1);
    ASSERT_NE(fold::addDesignSection(ws(), handle), nullptr);
    ItemTreeNode* hw = section(handle->section, "HARDWARE", 600);
    lines(hw, "ALIGN", {{0, 0, 0, 1, 0}, {1, 0, 1, 1, 0}});
    // The handle from -30 to 30 meeting its plate at -20 and 20: its arc
    // runs from 9.4 to 50.6 along it, 41.2 long.
    lines(hw, "BENDHANDLE", {{-30, 0, 30, 0, 0}});
    lines(hw, "BACK", {{-30, 1, 30, 1, 0}});
    lines(hw, "INTPT", {{-20, 0, -20, 1, 0}, {20, 0, 20, 1, 0}, {25, 0, 25, 1, 0}});
    lines(hw, "THICK", {{0, 0, 0, 2, 0}, {0, 0, 0, 2, 0}});
    fold::SolidModel* model = fold::newSceneModel(ws());
    model->kind = fold::kBendHandleHardwareKind;
    fold::Mesh* mesh = fold::newMesh();
    mesh->vertexCount = 3;
    mesh->vertices = fold::newArray<float>(9);
    const float points[] = {0, -30, 0, 0, 0, 0, 0, 30, 0};
    std::copy(points, points + 9, mesh->vertices);
    model->meshes = mesh;
    handle->solidModel = model;
    scene().hardwareSelection = {{handle, 1, 0}};
  }
  struct Line {
    float x1, y1, x2, y2, unused;
  };
  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  }
  void lines(ItemTreeNode* hw, const char* name, std::vector<Line> items) {
    ItemTreeNode* node = section(hw, name, next_++ * 100);
    int16_t number = 100;
    for (const Line& l : items) {
      engine::LineItem* line = engine::makeLineXY(l.x1, l.y1, l.x2, l.y2);
      line->number = number;
      number += 100;
      engine::insertItemInSection(ws(), line, node, nullptr);
    }
  }
  static int steps(const fold::StateSnapshot* step) {
    int n = 0;
    for (; step; step = step->next) ++n;
    return n;
  }
  fold::SceneDesign* handle = nullptr;
  int16_t next_ = 1;
};

TEST_F(BendHandleTool, ABendLengthBendsTheHandleByItsFittedArc) {
  BendTool drag;
  ASSERT_TRUE(setBendFromHardware(ws(), &drag, 20.0f));
  // 41.2 / 20 radians, in degrees.
  EXPECT_NEAR(handle->hardwareAngles[0], 41.2f / 20.0f / 0.01745329f, testkit::kChainedTolerance);
  ASSERT_NE(handle->overrideModel, nullptr);
  EXPECT_EQ(handle->overrideModel->sourceModel, handle->solidModel);
  ASSERT_EQ(steps(scene().undoSteps), 1);
  const fold::FaceState* recorded = scene().undoSteps->faceStates;
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->face, nullptr);
  EXPECT_EQ(recorded->design, handle);
  EXPECT_EQ(recorded->curveParams.part1Angle, 0.0f);  // the angles before the drag

  // The same length again changes nothing; a length of 1 or less fits no
  // arc.
  EXPECT_FALSE(setBendFromHardware(ws(), &drag, 20.0f));
  EXPECT_FALSE(setBendFromHardware(ws(), &drag, 1.0f));
  // A later bend of the same drag records no second step.
  EXPECT_TRUE(setBendFromHardware(ws(), &drag, 30.0f));
  EXPECT_NEAR(handle->hardwareAngles[0], 41.2f / 30.0f / 0.01745329f, testkit::kChainedTolerance);
  EXPECT_EQ(steps(scene().undoSteps), 1);
}

TEST_F(BendHandleTool, UndoBendsTheHandleBackAndLeavesNoUnusedModel) {
  BendTool drag;
  scene().hardwareSelection = {{handle, 2, 0}};
  ASSERT_TRUE(setBendAngle(ws(), &drag, kBendKeepShadow, 25.0f));
  BendTool next;
  ASSERT_TRUE(setBendAngle(ws(), &next, kBendKeepShadow, 40.0f));
  ASSERT_EQ(fold::applySnapshot(ws(), fold::kApplyUndo, nullptr), fold::kApplyDone);
  EXPECT_EQ(handle->hardwareAngles, (std::array<float, 3>{0.0f, 25.0f, 0.0f}));
  // The handle is still selected at that bend: its model is bent back in
  // place.
  ASSERT_NE(handle->overrideModel, nullptr);
  EXPECT_FLOAT_EQ(handle->overrideModel->bendAngles[1], 25.0f);
  int models = 0;
  for (fold::SolidModel* m = scene().hardwareModels; m; m = m->nextModel) ++models;
  EXPECT_EQ(models, 1);
}

TEST_F(BendHandleTool, AnAngleSetsTheSelectedPanelOnly) {
  BendTool drag;
  scene().hardwareSelection = {{handle, 2, 0}};
  EXPECT_TRUE(setBendAngle(ws(), &drag, kBendKeepShadow, 25.0f));
  EXPECT_EQ(handle->hardwareAngles, (std::array<float, 3>{0.0f, 25.0f, 0.0f}));
  // Within 0.01 degree nothing changes.
  EXPECT_FALSE(setBendAngle(ws(), &drag, kBendKeepShadow, 25.005f));
  // Another panel than the first fits no arc from a length.
  EXPECT_FALSE(setBendFromHardware(ws(), &drag, 20.0f));
}

// The handle's 2D drawing follows its bend: the centre lines are written
// bent, and each marked point keeps its distance along them (10, 50 and 55
// from the handle's start) as a vertical mark 10 long.
TEST_F(BendHandleTool, TheHandleSectionsFollowTheBend) {
  ItemTreeNode* hw = engine::lookupSection(ws(), handle->section, "HARDWARE");
  ItemTreeNode* centre = engine::lookupSection(ws(), hw, "BENDHANDLE");
  ItemTreeNode* marks = engine::lookupSection(ws(), hw, "INTPT");
  ASSERT_NE(marks, nullptr);
  handle->hardwareAngles = {60.0f, 0.0f, 0.0f};
  fold::updateBendHandleHwSec(ws(), handle);

  engine::Item* bent = nullptr;
  engine::forEachItemBelow(centre, [&](engine::Item* item) { engine::appendItem(&bent, engine::copyItem(item)); });
  ASSERT_NE(bent, nullptr);
  engine::Point2D s, e;
  engine::itemListEndPoints(bent, &s, &e);
  EXPECT_LT(engine::pointDistance(s, e), 59.0f) << "the handle is bent";
  const float expected[] = {10.0f, 50.0f, 55.0f};
  int n = 0;
  engine::forEachItemBelow(marks, [&](engine::Item* item) {
    engine::Point2D a, b;
    engine::itemEndPoints(item, &a, &b);
    EXPECT_NEAR(b.x, a.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(b.y - a.y, 10.0f, testkit::kRoundingTolerance);
    engine::Point2D foot;
    float along = 0.0f;
    EXPECT_LT(engine::nearestPointOnList(bent, a, &foot, &along, nullptr), engine::kPointTolerance);
    if (n < 3) EXPECT_NEAR(along, expected[n], 0.01f);
    ++n;
  });
  EXPECT_EQ(n, 3);
  engine::freeItemList(&bent);

  // A first design that is no bend handle leaves its sections alone.
  handle->solidModel->kind = 0;
  handle->hardwareAngles = {10.0f, 0.0f, 0.0f};
  int before = 0, after = 0;
  engine::forEachItemBelow(marks, [&](engine::Item*) { ++before; });
  fold::updateBendHandleHwSec(ws(), handle);
  engine::forEachItemBelow(marks, [&](engine::Item*) { ++after; });
  EXPECT_EQ(after, before);
}

// Panels of one range share the slider; the handle's first and second
// bends have ranges of their own, and do not.
TEST_F(BendHandleTool, SelectedPanelsAgreeOnlyWhenTheirRangesDo) {
  EXPECT_TRUE(hardwareRangesAgree(ws()));
  scene().hardwareSelection = {{handle, 1, 0}, {handle, 1, 0}};
  EXPECT_TRUE(hardwareRangesAgree(ws()));
  scene().hardwareSelection = {{handle, 1, 0}, {handle, 2, 0}};
  const fold::BendPanelState first = fold::getBendPanelState(ws(), &scene().hardwareSelection[0]);
  const fold::BendPanelState second = fold::getBendPanelState(ws(), &scene().hardwareSelection[1]);
  ASSERT_GT(std::fabs(first.maximum - second.maximum) + std::fabs(first.minimum - second.minimum), 0.005f);
  EXPECT_FALSE(hardwareRangesAgree(ws()));
  scene().hardwareSelection.clear();
  EXPECT_TRUE(hardwareRangesAgree(ws()));
}

}  // namespace bend_hardware_test
}  // namespace
}  // namespace render
