// Hardware bent to its angles: bent models shared between designs, bent in
// place or copied, freed when no design shows them; box clip flaps and
// doors; bend handle meshes and lines.
#include "fold/hardware/hardware_bending.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/copies/design_copies.h"
#include "fold/hardware/bend_state.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/handle_sections.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "frontend/scene_entries.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace hardware_bending_test {

using engine::ItemTreeNode;

struct Line {
  float x1, y1, x2, y2;
};

// A mesh of the points, one polygon over them all.
Mesh* meshOf(const std::vector<engine::Point3D>& points) {
  Mesh* mesh = newMesh();
  const int n = int(points.size());
  mesh->vertexCount = n;
  mesh->vertices = newArray<float>(size_t(3 * n));
  mesh->normals = newArray<float>(size_t(3 * n));
  for (int i = 0; i < n; ++i) {
    mesh->vertices[3 * i] = points[size_t(i)].x;
    mesh->vertices[3 * i + 1] = points[size_t(i)].y;
    mesh->vertices[3 * i + 2] = points[size_t(i)].z;
    mesh->normals[3 * i + 2] = 1.0f;
  }
  mesh->polygonCount = 1;
  mesh->polygonStarts = newArray<int32_t>(2);
  mesh->polygonStarts[1] = n;
  mesh->indices = newArray<int32_t>(size_t(n));
  for (int i = 0; i < n; ++i) mesh->indices[i] = i;
  return mesh;
}

engine::Point3D vertex(const Mesh* mesh, int i) {
  return {mesh->vertices[3 * i], mesh->vertices[3 * i + 1], mesh->vertices[3 * i + 2]};
}

class HardwareBending : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(initFoldSectionTree(ws(), false));
  }
  // A box clip design: body, top flap, bottom flap and two door panels,
  // each mesh one point; both flaps hinge on lines along y at x = 1, depth
  // 2; the door on x = 3 and x = 5, depth 4.
  SceneDesign* boxClip(SolidModel* model = nullptr) {
    SceneDesign* design = addDesign(1);
    EXPECT_NE(addDesignSection(ws(), design), nullptr);
    ItemTreeNode* hw = section(design->section, "HARDWARE", 600);
    lines(hw, "ALIGN", {{0, 0, 0, 1}, {1, 0, 1, 1}});
    lines(hw, "BOXCLIP", {{0, 0, 1, 0}});
    lines(hw, "TOP", {{1, 0, 1, 10}});
    lines(hw, "BOTTOM", {{1, 0, 1, 10}});
    lines(hw, "TOPBND", {{2, 0, 2, 1}});
    lines(hw, "BTMBND", {{2, 0, 2, 1}});
    lines(hw, "DOOR", {{3, 0, 3, 10}, {5, 0, 5, 10}});
    lines(hw, "DTOP", {{4, 0, 4, 1}});
    if (!model) {
      model = newSceneModel(ws());
      model->kind = kBoxClipHardwareKind;
      Mesh** slot = &model->meshes;
      for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
        *slot = meshOf({{x, 5.0f, 3.0f}});
        slot = &(*slot)->nextMesh;
      }
    }
    design->solidModel = model;
    return design;
  }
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
  int bentModels() {
    int n = 0;
    for (SolidModel* m = scene().hardwareModels; m; m = m->nextModel) ++n;
    return n;
  }
  int16_t next_ = 1;
};

