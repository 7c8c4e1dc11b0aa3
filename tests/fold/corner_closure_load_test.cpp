// A gusseted tray loaded from a flat design: its four gusset corners are
// recognised as one closure when the design is analysed, and erecting it
// through erectAutoBottom stands its main walls up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/closures/five_fold_closure.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/base_face.h"
#include "fold/scene/closure_erection.h"
#include "fold/scene/closure_search.h"
#include "fold/scene/design_loading.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/scene_services.h"

namespace fold {
namespace {

using engine::Item;
using engine::ItemTreeNode;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;
constexpr float kQuarter = 1.5707964f;

class GussetTrayLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    installSceneDesignServices();
    installFoldSceneOperations();
    setPendingDesigns(nullptr);
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    engine::constructWorkspace(&flat);
    flat.root = engine::newNamedSectionNode("");
  }
  void TearDown() override {
    setPendingDesigns(nullptr);
    view.reset();
    engine::releaseWorkspace(&scene);
    engine::releaseWorkspace(&flat);
    engine::engineStatus().statusCode.clear();
  }

  static ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, number, parent);
    return node;
  }
  void line(ItemTreeNode* into, engine::Point2D a, engine::Point2D b, int16_t type) {
    Item* item = engine::makeLine(a, b);
    item->typeCode = type;
    item->number = static_cast<int16_t>(100 * ++lines_);
    engine::addItemToSection(item, into, nullptr);
  }

  // A tray of a 100 x 60 bottom with walls 30 high; the corner squares
  // between the walls are gussets, each split by a diagonal crease from the
  // bottom's corner. The cut outline is the rectangle round it all.
  SceneDesign* loadGussetTray() {
    ItemTreeNode* u = section(section(flat.root, "S", 100), "U", 100);
    ItemTreeNode* cuts = section(u, "CUT", 100);
    const engine::Point2D outer[] = {{-30, -30}, {130, -30}, {130, 90}, {-30, 90}};
    for (int k = 0; k < 4; ++k) line(cuts, outer[k], outer[(k + 1) % 4], kCut);
    ItemTreeNode* creases = section(u, "CREASE", 200);
    // The bottom's edges.
    line(creases, {0, 0}, {100, 0}, kCrease);
    line(creases, {100, 0}, {100, 60}, kCrease);
    line(creases, {100, 60}, {0, 60}, kCrease);
    line(creases, {0, 60}, {0, 0}, kCrease);
    // Walls to gussets.
    for (float x : {0.0f, 100.0f}) {
      line(creases, {x, 0}, {x, -30}, kCrease);
      line(creases, {x, 60}, {x, 90}, kCrease);
    }
    for (float y : {0.0f, 60.0f}) {
      line(creases, {0, y}, {-30, y}, kCrease);
      line(creases, {100, y}, {130, y}, kCrease);
    }
    // The gusset diagonals.
    line(creases, {0, 0}, {-30, -30}, kCrease);
    line(creases, {100, 0}, {130, -30}, kCrease);
    line(creases, {100, 60}, {130, 90}, kCrease);
    line(creases, {0, 60}, {-30, 90}, kCrease);
    engine::setSectionCursor(&flat, flat.root, &flat.currentSection);
    DesignLoadResult result;
    SceneDesign* design = loadDesignInto3D(&scene, &flat, view.get(), &result);
    engine::freeItemList(&result.problemItems);
    return design;
  }

  engine::EngineContext scene;
  engine::EngineContext flat;
  engine::EngineViewPtr view;

 private:
  int lines_ = 0;
};

bool isBottomEdge(const Fold* f) {
  if (!f) return false;
  auto on = [](float v, float a, float b) { return v > a - 0.01f && v < b + 0.01f; };
  const bool horizontal = std::fabs(f->start.y - f->end.y) < 0.01f &&
                          (std::fabs(f->start.y) < 0.01f || std::fabs(f->start.y - 60) < 0.01f) &&
                          on(f->middle.x, 0, 100);
  const bool vertical = std::fabs(f->start.x - f->end.x) < 0.01f &&
                        (std::fabs(f->start.x) < 0.01f || std::fabs(f->start.x - 100) < 0.01f) &&
                        on(f->middle.y, 0, 60);
  return horizontal || vertical;
}