TEST_F(HardwareBending, DesignsOfOneSourceBentAlikeShareOneModel) {
  SceneDesign* a = boxClip();
  SceneDesign* b = boxClip(a->solidModel);
  bendHardwareDesign(ws(), nullptr, a, 1, 90.0f, 120.0f, 150.0f);
  ASSERT_NE(a->overrideModel, nullptr);
  EXPECT_EQ(a->overrideModel->sourceModel, a->solidModel);
  EXPECT_EQ(a->hardwareAngles, (std::array<float, 3>{90.0f, 120.0f, 150.0f}));
  bendHardwareDesign(ws(), nullptr, b, 1, 90.005f, 120.0f, 149.995f);
  EXPECT_EQ(b->overrideModel, a->overrideModel);
  EXPECT_EQ(bentModels(), 1);
  // Other angles make a model of their own.
  bendHardwareDesign(ws(), nullptr, b, 1, 90.0f, 100.0f, 150.0f);
  EXPECT_NE(b->overrideModel, a->overrideModel);
  EXPECT_EQ(bentModels(), 2);
  // The source model never moves.
  EXPECT_FLOAT_EQ(vertex(modelMeshAt(a->solidModel, 2), 0).x, 1.0f);
}

TEST_F(HardwareBending, SelectedHandlesSharingAModelAreBentInPlaceAndUnusedModelsGo) {
  SceneDesign* a = boxClip();
  SceneDesign* b = boxClip(a->solidModel);
  bendHardwareDesign(ws(), nullptr, a, 2, 90.0f, 120.0f, 150.0f);
  bendHardwareDesign(ws(), nullptr, b, 2, 90.0f, 120.0f, 150.0f);
  SolidModel* shared = a->overrideModel;
  ASSERT_EQ(b->overrideModel, shared);
  // Both selected at the same bend: the shared model changes in place.
  scene().hardwareSelection = {{a, 2, 0}, {b, 2, 0}};
  setSelectedHardwareBend(ws(), 100.0f);
  EXPECT_EQ(a->overrideModel, shared);
  EXPECT_EQ(b->overrideModel, shared);
  EXPECT_FLOAT_EQ(shared->bendAngles[1], 100.0f);
  EXPECT_FLOAT_EQ(a->hardwareAngles[1], 100.0f);
  EXPECT_EQ(bentModels(), 1);
  // One of the two selected: it gets a copy, the other keeps the model.
  scene().hardwareSelection = {{a, 3, 0}};
  setSelectedHardwareBend(ws(), 170.0f);
  EXPECT_NE(a->overrideModel, shared);
  EXPECT_EQ(b->overrideModel, shared);
  EXPECT_FLOAT_EQ(a->hardwareAngles[2], 170.0f);
  EXPECT_FLOAT_EQ(b->hardwareAngles[2], 150.0f);
  // Moving the control leaves no model that no design shows.
  b->overrideModel = a->overrideModel;
  setSelectedHardwareBend(ws(), 170.0f);
  EXPECT_EQ(bentModels(), 1);
}

TEST_F(HardwareBending, BoxClipAnglesAreClampedAndTheDoorTakesTheFlaps) {
  SceneDesign* design = boxClip();
  HardwareFit fit;
  initHardwareFit(&fit);
  ASSERT_EQ(readHardwareKind(ws(), design, &fit), 1);
  SolidModel* bent = copySolidModel(ws(), design, false);
  struct Case {
    float door, top, bottom;
    float doorOut, topOut, bottomOut;
  };
  const Case cases[] = {
      {150, 100, 100, 150, 120, 120},  // past 135 the flaps follow: 2 (150 - 135) + 90
      {135, 100, 100, 135, 100, 100},
      {90, 60, 200, 90, 90, 180},  // flaps clamped to 90..180
      {200, 100, 100, 180, 180, 180},
  };
  for (const Case& c : cases) {
    float door = c.door, top = c.top, bottom = c.bottom;
    EXPECT_TRUE(bendBoxClip(ws(), design, &door, &top, &bottom, fit.clip, bent));
    EXPECT_FLOAT_EQ(door, c.doorOut);
    EXPECT_FLOAT_EQ(top, c.topOut);
    EXPECT_FLOAT_EQ(bottom, c.bottomOut);
    EXPECT_EQ(bent->bendAngles, (std::array<float, 3>{c.doorOut, c.topOut, c.bottomOut}));
  }
  freeSolidModel(&bent);
}

TEST_F(HardwareBending, ASingleTopFlapLeavesTheThirdAngleAndNoPieceMeansNoBend) {
  SceneDesign* design = boxClip();
  HardwareFit fit;
  initHardwareFit(&fit);
  ASSERT_EQ(readHardwareKind(ws(), design, &fit), 1);
  fit.clip.singleFlap = 1;
  fit.clip.flapIsTop = 1;
  fit.clip.hasDoor = 0;
  SolidModel* bent = copySolidModel(ws(), design, false);
  float door = 10, top = 100, bottom = 60;
  EXPECT_TRUE(bendBoxClip(ws(), design, &door, &top, &bottom, fit.clip, bent));
  EXPECT_FLOAT_EQ(bottom, 60.0f);
  EXPECT_FLOAT_EQ(bent->bendAngles[2], 0.0f);
  // A bent model of the body alone has no flap or door to bend.
  freeMeshList(&bent->meshes->nextMesh);
  fit.clip.singleFlap = 0;
  fit.clip.hasDoor = 1;
  EXPECT_FALSE(bendBoxClip(ws(), design, &door, &top, &bottom, fit.clip, bent));
  freeSolidModel(&bent);
}

TEST_F(HardwareBending, BendPanelRangesOfBendHandles) {
  SceneDesign* design = addDesign(1);
  ASSERT_NE(addDesignSection(ws(), design), nullptr);
  ItemTreeNode* hw = section(design->section, "HARDWARE", 600);
  lines(hw, "ALIGN", {{0, 0, 0, 1}, {1, 0, 1, 1}});
  lines(hw, "SBENDHANDL", {{0, 0, 30, 0}});
  lines(hw, "INTPT", {{5, 0, 5, 1}, {25, 0, 25, 1}});
  lines(hw, "FITRAD", {{0, 0, 0, 4}, {0, 0, 3, 3}});
  SolidModel* model = newSceneModel(ws());
  model->kind = kSingleBendHandleHardwareKind;
  model->meshes = meshOf({{0, 0, 0}});
  design->solidModel = model;
  struct Case {
    int32_t kind;
    int32_t index;
    float minimum, maximum;
  };
  // A single bend handle: 0..120 at bend 1, 0..40 at bend 2; a bend handle
  // from its inner fit angle (90 degrees here) to its outer one (0) at bend
  // 1, and -90..90 at its ends.
  const Case cases[] = {{24, 1, 0, 120}, {24, 2, 0, 40}, {23, 1, 90, 0}, {23, 3, -90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.index);
    model->kind = c.kind;
    const BendPanelState state = getBendHandleState(ws(), design, c.kind, c.index);
    EXPECT_TRUE(state.known);
    EXPECT_NEAR(state.minimum, c.minimum, testkit::kChainedTolerance);
    EXPECT_NEAR(state.maximum, c.maximum, testkit::kChainedTolerance);
  }
  // A design whose section names no handle is not known.
  SceneDesign* plain = addDesign(1);
  plain->solidModel = model;
  EXPECT_FALSE(getBendHandleState(ws(), plain, 23, 1).known);
}

TEST_F(HardwareBending, TheEntriesBendTheSelectionAndRefreshEveryDesign) {
  SceneDesign* a = boxClip();
  EXPECT_EQ(engine::engineBendHardwareToAngle(ws(), nullptr, 120.0f), 0);  // nothing selected
  EXPECT_EQ(a->overrideModel, nullptr);
  scene().hardwareSelection = {{a, 2, 0}};
  EXPECT_EQ(engine::engineBendHardwareToAngle(ws(), nullptr, 120.0f), 1);
  ASSERT_NE(a->overrideModel, nullptr);
  EXPECT_FLOAT_EQ(a->hardwareAngles[1], 120.0f);
  EXPECT_FLOAT_EQ(a->overrideModel->bendAngles[1], 120.0f);
  // A design given angles (as a saved position gives them) is bent again.
  scene().hardwareSelection.clear();
  SceneDesign* b = boxClip(a->solidModel);
  b->hardwareAngles = {30.0f, 150.0f, 100.0f};
  EXPECT_EQ(engine::engineRefreshHardwareModels(ws()), 1);
  ASSERT_NE(b->overrideModel, nullptr);
  EXPECT_FLOAT_EQ(b->overrideModel->bendAngles[1], 150.0f);
  EXPECT_FLOAT_EQ(b->overrideModel->bendAngles[2], 100.0f);
}