TEST_F(GussetTrayLoad, TheFourGussetCornersAreOneClosureWhoseMainWallsErect) {
  SceneDesign* design = loadGussetTray();
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->faceCount, 13);  // the bottom, four walls, eight gusset halves
  ASSERT_EQ(design->foldCount, 16);
  if (!design->fiveFoldClosure) analyseClosures(&scene, design);
  FiveFoldClosureData* block = design->fiveFoldClosure;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->blockType, kGussetClosure);
  ASSERT_EQ(block->qnclosure, 1);
  const FiveFoldClosure& entry = block->closures[0];
  EXPECT_EQ(entry.closureType, kGussetClosure);
  ASSERT_EQ(entry.n5folds, 4);
  // Counterclockwise round the bottom: the signed area of the corner points
  // is +100 x 60.
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Point2D p = entry.corners[static_cast<size_t>(i)].point;
    const engine::Point2D q = entry.corners[static_cast<size_t>((i + 1) % 4)].point;
    area += 0.5 * (double(p.x) * q.y - double(q.x) * p.y);
  }
  EXPECT_NEAR(area, 6000.0, 1.0);
  // The gusset groups are made at once; the main and side folds are bottom
  // edges.
  EXPECT_EQ(entry.qMated, 1);
  for (int h = 0; h < 4; ++h) {
    ASSERT_NE(entry.foldGroups[static_cast<size_t>(h)], nullptr) << h;
    EXPECT_EQ(entry.foldGroups[static_cast<size_t>(h)]->foldCount, 5);
  }
  EXPECT_TRUE(isBottomEdge(entry.mainfold[0]));
  EXPECT_TRUE(isBottomEdge(entry.mainfold[1]));
  EXPECT_TRUE(isBottomEdge(entry.sidefold[0]));
  EXPECT_TRUE(isBottomEdge(entry.sidefold[1]));
  // The side (corner 1 to 2) longer than the first side (corner 0 to 1)
  // gives even corners the main index 0.
  const auto d = [&](int a, int b) {
    const engine::Point2D p = entry.corners[static_cast<size_t>(a)].point,
                          q = entry.corners[static_cast<size_t>(b)].point;
    return std::hypot(p.x - q.x, p.y - q.y);
  };
  const int16_t even = d(0, 1) > d(1, 2) ? 4 : 0;
  EXPECT_EQ(entry.foldGroups[0]->roleIndexA, even);
  EXPECT_EQ(entry.foldGroups[1]->roleIndexA, 4 - even);

  // The design keeps its block: recognising it again finds nothing and
  // changes nothing.
  EXPECT_EQ(find5FoldClosure(&scene, design), 0);
  EXPECT_EQ(design->fiveFoldClosure, block);
  EXPECT_EQ(block->qnclosure, 1);

  // Erecting stands the closure's main folds (two opposite walls) at a
  // right angle.
  Scene3D* s = sceneOf(&scene);
  s->selectedDesigns = newSelectionEntry();
  s->selectedDesigns->design = design;
  erectAutoBottom(&scene, kErectAutoBottoms);
  ASSERT_NE(entry.mainfold[0], entry.mainfold[1]);
  for (const Fold* f : entry.mainfold)
    EXPECT_NEAR(std::fabs(f->angle), kQuarter, 1e-3) << f->middle.x << " " << f->middle.y;
  // They are opposite edges of the bottom: parallel, 60 or 100 apart.
  const engine::Point2D a = entry.mainfold[0]->middle, b = entry.mainfold[1]->middle;
  const float apart = std::hypot(a.x - b.x, a.y - b.y);
  EXPECT_TRUE(std::fabs(apart - 60) < 0.01f || std::fabs(apart - 100) < 0.01f) << apart;
}

}  // namespace
}  // namespace fold