TEST_F(HardwareBending, AHardwareWorkspaceBakesItsBentHandleIntoTheModel) {
  SceneDesign* design = addDesign(1);
  ASSERT_NE(addDesignSection(ws(), design), nullptr);
  ItemTreeNode* hw = section(design->section, "HARDWARE", 600);
  lines(hw, "ALIGN", {{0, 0, 0, 1}, {1, 0, 1, 1}});
  lines(hw, "SBENDHANDL", {{0, 0, 20, 0}, {20, 0, 30, 5}});
  SolidModel* model = newSceneModel(ws());
  model->kind = kSingleBendHandleHardwareKind;
  model->meshes = meshOf({{0, 0, 0}});
  model->meshes->nextMesh = meshOf({{0, 28, 0}, {1, 10, 0}});
  design->solidModel = model;
  bendHardwareDesign(ws(), nullptr, design, 1, 45.0f, 10.0f, 20.0f);
  ASSERT_NE(design->overrideModel, nullptr);
  const Mesh* bentMesh = modelMeshAt(design->overrideModel, 2);
  const engine::Point3D bent0 = vertex(bentMesh, 0);

  // Only a hardware workspace bakes.
  bakeBendHandleModels(ws());
  EXPECT_EQ(vertex(modelMeshAt(model, 2), 0).y, 28.0f);
  scene().hardwareTypeFound = 1;
  bakeBendHandleModels(ws());
  testkit::expectNear(vertex(modelMeshAt(model, 2), 0), bent0);
  EXPECT_EQ(model->bendAngles, design->overrideModel->bendAngles);
  // The handle section is drawn bent: the grip piece and two arcs.
  ItemTreeNode* handle = engine::lookupSection(ws(), hw, "SBENDHANDL");
  int count = 0;
  engine::forEachItemBelow(handle, [&](engine::Item*) { ++count; });
  EXPECT_EQ(count, 3);
}

TEST_F(HardwareBending, ABentHandleIsDrawnBackIntoItsSectionsWithItsMarks) {
  SceneDesign* design = addDesign(1);
  ASSERT_NE(addDesignSection(ws(), design), nullptr);
  ItemTreeNode* hw = section(design->section, "HARDWARE", 600);
  lines(hw, "ALIGN", {{0, 0, 0, 1}, {1, 0, 1, 1}});
  lines(hw, "BENDHANDLE", {{-30, 0, 30, 0}});
  lines(hw, "BACK", {{-30, 1, 30, 1}});
  lines(hw, "INTPT", {{-20, 0, -20, 1}, {20, 0, 20, 1}, {0, 0, 0, 1}});
  lines(hw, "THICK", {{0, 0, 2, 0}, {0, 0, 2, 0}});
  SolidModel* model = newSceneModel(ws());
  model->kind = kBendHandleHardwareKind;
  model->meshes = meshOf({{0, 0, 0}});
  design->solidModel = model;
  design->hardwareAngles = {60.0f, 0.0f, 0.0f};

  // A first design that is no bend handle changes nothing.
  model->kind = kBoxClipHardwareKind;
  updateBendHandleHwSec(ws(), design);
  ItemTreeNode* handle = engine::lookupSection(ws(), hw, "BENDHANDLE");
  ItemTreeNode* marks = engine::lookupSection(ws(), hw, "INTPT");
  auto itemsOf = [](ItemTreeNode* node) {
    std::vector<engine::Item*> items;
    engine::forEachItemBelow(node, [&](engine::Item* item) { items.push_back(item); });
    return items;
  };
  ASSERT_EQ(itemsOf(handle).size(), 1u);
  model->kind = kBendHandleHardwareKind;
  updateBendHandleHwSec(ws(), design);

  // Straight, arc, straight.
  const std::vector<engine::Item*> bent = itemsOf(handle);
  ASSERT_EQ(bent.size(), 3u);
  engine::Item* chain = nullptr;
  for (engine::Item* item : bent) engine::appendItem(&chain, engine::copyItem(item));
  // Three marks, each a vertical line 10 long from a point of the bent handle;
  // the handle is symmetric, so are the first two marks, and the middle one
  // lies on the axis.
  const std::vector<engine::Item*> mark = itemsOf(marks);
  ASSERT_EQ(mark.size(), 3u);
  std::vector<engine::SegmentGeom> g;
  for (engine::Item* item : mark) {
    ASSERT_EQ(item->kind, engine::ItemKind::Line);
    g.push_back(static_cast<engine::LineItem*>(item)->geometry);
  }
  for (const engine::SegmentGeom& m : g) {
    EXPECT_NEAR(m.end.x, m.start.x, 1e-5);
    EXPECT_NEAR(m.end.y - m.start.y, 10.0f, 1e-4);
    EXPECT_NEAR(engine::distanceToList(m.start, chain), 0.0f, 1e-3);
  }
  EXPECT_NEAR(g[0].start.x, -g[1].start.x, 1e-3);
  EXPECT_NEAR(g[0].start.y, g[1].start.y, 1e-3);
  EXPECT_NEAR(g[2].start.x, 0.0f, 1e-3);
  engine::freeItemList(&chain);
}

TEST(HandleLines, KindTwentyThreeKeepsItsLengthAndBendsOneArc) {
  HardwareFit fit;
  fit.kind = kBendHandleHardwareKind;
  fit.handle.handle = nullptr;
  engine::appendItem(&fit.handle.handle, engine::makeLineXY(0, 0, 40, 0));
  engine::appendItem(&fit.handle.handle, engine::makeLineXY(40, 0, 60, 0));
  fit.intPoint1 = {10, 0};
  fit.intPoint2 = {50, 0};
  fit.backThickness = 2.0f;
  fit.handleWidth = 3.0f;
  engine::SegmentGeom arc1, arc2;
  // Symmetric intersection points: d = t1 - 0.01 L.
  EXPECT_NEAR(fitHandleArcs(fit, &arc1, &arc2), 10.0f - 0.6f, testkit::kRoundingTolerance);
  EXPECT_NEAR(arc1.length, 60.0f - 2 * 9.4f,
              testkit::kComputedTolerance);  // straight drawn: the arc is a line
  for (float angle : {0.0f, 30.0f, 90.0f, 160.0f}) {
    SCOPED_TRACE(angle);
    float first = angle;
    const engine::ItemListPtr held = makeBendHandleLines(fit, 0, &first, 0.0f, 0.0f);
    engine::Item* bent = held.get();
    ASSERT_NE(bent, nullptr);
    float total = 0.0f;
    for (engine::Item* item = bent; item; item = item->next)
      total += static_cast<engine::LineItem*>(item)->geometry.length;
    EXPECT_NEAR(total, 60.0f, testkit::kChainedTolerance);
    if (angle > 0.0f) {
      const engine::SegmentGeom& arc = static_cast<engine::LineItem*>(bent->next)->geometry;
      EXPECT_NEAR(std::fabs(arc.sweep), angle * kDegreesToRadians, testkit::kComputedTolerance);
      EXPECT_NEAR(arc.radius, arc1.length / (angle * kDegreesToRadians), 1e-2);
    }
    // The handle meets the back plate at the height it has unbent: at
    // intPoint2's distance along the lines, half a width in from the line,
    // y is 1.5 (the unbent line is y = 0, its normal (0, -1)).
    engine::Point2D p, t, n;
    ASSERT_TRUE(pointOnPath(bent, 50.0f, &p, &t, &n));
    EXPECT_NEAR(p.y - 1.5f * n.y, 1.5f, testkit::kChainedTolerance);
  }
  fit.kind = kHandHoldHardwareKind;
  float first = 30.0f;
  EXPECT_EQ(makeBendHandleLines(fit, 0, &first, 0, 0).get(), nullptr);
  EXPECT_EQ(getHandleShift(fit, 30.0f, 0.0f, 0.0f), 0.0f);
}

TEST(HandleLines, KindTwentyFourKeepsEachPieceAndAStraightFirstArc) {
  HardwareFit fit;
  fit.kind = kSingleBendHandleHardwareKind;
  // A hook: along x, then down round a quarter circle of radius 10.
  engine::appendItem(&fit.handle.handle, engine::makeLineXY(0, 0, 30, 0));
  engine::LineItem* quarter = engine::makeLineXY(30, 0, 40, -10);
  engine::segmentFromSweep({30, 0}, {40, -10}, -1.5707964f, &quarter->geometry);
  engine::appendItem(&fit.handle.handle, quarter);
  engine::SegmentGeom arc1, arc2;
  fitHandleArcs(fit, &arc1, &arc2);
  for (float first : {0.05f, 40.0f}) {
    SCOPED_TRACE(first);
    float a1 = first;
    const engine::ItemListPtr held = buildGripAndArcs(fit, arc1, arc2, a1, 0.0f, 60.0f);
    engine::Item* bent = held.get();
    ASSERT_EQ(engine::countItems(bent), 3);
    const auto& grip = static_cast<engine::LineItem*>(bent)->geometry;
    const auto& b1 = static_cast<engine::LineItem*>(bent->next)->geometry;
    const auto& b2 = static_cast<engine::LineItem*>(bent->next->next)->geometry;
    EXPECT_NEAR(b1.length, arc1.length, testkit::kChainedTolerance);
    EXPECT_NEAR(b2.length, arc2.length, testkit::kChainedTolerance);
    EXPECT_NEAR(grip.length + b1.length + b2.length, 30.0f + 10.0f * 1.5707964f, 1e-2);
    EXPECT_EQ(engine::isStraight(b1), first < 0.1f);
    // The pieces join: the grip ends where arc 1 starts, arc 1 where arc 2 does.
    EXPECT_NEAR(grip.end.x, b1.start.x, testkit::kChainedTolerance);
    EXPECT_NEAR(b1.end.y, b2.start.y, testkit::kChainedTolerance);
    EXPECT_NEAR(b2.end.x, 40.0f, testkit::kComputedTolerance);  // arc 2 keeps its end
    EXPECT_NEAR(std::fabs(b2.sweep), 60.0f * kDegreesToRadians, testkit::kComputedTolerance);
  }
  // The first angle is corrected only for a steep third angle at bend 3
  // (or -1), and only when the handle would cut its back plate (its top at
  // y = -10, crossed by the handle's first arc left of the plate's middle).
  engine::appendItem(&fit.handle.back, engine::makeLineXY(0, -12, 60, -10));
  fit.intPoint1 = {10, 0};
  for (const auto& [index, third, corrected] :
       {std::tuple{3, 20.0f, false}, std::tuple{0, 50.0f, false}, std::tuple{3, 50.0f, true}}) {
    float first = 40.0f;
    ASSERT_NE(makeBendHandleLines(fit, index, &first, 0.0f, third).get(), nullptr);
    EXPECT_EQ(first != 40.0f, corrected) << index << " " << third;
  }
}

}  // namespace hardware_bending_test
}  // namespace
}  // namespace fold
